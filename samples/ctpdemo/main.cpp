// ctpdemo: a small CTP client built against the public headers only. It
// connects through frontapi, logs in as an administrator, lists the desk,
// shows a sub-account's funds and positions, places an order and prints its
// returns.
//   ctpdemo [--front ADDRESS]... [--user ID] [--password TEXT] [--flow DIR] [--seconds N]
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace {

struct Options {
    std::vector<std::string> fronts;
    std::string user = "8001";
    std::string password = "123456";
    std::string flow = "ctpdemo_flow/";
    int seconds = 15;
};

// Copies text into a fixed field with its terminating zero. Text that does not
// fit is refused (the field is left empty), never cut silently.
template <size_t N>
bool Copy(char (&dest)[N], const std::string& text) {
    // The test is >= because the terminating zero needs a byte of its own: for N = 16, a
    // 15-character text fits and a 16-character text is refused.
    if (text.size() >= N) {
        dest[0] = '\0';
        return false;
    }
    std::memcpy(dest, text.c_str(), text.size() + 1);
    return true;
}

// "sub-account 1000001" or "main account 9001": the service reports an order of
// a sub-account also as the main account's copy; the label tells them apart.
std::string AccountLabel(char accountFlag, const char* investor) {
    // Any flag other than '0' is labelled as the main account.
    return std::string(accountFlag == '0' ? "sub-account " : "main account ") + investor;
}

// Drives the demo as a chain of callbacks. Connect leads to login, then groups, sub-accounts, main
// accounts, funds, positions and finally the order. Each query sends the next request only from
// its reply marked bIsLast, so a query that fails but still answers lets the chain go on. Finish
// wakes the main thread blocked in Wait.
class DemoClient : public CThostFtdcTraderSpi {
  public:
    // Only a reference to options is kept, so the Options object must outlive the client; in main
    // it is a local that lives until the end.
    DemoClient(CThostFtdcTraderApi* api, const Options& options) : api_(api), options_(options) {}

    void OnFrontConnected() override {
        std::printf("connected\n");
        CThostFtdcReqUserLoginField login{};
        // When either field is refused, no login is sent, and Finish(false) ends Wait at once
        // instead of letting it run to the timeout.
        if (!Copy(login.UserID, options_.user) || !Copy(login.Password, options_.password)) {
            std::printf("user (at most %zu characters) or password (at most %zu) too long\n",
                        sizeof login.UserID - 1, sizeof login.Password - 1);
            Finish(false);
            return;
        }
        // The result is not checked; if Copy refused the text, the field would simply be left
        // empty.
        Copy(login.UserProductInfo, "ctpdemo");
        // The pre-increment gives the first request id 1 and every later request a new id.
        int rc = api_->ReqUserLogin(&login, ++requestId_);
        std::printf("login request sent (%d)\n", rc);
    }

    // Only prints and never calls Finish, so after a disconnect Wait runs on until its timeout or
    // until a later callback finishes the demo.
    void OnFrontDisconnected(int nReason) override {
        std::printf("disconnected, reason 0x%04X\n", nReason);
    }

    void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* info, int,
                        bool) override {
        // A null reply or a nonzero ErrorID counts as refused. With both p and info null, the
        // message shows error 0 and an empty text.
        if (!p || (info && info->ErrorID != 0)) {
            std::printf("login refused: %d %s\n", info ? info->ErrorID : 0,
                        info ? info->ErrorMsg : "");
            Finish(false);
            return;
        }
        std::printf("logged in as %s, trading day %s, front %d, session %d\n", p->UserID,
                    p->TradingDay, p->FrontID, p->SessionID);
        std::printf("exchange times: SHFE %s DCE %s CZCE %s CFFEX %s\n", p->SHFETime, p->DCETime,
                    p->CZCETime, p->FFEXTime);
        // Starts the query chain; everything after login is sent from the previous reply's bIsLast
        // branch.
        api_->ReqQryGroups(++requestId_);
    }

    void OnRspQryGroups(CThostFtdcGroupField* p, CThostFtdcRspInfoField* info, int,
                        bool bIsLast) override {
        // A reply with no record and no error, an empty result, prints nothing but still advances
        // the chain when it is the last.
        if (p) {
            std::printf("group %-8s %s\n", p->GroupID, p->GroupName);
        } else if (info && info->ErrorID != 0) {
            std::printf("groups failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            api_->ReqQryGroupAccounts(++requestId_);
        }
    }

    void OnRspQryGroupAccounts(CThostFtdcGroupAccountField* p, CThostFtdcRspInfoField* info, int,
                               bool bIsLast) override {
        if (p) {
            std::printf("sub-account %-10s %-12s group %-6s main %-10s %s\n", p->InvestorID,
                        p->InvestorName, p->GroupID, p->MainAccountID, p->Remark);
        } else if (info && info->ErrorID != 0) {
            std::printf("sub-accounts failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            api_->ReqQryMainAccounts(++requestId_);
        }
    }

    void OnRspQryMainAccounts(CThostFtdcMainAccountField* p, CThostFtdcRspInfoField* info, int,
                              bool bIsLast) override {
        if (p) {
            std::printf("main account %-10s %s\n", p->AccountID, p->AccountName);
        } else if (info && info->ErrorID != 0) {
            std::printf("main accounts failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            // The query is marked with flag '0', the value AccountLabel and IsDemoAccount treat as
            // a sub-account, for the fixed demo account.
            CThostFtdcQryTradingAccountField query{};
            query.AccountFlag = '0';
            Copy(query.InvestorID, kDemoAccount);
            api_->ReqQryTradingAccount(&query, ++requestId_);
        }
    }

    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* p, CThostFtdcRspInfoField* info, int,
                                bool bIsLast) override {
        if (p) {
            std::printf(
                "funds of %s: balance %.2f available %.2f margin %.2f frozen %.2f "
                "commission %.2f close profit %.2f position profit %.2f\n",
                p->AccountID, p->Balance, p->Available, p->CurrMargin, p->FrozenMargin,
                p->Commission, p->CloseProfit, p->PositionProfit);
        } else if (info && info->ErrorID != 0) {
            std::printf("funds failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            // Same sub-account query as for the funds, now for positions.
            CThostFtdcQryInvestorPositionField query{};
            query.AccountFlag = '0';
            Copy(query.InvestorID, kDemoAccount);
            api_->ReqQryInvestorPosition(&query, ++requestId_);
        }
    }

    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* p, CThostFtdcRspInfoField* info,
                                  int, bool bIsLast) override {
        if (p) {
            std::printf("position %-8s %s %3d lots (today %d) open cost %.2f margin %.2f\n",
                        p->InstrumentID, p->PosiDirection == '2' ? "long " : "short", p->Position,
                        p->TodayPosition, p->OpenCost, p->UseMargin);
        } else if (info && info->ErrorID != 0) {
            std::printf("positions failed: %s\n", info->ErrorMsg);
        }
        if (bIsLast) {
            // The order is sent only after the last position reply, so every query result is
            // printed before any order return.
            PlaceOrder();
        }
    }

    // Any call of this callback is taken as a refused order and ends the demo with failure.
    void OnRspOrderInsert(CThostFtdcInputOrderField* p, CThostFtdcRspInfoField* info, int,
                          bool) override {
        std::printf("order refused: %s %s\n", p ? p->InstrumentID : "", info ? info->ErrorMsg : "");
        Finish(false);
    }

    void OnRtnOrder(CThostFtdcOrderField* p) override {
        std::printf("%s: order %s %s status %c traded %d/%d %s\n",
                    AccountLabel(p->AccountFlag, p->InvestorID).c_str(), p->OrderSysID,
                    p->InstrumentID, p->OrderStatus, p->VolumeTraded, p->VolumeTotalOriginal,
                    p->StatusMsg);
        // Returns for both the main account's copy and any other sub-account, so only records of
        // kDemoAccount affect completion.
        if (!IsDemoAccount(p->AccountFlag, p->InvestorID)) {
            return;  // the main account's copy: the sub-account's own record decides
        }
        // Status '5' ends the demo as success. Status '0' ends it only if the trade returns have
        // already covered the traded lots. Example: if one trade of 1 lot arrived first, traded_
        // is 1, and an order return with VolumeTraded 1 finishes here.
        if (p->OrderStatus == '5' || (p->OrderStatus == '0' && p->VolumeTraded <= traded_)) {
            Finish(true);
        }
        // Records the lot count when the order reports status '0', so that a trade return arriving
        // later can finish the demo instead.
        orderTraded_ = p->OrderStatus == '0' ? p->VolumeTraded : orderTraded_;
    }

    void OnRtnTrade(CThostFtdcTradeField* p) override {
        std::printf("%s: trade %s %s %s %d lots at %.2f\n",
                    AccountLabel(p->AccountFlag, p->InvestorID).c_str(), p->TradeID,
                    p->InstrumentID, p->Direction == '0' ? "buy" : "sell", p->Volume, p->Price);
        if (!IsDemoAccount(p->AccountFlag, p->InvestorID)) {
            return;
        }
        // The order is done once every lot it reported traded has its trade.
        traded_ += p->Volume;
        // The orderTraded_ > 0 guard means trades seen before the completed order return never
        // finish the demo alone. Example: an order reporting 1 traded, then a 1-lot trade, gives
        // traded_ 1 >= 1.
        if (orderTraded_ > 0 && traded_ >= orderTraded_) {
            Finish(true);
        }
    }

    // Waits until the demo is done or the time is up.
    bool Wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate covers spurious wakeups and a Finish that ran before Wait began. The
        // result is true only when Finish was called with ok, and false on timeout.
        done_.wait_for(lock, std::chrono::seconds(options_.seconds), [this] { return finished_; });
        return finished_ && ok_;
    }

  private:
    static constexpr const char* kDemoAccount = "1000001";

    // The demo's own records are those flagged '0' whose investor equals kDemoAccount exactly.
    static bool IsDemoAccount(char accountFlag, const char* investor) {
        return accountFlag == '0' && std::strcmp(investor, kDemoAccount) == 0;
    }

    // Buys one lot at the upper price limit, so that it trades against the book.
    void PlaceOrder() {
        // Value-initialised so that every field not set below is zero.
        CThostFtdcInputOrderField order{};
        Copy(order.InvestorID, kDemoAccount);
        Copy(order.InstrumentID, "rb2510");
        Copy(order.OrderRef, "1");
        order.Direction = '0';
        order.CombOffsetFlag[0] = '0';
        order.CombHedgeFlag[0] = '1';
        order.OrderPriceType = '2';
        order.LimitPrice = 3233;
        order.VolumeTotalOriginal = 1;
        // rc is only printed; the outcome arrives through OnRspOrderInsert, OnRtnOrder and
        // OnRtnTrade.
        int rc = api_->ReqOrderInsert(&order, ++requestId_);
        std::printf("order sent: buy 1 rb2510 at 3233 for %s (%d)\n", kDemoAccount, rc);
    }

    // May run more than once, for example on a trade return and then on an order return; each call
    // sets ok_ again, so the last caller's value is what Wait returns.
    void Finish(bool ok) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        ok_ = ok;
        done_.notify_all();
    }

    CThostFtdcTraderApi* api_;
    const Options& options_;
    // Counter shared by every request this client sends.
    int requestId_ = 0;
    // Callbacks come from the socket thread only: no lock needed for these.
    int traded_ = 0;       // lots in the trade returns seen so far
    int orderTraded_ = 0;  // lots the order reported traded when it was complete
    // Guards finished_ and ok_ between the callback thread and the thread blocked in Wait.
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool ok_ = false;
};

bool ParseArgs(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every flag takes a value, so a flag in last position, with nothing after it, makes the
        // whole command line invalid.
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (arg == "--front") {
            options->fronts.push_back(value);
        } else if (arg == "--user") {
            options->user = value;
        } else if (arg == "--password") {
            options->password = value;
        } else if (arg == "--flow") {
            options->flow = value;
        } else if (arg == "--seconds") {
            // atoi gives 0 for text that is not a number, so Wait then returns at once.
            options->seconds = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    // Without any --front flag, the local address is used as the only front.
    if (options->fronts.empty()) {
        options->fronts.push_back("tcp://127.0.0.1:41205");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: ctpdemo [--front ADDRESS]... [--user ID] [--password TEXT] "
                     "[--flow DIR] [--seconds N]\n");
        return 2;
    }
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(options.flow.c_str());
    if (!api) {
        std::fprintf(stderr, "ctpdemo: cannot create the API object\n");
        return 1;
    }
    DemoClient client(api, options);
    api->RegisterSpi(&client);
    // The loop takes non-const references because RegisterFront takes a char*. The pointers point
    // into options' strings, which live until main returns.
    for (std::string& front : options.fronts) {
        std::printf("front %s\n", front.c_str());
        api->RegisterFront(&front[0]);
    }
    // Both topic subscriptions are made before Init, which starts the connection and the
    // callbacks.
    api->SubscribePrivateTopic(THOST_TERT_QUICK);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    api->Init();
    bool ok = client.Wait();
    // Release runs whether Wait ended by Finish or by timeout.
    api->Release();
    std::printf(ok ? "done\n" : "ctpdemo: did not finish\n");
    return ok ? 0 : 1;
}
