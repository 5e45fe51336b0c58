// The administration lines that steer the venue for tests: a quote put and
// held still, limit orders kept queued and filled on command, cancels refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeskHarness.h"
#include "venue/SteeringCommand.h"
#include "venue/TradingCommand.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using tradesim::venue::ParseSteering;
using tradesim::venue::SteeringCommand;
using tradesim::venue::TradingCommand;

// Tests the venue's text command lines and their effects on a simulated trading desk. Two table
// tests parse steering lines (quote, hold, queue, fill, refusecancel) and trading lines (order,
// cancel): a row either fills the command's fields or fails with an error starting "usage: ". The
// VenueSteering fixture logs in as 8001 on a DeskHarness before each test. It sends lines through
// desk().Control, moves time with Tick, and reads quotes, orders, trades and funds back through
// numbered request codes. Steering lines change how later orders, ticks and cancels are handled,
// so each test steers before it places or cancels the orders it checks.
TEST(VenueSteeringSyntax, Lines) {
    // One row per line; the fields after ok are compared only when ok is true, so the values in
    // refused rows are never read.
    struct Case {
        const char* line;
        bool ok;
        SteeringCommand::Verb verb;
        std::string target;
        // These map onto command.quote; fields a line does not give stay 0, as the two-price rows
        // show for last and both limits.
        double bid, ask, last, upper, lower;
        bool on;
        int lots;
        std::string text;
    };
    // A quote takes two, three or five prices: three adds last, five adds upper and lower limits,
    // and one or four prices are refused. An ask of 0 is accepted but -1 and "x" are not. "fill N"
    // leaves lots at 0, while an explicit 0 is refused. The words after "refusecancel next N" land
    // in text, inner space kept.
    const Case cases[] = {
        {"quote rb2510 3040 3041", true, SteeringCommand::kQuote, "rb2510", 3040, 3041, 0, 0, 0,
         false, 0, ""},
        {"quote rb2510 3040 0 3040", true, SteeringCommand::kQuote, "rb2510", 3040, 0, 3040, 0, 0,
         false, 0, ""},
        {"quote rb2510 3040 3041 3041 3100 3000", true, SteeringCommand::kQuote, "rb2510", 3040,
         3041, 3041, 3100, 3000, false, 0, ""},
        {"quote rb2510 3040", false, SteeringCommand::kQuote, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"quote rb2510 3040 3041 3041 3100", false, SteeringCommand::kQuote, "", 0, 0, 0, 0, 0,
         false, 0, ""},
        {"quote rb2510 -1 3041", false, SteeringCommand::kQuote, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"quote rb2510 x 3041", false, SteeringCommand::kQuote, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"hold rb2510 on", true, SteeringCommand::kHold, "rb2510", 0, 0, 0, 0, 0, true, 0, ""},
        {"hold rb2510 off", true, SteeringCommand::kHold, "rb2510", 0, 0, 0, 0, 0, false, 0, ""},
        {"hold rb2510 yes", false, SteeringCommand::kHold, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"queue rb2510 on", true, SteeringCommand::kQueue, "rb2510", 0, 0, 0, 0, 0, true, 0, ""},
        {"queue rb2510", false, SteeringCommand::kQueue, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"fill 12", true, SteeringCommand::kFill, "12", 0, 0, 0, 0, 0, false, 0, ""},
        {"fill 12 3", true, SteeringCommand::kFill, "12", 0, 0, 0, 0, 0, false, 3, ""},
        {"fill 12 0", false, SteeringCommand::kFill, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"fill", false, SteeringCommand::kFill, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"refusecancel next 2", true, SteeringCommand::kRefuseCancel, "", 0, 0, 0, 0, 0, false, 2,
         ""},
        {"refusecancel next 1 交易所 拒绝撤单", true, SteeringCommand::kRefuseCancel, "", 0, 0, 0,
         0, 0, false, 1, "交易所 拒绝撤单"},
        {"refusecancel order 17", true, SteeringCommand::kRefuseCancel, "17", 0, 0, 0, 0, 0, false,
         0, ""},
        {"refusecancel off", true, SteeringCommand::kRefuseCancel, "", 0, 0, 0, 0, 0, false, 0, ""},
        {"refusecancel next 0", false, SteeringCommand::kRefuseCancel, "", 0, 0, 0, 0, 0, false, 0,
         ""},
        {"refusecancel order", false, SteeringCommand::kRefuseCancel, "", 0, 0, 0, 0, 0, false, 0,
         ""},
    };
    // Every row, even a malformed one like a bare "fill", must be recognised as a steering line
    // first, so recognition does not depend on the line parsing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh command and error per row keep values from an earlier row out of this row's
        // checks.
        SteeringCommand command;
        std::string error;
        ASSERT_TRUE(tradesim::venue::IsSteeringLine(c.line));
        EXPECT_EQ(ParseSteering(c.line, &command, &error), c.ok);
        if (!c.ok) {
            // rfind with position 0 only matches at the start, so this is a starts-with test on
            // the error text.
            EXPECT_EQ(error.rfind("usage: ", 0), 0u);
            continue;
        }
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.target, c.target);
        EXPECT_DOUBLE_EQ(command.quote.bid, c.bid);
        EXPECT_DOUBLE_EQ(command.quote.ask, c.ask);
        EXPECT_DOUBLE_EQ(command.quote.last, c.last);
        EXPECT_DOUBLE_EQ(command.quote.upperLimit, c.upper);
        EXPECT_DOUBLE_EQ(command.quote.lowerLimit, c.lower);
        EXPECT_EQ(command.on, c.on);
        EXPECT_EQ(command.lots, c.lots);
        EXPECT_EQ(command.text, c.text);
    }
    // "price" is not a steering verb, and an empty line is recognised as nothing.
    EXPECT_FALSE(tradesim::venue::IsSteeringLine("price rb2510 3040"));
    EXPECT_FALSE(tradesim::venue::IsSteeringLine(""));
}

// Lots and prices are only read: their limits are the service's refusals.
TEST(VenueTradingSyntax, Lines) {
    // Rows hold the expected command for lines that parse; the fields of refused rows are ignored.
    struct Case {
        const char* line;
        bool ok;
        TradingCommand::Verb verb;
        std::string account, instrument;
        // As the rows show, buy is '0' and sell '1'; open is '0', close '1' and closetoday '2'.
        char direction, offset;
        int lots;
        TradingCommand::PriceKind priceKind;
        double price;
        std::string order;
    };
    // Short aliases keep the rows readable.
    const TradingCommand::PriceKind given = TradingCommand::kGivenPrice;
    const TradingCommand::Verb order = TradingCommand::kOrder;
    // Leading, trailing and tab whitespace is tolerated, and verbs must be lower case. Lots of 0
    // or -3 parse because limits are checked later by the desk. "upper" and "lower" set the price
    // kind and leave price at 0. An instrument may contain a space, and a negative price parses
    // for it. Fractional or out-of-range lots and a nan price are refused, and cancel takes
    // exactly one order number.
    const Case cases[] = {
        {"order 1000004 rb2510 buy open 2 3040", true, order, "1000004", "rb2510", '0', '0', 2,
         given, 3040, ""},
        {"  order\t1000004 rb2510 sell closetoday 1 3040.5 ", true, order, "1000004", "rb2510", '1',
         '2', 1, given, 3040.5, ""},
        {"order 1000004 rb2510 sell close 0 upper", true, order, "1000004", "rb2510", '1', '1', 0,
         TradingCommand::kUpperLimit, 0, ""},
        {"order 1000004 rb2510 buy open -3 lower", true, order, "1000004", "rb2510", '0', '0', -3,
         TradingCommand::kLowerLimit, 0, ""},
        {"order 1000002 SP m2509&m2601 buy open 1 -50", true, order, "1000002", "SP m2509&m2601",
         '0', '0', 1, given, -50, ""},
        {"cancel 100007", true, TradingCommand::kCancel, "", "", '0', '0', 0, given, 0, "100007"},
        {"order 1000004 rb2510 hold open 1 3040", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 BUY open 1 3040", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 buy reverse 1 3040", false, order, "", "", '0', '0', 0, given, 0,
         ""},
        {"order 1000004 rb2510 buy open one 3040", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 buy open 1.5 3040", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 buy open 99999999999 3040", false, order, "", "", '0', '0', 0, given,
         0, ""},
        {"order 1000004 rb2510 buy open 1 top", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 buy open 1 nan", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order 1000004 rb2510 buy open 1", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"order", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"cancel", false, order, "", "", '0', '0', 0, given, 0, ""},
        {"cancel 100007 100008", false, order, "", "", '0', '0', 0, given, 0, ""},
    };
    // As above, every row must be recognised as a trading line before it is parsed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(tradesim::venue::IsTradingLine(c.line));
        TradingCommand command;
        std::string error;
        EXPECT_EQ(tradesim::venue::ParseTrading(c.line, &command, &error), c.ok);
        if (!c.ok) {
            // Starts-with check: a refused line reports a usage text.
            EXPECT_EQ(error.rfind("usage: ", 0), 0u);
            continue;
        }
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.account, c.account);
        EXPECT_EQ(command.instrument, c.instrument);
        EXPECT_EQ(command.direction, c.direction);
        EXPECT_EQ(command.offset, c.offset);
        EXPECT_EQ(command.lots, c.lots);
        EXPECT_EQ(command.priceKind, c.priceKind);
        EXPECT_DOUBLE_EQ(command.price, c.price);
        EXPECT_EQ(command.order, c.order);
    }
    // Recognition matches whole verbs: "orders" is not "order", and "fill" belongs to the steering
    // lines.
    EXPECT_FALSE(tradesim::venue::IsTradingLine("orders 1000004"));
    EXPECT_FALSE(tradesim::venue::IsTradingLine("fill 100007"));
    EXPECT_FALSE(tradesim::venue::IsTradingLine(""));
}

// Each test gets a fresh harness h, logged in as 8001 by SetUp. The helpers wrap the request codes
// the tests use, and ref numbers the order references.
class VenueSteering : public ::testing::Test {
  protected:
    // ASSERT here stops the test before its body if the login fails.
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }

    // Request 6017 returns a single answer for one instrument; the tests read its numbered fields.
    Answer QuoteOf(const char* instrument) {
        return h.AskOne(6017, '1', {"8001", "", "", instrument});
    }
    // Request 6019 lists an account's orders; the tests take back() as the order placed last.
    std::vector<Answer> OrdersOf(const char* account) {
        return h.Ask(6019, '0', {account, "", "", "", "", "", ""});
    }
    std::vector<Answer> TradesOf(const char* account) {
        return h.Ask(6013, '0', {account, "", "", "", "", "", ""});
    }
    // A limit order of 1000004 on rb2510; its system number.
    std::string Order(char direction, int volume, double price) {
        desktest::OrderRequest order;
        order.account = "1000004";
        order.instrument = "rb2510";
        order.direction = direction;
        order.volume = volume;
        order.price = price;
        order.orderRef = std::to_string(++ref);
        EXPECT_TRUE(h.Order(order).Ok());
        // The system number is field 18 of the last listed order, so this relies on the new order
        // being listed last.
        return OrdersOf("1000004").back().Field(18);
    }
    // Request 6022 carries the system number in its tenth field, with account 1000004 and rb2510
    // fixed. The single answer it returns is what the cancel tests inspect through Ok, ErrorId and
    // ErrorUtf8.
    Answer Cancel(const std::string& sysId) {
        return h.AskOne(6022, '0',
                        {"1000004", "", "", "0", "", "0", "0", "", "", sysId, "0", "0.000",
                         "rb2510", "0", "1", "", ""});
    }

    DeskHarness h;
    // Starts at 0, so references count up from 1 within a test.
    int ref = 0;
};

// Putting a quote also holds it: after twenty ticks the time in field 26 is still the one read at
// putting.
TEST_F(VenueSteering, AQuoteIsPutAndHeldStill) {
    // Bid 3040, ask 3042, last 3041, upper limit 3100, lower limit 3000.
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3042 3041 3100 3000"), "ok");
    // Depth is built from the put prices: the second level sits one tick outside the first (3040
    // gives 3039), and the first bid shows 10 lots.
    const auto expectQuote = [&](const char* time) {
        const Answer quote = QuoteOf("rb2510");
        EXPECT_EQ(quote.Field(9), "3041.000");   // last
        EXPECT_EQ(quote.Field(21), "3100.000");  // upper limit
        EXPECT_EQ(quote.Field(22), "3000.000");  // lower limit
        EXPECT_EQ(quote.Field(28), "3040.000");  // bid 1 and its lots
        EXPECT_EQ(quote.Field(29), "10");
        EXPECT_EQ(quote.Field(30), "3042.000");  // ask 1
        EXPECT_EQ(quote.Field(32), "3039.000");  // bid 2: a tick below
        EXPECT_EQ(quote.Field(34), "3043.000");  // ask 2
        EXPECT_EQ(quote.Field(26), time);
    };
    // Read before the ticks so the held quote can be compared against its own timestamp.
    const std::string putAt = QuoteOf("rb2510").Field(26);
    for (int second = 0; second < 20; ++second) {
        // Seconds under 10 are zero-padded, so second 5 gives "10:00:05" and the range runs to
        // "10:00:19".
        h.desk().Tick("10:00:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
    }
    expectQuote(putAt.c_str());
    // The new limits bound the orders.
    desktest::OrderRequest beyond;
    beyond.account = "1000004";
    beyond.instrument = "rb2510";
    // 3101 is one above the upper limit of 3100 just put.
    beyond.price = 3101;
    EXPECT_FALSE(h.Order(beyond).Ok());

    // An empty side; released, the quote walks again.
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 0"), "ok");
    // The empty ask reads "0.000". Last, not given in this line, now reads 3040 rather than the
    // earlier 3041.
    EXPECT_EQ(QuoteOf("rb2510").Field(30), "0.000");
    EXPECT_EQ(QuoteOf("rb2510").Field(9), "3040.000");
    // Once released, the next tick stamps the quote with its own time.
    ASSERT_EQ(h.desk().Control("hold rb2510 off"), "ok");
    h.desk().Tick("10:01:00");
    EXPECT_EQ(QuoteOf("rb2510").Field(26), "10:01:00");
    ASSERT_EQ(h.desk().Control("hold rb2510 on"), "ok");
    // Held again, the whole answer after its status stays the same across a tick.
    const std::string held = QuoteOf("rb2510").AfterStatus();
    h.desk().Tick("10:01:01");
    EXPECT_EQ(QuoteOf("rb2510").AfterStatus(), held);

    const char* refused[] = {
        "quote rb2510 3040.5 3042",               // off the tick
        "quote rb2510 3042 3040",                 // bid above the ask
        "quote rb2510 3040 3042 3041 3030 3000",  // last above the upper limit
        "quote rb2510 0 0",                       // no price at all
        "quote nope 1 2",                         // unknown
        "quote SP m2509&m2601 -10 -9",            // a combination (and no negative prices)
        "hold nope on",
    };
    for (const char* line : refused) {
        // Each refused line gets a reply that starts "error ".
        EXPECT_EQ(h.desk().Control(line).rfind("error ", 0), 0u) << line;
    }
}

// A queued buy trades as soon as a steered quote's ask reaches its price. The trade prints at the
// order's 3030, and the status moves from "1" (queued) to "3" (all traded).
TEST_F(VenueSteering, AQueuedQuoteTradesWhatItCrosses) {
    const std::string sysId = Order('0', 2, 3030);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    ASSERT_EQ(h.desk().Control("quote rb2510 3029 3030"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "3");
    ASSERT_EQ(TradesOf("1000004").size(), 1u);
    EXPECT_EQ(TradesOf("1000004")[0].Field(13), "3030.000");
}

// With queue on, an order that crosses the book stays queued and trades only through fill, at its
// own price.
TEST_F(VenueSteering, HeldOrdersStayQueuedUntilFilled) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3041"), "ok");
    ASSERT_EQ(h.desk().Control("queue rb2510 on"), "ok");
    // A buy at the ask would trade at once; held, it queues.
    const std::string sysId = Order('0', 5, 3041);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    // Moving the book away leaves the held order queued, with nothing traded.
    ASSERT_EQ(h.desk().Control("quote rb2510 3030 3031"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "1");
    EXPECT_EQ(OrdersOf("1000004").back().Field(17), "0");  // nothing traded

    // Partly, then the rest, at the order's own price.
    ASSERT_EQ(h.desk().Control("fill " + sysId + " 2"), "ok");
    Answer order = OrdersOf("1000004").back();
    EXPECT_EQ(order.Field(9), "2");
    EXPECT_EQ(order.Field(17), "2");
    // 2 of 5 lots are filled, so 3 remain and a fill of 4 is refused.
    EXPECT_EQ(h.desk().Control("fill " + sysId + " 4").rfind("error ", 0), 0u);  // 3 left
    // Without a count, fill takes all the remaining 3 lots.
    ASSERT_EQ(h.desk().Control("fill " + sysId), "ok");
    order = OrdersOf("1000004").back();
    EXPECT_EQ(order.Field(9), "3");
    EXPECT_EQ(order.Field(17), "5");
    // Two trades, 2 lots and 3 lots, both at the order's 3041, not at the moved book.
    const std::vector<Answer> trades = TradesOf("1000004");
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].Field(13), "3041.000");
    EXPECT_EQ(trades[1].Field(13), "3041.000");
    EXPECT_EQ(h.Ask(6014, '0', {"1000004", "", "", ""}).at(0).Field(10), "5");  // long 5
    // A fully traded order cannot be filled again, and an unknown number is refused too.
    EXPECT_EQ(h.desk().Control("fill " + sysId).rfind("error ", 0), 0u);        // traded
    EXPECT_EQ(h.desk().Control("fill 99999").rfind("error ", 0), 0u);

    // Released, a held order the book crosses trades.
    const std::string second = Order('0', 1, 3035);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    ASSERT_EQ(h.desk().Control("queue rb2510 off"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "3");
    EXPECT_EQ(h.desk().Control("queue nope on").rfind("error ", 0), 0u);
}

// Three buys below the 3041 ask stay queued, so each can be cancelled.
TEST_F(VenueSteering, CancelsAreRefusedOnCommand) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3041"), "ok");
    const std::string a = Order('0', 1, 3030);
    const std::string b = Order('0', 1, 3031);
    const std::string c = Order('0', 1, 3032);

    // "next 1" refuses exactly one cancel, whatever its order, with error 26 and the default text.
    // A second try on the same order goes through.
    ASSERT_EQ(h.desk().Control("refusecancel next 1"), "ok");
    Answer refused = Cancel(a);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.ErrorId(), 26);
    EXPECT_EQ(refused.ErrorUtf8(), "撤单被拒绝");
    EXPECT_TRUE(Cancel(a).Ok());  // only the next one

    // An order-scoped refusal carries its own text and is not used up: both tries on b are
    // refused, while c is unaffected.
    ASSERT_EQ(h.desk().Control("refusecancel order " + b + " 交易所拒绝撤单"), "ok");
    for (int i = 0; i < 2; ++i) {
        refused = Cancel(b);
        EXPECT_FALSE(refused.Ok());
        EXPECT_EQ(refused.ErrorUtf8(), "交易所拒绝撤单");
    }
    EXPECT_TRUE(Cancel(c).Ok());  // another order's cancel goes through
    // Turning refusals off lets b's cancel through, so all three orders end cancelled (status
    // "5").
    ASSERT_EQ(h.desk().Control("refusecancel off"), "ok");
    EXPECT_TRUE(Cancel(b).Ok());
    const std::vector<Answer> orders = OrdersOf("1000004");
    for (const Answer& order : orders) {
        EXPECT_EQ(order.Field(9), "5");
    }
    // An unknown order is still unknown, refusal or not.
    ASSERT_EQ(h.desk().Control("refusecancel next 1"), "ok");
    // The not-found text wins over an armed refusal for an unknown order.
    EXPECT_EQ(Cancel("99999").ErrorUtf8(), "撤单找不到相应报单");
}

// The port's orders and cancels meet the refusals a session's would, with
// the service's texts, and a refused one leaves nothing behind.
TEST_F(VenueSteering, PortOrdersAndCancelsAreRefusedAsASessionsAre) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3041"), "ok");
    const std::string working = Order('0', 1, 3030);
    const std::string cancelled = Order('0', 1, 3031);
    ASSERT_TRUE(Cancel(cancelled).Ok());
    const std::string traded = Order('0', 1, 3041);  // takes the ask: 1 lot long today
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "3");
    // A snapshot of the funds line, compared after the refused lines to show they changed nothing.
    const std::string fundsBefore = h.desk().Control("funds 1000004");

    struct Case {
        std::string line;
        const char* reply;
    };
    // Each reply is compared whole: "error " followed by the same text a session's request would
    // get, or by the usage line for a malformed order or cancel.
    const Case cases[] = {
        {"order 1999999 rb2510 buy open 1 3040", "error 资金账号不存在"},
        {"order 1000004 zz9999 buy open 1 3040", "error 合约不存在"},
        {"order 1000004 zz9999 buy open 1 upper", "error 合约不存在"},
        {"order 1000004 rb2510 buy open 0 3040", "error 报单数量不正确"},
        {"order 1000004 rb2510 buy open 501 3040", "error 报单数量不正确"},
        {"order 1000004 rb2510 buy open 1 3300", "error 报单价格超出涨跌停板"},
        {"order 1000004 rb2510 buy open 1 3040.5", "error 报单价格不是最小变动价位的整数倍"},
        {"order 1000004 IF2506 buy open 10 3880", "error 可用资金不足"},     // 162,960 a lot
        {"order 1000004 rb2510 sell close 1 3040", "error 超过可平仓数量"},  // today's lot only
        {"order 1000004 rb2510 sell closetoday 2 3040", "error 超过可平今数量"},
        {"order 1000004 rb2510 buy open 1 3040 5",
         "error usage: order ACCOUNT INSTRUMENT buy|sell open|close|closetoday LOTS "
         "PRICE|upper|lower"},
        {"cancel 999999", "error 撤单找不到相应报单"},
        {"cancel " + cancelled, "error 报单已全部成交或已撤销，不能撤单"},
        {"cancel " + traded, "error 委托已全部成交，不可撤单"},
        {"cancel", "error usage: cancel ORDER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.desk().Control(c.line), c.reply) << c.line;
    }
    // Still the three orders placed above, with the working one still status "1": the refused
    // lines booked nothing.
    EXPECT_EQ(OrdersOf("1000004").size(), 3u);
    EXPECT_EQ(OrdersOf("1000004")[0].Field(9), "1");  // still working
    EXPECT_EQ(h.desk().Control("funds 1000004"), fundsBefore);

    // A steered refusal takes the port's cancel as it takes a session's.
    ASSERT_EQ(h.desk().Control("refusecancel order " + working), "ok");
    // The steered refusal answers the port's cancel with the default refusal text.
    EXPECT_EQ(h.desk().Control("cancel " + working), "error 撤单被拒绝");
    ASSERT_EQ(h.desk().Control("refusecancel off"), "ok");
    EXPECT_EQ(h.desk().Control("cancel " + working), "ok");
    EXPECT_EQ(OrdersOf("1000004")[0].Field(9), "5");
}

// An order from the port books what the same order of a session books, on
// a desk of its own, but carries its own trader's user and session.
TEST_F(VenueSteering, APortOrderBooksAsASessionsOrderDoes) {
    // A second harness stands for the port's desk; it takes lines before any login there.
    DeskHarness port;
    for (DeskHarness* desk : {&h, &port}) {
        ASSERT_EQ(desk->desk().Control("quote rb2510 3040 3041"), "ok");
    }
    // Ten lots at the ask, ten at the next level, the rest queued.
    const std::string bySession = Order('0', 25, 3042);
    const std::string reply = port.desk().Control("order 1000004 rb2510 buy open 25 3042");
    // Both desks number orders alike, so the port's "ok" reply carries the same system number as
    // the session's order.
    ASSERT_EQ(reply, "ok " + bySession);  // the same day's numbering
    EXPECT_EQ(port.desk().Control("funds 1000004"), h.desk().Control("funds 1000004"));
    EXPECT_EQ(port.desk().Control("funds M001"), h.desk().Control("funds M001"));

    // The port logs in only now, so it can answer the same list requests as h.
    ASSERT_TRUE(port.Login("8001", "123456").Ok());
    const auto list = [](DeskHarness& desk, int code) {
        return desk.Ask(code, '0', {"1000004", "", "", "", "", "", ""});
    };
    const std::vector<Answer> sessionTrades = list(h, 6013);
    const std::vector<Answer> portTrades = list(port, 6013);
    // One trade per crossed level, and each trade's price and volume match the session's.
    ASSERT_EQ(portTrades.size(), 2u);
    ASSERT_EQ(sessionTrades.size(), portTrades.size());
    for (size_t i = 0; i < portTrades.size(); ++i) {
        EXPECT_EQ(portTrades[i].Field(13), sessionTrades[i].Field(13));  // price
        EXPECT_EQ(portTrades[i].Field(12), sessionTrades[i].Field(12));  // volume
    }
    const Answer sessionOrder = list(h, 6019).back();
    const Answer portOrder = list(port, 6019).back();
    // substr(3) drops the leading "ok ".
    EXPECT_EQ(portOrder.Field(18), reply.substr(3));
    EXPECT_EQ(portOrder.Field(9), "2");                      // partly traded, the rest queued
    EXPECT_EQ(portOrder.Field(17), "20");                    // traded
    EXPECT_EQ(portOrder.Field(16), sessionOrder.Field(16));  // price
    // Field 27 names the sub-account as its own trader. Field 26 is set to neither 0 nor the
    // port's own caller session.
    EXPECT_EQ(portOrder.Field(27), "1000004");               // the sub-account's own trader
    EXPECT_NE(portOrder.Field(26), std::to_string(port.caller().sessionId));
    EXPECT_NE(portOrder.Field(26), "0");

    // The daily limits by name: those of the quote as it stands.
    ASSERT_EQ(port.desk().Control("quote rb2510 3040 3041 3041 3100 3000"), "ok");
    struct Limit {
        const char* line;
        const char* price;
    };
    for (const Limit& c : {Limit{"order 1000004 rb2510 buy open 1 lower", "3000.000"},
                           Limit{"order 1000004 rb2510 sell open 1 upper", "3100.000"}}) {
        const std::string sysId = port.desk().Control(c.line);
        ASSERT_EQ(sysId.rfind("ok ", 0), 0u) << c.line << ": " << sysId;
        const Answer queued = list(port, 6019).back();
        EXPECT_EQ("ok " + queued.Field(18), sysId);
        EXPECT_EQ(queued.Field(16), c.price) << c.line;
        EXPECT_EQ(queued.Field(9), "1") << c.line;
    }
    // Limits moved beyond the data's: the desk judges by the quote's too.
    ASSERT_EQ(port.desk().Control("quote rb2510 3500 3501 3500 3600 3400"), "ok");
    // 3450 lies within the moved 3400 to 3600 band and is accepted; 3300 lies below 3400 and is
    // refused.
    EXPECT_EQ(port.desk().Control("order 1000004 rb2510 buy open 1 3450").rfind("ok ", 0), 0u);
    EXPECT_EQ(port.desk().Control("order 1000004 rb2510 buy open 1 3300"),
              "error 报单价格超出涨跌停板");
}

// The help reply lists steering and trading usages. The ';' around the order and cancel entries
// show they are separated by semicolons, and a bare "fill" answers with its own usage.
TEST_F(VenueSteering, HelpListsTheSteeringLines) {
    const std::string help = h.desk().Control("help");
    EXPECT_NE(help.find("quote INSTRUMENT BID ASK"), std::string::npos);
    EXPECT_NE(help.find("refusecancel next N"), std::string::npos);
    EXPECT_EQ(h.desk().Control("fill").rfind("error usage: fill", 0), 0u);
    EXPECT_NE(help.find(";order ACCOUNT INSTRUMENT buy|sell"), std::string::npos) << help;
    EXPECT_NE(help.find(";cancel ORDER;"), std::string::npos) << help;
}

}  // namespace
