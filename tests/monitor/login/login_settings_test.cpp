// The login's settings without windows: server groups read and saved with
// their numbering rule, the proxy keys and the page's enabling rules, the
// speed test's order, the login checks and the network kind for the updater.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "KernelTestSupport.h"
#include "login/LoginRules.h"
#include "login/ProxySettings.h"
#include "login/ServerGroups.h"
#include "login/SpeedTestOrder.h"

namespace {

// Section name shared by the save and read calls and by Value, so each test reads back exactly the
// keys the groups were written under.
const char kSection[] = "Kestrel";

std::string Value(const std::string& file, const char* key, const char* fallback = "<none>") {
    char value[512] = {};
    GetPrivateProfileStringA(kSection, key, fallback, value, sizeof value, file.c_str());
    return value;
}

// Builds a ServerEntry with all four fields set. By default the server is enabled and has no
// measured time.
ServerEntry Server(const char* host, int port, bool disabled = false, int timeMs = 0) {
    ServerEntry entry;
    entry.host = host;
    entry.port = port;
    entry.disabled = disabled;
    entry.timeMs = timeMs;
    return entry;
}

}  // namespace

// The file is pre-filled with old Group1 to Group3 values and two trade servers. The save must
// overwrite these stale numbered keys with empty terminators rather than leave them to be read
// back.
TEST(ServerGroups, SavingWritesTheNumberingAndTerminators) {
    ScratchDir dir;
    const std::string file = dir.File("qoradmin.ini");
    // Earlier content beyond the new ends must not be read back.
    WriteTextFile(file,
                  "[Kestrel]\r\nGroup1=old\r\nGroup1s1=tcp://9.9.9.9:1\r\n"
                  "Group1s2=tcp://9.9.9.9:2\r\nGroup2=old2\r\nGroup3=old3\r\n");
    // Group A keeps only its first trade server, because the entries with an empty host or port 0
    // are dropped. Its saved list is therefore s1 followed by an empty s2.
    ServerGroupEntry a;
    a.name = "A";
    a.tradeServers.push_back(Server("1.2.3.4", 41205, true));
    a.tradeServers.push_back(Server("", 41205));     // no address: left out
    a.tradeServers.push_back(Server("5.6.7.8", 0));  // no port: left out
    ServerGroupEntry empty;                          // no server at all: left out
    empty.name = "nothing";
    // The unnamed group gets a default name on save and takes number 2 because the empty group was
    // skipped. Groups are numbered by what is written, not by their place in the input.
    ServerGroupEntry unnamed;
    unnamed.quoteServers.push_back(Server("quote.example", 7000));
    SaveServerGroups(file, kSection, {a, empty, unnamed});

    // Trace: A becomes Group1 with s1, an empty s2 and an empty q1 for its missing quote list. The
    // unnamed group becomes Group2 with q1, an empty s1 and an empty q2. Group3 is written empty,
    // which ends the groups and hides the old Group3 value.
    EXPECT_EQ("A", Value(file, "Group1"));
    EXPECT_EQ("tcp://1.2.3.4:41205", Value(file, "Group1s1"));
    // The disabled flag is saved as "1" or "0" under the server's key with a "disabled" suffix.
    EXPECT_EQ("1", Value(file, "Group1s1disabled"));
    EXPECT_EQ("", Value(file, "Group1s2"));
    EXPECT_EQ("", Value(file, "Group1q1"));
    EXPECT_EQ("\xCE\xB4\xC3\xFC\xC3\xFB", Value(file, "Group2"));  // 未命名
    EXPECT_EQ("tcp://quote.example:7000", Value(file, "Group2q1"));
    EXPECT_EQ("0", Value(file, "Group2q1disabled"));
    EXPECT_EQ("", Value(file, "Group2s1"));
    EXPECT_EQ("", Value(file, "Group2q2"));
    EXPECT_EQ("", Value(file, "Group3"));

    // Reading stops at the empty terminators, so only the two saved groups come back and no stale
    // entry beyond them is seen.
    const std::vector<ServerGroupEntry> read = ReadServerGroups(file, kSection);
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ("A", read[0].name);
    ASSERT_EQ(1u, read[0].tradeServers.size());
    EXPECT_EQ("1.2.3.4", read[0].tradeServers[0].host);
    EXPECT_EQ(41205, read[0].tradeServers[0].port);
    EXPECT_TRUE(read[0].tradeServers[0].disabled);
    EXPECT_TRUE(read[0].quoteServers.empty());
    ASSERT_EQ(1u, read[1].quoteServers.size());
    EXPECT_EQ("quote.example", read[1].quoteServers[0].host);
    EXPECT_FALSE(read[1].quoteServers[0].disabled);
}

TEST(ServerGroups, ReadingTrimsAndSkipsDamagedValues) {
    ScratchDir dir;
    const std::string file = dir.File("qoradmin.ini");
    // Group1s1 does not parse as a server, yet reading goes on to s2. A damaged server is skipped
    // without ending its list, while the empty Group2 name ends the groups before Group3.
    WriteTextFile(file,
                  "[Kestrel]\r\nGroup1= \t local \r\nGroup1s1=garbage\r\n"
                  "Group1s2= tcp://127.0.0.1:41205 \r\nGroup1s2disabled=0\r\n"
                  "Group1q1=tcp://h:1\r\nGroup1q1disabled=1\r\n"
                  "Group3=unreachable\r\n");
    const std::vector<ServerGroupEntry> groups = ReadServerGroups(file, kSection);
    ASSERT_EQ(1u, groups.size());  // Group2 is empty: Group3 is not read
    EXPECT_EQ("local", groups[0].name);
    ASSERT_EQ(1u, groups[0].tradeServers.size());
    EXPECT_EQ("127.0.0.1", groups[0].tradeServers[0].host);
    ASSERT_EQ(1u, groups[0].quoteServers.size());
    EXPECT_TRUE(groups[0].quoteServers[0].disabled);
    // A missing file yields an empty list of groups.
    EXPECT_TRUE(ReadServerGroups(dir.File("missing.ini"), kSection).empty());
}

TEST(ProxySettings, ReadAndSaveKeys) {
    ScratchDir dir;
    const std::string file = dir.File("qoradmin.ini");
    // With no file, the defaults are no proxy, port 1080 and a login required.
    ProxySettings defaults = ReadProxySettings(file);
    EXPECT_EQ(ProxyKind::None, defaults.kind);
    EXPECT_EQ(1080, defaults.port);
    EXPECT_TRUE(defaults.needsLogin);

    // UseProxy stores the kind as a number: 0 to 3 map to the four kinds, and 7, outside that
    // range, is read as Http.
    const struct {
        const char* stored;
        ProxyKind kind;
    } kinds[] = {{"0", ProxyKind::None},
                 {"1", ProxyKind::Socks5},
                 {"2", ProxyKind::Socks4},
                 {"3", ProxyKind::Http},
                 {"7", ProxyKind::Http}};
    for (const auto& k : kinds) {
        // Writes the ProxyServer section directly, so the read parses stored text rather than
        // relying on anything SaveProxySettings wrote.
        WritePrivateProfileStringA("ProxyServer", "UseProxy", k.stored, file.c_str());
        EXPECT_EQ(k.kind, ReadProxySettings(file).kind) << k.stored;
    }

    // Round trip with every field away from its default, including a password containing a space,
    // which must come back unchanged.
    ProxySettings settings;
    settings.kind = ProxyKind::Socks4;
    settings.address = "proxy.example";
    settings.port = 3128;
    settings.needsLogin = false;
    settings.userName = "u";
    settings.password = "p w";
    SaveProxySettings(file, settings);
    const ProxySettings back = ReadProxySettings(file);
    EXPECT_EQ(ProxyKind::Socks4, back.kind);
    EXPECT_EQ("proxy.example", back.address);
    EXPECT_EQ(3128, back.port);
    EXPECT_FALSE(back.needsLogin);
    EXPECT_EQ("u", back.userName);
    EXPECT_EQ("p w", back.password);
}

// Each row gives the use flag, the kind and the login box's checked state, then the four expected
// states in ProxyControlsState's member order. The Socks4 rows expect the last three states false
// even when the proxy is used, while Http with use off keeps only the third state true.
TEST(ProxySettings, EnablingRules) {
    const struct {
        bool use;
        ProxyKind kind;
        bool checked;
        ProxyControlsState expected;
    } cases[] = {
        {false, ProxyKind::Http, true, {false, false, true, false}},
        {true, ProxyKind::Http, true, {true, true, true, true}},
        {true, ProxyKind::Http, false, {true, true, false, false}},
        {true, ProxyKind::Socks5, true, {true, true, true, true}},
        {true, ProxyKind::Socks4, true, {true, false, false, false}},
        {false, ProxyKind::Socks4, true, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // The trace number is kind times 10 plus use, so a failing row can be identified; the
        // checked flag is not part of it.
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.use);
        const ProxyControlsState s = ApplyProxyRules(c.use, c.kind, c.checked);
        EXPECT_EQ(c.expected.detailsEnabled, s.detailsEnabled);
        EXPECT_EQ(c.expected.loginBoxEnabled, s.loginBoxEnabled);
        EXPECT_EQ(c.expected.loginBoxChecked, s.loginBoxChecked);
        EXPECT_EQ(c.expected.credentialsEnabled, s.credentialsEnabled);
    }
}

// Failed probes carry kSpeedTestFailedMs and must sort after every measured time. Equal times keep
// their input order (slow before slow2, silent before also-silent), so the sort must be stable.
TEST(SpeedTest, FailuresSortLastAndTextsFollowTheTime) {
    std::vector<ServerEntry> servers = {Server("silent", 1, false, kSpeedTestFailedMs),
                                        Server("slow", 2, false, 300), Server("fast", 3, false, 4),
                                        Server("also-silent", 4, false, kSpeedTestFailedMs),
                                        Server("slow2", 5, false, 300)};
    SortBySpeed(&servers);
    const char* order[] = {"fast", "slow", "slow2", "silent", "also-silent"};
    for (size_t i = 0; i < servers.size(); ++i) {
        EXPECT_EQ(order[i], servers[i].host);
    }
    // SpeedTestText gives "<n>ms" up to 1999 and the failure text at 2000.
    EXPECT_EQ(L"0ms", SpeedTestText(0));
    EXPECT_EQ(L"1999ms", SpeedTestText(1999));
    EXPECT_EQ(L"测试失败", SpeedTestText(2000));
}

// CheckLoginInput reports only the first failing check: server first, then account and password,
// then the code.
TEST(LoginRules, RefusalsInOrder) {
    LoginInput ok;
    ok.serverSelected = true;
    ok.account = "8001";
    ok.password = "123456";
    ok.code = "4711";
    ok.expectedCode = "4711";
    EXPECT_EQ(LoginRefusal::None, CheckLoginInput(ok));

    // Server and account are both missing here, and NoServer wins, which shows the server check
    // runs first.
    LoginInput noServer = ok;
    noServer.serverSelected = false;
    noServer.account = "";
    EXPECT_EQ(LoginRefusal::NoServer, CheckLoginInput(noServer));
    LoginInput noAccount = ok;
    noAccount.account = "";
    EXPECT_EQ(LoginRefusal::MissingCredentials, CheckLoginInput(noAccount));
    // Password and code are both empty, yet the result is MissingCredentials, so credentials are
    // checked before the code.
    LoginInput noPassword = ok;
    noPassword.password = "";
    noPassword.code = "";
    EXPECT_EQ(LoginRefusal::MissingCredentials, CheckLoginInput(noPassword));
    LoginInput wrongCode = ok;
    wrongCode.code = "4712";
    EXPECT_EQ(LoginRefusal::WrongCode, CheckLoginInput(wrongCode));
    // With the dynamic-password security type, the code is not compared with expectedCode, but it
    // must not be empty.
    LoginInput dynamic = ok;
    dynamic.securityType = kSecurityDynamicPassword;
    dynamic.code = "998877";  // not compared with the picture's code
    EXPECT_EQ(LoginRefusal::None, CheckLoginInput(dynamic));
    dynamic.code = "";
    EXPECT_EQ(LoginRefusal::MissingDynamicPassword, CheckLoginInput(dynamic));

    EXPECT_STREQ(L"请先选择交易服务器", LoginRefusalText(LoginRefusal::NoServer));
    EXPECT_STREQ(L"请填写客户号及交易密码", LoginRefusalText(LoginRefusal::MissingCredentials));
    EXPECT_STREQ(L"请填入正确的验证码", LoginRefusalText(LoginRefusal::WrongCode));
    EXPECT_STREQ(L"请填入正确的动态密码", LoginRefusalText(LoginRefusal::MissingDynamicPassword));
}

// Each code from 0x7FFFFFFA to 0x7FFFFFFE has its own text. -1, outside that range, gets the
// unknown-error text.
TEST(LoginRules, TradeInitializeTexts) {
    EXPECT_STREQ(L"登录失败，文件 tradecore.dll 丢失或不正确。",
                 TradeInitializeFailureText(0x7FFFFFFA));
    EXPECT_STREQ(L"登录失败，交易初始化失败。", TradeInitializeFailureText(0x7FFFFFFB));
    EXPECT_STREQ(L"登录失败。", TradeInitializeFailureText(0x7FFFFFFC));
    EXPECT_STREQ(L"登录失败，内部错误。", TradeInitializeFailureText(0x7FFFFFFD));
    EXPECT_STREQ(L"登录失败。内存不足，交易无法初始化。", TradeInitializeFailureText(0x7FFFFFFE));
    EXPECT_STREQ(L"登录失败，未知错误。", TradeInitializeFailureText(-1));
}

// Names marked 联通 or 网通 in the comments give "2", and other names, including an empty one, give
// "1". The last row shows the match is made on whole double-byte characters, not on raw bytes.
TEST(LoginRules, NetworkKindOfServerNames) {
    const struct {
        const char* gbkName;
        const char* kind;
    } cases[] = {
        {"\xC9\xCF\xBA\xA3\xC1\xAA\xCD\xA8"
         "1",
         "2"},                                      // 上海联通1
        {"\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8", "2"},  // 北京网通
        {"\xC9\xCF\xBA\xA3\xB5\xE7\xD0\xC5", "1"},  // 上海电信
        {"local", "1"},
        {"", "1"},
        // The bytes of 联通 straddling two characters are no match.
        {"\xB0\xC1\xAA\xCD\xA8\xB0", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.kind, NetworkKindOfServer(c.gbkName)) << c.gbkName;
    }
}

TEST(LoginRules, CodesAndKeypadDigits) {
    // The fixed seed makes the run repeatable. More than 40 distinct codes out of 50 shows each
    // call draws fresh digits from the engine.
    std::mt19937 random(7);
    std::set<std::string> codes;
    for (int i = 0; i < 50; ++i) {
        const std::string code = MakeVerificationCode(random);
        ASSERT_EQ(4u, code.size());
        for (char c : code) {
            EXPECT_TRUE(c >= '0' && c <= '9');
        }
        codes.insert(code);
    }
    EXPECT_GT(codes.size(), 40u);  // new codes, not one repeated
    // ShuffledDigits must return each of the ten digits exactly once, which sorting and comparing
    // with "0123456789" checks.
    std::string digits = ShuffledDigits(random);
    std::string sorted = digits;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ("0123456789", sorted);
}
