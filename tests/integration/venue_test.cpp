// The library against the simulator's venue on loopback: an order of a
// sub-account is accepted and traded against the simulated book, the
// notifications arrive in a counter's order and only at the sessions that
// manage the account, the queries afterwards agree with the trade, cancels of
// queued and of traded orders, position corrections, and the administration
// interface's pushes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApiSession.h"
#include "DeskServer.h"
#include "Gbk.h"
#include "RecordingSpi.h"
#include "api/TraderApiImpl.h"

namespace {

using testsupport::CopyText;
using testsupport::DeskServer;
using TraderSpi = testsupport::ConnectHookSpi;
using testsupport::RecordedCall;
using tradesim::Gbk;

constexpr auto kWait = std::chrono::seconds(10);
const char* kAccount = "1000004";  // G01 on M001, no positions, 1 500 000

using Api = testsupport::ApiPtr;

// One administrator's connection. Members go in reverse: the API object first.
class Trader {
  public:
    Trader(const std::string& flow, DeskServer& server, const std::string& user,
           const std::string& password)
        : api_(new frontapi::TraderApiImpl(flow.c_str())) {
        // RegisterSpi comes before Init, so that no callback raised once Init starts the
        // connection finds the object without its receiver.
        api_->RegisterSpi(&spi);
        // The address is copied into a local string because RegisterFront takes a writable char
        // pointer and the server's address must not be handed over directly.
        std::string front = server.Address();
        api_->RegisterFront(&front[0]);
        // The login runs on every connection, reconnections included, each time under a fresh
        // request id. It runs on the library's callback thread. user and password are captured by
        // value because the constructor's reference parameters are gone once it returns.
        spi.onConnected = [this, user, password] {
            CThostFtdcReqUserLoginField login{};
            CopyText(login.UserID, user);
            CopyText(login.Password, password);
            CopyText(login.UserProductInfo, "venuetest");
            api_->ReqUserLogin(&login, ++requestId_);
        };
        // Init comes last, after the receiver, the front and the login hook are all in place, so
        // the first OnFrontConnected already finds onConnected set.
        api_->Init();
    }

    // Only the first login answer is examined, and it counts as a login only if it carried a
    // record. An answer holding only error information makes this false. So does no answer within
    // kWait.
    bool LoggedIn() {
        return spi.WaitFor("OnRspUserLogin", 1, kWait) &&
               spi.CallsOf("OnRspUserLogin")[0].hasRecord;
    }
    frontapi::TraderApiImpl& api() { return *api_; }
    // requestId_ starts at 0 and is pre-incremented, so ids start at 1. The login hook shares this
    // counter, which is why every id that tests compare with "> 0" is at least 1.
    int NextId() { return ++requestId_; }

    // Sends a limit order for kAccount and returns its request id, or -1 when ReqOrderInsert
    // returns nonzero. Callers assert "> 0" to catch both a failed send and an id of zero.
    int Order(const char* instrument, char direction, char offset, int volume, double price,
              const char* ref) {
        // The field is value-initialised, so every member not set below is zero. CopyText fills
        // the fixed-size char arrays.
        CThostFtdcInputOrderField o{};
        CopyText(o.InvestorID, kAccount);
        // The user id is always "8001", whichever user this Trader logged in as. Tests that log in
        // as 8002 never place orders.
        CopyText(o.UserID, "8001");
        CopyText(o.InstrumentID, instrument);
        CopyText(o.OrderRef, ref);
        o.Direction = direction;
        o.CombOffsetFlag[0] = offset;
        o.CombHedgeFlag[0] = '1';
        o.OrderPriceType = '2';
        o.LimitPrice = price;
        o.VolumeTotalOriginal = volume;
        o.TimeCondition = '3';
        o.VolumeCondition = '1';
        o.ContingentCondition = '1';
        // An id is drawn even when the send then fails, so ids stay unique across every request of
        // this Trader.
        const int id = NextId();
        return api_->ReqOrderInsert(&o, id) == 0 ? id : -1;
    }
    // The order is identified only by exchange and OrderSysID, both taken from a received order
    // notice. OrderRef is left empty. It returns the request id or -1.
    int Cancel(const CThostFtdcOrderField& order) {
        CThostFtdcInputOrderActionField a{};
        CopyText(a.InvestorID, kAccount);
        CopyText(a.UserID, "8001");
        CopyText(a.ExchangeID, order.ExchangeID);
        CopyText(a.OrderSysID, order.OrderSysID);
        CopyText(a.InstrumentID, order.InstrumentID);
        a.ActionFlag = '0';
        const int id = NextId();
        return api_->ReqOrderAction(&a, id) == 0 ? id : -1;
    }
    // A position correction always carries OrderRef "90". It gives Price and Volume directly and
    // needs no order book to trade.
    int Patch(const char* instrument, char direction, char offset, int volume, double price) {
        CThostFtdcInputPatchOrderField p{};
        CopyText(p.InvestorID, kAccount);
        CopyText(p.UserID, "8001");
        CopyText(p.InstrumentID, instrument);
        CopyText(p.OrderRef, "90");
        p.Direction = direction;
        p.CombOffsetFlag[0] = offset;
        p.CombHedgeFlag[0] = '1';
        p.Price = price;
        p.Volume = volume;
        const int id = NextId();
        return api_->ReqOrderPatch(&p, id) == 0 ? id : -1;
    }

    // The records of one query answer (waits for its last record).
    template <typename Record>
    std::vector<Record> Query(const std::string& callback, const std::function<int(int)>& send) {
        // Clear drops every recorded call, not only those of this callback. Notices a test still
        // needs must therefore be read before any query.
        spi.Clear();
        const int id = NextId();
        std::vector<Record> out;
        // A nonzero return means nothing went out. The failure is recorded without stopping the
        // test, and the empty vector makes Funds and Quote return a zeroed field.
        if (send(id) != 0) {
            ADD_FAILURE() << "not sent";
            return out;
        }
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < deadline) {
            // Records of one answer arrive as separate calls. Collecting starts only once the call
            // flagged isLast for this id is seen, so that the vector is complete.
            for (const RecordedCall& call : spi.CallsOf(callback)) {
                if (call.requestID == id && call.isLast) {
                    for (const RecordedCall& each : spi.CallsOf(callback)) {
                        // Holds<Record> skips calls with this id that carry no record, so an
                        // answer with no rows yields an empty vector rather than a zeroed entry.
                        if (each.requestID == id && each.Holds<Record>()) {
                            out.push_back(each.As<Record>());
                        }
                    }
                    return out;
                }
            }
            // It waits for one call more than already seen, in 200 ms slices, so the deadline is
            // rechecked even when nothing arrives. Then it scans again from the start.
            spi.WaitFor(callback, spi.CountOf(callback) + 1, std::chrono::milliseconds(200));
        }
        // No call flagged isLast arrived within kWait. Any records already seen are discarded.
        ADD_FAILURE() << "no answer to " << callback;
        return out;
    }
    std::vector<CThostFtdcInvestorPositionField> Positions() {
        // AccountFlag '0' is the same flag that SubOrders and Story use to pick the sub-account's
        // notices.
        return Query<CThostFtdcInvestorPositionField>("OnRspQryInvestorPosition", [this](int id) {
            CThostFtdcQryInvestorPositionField q{};
            q.AccountFlag = '0';
            CopyText(q.InvestorID, kAccount);
            return api_->ReqQryInvestorPosition(&q, id);
        });
    }
    std::vector<CThostFtdcInvestorPositionDetailField> Details() {
        return Query<CThostFtdcInvestorPositionDetailField>(
            "OnRspQryInvestorPositionDetail", [this](int id) {
                CThostFtdcQryInvestorPositionDetailField q{};
                q.AccountFlag = '0';
                CopyText(q.InvestorID, kAccount);
                return api_->ReqQryInvestorPositionDetail(&q, id);
            });
    }
    CThostFtdcTradingAccountField Funds() {
        const auto funds =
            Query<CThostFtdcTradingAccountField>("OnRspQryTradingAccount", [this](int id) {
                CThostFtdcQryTradingAccountField q{};
                q.AccountFlag = '0';
                CopyText(q.InvestorID, kAccount);
                return api_->ReqQryTradingAccount(&q, id);
            });
        // The first record or a zeroed field. A missing answer then shows up as zero amounts in
        // the assertions that follow.
        return funds.empty() ? CThostFtdcTradingAccountField{} : funds[0];
    }
    CThostFtdcDepthMarketDataField Quote(const char* instrument) {
        const auto quotes =
            Query<CThostFtdcDepthMarketDataField>("OnRspQryDepthMarketData", [&](int id) {
                CThostFtdcQryDepthMarketDataField q{};
                CopyText(q.InstrumentID, instrument);
                return api_->ReqQryDepthMarketData(&q, id);
            });
        return quotes.empty() ? CThostFtdcDepthMarketDataField{} : quotes[0];
    }

    // The receiver is public so tests can wait on and read recorded calls directly.
    TraderSpi spi;

  private:
    // It is atomic because the login hook increments it on the library's thread while the test
    // thread draws ids too.
    std::atomic<int> requestId_{0};
    Api api_;
};

// The order and trade notices of one account flag, in arrival order, as
// "O<status>" and "T<volume>@<price>".
std::vector<std::string> Story(const testsupport::RecordingSpi& spi, char flag) {
    // For example, an accepted order, then its fill, then one lot traded at 3050.0 read "O3",
    // "O0", "T1@3050".
    std::vector<std::string> story;
    for (const RecordedCall& call : spi.Calls()) {
        if (call.name == "OnRtnOrder" && call.As<CThostFtdcOrderField>().AccountFlag == flag) {
            story.push_back(std::string("O") + call.As<CThostFtdcOrderField>().OrderStatus);
        } else if (call.name == "OnRtnTrade" &&
                   call.As<CThostFtdcTradeField>().AccountFlag == flag) {
            const auto trade = call.As<CThostFtdcTradeField>();
            // The price is rounded to the nearest integer, so a price of 3049.9999 still prints as
            // 3050.
            story.push_back("T" + std::to_string(trade.Volume) + "@" +
                            std::to_string(static_cast<long>(std::lround(trade.Price))));
        }
    }
    return story;
}

// The sub-account's order notices (flag '0') in arrival order. The main account's copies are left
// out.
std::vector<CThostFtdcOrderField> SubOrders(const testsupport::RecordingSpi& spi) {
    std::vector<CThostFtdcOrderField> out;
    for (const RecordedCall& call : spi.CallsOf("OnRtnOrder")) {
        if (call.As<CThostFtdcOrderField>().AccountFlag == '0') {
            out.push_back(call.As<CThostFtdcOrderField>());
        }
    }
    return out;
}

class Venue : public ::testing::Test {
  protected:
    // Each test gets a fresh DeskServer. When it fails to start, the load error is printed and the
    // test stops.
    void SetUp() override { ASSERT_TRUE(server.Started()) << server.LoadError(); }

    DeskServer server;
    // Tests with several Traders add a subdirectory per Trader so that each API object has its own
    // flow directory.
    std::string flow = ::testing::TempDir() + "venue_flow/";
};

TEST_F(Venue, AnOrderIsAcceptedTradedAndTheQueriesAgree) {
    Trader trader(flow, server, "8001", "123456");
    ASSERT_TRUE(trader.LoggedIn());
    // The price is set before quoting so that the expected margin of 2745 below holds.
    ASSERT_EQ(server.desk().Control("price rb2510 3050"), "ok");
    const CThostFtdcDepthMarketDataField quote = trader.Quote("rb2510");
    ASSERT_STREQ(quote.InstrumentID, "rb2510");
    // A positive ask volume is needed for the buy order below to cross and trade.
    ASSERT_GT(quote.AskVolume1, 0);
    const double ask = quote.AskPrice1;

    trader.spi.Clear();
    ASSERT_GT(trader.Order("rb2510", '0', '0', 1, 3233, "11"),
              0);                                             // at the upper limit: it crosses
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnTrade", 2, kWait));  // the sub-account's and M001's
    // The order's limit of 3233 is not the trade price. The fill comes at the quoted ask: with an
    // ask of 3050 the expected entry is "T1@3050".
    const std::string price = std::to_string(static_cast<long>(std::lround(ask)));
    EXPECT_EQ(Story(trader.spi, '0'), (std::vector<std::string>{"O3", "O0", "T1@" + price}));
    EXPECT_EQ(Story(trader.spi, '1'), (std::vector<std::string>{"O3", "O0", "T1@" + price}));
    EXPECT_EQ(trader.spi.CountOf("OnRspOrderInsert"), 0u);  // accepted: no answer callback

    // Two sub-account notices for the same order: first accepted with nothing traded, then fully
    // traded with no volume left. Both carry the same OrderSysID.
    const std::vector<CThostFtdcOrderField> orders = SubOrders(trader.spi);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_STREQ(orders[0].InvestorID, kAccount);
    EXPECT_STREQ(orders[0].OrderRef, "11");
    EXPECT_EQ(orders[0].OrderSubmitStatus, '3');
    EXPECT_EQ(orders[0].VolumeTraded, 0);
    EXPECT_EQ(orders[1].VolumeTraded, 1);
    EXPECT_EQ(orders[1].VolumeTotal, 0);
    EXPECT_STREQ(orders[1].OrderSysID, orders[0].OrderSysID);
    EXPECT_STREQ(orders[1].StatusMsg, Gbk("全部成交").c_str());
    // Arrival order puts the sub-account's trade first and M001's copy second. The two share one
    // TradeID.
    const auto trade = trader.spi.CallsOf("OnRtnTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_STREQ(trade.OrderSysID, orders[0].OrderSysID);
    EXPECT_STREQ(trade.ExchangeID, "SHFE");
    EXPECT_EQ(trade.OffsetFlag, '0');
    EXPECT_STREQ(trade.TradingDay, "20250612");
    const auto mainTrade = trader.spi.CallsOf("OnRtnTrade")[1].As<CThostFtdcTradeField>();
    EXPECT_STREQ(mainTrade.InvestorID, "M001");
    EXPECT_STREQ(mainTrade.TradeID, trade.TradeID);

    // The queries afterwards agree with the trade.
    const auto positions = trader.Positions();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_STREQ(positions[0].InstrumentID, "rb2510");
    EXPECT_EQ(positions[0].PosiDirection, '2');
    EXPECT_EQ(positions[0].Position, 1);
    EXPECT_EQ(positions[0].TodayPosition, 1);
    EXPECT_EQ(positions[0].PositionDate, '1');  // SHFE today's row
    // With an ask of 3050 the open cost is 30500, using the multiplier of 10 that the margin
    // comment also uses.
    EXPECT_DOUBLE_EQ(positions[0].OpenCost, ask * 10);
    EXPECT_DOUBLE_EQ(positions[0].UseMargin, 2745);  // 3050 × 10 × 9%

    const auto details = trader.Details();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].Volume, 1);
    EXPECT_DOUBLE_EQ(details[0].OpenPrice, ask);
    EXPECT_STREQ(details[0].TradeID, trade.TradeID);
    EXPECT_STREQ(details[0].OpenDate, "20250612");

    // The commission is rounded to cents: 3050 × 10 × 0.0001 = 3.05, and round(305) / 100 gives
    // 3.05.
    const double commission = std::round(ask * 10 * 0.0001 * 100) / 100;
    const auto funds = trader.Funds();
    EXPECT_STREQ(funds.AccountID, kAccount);
    EXPECT_DOUBLE_EQ(funds.CurrMargin, 2745);
    EXPECT_DOUBLE_EQ(funds.Commission, commission);
    EXPECT_DOUBLE_EQ(funds.PositionProfit, 0);  // marked to the last price: its own
    EXPECT_DOUBLE_EQ(funds.Balance, 1500000 - commission);
    // With a commission of 3.05: 1 500 000 − 3.05 − 2745 = 1 497 251.95.
    EXPECT_DOUBLE_EQ(funds.Available, 1500000 - commission - 2745);

    // A cancel of the traded order is refused by the venue's notice.
    trader.spi.Clear();
    // The cancel uses the fully traded notice. It has the same OrderSysID as the first notice.
    const int cancelId = trader.Cancel(orders[1]);
    ASSERT_GT(cancelId, 0);
    ASSERT_TRUE(trader.spi.WaitFor("OnRspOrderAction", 1, kWait));
    const RecordedCall refused = trader.spi.CallsOf("OnRspOrderAction")[0];
    EXPECT_EQ(refused.requestID, cancelId);
    EXPECT_TRUE(refused.isLast);
    EXPECT_EQ(refused.rspInfo.ErrorID, 12);
    EXPECT_EQ(refused.ErrorMsg(), Gbk("委托已全部成交，不可撤单"));
    EXPECT_STREQ(refused.As<CThostFtdcInputOrderActionField>().OrderSysID, orders[1].OrderSysID);
    // A refused cancel raises only the answer callback and no order notice.
    EXPECT_EQ(trader.spi.CountOf("OnRtnOrder"), 0u);
}

TEST_F(Venue, AQueuedOrderIsCancelledOrTradesWhenThePriceComes) {
    Trader trader(flow, server, "8001", "123456");
    ASSERT_TRUE(trader.LoggedIn());
    ASSERT_EQ(server.desk().Control("price rb2510 3050"), "ok");
    trader.spi.Clear();
    // Both buy limits are below the market price of 3050, so both orders stay queued.
    ASSERT_GT(trader.Order("rb2510", '0', '0', 2, 3000, "21"), 0);
    ASSERT_GT(trader.Order("rb2510", '0', '0', 1, 3010, "22"), 0);
    // Four notices, because each order is reported for the sub-account and for M001.
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnOrder", 4, kWait));
    std::vector<CThostFtdcOrderField> queued = SubOrders(trader.spi);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].OrderStatus, '3');
    EXPECT_EQ(queued[1].OrderStatus, '3');
    // The first is frozen in the funds: 3 lots' margin at the settlement price.
    EXPECT_DOUBLE_EQ(trader.Funds().FrozenMargin, 3 * 2745);

    trader.spi.Clear();
    // The first queued order is cancelled. Its two cancellation notices are awaited.
    ASSERT_GT(trader.Cancel(queued[0]), 0);
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnOrder", 2, kWait));
    std::vector<CThostFtdcOrderField> cancelled = SubOrders(trader.spi);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].OrderStatus, '5');
    EXPECT_STREQ(cancelled[0].OrderSysID, queued[0].OrderSysID);
    EXPECT_STRNE(cancelled[0].CancelTime, "");
    // A cancel that succeeds raises order notices only, with no answer callback.
    EXPECT_EQ(trader.spi.CountOf("OnRspOrderAction"), 0u);

    // The market falls through the second order: it trades at its own price.
    trader.spi.Clear();
    ASSERT_EQ(server.desk().Control("price rb2510 3005"), "ok");
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnTrade", 2, kWait));
    EXPECT_EQ(Story(trader.spi, '0'), (std::vector<std::string>{"O0", "T1@3010"}));
    // One order was cancelled and the other traded, so no margin remains frozen.
    EXPECT_DOUBLE_EQ(trader.Funds().FrozenMargin, 0);
    EXPECT_EQ(trader.Positions().at(0).Position, 1);
}

TEST_F(Venue, APositionCorrectionBooksAVirtualTrade) {
    Trader trader(flow, server, "8001", "123456");
    ASSERT_TRUE(trader.LoggedIn());
    trader.spi.Clear();
    // The correction opens 2 lots at 3040. Later closes and the profit of 200 are measured against
    // this price.
    const int opened = trader.Patch("rb2510", '0', '0', 2, 3040);
    ASSERT_GT(opened, 0);
    ASSERT_TRUE(trader.spi.WaitFor("OnRspOrderPatch", 1, kWait));
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnTrade", 2, kWait));
    const RecordedCall answer = trader.spi.CallsOf("OnRspOrderPatch")[0];
    EXPECT_EQ(answer.requestID, opened);
    EXPECT_EQ(answer.rspInfo.ErrorID, 0);
    EXPECT_STREQ(answer.As<CThostFtdcInputPatchOrderField>().InstrumentID, "rb2510");
    // A correction raises trade notices but no order notices.
    EXPECT_EQ(Story(trader.spi, '0'), std::vector<std::string>{"T2@3040"});
    EXPECT_EQ(trader.Positions().at(0).Position, 2);

    // On SHFE today's position is closed with close-today; a plain close is refused.
    struct Refusal {
        // Each row gives an offset, a volume, the expected ErrorID and the expected text.
        char offset;
        int volume;
        int errorId;
        const char* text;
    };
    // The first row is a plain close of 1 lot, refused. The second is a close-today of 5 lots,
    // more than the 2 held, also refused.
    for (const Refusal& r :
         {Refusal{'1', 1, 8, "超过可平仓数量"}, Refusal{'3', 5, 9, "超过可平今数量"}}) {
        trader.spi.Clear();
        const int id = trader.Patch("rb2510", '1', r.offset, r.volume, 3060);
        ASSERT_TRUE(trader.spi.WaitFor("OnRspOrderPatch", 1, kWait));
        const RecordedCall refused = trader.spi.CallsOf("OnRspOrderPatch")[0];
        EXPECT_EQ(refused.requestID, id);
        EXPECT_EQ(refused.rspInfo.ErrorID, r.errorId);
        EXPECT_EQ(refused.ErrorMsg(), Gbk(r.text));
        // A refused correction books no trade.
        EXPECT_EQ(trader.spi.CountOf("OnRtnTrade"), 0u);
    }

    trader.spi.Clear();
    // A close-today of 1 of the 2 lots is accepted and leaves 1 lot.
    ASSERT_GT(trader.Patch("rb2510", '1', '3', 1, 3060), 0);
    ASSERT_TRUE(trader.spi.WaitFor("OnRtnTrade", 2, kWait));
    EXPECT_EQ(Story(trader.spi, '0'), std::vector<std::string>{"T1@3060"});
    EXPECT_EQ(trader.spi.CallsOf("OnRtnTrade")[0].As<CThostFtdcTradeField>().OffsetFlag, '3');
    EXPECT_EQ(trader.Positions().at(0).Position, 1);
    EXPECT_DOUBLE_EQ(trader.Funds().CloseProfit, 200);  // (3060 − 3040) × 10, opened today
}

TEST_F(Venue, NoticesReachTheSessionsThatManageTheAccount) {
    // Two sessions of the same user, each with its own flow directory, check that notices reach
    // every session of a user and not just one.
    Trader first(flow + "a/", server, "8001", "123456");
    Trader second(flow + "b/", server, "8001", "123456");
    Trader other(flow + "c/", server, "8002", "654321");  // manages G04 only
    ASSERT_TRUE(first.LoggedIn());
    ASSERT_TRUE(second.LoggedIn());
    ASSERT_TRUE(other.LoggedIn());
    ASSERT_GT(first.Order("rb2510", '0', '0', 1, 3000, "31"), 0);
    // Two notices, for the sub-account and M001, show the order is in before the administration
    // pushes start.
    ASSERT_TRUE(first.spi.WaitFor("OnRtnOrder", 2, kWait));  // the order is in
    // Each Control call returns only after the desk accepts the push. The deliveries themselves
    // are checked below.
    ASSERT_EQ(server.desk().Control("risk 1000004 请注意持仓风险"), "ok");
    ASSERT_EQ(server.desk().Control("deposit 1000031 100"), "ok");
    ASSERT_EQ(server.desk().Control("notice 收市后系统维护"), "ok");
    // Pushes leave in order: the notice comes last to every session.
    for (Trader* trader : {&first, &second, &other}) {
        // Because pushes leave in order, seeing the final notice means every earlier push to this
        // session has already been recorded. The counts below are therefore final.
        ASSERT_TRUE(trader->spi.WaitFor("OnRtnTradingNotice", 1, kWait));
        const auto notice = trader->spi.CallsOf("OnRtnTradingNotice")[0];
        EXPECT_STREQ(notice.As<CThostFtdcTradingNoticeInfoField>().FieldContent,
                     Gbk("收市后系统维护").c_str());
    }
    for (Trader* trader : {&first, &second}) {
        EXPECT_EQ(trader->spi.CountOf("OnRtnOrder"), 2u);  // 1000004 and M001
        ASSERT_EQ(trader->spi.CountOf("OnRtnRiskRecord"), 1u);
        EXPECT_EQ(std::string(trader->spi.CallsOf("OnRtnRiskRecord")[0]
                                  .As<CThostFtdcRiskRecordField>()
                                  .RiskMessage),
                  Gbk("请注意持仓风险"));
        // The deposit went to an account this user does not manage, so neither of its sessions
        // receives it.
        EXPECT_EQ(trader->spi.CountOf("OnRtnFromBankToFutureByFuture"), 0u);
    }
    EXPECT_EQ(other.spi.CountOf("OnRtnOrder"), 0u);
    EXPECT_EQ(other.spi.CountOf("OnRtnRiskRecord"), 0u);
    // The other administrator's session receives the deposit for the account and for its main
    // account, but none of the first user's notices.
    ASSERT_EQ(other.spi.CountOf("OnRtnFromBankToFutureByFuture"), 2u);  // 1000031 and M003
    EXPECT_STREQ(other.spi.CallsOf("OnRtnFromBankToFutureByFuture")[0]
                     .As<CThostFtdcTransferNoticeField>()
                     .AccountID,
                 "1000031");

    // Status changes go to everyone; a dropped session sees its disconnection.
    // The simulator's own trading hours may push a status of their own at the
    // same time (the test then runs at a session boundary): look for ours.
    auto sawClosed = [](Trader& trader) {
        // Every status call recorded so far is scanned, not just the first, because the simulator
        // may push its own status alongside. Waiting goes in 200 ms slices until kWait.
        const auto deadline = std::chrono::steady_clock::now() + kWait;
        for (;;) {
            for (const RecordedCall& call : trader.spi.CallsOf("OnRtnInstrumentStatus")) {
                if (call.Holds<CThostFtdcInstrumentStatusField>() &&
                    call.As<CThostFtdcInstrumentStatusField>().InstrumentStatus == '6') {
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            trader.spi.WaitFor("OnRtnInstrumentStatus",
                               trader.spi.CountOf("OnRtnInstrumentStatus") + 1,
                               std::chrono::milliseconds(200));
        }
    };
    ASSERT_EQ(server.desk().Control("status SHFE closed"), "ok");
    for (Trader* trader : {&first, &second, &other}) {
        EXPECT_TRUE(sawClosed(*trader)) << "no closed status of SHFE";
    }
    const std::string sessions = server.desk().Control("sessions");
    // rfind with position 0 checks that the reply begins with "ok ".
    EXPECT_EQ(sessions.rfind("ok ", 0), 0u) << sessions;
    EXPECT_NE(sessions.find(":8002"), std::string::npos) << sessions;
    // The reply counts the dropped sessions: 3, one per Trader.
    ASSERT_EQ(server.desk().Control("drop all"), "ok 3");
    for (Trader* trader : {&first, &second, &other}) {
        EXPECT_TRUE(trader->spi.WaitFor("OnFrontDisconnected", 1, kWait));
    }
}

}  // namespace

namespace {

// The push lines make every notice a client must handle arrive on demand: the
// order and trade notices again, a failed cancel, and transfers of any code.
TEST_F(Venue, PushLinesReachTheSessionsThatManageTheAccount) {
    // Only two sessions here. The checks below show which pushes reach only the managing user's
    // session.
    Trader first(flow + "pa/", server, "8001", "123456");
    Trader other(flow + "pb/", server, "8002", "654321");  // manages G04 only
    ASSERT_TRUE(first.LoggedIn());
    ASSERT_TRUE(other.LoggedIn());

    // 1000001's trade that opened today's rb2510 position.
    ASSERT_EQ(server.desk().Control("push trade T000101"), "ok");
    ASSERT_TRUE(first.spi.WaitFor("OnRtnTrade", 2, kWait));  // 1000001 and M001
    const auto trade = first.spi.CallsOf("OnRtnTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_STREQ(trade.TradeID, "T000101");
    EXPECT_STREQ(trade.InvestorID, "1000001");
    EXPECT_STREQ(first.spi.CallsOf("OnRtnTrade")[1].As<CThostFtdcTradeField>().InvestorID, "M001");

    // The trade's OrderSysID drives the order push and the failed-cancel push that follow.
    const std::string sysId = trade.OrderSysID;
    ASSERT_EQ(server.desk().Control("push order " + sysId), "ok");
    ASSERT_TRUE(first.spi.WaitFor("OnRtnOrder", 2, kWait));
    const auto order = first.spi.CallsOf("OnRtnOrder")[0].As<CThostFtdcOrderField>();
    EXPECT_STREQ(order.OrderSysID, sysId.c_str());
    EXPECT_EQ(order.OrderStatus, '0');

    // A failed cancel is pushed as an answer callback carrying the given error code and text.
    ASSERT_EQ(server.desk().Control("push cancelfail " + sysId + " 26 撤单被交易所拒绝"), "ok");
    ASSERT_TRUE(first.spi.WaitFor("OnRspOrderAction", 1, kWait));
    const RecordedCall failed = first.spi.CallsOf("OnRspOrderAction")[0];
    EXPECT_EQ(failed.rspInfo.ErrorID, 26);
    EXPECT_EQ(failed.ErrorMsg(), Gbk("撤单被交易所拒绝"));
    EXPECT_STREQ(failed.As<CThostFtdcInputOrderActionField>().OrderSysID, sysId.c_str());

    // Only this transfer code raises callbacks here, and it raises two: for the account and for
    // M001.
    ASSERT_EQ(server.desk().Control("push transfer 1000001 202002 300"), "ok");
    ASSERT_EQ(server.desk().Control("push transfer 1000001 202003 300"), "ok");  // raises nothing
    ASSERT_EQ(server.desk().Control("notice end"), "ok");  // pushes leave in order
    ASSERT_TRUE(first.spi.WaitFor("OnRtnTradingNotice", 1, kWait));
    ASSERT_EQ(first.spi.CountOf("OnRtnFromFutureToBankByFuture"), 2u);  // 1000001 and M001
    EXPECT_DOUBLE_EQ(first.spi.CallsOf("OnRtnFromFutureToBankByFuture")[0]
                         .As<CThostFtdcTransferNoticeField>()
                         .Amount1,
                     300);
    // The pushed transfers go the other way, so no bank-to-future notices are raised.
    EXPECT_EQ(first.spi.CountOf("OnRtnFromBankToFutureByFuture"), 0u);

    // The other administrator heard only the notice.
    ASSERT_TRUE(other.spi.WaitFor("OnRtnTradingNotice", 1, kWait));
    // None of the account's trade, order, cancel-failure or transfer pushes reached the
    // administrator who does not manage it.
    for (const char* callback :
         {"OnRtnTrade", "OnRtnOrder", "OnRspOrderAction", "OnRtnFromFutureToBankByFuture"}) {
        EXPECT_EQ(other.spi.CountOf(callback), 0u) << callback;
    }
}

}  // namespace
