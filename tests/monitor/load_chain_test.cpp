// The load after login and the refresh, against a scripted bridge table: a
// small desk answers every query the kernel sends, and the tests look at the
// queries, the progress and failure texts, what the accounts hold and that
// every record went back to the bridge.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContractCache.h"
#include "KernelTestSupport.h"
#include "KernelText.h"
#include "TradingKernel.h"

namespace {

template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

AccountHeader Header(int id, const std::string& code) {
    AccountHeader header = {};
    header.kind = id != 0 ? ACCOUNT_KIND_SUB : ACCOUNT_KIND_MAIN;
    SetText(header.key, id != 0 ? std::to_string(id) : code);
    return header;
}

struct ContractSample {
    const char* exchange;
    const char* instrument;
    const wchar_t* product;
    char productClass;
};

// Received in this order; the table sorts them.
const ContractSample kContracts[] = {
    {"CZCE", "SR405", L"白糖", '1'}, {"DCE", "SP m2409&m2501", L"豆粕组合", '3'},
    {"DCE", "m2501", L"豆粕", '1'},  {"SHFE", "cu2405", L"铜", '1'},
    {"DCE", "m2409", L"豆粕", '1'},  {"XXX", "zz999", L"未知", '1'},
};

struct DeskAccount {
    int id;
    std::string code;
    std::vector<OrderRecord> orders;
    std::vector<TradeRecord> trades;
    std::vector<PositionEvent> positions;
    std::vector<PositionDetailRecord> details;
    double previousEquity;
};

OrderRecord Order(const DeskAccount& a, int number, const char* instrument, const char* sysId) {
    OrderRecord o = {};
    o.account = Header(a.id, a.code);
    SetText(o.instrument, instrument);
    SetText(o.orderSysId, sysId);
    o.orderNumber = number;
    o.totalVolume = 2;
    o.hedge = '1';
    o.orderStatus = '3';
    return o;
}

TradeRecord Trade(const DeskAccount& a, int orderNumber, const char* instrument,
                  const char* tradeId) {
    TradeRecord t = {};
    t.account = Header(a.id, a.code);
    SetText(t.instrument, instrument);
    SetText(t.tradeId, tradeId);
    t.orderNumber = orderNumber;
    t.volume = 1;
    t.hedge = '1';
    t.offset = '0';
    return t;
}

PositionEvent Position(const DeskAccount& a, const char* instrument, char direction, int volume) {
    PositionEvent p = {};
    p.account = Header(a.id, a.code);
    SetText(p.instrument, instrument);
    p.direction = direction;
    p.hedge = '1';
    p.valueKind = 4;
    p.volume = volume;
    p.value56 = 3000.5;
    p.value64 = 3010.25;
    return p;
}

PositionDetailRecord Detail(const DeskAccount& a, const char* instrument, int openDate) {
    PositionDetailRecord d = {};
    d.account = Header(a.id, a.code);
    SetText(d.instrument, instrument);
    d.direction = '2';
    d.hedge = '1';
    d.tradeType = '0';
    d.openDate = openDate;
    d.volume = 1;
    return d;
}

// Answers the kernel's queries with a small desk, one query at a time, the way
// the bridge posts its records: one event per record, then the end marker.
class ScriptedDesk {
  public:
    explicit ScriptedDesk(HWND window) : window_(window) {}
    ~ScriptedDesk() {
        for (void* record : records_) {
            std::free(record);
        }
    }

    void Event(int kind, int channel, const void* record) {
        SendMessageW(window_, kBridgeEventMessage,
                     MAKEWPARAM(static_cast<WORD>(kind), static_cast<WORD>(channel)),
                     reinterpret_cast<LPARAM>(record));
    }
    template <typename T>
    void Send(int kind, const T& value) {
        Event(kind, 0, Copy(&value, sizeof value));
    }
    void End(int kind) { Event(kind, 0, nullptr); }
    void Failure(int kind, const char* text) {
        if (text == nullptr) {
            Event(kind, 1, nullptr);
            return;
        }
        BridgeTextEvent event = {};
        SetText(event.text, text);
        Event(kind, 1, Copy(&event, sizeof event));
    }
    void* Copy(const void* data, std::size_t size) {
        void* record = std::malloc(size);
        std::memcpy(record, data, size);
        records_.push_back(record);
        return record;
    }
    const std::vector<void*>& Records() const { return records_; }
    // The query list was emptied: answer from its start again.
    void Restart() { answered_ = 0; }

    // The investor event with a temporary file the kernel deletes.
    void Investor(const std::string& temporaryPath) {
        WriteTextFile(temporaryPath, "login summary");
        InvestorEvent event = {};
        SetText(event.investorId, "8001");
        SetText(event.tempPath, temporaryPath);
        Send(BRIDGE_EV_INVESTOR, event);
    }

    // Answers every query not answered yet, and the ones they lead to, until
    // the kernel asks nothing more (or stopAt is the next query).
    void AnswerAll(const std::string& stopAt = std::string()) {
        for (;;) {
            Pump();
            std::vector<std::string>& queries = FakeBridge().queries;
            if (answered_ >= queries.size()) {
                return;
            }
            const std::string query = queries[answered_];
            if (!stopAt.empty() && query.rfind(stopAt, 0) == 0) {
                return;
            }
            ++answered_;
            Answer(query);
        }
    }
    // Runs the messages the kernel posted to itself.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    std::vector<GroupRecord> groups;
    std::vector<AccountEvent> accounts;      // group accounts, main accounts with number 0
    std::vector<AccountEvent> mainAccounts;  // the main-account answer
    std::vector<DeskAccount> desk;
    std::vector<QuoteRecord> quotes;
    std::string userDirectory;
    // Set: the contract answer of this account ends with a file one byte short.
    std::string shortCacheAccount;
    // Set: every funds record names a temporary file beginning with this path.
    std::string fundsTemporary;

  private:
    DeskAccount* Find(int id, const std::string& code) {
        for (DeskAccount& a : desk) {
            if (a.id == id && (id != 0 || a.code == code)) {
                return &a;
            }
        }
        return nullptr;
    }

    void Answer(const std::string& query) {
        std::istringstream in(query);
        std::string name;
        int id = 0;
        std::string code;
        in >> name >> id >> code;
        if (name == "QueryGroups") {
            for (const GroupRecord& g : groups) {
                Send(BRIDGE_EV_GROUP, g);
            }
            End(BRIDGE_EV_GROUP);
        } else if (name == "QueryGroupAccounts") {
            for (const AccountEvent& a : accounts) {
                Send(BRIDGE_EV_GROUP_ACCOUNT, a);
            }
            End(BRIDGE_EV_GROUP_ACCOUNT);
        } else if (name == "QueryMainAccounts") {
            for (const AccountEvent& a : mainAccounts) {
                Send(BRIDGE_EV_MAIN_ACCOUNT, a);
            }
            End(BRIDGE_EV_MAIN_ACCOUNT);
        } else if (name == "QueryContract") {
            AnswerContracts(id, code);
        } else if (name == "QueryQuote") {
            for (const QuoteRecord& q : quotes) {
                Send(BRIDGE_EV_QUOTE, q);
            }
            End(BRIDGE_EV_QUOTE);
        } else if (DeskAccount* a = Find(id, code)) {
            AnswerAccount(name, *a, in);
        } else if (name == "QueryTradingParams") {
            TradingParamsEvent params = {'1', '3', '0', 0};
            Send(BRIDGE_EV_TRADING_PARAMS, params);
        } else {
            End(KindOf(name));  // an account the desk does not know: no records
        }
    }

    static int KindOf(const std::string& name) {
        static const std::map<std::string, int> kinds = {
            {"QueryOrder", BRIDGE_EV_ORDER},
            {"QueryTrade", BRIDGE_EV_TRADE},
            {"QueryInvestorPosition", BRIDGE_EV_POSITION},
            {"QueryInvestorPositionDetail", BRIDGE_EV_DETAIL},
            {"QueryCombinePositionDetail", BRIDGE_EV_COMBINED_DETAIL},
            {"QueryTradingAccount", BRIDGE_EV_FUNDS},
        };
        const auto found = kinds.find(name);
        return found != kinds.end() ? found->second : 0;
    }

    void AnswerContracts(int id, const std::string& code) {
        const char kind = id != 0 ? ACCOUNT_KIND_SUB : ACCOUNT_KIND_MAIN;
        const std::string key = id != 0 ? std::to_string(id) : code;
        for (const ContractSample& sample : kContracts) {
            ContractEvent event = {};
            SetText(event.accountKey, key);
            event.accountKind = kind;
            SetText(event.exchange, sample.exchange);
            SetText(event.instrument, sample.instrument);
            SetText(event.productName, ToGbk(sample.product));
            SetText(event.productId, sample.instrument);
            event.productClass = sample.productClass;
            event.volumeMultiple = 10;
            event.priceTick = 1;
            event.accountMargins[0] = 0.1;  // hedge '1' long by money
            event.accountMargins[6] = 0.1;  // hedge '1' short by money
            Send(BRIDGE_EV_CONTRACT, event);
        }
        if (!shortCacheAccount.empty() && key == shortCacheAccount) {
            const std::string path = ContractCachePath(userDirectory, kind, key.c_str());
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(INVALID_HANDLE_VALUE, file);
            SetFilePointer(file, -1, nullptr, FILE_END);
            SetEndOfFile(file);
            CloseHandle(file);
        }
        ContractEvent end = {};
        SetText(end.accountKey, key);
        end.accountKind = kind;
        Send(BRIDGE_EV_CONTRACT, end);
    }

    void AnswerAccount(const std::string& name, DeskAccount& a, std::istringstream& in) {
        if (name == "QueryOrder") {
            for (const OrderRecord& o : a.orders) {
                Send(BRIDGE_EV_ORDER, o);
            }
        } else if (name == "QueryTrade") {
            for (const TradeRecord& t : a.trades) {
                Send(BRIDGE_EV_TRADE, t);
            }
        } else if (name == "QueryInvestorPosition") {
            for (const PositionEvent& p : a.positions) {
                Send(BRIDGE_EV_POSITION, p);
            }
        } else if (name == "QueryInvestorPositionDetail") {
            for (const PositionDetailRecord& d : a.details) {
                Send(BRIDGE_EV_DETAIL, d);
            }
        } else if (name == "QueryCombinePositionDetail") {
            // no combination details on this desk
        } else if (name == "QueryTradingAccount") {
            FundsRecord funds = {};
            funds.account = Header(a.id, a.code);
            funds.previousEquity = a.previousEquity;
            funds.equity = a.previousEquity;
            // One file per answer, as the bridge writes them.
            std::string path = fundsTemporary;
            if (!path.empty()) {
                path += "." + std::to_string(a.id != 0 ? a.id : 0) + a.code;
                WriteTextFile(path, "funds text");
            }
            std::vector<char> record(path.size() + 1 + sizeof funds);
            std::memcpy(record.data(), path.c_str(), path.size() + 1);
            std::memcpy(record.data() + path.size() + 1, &funds, sizeof funds);
            Event(BRIDGE_EV_FUNDS, 0, Copy(record.data(), record.size()));
        } else if (name == "QueryMarginRate" || name == "QueryCommissionRate") {
            int flag = 0;
            std::string instrument;
            in >> flag >> instrument;
            if (name == "QueryMarginRate") {
                MarginRateEvent rate = {};
                rate.account = Header(a.id, a.code);
                SetText(rate.instrument, instrument);
                rate.hedge = '1';
                rate.longByMoney = 0.12;
                Send(BRIDGE_EV_MARGIN_RATE, rate);
            } else {
                CommissionRateEvent rate = {};
                rate.account = Header(a.id, a.code);
                SetText(rate.instrument, instrument);
                rate.openPerLot = 3;
                Send(BRIDGE_EV_COMMISSION_RATE, rate);
            }
            return;
        }
        End(KindOf(name));
    }

    HWND window_;
    std::vector<void*> records_;
    std::size_t answered_ = 0;
};

AccountEvent Account(int number, const std::string& name, const char* group, const char* code,
                     const char* mainCode) {
    AccountEvent a = {};
    a.number = number;
    SetText(a.name, name);
    SetText(a.groupId, group);
    SetText(a.code, code);
    SetText(a.mainCode, mainCode);
    return a;
}

class LoadChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;
    }
    void MakeKernel() {
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        sink.Clear();
        FakeBridge().queries.clear();
        desk = std::make_unique<ScriptedDesk>(kernel->window);
        desk->userDirectory = dir.Path() + "8001\\";
        desk->fundsTemporary = dir.File("funds.tmp");
        GroupRecord group = {};
        SetText(group.name, ToGbk(L"一组"));
        SetText(group.identifier, "G1");
        desk->groups = {group};
        desk->accounts = {Account(1001, ToGbk(L"甲"), "G1", "S1001", "M1"),
                          Account(1002, ToGbk(L"乙"), "G2", "S1002", "M1"),
                          Account(0, "M1", "G1", "M1", "")};
        desk->mainAccounts = {Account(0, ToGbk(L"主账号一"), "", "M1", "")};
        DeskAccount a{1001, "S1001", {}, {}, {}, {}, 100000};
        a.orders = {Order(a, 5, "cu2405", "  9"), Order(a, 3, "m2409", "  8")};
        a.trades = {Trade(a, 3, "M2409", "  77")};  // the order's system number fills in
        a.positions = {Position(a, "cu2405", '2', 2), Position(a, "SR405", '3', 1)};
        a.details = {Detail(a, "cu2405", 20240131), Detail(a, "cu2405", 20240130)};
        DeskAccount b{1002, "S1002", {}, {}, {}, {}, 50000};
        b.positions = {Position(b, "m2501", '2', 3)};
        DeskAccount m{0, "M1", {}, {}, {}, {}, 900000};
        m.orders = {Order(m, 1, "cu2405", "  1")};
        desk->desk = {a, b, m};
        QuoteRecord quote = {};
        SetText(quote.instrument, "cu2405");
        quote.last = 70000000;
        quote.volume = 10;
        quote.turnover = 7000000.0;
        desk->quotes = {quote};
    }
    void Login() {
        desk->Investor(dir.File("investor.tmp"));
        desk->AnswerAll();
    }
    std::vector<std::string> Texts(int code) const {
        std::vector<std::string> texts;
        for (const Notify& n : sink.WithCode(code)) {
            texts.push_back(n.text);
        }
        return texts;
    }
    bool Loaded() const { return !sink.WithCode(7).empty(); }
    // The KernelNotify 1 texts as UTF-16, for readable failures.
    std::wstring Failure() const {
        std::wstring all;
        for (const std::string& t : Texts(1)) {
            all += FromGbk(t.c_str(), t.size()) + L"|";
        }
        return all;
    }
    std::vector<std::string> Queries(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& q : FakeBridge().queries) {
            if (q.rfind(name + " ", 0) == 0 || q == name) {
                found.push_back(q);
            }
        }
        return found;
    }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<ScriptedDesk> desk;
};

std::string G(const wchar_t* text) {
    return ToGbk(text);
}

}  // namespace

TEST_F(LoadChainTest, SmallDeskLoadsEveryStepInOrder) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded()) << Failure().size();
    EXPECT_TRUE(Texts(1).empty());
    EXPECT_EQ(1, kernel->loaded);
    EXPECT_EQ(1, kernel->loadPhase);

    const std::vector<std::string> expectedQueries = {
        "QueryGroups",
        "QueryGroupAccounts",
        "QueryMainAccounts",
        "QueryContract 1001 S1001",
        "QueryContract 1002 S1002",
        "QueryContract 0 M1",
        "QueryQuote",
        "QueryOrder 1001 S1001 1",
        "QueryOrder 1002 S1002 1",
        "QueryOrder 0 M1 1",
        "QueryTrade 1001 S1001 1",
        "QueryTrade 1002 S1002 1",
        "QueryTrade 0 M1 1",
        "QueryInvestorPosition 1001 S1001 1",
        "QueryInvestorPosition 1002 S1002 1",
        "QueryInvestorPosition 0 M1 1",
        "QueryInvestorPositionDetail 1001 S1001",
        "QueryInvestorPositionDetail 1002 S1002",
        "QueryInvestorPositionDetail 0 M1",
        "QueryCombinePositionDetail 1001 S1001",
        "QueryCombinePositionDetail 1002 S1002",
        "QueryCombinePositionDetail 0 M1",
        "QueryTradingAccount 1001 S1001 0 20240131",
        "QueryTradingAccount 1002 S1002 1 20240131",
        "QueryTradingAccount 0 M1 1 20240131",
        "QueryTradingParams",
        // Rate completion: each account's first missing rate, from the end
        // of its lists, the main account after the sub-accounts; commission
        // is missing everywhere.
        "QueryCommissionRate 1001 S1001 1 cu2405",
        "QueryCommissionRate 1002 S1002 1 m2501",
        "QueryCommissionRate 0 M1 1 cu2405",
        // The first answer's pass: 1001 next lacks m2409, 1002 nothing more.
        "QueryCommissionRate 1001 S1001 1 m2409",
        // 1002 lacking nothing does not end the pass: 1001's last missing rate.
        "QueryCommissionRate 1001 S1001 1 SR405",
    };
    EXPECT_EQ(expectedQueries, FakeBridge().queries);

    std::vector<std::string> progress = Texts(0);
    std::vector<std::string> expectedStart = {G(L"正在查询组结构..."), G(L"正在查询组内账号..."),
                                              G(L"正在查询主账号..."), G(L"查询合约费率..."),
                                              G(L"查询合约费率(SR405)...1")};
    ASSERT_GE(progress.size(), expectedStart.size());
    EXPECT_EQ(expectedStart, std::vector<std::string>(progress.begin(), progress.begin() + 5));
    auto has = [&](const std::wstring& text) {
        const std::string gbk = G(text.c_str());
        for (const std::string& p : progress) {
            if (p == gbk) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(L"查询合约费率(zz999)...6"));
    EXPECT_TRUE(has(L"更新合约行情..."));
    EXPECT_TRUE(has(L"更新合约行情...cu2405"));
    EXPECT_TRUE(has(L"正在查询当日委托(1001)...2"));
    EXPECT_TRUE(has(L"正在查询当日委托(0)...1"));
    EXPECT_TRUE(has(L"正在查询当日成交(1001)...1"));
    EXPECT_TRUE(has(L"正在查询持仓明细(1001)...2"));
    EXPECT_TRUE(has(L"正在查询交易参数..."));
    EXPECT_TRUE(has(L"正在查询手续费率(1001) cu2405..."));
    EXPECT_TRUE(has(L"正在查询手续费率(1002) m2501..."));
    EXPECT_TRUE(has(L"正在查询手续费率(0) cu2405..."));
    // KernelNotify 7 is the last word of the load, posted; rate answers still on
    // their way when it completed only bring the funds they change (15).
    auto complete = std::find(sink.notifies.begin(), sink.notifies.end(), Notify{true, 7, 0, 0});
    ASSERT_NE(sink.notifies.end(), complete);
    for (auto after = complete + 1; after != sink.notifies.end(); ++after) {
        EXPECT_EQ(kNotifySubAccount, after->code);
    }

    // Accounts, groups, names.
    ASSERT_EQ(2, kernel->subAccounts.Size());
    ASSERT_EQ(1, kernel->mainAccounts.Size());
    AccountNode& a = *kernel->subAccounts[0];
    AccountNode& b = *kernel->subAccounts[1];
    AccountNode& m = *kernel->mainAccounts[0];
    EXPECT_EQ(1, b.index);
    EXPECT_EQ(G(L"一组"), a.groupName);
    EXPECT_STREQ("", b.groupName);  // group G2 is not in the list
    EXPECT_EQ(G(L"主账号一"), m.name);
    EXPECT_STREQ("M1", a.mainCode);

    // Contract table: sorted, products, legs, index.
    ASSERT_EQ(6, a.contractCount);
    const char* order[] = {"cu2405", "m2409", "m2501", "SR405", "zz999", "SP m2409&m2501"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(order[i], a.contracts[i].instrument) << i;
    }
    const ContractRecord& spread = a.contracts[5];
    EXPECT_STREQ("m2409", spread.leg1);
    EXPECT_STREQ("m2501", spread.leg2);
    EXPECT_EQ(&a.contracts[1], spread.leg1Contract.contract);
    EXPECT_EQ(&a.contracts[2], spread.leg2Contract.contract);
    ASSERT_EQ(5, a.products.Size());  // 铜, 豆粕 (two contracts), 白糖, 未知, 豆粕组合
    EXPECT_EQ(1, a.products[1].firstIndex);
    EXPECT_EQ(2, a.products[1].lastIndex);
    EXPECT_EQ(&a.contracts[3], FindContract(a, "sr405"));
    // The quote went to the first sub-account's table, its average filled in.
    EXPECT_EQ(70000000, a.contracts[0].quote.last);
    EXPECT_EQ(70000000, a.contracts[0].quote.average);  // 7e6 / 10 lots / multiple 10
    EXPECT_EQ(0, m.contracts[0].quote.last);
    // Rates: the commission answers are stored where they were asked.
    EXPECT_EQ(3, a.contracts[0].commission.openPerLot);
    EXPECT_EQ(3, b.contracts[2].commission.openPerLot);
    EXPECT_EQ(3, m.contracts[0].commission.openPerLot);
    EXPECT_EQ(0, m.contracts[2].commission.openPerLot);  // the main account holds no m2501

    // Orders sorted, the trade's spelling and order system number, positions
    // sorted with the bridge's values, details sorted, funds replaced.
    ASSERT_EQ(2, a.orders.Size());
    EXPECT_EQ(3, a.orders[0].orderNumber);
    EXPECT_EQ(5, a.orders[1].orderNumber);
    ASSERT_EQ(1, a.trades.Size());
    EXPECT_STREQ("m2409", a.trades[0].instrument);
    EXPECT_STREQ("  8", a.trades[0].orderSysId);
    ASSERT_EQ(2, a.positions.Size());
    EXPECT_STREQ("SR405", a.positions[0].instrument);
    EXPECT_STREQ("cu2405", a.positions[1].instrument);
    EXPECT_EQ(3000.5, a.positions[1].openAverage);
    EXPECT_EQ(3010.25, a.positions[1].holdingAverage);
    ASSERT_EQ(2, a.details.Size());
    EXPECT_EQ(20240130, a.details[0].openDate);
    EXPECT_EQ(100000, a.funds.previousEquity);
    EXPECT_EQ(900000, m.funds.previousEquity);
    EXPECT_EQ(1, m.orders.Size());
    EXPECT_EQ('1', kernel->tradingParams[0]);
    EXPECT_EQ('3', kernel->tradingParams[1]);

    // Every record went back to the bridge, every temporary file is gone, the
    // contract cache files stay.
    for (void* record : desk->Records()) {
        EXPECT_NE(FakeBridge().freed.end(),
                  std::find(FakeBridge().freed.begin(), FakeBridge().freed.end(), record));
    }
    EXPECT_FALSE(FileExists(dir.File("investor.tmp")));
    kernel->TempFiles().Drain();  // the funds files are deleted off the kernel's thread
    for (const char* funds : {"funds.tmp.1001S1001", "funds.tmp.1002S1002", "funds.tmp.0M1"}) {
        EXPECT_FALSE(FileExists(dir.File(funds))) << funds;
    }
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract01001.dat")));
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract1M1.dat")));
    for (AccountNode* node : {&a, &b, &m}) {
        EXPECT_TRUE(node->orders.MarkersIntact() && node->trades.MarkersIntact() &&
                    node->positions.MarkersIntact() && node->details.MarkersIntact() &&
                    node->products.MarkersIntact());
    }
}

TEST_F(LoadChainTest, EachQueryErrorNumberEndsTheLoadWithItsText) {
    struct Case {
        const char* query;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"QueryGroups", L"查询组结构失败 (-7) "},
        {"QueryGroupAccounts", L"查询组内账号失败 (-7) "},
        {"QueryMainAccounts", L"查询主账号失败 (-7) "},
        {"QueryContract", L"查询合约失败 (-7) "},
        {"QueryQuote", L"查询行情失败 (-7) "},
        {"QueryOrder", L"查询当日委托失败 (-7) "},
        {"QueryTrade", L"查询当日成交失败 (-7) "},
        {"QueryInvestorPosition", L"查询持仓失败 (-7) "},
        {"QueryInvestorPositionDetail", L"查询持仓明细失败 (-7) "},
        {"QueryCombinePositionDetail", L"查询组合持仓明细失败 (-7) "},
        {"QueryTradingAccount", L"查资金失败 (-7) "},
        {"QueryTradingParams", L"查交易参数失败 (-7) "},
        {"QueryCommissionRate", L"查手续费率失败 (-7) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;
        FakeBridge().results[c.query] = -7;
        kernel.reset();
        MakeKernel();
        Login();
        EXPECT_EQ(std::vector<std::string>{G(c.text)}, Texts(1));
        EXPECT_FALSE(Loaded());
        EXPECT_EQ(0, kernel->loaded);
        // Nothing is asked after the refused query.
        ASSERT_FALSE(FakeBridge().queries.empty());
        EXPECT_EQ(0u, FakeBridge().queries.back().rfind(c.query, 0));
    }
}

TEST_F(LoadChainTest, EachFailureEventEndsTheLoadWithItsTextOrTheMemoryText) {
    struct Case {
        const char* query;  // the failure comes instead of this query's answer
        int kind;
        const wchar_t* memoryText;
    };
    const Case cases[] = {
        {"QueryGroups", 41, L"查询组结构失败，系统内存不足"},
        {"QueryGroupAccounts", 42, L"查询组内账号失败，系统内存不足"},
        {"QueryMainAccounts", 43, L"查询主账号失败，系统内存不足"},
        {"QueryContract", 8, L"查询合约失败，系统内存不足"},
        {"QueryQuote", 31, L"查询行情失败，系统内存不足"},
        {"QueryOrder", 13, L"查询当日委托失败，系统内存不足。"},
        {"QueryTrade", 12, L"查询当日成交失败，系统内存不足。"},
        {"QueryInvestorPosition", 11, L"查询持仓失败，系统内存不足。"},
        {"QueryInvestorPositionDetail", 17, L"查询持仓明细失败，系统内存不足。"},
        {"QueryCombinePositionDetail", 18, L"查询组合持仓明细失败，系统内存不足。"},
        {"QueryTradingAccount", 10, L"查资金失败，系统内存不足。"},
        {"QueryTradingParams", 34, L"查交易参数失败，系统内存不足。"},
        {"QueryCommissionRate", 33, L"查手续费率失败，系统内存不足。"},
    };
    for (const Case& c : cases) {
        for (bool withText : {true, false}) {
            SCOPED_TRACE(std::string(c.query) + (withText ? " text" : " null"));
            api = MakeFakeBridgeApi();
            FakeBridge().investorId = "8001";
            FakeBridge().queryResult = 0;
            kernel.reset();
            MakeKernel();
            desk->Investor(dir.File("investor.tmp"));
            desk->AnswerAll(c.query);
            ASSERT_FALSE(Loaded());
            const std::string refusal = G(L"服务器拒绝");
            desk->Failure(c.kind, withText ? refusal.c_str() : nullptr);
            const std::string expected = withText ? refusal : G(c.memoryText);
            EXPECT_EQ(std::vector<std::string>{expected}, Texts(1));
            const std::size_t asked = FakeBridge().queries.size();
            desk->AnswerAll();  // the answers that still come change nothing
            EXPECT_FALSE(Loaded());
            EXPECT_EQ(asked, FakeBridge().queries.size());
            EXPECT_EQ(1u, Texts(1).size());
        }
    }
}

TEST_F(LoadChainTest, SeveralAccountsAreAskedAheadOfTheirAnswers) {
    MakeKernel();
    // Twenty sub-accounts, each holding one order numbered as the account.
    desk->accounts.clear();
    desk->desk.clear();
    for (int id = 2001; id <= 2020; ++id) {
        const std::string code = "S" + std::to_string(id);
        desk->accounts.push_back(Account(id, G(L"甲"), "G1", code.c_str(), ""));
        DeskAccount account{id, code, {}, {}, {}, {}, 1000.0 * id};
        account.orders = {Order(account, id, "cu2405", "  1")};
        desk->desk.push_back(account);
    }
    desk->Investor(dir.File("investor.tmp"));
    desk->AnswerAll("QueryOrder");
    // Before the first order answer, the first accounts are all asked, in order.
    const std::vector<std::string> ahead = Queries("QueryOrder");
    ASSERT_EQ(static_cast<std::size_t>(LoadChain::kQueriesInFlight), ahead.size());
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        EXPECT_EQ(0u, ahead[i].rfind("QueryOrder " + std::to_string(2001 + i) + " ", 0))
            << ahead[i];
    }
    desk->AnswerAll();
    ASSERT_TRUE(Loaded()) << Failure().size();
    // Every account asked once per step, and every answer stored where it belongs.
    for (const char* step : {"QueryContract", "QueryOrder", "QueryTrade", "QueryInvestorPosition",
                             "QueryInvestorPositionDetail", "QueryTradingAccount"}) {
        EXPECT_EQ(20u, Queries(step).size()) << step;
    }
    ASSERT_EQ(20, kernel->subAccounts.Size());
    for (const AccountNode* node : kernel->subAccounts) {
        ASSERT_EQ(1, node->orders.Size()) << node->id;
        EXPECT_EQ(node->id, node->orders[0].orderNumber);
        EXPECT_EQ(1000.0 * node->id, node->funds.previousEquity);
        EXPECT_EQ(6, node->contractCount);
    }
}

TEST_F(LoadChainTest, InvestorFailureAndMissingRecord) {
    MakeKernel();
    desk->Failure(BRIDGE_EV_INVESTOR, G(L"密码错误").c_str());
    desk->Event(BRIDGE_EV_INVESTOR, 0, nullptr);
    EXPECT_EQ((std::vector<std::string>{G(L"查询账号信息失败。"), G(L"查询账号信息失败。")}),
              Texts(1));
    EXPECT_TRUE(FakeBridge().queries.empty());
}

TEST_F(LoadChainTest, AdministratorWithMainAccountsOnly) {
    MakeKernel();
    desk->accounts = {Account(0, "M1", "G1", "M1", "")};
    Login();
    EXPECT_EQ(std::vector<std::string>{G(L"该管理员没有可管理的子账号")}, Texts(1));
    EXPECT_EQ((std::vector<std::string>{"QueryGroups", "QueryGroupAccounts"}),
              FakeBridge().queries);
    EXPECT_FALSE(Loaded());
}

TEST_F(LoadChainTest, ContractCacheFileOneByteShortIsDeletedAndFailsTheLoad) {
    MakeKernel();
    desk->shortCacheAccount = "1002";
    Login();
    EXPECT_EQ(std::vector<std::string>{G(L"读取临时文件失败")}, Texts(1));
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract01001.dat")));
    EXPECT_FALSE(FileExists(dir.File("8001\\Contract01002.dat")));
    // The load stopped in the contract step: nothing after it was asked.
    const std::vector<std::string>& queries = FakeBridge().queries;
    EXPECT_NE(queries.end(), std::find(queries.begin(), queries.end(), "QueryContract 1002 S1002"));
    EXPECT_EQ("QueryContract", queries.back().substr(0, 13));
    EXPECT_EQ(0, kernel->subAccounts[1]->contractCount);
}

TEST_F(LoadChainTest, ContractCacheFileHoldsTheDateAndTheRecordsInArrivalOrder) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    std::unique_ptr<ContractRecord[]> table;
    const std::string path = dir.File("8001\\Contract01001.dat");
    ASSERT_EQ(ContractCacheRead::Read, ReadContractCache(path, 6, 20240131, &table));
    EXPECT_STREQ("SR405", table[0].instrument);
    EXPECT_STREQ("zz999", table[5].instrument);
    EXPECT_EQ(0, table[0].priceDecimals);
    EXPECT_EQ(ContractCacheRead::Unreadable, ReadContractCache(path, 6, 20240130, &table));
    EXPECT_EQ(ContractCacheRead::Unreadable, ReadContractCache(path, 7, 20240131, &table));
    EXPECT_FALSE(FileExists(path));  // the wrong length deletes it
}

TEST_F(LoadChainTest, AccountWithoutContracts) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    // A second login whose first account answers no contract.
    FakeBridge().queries.clear();
    sink.Clear();
    desk = std::make_unique<ScriptedDesk>(kernel->window);
    desk->groups = {};
    desk->accounts = {Account(1001, G(L"甲"), "G1", "S1001", "M1")};
    desk->Investor(dir.File("investor.tmp"));
    desk->AnswerAll("QueryContract");
    ContractEvent end = {};
    SetText(end.accountKey, "1001");
    end.accountKind = '0';
    desk->Send(BRIDGE_EV_CONTRACT, end);
    EXPECT_EQ(std::vector<std::string>{G(L"没有可以交易的合约。")}, Texts(1));
}

TEST_F(LoadChainTest, RecordOfAnUnknownAccountIsReported) {
    struct Case {
        const char* query;
        int kind;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"QueryOrder", BRIDGE_EV_ORDER, L"收到错误的当日委托数据"},
        {"QueryTrade", BRIDGE_EV_TRADE, L"收到错误的当日成交数据"},
        {"QueryInvestorPosition", BRIDGE_EV_POSITION, L"收到错误的持仓数据"},
        {"QueryInvestorPositionDetail", BRIDGE_EV_DETAIL, L"收到错误的持仓明细数据"},
        {"QueryCombinePositionDetail", BRIDGE_EV_COMBINED_DETAIL, L"收到错误的组合持仓明细数据"},
    };
    // Sub-account 4242 and main account "1" are not on the desk; the record
    // is the size of the largest of the records.
    for (const Case& c : cases) {
        for (const AccountHeader& header : {Header(4242, ""), Header(0, "1")}) {
            SCOPED_TRACE(std::string(c.query) + " " + header.key);
            api = MakeFakeBridgeApi();
            FakeBridge().investorId = "8001";
            FakeBridge().queryResult = 0;
            kernel.reset();
            MakeKernel();
            desk->Investor(dir.File("investor.tmp"));
            desk->AnswerAll(c.query);
            char record[sizeof(OrderRecord)] = {};
            std::memcpy(record, &header, sizeof header);
            desk->Event(c.kind, 0, desk->Copy(record, sizeof record));
            EXPECT_EQ(std::vector<std::string>{G(c.text)}, Texts(1));
        }
    }
}

TEST_F(LoadChainTest, WithoutQuoteQueryTheKernelEndsTheQuoteStepItself) {
    api.QueryQuote = nullptr;
    api.QueryTradingParams = nullptr;
    WriteTextFile(dir.File("param.ini"), "[Param]\r\nTrading=2,1,0\r\n");
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded()) << Texts(1).size();
    EXPECT_TRUE(Queries("QueryQuote").empty());
    EXPECT_TRUE(Queries("QueryTradingParams").empty());
    EXPECT_TRUE(Queries("QueryCommissionRate").empty());
    // The load ends right after the last funds answer.
    EXPECT_EQ("QueryTradingAccount 0 M1 1 20240131", FakeBridge().queries.back());
    EXPECT_EQ('2', kernel->tradingParams[0]);
    EXPECT_EQ('1', kernel->tradingParams[1]);
    EXPECT_EQ('0', kernel->tradingParams[2]);
    EXPECT_EQ(0, kernel->subAccounts[0]->contracts[0].quote.last);
}

TEST_F(LoadChainTest, WithoutTradingParamsQueryTheDefaultCodesApply) {
    api.QueryTradingParams = nullptr;
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(0, std::memcmp("420", kernel->tradingParams, 3));
}

TEST_F(LoadChainTest, RateAnswersOfZerosAreNotAskedAgain) {
    MakeKernel();
    // Hedge '3' has no margin rates in the contract answers; the desk answers
    // hedge '1' for whatever is asked, so hedge '3' stays empty.
    desk->desk[1].positions[0].hedge = '3';
    Login();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(1u, Queries("QueryMarginRate").size());
    EXPECT_EQ("QueryMarginRate 1002 S1002 1 m2501 3", Queries("QueryMarginRate")[0]);
}

// A combination order freezes, and its trades are charged, by its legs' rates:
// those are what the rate completion asks for.
TEST_F(LoadChainTest, RateCompletionAsksTheLegsOfACombinationOrder) {
    MakeKernel();
    DeskAccount& b = desk->desk[1];
    b.positions.clear();
    b.orders = {Order(b, 7, "SP m2409&m2501", "  5")};
    Login();
    ASSERT_TRUE(Loaded());
    const std::vector<std::string> asked = Queries("QueryCommissionRate");
    for (const char* leg : {"m2409", "m2501"}) {
        EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(),
                                         std::string("QueryCommissionRate 1002 S1002 1 ") + leg))
            << leg;
    }
    for (const std::string& query : asked) {
        EXPECT_EQ(std::string::npos, query.find("SP ")) << query;
    }
}

// A main account's records are charged by its own contract table, which the
// contract answer leaves without commission rates: the rate completion asks
// them after the sub-accounts', or the first copy of a sub-account's trade
// would recompute the main account's commission as nothing.
TEST_F(LoadChainTest, RateCompletionAsksTheMainAccountsRatesToo) {
    MakeKernel();
    DeskAccount& m = desk->desk[2];
    m.orders.clear();
    m.trades = {Trade(m, 0, "m2409", "  91"), Trade(m, 0, "SR405", "  92")};
    m.trades[0].price = 3000;
    m.trades[1].price = 5000;
    m.trades[1].hedge = '3';  // no margin rates of hedge '3' in the contract answer: asked
    Login();
    ASSERT_TRUE(Loaded()) << Failure().size();
    std::vector<std::string> main;
    for (const std::string& q : FakeBridge().queries) {
        if (q.find("Rate 0 M1 1 ") != std::string::npos) {
            main.push_back(q);
        }
    }
    const std::vector<std::string> expected = {
        "QueryMarginRate 0 M1 1 SR405 3",
        "QueryCommissionRate 0 M1 1 SR405",
        "QueryCommissionRate 0 M1 1 m2409",
    };
    EXPECT_EQ(expected, main);
    // The main account's first query follows the sub-accounts' of the same pass.
    const std::vector<std::string>& all = FakeBridge().queries;
    const auto lastSub =
        std::find(all.begin(), all.end(), "QueryCommissionRate 1002 S1002 1 m2501");
    EXPECT_LT(lastSub, std::find(all.begin(), all.end(), expected[0]));

    // The answers are stored in the main account's table, and its trades are
    // charged by them: 3 a lot.
    const AccountNode& node = *kernel->mainAccounts[0];
    EXPECT_EQ(3, FindContract(node, "m2409")->commission.openPerLot);
    ASSERT_EQ(2, node.trades.Size());
    for (const TradeRecord& t : node.trades) {
        EXPECT_EQ(3, t.commission) << t.instrument;
    }
    EXPECT_EQ(6, node.funds.commission);
    EXPECT_EQ(900000 - 6, node.funds.equity);
}

// After the load a main account meets instruments its records did not name
// (a sub-account trades something new): its copy of the order asks the rates
// its table lacks, as order entry does for a sub-account, and the answer
// charges the trades that came before it.
TEST_F(LoadChainTest, MainAccountCopyOfANewInstrumentAsksItsRates) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    FakeBridge().queries.clear();
    desk->Restart();
    const DeskAccount& m = desk->desk[2];
    const DeskAccount& a = desk->desk[0];
    OrderRecord order = Order(m, 40, "m2501", "  40");
    order.orderStatus = '1';
    TradeRecord trade = Trade(m, 40, "m2501", "  401");
    trade.price = 3000;

    // A sub-account's return asks nothing here (its order entry asked).
    desk->Send(BRIDGE_EV_ORDER_RETURN, Order(a, 41, "m2501", "  41"));
    EXPECT_TRUE(FakeBridge().queries.empty());
    // The main account's copy asks the missing commission rate (the contract
    // answer brought the margin rates), once.
    desk->Send(BRIDGE_EV_ORDER_RETURN, order);
    desk->Send(BRIDGE_EV_TRADE_RETURN, trade);
    EXPECT_EQ(std::vector<std::string>{"QueryCommissionRate 0 M1 0 m2501"}, FakeBridge().queries);
    const AccountNode& node = *kernel->mainAccounts[0];
    ASSERT_EQ(1, node.trades.Size());
    EXPECT_EQ(0, node.trades[0].commission);  // charged before the rate came
    desk->AnswerAll();
    EXPECT_EQ(3, FindContract(node, "m2501")->commission.openPerLot);
    EXPECT_EQ(3, node.trades[0].commission);
    EXPECT_EQ(3, node.funds.commission);
    EXPECT_TRUE(Texts(1).empty());
    EXPECT_TRUE(sink.boxes.empty());
}

// The service's funds of a main account carry the close profits of the day's
// earlier closes; a main account adds its details' close profits to its funds
// at each close, so the loaded details' are cleared (a sub-account's funds are
// the sum of its details' and keep them).
TEST_F(LoadChainTest, MainAccountDetailsCloseProfitsAreInItsFunds) {
    MakeKernel();
    for (DeskAccount* account : {&desk->desk[0], &desk->desk[2]}) {
        PositionDetailRecord closed = Detail(*account, "m2409", 20240131);
        closed.volume = 0;
        closed.closedVolume = 1;
        closed.closeProfitByDate = 220;
        closed.closeProfitByTrade = 230;
        account->details.push_back(closed);
    }
    Login();
    ASSERT_TRUE(Loaded());
    for (const AccountNode* account : {kernel->subAccounts[0], kernel->mainAccounts[0]}) {
        SCOPED_TRACE(account->code);
        const double kept = account->id != 0 ? 220 : 0;
        bool found = false;
        for (const PositionDetailRecord& d : account->details) {
            if (std::strcmp(d.instrument, "m2409") == 0) {
                found = true;
                EXPECT_EQ(kept, d.closeProfitByDate);
                EXPECT_EQ(account->id != 0 ? 230 : 0, d.closeProfitByTrade);
            }
        }
        EXPECT_TRUE(found);
    }
}

namespace {

class RefreshTest : public LoadChainTest {
  protected:
    void SetUp() override {
        LoadChainTest::SetUp();
        WriteTextFile(dir.File("param.ini"), "[Param]\r\nQueryInterval=5\r\n");
        MakeKernel();
        Login();
        ASSERT_TRUE(Loaded());
        sink.Clear();
        FakeBridge().queries.clear();
        desk->Restart();
    }
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const Box& b : sink.boxes) {
            texts.push_back(b.text);
        }
        return texts;
    }
};

const wchar_t* const kTooSoon = L"为减轻对交易服务器的压力，两次查询之间应间隔 5 秒。  ";
const wchar_t* const kStillRunning =
    L"前次查询尚未完成，请稍后重试。\r\n\r\n建议：当日委托、当日成交和持仓均为自动刷新，通常您无需"
    L"手动刷新，更不必频繁刷新。  ";

}  // namespace

TEST_F(RefreshTest, QueriesOrdersToFundsOfEveryAccountAgain) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    EXPECT_EQ(1, kernel->refreshing);
    EXPECT_EQ(0, kernel->subAccounts[0]->orders.Size());
    EXPECT_EQ(0, kernel->mainAccounts[0]->orders.Size());
    EXPECT_EQ(
        (std::vector<Notify>{
            {false, 9, 0, -1}, {false, 10, 0, -1}, {false, 11, 0xFFFF, -1}, {false, 12, 0, -1}}),
        std::vector<Notify>(sink.notifies.begin(), sink.notifies.begin() + 4));
    desk->AnswerAll();
    EXPECT_EQ(0, kernel->refreshing);
    EXPECT_EQ("QueryOrder 1001 S1001 0", FakeBridge().queries.front());
    EXPECT_EQ("QueryTradingAccount 0 M1 1 20240131", FakeBridge().queries.back());
    EXPECT_EQ(18u, FakeBridge().queries.size());
    // The lists hold the answers once, main accounts included.
    EXPECT_EQ(2, kernel->subAccounts[0]->orders.Size());
    EXPECT_EQ(1, kernel->mainAccounts[0]->orders.Size());
    EXPECT_EQ(2, kernel->subAccounts[0]->positions.Size());
    EXPECT_EQ(6, kernel->subAccounts[0]->contractCount);  // contracts are kept
    EXPECT_TRUE(Texts(0).empty());                        // no progress after the load
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(RefreshTest, IntervalEdges) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    desk->AnswerAll();
    time.tick = 104900;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kTooSoon}, BoxTexts());
    EXPECT_EQ(BoxKind::NoticeWarn, sink.boxes[0].kind);
    EXPECT_EQ(0, kernel->refreshing);
    time.tick = 105000;
    EXPECT_TRUE(kernel->Refresh());
    EXPECT_EQ(1u, sink.boxes.size());
}

TEST_F(RefreshTest, RefreshDuringARefreshIsRefusedAndItsTimeCounts) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    time.tick = 106000;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kStillRunning}, BoxTexts());
    EXPECT_EQ(106000u, kernel->lastManualQueryTick);
    desk->AnswerAll();
    time.tick = 110000;  // 4 s after the refused one
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(kTooSoon, BoxTexts().back());
}

TEST_F(RefreshTest, BridgeNotReadyIsRefused) {
    FakeBridge().ready = 0;
    time.tick = 100000;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kStillRunning}, BoxTexts());
    EXPECT_TRUE(FakeBridge().queries.empty());
}

TEST_F(RefreshTest, FailureShowsABoxAndEndsTheRefresh) {
    FakeBridge().results["QueryTrade"] = -2;
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    desk->AnswerAll();
    EXPECT_EQ(std::vector<std::wstring>{L"查询当日成交失败 (-2) "}, BoxTexts());
    EXPECT_EQ(BoxKind::Error, sink.boxes[0].kind);
    EXPECT_EQ(0, kernel->refreshing);
    EXPECT_TRUE(Texts(1).empty());
}

TEST_F(RefreshTest, ReconnectInMarketHoursRefreshes) {
    kernel->SetRefreshStarter(nullptr);
    time.tick = 100000;
    kernel->lastManualQueryTick = 99000;  // cleared by the reconnect
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_CONNECTION, 0),
                 BRIDGE_STATE_BROKEN);
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_CONNECTION, 0),
                 BRIDGE_STATE_CONNECTED);
    // The test clock stands at 9:00, inside 8:50..15:30.
    EXPECT_EQ(1, kernel->refreshing);
    EXPECT_EQ("QueryOrder 1001 S1001 0", FakeBridge().queries.front());
}

TEST_F(RefreshTest, QueryFundsOfOneAccount) {
    AccountNode* b = kernel->subAccounts[1];
    ASSERT_TRUE(kernel->QueryFunds(b));
    EXPECT_EQ(std::vector<std::string>{"QueryTradingAccount 1002 S1002 0 20240131"},
              FakeBridge().queries);
    desk->desk[1].previousEquity = 77;
    desk->AnswerAll();
    EXPECT_EQ(77, b->funds.previousEquity);
    EXPECT_EQ(1u, FakeBridge().queries.size());  // nothing follows
    EXPECT_FALSE(sink.WithCode(15).empty());

    FakeBridge().results["QueryTradingAccount"] = -1;
    EXPECT_FALSE(kernel->QueryFunds(b));
    EXPECT_EQ(std::vector<std::wstring>{L"查资金失败 (-1) "}, BoxTexts());
    EXPECT_FALSE(kernel->QueryFunds(nullptr));
}
