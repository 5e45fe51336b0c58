// Server groups and proxy settings as the bridge reads them, and the front
// addresses it gives the trading library.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Proxy.h"
#include "ServerList.h"

namespace tradebridge {
namespace {

// Stores values under "section/key". A missing key yields an empty string, which the readers treat
// as unset.
class MapProfile : public Profile {
  public:
    std::map<std::string, std::string> values;  // "section/key" -> value
    std::string Get(const std::string& section, const std::string& key) const override {
        auto it = values.find(section + "/" + key);
        return it == values.end() ? std::string() : it->second;
    }
};

// Groups are read from Group1 upward until a name is missing. Within a group, servers s<n> and
// quote servers q<n> are read until a number is missing, and a malformed address is skipped
// without ending the count. Names and addresses are trimmed of spaces, tabs and CR.
TEST(ServerList, ReadsGroupsUntilTheFirstEmptyName) {
    MapProfile profile;
    profile.values = {
        {"Kestrel/Group1", " \tA\r"},
        {"Kestrel/Group1s1", "tcp://10.0.0.1:41205"},
        {"Kestrel/Group1s1disabled", "1"},
        {"Kestrel/Group1s2", "tcp://trade.example:41206 "},
        {"Kestrel/Group1q1", "tcp://10.0.0.9:41213"},
        {"Kestrel/Group2", "B"},
        {"Kestrel/Group2s1", "udp://1.2.3.4:5"},  // not a trade server form: skipped
        {"Kestrel/Group2s2", "tcp://1.2.3.4:5"},
        {"Kestrel/Group2s4", "tcp://1.2.3.4:6"},  // after the gap at 3: not read
        {"Kestrel/Group4", "D"},                  // after the missing Group3: not read
        {"Other/Group3", "C"},
    };
    // Other/Group3 belongs to another section, so Group3 counts as missing here and Group4 is
    // never read.
    const std::vector<ServerGroup> groups = ReadServerGroups(profile, "Kestrel");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "A");
    ASSERT_EQ(groups[0].tradeServers.size(), 2u);
    EXPECT_EQ(groups[0].tradeServers[0].host, "10.0.0.1");
    EXPECT_EQ(groups[0].tradeServers[0].port, 41205);
    EXPECT_TRUE(groups[0].tradeServers[0].disabled);
    EXPECT_EQ(groups[0].tradeServers[1].host, "trade.example");
    EXPECT_FALSE(groups[0].tradeServers[1].disabled);
    ASSERT_EQ(groups[0].quoteServers.size(), 1u);
    EXPECT_EQ(groups[0].quoteServers[0].port, 41213);
    EXPECT_EQ(groups[1].name, "B");
    ASSERT_EQ(groups[1].tradeServers.size(), 1u);
    EXPECT_EQ(groups[1].tradeServers[0].port, 5);
}

TEST(ServerList, ParsesOnlyTcpAddressesWithAPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    } cases[] = {
        {"tcp://192.168.1.10:41205", true, "192.168.1.10", 41205},
        {"  tcp://h:1  ", true, "h", 1},
        {"tcp://h:65535", true, "h", 65535},
        {"tcp://h:0", false, "", 0},
        {"tcp://h:65536", false, "", 0},
        {"tcp://h", false, "", 0},
        {"tcp://:80", false, "", 0},
        {"tcp://h:80x", false, "", 0},
        {"TCP://h:80", false, "", 0},
        {"http://h:80", false, "", 0},
    };
    for (const Case& c : cases) {
        ServerAddress address;
        // host and port are compared only for accepted texts; nothing is checked about what a
        // failed parse leaves behind.
        EXPECT_EQ(ParseServerAddress(c.text, &address), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address.host, c.host) << c.text;
            EXPECT_EQ(address.port, c.port) << c.text;
        }
    }
}

TEST(ProxySettings, KindsPortAndCredentials) {
    struct Case {
        const char* useProxy;
        const char* port;
        const char* certUser;
        ProxyKind kind;
        int expectedPort;
        bool hasUser;
    } cases[] = {
        {"", "", "", ProxyKind::kNone, 1080, true},
        {"1", "", "", ProxyKind::kSocks5, 1080, true},
        {"2", "1081", "1", ProxyKind::kSocks4, 1081, false},  // SOCKS4 has no authentication
        {"3", "8080", "0", ProxyKind::kHttp, 8080, false},
        {"7", "3128", "1", ProxyKind::kHttp, 3128, true},  // any other value is HTTP
    };
    for (const Case& c : cases) {
        MapProfile profile;
        profile.values = {
            {"ProxyServer/UseProxy", c.useProxy}, {"ProxyServer/Address", " 10.0.0.1 "},
            {"ProxyServer/Port", c.port},         {"ProxyServer/CertUser", c.certUser},
            {"ProxyServer/UserName", "alice"},    {"ProxyServer/Password", "secret"}};
        const ProxySettings proxy = ReadProxySettings(profile);
        EXPECT_EQ(proxy.kind, c.kind) << c.useProxy;
        EXPECT_EQ(proxy.host, "10.0.0.1");
        EXPECT_EQ(proxy.port, c.expectedPort) << c.useProxy;
        EXPECT_EQ(proxy.user, c.hasUser ? "alice" : "") << c.useProxy;
        EXPECT_EQ(proxy.password, c.hasUser ? "secret" : "") << c.useProxy;
    }
}

// The resolver knows two names. An empty result stands for a failed lookup.
std::string Resolve(const std::string& host) {
    return host == "proxy.example" ? "10.0.0.2" : host == "trade.example" ? "10.0.0.3" : "";
}

TEST(FrontAddress, TranslatesProxiesIntoTheLibrarysForms) {
    const ServerAddress dotted{"192.168.1.10", 41205, false};
    const ServerAddress named{"trade.example", 41205, false};
    ProxySettings socks5;
    socks5.kind = ProxyKind::kSocks5;
    socks5.host = "10.0.0.1";
    socks5.port = 1080;
    socks5.user = "alice";
    socks5.password = "p:w";
    ProxySettings socks4 = socks5;
    socks4.kind = ProxyKind::kSocks4;
    socks4.user.clear();
    socks4.password.clear();
    ProxySettings http = socks5;
    http.kind = ProxyKind::kHttp;
    http.host = "proxy.example";
    ProxySettings none;

    struct Case {
        const ServerAddress* server;
        const ProxySettings* proxy;
        FrontError error;
        const char* front;
    } cases[] = {
        {&dotted, &none, FrontError::kNone, "tcp://192.168.1.10:41205"},
        {&named, &none, FrontError::kNone, "tcp://trade.example:41205"},
        {&named, &socks5, FrontError::kNone,
         "socks5://trade.example:41205/alice:p:w@10.0.0.1:1080"},
        // SOCKS4 carries no names: the server is resolved here.
        {&named, &socks4, FrontError::kNone, "socks4://10.0.0.3:41205/:@10.0.0.1:1080"},
        // Proxy hosts are given to the library as dotted addresses.
        {&dotted, &http, FrontError::kNone, "http://192.168.1.10:41205/alice:p:w@10.0.0.2:1080"},
    };
    for (const Case& c : cases) {
        std::string front;
        EXPECT_EQ(MakeFrontAddress(*c.server, *c.proxy, Resolve, &front), c.error) << c.front;
        EXPECT_EQ(front, c.front);
    }
}

TEST(FrontAddress, RefusesWhatTheAddressFormCannotCarry) {
    const ServerAddress server{"unknown.example", 41205, false};
    ProxySettings proxy;
    proxy.kind = ProxyKind::kSocks5;
    proxy.host = "10.0.0.1";
    proxy.port = 1080;
    std::string front;

    // Each refusal below changes one setting from a passing one, so the error names that setting.
    proxy.user = "a:b";  // the user ends at ':'
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kBadCredentials);
    proxy.user = "alice";
    proxy.password = "p@ss";  // the password ends at '@'
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kBadCredentials);
    proxy.password = "0123456789abcdef";  // 16 characters: the library keeps 15
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kBadCredentials);
    proxy.password = "ok";
    proxy.host = "nowhere.example";
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kUnresolved);
    proxy.host = "";
    // An empty proxy host and port 0 both give kBadProxyHost.
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kBadProxyHost);
    proxy.host = "10.0.0.1";
    proxy.port = 0;
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kBadProxyHost);
    proxy.port = 1080;
    proxy.kind = ProxyKind::kSocks4;
    // SOCKS4 must resolve the server itself, and unknown.example is not known to Resolve. front
    // stays empty after every refusal in this test.
    EXPECT_EQ(MakeFrontAddress(server, proxy, Resolve, &front), FrontError::kUnresolved);
    EXPECT_TRUE(front.empty());
}

TEST(FrontAddress, DottedAddressesAreRecognised) {
    // Exactly four dot-separated decimal parts, each from 0 to 255, with no part left empty.
    EXPECT_TRUE(IsDottedAddress("127.0.0.1"));
    EXPECT_TRUE(IsDottedAddress("255.255.255.255"));
    EXPECT_FALSE(IsDottedAddress("256.0.0.1"));
    EXPECT_FALSE(IsDottedAddress("1.2.3"));
    EXPECT_FALSE(IsDottedAddress("1.2.3.4.5"));
    EXPECT_FALSE(IsDottedAddress("1..3.4"));
    EXPECT_FALSE(IsDottedAddress("a.b.c.d"));
    EXPECT_FALSE(IsDottedAddress(""));
}

}  // namespace
}  // namespace tradebridge
