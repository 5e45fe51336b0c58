/*
 * Lets the load tests drive a TradingKernel through a scripted bridge: ScriptedDesk answers the
 * kernel's queries, and LoadChainTest builds the kernel and logs it in. The kernel's query calls
 * land in FakeBridge().queries. ScriptedDesk walks that list with its own cursor, parses each
 * entry back into a name, an id and a code, and sends the matching records and an end marker to
 * the kernel's window with SendMessageW. Answers can lead the kernel to post itself messages and
 * queue more queries, so answering pumps messages and rereads the list. Calls must come in the
 * order SetUp, MakeKernel, Login; MakeKernel clears the query list so the desk's cursor starts at
 * zero.
 */
#pragma once
// The load chain's tests against a scripted bridge table: a small desk that
// answers every query the kernel sends (ScriptedDesk) and the fixture that
// logs the kernel in to it (LoadChainTest), shared by the load, rate and
// refresh tests.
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

#include "KernelTestSupport.h"
#include "kernel/ContractCache.h"
#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "kernel/TradingKernel.h"

namespace load_chain_desk {

// Zero-fills the field and copies at most N-1 bytes, so the field always ends in a terminator; for
// char[4] and "abcdef" it holds "abc".
template <std::size_t N>
void SetText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A non-zero id gives a sub-account header keyed by the id in decimal; id 0 gives a main-account
// header keyed by the code, so Header(0, "M1") has key "M1".
inline AccountHeader Header(int id, const std::string& code) {
    AccountHeader header = {};
    header.kind = id != 0 ? ACCOUNT_KIND_SUB : ACCOUNT_KIND_MAIN;
    SetText(header.key, id != 0 ? std::to_string(id) : code);
    return header;
}

// The product name is kept as UTF-16 and converted to GBK only when it is sent; productClass
// passes through unchanged.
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

// One account's scripted answers; id 0 marks a main account, which Find then matches by code.
// previousEquity fills both equity fields of the funds answer.
struct DeskAccount {
    int id;
    std::string code;
    std::vector<OrderRecord> orders;
    std::vector<TradeRecord> trades;
    std::vector<PositionEvent> positions;
    std::vector<PositionDetailRecord> details;
    double previousEquity;
};

// Volume 2, hedge '1' and status '3' are fixed, so only the account, number, instrument and system
// id vary.
inline OrderRecord Order(const DeskAccount& a, int number, const char* instrument,
                         const char* sysId) {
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

// One lot with hedge '1' and offset '0'; orderNumber names an order of the same account.
inline TradeRecord Trade(const DeskAccount& a, int orderNumber, const char* instrument,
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

// valueKind 4 and the two values 3000.5 and 3010.25 are fixed; only the account, instrument,
// direction and volume vary.
inline PositionEvent Position(const DeskAccount& a, const char* instrument, char direction,
                              int volume) {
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

// Direction '2', hedge '1', trade type '0' and one lot are fixed; only the account, instrument and
// openDate vary.
inline PositionDetailRecord Detail(const DeskAccount& a, const char* instrument, int openDate) {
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
    // Records stay allocated until the desk is destroyed, so any pointer the kernel received stays
    // readable for the whole test.
    ~ScriptedDesk() {
        for (void* record : records_) {
            std::free(record);
        }
    }

    // kind goes in the low word of wParam and channel in the high word, with the record pointer as
    // lParam; SendMessageW returns only after the kernel's window has handled it.
    void Event(int kind, int channel, const void* record) {
        SendMessageW(window_, kBridgeEventMessage,
                     MAKEWPARAM(static_cast<WORD>(kind), static_cast<WORD>(channel)),
                     reinterpret_cast<LPARAM>(record));
    }
    template <typename T>
    void Send(int kind, const T& value) {
        // Sends a heap copy, so the caller's local can go out of scope.
        Event(kind, 0, Copy(&value, sizeof value));
    }
    // A null record on channel 0 is the end marker.
    void End(int kind) { Event(kind, 0, nullptr); }
    // Channel 1 carries failures: a null record when there is no text, otherwise a BridgeTextEvent
    // with the text cut to fit its field.
    void Failure(int kind, const char* text) {
        if (text == nullptr) {
            Event(kind, 1, nullptr);
            return;
        }
        BridgeTextEvent event = {};
        SetText(event.text, text);
        Event(kind, 1, Copy(&event, sizeof event));
    }
    // Uses malloc to match the destructor's free; the pointer is also kept for Records.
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
        // The file is written before the event is sent, so it exists when the kernel handles the
        // event.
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
            // Pumping first puts queries the kernel queued from its own posted messages into the
            // list before the cursor is compared.
            Pump();
            std::vector<std::string>& queries = FakeBridge().queries;
            if (answered_ >= queries.size()) {
                return;
            }
            // Copied rather than referenced, because answering can make the kernel append to
            // queries and reallocate the vector.
            const std::string query = queries[answered_];
            // stopAt matches a prefix of the recorded text, so "QueryQuote" stops just before that
            // query and leaves it unanswered.
            if (!stopAt.empty() && query.rfind(stopAt, 0) == 0) {
                return;
            }
            // The cursor moves before answering, so a query caused by this answer comes up next,
            // not this one again.
            ++answered_;
            Answer(query);
        }
    }
    // Answers the next query only (and runs what the kernel posted itself);
    // false when no query waits.
    bool AnswerOne() {
        // Pumping both before and after means that messages the kernel posted in reaction to this
        // answer have run by the time it returns.
        Pump();
        const std::vector<std::string>& queries = FakeBridge().queries;
        if (answered_ >= queries.size()) {
            return false;
        }
        const std::string query = queries[answered_++];
        Answer(query);
        Pump();
        return true;
    }
    // Queries recorded but not yet answered; this assumes the list was not cleared below the
    // cursor without a Restart.
    std::size_t Unanswered() const { return FakeBridge().queries.size() - answered_; }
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
    // Order, trade, position, detail, funds and rate queries get records only for these accounts;
    // any other account gets just an end marker.
    std::vector<DeskAccount> desk;
    std::vector<QuoteRecord> quotes;
    // Used only to locate contract cache files when shortCacheAccount is set.
    std::string userDirectory;
    // Set: the contract answer of this account ends with a file one byte short.
    std::string shortCacheAccount;
    // Set: every funds record names a temporary file beginning with this path.
    std::string fundsTemporary;

  private:
    // A sub account matches on id alone; a main account (id 0) also needs its code to match, so
    // main accounts with different codes stay apart.
    DeskAccount* Find(int id, const std::string& code) {
        for (DeskAccount& a : desk) {
            if (a.id == id && (id != 0 || a.code == code)) {
                return &a;
            }
        }
        return nullptr;
    }

    // Reads the recorded text back into name, id and code; a parameterless query leaves id 0 and
    // code empty.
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
            // Trading parameters go out as one record with no end marker.
            TradingParamsEvent params = {'1', '3', '0', 0};
            Send(BRIDGE_EV_TRADING_PARAMS, params);
        } else {
            // KindOf gives 0 for a name it does not list, and that 0 is then sent as the kind.
            End(KindOf(name));  // an account the desk does not know: no records
        }
    }

    // Maps each account query name to its event kind; any other name gives 0.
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

    // Sends every sample in kContracts order, including the unknown exchange XXX, keyed to the
    // asking account. A record with only the key and the kind set ends the answer; End is not
    // used.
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
            // Every sample gets multiplier 10 and tick 1.
            event.volumeMultiple = 10;
            event.priceTick = 1;
            event.accountMargins[0] = 0.1;  // hedge '1' long by money
            event.accountMargins[6] = 0.1;  // hedge '1' short by money
            Send(BRIDGE_EV_CONTRACT, event);
        }
        // For the matching account, the cache file must already exist (EXPECT_NE checks this); its
        // last byte is cut before the end record is sent.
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

    // Sends the account's stored records for the query, then falls through to the end marker.
    // Margin and commission queries return early and send one record with no end marker.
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
                // The suffix is the id and the code, so account 1001 gets "funds.tmp.1001S1001"
                // and M1 gets "funds.tmp.0M1".
                path += "." + std::to_string(a.id != 0 ? a.id : 0) + a.code;
                WriteTextFile(path, "funds text");
            }
            // A record of variable size: the NUL-terminated path, empty when fundsTemporary is
            // unset, followed directly by the FundsRecord bytes.
            std::vector<char> record(path.size() + 1 + sizeof funds);
            std::memcpy(record.data(), path.c_str(), path.size() + 1);
            std::memcpy(record.data() + path.size() + 1, &funds, sizeof funds);
            Event(BRIDGE_EV_FUNDS, 0, Copy(record.data(), record.size()));
        } else if (name == "QueryMarginRate" || name == "QueryCommissionRate") {
            // Reads the flag and the instrument that follow id and code, as in "QueryMarginRate
            // 1001 S1001 0 cu2405 1".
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

// name and group are stored as given, so callers pass GBK text already encoded.
inline AccountEvent Account(int number, const std::string& name, const char* group,
                            const char* code, const char* mainCode) {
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
    // queryResult 0 makes every load query succeed unless a test sets a failure in results;
    // investor id "8001" matches the id that Investor sends.
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;
    }
    // Create and Start must both succeed. The sink and the query list are then cleared, so the
    // test sees only what login causes.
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
        // The desk is created after the kernel because it needs the kernel's window.
        desk = std::make_unique<ScriptedDesk>(kernel->window);
        // Joins userRoot with the investor id 8001; the desk uses it only to find contract cache
        // files.
        desk->userDirectory = dir.Path() + "8001\\";
        desk->fundsTemporary = dir.File("funds.tmp");
        GroupRecord group = {};
        SetText(group.name, ToGbk(L"一组"));
        SetText(group.identifier, "G1");
        desk->groups = {group};
        // Account 1002 is in group G2, which QueryGroups never returns. M1 appears both in the
        // group list, with number 0, and as the main account.
        desk->accounts = {Account(1001, ToGbk(L"甲"), "G1", "S1001", "M1"),
                          Account(1002, ToGbk(L"乙"), "G2", "S1002", "M1"),
                          Account(0, "M1", "G1", "M1", "")};
        desk->mainAccounts = {Account(0, ToGbk(L"主账号一"), "", "M1", "")};
        // In order: id, code, orders, trades, positions, details and previous equity.
        DeskAccount a{1001, "S1001", {}, {}, {}, {}, 100000};
        a.orders = {Order(a, 5, "cu2405", "  9"), Order(a, 3, "m2409", "  8")};
        a.trades = {Trade(a, 3, "M2409", "  77")};  // the order's system number fills in
        a.positions = {Position(a, "cu2405", '2', 2), Position(a, "SR405", '3', 1)};
        // Two details for cu2405, opened on the trade date and on the day before.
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
    // Sends the investor event, then answers every query the kernel asks in response.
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
    // Loading counts as finished once any notification with code 7 has arrived.
    bool Loaded() const { return !sink.WithCode(7).empty(); }
    // The KernelNotify 1 texts as UTF-16, for readable failures.
    std::wstring Failure() const {
        std::wstring all;
        for (const std::string& t : Texts(1)) {
            // Each text ends with '|', so neighbouring texts stay apart in an assertion message.
            all += FromGbk(t.c_str(), t.size()) + L"|";
        }
        return all;
    }
    // Matches the exact name, or the name followed by a space, so "QueryInvestorPosition" does not
    // pick up "QueryInvestorPositionDetail".
    std::vector<std::string> Queries(const std::string& name) const {
        std::vector<std::string> found;
        for (const std::string& q : FakeBridge().queries) {
            if (q.rfind(name + " ", 0) == 0 || q == name) {
                found.push_back(q);
            }
        }
        return found;
    }

    // Members are destroyed in reverse order, so the desk and the kernel go before the table they
    // use and before the directory is removed.
    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<ScriptedDesk> desk;
};

// A short alias for ToGbk, used to build expected GBK texts.
inline std::string G(const wchar_t* text) {
    return ToGbk(text);
}

}  // namespace load_chain_desk
