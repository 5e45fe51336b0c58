// The kernel with the real tradebridge.dll against the simulator: Start binds
// it, a login through TradeInitialize reports connecting and the connection,
// and the investor event reaches the kernel window and is handed back.
// Run by tests/support/with_tradesim.sh, which starts tradesim and passes its port.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GbkBytes.h"
#include "KernelTestSupport.h"
#include "kernel/StatementCache.h"
#include "kernel/TradingKernel.h"

namespace {

struct SeenEvent {
    int kind;
    int channel;
};

class KernelLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        ASSERT_NE(nullptr, port) << "run through tests/support/with_tradesim.sh";
        // The bridge reads its server groups from qoradmin.ini of the working
        // directory, which is the program directory.
        WriteTextFile(dir.File("qoradmin.ini"), std::string("[Kestrel]\r\nGroup1=local\r\n") +
                                                    "Group1s1=tcp://127.0.0.1:" + port + "\r\n");
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));

        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        kernel->SetBridgeEventObserver([this](int kind, int channel, LPARAM data) {
            events.push_back({kind, channel});
            if (kind == BRIDGE_EV_INVESTOR && channel == 0 && data != 0) {
                investor = *reinterpret_cast<const InvestorEvent*>(data);
                investorSeen = true;
            }
        });
    }
    void TearDown() override {
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }

    // Creates and starts the kernel, logs in as 8001 and waits for the load.
    void LogInAndLoad() {
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        ASSERT_EQ(0, kernel->Bridge().TradeInitialize(
                         kernel->window, kBridgeEventMessage, 0, 0, "", "8001", "123456", "", "",
                         "", (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
        ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
        ASSERT_EQ("", LoadFailure());
    }
    // Runs the kernel window's messages until done() or the time is up.
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > limitMs) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return true;
    }

    // The load after login ended: complete (KernelNotify 7) or failed (1).
    bool LoadEnded() const { return !sink.WithCode(7).empty() || !sink.WithCode(1).empty(); }
    std::string LoadFailure() const {
        const std::vector<Notify> failed = sink.WithCode(1);
        return failed.empty() ? std::string() : failed.back().text;
    }
    // Ends the session and runs what the bridge posted before it ended.
    void EndSession() {
        kernel->Reset();
        Pump([] { return false; }, 300);
    }

    bool Saw(int kind) const {
        for (const SeenEvent& e : events) {
            if (e.kind == kind) {
                return true;
            }
        }
        return false;
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    std::unique_ptr<TradingKernel> kernel;
    std::vector<SeenEvent> events;
    InvestorEvent investor = {};
    bool investorSeen = false;
};

}  // namespace

TEST_F(KernelLogin, StartLoginAndInvestorEvent) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start()) << "boxes: " << sink.boxes.size();
    EXPECT_EQ(kCreateUsable, kernel->createState);
    EXPECT_NE(0u, kernel->clockTimer);
    EXPECT_NE(0u, kernel->exchangeTimer);  // the real bridge offers SetExchangeTime
    const TradeBridgeApi& bridge = kernel->Bridge();
    ASSERT_NE(nullptr, bridge.GetServerCount);
    EXPECT_EQ(1, bridge.GetServerCount());

    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "123456", "", "", "",
                                        (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return investorSeen; }, 60000))
        << "no investor event; events seen: " << events.size();
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    EXPECT_EQ("", LoadFailure());

    // Connecting (kind 3) became KernelNotify 2; the trading connection is up.
    EXPECT_FALSE(sink.WithCode(2).empty());
    EXPECT_GT(kernel->tradeConnState, 0);
    EXPECT_FALSE(sink.WithCode(20).empty());
    EXPECT_STREQ("8001", investor.investorId);
    char identifier[BRIDGE_INVESTOR_ID_SIZE] = {};
    EXPECT_EQ(0, bridge.GetInvestor(nullptr, identifier, nullptr));
    EXPECT_STREQ("8001", identifier);
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    EXPECT_GT(bridge.GetTradeDate(tradeDate), 20000000);
    EXPECT_STREQ(investor.tradeDate, tradeDate);
    EXPECT_EQ(dir.Path() + "8001\\", kernel->UserDirectory());

    // Every record the bridge posted went back through TraderDllFree.
    EndSession();
    EXPECT_EQ(0, kernel->tradeConnState);
    HMODULE module = GetModuleHandleA("tradebridge.dll");
    ASSERT_NE(nullptr, module);
    auto stats = reinterpret_cast<PFN_GetTraderDllAllocStats>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetTraderDllAllocStats")));
    ASSERT_NE(nullptr, stats);
    BridgeAllocStats counts = {};
    stats(&counts);
    EXPECT_GE(counts.frees, 1);
    EXPECT_EQ(0, counts.live);
}

// A mistyped password: the failed login and then the service's words reach
// the login dialog's hint line, no box blocks the dialog, and after the reset
// the dialog does, the right password logs in and loads.
TEST_F(KernelLogin, RefusedPasswordThenTheRightOne) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start());
    const TradeBridgeApi& bridge = kernel->Bridge();
    const std::string settings = dir.Path() + "qoradmin-user.ini";
    const std::string refusal = GbkBytes(L"密码错误");
    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "654321", "", "", "", settings.c_str(), "1.4A", 1));
    auto lastHint = [&] {
        std::string text;
        for (const Notify& n : sink.notifies) {
            if ((n.code == kNotifyProgress || n.code == kNotifyLoadFailed) && !n.text.empty()) {
                text = n.text;
            }
        }
        return text;
    };
    ASSERT_TRUE(Pump([&] { return lastHint() == refusal; }, 30000)) << "last hint: " << lastHint();
    EXPECT_EQ(GbkBytes(L"查询账号信息失败。"), LoadFailure());
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(0, kernel->loaded);

    kernel->Reset();  // what the dialog does on the failure's second notification
    sink.Clear();
    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "123456", "", "", "", settings.c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    EXPECT_EQ("", LoadFailure());
    EXPECT_EQ(1, kernel->loaded);
    EndSession();
}

namespace {

// The settlement dialog as the kernel sees it: what it was shown.
class ShownStatements : public StatementReceiver {
  public:
    void ShowStatementFile(const char* path) override {
        std::string text;
        ReadFileBytes(path, &text);
        shown.push_back(text);
    }
    void ShowStatementFailure(const char* message) override { failures.push_back(message); }

    std::vector<std::string> shown;
    std::vector<std::string> failures;
};

}  // namespace

TEST_F(KernelLogin, ADailyStatementFetchedTwiceComesFromTheCacheTheSecondTime) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start());
    const TradeBridgeApi& bridge = kernel->Bridge();
    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "123456", "", "", "",
                                        (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    ASSERT_EQ("", LoadFailure());
    ASSERT_EQ(1, kernel->loaded);
    const AccountNode* node = kernel->FindSubAccount(1000001);
    ASSERT_NE(nullptr, node);
    kernel->SelectAccount(false, node->index);
    ShownStatements dialog;
    kernel->SetStatementReceiver(&dialog);
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    ASSERT_GT(bridge.GetTradeDate(tradeDate), 20000000);
    auto statementEvents = [&] {
        int count = 0;
        for (const SeenEvent& e : events) {
            count += e.kind == BRIDGE_EV_SETTLEMENT ? 1 : 0;
        }
        return count;
    };

    ASSERT_EQ(0, kernel->QuerySettlement(tradeDate, kStatementDaily));
    ASSERT_TRUE(Pump([&] { return !dialog.shown.empty() || !dialog.failures.empty(); }, 30000));
    ASSERT_EQ(1u, dialog.shown.size()) << (dialog.failures.empty() ? "" : dialog.failures[0]);
    EXPECT_NE(std::string::npos, dialog.shown[0].find(tradeDate));
    EXPECT_EQ(1, statementEvents());
    const std::string cached =
        kernel->UserDirectory() + "settle\\1000001_" + std::string(tradeDate) + ".stl";
    EXPECT_TRUE(FileExists(cached));

    // The second request is answered at once from the cache; the bridge is not asked.
    ASSERT_EQ(0, kernel->QuerySettlement(tradeDate, kStatementDaily));
    ASSERT_EQ(2u, dialog.shown.size());
    EXPECT_EQ(dialog.shown[0], dialog.shown[1]);
    EXPECT_FALSE(FileExists(kernel->StatementTempPath()));
    Pump([] { return false; }, 1000);
    EXPECT_EQ(1, statementEvents());
    EXPECT_TRUE(sink.boxes.empty());

    kernel->SetStatementReceiver(nullptr);
    kernel->Reset();
}

namespace {

// One table of the simulator's data directory: rows of named cells.
using Row = std::map<std::string, std::string>;

std::vector<Row> ReadTable(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t end = line.find('\t', start);
            const std::string cell = line.substr(start, end - start);
            if (!cell.empty()) {
                cells.push_back(cell);
            }
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) {
            row[header[i]] = cells[i];
        }
        rows.push_back(row);
    }
    return rows;
}

// What the data says an account holds as the day starts.
struct DeskExpectation {
    double preBalance = 0;
    int details = 0;
    int todayOpens = 0;                       // each came with an order and a trade
    std::map<std::string, int> volumeBySide;  // "instrument side" -> lots
    int dayOrders = 0;                        // orders.tsv: the day's other orders
    int dayTrades = 0;                        // those of them that traded
};

}  // namespace

// The whole load through the real bridge against the demo desk: every
// sub-account and main account of 8001 holds what the simulator's data gives
// it (read here from the data files, not through the bridge).
TEST_F(KernelLogin, TheLoadHoldsWhatTheDeskHolds) {
    const char* data = std::getenv("QOR_TRADESIM_DATA");
    ASSERT_NE(nullptr, data) << "the test names the simulator's data directory";
    std::string dataDir = std::string("Z:") + data;
    std::replace(dataDir.begin(), dataDir.end(), '/', '\\');
    dataDir += "\\";

    std::set<std::string> groups;
    for (const Row& admin : ReadTable(dataDir + "administrators.tsv")) {
        if (admin.at("id") == "8001") {
            std::stringstream list(admin.at("groups"));
            std::string group;
            while (std::getline(list, group, ',')) {
                groups.insert(group);
            }
        }
    }
    std::map<int, DeskExpectation> subs;
    std::map<std::string, DeskExpectation> mains;
    std::map<int, std::string> mainOf;
    for (const Row& sub : ReadTable(dataDir + "sub_accounts.tsv")) {
        if (groups.count(sub.at("group")) != 0) {
            const int number = std::stoi(sub.at("number"));
            subs[number].preBalance = std::stod(sub.at("pre_balance"));
            mainOf[number] = sub.at("main_account");
            mains[sub.at("main_account")].preBalance += std::stod(sub.at("pre_balance"));
        }
    }
    ASSERT_EQ(24u, subs.size());
    for (const Row& p : ReadTable(dataDir + "positions.tsv")) {
        const int number = std::stoi(p.at("account"));
        if (subs.count(number) == 0) {
            continue;
        }
        const std::string key = p.at("instrument") + (p.at("direction") == "buy" ? " 2" : " 3");
        const int volume = std::stoi(p.at("volume"));
        const bool today = p.at("open_date") == "today";
        for (DeskExpectation* e : {&subs[number], &mains[mainOf[number]]}) {
            e->details += 1;
            e->todayOpens += today ? 1 : 0;
            e->volumeBySide[key] += volume;
        }
    }

    for (const Row& o : ReadTable(dataDir + "orders.tsv")) {
        const int number = std::stoi(o.at("account"));
        if (subs.count(number) == 0) {
            continue;
        }
        for (DeskExpectation* e : {&subs[number], &mains[mainOf[number]]}) {
            e->dayOrders += 1;
            e->dayTrades += std::stoi(o.at("traded")) > 0 ? 1 : 0;
        }
    }

    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start());
    ASSERT_EQ(0, kernel->Bridge().TradeInitialize(
                     kernel->window, kBridgeEventMessage, 0, 0, "", "8001", "123456", "", "", "",
                     (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    ASSERT_EQ("", LoadFailure());
    EXPECT_EQ(1, kernel->loaded);

    auto check = [](const AccountNode& node, const DeskExpectation& e) {
        EXPECT_NEAR(e.preBalance, node.funds.previousEquity, 0.005);
        EXPECT_GT(node.contractCount, 0);
        EXPECT_EQ(e.todayOpens + e.dayOrders, node.orders.Size());
        EXPECT_EQ(e.todayOpens + e.dayTrades, node.trades.Size());
        if (e.dayTrades != 0) {
            return;  // the day's trades moved the positions the data lists
        }
        int details = 0;
        for (const PositionDetailRecord& d : node.details) {
            details += d.volume > 0 ? 1 : 0;
        }
        EXPECT_EQ(e.details, details);
        std::map<std::string, int> volumes;
        for (const PositionRecord& p : node.positions) {
            volumes[std::string(p.instrument) + " " + p.direction] += p.volume;
        }
        EXPECT_EQ(e.volumeBySide, volumes);
    };
    ASSERT_EQ(static_cast<int>(subs.size()), kernel->subAccounts.Size());
    for (const auto& [number, expected] : subs) {
        SCOPED_TRACE(number);
        const AccountNode* node = kernel->FindSubAccount(number);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(mainOf[number], node->mainCode);
        check(*node, expected);
    }
    ASSERT_EQ(static_cast<int>(mains.size()), kernel->mainAccounts.Size());
    for (const auto& [code, expected] : mains) {
        SCOPED_TRACE(code);
        const AccountNode* node = kernel->FindAccount(ACCOUNT_KIND_MAIN, code.c_str());
        ASSERT_NE(nullptr, node);
        check(*node, expected);
    }
    // The contract cache of every account stays on disk.
    EXPECT_TRUE(FileExists(kernel->UserDirectory() + "Contract01000001.dat"));
    EXPECT_TRUE(FileExists(kernel->UserDirectory() + "Contract1M001.dat"));

    EndSession();
    HMODULE module = GetModuleHandleA("tradebridge.dll");
    auto stats = reinterpret_cast<PFN_GetTraderDllAllocStats>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetTraderDllAllocStats")));
    ASSERT_NE(nullptr, stats);
    BridgeAllocStats counts = {};
    stats(&counts);
    EXPECT_EQ(0, counts.live);
}

// The kernel's own figures after orders of the day equal the service's: on one
// sub-account a buy that fills, a sell that waits and a close that fills, on DCE
// (close) and on SHFE (close today); after each the service's funds answer is
// set against what the kernel computed.
TEST_F(KernelLogin, FundsComputedAfterOrdersEqualTheServicesFigures) {
    ASSERT_NO_FATAL_FAILURE(LogInAndLoad());
    AccountNode* node = kernel->FindSubAccount(1000001);
    ASSERT_NE(nullptr, node);
    auto count = [&](int kind) {
        return std::count_if(events.begin(), events.end(),
                             [kind](const SeenEvent& e) { return e.kind == kind; });
    };
    auto tradedSince = [&](int first) {
        int volume = 0;
        for (int i = first; i < node->trades.Size(); ++i) {
            volume += node->trades[i].volume;
        }
        return volume;
    };
    const struct {
        const char* exchange;
        char closeOffset;
    } cases[] = {{"DCE", '1'}, {"SHFE", '3'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        const AccountNode& desk = *kernel->subAccounts[0];
        const ContractRecord* quoted = nullptr;
        for (int i = 0; i < desk.contractCount && quoted == nullptr; ++i) {
            const ContractRecord& k = desk.contracts[i];
            if (k.productClass != '3' && k.secondClass != '1' &&
                std::strcmp(k.exchange, c.exchange) == 0 &&
                k.quote.upperLimit > k.quote.lowerLimit && k.quote.lowerLimit > 0) {
                quoted = &k;
            }
        }
        ASSERT_NE(nullptr, quoted) << "no contract with limits on the desk";
        const ContractRecord* own = FindContract(*node, quoted->instrument);
        ASSERT_NE(nullptr, own);
        const double upper = quoted->quote.upperLimit / 1000.0;
        const double lower = quoted->quote.lowerLimit / 1000.0;
        auto place = [&](double price, int volume, char direction, char offset) {
            int number = 0;
            char text[BRIDGE_TEXT_SIZE] = {};
            const int result =
                kernel->Bridge().OrderInsert(node->id, own->instrument, own, price, volume,
                                             direction, offset, '1', '2', &number, text);
            EXPECT_EQ(0, result) << text;
            return result;
        };
        // The commission rates of the instrument first, as the order panel asks for them.
        const auto rates = count(BRIDGE_EV_COMMISSION_RATE);
        ASSERT_EQ(0,
                  kernel->Bridge().QueryCommissionRate(node->id, node->code, own->instrument, 0));
        ASSERT_TRUE(Pump([&] { return count(BRIDGE_EV_COMMISSION_RATE) > rates; }, 20000));
        Pump([] { return false; }, 300);

        const int firstTrade = node->trades.Size();
        ASSERT_EQ(0, place(upper, 2, '0', '0'));  // buy open at the upper limit: fills
        ASSERT_EQ(0, place(upper, 1, '1', '0'));  // sell open at the upper limit: waits
        ASSERT_TRUE(Pump([&] { return tradedSince(firstTrade) >= 2; }, 20000));
        ASSERT_EQ(0, place(lower, 1, '1', c.closeOffset));  // close at the lower limit: fills
        ASSERT_TRUE(Pump([&] { return tradedSince(firstTrade) >= 3; }, 20000));
        Pump([] { return false; }, 1500);  // the last order returns
        if (c.closeOffset == '3') {
            int today = 0;
            for (const PositionRecord& p : node->positions) {
                if (std::strcmp(p.instrument, own->instrument) == 0 && p.direction == '2' &&
                    p.dateKind == 2) {
                    today += p.volume;
                }
            }
            EXPECT_EQ(1, today);  // two bought today, one closed today
        }

        const FundsRecord computed = node->funds;
        const auto funds = count(BRIDGE_EV_FUNDS);
        ASSERT_TRUE(kernel->QueryFunds(node));
        ASSERT_TRUE(Pump([&] { return count(BRIDGE_EV_FUNDS) > funds; }, 20000));
        Pump([] { return false; }, 500);
        const FundsRecord& service = node->funds;
        EXPECT_NEAR(service.commission, computed.commission, 0.011);
        EXPECT_NEAR(service.closeProfit, computed.closeProfit, 0.011);
        EXPECT_NEAR(service.margin, computed.margin, 0.011);
        EXPECT_NEAR(service.frozen, computed.frozen, 0.011);
        EXPECT_GT(computed.frozen, 0);  // the waiting sell holds margin and commission
        EXPECT_NEAR(service.depositsMinusWithdrawals, computed.depositsMinusWithdrawals, 0.001);
    }
    EndSession();
}

TEST_F(KernelLogin, TheTradeLogHoldsTheLoginRecordsAndASecondLoginReopensIt) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start());
    auto login = [&] {
        sink.Clear();
        ASSERT_EQ(0, kernel->Bridge().TradeInitialize(
                         kernel->window, kBridgeEventMessage, 0, 0, "", "8001", "123456", "", "",
                         "", (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
        ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
        ASSERT_EQ("", LoadFailure());
    };
    login();
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    ASSERT_GT(kernel->Bridge().GetTradeDate(tradeDate), 20000000);
    const std::string path = dir.Path() + "8001\\tradelog\\" + tradeDate + ".qhl";
    const std::string settings = "3004\t" + SettingsRecordText(kernel->Settings());
    // Disk space and version open a login's records; the settings follow when the
    // load is complete, after whatever the service reported during the load.
    auto expectLoginRecords = [&](const std::vector<std::string>& lines, std::size_t at) {
        ASSERT_GE(lines.size(), at + 3);
        EXPECT_EQ(0u, lines[at].rfind("3001\t1|", 0)) << lines[at];
        EXPECT_EQ('M', lines[at].back()) << lines[at];
        EXPECT_EQ("3002\t0|1.4.20", lines[at + 1]);
        std::size_t next = at + 2;
        while (next < lines.size() && lines[next].rfind("3004\t", 0) != 0) {
            EXPECT_EQ(0u, lines[next].rfind("3016\t", 0)) << "during the load: " << lines[next];
            ++next;
        }
        ASSERT_LT(next, lines.size()) << "no settings record after the load";
        EXPECT_EQ(settings, lines[next]);
    };

    // The log also holds what the day brings (market states the service reports
    // at login): the login records are found by their code, and the second login
    // must append to what the first one wrote.
    auto loginRecordsAt = [](const std::vector<std::string>& lines) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("3001\t", 0) == 0) {
                at.push_back(i);
            }
        }
        return at;
    };

    std::vector<std::string> first;
    ASSERT_TRUE(ReadTradeLog(path, &first)) << path;
    std::vector<std::size_t> at = loginRecordsAt(first);
    ASSERT_EQ(1u, at.size());
    ASSERT_EQ(0u, at[0]) << "the login records open the day's log";
    expectLoginRecords(first, at[0]);

    EndSession();
    login();
    EndSession();
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTradeLog(path, &lines));
    ASSERT_GT(lines.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), lines.begin()))
        << "the second login rewrote the first one's records";
    at = loginRecordsAt(lines);
    ASSERT_EQ(2u, at.size());
    EXPECT_GE(at[1], first.size());
    expectLoginRecords(lines, at[1]);
}
