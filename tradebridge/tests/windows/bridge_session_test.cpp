// tradebridge.dll under Wine against the native simulator, driven as the
// kernel drives it: events arrive as window message 2024 at a hidden window
// of the test's thread and every record goes back through TraderDllFree.
// The simulator's port and data directory come in QOR_TRADESIM_PORT and
// QOR_TRADESIM_DATA (see bridge_test.sh); a relay in front of it cuts the
// connection for the reconnect test.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeDll.h"
#include "DemoTables.h"
#include "EventWindow.h"
#include "Relay.h"

namespace {

// Credentials of the demo administrator, and one sub-account given both as a number and as its
// text code.
constexpr char kAdmin[] = "8001";
constexpr char kPassword[] = "123456";
constexpr int kSub = 1000023;
constexpr char kSubCode[] = "1000023";

// Reads the file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Binary mode writes the \r\n line ends unchanged.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Deletes a directory with everything in it.
void RemoveTree(const std::string& directory) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((directory + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = directory + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(directory.c_str());
}

// Rounds a price to whole thousandths, as the quote records hold them. For example, 3050.5 becomes
// 3050500.
int32_t Milli(double price) {
    return static_cast<int32_t>(std::llround(price * 1000.0));
}

// The account nodes of the kernel: number (0 for a main account) and code.
struct Node {
    // id is 0 for a main account, so code alone names it.
    int id;
    std::string code;
};

class BridgeSession : public ::testing::Test {
  protected:
    // The demo tables are loaded once per suite. Each SetUp checks dataLoaded, so a missing
    // directory fails every test with a message.
    static void SetUpTestSuite() {
        const char* directory = std::getenv("QOR_TRADESIM_DATA");
        dataLoaded = directory != nullptr && data.Load(directory);
    }

    void SetUp() override {
        ASSERT_TRUE(dll.Loaded()) << "tradebridge.dll not loaded";
        ASSERT_TRUE(dataLoaded) << "QOR_TRADESIM_DATA does not name the demo data";
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        ASSERT_NE(port, nullptr) << "QOR_TRADESIM_PORT is not set";
        simPort = static_cast<uint16_t>(std::atoi(port));
        tradingDay = data.Setting("trading_day");

        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The test's name is part of the directory, so each test gets its own; TearDown removes
        // it.
        root = std::string(temp) + "bridge_session_" + std::to_string(GetCurrentProcessId()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryA(root.c_str(), nullptr);
        CreateDirectoryA((root + "\\user").c_str(), nullptr);
        userSettings = root + "\\user\\qoradmin.ini";
        WriteText(userSettings, "[Bridge]\r\nQuotePollMs=100\r\nLoginTimeoutSec=20\r\n");
        GetCurrentDirectoryA(sizeof previousDirectory, previousDirectory);
        // The current directory moves to root, where UseServer writes the server list
        // qoradmin.ini.
        SetCurrentDirectoryA(root.c_str());
        UseServer(simPort);
        window = std::make_unique<EventWindow>();
        // The allocation counters are taken last, so TearDown's leak check covers only this test's
        // session.
        before = dll.Stats();
    }

    void TearDown() override {
        // The session is finalised even when a test stopped early. The window is reset before live
        // is compared, so records still queued are handed back first.
        dll.TradeFinalize(window ? window->Handle() : nullptr);
        window.reset();  // hands back what is still queued
        // Nothing the bridge handed out stays allocated.
        EXPECT_EQ(dll.Stats().live, before.live);
        SetCurrentDirectoryA(previousDirectory);
        RemoveTree(root);
    }

    // The program directory's server list: one group with one trade server.
    void UseServer(uint16_t port) {
        // Rewriting this file lets the reconnect and proxy tests point the one server at a relay's
        // port before logging in.
        WriteText(root + "\\qoradmin.ini",
                  "[Kestrel]\r\nGroup1=" + Gbk("本地") +
                      "\r\nGroup1s1=tcp://127.0.0.1:" + std::to_string(port) + "\r\n");
    }

    // Group 0 and the test's own user settings file; only the password varies between tests.
    int Initialize(const char* password) {
        return dll.TradeInitialize(window->Handle(), BRIDGE_EVENT_MESSAGE, 0, 0, "", kAdmin,
                                   password, "", "", "", userSettings.c_str(), "1.4A", 1);
    }

    // Logs in and takes the investor event.
    void LogIn() {
        // A successful login shows as the investor event on channel 0, with the trading day and a
        // temporary file that the test deletes.
        ASSERT_EQ(Initialize(kPassword), 0);
        BridgeEvent investor;
        ASSERT_TRUE(window->TakeOne(BRIDGE_EV_INVESTOR, &investor));
        ASSERT_EQ(investor.channel, 0);
        ASSERT_NE(investor.Record(), nullptr);
        const InvestorEvent& record = investor.As<InvestorEvent>();
        EXPECT_STREQ(record.investorId, kAdmin);
        EXPECT_EQ(std::string(record.tradeDate), tradingDay);
        EXPECT_TRUE(FileExists(record.tempPath));
        DeleteFileA(record.tempPath);
        EventWindow::Free(investor);
    }

    // Checks that the query call answered 0, then that some events of that kind arrived and that
    // the last one is the step's end marker.
    std::vector<BridgeEvent> Step(int kind, int result) {
        EXPECT_EQ(result, 0) << "kind " << kind;
        std::vector<BridgeEvent> step = window->TakeStep(kind);
        EXPECT_FALSE(step.empty()) << "no answer of kind " << kind;
        if (!step.empty()) {
            EXPECT_TRUE(step.back().IsEnd())
                << "kind " << kind << " ended on channel " << step.back().channel;
        }
        return step;
    }

    bool Managed(size_t subRow) const {
        const int admin = data.administrators.Find("id", kAdmin);
        const std::string groups = data.administrators.Cell(static_cast<size_t>(admin), "groups");
        const std::string group = data.subAccounts.Cell(subRow, "group");
        // Commas are put around both sides so whole ids match. With groups "1,12" the text is
        // ",1,12,", and group "2" is searched as ",2," and not found.
        return ("," + groups + ",").find("," + group + ",") != std::string::npos;
    }

    // Rows of positions.tsv held by an account (a main account holds its sub-accounts').
    std::vector<size_t> PositionRows(const Node& node, bool todayOnly) const {
        std::vector<size_t> rows;
        for (size_t r = 0; r < data.positions.Rows(); ++r) {
            const std::string account = data.positions.Cell(r, "account");
            const int subRow = data.subAccounts.Find("number", account);
            // A sub-account node holds rows whose account is its code. A main node holds rows of
            // any sub-account whose main_account is its code. todayOnly also needs open_date
            // "today" or the trading day.
            const bool held =
                node.id != 0 ? account == node.code
                             : subRow >= 0 && data.subAccounts.Cell(static_cast<size_t>(subRow),
                                                                    "main_account") == node.code;
            const std::string date = data.positions.Cell(r, "open_date");
            if (held && (!todayOnly || date == "today" || date == tradingDay)) {
                rows.push_back(r);
            }
        }
        return rows;
    }

    // Rows of orders.tsv (the day's orders besides those of today's positions)
    // of an account; *traded counts those that traded.
    std::vector<size_t> OrderRows(const Node& node, size_t* traded) const {
        std::vector<size_t> rows;
        *traded = 0;
        for (size_t r = 0; r < data.orders.Rows(); ++r) {
            const std::string account = data.orders.Cell(r, "account");
            const int subRow = data.subAccounts.Find("number", account);
            // Accounts are matched as in PositionRows. traded counts rows with a positive traded
            // value, not their volumes.
            const bool held =
                node.id != 0 ? account == node.code
                             : subRow >= 0 && data.subAccounts.Cell(static_cast<size_t>(subRow),
                                                                    "main_account") == node.code;
            if (held) {
                rows.push_back(r);
                *traded += std::atoi(data.orders.Cell(r, "traded").c_str()) > 0 ? 1 : 0;
            }
        }
        return rows;
    }

    static void ExpectHeader(const AccountHeader& header, const Node& node) {
        // A sub-account header has kind '0' and its number as key; a main account header has kind
        // '1' and its code as key.
        EXPECT_EQ(header.kind, node.id != 0 ? '0' : '1');
        EXPECT_EQ(std::string(header.key), node.id != 0 ? std::to_string(node.id) : node.code);
    }

    static DemoData data;
    static bool dataLoaded;
    BridgeDll& dll = BridgeDll::Get();
    uint16_t simPort = 0;
    std::string tradingDay;
    std::string root;
    std::string userSettings;
    char previousDirectory[MAX_PATH] = {};
    std::unique_ptr<EventWindow> window;
    BridgeAllocStats before{};
};

DemoData BridgeSession::data;
bool BridgeSession::dataLoaded = false;

TEST_F(BridgeSession, LoadChainOfTheDemoAdministrator) {
    // The events are expected in this order: connecting, connection with CONNECTED, then the
    // investor.
    ASSERT_EQ(Initialize(kPassword), 0);
    BridgeEvent connecting;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_CONNECTING, &connecting));
    EXPECT_EQ(connecting.channel, 0);
    BridgeEvent connected;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_CONNECTION, &connected));
    EXPECT_EQ(connected.value, BRIDGE_STATE_CONNECTED);
    BridgeEvent investor;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_INVESTOR, &investor));
    ASSERT_EQ(investor.channel, 0);
    EXPECT_STREQ(investor.As<InvestorEvent>().investorId, kAdmin);
    DeleteFileA(investor.As<InvestorEvent>().tempPath);
    EventWindow::Free(investor);

    char name[BRIDGE_INVESTOR_NAME_SIZE];
    char id[BRIDGE_INVESTOR_ID_SIZE];
    ASSERT_EQ(dll.GetInvestor(name, id, nullptr), 0);
    EXPECT_STREQ(id, kAdmin);
    const int adminRow = data.administrators.Find("id", kAdmin);
    EXPECT_EQ(std::string(name), data.administrators.Cell(static_cast<size_t>(adminRow), "name"));
    char date[BRIDGE_TRADE_DATE_SIZE];
    // GetTradeDate returns the trading day as a number and also writes it as text.
    EXPECT_EQ(dll.GetTradeDate(date), std::atoi(tradingDay.c_str()));
    EXPECT_EQ(std::string(date), tradingDay);
    // Login is expected to have synchronised at least exchange 0's clock, so GetExchange(0) is not
    // null here.
    EXPECT_NE(dll.GetExchange(0)->syncTick, 0u);
    EXPECT_EQ(dll.IsReady(), 1);

    // Groups.
    const std::string groupList =
        "," + data.administrators.Cell(static_cast<size_t>(adminRow), "groups") + ",";
    std::vector<BridgeEvent> groups = Step(BRIDGE_EV_GROUP, dll.QueryGroups());
    size_t g = 0;
    for (size_t r = 0; r < data.groups.Rows(); ++r) {
        if (groupList.find("," + data.groups.Cell(r, "id") + ",") == std::string::npos) {
            continue;
        }
        // g+1 < size keeps room for the end marker. The check after the loop needs exactly one
        // record per managed group, in data order, plus the marker.
        ASSERT_LT(g + 1, groups.size());
        EXPECT_EQ(std::string(groups[g].As<GroupRecord>().name), data.groups.Cell(r, "name"));
        EXPECT_EQ(std::string(groups[g].As<GroupRecord>().identifier), data.groups.Cell(r, "id"));
        ++g;
    }
    EXPECT_EQ(g + 1, groups.size());
    EventWindow::Free(groups);

    // Group accounts, then main-account nodes.
    std::vector<BridgeEvent> accounts = Step(BRIDGE_EV_GROUP_ACCOUNT, dll.QueryGroupAccounts());
    std::vector<Node> nodes;
    std::vector<std::string> mains;
    size_t a = 0;
    // The expected account list: managed sub-accounts in data order, then one node per distinct
    // main account in first-seen order, then the end marker.
    for (size_t r = 0; r < data.subAccounts.Rows(); ++r) {
        if (!Managed(r)) {
            continue;
        }
        ASSERT_LT(a + 1, accounts.size());
        const AccountEvent& e = accounts[a++].As<AccountEvent>();
        EXPECT_EQ(e.number, std::atoi(data.subAccounts.Cell(r, "number").c_str()));
        EXPECT_EQ(std::string(e.name), data.subAccounts.Cell(r, "name"));
        EXPECT_EQ(std::string(e.groupId), data.subAccounts.Cell(r, "group"));
        EXPECT_EQ(std::string(e.code), data.subAccounts.Cell(r, "number"));
        EXPECT_EQ(std::string(e.mainCode), data.subAccounts.Cell(r, "main_account"));
        nodes.push_back(Node{e.number, e.code});
        const std::string main = data.subAccounts.Cell(r, "main_account");
        if (std::find(mains.begin(), mains.end(), main) == mains.end()) {
            mains.push_back(main);
        }
    }
    for (const std::string& main : mains) {
        ASSERT_LT(a + 1, accounts.size());
        const AccountEvent& e = accounts[a++].As<AccountEvent>();
        EXPECT_EQ(e.number, 0);
        EXPECT_EQ(std::string(e.code), main);
        nodes.push_back(Node{0, main});
    }
    EXPECT_EQ(a + 1, accounts.size());
    EventWindow::Free(accounts);
    // The demo data is expected to give at least 22 account nodes.
    EXPECT_GE(nodes.size(), 22u);

    // Main accounts.
    std::vector<BridgeEvent> named = Step(BRIDGE_EV_MAIN_ACCOUNT, dll.QueryMainAccounts());
    // One record per main account, in the same order as nodes, plus the end marker.
    ASSERT_EQ(named.size(), mains.size() + 1);
    for (size_t i = 0; i < mains.size(); ++i) {
        const int row = data.mainAccounts.Find("code", mains[i]);
        EXPECT_EQ(std::string(named[i].As<AccountEvent>().code), mains[i]);
        EXPECT_EQ(std::string(named[i].As<AccountEvent>().name),
                  data.mainAccounts.Cell(static_cast<size_t>(row), "name"));
    }
    EventWindow::Free(named);

    // Contracts of every account, each ended by its empty-instrument record;
    // the sub-account's checked field by field.
    const size_t instrumentCount = data.instruments.Rows() + data.combinations.Rows();
    for (const Node& node : nodes) {
        ASSERT_EQ(dll.QueryContract(node.id, node.code.c_str()), 0);
        std::vector<BridgeEvent> contracts =
            window->TakeUntil(BRIDGE_EV_CONTRACT, [](const BridgeEvent& e) {
                // Collection also stops on an error channel or a missing record, so a failed step
                // cannot wait for an end that never comes.
                return e.channel != 0 || e.Record() == nullptr ||
                       e.As<ContractEvent>().instrument[0] == '\0';
            });
        ASSERT_EQ(contracts.size(), instrumentCount + 1) << node.code;
        const ContractEvent& end = contracts.back().As<ContractEvent>();
        EXPECT_STREQ(end.instrument, "");
        EXPECT_EQ(end.accountKind, node.id != 0 ? '0' : '1');
        if (node.id == kSub) {
            for (size_t r = 0; r < data.instruments.Rows(); ++r) {
                const ContractEvent& c = contracts[r].As<ContractEvent>();
                EXPECT_STREQ(c.accountKey, kSubCode);
                EXPECT_EQ(c.accountKind, '0');
                EXPECT_EQ(std::string(c.exchange), data.instruments.Cell(r, "exchange"));
                EXPECT_EQ(std::string(c.instrument), data.instruments.Cell(r, "code"));
                EXPECT_EQ(std::string(c.productId), data.instruments.Cell(r, "product"));
                EXPECT_EQ(c.productClass, '1');
                EXPECT_EQ(c.secondClass,
                          data.instruments.Cell(r, "single_side") == "yes" ? '1' : '0');
                EXPECT_EQ(c.volumeMultiple,
                          std::atoi(data.instruments.Cell(r, "multiplier").c_str()));
                EXPECT_DOUBLE_EQ(c.priceTick, data.instruments.Number(r, "tick"));
                // The delivery cell is compared as year * 100 + month.
                EXPECT_EQ(c.deliveryYear * 100 + c.deliveryMonth,
                          std::atoi(data.instruments.Cell(r, "delivery").c_str()));
                // Index 0 holds the long margin and index 6 the short one. The account margin adds
                // margin_add to the long margin.
                EXPECT_DOUBLE_EQ(c.contractMargins[0], data.instruments.Number(r, "margin_long"));
                EXPECT_DOUBLE_EQ(c.contractMargins[6], data.instruments.Number(r, "margin_short"));
                EXPECT_NEAR(c.accountMargins[0],
                            data.instruments.Number(r, "margin_long") +
                                data.instruments.Number(r, "margin_add"),
                            1e-12);
                EXPECT_NE(c.productName[0], '\0');
            }
            for (size_t r = 0; r < data.combinations.Rows(); ++r) {
                // Combinations follow the instruments in the list, with product class '3'.
                const ContractEvent& c = contracts[data.instruments.Rows() + r].As<ContractEvent>();
                EXPECT_EQ(std::string(c.instrument), data.combinations.Cell(r, "code"));
                EXPECT_EQ(std::string(c.exchange), data.combinations.Cell(r, "exchange"));
                EXPECT_EQ(c.productClass, '3');
            }
        }
        EventWindow::Free(contracts);
    }

    // Quotes of the futures.
    std::vector<BridgeEvent> quotes = Step(BRIDGE_EV_QUOTE, dll.QueryQuote());
    // Quotes are keyed by instrument and the end marker is skipped. Every future must appear
    // exactly once, with prices in thousandths.
    std::map<std::string, QuoteRecord> quoted;
    for (const BridgeEvent& e : quotes) {
        if (!e.IsEnd()) {
            quoted[e.As<QuoteRecord>().instrument] = e.As<QuoteRecord>();
        }
    }
    EventWindow::Free(quotes);
    for (size_t r = 0; r < data.instruments.Rows(); ++r) {
        const std::string code = data.instruments.Cell(r, "code");
        ASSERT_EQ(quoted.count(code), 1u) << code;
        EXPECT_EQ(quoted[code].preSettlement, Milli(data.instruments.Number(r, "pre_settlement")));
        EXPECT_EQ(quoted[code].upperLimit, Milli(data.instruments.Number(r, "upper_limit")));
        EXPECT_EQ(quoted[code].lowerLimit, Milli(data.instruments.Number(r, "lower_limit")));
    }

    // Orders, trades, positions, details, combination details and funds of
    // every account, each step ended by its marker.
    for (const Node& node : nodes) {
        // today holds positions opened on the trading day; held holds all of them. dayOrders comes
        // from orders.tsv.
        const std::vector<size_t> today = PositionRows(node, true);
        const std::vector<size_t> held = PositionRows(node, false);
        size_t dayTrades = 0;
        const std::vector<size_t> dayOrders = OrderRows(node, &dayTrades);

        std::vector<BridgeEvent> orders =
            Step(BRIDGE_EV_ORDER, dll.QueryOrder(node.id, node.code.c_str(), 1));
        // Each position opened today shows up as a fully traded order (status '0', at its open
        // price). The day's orders and an end marker follow.
        ASSERT_EQ(orders.size(), today.size() + dayOrders.size() + 1) << node.code;
        for (size_t i = 0; i < today.size(); ++i) {
            const OrderRecord& o = orders[i].As<OrderRecord>();
            ExpectHeader(o.account, node);
            EXPECT_EQ(std::string(o.instrument), data.positions.Cell(today[i], "instrument"));
            EXPECT_EQ(o.direction, data.positions.Cell(today[i], "direction") == "buy" ? '0' : '1');
            EXPECT_EQ(o.totalVolume, std::atoi(data.positions.Cell(today[i], "volume").c_str()));
            EXPECT_EQ(o.tradedVolume, o.totalVolume);
            EXPECT_EQ(o.orderStatus, '0');
            EXPECT_DOUBLE_EQ(o.limitPrice, data.positions.Number(today[i], "open_price"));
        }
        EventWindow::Free(orders);

        std::vector<BridgeEvent> trades =
            Step(BRIDGE_EV_TRADE, dll.QueryTrade(node.id, node.code.c_str(), 0, 0, 1));
        // Trades: one per position opened today, one per traded day order, then the end marker.
        ASSERT_EQ(trades.size(), today.size() + dayTrades + 1) << node.code;
        for (size_t i = 0; i < today.size(); ++i) {
            const TradeRecord& t = trades[i].As<TradeRecord>();
            ExpectHeader(t.account, node);
            EXPECT_EQ(std::string(t.tradeId), data.positions.Cell(today[i], "trade_id"));
            EXPECT_EQ(t.volume, std::atoi(data.positions.Cell(today[i], "volume").c_str()));
            EXPECT_DOUBLE_EQ(t.price, data.positions.Number(today[i], "open_price"));
        }
        EventWindow::Free(trades);

        // Positions and details as the data lists them, unless the day's
        // trades moved them.
        const bool startPositionsOnly = dayTrades == 0;
        std::map<std::string, int> volumes;
        for (size_t r : held) {
            // Detail rows fold into one position per instrument and side. The key appends "/2" for
            // buy and "/3" for sell, matching the record's direction character. Two buy rows of
            // cu2508 with 1 and 2 lots give "cu2508/2" = 3.
            volumes[data.positions.Cell(r, "instrument") +
                    (data.positions.Cell(r, "direction") == "buy" ? "/2" : "/3")] +=
                std::atoi(data.positions.Cell(r, "volume").c_str());
        }
        std::vector<BridgeEvent> positions =
            Step(BRIDGE_EV_POSITION, dll.QueryInvestorPosition(node.id, node.code.c_str(), 1));
        ASSERT_TRUE(!startPositionsOnly || positions.size() == volumes.size() + 1) << node.code;
        for (size_t i = 0; startPositionsOnly && i + 1 < positions.size(); ++i) {
            const PositionEvent& p = positions[i].As<PositionEvent>();
            ExpectHeader(p.account, node);
            const std::string key = std::string(p.instrument) + "/" + p.direction;
            EXPECT_EQ(p.volume, volumes[key]) << key;
        }
        EventWindow::Free(positions);

        std::vector<BridgeEvent> details =
            Step(BRIDGE_EV_DETAIL, dll.QueryInvestorPositionDetail(node.id, node.code.c_str()));
        // One detail per held row, in data order, plus the end marker.
        ASSERT_TRUE(!startPositionsOnly || details.size() == held.size() + 1) << node.code;
        for (size_t i = 0; startPositionsOnly && i < held.size(); ++i) {
            const PositionDetailRecord& d = details[i].As<PositionDetailRecord>();
            ExpectHeader(d.account, node);
            EXPECT_EQ(std::string(d.instrument), data.positions.Cell(held[i], "instrument"));
            EXPECT_EQ(std::string(d.tradeId), data.positions.Cell(held[i], "trade_id"));
            EXPECT_EQ(d.volume, std::atoi(data.positions.Cell(held[i], "volume").c_str()));
            EXPECT_DOUBLE_EQ(d.openPrice, data.positions.Number(held[i], "open_price"));
        }
        EventWindow::Free(details);

        // Legs are held rows that name a combination; each should give one combined detail.
        size_t legs = 0;
        for (size_t r : held) {
            legs += data.positions.Cell(r, "combination").empty() ? 0 : 1;
        }
        std::vector<BridgeEvent> combined = Step(
            BRIDGE_EV_COMBINED_DETAIL, dll.QueryCombinePositionDetail(node.id, node.code.c_str()));
        EXPECT_TRUE(!startPositionsOnly || combined.size() == legs + 1) << node.code;
        EventWindow::Free(combined);

        std::vector<BridgeEvent> funds =
            Step(BRIDGE_EV_FUNDS, dll.QueryTradingAccount(node.id, node.code.c_str(), date, 0));
        // The funds step is exactly one record plus the end marker.
        ASSERT_EQ(funds.size(), 2u) << node.code;
        FundsRecord f;
        FundsEventCopy(funds[0].Record(), &f);
        ExpectHeader(f.account, node);
        double preBalance = 0;
        // A sub-account expects its own pre_balance; a main account expects the sum over its
        // sub-accounts. The tolerance is 0.005.
        for (size_t r = 0; r < data.subAccounts.Rows(); ++r) {
            if (node.id != 0 ? data.subAccounts.Cell(r, "number") == node.code
                             : data.subAccounts.Cell(r, "main_account") == node.code) {
                preBalance += data.subAccounts.Number(r, "pre_balance");
            }
        }
        EXPECT_NEAR(f.previousEquity, preBalance, 0.005) << node.code;
        const std::string path = FundsEventPath(funds[0].Record());
        // The funds record names a file that must exist; the test deletes it.
        EXPECT_TRUE(FileExists(path)) << path;
        DeleteFileA(path.c_str());
        EventWindow::Free(funds);
    }

    // Trading parameters and the rates of one contract.
    ASSERT_EQ(dll.QueryTradingParams(), 0);
    BridgeEvent params;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_TRADING_PARAMS, &params));
    // Compared with the first character of the margin_price_type setting.
    EXPECT_EQ(params.As<TradingParamsEvent>().marginPriceBasis,
              data.Setting("margin_price_type")[0]);
    EventWindow::Free(params);
    const size_t cu = static_cast<size_t>(data.instruments.Find("code", "cu2508"));
    ASSERT_EQ(dll.QueryMarginRate(kSub, kSubCode, "cu2508", nullptr, '1', 1), 0);
    BridgeEvent margin;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_MARGIN_RATE, &margin));
    EXPECT_NEAR(
        margin.As<MarginRateEvent>().longByMoney,
        data.instruments.Number(cu, "margin_long") + data.instruments.Number(cu, "margin_add"),
        1e-12);
    EventWindow::Free(margin);
    ASSERT_EQ(dll.QueryCommissionRate(kSub, kSubCode, "cu2508", 1), 0);
    BridgeEvent commission;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_COMMISSION_RATE, &commission));
    EXPECT_DOUBLE_EQ(commission.As<CommissionRateEvent>().openByMoney,
                     data.instruments.Number(cu, "open_fee"));
    EventWindow::Free(commission);

    // The desk's clock pushes risk notices of the accounts above the warning
    // levels meanwhile; the kernel takes and frees them too.
    for (int kind : {BRIDGE_EV_RISK_NOTICE, BRIDGE_EV_RISK_RECORD}) {
        BridgeEvent pushed;
        while (window->Has(kind) && window->TakeOne(kind, &pushed, 0)) {
            EventWindow::Free(pushed);
        }
    }
    // A whole session: everything handed out so far came back.
    EXPECT_GT(dll.Stats().allocations - before.allocations, 500);
    EXPECT_EQ(dll.Stats().live, before.live);
}

// The kernel's reset after a large load: thousands of rate queries, which the
// library answers itself, are still queued when the session ends. Each answer
// reads the rate file, here as large as a big desk's, so that most are left.
// Logging in again and ending again work the same; afterwards a session answers.
TEST_F(BridgeSession, EndsWithLocallyAnsweredQueriesStillQueued) {
    // Each of 3 rounds rewrites param.dat with 2000 sections of 10 lines of 24 fields, logs in,
    // queues 2000 commission and 2000 margin queries, and finalises. A final login must still
    // answer.
    const std::string flow = root + "\\user\\flow";
    for (int round = 0; round < 3; ++round) {
        CreateDirectoryA(flow.c_str(), nullptr);
        std::ofstream rates(flow + "\\param.dat", std::ios::binary);
        for (int account = 0; account < 2000; ++account) {
            // Section names take the account offset: account 0 gives [c01000000]. The lines name
            // cu2510 to cu2519.
            rates << "[c0" << 1000000 + account << "]\r\n";
            for (int instrument = 0; instrument < 10; ++instrument) {
                rates << "cu25" << 10 + instrument << "=";
                for (int field = 0; field < 24; ++field) {
                    rates << "0.000" << field << "|";
                }
                rates << "\r\n";
            }
        }
        rates.close();
        LogIn();
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(dll.QueryCommissionRate(kSub, kSubCode, "cu2508", 1), 0);
            ASSERT_EQ(dll.QueryMarginRate(kSub, kSubCode, "cu2508", nullptr, '1', 1), 0);
        }
        EXPECT_EQ(dll.TradeFinalize(window->Handle()), 0);
    }
    LogIn();
    std::vector<BridgeEvent> groups = Step(BRIDGE_EV_GROUP, dll.QueryGroups());
    EXPECT_GT(groups.size(), 1u);
    EventWindow::Free(groups);
}

TEST_F(BridgeSession, RefusedLoginReachesTheKernelAsAFailure) {
    // A wrong password still lets TradeInitialize return 0. The refusal comes as events: error
    // text on channel 1, then an investor event on a nonzero channel with the same text.
    ASSERT_EQ(Initialize("not-the-password"), 0);
    BridgeEvent error;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_ERROR_TEXT, &error));
    EXPECT_EQ(error.channel, 1);
    ASSERT_NE(error.Record(), nullptr);
    EXPECT_EQ(std::string(error.As<BridgeTextEvent>().text), Gbk("密码错误"));
    EventWindow::Free(error);
    BridgeEvent investor;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_INVESTOR, &investor));
    EXPECT_NE(investor.channel, 0);
    EXPECT_EQ(std::string(investor.As<BridgeTextEvent>().text), Gbk("密码错误"));
    EventWindow::Free(investor);
    // After the refusal there is no session.
    EXPECT_EQ(dll.QueryGroups(), BRIDGE_ERR_NOT_CONNECTED);
    EXPECT_EQ(dll.IsReady(), 0);
}

TEST_F(BridgeSession, DroppedConnectionIsReportedAndRestored) {
    Relay relay(simPort);
    ASSERT_TRUE(relay.Started());
    // The server list points at the relay before login, so the bridge's connection runs through
    // it.
    UseServer(relay.Port());
    LogIn();
    BridgeEvent connected;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_CONNECTION, &connected));
    EXPECT_EQ(connected.value, BRIDGE_STATE_CONNECTED);

    // Cutting the relayed connection must give BROKEN, then CONNECTED again. An Accepted() of at
    // least 2 shows the bridge reconnected through the relay.
    relay.DropAll();
    BridgeEvent broken;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_CONNECTION, &broken));
    EXPECT_EQ(broken.value, BRIDGE_STATE_BROKEN);
    BridgeEvent restored;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_CONNECTION, &restored));
    EXPECT_EQ(restored.value, BRIDGE_STATE_CONNECTED);
    EXPECT_GE(relay.Accepted(), 2);
    EXPECT_FALSE(window->Has(BRIDGE_EV_INVESTOR));  // no second load chain
    // The session works again.
    std::vector<BridgeEvent> groups = Step(BRIDGE_EV_GROUP, dll.QueryGroups());
    EXPECT_GT(groups.size(), 1u);
    EventWindow::Free(groups);
}

TEST_F(BridgeSession, ConnectsThroughTheProxyOfTheUsersSettings) {
    // Proxy mode: the relay answers the CONNECT, stores the request head and always forwards to
    // simPort. The user settings are overwritten before login to name it as the proxy.
    Relay proxy(simPort, true);
    ASSERT_TRUE(proxy.Started());
    WriteText(userSettings, "[ProxyServer]\r\nUseProxy=3\r\nAddress=127.0.0.1\r\nPort=" +
                                std::to_string(proxy.Port()) +
                                "\r\nCertUser=1\r\nUserName=alice\r\nPassword=secret\r\n");
    LogIn();
    const std::string request = proxy.LastRequest();
    // The request must begin with the CONNECT line naming the simulator's port.
    EXPECT_EQ(request.find("CONNECT 127.0.0.1:" + std::to_string(simPort) + " HTTP/1.0\r\n"), 0u)
        << request;
    // "alice:secret" in Base64.
    EXPECT_NE(request.find("Proxy-Authorization:Basic YWxpY2U6c2VjcmV0\r\n"), std::string::npos)
        << request;
    // A single accepted connection means the login needed no second connect.
    EXPECT_EQ(proxy.Accepted(), 1);
}

TEST_F(BridgeSession, SettlementStatementOfSeveralPiecesIsOneFile) {
    LogIn();
    // The statement arrives as one event. record.text holds a file path on channel 0; on failure
    // it holds the message printed with the assert.
    ASSERT_EQ(dll.QuerySettlementInfo(kSub, kSubCode, tradingDay.c_str(), 1, 0), 0);
    BridgeEvent statement;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_SETTLEMENT, &statement));
    ASSERT_EQ(statement.channel, 0) << statement.As<SettlementEvent>().text;
    const SettlementEvent& record = statement.As<SettlementEvent>();
    EXPECT_EQ(record.accountId, kSub);
    const std::string text = ReadFile(record.text);
    DeleteFileA(record.text);
    EventWindow::Free(statement);
    // The joined statement must hold the date label followed by the trading day, and the account
    // code.
    EXPECT_NE(text.find(Gbk("日期：") + tradingDay), std::string::npos);
    EXPECT_NE(text.find(kSubCode), std::string::npos);
    EXPECT_GT(text.size(), 500u);  // the desk cuts statements into pieces of about 400 bytes
}

// The monthly kind asks for the month; a text that is no month is refused
// before anything is sent.
TEST_F(BridgeSession, MonthlyStatementIsAskedForByItsMonth) {
    LogIn();
    // With kind 0, "2025" is refused. With kind 1, the six-character month is refused. Only the
    // month with kind 0 is accepted.
    EXPECT_EQ(dll.QuerySettlementInfo(kSub, kSubCode, "2025", 0, 0), BRIDGE_ERR_BAD_ARGUMENT);
    EXPECT_EQ(dll.QuerySettlementInfo(kSub, kSubCode, tradingDay.substr(0, 6).c_str(), 1, 0),
              BRIDGE_ERR_BAD_ARGUMENT);
    ASSERT_EQ(dll.QuerySettlementInfo(kSub, kSubCode, tradingDay.substr(0, 6).c_str(), 0, 0), 0);
    BridgeEvent statement;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_SETTLEMENT, &statement));
    ASSERT_NE(statement.Record(), nullptr);
    EXPECT_EQ(statement.As<SettlementEvent>().accountId, kSub);
    // Only a successful statement (channel 0) names a file to delete.
    if (statement.channel == 0) {
        DeleteFileA(statement.As<SettlementEvent>().text);
    }
    EventWindow::Free(statement);
}

TEST_F(BridgeSession, RefusedOrderGivesKind6WithTheServersText) {
    LogIn();
    ContractRecord contract;
    // Zeroed so the copied strings stay terminated and unused fields are 0.
    std::memset(&contract, 0, sizeof contract);
    std::strcpy(contract.exchange, "SHFE");
    std::strcpy(contract.instrument, "cu2508");
    int number = 0;
    char text[BRIDGE_TEXT_SIZE];
    std::strcpy(text, Gbk("手动下单").c_str());
    // 1000023 holds two long lots of cu2508: closing 50 is more than it holds.
    ASSERT_EQ(
        dll.OrderInsert(kSub, "cu2508", &contract, 78500, 50, '1', '1', '1', '2', &number, text),
        0);
    // The insert call itself succeeds and gives an order number. The rejection comes later as an
    // order return with status '5' and submit status '4', then a refusal on channel 1 carrying the
    // server's text.
    EXPECT_GT(number, 0);
    BridgeEvent rejected;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_ORDER_RETURN, &rejected));
    EXPECT_EQ(rejected.As<OrderRecord>().orderNumber, number);
    EXPECT_EQ(rejected.As<OrderRecord>().orderStatus, '5');
    EXPECT_EQ(rejected.As<OrderRecord>().submitStatus, '4');
    EXPECT_STREQ(rejected.As<OrderRecord>().exchange, "SHFE");
    EventWindow::Free(rejected);
    BridgeEvent refusal;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_INSERT_REJECTED, &refusal));
    EXPECT_EQ(refusal.channel, 1);
    EXPECT_NE(std::string(refusal.As<BridgeTextEvent>().text).find(Gbk("超过可平仓数量")),
              std::string::npos)
        << refusal.As<BridgeTextEvent>().text;
    EventWindow::Free(refusal);
}

TEST_F(BridgeSession, OrderInsertCancelAndPositionCorrectionComeBackAsReturns) {
    LogIn();
    ContractRecord contract;
    std::memset(&contract, 0, sizeof contract);
    std::strcpy(contract.exchange, "SHFE");
    std::strcpy(contract.instrument, "rb2510");
    const size_t rb = static_cast<size_t>(data.instruments.Find("code", "rb2510"));
    // The limits come from the demo data: buying at the upper limit is expected to trade, and at
    // the lower limit to wait.
    const double upper = data.instruments.Number(rb, "upper_limit");
    const double lower = data.instruments.Number(rb, "lower_limit");

    // A buy at the upper limit trades at once: order returns end traded, with a trade.
    int bought = 0;
    char text[BRIDGE_TEXT_SIZE] = "";
    ASSERT_EQ(
        dll.OrderInsert(kSub, "rb2510", &contract, upper, 1, '0', '0', '1', '2', &bought, text), 0)
        << text;
    std::vector<BridgeEvent> returns =
        window->TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const BridgeEvent& e) {
            return e.As<OrderRecord>().orderNumber == bought &&
                   e.As<OrderRecord>().orderStatus == '0';
        });
    ASSERT_FALSE(returns.empty()) << "no traded order return";
    // returns.back() is the return the predicate stopped on: the bought order with status '0'.
    const OrderRecord& traded = returns.back().As<OrderRecord>();
    EXPECT_STREQ(traded.account.key, kSubCode);
    EXPECT_STREQ(traded.instrument, "rb2510");
    EXPECT_EQ(traded.totalVolume, 1);
    EXPECT_EQ(traded.tradedVolume, 1);
    EXPECT_NE(traded.orderSysId[0], '\0');
    EventWindow::Free(returns);
    // The main account carrying the sub-account hears of the trade as well.
    std::vector<BridgeEvent> trades =
        window->TakeUntil(BRIDGE_EV_TRADE_RETURN, [](const BridgeEvent& e) {
            // Stops at the first trade return for the sub-account's key.
            return std::strcmp(e.As<TradeRecord>().account.key, kSubCode) == 0;
        });
    ASSERT_FALSE(trades.empty());
    const TradeRecord& trade = trades.back().As<TradeRecord>();
    EXPECT_EQ(trade.orderNumber, bought);
    EXPECT_EQ(trade.volume, 1);
    EXPECT_EQ(trade.direction, '0');
    EXPECT_LE(trade.price, upper);
    EventWindow::Free(trades);

    // A buy at the lower limit queues; the cancel ends it.
    int queued = 0;
    ASSERT_EQ(
        dll.OrderInsert(kSub, "rb2510", &contract, lower, 1, '0', '0', '1', '2', &queued, text), 0);
    std::vector<BridgeEvent> waiting =
        window->TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const BridgeEvent& e) {
            return e.As<OrderRecord>().orderNumber == queued &&
                   e.As<OrderRecord>().orderStatus == '3';
        });
    ASSERT_FALSE(waiting.empty()) << "no queued order return";
    // Copied by value because the event's record is freed on the next line, and OrderAction needs
    // it afterwards.
    const OrderRecord order = waiting.back().As<OrderRecord>();
    EventWindow::Free(waiting);
    ASSERT_EQ(dll.OrderAction(&order, Gbk("手动撤单").c_str()), 0);
    std::vector<BridgeEvent> cancelled =
        window->TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const BridgeEvent& e) {
            return e.As<OrderRecord>().orderNumber == queued &&
                   e.As<OrderRecord>().orderStatus == '5';
        });
    ASSERT_FALSE(cancelled.empty()) << "no cancelled order return";
    EventWindow::Free(cancelled);

    // A position correction is booked as a virtual trade.
    ASSERT_EQ(dll.OrderPatch(kSub, "rb2510", "SHFE", 3050, 2, '1', '0', '1', 0.0, 0.0), 0);
    std::vector<BridgeEvent> patched =
        window->TakeUntil(BRIDGE_EV_TRADE_RETURN, [](const BridgeEvent& e) {
            return std::strcmp(e.As<TradeRecord>().instrument, "rb2510") == 0 &&
                   e.As<TradeRecord>().direction == '1' && e.As<TradeRecord>().volume == 2;
        });
    ASSERT_FALSE(patched.empty()) << "no trade return of the correction";
    EXPECT_DOUBLE_EQ(patched.back().As<TradeRecord>().price, 3050.0);
    EventWindow::Free(patched);
}

TEST_F(BridgeSession, SubscribedQuotesArePolledAndPosted) {
    LogIn();
    SubscriptionEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.instrument, "cu2508");
    std::strcpy(entry.exchange, "SHFE");
    // One subscribed entry. The first push must come on channel 0 with the upper limit in
    // thousandths.
    ASSERT_EQ(dll.SubscribeQuote(&entry, 1), 1);
    BridgeEvent quote;
    ASSERT_TRUE(window->TakeOne(BRIDGE_EV_QUOTE_PUSH, &quote));
    EXPECT_EQ(quote.channel, 0);
    EXPECT_STREQ(quote.As<QuoteRecord>().instrument, "cu2508");
    const size_t cu = static_cast<size_t>(data.instruments.Find("code", "cu2508"));
    EXPECT_EQ(quote.As<QuoteRecord>().upperLimit,
              Milli(data.instruments.Number(cu, "upper_limit")));
    EventWindow::Free(quote);
    dll.SubscribeQuote(nullptr, 0);
}

}  // namespace
