// Notices on demand: the push lines of the administration interface, and the
// records the venue makes for them as the client's own decoders read them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DeskHarness.h"
#include "RecordingSpi.h"
#include "VenuePushes.h"
#include "venue/DeskLink.h"
#include "venue/NoticeCommand.h"
#include "venue/Venue.h"

namespace tradesim {
namespace venue {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;
using venuetest::Shape;

// Checks push notices from three sides: the parser for administration "push" lines, the Venue
// methods that send order, trade, failed-cancel and transfer notices again on demand, and the Desk
// control entry that reaches both. The Venue tests build pushes and check their shape with Shape,
// which gives one "kind:audience:account" string per push. They then pass the pushes through
// Decoded, which feeds them to a RecordingSpi, so the assertions see the callbacks the client
// would raise. The fixture finds trade T000101 of account 1000001 before each test. Sending a
// notice again must leave trades and funds as they were, and unknown orders, trades and accounts
// must be refused with an error id.
TEST(NoticeLines, Syntax) {
    struct Case {
        const char* line;
        bool ok;
        NoticeCommand::Kind kind;
        const char* target;
        int errorId;
        const char* text;
        int tradeCode;
        double amount;
    };
    // Fields a line does not give keep these defaults: errorId 12, empty text, trade code 0 and
    // amount 0. Rows that must fail carry only the line, since nothing else is compared for them.
    // "-3" is accepted as an error id but "0" and "x1" are not. Words after the id stay together
    // as the text, inner space included. A transfer takes exactly an account, a code and a
    // non-negative amount, so a seven-digit code and an extra word are both refused.
    const Case cases[] = {
        {"push order 100007", true, NoticeCommand::kOrder, "100007", 12, "", 0, 0},
        {"  push  trade\tT000101 ", true, NoticeCommand::kTrade, "T000101", 12, "", 0, 0},
        {"push cancelfail 100007", true, NoticeCommand::kCancelFail, "100007", 12, "", 0, 0},
        {"push cancelfail 100007 -3", true, NoticeCommand::kCancelFail, "100007", -3, "", 0, 0},
        {"push cancelfail 100007 26 撤单 被拒绝", true, NoticeCommand::kCancelFail, "100007", 26,
         "撤单 被拒绝", 0, 0},
        {"push transfer 1000001 202003 12.5", true, NoticeCommand::kTransfer, "1000001", 12, "",
         202003, 12.5},
        {"push", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push quote cu2508", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push order", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push order 1 2", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push cancelfail", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push cancelfail 100007 0", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push cancelfail 100007 x1", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push transfer 1000001 202001", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push transfer 1000001 2020011 5", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push transfer 1000001 202001 -5", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
        {"push transfer 1000001 202001 5 6", false, NoticeCommand::kOrder, "", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Even malformed lines count as notice lines. They therefore reach ParseNotice and come
        // back with an error message instead of being taken for some other command.
        EXPECT_TRUE(IsNoticeLine(c.line));
        NoticeCommand command;
        std::string error;
        // ASSERT_EQ ends the whole test at the first line that parses the wrong way, and the
        // streamed error shows why.
        ASSERT_EQ(ParseNotice(c.line, &command, &error), c.ok) << error;
        if (!c.ok) {
            // Every refusal must explain itself, because the desk sends this text back to the
            // operator.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_EQ(command.target, c.target);
        EXPECT_EQ(command.errorId, c.errorId);
        EXPECT_EQ(command.text, c.text);
        EXPECT_EQ(command.tradeCode, c.tradeCode);
        EXPECT_DOUBLE_EQ(command.amount, c.amount);
    }
    // The push word must stand alone: "pushed" is not a notice line even though it starts with
    // "push".
    EXPECT_FALSE(IsNoticeLine("pushed order 1"));
    EXPECT_FALSE(IsNoticeLine("price cu2508 1"));
}

// Uses a fresh recorder for each batch, so the calls returned belong to these pushes only, in the
// order the client raised them. A push the client ignores adds no call.
std::vector<RecordedCall> Decoded(const std::vector<Push>& pushes) {
    RecordingSpi spi;
    venuetest::Decode(pushes, &spi);
    return spi.Calls();
}

// Each test gets a new Venue built from the shipped setup for trading day 20250612. Nothing done
// in one test carries over to the next.
class VenueNotices : public ::testing::Test {
  protected:
    // 1000001's order that opened today's rb2510 position, and its trade.
    void SetUp() override {
        // Goes through all of the account's trades. If more than one carried the id, the last one
        // would be kept.
        for (const Trade& t : venue.TradesOf("1000001")) {
            if (t.tradeId == "T000101") {
                trade = t;
            }
        }
        // Fails the test at once if the shipped setup lacks T000101, so the tests can rely on
        // trade.orderSysId naming a real order.
        ASSERT_FALSE(trade.orderSysId.empty());
    }

    Venue venue{MakeVenueSetup(desktest::LoadShipped(), "20250612", 1)};
    Trade trade;
};

TEST_F(VenueNotices, AnOrderAndATradeAgainAsTheyStand) {
    const size_t tradesBefore = venue.TradesOf("1000001").size();
    const double commissionBefore = venue.FundsOf("1000001").commission;
    // Looks the order up by its system id and sends its current state, not a copy of an earlier
    // notice.
    const Outcome order = venue.RepeatOrderNotice(trade.orderSysId);
    ASSERT_TRUE(order.Accepted());
    // A repeated order goes first to the sub-account's sessions and then to main account M001.
    EXPECT_EQ(Shape(order.pushes), (std::vector<std::string>{"O:acct:1000001", "O:main:M001"}));
    std::vector<RecordedCall> calls = Decoded(order.pushes);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "OnRtnOrder");
    const auto o = calls[0].As<CThostFtdcOrderField>();
    EXPECT_STREQ(o.OrderSysID, trade.orderSysId.c_str());
    EXPECT_STREQ(o.InvestorID, "1000001");
    // The order is filled, 10 of 10 lots, because the notice describes it as it is now.
    EXPECT_EQ(o.OrderStatus, '0');  // all traded, as it stands
    EXPECT_EQ(o.VolumeTraded, 10);
    EXPECT_STREQ(calls[1].As<CThostFtdcOrderField>().InvestorID, "M001");

    const Outcome again = venue.RepeatTradeNotice("T000101");
    ASSERT_TRUE(again.Accepted());
    EXPECT_EQ(Shape(again.pushes), (std::vector<std::string>{"T:acct:1000001", "T:main:M001"}));
    calls = Decoded(again.pushes);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "OnRtnTrade");
    EXPECT_STREQ(calls[0].As<CThostFtdcTradeField>().TradeID, "T000101");
    EXPECT_EQ(calls[0].As<CThostFtdcTradeField>().Volume, 10);

    // Nothing was booked twice.
    EXPECT_EQ(venue.TradesOf("1000001").size(), tradesBefore);
    EXPECT_DOUBLE_EQ(venue.FundsOf("1000001").commission, commissionBefore);
    // An unknown order id is refused with error id 11.
    EXPECT_EQ(venue.RepeatOrderNotice("999999").errorId, 11);
    // An unknown trade is refused and produces no pushes at all.
    const Outcome unknown = venue.RepeatTradeNotice("T999999");
    EXPECT_FALSE(unknown.Accepted());
    EXPECT_TRUE(unknown.pushes.empty());
}

// A failed cancel is addressed to the account alone: Shape shows a single push and none for the
// main account.
TEST_F(VenueNotices, AFailedCancelGoesToTheSessionsOfTheAccount) {
    // The error id and the raw byte text are passed through unchanged and compared byte for byte
    // below.
    const Outcome failed = venue.PushFailedCancel(trade.orderSysId, 26, "\xB2\xE2\xCA\xD4");
    ASSERT_TRUE(failed.Accepted());
    EXPECT_EQ(Shape(failed.pushes), std::vector<std::string>{"F:acct:1000001"});
    const std::vector<RecordedCall> calls = Decoded(failed.pushes);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "OnRspOrderAction");
    // isLast is set, so the client treats the failed action as a complete response.
    EXPECT_TRUE(calls[0].isLast);
    EXPECT_EQ(calls[0].rspInfo.ErrorID, 26);
    EXPECT_STREQ(calls[0].rspInfo.ErrorMsg, "\xB2\xE2\xCA\xD4");  // 测试
    const auto action = calls[0].As<CThostFtdcInputOrderActionField>();
    EXPECT_STREQ(action.OrderSysID, trade.orderSysId.c_str());
    // The instrument and exchange come from the stored order, since the call named only the
    // order's system id.
    EXPECT_STREQ(action.InstrumentID, "rb2510");
    EXPECT_STREQ(action.ExchangeID, "SHFE");
    // An unknown order gets the same error id 11 here as in RepeatOrderNotice.
    EXPECT_EQ(venue.PushFailedCancel("999999", 26, "x").errorId, 11);
}

TEST_F(VenueNotices, ATransferNoticeOfAnyCodeMovesNoMoney) {
    const Funds before = venue.FundsOf("1000001");
    struct Case {
        int code;
        const char* callback;  // empty: the client raises nothing
    };
    // The first two codes each raise their own client callback. Code 202003 is still pushed to
    // both audiences, but the client raises nothing for it.
    for (const Case& c : {Case{202001, "OnRtnFromBankToFutureByFuture"},
                          Case{202002, "OnRtnFromFutureToBankByFuture"}, Case{202003, ""}}) {
        SCOPED_TRACE(c.code);
        const Outcome outcome = venue.PushTransferNotice("1000001", c.code, 1234.5, "10:00:00");
        ASSERT_TRUE(outcome.Accepted());
        EXPECT_EQ(Shape(outcome.pushes),
                  (std::vector<std::string>{"B:acct:1000001", "B:main:M001"}));
        const std::vector<RecordedCall> calls = Decoded(outcome.pushes);
        // An empty callback name marks the code the client ignores, so only the push shape is
        // checked for it.
        if (c.callback[0] == '\0') {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].name, c.callback);
        const auto note = calls[0].As<CThostFtdcTransferNoticeField>();
        EXPECT_STREQ(note.AccountID, "1000001");
        EXPECT_DOUBLE_EQ(note.Amount1, 1234.5);
        EXPECT_STREQ(calls[1].As<CThostFtdcTransferNoticeField>().AccountID, "M001");
    }
    // Funds are compared only after all three codes have been pushed, which shows that none of
    // them booked a deposit, a withdrawal or a balance change.
    const Funds after = venue.FundsOf("1000001");
    EXPECT_DOUBLE_EQ(after.deposit, before.deposit);
    EXPECT_DOUBLE_EQ(after.withdraw, before.withdraw);
    EXPECT_DOUBLE_EQ(after.balance, before.balance);
    // An unknown account is refused with error id 2.
    EXPECT_EQ(venue.PushTransferNotice("1999999", 202001, 1, "10:00:00").errorId, 2);
}

TEST(DeskNotices, PushLinesOfTheAdministrationInterface) {
    desktest::DeskHarness h;
    Desk& desk = h.desk();
    // Control answers "ok", or "error" followed by the venue's text. An unknown order gets the
    // same text for "push order" and "push cancelfail", matching the shared error id 11 checked
    // above.
    EXPECT_EQ(desk.Control("push trade T000101"), "ok");
    EXPECT_EQ(desk.Control("push transfer 1000001 202003 5"), "ok");
    EXPECT_EQ(desk.Control("push trade T999999"), "error 成交不存在");
    EXPECT_EQ(desk.Control("push order 999999"), "error 撤单找不到相应报单");
    EXPECT_EQ(desk.Control("push cancelfail 999999"), "error 撤单找不到相应报单");
    EXPECT_EQ(desk.Control("push transfer 1999999 202001 5"), "error 资金账号不存在");
    // rfind with position 0 is a starts-with test, so only the start of the usage text for an
    // unknown kind is fixed.
    EXPECT_EQ(desk.Control("push fax 1").rfind("error push wants", 0), 0u);
    const std::string help = desk.Control("help");
    // Help entries are separated by semicolons. Matching the semicolons on both sides makes sure
    // each push form is listed whole, with its argument names.
    EXPECT_NE(help.find(";push order ORDER;"), std::string::npos) << help;
    EXPECT_NE(help.find(";push transfer ACCOUNT CODE AMOUNT;"), std::string::npos) << help;
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
