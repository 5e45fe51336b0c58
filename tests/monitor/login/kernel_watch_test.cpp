// The kernel watching while the sub-accounts trade from a terminal of their
// own: logged in as 8001 through the real tradebridge.dll, it places nothing
// itself. A second session of 8001 (frontapi.dll used as a plain client in
// this process) trades a seeded random session over a few sub-accounts, among
// them one that held nothing at login, on instruments they mostly never held:
// opens crossing and resting, market orders, closes and closes-today of what
// is held, partial fills, combination orders, speculation and hedge flags,
// cancels, deposits and withdrawals, and quotes moved through the
// administration port. Every few steps and at the end each account's live
// funds in the kernel are set against the simulator's ledger (`funds ACCOUNT`);
// a mismatch names the seed, the step, the account and the field.
// QOR_WATCH_SEEDS="4 5" runs other seeds, QOR_WATCH_STEPS longer sessions.
// A second case drops the program's session while the terminal trades: after
// the reconnect and its refresh the program's funds, positions and trades of
// every sub-account are the service's.
// Run by tests/support/with_tradesim.sh with the simulator's clock stopped and
// its administration port open (QOR_TRADESIM_CONTROL).
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "OracleFigures.h"
#include "SimulatorSteering.h"
#include "ThostFtdcTraderApi.h"
#include "kernel/TradingKernel.h"
#include "orders/OrderPlan.h"

namespace {

constexpr int kStepsPerSeed = 40;
constexpr int kStepsPerCheck = 10;
const std::vector<int> kSeeds = {1, 2, 3};
// The sub-accounts of the demo desk that hold nothing at login; each seed
// trades one of them besides a block of accounts that do.
const int kBlankAccounts[] = {1000004, 1000006, 1000009};
constexpr int kHeldPerSeed = 3;
constexpr DWORD kAnswerWaitMs = 10000;

template <size_t N>
void Copy(char (&dest)[N], const std::string& text) {
    std::snprintf(dest, N, "%s", text.c_str());
}

std::string Number(int id) {
    return std::to_string(id);
}

// A sub-account's own terminal: a plain client of the library, logged in as the
// administrator. Its callbacks come on the library's threads; what the test
// reads is kept under the mutex.
class Terminal : public CThostFtdcTraderSpi {
  public:
    ~Terminal() {
        if (api_ != nullptr) {
            api_->Release();
        }
    }

    // Connects to the simulator of this run and logs in; false when either
    // did not come within the wait (the messages of this thread run meanwhile).
    bool LogIn(const std::string& flowDirectory) {
        CreateDirectoryA(flowDirectory.c_str(), nullptr);
        api_ = CThostFtdcTraderApi::CreateFtdcTraderApi(flowDirectory.c_str());
        if (api_ == nullptr) {
            return false;
        }
        api_->RegisterSpi(this);
        std::string front = std::string("tcp://127.0.0.1:") + std::getenv("QOR_TRADESIM_PORT");
        api_->RegisterFront(&front[0]);
        api_->Init();
        if (!Wait([&] { return connected_; })) {
            return false;
        }
        CThostFtdcReqUserLoginField login{};
        Copy(login.UserID, "8001");
        Copy(login.Password, "123456");
        Copy(login.UserProductInfo, "terminal");
        api_->ReqUserLogin(&login, NextRequest());
        return Wait([&] { return loggedIn_; });
    }

    // Sends an order of the sub-account; its order reference, "" when not sent.
    std::string Order(int account, const char* instrument, char direction, char offset, char hedge,
                      int volume, double price, bool market) {
        CThostFtdcInputOrderField o{};
        Copy(o.InvestorID, Number(account));
        Copy(o.UserID, "8001");
        Copy(o.InstrumentID, instrument);
        std::string ref;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ref = std::to_string(++orderRef_);
        }
        Copy(o.OrderRef, ref);
        o.Direction = direction;
        o.CombOffsetFlag[0] = offset;
        o.CombHedgeFlag[0] = hedge;
        o.OrderPriceType = market ? '1' : '2';
        o.LimitPrice = market ? 0 : price;
        o.VolumeTotalOriginal = volume;
        o.TimeCondition = market ? '1' : '3';
        o.VolumeCondition = '1';
        o.MinVolume = 1;
        o.ContingentCondition = '1';
        o.ForceCloseReason = '0';
        o.RequestID = NextRequest();
        return api_->ReqOrderInsert(&o, o.RequestID) == 0 ? ref : std::string();
    }

    // Asks to cancel an order by its exchange and system number.
    bool Cancel(int account, const char* exchange, const char* instrument, const char* sysId) {
        CThostFtdcInputOrderActionField a{};
        Copy(a.InvestorID, Number(account));
        Copy(a.UserID, "8001");
        Copy(a.ExchangeID, exchange);
        Copy(a.InstrumentID, instrument);
        Copy(a.OrderSysID, sysId);
        a.ActionFlag = '0';
        return api_->ReqOrderAction(&a, NextRequest()) == 0;
    }

    // Waits until the order of that reference was accepted or refused; its
    // system number ("" when refused or not answered) and the answer's text.
    std::string AwaitOrder(const std::string& ref, std::string* outcome) {
        std::string sysId;
        const bool answered = Wait([&] {
            auto order = orders_.find(ref);
            if (order != orders_.end()) {
                sysId = order->second.OrderSysID;
                *outcome = std::string("status ") + order->second.OrderStatus;
                return true;
            }
            auto refusal = refusals_.find(ref);
            if (refusal != refusals_.end()) {
                *outcome = "refused " + refusal->second;
                return true;
            }
            return false;
        });
        if (!answered) {
            *outcome = "no answer";
        }
        return sysId;
    }

    // Waits until the order of that system number is cancelled or traded, or
    // its cancel was refused.
    std::string AwaitCancel(const std::string& sysId) {
        std::string outcome = "no answer";
        Wait([&] {
            for (const auto& [ref, order] : orders_) {
                if (sysId == order.OrderSysID &&
                    (order.OrderStatus == '5' || order.OrderStatus == '0')) {
                    outcome = std::string("status ") + order.OrderStatus;
                    return true;
                }
            }
            if (actionRefusals_.count(sysId) != 0) {
                outcome = "refused " + actionRefusals_[sysId];
                return true;
            }
            return false;
        });
        return outcome;
    }

    // The sub-accounts' trades this session saw pushed (every session's).
    std::vector<CThostFtdcTradeField> Trades() {
        std::lock_guard<std::mutex> lock(mutex_);
        return trades_;
    }

    // The service's positions and trades of a sub-account, by query.
    bool QueryPositions(int account, std::vector<CThostFtdcInvestorPositionField>* out) {
        CThostFtdcQryInvestorPositionField q{};
        q.AccountFlag = '0';
        Copy(q.InvestorID, Number(account));
        const int id = NextRequest();
        return api_->ReqQryInvestorPosition(&q, id) == 0 && AwaitQuery(id, positionAnswers_, out);
    }
    bool QueryTrades(int account, std::vector<CThostFtdcTradeField>* out) {
        CThostFtdcQryTradeField q{};
        q.AccountFlag = '0';
        Copy(q.InvestorID, Number(account));
        const int id = NextRequest();
        return api_->ReqQryTrade(&q, id) == 0 && AwaitQuery(id, tradeAnswers_, out);
    }

    void OnFrontConnected() override {
        std::lock_guard<std::mutex> lock(mutex_);
        connected_ = true;
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField* login, CThostFtdcRspInfoField* info, int,
                        bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        loggedIn_ = login != nullptr && (info == nullptr || info->ErrorID == 0);
        if (loggedIn_) {
            frontId_ = login->FrontID;
            sessionId_ = login->SessionID;
        }
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info, int,
                          bool) override {
        NoteRefusal(order, info);
    }
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* order,
                             CThostFtdcRspInfoField* info) override {
        NoteRefusal(order, info);
    }
    void OnRspOrderAction(CThostFtdcInputOrderActionField* action, CThostFtdcRspInfoField* info,
                          int, bool) override {
        if (action != nullptr && info != nullptr && info->ErrorID != 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            actionRefusals_[action->OrderSysID] = std::to_string(info->ErrorID);
        }
    }
    void OnRtnOrder(CThostFtdcOrderField* order) override {
        // This session's own orders of the sub-accounts (not the main
        // accounts' copies), by reference.
        if (order != nullptr && order->InvestorID[0] >= '0' && order->InvestorID[0] <= '9') {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::string key = order->SessionID == sessionId_ && order->FrontID == frontId_
                                        ? std::string(order->OrderRef)
                                        : std::string("other ") + order->OrderSysID;
            orders_[key] = *order;
        }
    }
    void OnRtnTrade(CThostFtdcTradeField* trade) override {
        if (trade != nullptr && trade->InvestorID[0] >= '0' && trade->InvestorID[0] <= '9') {
            std::lock_guard<std::mutex> lock(mutex_);
            trades_.push_back(*trade);
        }
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* position,
                                  CThostFtdcRspInfoField*, int request, bool last) override {
        NoteAnswer(positionAnswers_, position, request, last);
    }
    void OnRspQryTrade(CThostFtdcTradeField* trade, CThostFtdcRspInfoField*, int request,
                       bool last) override {
        NoteAnswer(tradeAnswers_, trade, request, last);
    }

  private:
    template <typename Record>
    struct Answers {
        std::map<int, std::vector<Record>> records;
        std::set<int> ended;
    };

    // Runs this thread's messages (the kernel's events) until done() holds
    // under the mutex; false after the wait.
    template <typename Done>
    bool Wait(Done done) {
        return PumpMessagesUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex_);
                return done();
            },
            kAnswerWaitMs);
    }
    int NextRequest() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ++requestId_;
    }
    void NoteRefusal(CThostFtdcInputOrderField* order, CThostFtdcRspInfoField* info) {
        if (order != nullptr) {
            std::lock_guard<std::mutex> lock(mutex_);
            refusals_[order->OrderRef] = info != nullptr ? std::to_string(info->ErrorID) : "?";
        }
    }
    template <typename Record>
    void NoteAnswer(Answers<Record>& answers, Record* record, int request, bool last) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (record != nullptr) {
            answers.records[request].push_back(*record);
        }
        if (last) {
            answers.ended.insert(request);
        }
    }
    template <typename Record>
    bool AwaitQuery(int request, Answers<Record>& answers, std::vector<Record>* out) {
        if (!Wait([&] { return answers.ended.count(request) != 0; })) {
            return false;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        *out = answers.records[request];
        return true;
    }

    CThostFtdcTraderApi* api_ = nullptr;
    std::mutex mutex_;
    bool connected_ = false;
    bool loggedIn_ = false;
    int frontId_ = 0;
    int sessionId_ = 0;
    int requestId_ = 0;
    int orderRef_ = 0;
    std::map<std::string, CThostFtdcOrderField> orders_;  // by reference
    std::map<std::string, std::string> refusals_;         // by reference
    std::map<std::string, std::string> actionRefusals_;   // by system number
    std::vector<CThostFtdcTradeField> trades_;
    Answers<CThostFtdcInvestorPositionField> positionAnswers_;
    Answers<CThostFtdcTradeField> tradeAnswers_;
};

// The steps taken, a line each.
std::string Trail(const std::vector<std::string>& steps) {
    std::string trail;
    for (const std::string& s : steps) {
        trail += "\n  " + s;
    }
    return trail;
}

// The logged-in sessions of 8001 in a `sessions` reply.
std::set<int> SessionsOf8001(const std::string& reply) {
    std::set<int> ids;
    std::stringstream words(reply);
    std::string word;
    while (words >> word) {
        const size_t colon = word.find(':');
        if (colon != std::string::npos && word.substr(colon + 1) == "8001") {
            ids.insert(std::atoi(word.c_str()));
        }
    }
    return ids;
}

class KernelWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        const char* control = std::getenv("QOR_TRADESIM_CONTROL");
        ASSERT_NE(nullptr, port) << "run through tests/support/with_tradesim.sh";
        ASSERT_NE(nullptr, control) << "the simulator's administration port is needed";
        ASSERT_TRUE(controlPort.Connect(std::atoi(control)));
        ASSERT_TRUE(WriteSimulatorServers(dir));
        // The kernel refreshes after a reconnect only within the market hours,
        // by the exchanges' clocks, which the simulator's login answer sets
        // from its machine's local time: the whole day is market hours here,
        // so that the case of the dropped session runs at any hour.
        WriteTextFile(dir.File("param.ini"), "[Time]\r\nOpen=0\r\nClose=2400\r\n");
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        kernel->SetBridgeEventObserver(
            [this](int, int, LPARAM) { lastEventTick = GetTickCount(); });
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        const std::set<int> before = SessionsOf8001(controlPort.Command("sessions"));
        ASSERT_TRUE(LogInAsAdministrator(*kernel, sink, dir, 90000));
        ASSERT_TRUE(sink.WithCode(1).empty()) << sink.WithCode(1).back().text;
        for (int id : SessionsOf8001(controlPort.Command("sessions"))) {
            if (before.count(id) == 0) {
                kernelSessions.push_back(id);
            }
        }
        // Every contract's quote, as the main window subscribes what it shows.
        const AccountNode& desk = *kernel->subAccounts[0];
        std::vector<SubscriptionEntry> entries;
        for (int i = 0; i < desk.contractCount; ++i) {
            SubscriptionEntry entry{};
            std::memcpy(entry.instrument, desk.contracts[i].instrument, sizeof entry.instrument);
            std::memcpy(entry.exchange, desk.contracts[i].exchange, sizeof entry.exchange);
            entries.push_back(entry);
        }
        kernel->Bridge().SubscribeQuote(entries.data(), static_cast<int>(entries.size()));
        ASSERT_TRUE(terminal.LogIn(dir.Path() + "terminal\\")) << "the terminal did not log in";
        Settle();
    }
    void TearDown() override {
        if (kernel) {
            kernel->Reset();
            PumpMessagesUntil([] { return false; }, 300);
        }
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }
    void Settle() { SettleUntilQuiet(lastEventTick); }

    AccountNode& Account(int id) {
        AccountNode* account = kernel->FindSubAccount(id);
        EXPECT_NE(nullptr, account) << "no sub-account " << id;
        return *account;
    }

    // Waits for the order's answer and the kernel's events after it; the
    // text says what happened.
    std::string Finish(const std::string& ref, std::string* sysId = nullptr) {
        if (ref.empty()) {
            return "not sent";
        }
        std::string outcome;
        const std::string number = terminal.AwaitOrder(ref, &outcome);
        if (sysId != nullptr) {
            *sysId = number;
        }
        Settle();
        return outcome + (number.empty() ? "" : " " + number);
    }

    // A line of the administration port, and the kernel's events after it.
    std::string Command(const std::string& line) {
        const std::string reply = controlPort.Command(line);
        Settle();
        return line + " -> " + reply;
    }

    // Puts a futures instrument's price and waits until the kernel's quote
    // has it.
    std::string MovePrice(const ContractRecord& contract, double price) {
        char line[96];
        std::snprintf(line, sizeof line, "price %s %.4f", contract.instrument, price);
        const std::string reply = controlPort.Command(line);
        PumpMessagesUntil([&] { return std::fabs(contract.quote.last - price * 1000) < 1; },
                          kAnswerWaitMs);
        Settle();
        return std::string(line) + " -> " + reply;
    }

    // A limit price that crosses the book, one away from the market, or 0 for
    // a market order, as kind 0, 2 or 1 (combinations always at a limit).
    static double PriceFor(const ContractRecord& quoted, char direction, int kind) {
        const double tick = quoted.priceTick > 0 ? quoted.priceTick : 1;
        if (quoted.productClass == '3') {
            const double price = direction == '0' ? quoted.quote.asks[0].price / 1000.0
                                                  : quoted.quote.bids[0].price / 1000.0;
            return kind == 2 ? price + (direction == '0' ? -20 : 20) * tick : price;
        }
        if (kind == 0) {
            return quoted.quote.last / 1000.0 + (direction == '0' ? 3 : -3) * tick;
        }
        if (kind == 1) {
            return 0;
        }
        return direction == '0' ? quoted.quote.lowerLimit / 1000.0 + 5 * tick
                                : quoted.quote.upperLimit / 1000.0 - 5 * tick;
    }

    // One random step on one of the accounts; the text says what it was.
    std::string Step(std::mt19937& random, const std::vector<AccountNode*>& accounts,
                     std::set<AccountNode*>* touched) {
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        AccountNode& account = *accounts[pick(static_cast<int>(accounts.size()))];
        const std::vector<const ContractRecord*> tradable =
            TradableContracts(*kernel->subAccounts[0]);
        const ContractRecord& quoted = *tradable[pick(static_cast<int>(tradable.size()))];
        const bool combination = quoted.productClass == '3';
        const int kind = pick(12);
        const std::string who = Number(account.id) + " ";
        if (kind == 0 && !combination) {  // the market moves
            return MovePrice(
                quoted, quoted.quote.preSettlement / 1000.0 + (pick(21) - 10) * quoted.priceTick);
        }
        touched->insert(&account);
        if (kind == 1) {  // money moves
            const bool deposit = pick(2) == 0;
            return Command(std::string(deposit ? "deposit " : "withdraw ") + Number(account.id) +
                           " " + std::to_string(1000 * (1 + pick(50))));
        }
        if (kind == 2 || kind == 3) {  // a working order is cancelled, or filled in part
            std::vector<const OrderRecord*> working;
            for (const OrderRecord& order : account.orders) {
                const ContractRecord* contract = FindContract(account, order.instrument);
                if (IsCancellable(order) && order.orderSysId[0] != 0 &&
                    (kind == 2 || (order.priceType != '1' && contract != nullptr &&
                                   contract->productClass != '3'))) {
                    working.push_back(&order);
                }
            }
            if (working.empty()) {
                return who + "nothing to " + (kind == 2 ? "cancel" : "fill");
            }
            const OrderRecord& order = *working[pick(static_cast<int>(working.size()))];
            const std::string sysId = order.orderSysId;
            if (kind == 3) {
                const int rest = order.totalVolume - order.tradedVolume;
                return Command("fill " + sysId + " " +
                               std::to_string(1 + pick(std::max(1, rest - 1))));
            }
            if (!terminal.Cancel(account.id, order.exchange, order.instrument, sysId.c_str())) {
                return who + "cancel " + sysId + " not sent";
            }
            const std::string outcome = terminal.AwaitCancel(sysId);
            Settle();
            return who + "cancel " + sysId + " -> " + outcome;
        }
        const char direction = pick(2) == 0 ? '0' : '1';
        char hedge = pick(3) == 0 ? '3' : '1';
        if (kind == 4 && !combination) {
            // Crossing, but held in the queue until filled in part; the rest
            // trades when the queue opens again.
            const int volume = 2 + pick(9);
            const std::string queued =
                controlPort.Command(std::string("queue ") + quoted.instrument + " on");
            const std::string ref =
                terminal.Order(account.id, quoted.instrument, direction, '0', hedge, volume,
                               PriceFor(quoted, direction, 0), false);
            std::string sysId;
            const std::string outcome = Finish(ref, &sysId);
            std::string fill = "no order to fill";
            if (!sysId.empty()) {
                fill = Command("fill " + sysId + " " + std::to_string(1 + pick(volume - 1)));
            }
            const std::string reopened =
                Command(std::string("queue ") + quoted.instrument + " off");
            return who + quoted.instrument + " " + direction + "0" + hedge + " " +
                   std::to_string(volume) + " queued (" + queued + ") -> " + outcome + "; " + fill +
                   "; " + reopened;
        }
        // Closes take what the account holds in speculation or hedge. Where the
        // exchange keeps today's lots apart a close-today takes those and a
        // close the earlier ones; elsewhere either takes any.
        const ContractRecord* target = &quoted;
        char side = direction;
        char offset = '0';
        int volume = 1 + pick(combination ? 2 : 40);
        if (kind >= 9) {
            std::vector<const PositionRecord*> held;
            for (const PositionRecord& p : account.positions) {
                if (p.volume > p.frozen && (p.hedge == '1' || p.hedge == '3')) {
                    held.push_back(&p);
                }
            }
            if (held.empty()) {
                return who + "holds nothing to close";
            }
            const PositionRecord& position = *held[pick(static_cast<int>(held.size()))];
            target = FindContract(*kernel->subAccounts[0], position.instrument);
            if (target == nullptr) {
                return who + "no quote of " + position.instrument;
            }
            side = position.direction == '2' ? '1' : '0';
            hedge = position.hedge;
            const ClosableVolumes closable =
                CountClosable(account, position.instrument, side, hedge);
            const int any = closable.historyAvailable + closable.todayAvailable;
            const bool today = pick(2) == 0;
            if (kernel->Bridge().ProcessCloseToday(target) == 0 && any > 0) {
                offset = today ? '3' : '1';
                volume = 1 + pick(any);
            } else if (today && closable.todayAvailable > 0) {
                offset = '3';
                volume = 1 + pick(closable.todayAvailable);
            } else if (closable.historyAvailable > 0) {
                offset = '1';
                volume = 1 + pick(closable.historyAvailable);
            } else {
                return who + "nothing closable of " + position.instrument;
            }
        }
        const bool isCombination = target->productClass == '3';
        int priceKind = pick(3);
        if (isCombination && priceKind == 1) {
            priceKind = 0;  // no market orders on combinations
        }
        const double price = PriceFor(*target, side, priceKind);
        const std::string ref = terminal.Order(account.id, target->instrument, side, offset, hedge,
                                               volume, price, priceKind == 1);
        char line[160];
        std::snprintf(line, sizeof line, "%s%s %c%c%c %d at %.4f%s -> ", who.c_str(),
                      target->instrument, side, offset, hedge, volume, price,
                      priceKind == 1 ? " (market)" : "");
        return line + Finish(ref);
    }

    // Waits until the kernel holds every trade the terminal saw pushed for the
    // sub-accounts; "" then, else the first one missing.
    std::string AwaitTrades() {
        std::string missing;
        PumpMessagesUntil(
            [&] {
                missing.clear();
                for (const CThostFtdcTradeField& trade : terminal.Trades()) {
                    const AccountNode* account =
                        kernel->FindSubAccount(std::atoi(trade.InvestorID));
                    if (account == nullptr) {
                        continue;
                    }
                    bool found = false;
                    for (const TradeRecord& t : account->trades) {
                        found = found || (std::strcmp(t.tradeId, trade.TradeID) == 0 &&
                                          t.direction == trade.Direction);
                    }
                    if (!found) {
                        missing = std::string("trade ") + trade.TradeID + " of " +
                                  trade.InvestorID + " never reached the kernel";
                        return false;
                    }
                }
                return true;
            },
            kAnswerWaitMs);
        Settle();
        return missing;
    }

    // The accounts' live funds, and their main accounts', against the ledger;
    // "" when equal.
    std::string CheckFunds(const std::vector<AccountNode*>& subAccounts) {
        const std::string missing = AwaitTrades();
        if (!missing.empty()) {
            return missing;
        }
        std::vector<AccountNode*> accounts = subAccounts;
        for (const AccountNode* account : subAccounts) {
            AccountNode* main = kernel->FindAccount(ACCOUNT_KIND_MAIN, account->mainCode);
            if (main != nullptr &&
                std::find(accounts.begin(), accounts.end(), main) == accounts.end()) {
                accounts.push_back(main);
            }
        }
        std::string out;
        for (const AccountNode* account : accounts) {
            const std::string difference = LedgerFundsDifferences(
                controlPort, *account, CentsOf(*account), AverageSlackOf(*account));
            if (!difference.empty()) {
                out += std::string(out.empty() ? "" : "\n  ") +
                       (account->id != 0 ? "sub-account " : "main account ") + account->code +
                       ", " + difference;
            }
        }
        return out;
    }

    std::vector<AccountNode*> AllSubAccounts() {
        std::vector<AccountNode*> all;
        for (AccountNode* account : kernel->subAccounts) {
            all.push_back(account);
        }
        return all;
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    std::unique_ptr<TradingKernel> kernel;
    SimulatorControl controlPort;
    DWORD lastEventTick = 0;
    std::vector<int> kernelSessions;  // the program's session in the simulator's list
    Terminal terminal;
};

}  // namespace

TEST_F(KernelWatch, TheSubAccountsTradeFromTheirOwnTerminalAndTheFundsKeepTheServicesFigures) {
    const char* longer = std::getenv("QOR_WATCH_STEPS");
    const int stepCount =
        longer != nullptr && std::atoi(longer) > 0 ? std::atoi(longer) : kStepsPerSeed;
    // The sub-accounts that held something at login, in the desk's order.
    std::vector<AccountNode*> held;
    for (AccountNode* account : kernel->subAccounts) {
        if (std::find(std::begin(kBlankAccounts), std::end(kBlankAccounts), account->id) ==
            std::end(kBlankAccounts)) {
            held.push_back(account);
        }
    }
    const int blocks = static_cast<int>(held.size()) / kHeldPerSeed;
    ASSERT_GE(blocks, 3);
    for (int seed : SeedsToRun("QOR_WATCH_SEEDS", kSeeds)) {
        // Each seed trades its own accounts, so that one seed replayed alone
        // meets them in the same state.
        std::vector<AccountNode*> accounts = {&Account(kBlankAccounts[seed % 3])};
        for (int i = 0; i < kHeldPerSeed; ++i) {
            accounts.push_back(held[(seed % blocks) * kHeldPerSeed + i]);
        }
        std::mt19937 random(static_cast<unsigned>(seed));
        std::set<AccountNode*> touched;
        std::vector<std::string> steps;
        for (int step = 1; step <= stepCount; ++step) {
            steps.push_back(Step(random, accounts, &touched));
            if (step % kStepsPerCheck == 0 || step == stepCount) {
                // At the end every sub-account: quotes moved under them all.
                const std::string difference = CheckFunds(
                    step == stepCount ? AllSubAccounts()
                                      : std::vector<AccountNode*>(touched.begin(), touched.end()));
                if (!difference.empty()) {
                    FAIL() << "seed " << seed << " after step " << step << ": " << difference
                           << "\nsteps:" << Trail(steps);
                }
            }
        }
    }
}

namespace {

// Lots by instrument, side ('2' long, '3' short) and hedge.
std::map<std::string, int> KernelLots(const AccountNode& account) {
    std::map<std::string, int> lots;
    for (const PositionRecord& p : account.positions) {
        if (p.volume != 0) {
            lots[std::string(p.instrument) + " " + p.direction + p.hedge] += p.volume;
        }
    }
    return lots;
}

std::map<std::string, int> ServiceLots(const std::vector<CThostFtdcInvestorPositionField>& answer) {
    std::map<std::string, int> lots;
    for (const CThostFtdcInvestorPositionField& p : answer) {
        if (p.Position != 0) {
            lots[std::string(p.InstrumentID) + " " + p.PosiDirection + p.HedgeFlag] += p.Position;
        }
    }
    return lots;
}

// Lots by trade number and side.
std::map<std::string, int> KernelTradeLots(const AccountNode& account) {
    std::map<std::string, int> lots;
    for (const TradeRecord& t : account.trades) {
        lots[std::string(t.tradeId) + " " + t.direction] += t.volume;
    }
    return lots;
}

std::map<std::string, int> ServiceTradeLots(const std::vector<CThostFtdcTradeField>& answer) {
    std::map<std::string, int> lots;
    for (const CThostFtdcTradeField& t : answer) {
        // The answer of an account without trades may carry one empty record.
        if (t.Volume != 0) {
            lots[std::string(t.TradeID) + " " + t.Direction] += t.Volume;
        }
    }
    return lots;
}

std::string LotsText(const std::map<std::string, int>& lots) {
    std::string text;
    for (const auto& [key, volume] : lots) {
        text += " " + key + "=" + std::to_string(volume);
    }
    return text.empty() ? " none" : text;
}

}  // namespace

TEST_F(KernelWatch, AfterTheProgramsSessionIsDroppedTheRefreshBringsTheServicesFigures) {
    ASSERT_EQ(1u, kernelSessions.size()) << "the program's session is not known";
    std::vector<std::string> steps;
    auto order = [&](int account, const char* instrument, char direction, char offset, char hedge,
                     int volume, int priceKind) {
        const ContractRecord* quoted = FindContract(*kernel->subAccounts[0], instrument);
        EXPECT_NE(nullptr, quoted) << instrument;
        const double price = quoted != nullptr ? PriceFor(*quoted, direction, priceKind) : 0;
        steps.push_back(Number(account) + " " + instrument + " " + direction + offset + hedge +
                        " " + std::to_string(volume));
        return terminal.Order(account, instrument, direction, offset, hedge, volume, price,
                              priceKind == 1);
    };
    // The books at the settlement prices: earlier trades took lots out of them,
    // and the clock that would rebuild them stands still.
    for (const char* instrument : {"y2509", "rb2510", "m2509", "cu2508", "TA509"}) {
        const ContractRecord* quoted = FindContract(*kernel->subAccounts[0], instrument);
        ASSERT_NE(nullptr, quoted) << instrument;
        steps.push_back(MovePrice(*quoted, quoted->quote.preSettlement / 1000.0));
    }
    // On accounts the first case leaves alone: two open instruments they never
    // held (one as a hedge), a third one's order waits.
    const std::vector<std::string> opens = {order(1000022, "y2509", '0', '0', '1', 2, 0),
                                            order(1000020, "rb2510", '1', '0', '3', 3, 0),
                                            order(1000021, "m2509", '0', '0', '1', 1, 2)};
    for (const std::string& ref : opens) {
        steps.push_back("  -> " + Finish(ref));
    }
    const std::vector<CThostFtdcTradeField> trades = terminal.Trades();
    ASSERT_FALSE(trades.empty()) << "nothing traded; steps:" << Trail(steps);
    // The same trade again: the kernel must not book it twice.
    steps.push_back(Command(std::string("push trade ") + trades[0].TradeID));
    const std::vector<AccountNode*> traded = {&Account(1000022), &Account(1000020),
                                              &Account(1000021)};
    const std::string afterPush = CheckFunds(traded);
    EXPECT_EQ("", afterPush) << "after the trade pushed again; steps:" << Trail(steps);

    // The program's session ends; the terminal trades on at once, before the
    // bridge has logged in again.
    const size_t mark = sink.notifies.size();
    ASSERT_EQ("ok 1", controlPort.Command("drop " + std::to_string(kernelSessions[0])));
    const std::vector<std::string> whileDown = {order(1000024, "cu2508", '0', '0', '1', 1, 0),
                                                order(1000022, "y2509", '1', '1', '1', 1, 0),
                                                order(1000024, "TA509", '0', '1', '1', 2, 1)};
    steps.push_back(controlPort.Command("deposit 1000020 5000"));
    for (const std::string& ref : whileDown) {
        std::string outcome;
        terminal.AwaitOrder(ref, &outcome);
        steps.push_back("  -> " + outcome);
    }
    // Down, then up again: KernelNotify 20 of the trade connection.
    auto connectionAfter = [&](size_t from, bool up) {
        for (size_t i = from; i < sink.notifies.size(); ++i) {
            const Notify& n = sink.notifies[i];
            if (n.code == kNotifyConnection && n.hi == 0 && (up ? n.data > 0 : n.data < 0)) {
                return i + 1;
            }
        }
        return size_t{0};
    };
    size_t down = 0;
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return (down = connectionAfter(mark, false)) != 0; }, 30000))
        << "the kernel did not see its session end";
    size_t up = 0;
    ASSERT_TRUE(PumpMessagesUntil([&] { return (up = connectionAfter(down, true)) != 0; }, 30000))
        << "the bridge did not log in again";
    // The refresh after the reconnect starts with the lists emptied.
    bool refreshStarted = false;
    for (size_t i = up; i < sink.notifies.size(); ++i) {
        refreshStarted = refreshStarted ||
                         (sink.notifies[i].code == kNotifyOrders && sink.notifies[i].data == -1);
    }
    ASSERT_TRUE(refreshStarted) << "no refresh after the reconnect";
    // An order that trades while the refresh runs.
    const std::string duringRefresh = order(1000021, "m2509", '1', '0', '1', 2, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return kernel->refreshing == 0; }, 60000))
        << "the refresh did not end";
    steps.push_back("  -> " + Finish(duringRefresh));

    const std::string funds = CheckFunds(AllSubAccounts());
    EXPECT_EQ("", funds) << "steps:" << Trail(steps);
    for (AccountNode* account : AllSubAccounts()) {
        std::vector<CThostFtdcInvestorPositionField> positions;
        ASSERT_TRUE(terminal.QueryPositions(account->id, &positions)) << account->id;
        EXPECT_EQ(LotsText(ServiceLots(positions)), LotsText(KernelLots(*account)))
            << "positions of sub-account " << account->id << " (service, kernel)";
        std::vector<CThostFtdcTradeField> answer;
        ASSERT_TRUE(terminal.QueryTrades(account->id, &answer)) << account->id;
        EXPECT_EQ(LotsText(ServiceTradeLots(answer)), LotsText(KernelTradeLots(*account)))
            << "trades of sub-account " << account->id << " (service, kernel)";
    }
}
