// Order insertion, cancellation, position correction and the maximum volume.
#include <gtest/gtest.h>

#include "DeskHarness.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using desktest::OrderRequest;
using tradesim::Gbk;

// Each test gets a new harness with administrator 8001 logged in. A fatal failure in SetUp makes
// gtest skip the test body, so every test can assume a logged-in session.
class DeskOrder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }

    // Lists the account's orders through code 6019, with the six filter fields left empty.
    std::vector<Answer> Orders(const std::string& account) {
        std::vector<Answer> all = h.Ask(6019, '0', {account, "", "", "", "", "", ""});
        // An account with no orders gets a bare answer that ends at its status field and has an
        // empty field 6. Dropping answers like that gives an empty vector instead of one
        // payload-less entry.
        std::vector<Answer> out;
        for (const Answer& a : all) {
            if (!a.Field(6).empty()) {
                out.push_back(a);
            }
        }
        return out;
    }

    DeskHarness h;
};

// Only the six fields the tests vary are set here. priceType, hedge and orderRef keep
// OrderRequest's defaults unless a test overwrites them afterwards.
OrderRequest MakeOrder(const char* account, const char* instrument, char direction, char offset,
                       int volume, double price) {
    OrderRequest o;
    o.account = account;
    o.instrument = instrument;
    o.direction = direction;
    o.offset = offset;
    o.volume = volume;
    o.price = price;
    return o;
}

struct Refused {
    const char* what;
    OrderRequest order;
    const char* text;
};

TEST_F(DeskOrder, RefusalsCarryTheReasonAndEchoTheOrder) {
    // This market order asks for 300 lots, under the 500-lot limit that the "over the largest
    // order" case reaches, yet it is refused. Market orders therefore have a smaller ceiling of
    // their own.
    OrderRequest market = MakeOrder("1000004", "rb2510", '0', '0', 300, 0);
    market.priceType = '1';
    OrderRequest badHedge = MakeOrder("1000004", "rb2510", '0', '0', 1, 3050);
    // Everything else in this order is valid, so the hedge flag is the only thing that can cause
    // the refusal.
    badHedge.hedge = '9';
    // Refusals on 1000001 and 1000023 rely on the positions those accounts hold in the demo data.
    // Every case on 1000004 must leave no order behind, which the check after the loop confirms.
    const Refused cases[] = {
        {"unknown instrument", MakeOrder("1000001", "zz9999", '0', '0', 1, 100), "合约不存在"},
        {"zero volume", MakeOrder("1000001", "rb2510", '0', '0', 0, 3050), "报单数量不正确"},
        {"negative volume", MakeOrder("1000001", "rb2510", '0', '0', -2, 3050), "报单数量不正确"},
        {"over the largest order", MakeOrder("1000001", "rb2510", '0', '0', 501, 3050),
         "报单数量不正确"},
        {"market order over its limit", market, "报单数量不正确"},
        {"above the upper limit", MakeOrder("1000001", "rb2510", '0', '0', 1, 3234),
         "报单价格超出涨跌停板"},
        {"below the lower limit", MakeOrder("1000001", "rb2510", '1', '0', 1, 2866),
         "报单价格超出涨跌停板"},
        {"off the tick", MakeOrder("1000001", "cu2508", '0', '0', 1, 78505),
         "报单价格不是最小变动价位的整数倍"},
        {"bad hedge", badHedge, "报单参数不正确"},
        {"closing more than held", MakeOrder("1000001", "cu2508", '1', '1', 3, 78500),
         "超过可平仓数量"},
        {"closing the wrong side", MakeOrder("1000001", "cu2508", '0', '1', 1, 78500),
         "超过可平仓数量"},
        {"closing nothing", MakeOrder("1000004", "m2509", '1', '1', 1, 3000), "超过可平仓数量"},
        {"SHFE close today over today's", MakeOrder("1000023", "cu2508", '1', '2', 2, 78500),
         "超过可平今数量"},
        {"SHFE close over earlier positions", MakeOrder("1000023", "cu2508", '1', '1', 2, 78500),
         "超过可平仓数量"},
        {"not enough money", MakeOrder("1000006", "IF2506", '0', '0', 4, 3880), "可用资金不足"},
        {"another administrator's account", MakeOrder("1000031", "y2509", '1', '1', 1, 7900),
         "无权操作该账号"},
        {"unknown account", MakeOrder("1999999", "rb2510", '0', '0', 1, 3050), "资金账号不存在"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = h.Order(c.order);
        EXPECT_EQ(a.Letter(), 'A');
        EXPECT_EQ(a.Field(4), c.order.account);
        EXPECT_EQ(a.Field(5), "N");
        // Only a nonzero id is required. The texts are what tell the cases apart.
        EXPECT_NE(a.ErrorId(), 0);
        EXPECT_EQ(a.ErrorUtf8(), c.text);
        // The client reads the order back from field 9 on.
        EXPECT_EQ(a.Field(9), c.order.instrument);
        EXPECT_EQ(a.Field(10), std::string(1, c.order.direction));
        EXPECT_EQ(a.Field(11), std::string(1, c.order.offset));
        EXPECT_EQ(a.Field(13), std::to_string(c.order.volume));
        // The OrderRef is echoed even when the test never set one.
        EXPECT_EQ(a.Field(17), c.order.orderRef);
    }
    // Only 1000004 is checked, because 1000001 already has a filled order in the demo data.
    EXPECT_TRUE(Orders("1000004").empty());
}

TEST_F(DeskOrder, AcceptedOrdersArePendingAndClaimTheirPositions) {
    // Sells to close both of 1000001's cu2508 long lots.
    OrderRequest close = MakeOrder("1000001", "cu2508", '1', '1', 2, 78600);
    close.orderRef = "17";
    Answer a = h.Order(close);
    ASSERT_TRUE(a.Ok()) << a.raw;
    EXPECT_EQ(a.Field(8), "cu2508");  // success: instrument in field 8
    EXPECT_EQ(a.Field(16), "17");
    // The OrderSysID in field 6 is the key the order list and the cancel request refer back to.
    const std::string sysId = a.Field(6);
    EXPECT_FALSE(sysId.empty());

    std::vector<Answer> orders = Orders("1000001");
    // The first entry is the data's filled rb2510 order and the second is the one just placed.
    ASSERT_EQ(orders.size(), 2u);
    const Answer& o = orders[1];
    // The status code '1' sits in field 9 with its text in field 10. After the cancel below, the
    // code becomes '5'.
    EXPECT_EQ(o.Field(9), "1");
    EXPECT_EQ(o.Field(10), Gbk("未成交"));
    EXPECT_EQ(o.Field(18), sysId);
    EXPECT_EQ(o.Field(21), "17");
    // The order records the placing session's id, which is what a cancel by front, session and
    // OrderRef matches on.
    EXPECT_EQ(o.Field(26), std::to_string(h.caller().sessionId));

    // The pending close claims the two lots: nothing more may be closed, and
    // the position shows them frozen.
    Answer more = h.Order(MakeOrder("1000001", "cu2508", '1', '1', 1, 78600));
    EXPECT_EQ(more.ErrorUtf8(), "超过可平仓数量");
    // The fourth request field filters by instrument, and field 15 of the position is the frozen
    // count.
    std::vector<Answer> positions = h.Ask(6014, '0', {"1000001", "", "", "cu2508"});
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].Field(15), "2");

    // Cancelling frees them again.
    Answer cancel = h.AskOne(6022, '0',
                             {"1000001", "", "", "0", "", "0", "0", "", "SHFE", sysId, "0", "0.000",
                              "cu2508", "0", "1", "", ""});
    // The cancel names the exchange and the OrderSysID. The answer echoes the exchange in field 6
    // and the id in field 16.
    ASSERT_TRUE(cancel.Ok()) << cancel.raw;
    EXPECT_EQ(cancel.Field(6), "SHFE");
    EXPECT_EQ(cancel.Field(16), sysId);
    EXPECT_EQ(Orders("1000001")[1].Field(9), "5");
    // With the claim released, the full two lots can be closed again.
    EXPECT_TRUE(h.Order(MakeOrder("1000001", "cu2508", '1', '1', 2, 78600)).Ok());
}

TEST_F(DeskOrder, OpenOrdersFreezeFunds) {
    Answer before = h.AskOne(6012, '0', {"1000004", ""});
    ASSERT_TRUE(h.Order(MakeOrder("1000004", "rb2510", '0', '0', 10, 3000)).Ok());
    Answer after = h.AskOne(6012, '0', {"1000004", ""});
    // Margin at the settlement price (margin_price_type 1): 10 × 10 × 3050 × 9%;
    // commission at the order price: 10 × 10 × 3000 × 0.0001.
    EXPECT_EQ(after.Field(11), "27450.00");
    // The margin is 10 × 10 × 3050 × 0.09 = 27450 and the commission is 10 × 10 × 3000 × 0.0001 =
    // 30.
    EXPECT_EQ(after.Field(12), "30.00");
    // Available funds fall by the margin plus the commission: 27450 + 30 = 27480.
    EXPECT_DOUBLE_EQ(before.Number(9) - after.Number(9), 27480.0);
}

TEST_F(DeskOrder, CancelRefusals) {
    // Below the book: it queues.
    Answer placed = h.Order(MakeOrder("1000004", "rb2510", '0', '0', 1, 3000));
    ASSERT_TRUE(placed.Ok());
    const std::string sysId = placed.Field(6);
    // Builds a 6022 request for 1000004. flag carries the action ("0" deletes, "3" modifies),
    // front 1 and the caller's session id come next, then the OrderRef and the OrderSysID. Either
    // of the last two may be empty.
    auto action = [&](const std::string& sys, const std::string& ref, const char* flag) {
        return h.AskOne(6022, '0',
                        {"1000004", "", "", flag, "", "1", std::to_string(h.caller().sessionId),
                         ref, "", sys, "0", "0.000", "rb2510", "0", "1", "", ""});
    };
    Answer modify = action(sysId, "", "3");
    EXPECT_EQ(modify.ErrorUtf8(), "不支持改单");
    // A failure's payload starts at field 8: instrument in 9, OrderSysID in 18.
    EXPECT_EQ(modify.Field(9), "rb2510");
    EXPECT_EQ(modify.Field(18), sysId);
    // An id that matches no order gets its own refusal.
    EXPECT_EQ(action("99999999", "", "0").ErrorUtf8(), "撤单找不到相应报单");
    // By front, session and OrderRef when no OrderSysID is given.
    Answer byRef = action("", "1", "0");
    // With the OrderSysID empty, the desk finds the order through front 1, the session and
    // OrderRef "1", the reference this order was placed with.
    ASSERT_TRUE(byRef.Ok()) << byRef.raw;
    EXPECT_EQ(byRef.Field(16), sysId);
    // The same order is now cancelled, so a second cancel is refused.
    Answer twice = action(sysId, "", "0");
    EXPECT_EQ(twice.ErrorUtf8(), "报单已全部成交或已撤销，不能撤单");
    // An order that traded in full cannot be cancelled either: the request is
    // taken and the refusal follows as a failed-cancel notice to the caller.
    std::vector<Answer> filled = Orders("1000001");
    ASSERT_FALSE(filled.empty());
    // Only the OrderSysID identifies the filled order; the exchange and instrument are left empty.
    Answer done = h.AskOne(6022, '0',
                           {"1000001", "", "", "0", "", "0", "0", "", "", filled[0].Field(18), "0",
                            "0.000", "", "0", "1", "", ""});
    EXPECT_TRUE(done.Ok()) << done.raw;
    ASSERT_EQ(h.LastPushes().size(), 1u);
    EXPECT_EQ(h.LastPushes()[0].audience, tradesim::venue::Push::kSession);
    const Answer notice = desktest::Split(h.LastPushes()[0].record);
    EXPECT_EQ(notice.Field(1), "F");
    EXPECT_EQ(notice.Field(4), filled[0].Field(18));
    // The notice carries the cancel's request id in field 10, so the caller can match it to its
    // request. Its error id is in field 17.
    EXPECT_EQ(notice.Field(10), std::to_string(h.LastRequestId()));
    EXPECT_EQ(notice.Field(17), "12");
    EXPECT_EQ(tradesim::Utf8(notice.Field(18)), "委托已全部成交，不可撤单");
}

TEST_F(DeskOrder, PositionCorrectionIsCheckedLikeAnOrder) {
    auto patch = [&](const char* account, const char* instrument, char direction, char offset,
                     int volume, double price) {
        // Sends a 4053 correction with OrderRef "9" and ExtraParam "42", both echoed on success.
        return h.AskOne(4053, '0',
                        {account, "", "", "9", "", instrument, std::string(1, direction),
                         std::string(1, offset), "1", std::to_string(volume),
                         desktest::Price(price), "42", "1.50", "0.00", "777", "", ""});
    };
    // 70000 is below the 73010 lower limit that the quote test shows for cu2508, yet it is
    // accepted. Corrections are checked on volume and position, not on the limit band.
    Answer ok = patch("1000001", "cu2508", '1', '1', 2, 70000);
    EXPECT_EQ(ok.Letter(), 'A');
    ASSERT_TRUE(ok.Ok()) << ok.raw;
    EXPECT_EQ(ok.Field(8), "cu2508");
    EXPECT_EQ(ok.Field(12), "2");
    EXPECT_EQ(ok.Field(14), "42");  // ExtraParam echoed
    EXPECT_EQ(ok.Field(15), "9");   // OrderRef

    // 1000001 holds only 2 lots, so closing 3 is refused.
    Answer over = patch("1000001", "cu2508", '1', '1', 3, 78500);
    EXPECT_EQ(over.ErrorUtf8(), "超过可平仓数量");
    EXPECT_EQ(over.Field(9), "cu2508");
    EXPECT_EQ(patch("1000001", "zz1", '0', '0', 1, 1).ErrorUtf8(), "合约不存在");
    EXPECT_EQ(patch("1000001", "rb2510", '0', '0', 0, 3000).ErrorUtf8(), "报单数量不正确");
    // A zero price gets its own text rather than the limit-band refusal.
    EXPECT_EQ(patch("1000001", "rb2510", '0', '0', 1, 0).ErrorUtf8(), "报单价格不正确");
    // A combination instrument is refused as a bad parameter.
    EXPECT_EQ(patch("1000001", "SP m2509&m2601", '0', '0', 1, 10).ErrorUtf8(), "报单参数不正确");
    // Nothing was booked.
    EXPECT_EQ(Orders("1000001").size(), 1u);
}

TEST_F(DeskOrder, MaximumVolume) {
    // Asks 6044 for the largest volume at price 0.000.
    auto maxVolume = [&](const char* account, const char* instrument, char direction, char offset) {
        return h.AskOne(6044, '0',
                        {account, "", "", instrument, "1", "0.000", std::string(1, direction),
                         std::string(1, offset), "1"});
    };
    // 1 500 000 / (5 × 78500 × 10% + 5 × 78500 × 0.00005) = 38.2
    Answer open = maxVolume("1000004", "cu2508", '0', '0');
    ASSERT_TRUE(open.Ok()) << open.raw;
    // 1 500 000 / (39250 + 19.625) = 38.2, truncated to 38 lots.
    EXPECT_EQ(open.Field(6), "38");
    EXPECT_EQ(open.Field(9), "cu2508");
    EXPECT_EQ(open.Field(10), "0");
    // Cheap instruments stop at the largest order.
    EXPECT_EQ(maxVolume("1000004", "rb2510", '0', '0').Field(6), "500");
    EXPECT_EQ(maxVolume("1000001", "cu2508", '1', '1').Field(6), "2");
    // Buying to close needs a short position, and 1000001 has none in cu2508.
    EXPECT_EQ(maxVolume("1000001", "cu2508", '0', '1').Field(6), "0");
    // Close-today counts only 1000023's cu2508 lots opened today.
    EXPECT_EQ(maxVolume("1000023", "cu2508", '1', '2').Field(6), "1");
    Answer unknown = maxVolume("1000001", "zz1", '0', '0');
    EXPECT_EQ(unknown.Field(5), "N");
    EXPECT_EQ(unknown.ErrorUtf8(), "合约不存在");
    // The refusal still echoes the instrument in field 9.
    EXPECT_EQ(unknown.Field(9), "zz1");
}

}  // namespace

namespace {

// The largest volume the desk offers is what it accepts: the order checks use
// the venue's funds (a held combination margined on its larger leg only, the
// margin frozen at the margin price), not a second reckoning of their own.
TEST_F(DeskOrder, TheLargestOfferedVolumeIsAccepted) {
    struct Case {
        const char* account;
        const char* instrument;
        char direction;
    };
    for (const Case& c : {Case{"1000002", "m2509", '0'}, Case{"1000017", "SR509", '1'},
                          Case{"1000004", "m2509", '0'}}) {
        SCOPED_TRACE(c.account);
        const Answer quote = h.AskOne(6017, '1', {"8001", "", "", c.instrument});
        // A buy is priced at the best ask (field 30) and a sell at the best bid (field 28), the
        // side it would trade against.
        const double price = quote.Number(c.direction == '0' ? 30 : 28);  // the opposite side
        ASSERT_GT(price, 0) << quote.raw;
        const Answer most = h.AskOne(
            6044, '0',
            {c.account, "", "", c.instrument, "1", "0.000", std::string(1, c.direction), "0", "1"});
        const int volume = std::atoi(most.Field(6).c_str());
        ASSERT_GT(volume, 0) << most.raw;
        // Placing exactly the offered volume must pass the same fund check that produced it.
        const Answer placed =
            h.Order(MakeOrder(c.account, c.instrument, c.direction, '0', volume, price));
        EXPECT_TRUE(placed.Ok()) << placed.ErrorUtf8();
    }
}

}  // namespace
