// The venue as the desk uses it: an order's life comes out as the pushes a
// counter sends (accepted, traded, cancelled; sub-account and main account),
// refusals come back for the answer, and the answers afterwards agree with
// what happened. Pushes are decoded by the client's own decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Fields.h"
#include "RecordingSpi.h"
#include "VenuePushes.h"
#include "proto/Answers.h"
#include "venue/Venue.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;
using venuetest::Decode;
using venuetest::Shape;

// Drives one Venue per test through inserts, cancels, corrections, price moves, transfers, ticks
// and answer queries. Each call returns an Outcome with an error id, its text and the pushes to
// send. Shape turns the pushes into kind:audience:account strings so their order can be compared.
// Decode and DecodeAnswers feed pushes or answer records through the client decoders into a
// RecordingSpi, which records each callback with its field struct. kDay is the trading day the
// setup declares.
const char* kDay = "20250612";

// Builds an outright contract whose product is the first two characters of the code, so cu2508
// gives cu. The same margin rates serve as both account and exchange margin.
Contract Futures(const char* exchange, const char* code, int multiplier, double tick, double pre,
                 double upper, double lower, MarginRates margin, CommissionRates commission) {
    Contract contract;
    contract.exchange = exchange;
    contract.code = code;
    contract.product = std::string(code).substr(0, 2);
    contract.multiplier = multiplier;
    contract.tick = tick;
    contract.preSettlement = pre;
    contract.upperLimit = upper;
    contract.lowerLimit = lower;
    contract.accountMargin = margin;
    contract.exchangeMargin = margin;
    contract.commission = commission;
    return contract;
}

// Accounts 1000001 and 1000002 sit under M001 with 1 000 000 and 500 000, and 1000031 sits under
// M003 with 50 000. The only starting positions are 1000001's three long copper lots.
// CommissionRates give the by-money and by-volume rates for open, close and close-today in turn.
// Copper pays 0.00005 of the amount to open or close and 0.0001 to close today; the m contracts
// pay 1.5 a lot.
VenueSetup DemoSetup() {
    VenueSetup setup;
    setup.tradingDay = kDay;
    setup.seed = 11;
    // Margin is ten percent of the amount at the settlement price, so one copper lot is 78500 × 5
    // × 0.1 = 39 250.
    const MarginRates tenth{0.1, 0, 0.1, 0};
    setup.contracts.push_back(Futures("SHFE", "cu2508", 5, 10, 78500, 83990, 73010, tenth,
                                      CommissionRates{0.00005, 0, 0.00005, 0, 0.0001, 0}));
    setup.contracts.push_back(Futures("DCE", "m2509", 10, 1, 3000, 3180, 2820, tenth,
                                      CommissionRates{0, 1.5, 0, 1.5, 0, 1.5}));
    setup.contracts.push_back(Futures("DCE", "m2601", 10, 1, 3050, 3233, 2867, tenth,
                                      CommissionRates{0, 1.5, 0, 1.5, 0, 1.5}));
    // The spread has no settlement price or limits of its own. Buying it buys leg1 and sells leg2,
    // as CombinationOrdersTradeBothLegs checks.
    Contract spread;
    spread.exchange = "DCE";
    spread.code = "SP m2509&m2601";
    spread.productClass = '3';
    spread.multiplier = 10;
    spread.tick = 1;
    spread.leg1 = "m2509";
    spread.leg2 = "m2601";
    spread.maxLimitVolume = 100;
    setup.contracts.push_back(spread);
    setup.accounts = {
        {"1000001", "M001", 1000000}, {"1000002", "M001", 500000}, {"1000031", "M003", 50000}};
    // An earlier-dated detail of 2 lots. It gives the account a position but, unlike the today
    // detail below, no order or trade in the answers.
    StartPosition earlier;
    earlier.account = "1000001";
    earlier.detail.instrument = "cu2508";
    earlier.detail.direction = kBuy;
    earlier.detail.volume = 2;
    earlier.detail.openPrice = 77800;
    earlier.detail.openDate = "20250610";
    earlier.detail.tradeId = "T000001";
    // The copy with an empty open date becomes a lot opened today. The venue lists it with a
    // finished order and trade T000101 and charges its 19.60 commission.
    StartPosition today = earlier;
    today.detail.volume = 1;
    today.detail.openPrice = 78400;
    today.detail.openDate = "";
    today.detail.tradeId = "T000101";
    setup.positions = {earlier, today};
    // The single 80% threshold appears as 80.00% in the risk record's text.
    setup.riskThresholds = {0.8};
    // At 09:00:00 SHFE instruments take status '2' and at 10:15:00 DCE ones take '3'. A Tick that
    // passes a change time pushes it.
    setup.sessions = {{"09:00:00", "SHFE", '2'}, {"10:15:00", "DCE", '3'}};
    return setup;
}

// Every ticket carries the same order ref 5, user 8001, front 1 and session 3. Tickets therefore
// differ only in account, instrument, side, offset, volume, price and price type.
OrderTicket Ticket(const char* account, const char* instrument, char direction, char offset,
                   int volume, double price, char priceType = kLimitPrice) {
    OrderTicket ticket;
    ticket.account = account;
    ticket.instrument = instrument;
    ticket.direction = direction;
    ticket.offset = offset;
    ticket.volume = volume;
    ticket.limitPrice = price;
    ticket.priceType = priceType;
    ticket.orderRef = "5";
    ticket.userId = "8001";
    ticket.frontId = 1;
    ticket.sessionId = 3;
    return ticket;
}

// DecodeAnswer takes a writable char pointer, so each record is copied with its terminating NUL
// into its own buffer that lives through the call. All records go to the same spi, so callbacks
// accumulate in record order.
void DecodeAnswers(const std::vector<std::string>& records, RecordingSpi* spi) {
    for (const std::string& text : records) {
        std::unique_ptr<char[]> record(new char[text.size() + 1]);
        std::memcpy(record.get(), text.c_str(), text.size() + 1);
        frontapi::AnswerContext context;
        context.spi = spi;
        frontapi::DecodeAnswer(record.get(), context);
    }
}

// The code passed in comes back as the second field of the answer record, as the empty answer
// A|6012|1|1999999|Y| shows. main asks for the main-account view of an id such as M001.
AnswerHead Head(int code, const std::string& account, bool main = false) {
    AnswerHead head;
    head.code = code;
    head.requestId = 1;
    head.account = account;
    head.mainAccount = main;
    return head;
}

class VenueFacade : public ::testing::Test {
  protected:
    // EXPECT_TRUE is non-fatal: an unknown instrument marks the test failed but still returns a
    // default Quote.
    Quote QuoteOf(const char* instrument) {
        Quote quote;
        EXPECT_TRUE(venue.GetQuote(instrument, &quote));
        return quote;
    }

    // A default member initializer, so each test gets its own Venue and state never carries over
    // from one test to the next.
    Venue venue{DemoSetup()};
};

TEST_F(VenueFacade, TodaysStartingPositionsComeWithTheirOrderAndTrade) {
    RecordingSpi spi;
    // Only the today detail shows up here, as one fully traded order and its trade sharing an
    // order system id. The earlier detail adds neither, yet both still count among the account's
    // two details.
    DecodeAnswers(venue.OrderAnswer(Head(6019, "1000001"), ListFilter()), &spi);
    DecodeAnswers(venue.TradeAnswer(Head(6013, "1000001"), ListFilter()), &spi);
    ASSERT_EQ(spi.CountOf("OnRspQryOrder"), 1u);
    ASSERT_EQ(spi.CountOf("OnRspQryTrade"), 1u);
    const auto order = spi.CallsOf("OnRspQryOrder")[0].As<CThostFtdcOrderField>();
    const auto trade = spi.CallsOf("OnRspQryTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_EQ(order.OrderStatus, '0');
    EXPECT_EQ(order.VolumeTraded, 1);
    EXPECT_STREQ(trade.TradeID, "T000101");
    EXPECT_STREQ(trade.OrderSysID, order.OrderSysID);
    EXPECT_DOUBLE_EQ(trade.Price, 78400);
    // Its commission is part of the day: 78400 × 5 × 0.00005.
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000001").commission, 19.60);
    EXPECT_EQ(venue.DetailsOf("1000001").size(), 2u);
}

TEST_F(VenueFacade, AnOrderThatCrossesIsAcceptedThenTradedForSubAndMainAccount) {
    // Read before inserting, because a taker trades at this quote's best ask. The buy at the 3180
    // upper limit reaches it.
    const Quote before = QuoteOf("m2509");
    const Outcome outcome =
        venue.Insert(Ticket("1000002", "m2509", kBuy, kOpen, 1, 3180), "10:00:00");
    ASSERT_TRUE(outcome.Accepted()) << outcome.errorText;
    EXPECT_FALSE(outcome.orderSysId.empty());
    EXPECT_GT(outcome.orderSequence, 0);
    // First the accepted order push, then the traded order push, then the trade. Each goes first
    // to the sub-account and then to its main account.
    EXPECT_EQ(Shape(outcome.pushes),
              (std::vector<std::string>{"O:acct:1000002", "O:main:M001", "O:acct:1000002",
                                        "O:main:M001", "T:acct:1000002", "T:main:M001"}));
    RecordingSpi spi;
    Decode(outcome.pushes, &spi);
    const std::vector<RecordedCall> calls = spi.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].name, "OnRtnOrder");
    EXPECT_EQ(calls[0].As<CThostFtdcOrderField>().OrderStatus, '3');  // queueing, accepted
    EXPECT_EQ(calls[0].As<CThostFtdcOrderField>().OrderSubmitStatus, '3');
    EXPECT_EQ(calls[2].As<CThostFtdcOrderField>().OrderStatus, '0');  // all traded
    EXPECT_EQ(calls[2].As<CThostFtdcOrderField>().VolumeTraded, 1);
    EXPECT_EQ(calls[4].name, "OnRtnTrade");
    const auto trade = calls[4].As<CThostFtdcTradeField>();
    EXPECT_DOUBLE_EQ(trade.Price, before.ask[0].price);  // a taker trades at the book's price
    EXPECT_EQ(trade.Volume, 1);
    EXPECT_STREQ(trade.OrderSysID, calls[0].As<CThostFtdcOrderField>().OrderSysID);
    EXPECT_EQ(calls[5].As<CThostFtdcTradeField>().AccountFlag, '1');
    EXPECT_STREQ(calls[5].As<CThostFtdcTradeField>().InvestorID, "M001");

    // The answers agree with the trade.
    const Funds funds = venue.FundsOf("1000002");
    EXPECT_DOUBLE_EQ(funds.commission, 1.50);
    EXPECT_DOUBLE_EQ(funds.margin, 3000);  // 3000 × 10 × 10%
    // The order filled in full at once, so nothing stays frozen.
    EXPECT_DOUBLE_EQ(funds.frozenMargin, 0);
    const std::vector<PositionRow> rows = venue.PositionsOf("1000002");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].volume, 1);
    EXPECT_EQ(rows[0].todayVolume, 1);
    EXPECT_DOUBLE_EQ(rows[0].openAverage, before.ask[0].price);
    // A main account's list includes trades of every sub-account under it. Index 1 is this fill
    // because the starting trade was listed first.
    const std::vector<Trade> trades = venue.TradesOf("M001");
    ASSERT_EQ(trades.size(), 2u);  // the starting trade of 1000001 and this one
    EXPECT_EQ(trades[1].account, "1000002");
}

TEST_F(VenueFacade, AQueuedOrderTradesWhenThePriceComesToIt) {
    // Selling at 3050, above the settlement price, does not reach the bid and rests. Only the two
    // accepted pushes go out.
    const Outcome placed =
        venue.Insert(Ticket("1000002", "m2509", kSell, kOpen, 2, 3050), "10:00:00");
    ASSERT_TRUE(placed.Accepted());
    EXPECT_EQ(Shape(placed.pushes), (std::vector<std::string>{"O:acct:1000002", "O:main:M001"}));
    const std::vector<Order> orders = venue.OrdersOf("1000002");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].Working());
    // Frozen at the settlement price: 3000 × 2 × 10 × 10%, and 2 × 1.5 commission.
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").frozenMargin, 6000);
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").frozenCommission, 3);
    // No position exists until a fill.
    EXPECT_EQ(venue.PositionsOf("1000002").size(), 0u);

    // Moving the last price to 3060 lets the resting sell trade. SetPrice returns an Outcome whose
    // pushes carry the fills.
    const Outcome moved = venue.SetPrice("m2509", 3060, "10:00:05");
    ASSERT_TRUE(moved.Accepted());
    RecordingSpi spi;
    Decode(moved.pushes, &spi);
    ASSERT_GE(spi.CountOf("OnRtnTrade"), 2u);  // sub-account and main account
    const auto trade = spi.CallsOf("OnRtnTrade")[0].As<CThostFtdcTradeField>();
    EXPECT_DOUBLE_EQ(trade.Price, 3050);  // a resting order trades at its own price
    const auto last = spi.CallsOf("OnRtnOrder").back().As<CThostFtdcOrderField>();
    // The last order push and the stored order are tied to the trade's volume rather than to a
    // fixed 2.
    EXPECT_EQ(last.VolumeTraded, trade.Volume);
    EXPECT_EQ(venue.OrdersOf("1000002")[0].traded, trade.Volume);
}

TEST_F(VenueFacade, RefusalsComeBackForTheAnswer) {
    struct Case {
        const char* name;
        OrderTicket ticket;
        int errorId;
        const char* text;
    };
    // 1000001 holds 2 earlier and 1 today copper lots long. A close of 3 exceeds the 2 earlier
    // lots that kClose reaches on SHFE. A close-today of 2 exceeds the 1 today lot. A buy close
    // finds no short lots. 78505 is off the 10 tick, and 3181 is one above the 3180 upper limit.
    const Case cases[] = {
        {"unknown account", Ticket("1999999", "m2509", kBuy, kOpen, 1, 3000), kErrorNoAccount,
         kTextNoAccount},
        {"unknown instrument", Ticket("1000002", "zz0000", kBuy, kOpen, 1, 3000), kErrorNotTradable,
         kTextNotTradable},
        {"no volume", Ticket("1000002", "m2509", kBuy, kOpen, 0, 3000), kErrorBadVolume,
         kTextBadVolume},
        {"off the tick", Ticket("1000002", "cu2508", kBuy, kOpen, 1, 78505), kErrorOffTick,
         kTextOffTick},
        {"no price", Ticket("1000002", "cu2508", kBuy, kOpen, 1, 0), kErrorBadPrice, kTextBadPrice},
        {"above the limit", Ticket("1000002", "m2509", kBuy, kOpen, 1, 3181), kErrorOutsideLimits,
         kTextOutsideLimits},
        {"close more than held", Ticket("1000001", "cu2508", kSell, kClose, 3, 78500),
         kErrorOverClose, kTextOverClose},
        {"close today more than today's", Ticket("1000001", "cu2508", kSell, kCloseToday, 2, 78500),
         kErrorOverCloseToday, kTextOverCloseToday},
        {"close the wrong side", Ticket("1000001", "cu2508", kBuy, kClose, 1, 78500),
         kErrorOverClose, kTextOverClose},
        // 50 000 buys one lot of copper (39 250 margin) but not two.
        {"not enough money", Ticket("1000031", "cu2508", kBuy, kOpen, 2, 78500), kErrorNoFunds,
         kTextNoFunds},
    };
    // Every refusal comes back in the Outcome with its id and text, and with no pushes at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = venue.Insert(c.ticket, "10:00:00");
        EXPECT_EQ(outcome.errorId, c.errorId);
        EXPECT_EQ(outcome.errorText, c.text);
        EXPECT_TRUE(outcome.pushes.empty());
    }
    // No refused insert left an order behind. 1000031 can still buy one lot at the 73010 lower
    // limit: margin is the 39 250 taken at the 78500 settlement price, and 73010 × 5 × 0.00005 ≈
    // 18.25 is frozen as commission, which fits in 50 000.
    EXPECT_TRUE(venue.OrdersOf("1000031").empty());
    EXPECT_TRUE(
        venue.Insert(Ticket("1000031", "cu2508", kBuy, kOpen, 1, 73010), "10:00:00").Accepted());
}

TEST_F(VenueFacade, CancelsOfQueuedTradedAndUnknownOrders) {
    // The buy at 2900 rests below the market, while the one at the 3180 limit trades at once. That
    // leaves one working order and one traded order.
    ASSERT_TRUE(
        venue.Insert(Ticket("1000002", "m2509", kBuy, kOpen, 1, 2900), "10:00:00").Accepted());
    ASSERT_TRUE(
        venue.Insert(Ticket("1000002", "m2509", kBuy, kOpen, 1, 3180), "10:00:01").Accepted());
    const std::vector<Order> orders = venue.OrdersOf("1000002");
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_TRUE(orders[0].Working());
    ASSERT_EQ(orders[1].status, kStatusTraded);

    CancelTicket cancel;
    cancel.account = "1000002";
    cancel.sysId = orders[0].sysId;
    cancel.callRequestId = 33;
    // The second argument is the session any refusal notice goes to (7 here). callRequestId comes
    // back as that notice's request id.
    Outcome queued = venue.Cancel(cancel, 7, "10:01:00");
    ASSERT_TRUE(queued.Accepted());
    EXPECT_EQ(Shape(queued.pushes), (std::vector<std::string>{"O:acct:1000002", "O:main:M001"}));
    RecordingSpi spi;
    Decode(queued.pushes, &spi);
    const auto cancelled = spi.CallsOf("OnRtnOrder")[0].As<CThostFtdcOrderField>();
    EXPECT_EQ(cancelled.OrderStatus, '5');
    EXPECT_STREQ(cancelled.CancelTime, "10:01:00");
    // Cancelling releases the order's frozen margin.
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").frozenMargin, 0);

    // A traded order: the request is taken, the refusal comes as a notice to the session.
    cancel.sysId.clear();
    cancel.frontId = 1;
    cancel.sessionId = 3;
    cancel.orderRef = "5";  // both orders share it; the first match is the cancelled one
    cancel.sysId = orders[1].sysId;
    // Callers must read the session push, not errorId, to learn this cancel failed.
    Outcome traded = venue.Cancel(cancel, 7, "10:01:01");
    ASSERT_TRUE(traded.Accepted());
    ASSERT_EQ(traded.pushes.size(), 1u);
    EXPECT_EQ(traded.pushes[0].audience, Push::kSession);
    EXPECT_EQ(traded.pushes[0].session, 7);
    spi.Clear();
    Decode(traded.pushes, &spi);
    const RecordedCall failed = spi.CallsOf("OnRspOrderAction").at(0);
    EXPECT_EQ(failed.requestID, 33);
    EXPECT_EQ(failed.rspInfo.ErrorID, kErrorCancelTraded);
    EXPECT_EQ(failed.ErrorMsg(), kTextCancelTraded);
    // The notice carries the instrument of the stored order.
    EXPECT_STREQ(failed.As<CThostFtdcInputOrderActionField>().InstrumentID, "m2509");

    // Cancelling the cancelled one again is refused the same way; an unknown
    // order (or one of another account) in the answer.
    cancel.sysId = orders[0].sysId;
    spi.Clear();
    Decode(venue.Cancel(cancel, 7, "10:01:02").pushes, &spi);
    EXPECT_EQ(spi.CallsOf("OnRspOrderAction").at(0).rspInfo.ErrorID, kErrorCancelCancelled);
    cancel.sysId = "999999";
    // An unknown system number is refused in the Outcome itself rather than by a push.
    EXPECT_EQ(venue.Cancel(cancel, 7, "10:01:03").errorId, kErrorOrderNotFound);
    cancel.sysId = orders[0].sysId;
    cancel.account = "1000001";
    // An existing order of 1000002, looked up under 1000001, is treated as unknown.
    EXPECT_EQ(venue.Cancel(cancel, 7, "10:01:04").errorId, kErrorOrderNotFound);
    // By front, session and reference when no system number is given.
    ASSERT_TRUE(
        venue.Insert(Ticket("1000031", "m2509", kSell, kOpen, 1, 3100), "10:02:00").Accepted());
    // With no sysId the cancel matches on front 1, session 3 and reference 5 within 1000031, which
    // has only this order.
    CancelTicket byRef;
    byRef.frontId = 1;
    byRef.sessionId = 3;
    byRef.orderRef = "5";
    byRef.account = "1000031";
    EXPECT_TRUE(venue.Cancel(byRef, 7, "10:02:01").Accepted());
    EXPECT_EQ(venue.OrdersOf("1000031")[0].status, kStatusCancelled);
}

// With a history bound, an account keeps its newest finished orders and their
// trades; working orders stay whatever their age, other accounts are untouched.
TEST(VenueHistory, OnlyTheNewestFinishedOrdersAndTheirTradesAreKept) {
    VenueSetup setup = DemoSetup();
    // Each account keeps at most its two newest finished orders.
    setup.keepFinishedOrders = 2;
    Venue venue(setup);
    const Outcome resting =
        venue.Insert(Ticket("1000002", "m2509", kBuy, kOpen, 1, 2900), "10:00:00");
    ASSERT_TRUE(resting.Accepted());
    std::vector<std::string> traded;
    // Four buys at the upper limit each trade at once and finish. The growing seconds in the time
    // keep them in order.
    for (int i = 0; i < 4; ++i) {
        const Outcome outcome = venue.Insert(Ticket("1000002", "m2509", kBuy, kOpen, 1, 3180),
                                             "10:00:0" + std::to_string(i + 1));
        ASSERT_TRUE(outcome.Accepted()) << outcome.errorText;
        traded.push_back(outcome.orderSysId);
    }

    // The working order comes first, then the two newest finished ones. traded[0] and traded[1]
    // and their trades are gone.
    const std::vector<Order> orders = venue.OrdersOf("1000002");
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].sysId, resting.orderSysId);
    EXPECT_TRUE(orders[0].Working());
    EXPECT_EQ(orders[1].sysId, traded[2]);
    EXPECT_EQ(orders[2].sysId, traded[3]);
    std::vector<std::string> tradeOrders;
    for (const Trade& trade : venue.TradesOf("1000002")) {
        tradeOrders.push_back(trade.orderSysId);
    }
    EXPECT_EQ(tradeOrders, (std::vector<std::string>{traded[2], traded[3]}));
    // The answers say the same; the position and the funds keep every trade.
    RecordingSpi spi;
    DecodeAnswers(venue.OrderAnswer(Head(6019, "1000002"), ListFilter()), &spi);
    DecodeAnswers(venue.TradeAnswer(Head(6013, "1000002"), ListFilter()), &spi);
    EXPECT_EQ(spi.CountOf("OnRspQryOrder"), 3u);
    EXPECT_EQ(spi.CountOf("OnRspQryTrade"), 2u);
    ASSERT_EQ(venue.PositionsOf("1000002").size(), 1u);
    EXPECT_EQ(venue.PositionsOf("1000002")[0].volume, 4);
    // Four lots at 1.5 each make 6.0, so forgotten orders still count.
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").commission, 6.0);
    // A forgotten order is unknown to a cancel; the other accounts keep theirs.
    CancelTicket cancel;
    cancel.account = "1000002";
    cancel.sysId = traded[0];
    EXPECT_EQ(venue.Cancel(cancel, 7, "10:01:00").errorId, kErrorOrderNotFound);
    // 1000001 keeps its single starting order and trade because the bound applies per account.
    EXPECT_EQ(venue.TradesOf("1000001").size(), 1u);
    EXPECT_EQ(venue.OrdersOf("1000001").size(), 1u);

    // Closing three of the four lots closes three details; the two newest
    // closed ones stay listed beside the open one, the position is still one lot.
    for (int i = 0; i < 3; ++i) {
        // Selling at the 2820 lower limit crosses the bid, and each sale closes one lot.
        ASSERT_TRUE(venue.Insert(Ticket("1000002", "m2509", kSell, kClose, 1, 2820), "10:02:00")
                        .Accepted());
    }
    const std::vector<Detail> details = venue.DetailsOf("1000002");
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].volume, 0);
    EXPECT_EQ(details[1].volume, 0);
    EXPECT_EQ(details[2].volume, 1);
    EXPECT_EQ(venue.PositionsOf("1000002")[0].volume, 1);
    // Still three orders: the resting one plus the two newest finished, which are now two of the
    // closes.
    EXPECT_EQ(venue.OrdersOf("1000002").size(), 3u);
}

TEST_F(VenueFacade, ACorrectionBooksAVirtualTrade) {
    PatchTicket patch;
    patch.account = "1000001";
    patch.instrument = "cu2508";
    patch.direction = kSell;
    patch.offset = kClose;
    patch.price = 78600;
    patch.volume = 1;
    patch.orderRef = "9";
    // Patch books a trade with no order, so only trade pushes go out, to the sub-account and then
    // the main account.
    Outcome outcome = venue.Patch(patch, "10:03:00");
    ASSERT_TRUE(outcome.Accepted()) << outcome.errorText;
    EXPECT_EQ(Shape(outcome.pushes), (std::vector<std::string>{"T:acct:1000001", "T:main:M001"}));
    RecordingSpi spi;
    Decode(outcome.pushes, &spi);
    const auto trade = spi.CallsOf("OnRtnTrade").at(0).As<CThostFtdcTradeField>();
    // The close offset appears as '1' in the trade push, and the given order ref is carried
    // through.
    EXPECT_EQ(trade.OffsetFlag, '1');
    EXPECT_DOUBLE_EQ(trade.Price, 78600);
    EXPECT_STREQ(trade.OrderRef, "9");
    const Funds funds = venue.FundsOf("1000001");
    EXPECT_DOUBLE_EQ(funds.closeProfit, 500);              // (78600 − 78500) × 5
    EXPECT_DOUBLE_EQ(funds.commission, 19.60 + 19.65);     // the start trade and the correction
    EXPECT_EQ(venue.PositionsOf("1000001")[0].volume, 1);  // one earlier lot left

    // Its own commission when one is given; an open adds a position.
    patch.offset = kOpen;
    patch.direction = kBuy;
    patch.volume = 3;
    // Given commissions replace the rates: base 10 plus extra 2.5 is charged as 12.5 for the 3
    // lots.
    patch.baseCommission = 10;
    patch.extraCommission = 2.5;
    ASSERT_TRUE(venue.Patch(patch, "10:03:01").Accepted());
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000001").commission, 19.60 + 19.65 + 12.5);
    EXPECT_EQ(venue.PositionsOf("1000001")[1].volume, 4);  // today's: 1 + 3

    patch.offset = kClose;
    patch.direction = kSell;
    patch.volume = 2;
    // Only 1 earlier lot is left to close, so a close of 2 is refused in the Outcome.
    EXPECT_EQ(venue.Patch(patch, "10:03:02").errorId, kErrorOverClose);
    patch.volume = 0;
    EXPECT_EQ(venue.Patch(patch, "10:03:02").errorId, kErrorBadVolume);
    patch.volume = 1;
    patch.price = 0;
    EXPECT_EQ(venue.Patch(patch, "10:03:02").errorId, kErrorBadPrice);
    patch.price = 1;
    // The spread cannot be patched, even with a valid price and volume.
    patch.instrument = "SP m2509&m2601";
    EXPECT_EQ(venue.Patch(patch, "10:03:02").errorId, kErrorNotTradable);
}

TEST_F(VenueFacade, CombinationOrdersTradeBothLegs) {
    const Quote spread = QuoteOf("SP m2509&m2601");
    // The ask must offer volume, or the buy would rest instead of trading.
    ASSERT_GT(spread.ask[0].volume, 0);
    const Outcome outcome = venue.Insert(
        Ticket("1000002", "SP m2509&m2601", kBuy, kOpen, 1, spread.ask[0].price), "10:04:00");
    ASSERT_TRUE(outcome.Accepted()) << outcome.errorText;
    RecordingSpi spi;
    Decode(outcome.pushes, &spi);
    const std::vector<RecordedCall> trades = spi.CallsOf("OnRtnTrade");
    // The buy fills and yields four trades.
    ASSERT_EQ(trades.size(), 4u);  // two legs, each for the sub-account and the main account
    const auto near = trades[0].As<CThostFtdcTradeField>();
    const auto far = trades[2].As<CThostFtdcTradeField>();
    EXPECT_STREQ(near.InstrumentID, "m2509");
    // Buying the spread buys the near leg ('0') and sells the far leg ('1').
    EXPECT_EQ(near.Direction, '0');
    EXPECT_EQ(near.TradeType, '4');
    EXPECT_STREQ(far.InstrumentID, "m2601");
    EXPECT_EQ(far.Direction, '1');
    // The leg prices differ by exactly the spread price that was paid.
    EXPECT_DOUBLE_EQ(near.Price - far.Price, spread.ask[0].price);
    EXPECT_EQ(spi.CallsOf("OnRtnOrder").back().As<CThostFtdcOrderField>().OrderStatus, '0');

    spi.Clear();
    // One record per leg, tied together by a shared combination trade id and numbered by LegID.
    DecodeAnswers(venue.CombinedDetailAnswer(Head(6036, "1000002"), ""), &spi);
    const std::vector<RecordedCall> legs = spi.CallsOf("OnRspQryInvestorPositionCombineDetail");
    ASSERT_EQ(legs.size(), 2u);
    const auto first = legs[0].As<CThostFtdcInvestorPositionCombineDetailField>();
    const auto second = legs[1].As<CThostFtdcInvestorPositionCombineDetailField>();
    EXPECT_STREQ(first.CombInstrumentID, "SP m2509&m2601");
    EXPECT_STREQ(first.ComTradeID, second.ComTradeID);
    EXPECT_EQ(first.LegID, 0);
    EXPECT_EQ(second.LegID, 1);
    // Only the far leg (the larger margin) is charged: 3050 × 10 × 10%.
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").margin, 3050);
    // The held combination can be sold back to close as one lot.
    EXPECT_EQ(venue.MaxVolume("1000002", "SP m2509&m2601", kSell, kClose, '1'), 1);
}

TEST_F(VenueFacade, ARiskRecordWhenTheDegreeCrossesItsThreshold) {
    // 50 000 in equity; one lot of copper is 39 250 margin: 78.5%, below 80%.
    ASSERT_TRUE(
        venue.Insert(Ticket("1000031", "cu2508", kBuy, kOpen, 1, 83990), "10:05:00").Accepted());
    // A withdrawal pushes the degree over 80%.
    const Funds funds = venue.FundsOf("1000031");
    // The buy at the upper limit leaves the degree under 0.8, so no risk push has gone out yet.
    ASSERT_LT(funds.riskDegree, 0.8);
    // Withdrawing down to margin / 0.85 lifts the degree to about 0.85. floor withdraws slightly
    // less, so the degree lands just under 0.85, still above the 0.8 threshold.
    const double amount = funds.balance - funds.margin / 0.85;
    const Outcome out = venue.Withdraw("1000031", std::floor(amount), "10:05:02");
    ASSERT_TRUE(out.Accepted()) << out.errorText;
    EXPECT_EQ(Shape(out.pushes),
              (std::vector<std::string>{"B:acct:1000031", "B:main:M003", "R:acct:1000031"}));
    RecordingSpi spi;
    Decode(out.pushes, &spi);
    const auto risk = spi.CallsOf("OnRtnRiskRecord").at(0).As<CThostFtdcRiskRecordField>();
    EXPECT_STREQ(risk.InvestorID, "1000031");
    // rfind at position 0 checks that the message starts with kTextRiskDegree.
    EXPECT_EQ(std::string(risk.RiskMessage).rfind(kTextRiskDegree, 0), 0u);
    EXPECT_NE(std::string(risk.RiskMessage).find("80.00%"), std::string::npos);
    const auto transfer =
        spi.CallsOf("OnRtnFromFutureToBankByFuture").at(0).As<CThostFtdcTransferNoticeField>();
    EXPECT_DOUBLE_EQ(transfer.Amount1, std::floor(amount));
    // Once is enough until the degree falls back.
    Outcome again = venue.PushRisk("1000031", "\xB2\xE2\xCA\xD4", "10:05:03");
    ASSERT_TRUE(again.Accepted());
    EXPECT_EQ(Shape(again.pushes), std::vector<std::string>{"R:acct:1000031"});
    EXPECT_EQ(venue.PushRisk("1999999", "x", "10:05:03").errorId, kErrorNoAccount);
}

TEST_F(VenueFacade, DepositsAndWithdrawalsArePushedAndCounted) {
    Outcome in = venue.Deposit("1000002", 5000, "10:06:00");
    ASSERT_TRUE(in.Accepted());
    RecordingSpi spi;
    Decode(in.pushes, &spi);
    const auto sub =
        spi.CallsOf("OnRtnFromBankToFutureByFuture").at(0).As<CThostFtdcTransferNoticeField>();
    const auto main =
        spi.CallsOf("OnRtnFromBankToFutureByFuture").at(1).As<CThostFtdcTransferNoticeField>();
    EXPECT_STREQ(sub.AccountID, "1000002");
    EXPECT_DOUBLE_EQ(sub.Amount1, 5000);
    // Amount3 is the balance after the transfer: 500 000 + 5000.
    EXPECT_DOUBLE_EQ(sub.Amount3, 505000);
    EXPECT_EQ(main.AccountFlag, '1');
    EXPECT_STREQ(main.AccountID, "M001");
    // The main account's figure sums its sub-accounts: 1 000 000 + 505 000.
    EXPECT_DOUBLE_EQ(main.Amount3, 1505000);
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000002").balance, 505000);
    // 600 000 exceeds the 505 000 available.
    EXPECT_EQ(venue.Withdraw("1000002", 600000, "10:06:01").errorId, kErrorNoWithdrawable);
    EXPECT_EQ(venue.Deposit("1000002", 0, "10:06:01").errorId != 0, true);
    // M001 is a main account, and transfers are refused for it as an unknown account.
    EXPECT_EQ(venue.Deposit("M001", 1, "10:06:01").errorId, kErrorNoAccount);
}

TEST_F(VenueFacade, TicksMoveQuotesAndBringSessionChanges) {
    // The first tick sets the clock just before the 09:00 change, so the next tick crosses it and
    // pushes one status to all.
    venue.Tick("08:59:59");
    const std::vector<Push> opening = venue.Tick("09:00:00");
    ASSERT_EQ(Shape(opening), std::vector<std::string>{"S:all:"});
    RecordingSpi spi;
    Decode(opening, &spi);
    const auto status =
        spi.CallsOf("OnRtnInstrumentStatus").at(0).As<CThostFtdcInstrumentStatusField>();
    EXPECT_STREQ(status.ExchangeID, "SHFE");
    EXPECT_EQ(status.InstrumentStatus, '2');
    const std::vector<Push> skipped = venue.Tick("11:00:00");  // passes 10:15 too
    ASSERT_EQ(Shape(skipped), std::vector<std::string>{"S:all:"});
    // Ticks also refresh quotes, which then carry an update time.
    EXPECT_NE(QuoteOf("cu2508").updateTime, "");
    EXPECT_EQ(venue.PushStatus("NOPE", '2', "11:00:01").errorId, kErrorNotTradable);
    // An explicit status for a known exchange is broadcast to all sessions.
    EXPECT_EQ(Shape(venue.PushStatus("DCE", '4', "11:00:01").pushes),
              std::vector<std::string>{"S:all:"});
    EXPECT_EQ(Shape(venue.PushNotice("\xB2\xE2\xCA\xD4", "11:00:02")),
              std::vector<std::string>{"M:all:"});
}

// A risk-control notice names its account (sub-account or main account) in
// the trading notice; an account the desk does not have is refused.
TEST_F(VenueFacade, AlertsNameTheirAccount) {
    EXPECT_EQ(venue.PushAlert("1999999", "x", "11:00:03").errorId, kErrorNoAccount);
    // A sub-account and a main account are both accepted. The notice carries the id as given and
    // the call's time as its send time.
    for (const char* account : {"1000001", "M001"}) {
        const Outcome alert = venue.PushAlert(account, "\xB2\xE2\xCA\xD4", "11:00:03");
        ASSERT_TRUE(alert.Accepted());
        ASSERT_EQ(Shape(alert.pushes), std::vector<std::string>{"M:all:"});
        RecordingSpi spi;
        Decode(alert.pushes, &spi);
        const auto notice =
            spi.CallsOf("OnRtnTradingNotice").at(0).As<CThostFtdcTradingNoticeInfoField>();
        EXPECT_STREQ(notice.InvestorID, account);
        EXPECT_STREQ(notice.SendTime, "11:00:03");
        EXPECT_STREQ(notice.FieldContent, "\xB2\xE2\xCA\xD4");
    }
}

TEST_F(VenueFacade, AnswersOfSubAndMainAccounts) {
    RecordingSpi spi;
    // The main-account view of M001: PreBalance is 1 000 000 + 500 000, and AccountFlag is '1'.
    DecodeAnswers(venue.FundsAnswer(Head(6012, "M001", true)), &spi);
    // Limited to cu2508, which on SHFE yields an earlier row and a today row. Only the last record
    // is flagged isLast.
    DecodeAnswers(venue.PositionAnswer(Head(6014, "1000001"), "cu2508"), &spi);
    DecodeAnswers(venue.DetailAnswer(Head(6035, "1000001"), ""), &spi);
    // An empty instrument lists the quotes of every contract.
    DecodeAnswers(venue.QuoteAnswer(Head(6017, "8001"), ""), &spi);
    const auto funds =
        spi.CallsOf("OnRspQryTradingAccount").at(0).As<CThostFtdcTradingAccountField>();
    EXPECT_EQ(funds.AccountFlag, '1');
    EXPECT_DOUBLE_EQ(funds.PreBalance, 1500000);
    const std::vector<RecordedCall> positions = spi.CallsOf("OnRspQryInvestorPosition");
    ASSERT_EQ(positions.size(), 2u);  // earlier and today's on SHFE
    EXPECT_FALSE(positions[0].isLast);
    EXPECT_TRUE(positions[1].isLast);
    EXPECT_EQ(positions[0].As<CThostFtdcInvestorPositionField>().PositionDate, '2');
    EXPECT_EQ(positions[1].As<CThostFtdcInvestorPositionField>().PositionDate, '1');
    EXPECT_EQ(positions[1].As<CThostFtdcInvestorPositionField>().TodayPosition, 1);
    EXPECT_EQ(spi.CountOf("OnRspQryInvestorPositionDetail"), 2u);
    EXPECT_EQ(spi.CountOf("OnRspQryDepthMarketData"), 4u);  // three outrights and the spread
    // An unknown account gets an empty answer.
    EXPECT_EQ(venue.FundsAnswer(Head(6012, "1999999")),
              std::vector<std::string>{"A|6012|1|1999999|Y|"});
    EXPECT_TRUE(venue.HasMainAccount("M001"));
    EXPECT_TRUE(venue.HasSubAccount("1000001"));
    // Each sub-account maps to the main account it was set up under.
    EXPECT_EQ(venue.MainAccountOf("1000031"), "M003");

    ListFilter filter;
    filter.instrument = "cu2508";
    filter.timeFrom = "09:30:00";
    // No trade of 1000001 passes this filter, so the answer is the lone empty record.
    EXPECT_EQ(venue.TradeAnswer(Head(6013, "1000001"), filter).size(), 1u);
    EXPECT_EQ(venue.TradeAnswer(Head(6013, "1000001"), filter)[0], "A|6013|1|1000001|Y|");
}

TEST_F(VenueFacade, MaximumVolumes) {
    // Selling to close reaches only the 2 earlier lots on SHFE, and close-today only the 1 today
    // lot. Buying to close finds no short lots.
    EXPECT_EQ(venue.MaxVolume("1000001", "cu2508", kSell, kClose, '1'), 2);
    EXPECT_EQ(venue.MaxVolume("1000001", "cu2508", kSell, kCloseToday, '1'), 1);
    EXPECT_EQ(venue.MaxVolume("1000001", "cu2508", kBuy, kClose, '1'), 0);
    // 50 000 over one lot's 39 250 margin and about 19.6 commission.
    EXPECT_EQ(venue.MaxVolume("1000031", "cu2508", kBuy, kOpen, '1'), 1);
    // An unknown instrument gives 0 rather than an error.
    EXPECT_EQ(venue.MaxVolume("1000031", "zz0000", kBuy, kOpen, '1'), 0);
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
