// Quote change bits and the combination quote; order returns, their change
// kinds and the status texts.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/OrderRules.h"
#include "ledger/QuoteRules.h"
#include "ledger/RiskNotice.h"

namespace {

// Quote prices are scaled by 1000 (3000000 is 3000). Only last, volume and one level on each side
// are set, each level with 5 lots.
QuoteRecord Quote(int32_t last, uint32_t volume, int32_t bid, int32_t ask) {
    QuoteRecord quote{};
    quote.last = last;
    quote.volume = volume;
    quote.bids[0] = QuoteLevel{bid, 5};
    quote.asks[0] = QuoteLevel{ask, 5};
    return quote;
}

TEST(QuoteRulesTest, ChangeBitsOfPlainQuotes) {
    struct Case {
        const char* name;
        QuoteRecord next;
        int bits;
    } cases[] = {
        {"same last, more volume", Quote(3000000, 120, 2999000, 3001000), kQuoteVolumeGrew},
        {"nothing moved", Quote(3000000, 100, 2999000, 3001000), 0},
        {"last and bid", Quote(3001000, 100, 3000000, 3001000), 5},
        {"ask only", Quote(3000000, 100, 2999000, 3002000), kQuoteAskChanged},
        {"zero prices are no change", Quote(0, 100, 0, 0), 0},
        {"less volume is no tick", Quote(3000000, 90, 2999000, 3001000), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableMarket market;
        ContractRecord& contract = market.Add("DCE", "m2605", 10);
        // Every case starts from the same previous quote: last 3000, volume 100, bid 2999, ask
        // 3001.
        contract.quote = Quote(3000000, 100, 2999000, 3001000);
        // Volume growth is reported on its own. A fall in volume, or zero prices, gives no bits.
        EXPECT_EQ(c.bits, ApplyQuote(&contract, c.next));
        // The previous quote's values are pushed into the histories even when no bit is set.
        EXPECT_EQ(3000000, contract.lastPrices[0]);  // the previous values head the histories
        EXPECT_EQ(2999000, contract.lastBids[0]);
        // The new quote is stored whatever the bits.
        EXPECT_EQ(c.next.last, contract.quote.last);
    }
    TableMarket market;
    ContractRecord& contract = market.Add("DCE", "m2605", 10);
    contract.quote = Quote(3000000, 100, 2999000, 3001000);
    ApplyQuote(&contract, Quote(3000000, 130, 2999000, 3001000));
    // The tick volume is the cumulative volume's growth, 130 - 100.
    EXPECT_EQ(30, contract.lastTickVolume);
}

TEST(QuoteRulesTest, MissingAveragePriceFromTurnover) {
    TableMarket market;
    ContractRecord& dce = market.Add("DCE", "m2605", 10);
    ContractRecord& czce = market.Add("CZCE", "SR605", 10);
    QuoteRecord quote = Quote(3000000, 4, 0, 0);
    quote.turnover = 120100;  // 4 lots x 10 at 3002.5
    ApplyQuote(&dce, quote);
    // DCE: 120100 / (4 lots x 10) = 3002.5, stored scaled as 3002500.
    EXPECT_EQ(3002500, dce.quote.average);
    quote.turnover = 12010;  // CZCE turnover is per unit
    ApplyQuote(&czce, quote);
    // CZCE turnover is not divided by the multiple: 12010 / 4 = 3002.5.
    EXPECT_EQ(3002500, czce.quote.average);
    quote.average = 1;
    ApplyQuote(&dce, quote);
    // A nonzero average in the quote is kept as received.
    EXPECT_EQ(1, dce.quote.average);
}

TEST(QuoteRulesTest, CombinationQuoteFromLegsAndOwnBook) {
    struct Case {
        const char* name;
        // Copied as four int32 values into comboQuote, the combination's own book.
        int32_t own[4];  // bid, bid volume, ask, ask volume
        int32_t bid, bidVolume, ask, askVolume;
    } cases[] = {
        // Legs: A bid 3000/4 ask 3002/6, B bid 2900/3 ask 2903/2: implied bid
        // 97 (vol 2), implied ask 102 (vol 3).
        {"implied only", {0, 0, 0, 0}, 97000, 2, 102000, 3},
        {"own better on both sides", {98000, 1, 101000, 1}, 98000, 1, 101000, 1},
        {"implied better", {96000, 9, 103000, 9}, 97000, 2, 102000, 3},
        {"equal: the smaller implied volume loses", {97000, 5, 102000, 1}, 97000, 5, 102000, 3},
        {"own ask crossed by the implied bid is not shown", {0, 0, 96000, 4}, 97000, 2, 102000, 3},
        {"own bid crossed by the implied ask is not shown", {103000, 4, 0, 0}, 97000, 2, 102000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableMarket market;
        ContractRecord& combination = market.Add("DCE", "SP m2601&m2605", 10);
        // Layout matches the four fields: own bid, bid volume, ask, ask volume.
        std::memcpy(combination.comboQuote, c.own, sizeof c.own);
        QuoteRecord first = Quote(3001000, 10, 3000000, 3002000);
        first.bids[0].volume = 4;
        first.asks[0].volume = 6;
        first.preSettlement = 2990000;
        first.upperLimit = 3200000;
        first.lowerLimit = 2800000;
        QuoteRecord second = Quote(2901000, 10, 2900000, 2903000);
        second.bids[0].volume = 3;
        second.asks[0].volume = 2;
        second.preSettlement = 2890000;
        second.upperLimit = 3100000;
        second.lowerLimit = 2700000;
        // The implied bid is 3000 - 2903 with volume min(4, 2), and the implied ask is 3002 - 2900
        // with volume min(6, 3). On an equal price the larger volume is shown.
        const int bits = CombinationQuote(&combination, first, second);
        EXPECT_EQ(c.bid, combination.quote.bids[0].price);
        EXPECT_EQ(c.bidVolume, combination.quote.bids[0].volume);
        EXPECT_EQ(c.ask, combination.quote.asks[0].price);
        EXPECT_EQ(c.askVolume, combination.quote.asks[0].volume);
        // The expected values come from the legs: last 3001 - 2901 = 100, upper 3200 - 2700 = 500,
        // lower 2800 - 3100 = -300, and pre-settlement 2990 - 2890 = 100.
        EXPECT_EQ(100000, combination.quote.last);
        // All three bits, because the combination starts with an empty quote.
        EXPECT_EQ(kQuoteLastChanged | kQuoteBidChanged | kQuoteAskChanged, bits);
        EXPECT_EQ(500000, combination.quote.upperLimit);
        EXPECT_EQ(-300000, combination.quote.lowerLimit);
        EXPECT_EQ(100000, combination.quote.preSettlement);
        EXPECT_EQ(0, combination.quote.average);
        // The same legs again change nothing.
        EXPECT_EQ(0, CombinationQuote(&combination, first, second));
    }
}

TEST(QuoteRulesTest, CombinationWithoutALegPriceHasNoLast) {
    TableMarket market;
    ContractRecord& combination = market.Add("DCE", "SP m2601&m2605", 10);
    QuoteRecord first = Quote(0, 0, 0, 0);
    first.bids[0].volume = first.asks[0].volume = 0;  // an empty book
    const QuoteRecord second = Quote(2901000, 10, 2900000, 2903000);
    // The first leg has no prices, so no last and no implied bid can be formed.
    CombinationQuote(&combination, first, second);
    EXPECT_EQ(0, combination.quote.last);
    EXPECT_EQ(0, combination.quote.bids[0].volume);
}

// A buy-open order for m2605 at 3000; tests set the status, submit status and volumes per return.
OrderRecord Return(int number, char status, char submit, int total, int traded) {
    OrderRecord order = MakeOrder("m2605", kBuy, kOpen, total, traded, 3000, status);
    order.orderNumber = number;
    order.submitStatus = submit;
    return order;
}

// Returns for one order number 7, applied in order: a return whose traded volume falls back, or a
// cancel that comes after a full fill, is stored as nothing new.
TEST(OrderRulesTest, ChangeKindsOfASequenceOfReturns) {
    struct Step {
        OrderRecord incoming;
        OrderChange change;
        char storedStatus;
        int storedTraded;
    } steps[] = {
        {Return(7, '3', '0', 3, 0), OrderChange::kQueued, '3', 0},  // first queued: s1
        {Return(7, '3', '3', 3, 0), OrderChange::kNone, '3', 0},    // queued again: silent
        {Return(7, '1', '3', 3, 1), OrderChange::kTraded, '1', 1},
        {Return(7, '3', '3', 3, 0), OrderChange::kNone, '1', 1},  // stale: traded fell back
        {Return(7, '0', '3', 3, 3), OrderChange::kTraded, '0', 3},
        {Return(7, '5', '3', 3, 3), OrderChange::kNone, '0', 3},  // cancel after all traded
        {Return(7, '5', '3', 3, 1), OrderChange::kNone, '0', 3},
    };
    AccountNode account;
    RecordList<OrderRecord>& orders = account.orders;
    int number = 0;
    for (Step& step : steps) {
        SCOPED_TRACE(++number);
        // The incoming record is passed by pointer and gets rewritten, so the steps array is not
        // const.
        const OrderReturn result = ApplyOrderReturn(account, &step.incoming, 500);
        EXPECT_EQ(step.change, result.change);
        ASSERT_EQ(1, orders.Size());
        EXPECT_EQ(0, result.index);
        EXPECT_EQ(step.storedStatus, orders[0].orderStatus);
        EXPECT_EQ(step.storedTraded, orders[0].tradedVolume);
        // After each call, incoming carries the stored status, including when the return was
        // ignored.
        EXPECT_EQ(orders[0].orderStatus, step.incoming.orderStatus);  // incoming holds the stored
    }
}

TEST(OrderRulesTest, NewOrdersAndTheirQueuedTick) {
    struct Case {
        OrderRecord incoming;
        uint32_t tick;
        OrderChange change;
        int32_t queuedTick;
    } cases[] = {
        {Return(1, '3', '0', 2, 0), 900, OrderChange::kQueued, 900},
        {Return(2, '3', '0', 2, 0), 0, OrderChange::kQueued, 1},
        {Return(3, '3', '3', 2, 0), 900, OrderChange::kQueued, 0},
        {Return(4, '5', '4', 2, 0), 900, OrderChange::kNone, 0},  // refused insertion
        {Return(5, '5', '3', 2, 0), 900, OrderChange::kCancelled, 0},
        {Return(6, '0', '3', 2, 2), 900, OrderChange::kTraded, 0},
        {Return(7, 'a', '0', 2, 0), 900, OrderChange::kNone, 0},
    };
    AccountNode account;
    RecordList<OrderRecord>& orders = account.orders;
    // Each order number is new, so every return is appended.
    for (Case& c : cases) {
        SCOPED_TRACE(c.incoming.orderNumber);
        c.incoming.remainingAfterFill = 0;
        // With status '3' and submit '0' the tick is stored as queuedTick, and a tick of 0 becomes
        // 1. With submit '3' the change is kQueued but no tick is stored. A '5' with submit '4' is
        // a refused insertion and gives kNone.
        const OrderReturn result = ApplyOrderReturn(account, &c.incoming, c.tick);
        EXPECT_TRUE(result.appended);
        EXPECT_EQ(c.change, result.change);
        EXPECT_EQ(c.queuedTick, orders[result.index].queuedTick);
    }
}

TEST(OrderRulesTest, FillReturnUpdatesTheStoredOrderAndCarriesTheTrade) {
    AccountNode account;
    RecordList<OrderRecord>& orders = account.orders;
    OrderRecord placed = Return(9, '3', '3', 5, 0);
    ApplyOrderReturn(account, &placed, 1);
    // A fill return carries total 0, traded 2 and remaining 3. Its own price and trade id go into
    // result.fill.
    OrderRecord fill = Return(9, '1', '3', 0, 2);
    fill.remainingAfterFill = 3;
    fill.limitPrice = 3005;
    std::snprintf(fill.tradeId, sizeof fill.tradeId, "T42");
    OrderReturn result = ApplyOrderReturn(account, &fill, 2);
    EXPECT_EQ(OrderChange::kTraded, result.change);
    EXPECT_TRUE(result.hasFill);
    EXPECT_EQ(2, result.fill.volume);
    EXPECT_DOUBLE_EQ(3005, result.fill.price);
    EXPECT_STREQ("T42", result.fill.tradeId);
    EXPECT_EQ(2, orders[0].tradedVolume);
    // The stored total 5 and limit price 3000 are not overwritten by the fill's zero total or its
    // price.
    EXPECT_EQ(5, orders[0].totalVolume);
    EXPECT_DOUBLE_EQ(3000, orders[0].limitPrice);
    // A fill the stored order already counts: the order stays, the trade still comes.
    OrderRecord late = Return(9, '1', '3', 0, 1);
    late.remainingAfterFill = 4;
    // 5 - 4 = 1 is below the stored 2, so the order is unchanged, but the trade is still reported.
    result = ApplyOrderReturn(account, &late, 3);
    EXPECT_EQ(OrderChange::kNone, result.change);
    EXPECT_TRUE(result.hasFill);
    EXPECT_EQ(2, orders[0].tradedVolume);
    // A fill after a missed one: traded becomes total - remaining after the fill.
    OrderRecord jump = Return(9, '1', '3', 0, 1);
    jump.remainingAfterFill = 1;
    ApplyOrderReturn(account, &jump, 4);
    // 5 - 1 = 4, which skips past the stored 2.
    EXPECT_EQ(4, orders[0].tradedVolume);
}

// The text depends on all three inputs. For example, status '5' gives different texts for traded 1
// and traded 0, and an unlisted status such as 'x' gets a default text.
TEST(OrderRulesTest, StatusTexts) {
    struct Case {
        char status, submit;
        int traded;
        const wchar_t* text;
    } cases[] = {
        {'0', '3', 2, L"已成交"},
        {'1', '1', 1, L"部分成交，申请撤单"},
        {'1', '6', 1, L"部分成交，拒绝修改"},
        {'1', '3', 1, L"部分成交"},
        {'2', '3', 1, L"部分成交 (NQ)"},
        {'3', '0', 0, L"正在申报"},
        {'3', '3', 0, L"已申报，未成交"},
        {'3', '5', 0, L"未成交，拒绝撤单"},
        {'3', '4', 0, L"未成交 (Q)"},
        {'4', '4', 0, L"拒绝申报"},
        {'4', '3', 0, L"未成交 (NQ)"},
        {'5', '4', 0, L"下单失败"},
        {'5', '3', 1, L"部分成交，已撤单"},
        {'5', '3', 0, L"未成交，已撤单"},
        {'a', '3', 0, L"正在申报"},
        {'p', '3', 0, L"等待申报"},
        {'x', '3', 0, L"未知"},
    };
    for (const Case& c : cases) {
        // The streamed values label a failing row.
        EXPECT_STREQ(c.text, OrderStatusText(c.status, c.submit, c.traded))
            << c.status << c.submit << c.traded;
    }
}

}  // namespace

namespace {

// The text is cut to the field and terminated.
RiskNoticeEvent Notice(const char* text) {
    RiskNoticeEvent notice{};
    std::snprintf(notice.text, sizeof notice.text, "%s", text);
    return notice;
}

// A leading bracketed time with two digits in each part, hh:mm:ss, is taken as the time and
// removed, along with one following blank. Any other text keeps all its characters and takes the
// supplied local time.
TEST(RiskNoticeTest, BracketedTimeOrLocalTime) {
    struct Case {
        const char* text;
        const char* time;
        const char* message;
    } cases[] = {
        {"[09:31:05] margin call", "09:31:05", "margin call"},
        {"[09:31:05]no blank", "09:31:05", "no blank"},
        {"[09:31:05]  two blanks", "09:31:05", " two blanks"},
        {"plain notice", "14:02:03", "plain notice"},
        {"[9:31:05] not a time", "14:02:03", "[9:31:05] not a time"},
        {"[09:31", "14:02:03", "[09:31"},
        {"", "14:02:03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The account key and name are copied into the record unchanged.
        const RiskRecord record = BuildRiskRecord(Notice(c.text), "1001", "Alpha", "14:02:03");
        EXPECT_STREQ(c.time, record.time);
        EXPECT_STREQ(c.message, record.text);
        EXPECT_STREQ("1001", record.accountKey);
        EXPECT_STREQ("Alpha", record.accountName);
    }
    // A text longer than the record keeps what fits, terminated.
    RiskNoticeEvent longNotice{};
    // All but the last byte are filled; the zero-initialized last byte ends the string.
    std::memset(longNotice.text, 'x', sizeof longNotice.text - 1);
    const RiskRecord cut = BuildRiskRecord(longNotice, "1001", "Alpha", "14:02:03");
    // The copy is cut to the record's text field and is still terminated.
    EXPECT_EQ(sizeof cut.text - 1, std::strlen(cut.text));
}

}  // namespace
