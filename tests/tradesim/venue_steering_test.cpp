// The administration lines that steer the venue for tests: a quote put and
// held still, limit orders kept queued and filled on command, cancels refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeskHarness.h"
#include "venue/SteeringCommand.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using tradesim::venue::ParseSteering;
using tradesim::venue::SteeringCommand;

TEST(VenueSteeringSyntax, Lines) {
    struct Case {
        const char* line;
        bool ok;
        SteeringCommand::Verb verb;
        std::string target;
        double bid, ask, last, upper, lower;
        bool on;
        int lots;
        std::string text;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SteeringCommand command;
        std::string error;
        ASSERT_TRUE(tradesim::venue::IsSteeringLine(c.line));
        EXPECT_EQ(ParseSteering(c.line, &command, &error), c.ok);
        if (!c.ok) {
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
    EXPECT_FALSE(tradesim::venue::IsSteeringLine("price rb2510 3040"));
    EXPECT_FALSE(tradesim::venue::IsSteeringLine(""));
}

class VenueSteering : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }

    Answer QuoteOf(const char* instrument) {
        return h.AskOne(6017, '1', {"8001", "", "", instrument});
    }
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
        return OrdersOf("1000004").back().Field(18);
    }
    Answer Cancel(const std::string& sysId) {
        return h.AskOne(6022, '0',
                        {"1000004", "", "", "0", "", "0", "0", "", "", sysId, "0", "0.000",
                         "rb2510", "0", "1", "", ""});
    }

    DeskHarness h;
    int ref = 0;
};

TEST_F(VenueSteering, AQuoteIsPutAndHeldStill) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3042 3041 3100 3000"), "ok");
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
    const std::string putAt = QuoteOf("rb2510").Field(26);
    for (int second = 0; second < 20; ++second) {
        h.desk().Tick("10:00:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
    }
    expectQuote(putAt.c_str());
    // The new limits bound the orders.
    desktest::OrderRequest beyond;
    beyond.account = "1000004";
    beyond.instrument = "rb2510";
    beyond.price = 3101;
    EXPECT_FALSE(h.Order(beyond).Ok());

    // An empty side; released, the quote walks again.
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 0"), "ok");
    EXPECT_EQ(QuoteOf("rb2510").Field(30), "0.000");
    EXPECT_EQ(QuoteOf("rb2510").Field(9), "3040.000");
    ASSERT_EQ(h.desk().Control("hold rb2510 off"), "ok");
    h.desk().Tick("10:01:00");
    EXPECT_EQ(QuoteOf("rb2510").Field(26), "10:01:00");
    ASSERT_EQ(h.desk().Control("hold rb2510 on"), "ok");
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
        EXPECT_EQ(h.desk().Control(line).rfind("error ", 0), 0u) << line;
    }
}

TEST_F(VenueSteering, AQueuedQuoteTradesWhatItCrosses) {
    const std::string sysId = Order('0', 2, 3030);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    ASSERT_EQ(h.desk().Control("quote rb2510 3029 3030"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "3");
    ASSERT_EQ(TradesOf("1000004").size(), 1u);
    EXPECT_EQ(TradesOf("1000004")[0].Field(13), "3030.000");
}

TEST_F(VenueSteering, HeldOrdersStayQueuedUntilFilled) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3041"), "ok");
    ASSERT_EQ(h.desk().Control("queue rb2510 on"), "ok");
    // A buy at the ask would trade at once; held, it queues.
    const std::string sysId = Order('0', 5, 3041);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    ASSERT_EQ(h.desk().Control("quote rb2510 3030 3031"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "1");
    EXPECT_EQ(OrdersOf("1000004").back().Field(17), "0");  // nothing traded

    // Partly, then the rest, at the order's own price.
    ASSERT_EQ(h.desk().Control("fill " + sysId + " 2"), "ok");
    Answer order = OrdersOf("1000004").back();
    EXPECT_EQ(order.Field(9), "2");
    EXPECT_EQ(order.Field(17), "2");
    EXPECT_EQ(h.desk().Control("fill " + sysId + " 4").rfind("error ", 0), 0u);  // 3 left
    ASSERT_EQ(h.desk().Control("fill " + sysId), "ok");
    order = OrdersOf("1000004").back();
    EXPECT_EQ(order.Field(9), "3");
    EXPECT_EQ(order.Field(17), "5");
    const std::vector<Answer> trades = TradesOf("1000004");
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].Field(13), "3041.000");
    EXPECT_EQ(trades[1].Field(13), "3041.000");
    EXPECT_EQ(h.Ask(6014, '0', {"1000004", "", "", ""}).at(0).Field(10), "5");  // long 5
    EXPECT_EQ(h.desk().Control("fill " + sysId).rfind("error ", 0), 0u);        // traded
    EXPECT_EQ(h.desk().Control("fill 99999").rfind("error ", 0), 0u);

    // Released, a held order the book crosses trades.
    const std::string second = Order('0', 1, 3035);
    ASSERT_EQ(OrdersOf("1000004").back().Field(9), "1");
    ASSERT_EQ(h.desk().Control("queue rb2510 off"), "ok");
    EXPECT_EQ(OrdersOf("1000004").back().Field(9), "3");
    EXPECT_EQ(h.desk().Control("queue nope on").rfind("error ", 0), 0u);
}

TEST_F(VenueSteering, CancelsAreRefusedOnCommand) {
    ASSERT_EQ(h.desk().Control("quote rb2510 3040 3041"), "ok");
    const std::string a = Order('0', 1, 3030);
    const std::string b = Order('0', 1, 3031);
    const std::string c = Order('0', 1, 3032);

    ASSERT_EQ(h.desk().Control("refusecancel next 1"), "ok");
    Answer refused = Cancel(a);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.ErrorId(), 26);
    EXPECT_EQ(refused.ErrorUtf8(), "撤单被拒绝");
    EXPECT_TRUE(Cancel(a).Ok());  // only the next one

    ASSERT_EQ(h.desk().Control("refusecancel order " + b + " 交易所拒绝撤单"), "ok");
    for (int i = 0; i < 2; ++i) {
        refused = Cancel(b);
        EXPECT_FALSE(refused.Ok());
        EXPECT_EQ(refused.ErrorUtf8(), "交易所拒绝撤单");
    }
    EXPECT_TRUE(Cancel(c).Ok());  // another order's cancel goes through
    ASSERT_EQ(h.desk().Control("refusecancel off"), "ok");
    EXPECT_TRUE(Cancel(b).Ok());
    const std::vector<Answer> orders = OrdersOf("1000004");
    for (const Answer& order : orders) {
        EXPECT_EQ(order.Field(9), "5");
    }
    // An unknown order is still unknown, refusal or not.
    ASSERT_EQ(h.desk().Control("refusecancel next 1"), "ok");
    EXPECT_EQ(Cancel("99999").ErrorUtf8(), "撤单找不到相应报单");
}

TEST_F(VenueSteering, HelpListsTheSteeringLines) {
    const std::string help = h.desk().Control("help");
    EXPECT_NE(help.find("quote INSTRUMENT BID ASK"), std::string::npos);
    EXPECT_NE(help.find("refusecancel next N"), std::string::npos);
    EXPECT_EQ(h.desk().Control("fill").rfind("error usage: fill", 0), 0u);
}

}  // namespace
