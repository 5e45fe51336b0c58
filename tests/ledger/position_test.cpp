// Positions and details: conversion with today's part, trades applied to
// details and positions, frozen close volumes, averages and profits.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "model/RecordSort.h"

namespace {

// Fixture with two contracts, cu2601 on SHFE and m2605 on DCE, each with a multiple of 10, margin
// rate 0.1 on basis '1' and a price of 105 in the quote. The expectations below are built from
// these, for example one lot's margin is 105 x 10 x 0.1 = 105.
class PositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The context must point at the market before any rule is called, because the rules look
        // contracts up through it.
        context.market = &market;
        context.tradeDate = kToday;
        ContractRecord& cu = market.Add("SHFE", "cu2601", 10);
        SetMargin(cu, '1', 0.1, 0);
        SetQuote(cu, 105, 0, 0);
        ContractRecord& m = market.Add("DCE", "m2605", 10);
        SetMargin(m, '1', 0.1, 0);
        SetQuote(m, 105, 0, 0);
    }
    // Builds a position answer with hedge '1'. With valueKind 0, value56 and value64 are taken
    // directly as the open and holding averages. Tests that check other kinds set valueKind and
    // value72 afterwards.
    PositionEvent Event(const char* instrument, char side, int volume, double open,
                        double holding) {
        PositionEvent event{};
        event.account.kind = '0';
        // snprintf cuts a long name to the field and always terminates it.
        std::snprintf(event.instrument, sizeof event.instrument, "%s", instrument);
        event.direction = side;
        event.hedge = '1';
        event.valueKind = 0;  // averages as received
        event.volume = volume;
        event.value56 = open;
        event.value64 = holding;
        return event;
    }
    // Stores the trade in the account's list first and then applies it. Tests that need the trade
    // only stored, or only applied, call the two steps themselves.
    void Trade(TradeRecord trade) {
        account.trades.Append(trade);
        ApplyTradeToPositions(context, account, trade);
    }
    // Linear search on instrument, direction and date kind; returns nullptr when there is no
    // match, so most callers assert on it before dereferencing.
    const PositionRecord* Find(const char* instrument, char side, char dateKind) const {
        for (const PositionRecord& position : account.positions) {
            if (SameText(position.instrument, instrument) && position.direction == side &&
                position.dateKind == dateKind) {
                return &position;
            }
        }
        return nullptr;
    }
    TableMarket market;
    LedgerContext context;
    // Binds to the market's account; market is declared first, so it is constructed before this
    // reference binds.
    AccountNode& account = market.account;
};

TEST_F(PositionTest, TodayPartIsWhatTheCloseTodayTradesLeftFirstInFirstOut) {
    account.trades.Append(MakeTrade("cu2601", kBuy, kOpen, 2, 100));
    account.trades.Append(MakeTrade("cu2601", kBuy, kOpen, 2, 110));
    account.trades.Append(MakeTrade("cu2601", kSell, kCloseToday, 1, 120));
    account.trades.Append(MakeTrade("cu2601", kSell, kOpen, 5, 130));  // the other side
    // Long side in first-in-first-out order: the close-today lot takes one of the lots at 100,
    // leaving 1 x 100 + 2 x 110 = 320 over 3 lots. The sell open is on the short side and is not
    // counted.
    const TodayShare share = TodayPart(account.trades, "cu2601", kLong, '1', 1, 10);
    EXPECT_EQ(3, share.volume);
    EXPECT_DOUBLE_EQ((100 + 2 * 110) / 3.0, share.average);
    // Mode 0: a position of 3 lots leaves one opening lot closed.
    EXPECT_EQ(3, TodayPart(account.trades, "cu2601", kLong, '1', 0, 3).volume);
    // No trades for m2605, so it has no today part.
    EXPECT_EQ(0, TodayPart(account.trades, "m2605", kLong, '1', 1, 3).volume);
}

TEST_F(PositionTest, TenLotsWithCloseTodaySplitIntoSevenEarlierAndThreeToday) {
    account.trades.Append(MakeTrade("cu2601", kBuy, kOpen, 4, 100));
    account.trades.Append(MakeTrade("cu2601", kSell, kCloseToday, 1, 101));
    // The three lots opened today at 100 stay after the close-today trade. Of the 10 lots, 7 are
    // earlier, with open average (960 - 300) / 7 = 94.29 and holding average (970 - 300) / 7 =
    // 95.71. The today record carries 100 for both.
    ASSERT_TRUE(ConvertPosition(context, account, Event("cu2601", kLong, 10, 96, 97)));
    ASSERT_EQ(2, account.positions.Size());
    const PositionRecord* earlier = Find("cu2601", kLong, kDateKindEarlier);
    const PositionRecord* today = Find("cu2601", kLong, kDateKindToday);
    ASSERT_NE(nullptr, earlier);
    ASSERT_NE(nullptr, today);
    EXPECT_EQ(7, earlier->volume);
    EXPECT_DOUBLE_EQ((96 * 10 - 3 * 100) / 7.0, earlier->openAverage);
    EXPECT_DOUBLE_EQ((97 * 10 - 3 * 100) / 7.0, earlier->holdingAverageAtReceipt);
    EXPECT_EQ(3, today->volume);
    EXPECT_DOUBLE_EQ(100, today->openAverage);
    EXPECT_DOUBLE_EQ(100, today->holdingAverage);
}

TEST_F(PositionTest, ConversionIgnoresEmptyAndCombinationPositions) {
    // A zero volume and a combination instrument both return true but add no record.
    EXPECT_TRUE(ConvertPosition(context, account, Event("cu2601", kLong, 0, 96, 97)));
    EXPECT_TRUE(ConvertPosition(context, account, Event("SP m2601&m2605", kLong, 3, 1, 1)));
    EXPECT_EQ(0, account.positions.Size());
    // Without close-today: one record, the receipt copies hold the earlier part.
    account.trades.Append(MakeTrade("m2605", kSell, kOpen, 2, 100));
    EXPECT_TRUE(ConvertPosition(context, account, Event("m2605", kShort, 5, 98, 99)));
    ASSERT_EQ(1, account.positions.Size());
    EXPECT_EQ(kDateKindAll, account.positions[0].dateKind);
    EXPECT_DOUBLE_EQ(98, account.positions[0].openAverage);
    // The 2 lots sold today at 100 are taken out of the receipt copy: (490 - 200) / 3 = 96.67. The
    // live open average stays 98.
    EXPECT_DOUBLE_EQ((98 * 5 - 200) / 3.0, account.positions[0].openAverageAtReceipt);
}

// Each case is converted with 2 lots of m2605 (multiple 10). Kind 1 divides amounts by 20: 2000 ->
// 100 and 2100 -> 105. Kind 2 gives 110 - 200/20 = 100 for long and 110 + 10 = 120 for short, and
// 0 when value72 is 0. Kind 3 gives (400 - 200) / 20 + 100 = 110 for long, and -20 in the divisor
// for short gives 90.
TEST_F(PositionTest, ValueKindsGiveTheAverages) {
    struct Case {
        char kind;
        char side;
        double v56, v64, v72;
        double open, holding;
    } cases[] = {
        // kind 1: amounts of 2 lots x 10
        {1, kLong, 2000, 2100, 0, 100, 105},
        // kind 2: holding = settlement -/+ position profit per unit
        {2, kLong, 100, 200, 110, 100, 100},
        {2, kShort, 100, 200, 110, 100, 120},
        {2, kLong, 100, 200, 0, 100, 0},
        // kind 3: holding = (v72 - v64) / (±multiple x volume) + open
        {3, kLong, 100, 200, 400, 100, 110},
        {3, kShort, 100, 200, 400, 100, 90},
    };
    for (const Case& c : cases) {
        // Labels a failure with a number made from the kind and the side.
        SCOPED_TRACE(c.kind * 10 + c.side);
        // Cleared so that the single record checked is the one this case produced.
        account.positions.Clear();
        PositionEvent event = Event("m2605", c.side, 2, c.v56, c.v64);
        event.valueKind = c.kind;
        event.value72 = c.v72;
        ASSERT_TRUE(ConvertPosition(context, account, event));
        ASSERT_EQ(1, account.positions.Size());
        EXPECT_DOUBLE_EQ(c.open, account.positions[0].openAverage);
        EXPECT_DOUBLE_EQ(c.holding, account.positions[0].holdingAverage);
    }
}

TEST_F(PositionTest, CloseTodayLargerThanTodayRemovesTodayAndLeavesEarlier) {
    account.trades.Append(MakeTrade("cu2601", kBuy, kOpen, 3, 100));
    // On cu2601 the 10 lots split into 7 earlier and 3 today, the 3 coming from today's open of 3.
    ConvertPosition(context, account, Event("cu2601", kLong, 10, 96, 97));
    SortPositions(account.positions);
    // Closing 5 today against 3 today lots removes the today record; the 7 earlier lots are not
    // touched.
    Trade(MakeTrade("cu2601", kSell, kCloseToday, 5, 101, "9"));
    EXPECT_EQ(nullptr, Find("cu2601", kLong, kDateKindToday));
    const PositionRecord* earlier = Find("cu2601", kLong, kDateKindEarlier);
    ASSERT_NE(nullptr, earlier);
    EXPECT_EQ(7, earlier->volume);
}

TEST_F(PositionTest, SinglePositionAnswerThatDisagreesChangesNothing) {
    ConvertPosition(context, account, Event("m2605", kLong, 5, 98, 99));
    // A volume of 4 against the stored 5 returns -1 and leaves the record's averages as they were.
    EXPECT_EQ(-1, ApplySinglePosition(context, account, Event("m2605", kLong, 4, 50, 50)));
    EXPECT_DOUBLE_EQ(98, account.positions[0].openAverage);
    account.positions[0].needsRefresh = 1;
    // With the volume matching and the record marked, the answer overwrites both averages and
    // clears the mark.
    EXPECT_EQ(0, ApplySinglePosition(context, account, Event("m2605", kLong, 5, 97, 96)));
    EXPECT_DOUBLE_EQ(97, account.positions[0].openAverage);
    EXPECT_DOUBLE_EQ(96, account.positions[0].holdingAverage);
    EXPECT_EQ(0, account.positions[0].needsRefresh);
}

TEST_F(PositionTest, OpeningTradesBuildDetailsAndPositions) {
    Trade(MakeTrade("m2605", kBuy, kOpen, 2, 100, "1"));
    Trade(MakeTrade("m2605", kBuy, kOpen, 2, 110, "2"));
    ASSERT_EQ(1, account.positions.Size());
    const PositionRecord& position = account.positions[0];
    EXPECT_EQ(4, position.volume);
    // Two lots at 100 and two at 110 give (200 + 220) / 4 = 105. On DCE it is one record of date
    // kind all.
    EXPECT_DOUBLE_EQ(105, position.openAverage);
    EXPECT_EQ(kDateKindAll, position.dateKind);
    ASSERT_EQ(2, account.details.Size());
    EXPECT_EQ(kToday, account.details[0].openDate);
    // Basis '1': today's details at the pre-settlement price 105.
    EXPECT_DOUBLE_EQ(105 * 10 * 0.1 * 4, position.margin);
    // A cu2601 open makes a separate today record, unlike m2605, and sorting puts cu2601 ahead of
    // m2605.
    Trade(MakeTrade("cu2601", kSell, kOpen, 1, 100, "3"));
    const PositionRecord* shortToday = Find("cu2601", kShort, kDateKindToday);
    ASSERT_NE(nullptr, shortToday);
    EXPECT_EQ(0, std::strcmp("cu2601", account.positions[0].instrument));  // sorted
}

TEST_F(PositionTest, CloseTradeConsumesOldestDetailsWithBothCloseProfits) {
    account.details.Append(MakeDetail("m2605", kLong, 2, 100, kYesterday, "a"));
    account.details.Append(MakeDetail("m2605", kLong, 2, 102, kToday, "b"));
    for (PositionDetailRecord& detail : account.details) {
        // Each detail gets its margin before the position is converted, so the later margin check
        // starts from set values.
        DetailMargin(context, account, &detail);
    }
    ConvertPosition(context, account, Event("m2605", kLong, 4, 101, 103.5));
    // Closing 3 takes detail a's 2 lots first, then 1 of b's 2 lots.
    Trade(MakeTrade("m2605", kSell, kClose, 3, 110, "c"));
    ASSERT_EQ(2, account.details.Size());
    EXPECT_EQ(0, account.details[0].volume);
    EXPECT_EQ(1, account.details[1].volume);
    // By trade: (110-100)x2x10 + (110-102)x1x10; by date the earlier lots from 105.
    EXPECT_DOUBLE_EQ(200, account.details[0].closeProfitByTrade);
    EXPECT_DOUBLE_EQ(100, account.details[0].closeProfitByDate);
    EXPECT_DOUBLE_EQ(80, account.details[1].closeProfitByDate);
    // By date: a from 105 gives (110 - 105) x 2 x 10 = 100, and b, opened today, gives 80; 100 +
    // 80 = 180. By trade: 200 + 80 = 280.
    EXPECT_DOUBLE_EQ(180, account.funds.closeProfit);
    EXPECT_DOUBLE_EQ(280, account.funds.closeProfitByTrade);
    ASSERT_EQ(1, account.positions.Size());
    EXPECT_EQ(1, account.positions[0].volume);
    // One lot is left, with a margin of 105 x 10 x 0.1.
    EXPECT_DOUBLE_EQ(105 * 10 * 0.1, account.positions[0].margin);
}

TEST_F(PositionTest, CloseOnSHFESkipsTodayAndCloseTodayTakesOnlyToday) {
    account.details.Append(MakeDetail("cu2601", kShort, 2, 100, kYesterday, "a"));
    account.details.Append(MakeDetail("cu2601", kShort, 2, 90, kToday, "b"));
    // On SHFE a plain close takes only the earlier detail a; today's detail b keeps its 2 lots.
    Trade(MakeTrade("cu2601", kBuy, kClose, 1, 95, "c"));
    EXPECT_EQ(1, account.details[0].volume);
    EXPECT_EQ(2, account.details[1].volume);
    EXPECT_DOUBLE_EQ(50, account.details[0].closeProfitByTrade);  // short: (100-95)x10
    // A close-today takes only today's detail b. For a short, (90 - 95) x 2 x 10 = -100, and by
    // date it is the same because b was opened today.
    Trade(MakeTrade("cu2601", kBuy, kCloseToday, 2, 95, "d"));
    EXPECT_EQ(1, account.details[0].volume);
    EXPECT_EQ(0, account.details[1].volume);
    EXPECT_DOUBLE_EQ(-100, account.details[1].closeProfitByTrade);
    EXPECT_DOUBLE_EQ(-100, account.details[1].closeProfitByDate);
}

TEST_F(PositionTest, MainAccountAddsCloseProfitsAndClearsTheDetails) {
    account.details.Append(MakeDetail("m2605", kLong, 2, 100, kToday, "a"));
    account.funds.closeProfit = 1000;
    account.trades.Append(MakeTrade("m2605", kSell, kClose, 1, 110, "b"));
    // Set after the trade is stored and before it is applied, so the main-account branch is the
    // one that runs.
    account.id = 0;  // a main account
    ApplyTradeToPositions(context, account, account.trades[0]);
    // 1000 + (110 - 100) x 1 x 10 = 1100 is added to funds, while the detail's by-date profit
    // stays 0.
    EXPECT_DOUBLE_EQ(1100, account.funds.closeProfit);
    EXPECT_DOUBLE_EQ(0, account.details[0].closeProfitByDate);
}

TEST_F(PositionTest, FrozenCloseCountsPendingCloseOrdersOnTheirSide) {
    account.trades.Append(MakeTrade("cu2601", kBuy, kOpen, 2, 100));
    // Today's open of 2 splits cu2601 into 3 earlier and 2 today; m2605 stays a single record.
    ConvertPosition(context, account, Event("cu2601", kLong, 5, 98, 98));
    ConvertPosition(context, account, Event("m2605", kShort, 5, 98, 98));
    SortPositions(account.positions);
    account.orders.Append(MakeOrder("cu2601", kSell, kClose, 3, 1, 100));       // earlier: 2
    account.orders.Append(MakeOrder("cu2601", kSell, kCloseToday, 1, 0, 100));  // today: 1
    account.orders.Append(MakeOrder("m2605", kBuy, kCloseToday, 2, 0, 100));    // a close on DCE
    account.orders.Append(MakeOrder("m2605", kBuy, kClose, 4, 0, 100, '5'));    // cancelled
    account.orders.Append(MakeOrder("m2605", kSell, kClose, 4, 0, 100));        // closes longs
    // cu2601: the plain close has 3 - 1 = 2 lots pending, counted on earlier, and the close-today
    // adds 1 on today. m2605 short: the close-today of 2 counts, the cancelled order does not, and
    // the sell close is against longs, of which there are none.
    UpdateFrozenClose(context, account);
    EXPECT_EQ(2, Find("cu2601", kLong, kDateKindEarlier)->frozen);
    EXPECT_EQ(1, Find("cu2601", kLong, kDateKindToday)->frozen);
    EXPECT_EQ(2, Find("m2605", kShort, kDateKindAll)->frozen);
}

TEST_F(PositionTest, OrderAveragePriceOverItsTradesOfItsDirection) {
    OrderRecord order = MakeOrder("m2605", kBuy, kOpen, 5, 3, 100);
    order.orderNumber = 7;
    // With no trades the average is 0.
    EXPECT_EQ(0, OrderAveragePrice(account, order));
    for (auto [volume, price, number] : {std::tuple{1, 100.0, 7}, {2, 103.0, 7}, {9, 1.0, 8}}) {
        TradeRecord trade = MakeTrade("m2605", kBuy, kOpen, volume, price);
        trade.orderNumber = number;
        account.trades.Append(trade);
    }
    // Only trades with order number 7 count: (1 x 100 + 2 x 103) / 3 = 102. The 9 lots of order 8
    // are left out.
    EXPECT_DOUBLE_EQ(102, OrderAveragePrice(account, order));
}

TEST_F(PositionTest, ProfitsFromTheLastPriceOrThePreSettlementPrice) {
    // Short 2 lots with open 100 and holding 104; each price point is worth 2 x 10 = 20.
    ConvertPosition(context, account, Event("m2605", kShort, 2, 100, 104));
    // No last price: marked at the pre-settlement price 105.
    EXPECT_TRUE(UpdateProfits(context, account, nullptr));
    // Floating profit is (100 - 105) x 20 = -100, and position profit is (104 - 105) x 20 = -20.
    EXPECT_DOUBLE_EQ(-100, account.positions[0].floatingProfit);
    EXPECT_DOUBLE_EQ(-20, account.funds.positionProfit);
    // Quote prices are scaled by 1000, so 99000 is 99.
    market.Get("m2605").quote.last = 99000;
    EXPECT_TRUE(UpdateProfits(context, account, "m2605"));
    // Floating profit is (100 - 99) x 20 = 20, and position profit is (104 - 99) x 20 = 100.
    EXPECT_DOUBLE_EQ(20, account.positions[0].floatingProfit);
    EXPECT_DOUBLE_EQ(100, account.funds.positionProfit);
    // The same price again returns false, since nothing changed.
    EXPECT_FALSE(UpdateProfits(context, account, "m2605"));
}

}  // namespace
