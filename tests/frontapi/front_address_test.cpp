// Front address registration, proxy handshake bytes and reply judgements,
// Base64 and the adapter choice: all without sockets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/AdapterAddress.h"
#include "net/FrontAddress.h"
#include "net/ProxyProtocol.h"
#include "net/Socket.h"

namespace {

using frontnet::FrontEntry;
using frontnet::FrontList;
using Bytes = std::vector<std::uint8_t>;

std::string Repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// ---- Registration ----

struct RegisterCase {
    const char* name;
    std::string address;
    bool registers;
    std::string host;
    int port;
    int proxyKind;
    std::string proxyHost;
    int proxyPort;
    std::string user;
    std::string password;
};

// Test names in listings show the case name, not the bytes of the struct.
void PrintTo(const RegisterCase& c, std::ostream* os) {
    *os << c.name;
}

class RegisterTable : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(RegisterTable, FillsTheFirstEntryOrNothing) {
    const RegisterCase& c = GetParam();
    FrontList list;
    list.Register(c.address.c_str());
    if (!c.registers) {
        EXPECT_EQ(list.Count(), 0);
        const FrontEntry& e = list.At(0);
        EXPECT_EQ(e.port, 0);
        EXPECT_STREQ(e.host, "");
        EXPECT_EQ(e.proxyKind, 0);
        EXPECT_STREQ(e.proxyHost, "");
        EXPECT_STREQ(e.proxyUser, "");
        return;
    }
    ASSERT_EQ(list.Count(), 1);
    const FrontEntry& e = list.At(0);
    EXPECT_EQ(std::string(e.host), c.host);
    EXPECT_EQ(e.port, c.port);
    EXPECT_EQ(e.proxyKind, c.proxyKind);
    EXPECT_EQ(std::string(e.proxyHost), c.proxyHost);
    EXPECT_EQ(e.proxyPort, c.proxyPort);
    EXPECT_EQ(std::string(e.proxyUser), c.user);
    EXPECT_EQ(std::string(e.proxyPassword), c.password);
}

const RegisterCase kRegisterCases[] = {
    {"DirectDotted", "tcp://192.168.1.10:41205", true, "192.168.1.10", 41205, 0, "", 0, "", ""},
    {"DirectName", "tcp://trade.example.com:17001", true, "trade.example.com", 17001, 0, "", 0, "",
     ""},
    {"Socks5NameNoUser", "socks5://trade.example.com:41205/:@10.0.0.1:1080", true,
     "trade.example.com", 41205, 2, "10.0.0.1", 1080, "", ""},
    {"Socks4NameNoUser", "socks4://trade.example.com:41205/:@10.0.0.1:1080", true,
     "trade.example.com", 41205, 1, "10.0.0.1", 1080, "", ""},
    {"Socks5WithUser", "socks5://192.168.1.10:41205/alice:s3cret@10.0.0.1:1080", true,
     "192.168.1.10", 41205, 2, "10.0.0.1", 1080, "alice", "s3cret"},
    {"HttpWithUser", "http://192.168.1.10:41205/user:password@127.0.0.1:8080", true, "192.168.1.10",
     41205, 3, "127.0.0.1", 8080, "user", "password"},
    {"HttpPasswordWithColon", "http://h:1/u:p:q@1.2.3.4:8", true, "h", 1, 3, "1.2.3.4", 8, "u",
     "p:q"},
    {"Udp", "udp://1.2.3.4:5", false, "", 0, 0, "", 0, "", ""},
    {"NoPort", "tcp://1.2.3.4", false, "", 0, 0, "", 0, "", ""},
    {"PortZero", "tcp://1.2.3.4:0", false, "", 0, 0, "", 0, "", ""},
    {"EmptyHost", "tcp://:41205", false, "", 0, 0, "", 0, "", ""},
    {"ProxyEmptyHost", "socks5://:41205/:@10.0.0.1:1080", false, "", 0, 0, "", 0, "", ""},
    {"ProxyNoPort", "http://1.2.3.4/:@10.0.0.1:1080", false, "", 0, 0, "", 0, "", ""},
    {"SchemeUpperCase", "TCP://1.2.3.4:5", false, "", 0, 0, "", 0, "", ""},
    {"Socks5UpperCase", "SOCKS5://1.2.3.4:5/:@1.1.1.1:1", false, "", 0, 0, "", 0, "", ""},
    {"Empty", "", false, "", 0, 0, "", 0, "", ""},
    {"SchemeOnly", "tcp://", false, "", 0, 0, "", 0, "", ""},
    {"Garbage", "\x01\xff::://@@", false, "", 0, 0, "", 0, "", ""},
    {"PortTrailingText", "tcp://1.2.3.4:80abc", true, "1.2.3.4", 80, 0, "", 0, "", ""},
    {"PortNotANumber", "tcp://1.2.3.4:abc", false, "", 0, 0, "", 0, "", ""},
    {"PortNegative", "tcp://1.2.3.4:-5", false, "", 0, 0, "", 0, "", ""},
    {"PortTooLarge", "tcp://1.2.3.4:65536", false, "", 0, 0, "", 0, "", ""},
    {"PortLargest", "tcp://1.2.3.4:65535", true, "1.2.3.4", 65535, 0, "", 0, "", ""},
    {"PortHuge", "tcp://1.2.3.4:99999999999999", false, "", 0, 0, "", 0, "", ""},
    // The port text is cut to 15 characters before it is read.
    {"PortTextCut", "tcp://1.2.3.4:000000000000000080", false, "", 0, 0, "", 0, "", ""},
    {"PortTextFifteen", "tcp://1.2.3.4:000000000000080", true, "1.2.3.4", 80, 0, "", 0, "", ""},
    {"ProxyPortTooLarge", "socks5://1.2.3.4:5/:@10.0.0.1:70000", true, "1.2.3.4", 5, 2, "10.0.0.1",
     0, "", ""},
    // Missing separators: fields stay empty; the connection attempt fails later.
    {"ProxyWithoutProxyPart", "socks5://1.2.3.4:5", true, "1.2.3.4", 5, 2, "", 0, "", ""},
    {"LongHostCut", "tcp://" + Repeat('h', 100) + ":7", true, Repeat('h', 63), 7, 0, "", 0, "", ""},
    {"LongProxyTextsCut",
     "http://" + Repeat('a', 70) + ":9/" + Repeat('u', 20) + ":" + Repeat('p', 30) + "@" +
         Repeat('9', 80) + ":3128",
     true, Repeat('a', 63), 9, 3, Repeat('9', 63), 3128, Repeat('u', 15), Repeat('p', 15)},
};

INSTANTIATE_TEST_SUITE_P(FrontAddress, RegisterTable, ::testing::ValuesIn(kRegisterCases),
                         [](const ::testing::TestParamInfo<RegisterCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FrontList, StartsEmptyAndIgnoresNull) {
    FrontList list;
    EXPECT_EQ(list.Count(), 0);
    list.Register(nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.At(0).port, 0);
}

TEST(FrontList, KeepsRegistrationOrderAndIgnoresTheSeventeenth) {
    FrontList list;
    for (int i = 0; i < 17; ++i) {
        std::string address =
            "tcp://10.0.0." + std::to_string(i + 1) + ":" + std::to_string(1000 + i);
        list.Register(address.c_str());
    }
    ASSERT_EQ(list.Count(), FrontList::kCapacity);
    for (int i = 0; i < FrontList::kCapacity; ++i) {
        EXPECT_EQ(std::string(list.At(i).host), "10.0.0." + std::to_string(i + 1));
        EXPECT_EQ(list.At(i).port, 1000 + i);
    }
    // Out-of-range indices give a free entry, never someone else's memory.
    EXPECT_EQ(list.At(16).port, 0);
    EXPECT_EQ(list.At(-1).port, 0);
    EXPECT_STREQ(list.At(1000).host, "");
}

TEST(FrontList, FailedRegistrationLeavesTheSlotForTheNext) {
    FrontList list;
    list.Register("tcp://1.1.1.1:1");
    list.Register("udp://2.2.2.2:2");
    list.Register("tcp://3.3.3.3");
    list.Register("tcp://4.4.4.4:4");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list.At(0).host, "1.1.1.1");
    EXPECT_STREQ(list.At(1).host, "4.4.4.4");
    EXPECT_EQ(list.At(2).port, 0);
}

TEST(FrontList, SameAddressTwiceGivesTwoFronts) {
    FrontList list;
    list.Register("tcp://1.1.1.1:1");
    list.Register("tcp://1.1.1.1:1");
    EXPECT_EQ(list.Count(), 2);
}

TEST(FrontList, EntryTextsAreAlwaysTerminated) {
    FrontList list;
    std::string longest = "socks5://" + Repeat('x', 500) + ":1/" + Repeat('u', 500) + ":" +
                          Repeat('p', 500) + "@" + Repeat('1', 500) + ":2";
    list.Register(longest.c_str());
    ASSERT_EQ(list.Count(), 1);
    const FrontEntry& e = list.At(0);
    EXPECT_EQ(e.host[sizeof e.host - 1], '\0');
    EXPECT_EQ(e.proxyHost[sizeof e.proxyHost - 1], '\0');
    EXPECT_EQ(e.proxyUser[sizeof e.proxyUser - 1], '\0');
    EXPECT_EQ(e.proxyPassword[sizeof e.proxyPassword - 1], '\0');
}

// ---- Dotted addresses (used to tell addresses from names) ----

TEST(DottedAddress, AcceptsOnlyFourDecimalParts) {
    struct Case {
        const char* text;
        bool ok;
        std::uint8_t bytes[4];
    } cases[] = {
        {"192.168.1.10", true, {192, 168, 1, 10}},
        {"127.0.0.1", true, {127, 0, 0, 1}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"256.1.1.1", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"localhost", false, {}},
        {"1.2.3.4 ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::uint32_t address = 0;
        EXPECT_EQ(frontnet::ParseDottedAddress(c.text, &address), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::memcmp(&address, c.bytes, 4), 0) << c.text;
        }
    }
    std::uint32_t address = 0;
    EXPECT_FALSE(frontnet::ParseDottedAddress(nullptr, &address));
}

// ---- Base64 ----

TEST(Base64, Rfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"user:password", "dXNlcjpwYXNzd29yZA=="},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& v : vectors) {
        char out[64];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(frontnet::Base64Encode(v.first.data(), v.first.size(), out, sizeof out),
                  v.second.size());
        EXPECT_EQ(std::string(out), v.second);
    }
}

TEST(Base64, RefusesAShortBuffer) {
    char out[9];
    // "foobar" needs 8 characters and the terminator.
    EXPECT_EQ(frontnet::Base64Encode("foobar", 6, out, 9), 8u);
    EXPECT_EQ(frontnet::Base64Encode("foobar", 6, out, 8), 0u);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(frontnet::Base64Encode("f", 1, nullptr, 0), 0u);
}

// ---- SOCKS4 ----

TEST(Socks4, RequestIsNineBytes) {
    std::uint32_t address = 0;
    ASSERT_TRUE(frontnet::ParseDottedAddress("192.168.1.10", &address));
    std::uint8_t out[frontnet::kSocks4RequestSize];
    frontnet::BuildSocks4Request(address, 41205, out);
    Bytes expected = {0x04, 0x01, 0xA0, 0xF5, 192, 168, 1, 10, 0x00};
    EXPECT_EQ(Bytes(out, out + sizeof out), expected);
}

TEST(Socks4, ReplyJudgement) {
    struct Case {
        Bytes reply;
        bool granted;
    } cases[] = {
        {{0x00, 0x5A, 0, 0, 0, 0, 0, 0}, true},
        {{0x00, 0x5A}, true},
        {{0x04, 0x5A, 1, 2, 3, 4, 5, 6}, true},
        {{0x00, 0x5B, 0, 0, 0, 0, 0, 0}, false},
        {{0x00, 0x5C}, false},
        {{0x5A}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontnet::Socks4ReplyGranted(c.reply.data(), c.reply.size()), c.granted)
            << ::testing::PrintToString(c.reply);
    }
    EXPECT_FALSE(frontnet::Socks4ReplyGranted(nullptr, 8));
}

// ---- SOCKS5 ----

TEST(Socks5, GreetingOffersOneMethod) {
    std::uint8_t out[frontnet::kSocks5GreetingSize];
    frontnet::BuildSocks5Greeting(false, out);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x05, 0x01, 0x00}));
    frontnet::BuildSocks5Greeting(true, out);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x05, 0x01, 0x02}));
}

TEST(Socks5, MethodReplyJudgement) {
    using frontnet::Socks5MethodChoice;
    struct Case {
        Bytes reply;
        bool haveUser;
        Socks5MethodChoice choice;
    } cases[] = {
        {{0x05, 0x00}, false, Socks5MethodChoice::kNoAuthentication},
        {{0x05, 0x00}, true, Socks5MethodChoice::kNoAuthentication},
        {{0x05, 0x02}, true, Socks5MethodChoice::kUserPassword},
        {{0x05, 0x02}, false, Socks5MethodChoice::kFail},  // authentication required
        {{0x05, 0xFF}, true, Socks5MethodChoice::kFail},
        {{0x05, 0x01}, true, Socks5MethodChoice::kFail},
        {{0x04, 0x00}, false, Socks5MethodChoice::kFail},  // wrong version
        {{0x05}, false, Socks5MethodChoice::kFail},
        {{}, false, Socks5MethodChoice::kFail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontnet::JudgeSocks5MethodReply(c.reply.data(), c.reply.size(), c.haveUser),
                  c.choice)
            << ::testing::PrintToString(c.reply) << " user " << c.haveUser;
    }
}

TEST(Socks5, AuthMessage) {
    std::uint8_t out[64];
    std::size_t n = frontnet::BuildSocks5Auth("alice", "s3cret", out, sizeof out);
    Bytes expected = {0x01, 5, 'a', 'l', 'i', 'c', 'e', 6, 's', '3', 'c', 'r', 'e', 't'};
    EXPECT_EQ(Bytes(out, out + n), expected);
    n = frontnet::BuildSocks5Auth("u", "", out, sizeof out);
    EXPECT_EQ(Bytes(out, out + n), (Bytes{0x01, 1, 'u', 0}));
    EXPECT_EQ(frontnet::BuildSocks5Auth("alice", "s3cret", out, 13), 0u);  // needs 14
}

TEST(Socks5, AuthReplyJudgement) {
    struct Case {
        Bytes reply;
        bool accepted;
    } cases[] = {
        {{0x01, 0x00}, true}, {{0x01, 0x01}, false}, {{0x05, 0x00}, false},
        {{0x01}, false},      {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontnet::Socks5AuthAccepted(c.reply.data(), c.reply.size()), c.accepted)
            << ::testing::PrintToString(c.reply);
    }
}

TEST(Socks5, ConnectRequestForADottedAddressIsTenBytes) {
    std::uint8_t out[frontnet::kSocks5ConnectMaxSize];
    std::size_t n = frontnet::BuildSocks5Connect("192.168.1.10", 41205, out, sizeof out);
    Bytes expected = {0x05, 0x01, 0x00, 0x01, 192, 168, 1, 10, 0xA0, 0xF5};
    EXPECT_EQ(Bytes(out, out + n), expected);
}

TEST(Socks5, ConnectRequestForANameCarriesTheName) {
    std::uint8_t out[frontnet::kSocks5ConnectMaxSize];
    const char* name = "trade.example.com";
    std::size_t n = frontnet::BuildSocks5Connect(name, 41205, out, sizeof out);
    ASSERT_EQ(n, 7 + std::strlen(name));
    Bytes expected = {0x05, 0x01, 0x00, 0x03, static_cast<std::uint8_t>(std::strlen(name))};
    expected.insert(expected.end(), name, name + std::strlen(name));
    expected.push_back(0xA0);
    expected.push_back(0xF5);
    EXPECT_EQ(Bytes(out, out + n), expected);
}

TEST(Socks5, ConnectRequestRefusesWhatCannotBeSent) {
    std::uint8_t out[frontnet::kSocks5ConnectMaxSize];
    EXPECT_EQ(frontnet::BuildSocks5Connect("", 1, out, sizeof out), 0u);
    EXPECT_EQ(frontnet::BuildSocks5Connect(nullptr, 1, out, sizeof out), 0u);
    std::string tooLong(256, 'a');
    EXPECT_EQ(frontnet::BuildSocks5Connect(tooLong.c_str(), 1, out, sizeof out), 0u);
    std::string longest(255, 'a');
    EXPECT_EQ(frontnet::BuildSocks5Connect(longest.c_str(), 1, out, sizeof out), 262u);
    EXPECT_EQ(frontnet::BuildSocks5Connect("bad host", 1, out, sizeof out), 0u);
    EXPECT_EQ(frontnet::BuildSocks5Connect("1.2.3.4", 1, out, 9), 0u);
    EXPECT_EQ(frontnet::BuildSocks5Connect("abc", 1, out, 9), 0u);
}

TEST(Socks5, ConnectReplyJudgementAndSize) {
    struct Case {
        Bytes reply;
        bool succeeded;
        std::size_t size;
    } cases[] = {
        {{0x05, 0x00, 0x00, 0x01, 127, 0, 0, 1, 0x1F, 0x90}, true, 10},
        {{0x05, 0x00, 0x00, 0x04}, true, 22},
        {{0x05, 0x00, 0x00, 0x03, 9}, true, 16},
        {{0x05, 0x00, 0x00, 0x03}, true, frontnet::kSocks5NeedMore},
        {{0x05, 0x00, 0x00, 0x07}, true, 0},
        {{0x05, 0x01, 0x00, 0x01}, false, 10},
        {{0x05, 0x05}, false, frontnet::kSocks5NeedMore},
        {{0x05}, false, frontnet::kSocks5NeedMore},
        {{}, false, frontnet::kSocks5NeedMore},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontnet::Socks5ConnectSucceeded(c.reply.data(), c.reply.size()), c.succeeded)
            << ::testing::PrintToString(c.reply);
        EXPECT_EQ(frontnet::Socks5ConnectReplySize(c.reply.data(), c.reply.size()), c.size)
            << ::testing::PrintToString(c.reply);
    }
}

// ---- HTTP CONNECT ----

TEST(HttpConnect, RequestWithoutUser) {
    char out[512];
    std::size_t n = frontnet::BuildHttpConnect("192.168.1.10", 41205, "", "", out, sizeof out);
    std::string expected = "CONNECT 192.168.1.10:41205 HTTP/1.0\r\n\r\n";
    EXPECT_EQ(std::string(out, n), expected);
    EXPECT_EQ(std::string(out), expected);
    n = frontnet::BuildHttpConnect("trade.example.com", 1, nullptr, nullptr, out, sizeof out);
    EXPECT_EQ(std::string(out, n), "CONNECT trade.example.com:1 HTTP/1.0\r\n\r\n");
}

TEST(HttpConnect, RequestWithBasicAuthorization) {
    char out[512];
    std::size_t n =
        frontnet::BuildHttpConnect("192.168.1.10", 41205, "user", "password", out, sizeof out);
    EXPECT_EQ(std::string(out, n),
              "CONNECT 192.168.1.10:41205 HTTP/1.0\r\n"
              "Proxy-Authorization:Basic dXNlcjpwYXNzd29yZA==\r\n\r\n");
    // A user with an empty password still sends "user:".
    n = frontnet::BuildHttpConnect("h", 2, "u", "", out, sizeof out);
    EXPECT_EQ(std::string(out, n),
              "CONNECT h:2 HTTP/1.0\r\nProxy-Authorization:Basic dTo=\r\n\r\n");
}

TEST(HttpConnect, RequestRefusesUnsafeHostsAndShortBuffers) {
    char out[512];
    EXPECT_EQ(frontnet::BuildHttpConnect("", 1, "", "", out, sizeof out), 0u);
    EXPECT_EQ(frontnet::BuildHttpConnect(nullptr, 1, "", "", out, sizeof out), 0u);
    // A line break in the host would let it add its own header lines.
    EXPECT_EQ(frontnet::BuildHttpConnect("a\r\nX-Evil: 1", 1, "", "", out, sizeof out), 0u);
    EXPECT_EQ(frontnet::BuildHttpConnect("a b", 1, "", "", out, sizeof out), 0u);
    std::string expected = "CONNECT h:2 HTTP/1.0\r\n\r\n";
    EXPECT_EQ(frontnet::BuildHttpConnect("h", 2, "", "", out, expected.size()), 0u);
    EXPECT_EQ(frontnet::BuildHttpConnect("h", 2, "", "", out, expected.size() + 1),
              expected.size());
    EXPECT_EQ(frontnet::BuildHttpConnect("h", 2, "user", "password", out, 40), 0u);
}

TEST(HttpConnect, ReplyJudgement) {
    struct Case {
        std::string reply;
        bool ok;
    } cases[] = {
        {"HTTP/1.0 200 Connection established\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\n\r\n", true},
        {"http/1.1 200 connection established\r\n\r\n", true},
        {"Http/1.0 200 ok", true},
        {"HTTP/1.0 407 Proxy Authentication Required\r\n\r\n", false},
        {"HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", false},
        // 407 wins wherever it stands.
        {"HTTP/1.1 200 OK\r\nX: HTTP/1.1 407\r\n\r\n", false},
        {"HTTP/1.1 401 Unauthorized\r\n\r\n", false},
        {"HTTP/1.1 502 Bad Gateway\r\n\r\n", false},
        {"HTTP/2 200\r\n\r\n", false},
        {"HTTP/1.1 200", true},  // twelve characters are enough
        {"HTTP/1.1 20", false},
        {"", false},
        {"garbage garbage garbage\r\n\r\n", false},
        {std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 14), false},
        {std::string("\0\0HTTP/1.1 200 OK", 17), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontnet::HttpConnectSucceeded(c.reply.data(), c.reply.size()), c.ok)
            << ::testing::PrintToString(c.reply);
    }
    // Only the given length counts, not a terminator.
    EXPECT_FALSE(frontnet::HttpConnectSucceeded("HTTP/1.1 200 OK", 11));
    EXPECT_FALSE(frontnet::HttpConnectSucceeded(nullptr, 100));
}

// ---- Adapter address ----

frontnet::AdapterInfo Adapter(const char* name, int adapterClass, bool hasAddress,
                              std::uint8_t last) {
    frontnet::AdapterInfo a;
    std::memset(&a, 0, sizeof a);
    std::snprintf(a.name, sizeof a.name, "%s", name);
    a.adapterClass = adapterClass;
    a.hasAddress = hasAddress;
    if (last != 0) {
        const std::uint8_t hw[6] = {0x00, 0x1A, 0x2B, 0xC3, 0xD4, last};
        std::memcpy(a.hardware, hw, 6);
    }
    return a;
}

struct ChoiceCase {
    const char* name;
    std::vector<frontnet::AdapterInfo> adapters;
    std::string expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class AdapterChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AdapterChoice, SixPasses) {
    const ChoiceCase& c = GetParam();
    char macText[frontnet::kMacTextSize];
    std::memset(macText, 'x', sizeof macText);
    frontnet::ChooseAdapterAddress(c.adapters.data(), c.adapters.size(), macText);
    EXPECT_EQ(std::string(macText), c.expected);
}

const ChoiceCase kChoiceCases[] = {
    {"NoAdapters", {}, ""},
    {"OnlyZeroAddress", {Adapter("eth0", 1, true, 0)}, ""},
    {"ZeroSkipped", {Adapter("eth0", 1, true, 0), Adapter("eth1", 1, true, 0x02)}, "001A2BC3D402"},
    {"Pass1WiredWithAddressFirst",
     {Adapter("tun0", 0, true, 0x01), Adapter("wlan0", 2, true, 0x02),
      Adapter("eth0", 1, false, 0x03), Adapter("eth1", 1, true, 0x04)},
     "001A2BC3D404"},
    {"Pass2WirelessWithAddress",
     {Adapter("tun0", 0, true, 0x01), Adapter("eth0", 1, false, 0x03),
      Adapter("wlan0", 2, true, 0x02)},
     "001A2BC3D402"},
    {"Pass3WiredWithoutAddress",
     {Adapter("tun0", 0, true, 0x01), Adapter("wlan0", 2, false, 0x02),
      Adapter("eth0", 1, false, 0x03)},
     "001A2BC3D403"},
    {"Pass4WirelessWithoutAddress",
     {Adapter("tun0", 0, true, 0x01), Adapter("wlan0", 2, false, 0x02)},
     "001A2BC3D402"},
    {"Pass5AnyWithAddress",
     {Adapter("docker0", 0, false, 0x01), Adapter("veth0", 0, true, 0x05)},
     "001A2BC3D405"},
    {"Pass6AnyAdapter",
     {Adapter("lo", 0, false, 0), Adapter("veth0", 0, false, 0x06)},
     "001A2BC3D406"},
    {"ListOrderWithinAPass",
     {Adapter("eth1", 1, true, 0x0B), Adapter("eth0", 1, true, 0x0A)},
     "001A2BC3D40B"},
    {"UpperCaseHex", {Adapter("eth0", 1, true, 0xAF)}, "001A2BC3D4AF"},
};

INSTANTIATE_TEST_SUITE_P(AdapterAddress, AdapterChoice, ::testing::ValuesIn(kChoiceCases),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(AdapterAddress, FullAddressIsFormattedAsTwelveDigits) {
    frontnet::AdapterInfo a;
    std::memset(&a, 0, sizeof a);
    const std::uint8_t hw[6] = {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54};
    std::memcpy(a.hardware, hw, 6);
    char macText[frontnet::kMacTextSize];
    frontnet::ChooseAdapterAddress(&a, 1, macText);
    EXPECT_STREQ(macText, "FEDCBA987654");
    frontnet::ChooseAdapterAddress(nullptr, 3, macText);
    EXPECT_STREQ(macText, "");
}

TEST(AdapterAddress, CollectedAddressIsTheChoiceOverThisMachinesAdapters) {
    frontnet::AdapterInfo adapters[64];
    std::size_t count = frontnet::ListAdapters(adapters, 64);
    char expected[frontnet::kMacTextSize];
    frontnet::ChooseAdapterAddress(adapters, count, expected);
    char macText[frontnet::kMacTextSize];
    std::memset(macText, 'x', sizeof macText);
    frontnet::CollectAdapterAddress(macText);
    EXPECT_STREQ(macText, expected);
    std::string text(macText);
    if (!text.empty()) {
        ASSERT_EQ(text.size(), 12u);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        EXPECT_NE(text, "000000000000");
    }
    // Loopback is listed (when present) as class 0 without a hardware address.
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(adapters[i].name, "lo") == 0) {
            EXPECT_EQ(adapters[i].adapterClass, frontnet::kAdapterOther);
            EXPECT_TRUE(adapters[i].hasAddress);
        }
    }
    EXPECT_EQ(frontnet::ListAdapters(adapters, 0), 0u);
}

}  // namespace
