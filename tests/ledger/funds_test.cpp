// Margins, frozen amounts, commissions and funds of one account.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"

namespace {

// Two contracts with different charge styles: cu2601 on SHFE charges commission by money with
// three offset rates, while m2605 on DCE charges 1.5 a lot.
class FundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context.market = &market;
        context.tradeDate = kToday;
        ContractRecord& cu = market.Add("SHFE", "cu2601", 5);
        SetMargin(cu, '1', 0.1, 0);
        SetCommission(cu, 0.0001, 0.0002, 0.0005);
        // Pre-settlement, last and average differ so each margin price basis picks a distinct
        // figure: 70000, 70100 and 70050.
        SetQuote(cu, 70000, 70100, 70050);
        ContractRecord& m = market.Add("DCE", "m2605", 10);
        SetMargin(m, '1', 0.08, 0);
        SetCommission(m, 0, 0, 0, 1.5);
        // The average stays 0, which the average-basis fallback test relies on.
        SetQuote(m, 3000, 3010, 0);
    }
    TableMarket market;
    LedgerContext context;
    AccountNode& account = market.account;
};

struct FundsCase {
    const char* name;
    char closeProfitRule;
    char floatingProfitRule;
    double closeProfit;
    double positionProfit;
    double available;  // previous equity 100000, commission 100, margin 20000
};

// Every case starts from 100000 - 100 - 20000 = 79900 and adds only the profits the rules count,
// e.g. closeProfitRule '2' keeps a 500 loss (79400) and drops a 500 gain (79900).
TEST_F(FundsTest, AvailableCountsProfitsByTheTradingParameters) {
    const FundsCase cases[] = {
        {"gain not counted", '2', '1', 500, 0, 79900},
        {"loss counted", '2', '1', -500, 0, 79400},
        {"gain counted with code 0", '0', '1', 500, 0, 80400},
        {"all position profit", '0', '1', 0, 300, 80200},
        {"only a loss: gain left out", '0', '2', 0, 300, 79900},
        {"only a loss: loss counted", '0', '2', 0, -300, 79600},
        {"only a gain: loss left out", '0', '3', 0, -300, 79900},
        {"only a gain: gain counted", '0', '3', 0, 300, 80200},
        {"no position profit", '0', '9', 0, 300, 79900},
    };
    for (const FundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        context.params.closeProfitRule = c.closeProfitRule;
        context.params.floatingProfitRule = c.floatingProfitRule;
        FundsRecord funds{};
        funds.previousEquity = 100000;
        funds.commission = 100;
        funds.margin = 20000;
        funds.closeProfit = c.closeProfit;
        funds.positionProfit = c.positionProfit;
        RecomputeFunds(context, &funds);
        EXPECT_DOUBLE_EQ(c.available, funds.available);
        // Equity always includes both profits, whatever the rules exclude from available.
        EXPECT_DOUBLE_EQ(100000 - 100 + c.closeProfit + c.positionProfit, funds.equity);
    }
}

// Method 1 divides margin plus margin2 by equity, (10000 + 2500) / 50000 = 0.25; method 2 inverts
// it, 50000 / 12500 = 4.0; no margin gives 0, and the cases expect 1.0 for equity of 0.005 or -10.
TEST_F(FundsTest, RiskDegreeByBothMethods) {
    struct Case {
        int method;
        double equity;  // as previous equity, nothing else moves it
        double margin;
        double margin2;
        double risk;
    } cases[] = {
        {1, 0.005, 1000, 0, 1.0}, {1, 50000, 10000, 2500, 0.25}, {2, 50000, 10000, 2500, 4.0},
        {1, 50000, 0, 0, 0.0},    {2, 50000, 0, 0, 0.0},         {1, -10, 100, 0, 1.0},
    };
    for (const Case& c : cases) {
        // Labels each case by method and equity, e.g. 2 and 50000 give 52000.
        SCOPED_TRACE(c.method * 1000 + c.equity);
        context.riskMethod = c.method;
        FundsRecord funds{};
        funds.previousEquity = c.equity;
        funds.margin = c.margin;
        funds.margin2 = c.margin2;
        RecomputeFunds(context, &funds);
        EXPECT_DOUBLE_EQ(c.risk, funds.riskDegree);
    }
}

// Basis '1' prices at pre-settlement, '2' at last, '3' at average and '4' at the detail's open
// price; a detail opened on an earlier day falls back to pre-settlement even under '2'.
TEST_F(FundsTest, DetailMarginByPriceBasisAndDate) {
    struct Case {
        char basis;
        int32_t openDate;
        double margin;  // 2 lots of cu2601 (5 t, 10 %), opened at 69000
    } cases[] = {
        {'1', kToday, 70000 * 5 * 0.1 * 2},     {'2', kToday, 70100 * 5 * 0.1 * 2},
        {'3', kToday, 70050 * 5 * 0.1 * 2},     {'4', kToday, 69000 * 5 * 0.1 * 2},
        {'2', kYesterday, 70000 * 5 * 0.1 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        context.params.marginPriceBasis = c.basis;
        PositionDetailRecord detail = MakeDetail("cu2601", kLong, 2, 69000, c.openDate, "7");
        DetailMargin(context, account, &detail);
        EXPECT_DOUBLE_EQ(c.margin, detail.margin);
    }
    PositionDetailRecord unknown = MakeDetail("zz9999", kLong, 2, 69000, kToday, "8");
    // Preset so the check shows that an unknown contract overwrites the margin with 0 instead of
    // leaving it.
    unknown.margin = 12;
    DetailMargin(context, account, &unknown);
    EXPECT_EQ(0, unknown.margin);
}

TEST_F(FundsTest, AveragePriceBasisBeforeTheFirstTradeFallsBackToPreSettlement) {
    // m2605 has no average price yet: the pending order is still held at the
    // pre-settlement price, as the service holds it.
    context.params.marginPriceBasis = '3';
    const OrderRecord order = MakeOrder("m2605", kBuy, kOpen, 2, 0, 3020);
    // 3000 x 10 x 0.08 x 2 = 4800, although the order's price is 3020.
    EXPECT_DOUBLE_EQ(3000 * 10 * 0.08 * 2, OrderFrozen(context, account, order).margin);
}

// Only untraded lots freeze: the first order, 3 lots with 1 traded, freezes 2 x 70200 x 5 x 0.1 =
// 70200 margin and 70.2 commission.
TEST_F(FundsTest, OrderFrozenCases) {
    context.params.marginPriceBasis = '4';  // the order's own price
    struct Case {
        const char* name;
        OrderRecord order;
        double margin;
        double commission;
    } cases[] = {
        {"open buy", MakeOrder("cu2601", kBuy, kOpen, 3, 1, 70200), 70200 * 5 * 0.1 * 2,
         70200 * 5 * 0.0001 * 2},
        {"close freezes no margin", MakeOrder("cu2601", kSell, kClose, 2, 0, 70200), 0,
         70200 * 5 * 0.0002 * 2},
        {"close today on SHFE", MakeOrder("cu2601", kSell, kCloseToday, 2, 0, 70200), 0,
         70200 * 5 * 0.0005 * 2},
        {"close today elsewhere is a close", MakeOrder("m2605", kSell, kCloseToday, 2, 0, 3000), 0,
         3.0},
        {"per lot commission", MakeOrder("m2605", kBuy, kOpen, 4, 0, 3000), 3000 * 10 * 0.08 * 4,
         6.0},
        {"all traded", MakeOrder("cu2601", kBuy, kOpen, 2, 2, 70200, '1'), 0, 0},
        {"cancelled", MakeOrder("cu2601", kBuy, kOpen, 2, 0, 70200, '5'), 0, 0},
        {"unknown contract", MakeOrder("zz9999", kBuy, kOpen, 2, 0, 10), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrozenAmounts frozen = OrderFrozen(context, account, c.order);
        // Half a cent of tolerance, since money rates times prices leave binary fractions.
        EXPECT_NEAR(c.margin, frozen.margin, 0.005);
        EXPECT_NEAR(c.commission, frozen.commission, 0.005);
    }
}

TEST_F(FundsTest, MarketBuyFreezesCommissionAtTheAsk) {
    context.params.marginPriceBasis = '4';
    ContractRecord& cu = market.Get("cu2601");
    // A market order carries price 0, so the frozen amounts take the best ask for a buy and the
    // best bid for a sell, stored like other quotes as thousandths.
    cu.quote.asks[0].price = 70300 * 1000;
    cu.quote.bids[0].price = 70000 * 1000;
    const OrderRecord buy = MakeOrder("cu2601", kBuy, kOpen, 1, 0, 0);
    EXPECT_NEAR(70300 * 5 * 0.0001, OrderFrozen(context, account, buy).commission, 0.005);
    EXPECT_NEAR(70300 * 5 * 0.1, OrderFrozen(context, account, buy).margin, 0.005);
    const OrderRecord sell = MakeOrder("cu2601", kSell, kOpen, 1, 0, 0);
    EXPECT_NEAR(70000 * 5 * 0.0001, OrderFrozen(context, account, sell).commission, 0.005);
}

TEST_F(FundsTest, CombinationOrderFreezesTheLargerLegAndBothCommissions) {
    ContractRecord& first = market.Add("DCE", "m2601", 10);
    SetMargin(first, '1', 0.1, 0);
    SetCommission(first, 0, 0, 0, 2);
    SetQuote(first, 3100, 0, 0);
    ContractRecord& combination = market.Add("DCE", "SP m2601&m2605", 10);
    combination.productClass = kCombinationClass;
    std::snprintf(combination.leg1, sizeof combination.leg1, "m2601");
    std::snprintf(combination.leg2, sizeof combination.leg2, "m2605");
    const OrderRecord order = MakeOrder("SP m2601&m2605", kBuy, kOpen, 3, 0, 100);
    const FrozenAmounts frozen = OrderFrozen(context, account, order);
    // Per lot, m2601 needs 3100 x 10 x 0.1 = 3100 against 2400 for m2605, so the larger leg is
    // frozen for all 3 lots: 9300; the order's price of 100 plays no part.
    EXPECT_DOUBLE_EQ(3100 * 10 * 0.1 * 3, frozen.margin);  // m2601 (3100) over m2605 (2400/lot)
    // Both legs' per-lot charges add up: 2 x 3 + 1.5 x 3 = 10.5.
    EXPECT_DOUBLE_EQ(2 * 3 + 1.5 * 3, frozen.commission);
}

TEST_F(FundsTest, TradeCommissionByOffset) {
    struct Case {
        TradeRecord trade;
        double commission;
    } cases[] = {
        {MakeTrade("cu2601", kBuy, kOpen, 2, 70000), 70000 * 5 * 0.0001 * 2},
        {MakeTrade("cu2601", kSell, kClose, 2, 70000), 70000 * 5 * 0.0002 * 2},
        {MakeTrade("cu2601", kSell, kCloseToday, 2, 70000), 70000 * 5 * 0.0005 * 2},
        {MakeTrade("m2605", kSell, kCloseToday, 3, 3000), 4.5},
        {MakeTrade("zz9999", kSell, kOpen, 3, 3000), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trade.offset);
        // A trade is charged price x multiple x rate x volume, e.g. 70000 x 5 x 0.0002 x 2 = 140
        // for a close, or per lot, 3 x 1.5 = 4.5 for m2605.
        EXPECT_NEAR(c.commission, TradeCommission(context, account, c.trade), 0.005);
    }
}

// Groups two IF contracts into one product whose margin is charged on a single side; position
// margins are set directly instead of computed from quotes.
class SingleSideTest : public FundsTest {
  protected:
    void SetUp() override {
        FundsTest::SetUp();
        for (const char* instrument : {"IF2601", "IF2603"}) {
            ContractRecord& contract = market.Add("CFFEX", instrument, 300);
            contract.secondClass = '1';
            std::snprintf(contract.productName, sizeof contract.productName, "IF");
            SetMargin(contract, '1', 0, 1500);  // 1500 a lot: easy sums
        }
        ProductGroup group{};
        std::snprintf(group.productName, sizeof group.productName, "IF");
        account.products.Append(group);
        AddPosition("IF2601", kLong, 3000);
        AddPosition("IF2603", kShort, 2000);
        AddPosition("m2605", kLong, 700);
    }
    void AddPosition(const char* instrument, char side, double margin) {
        PositionRecord position{};
        std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
        position.direction = side;
        position.hedge = '1';
        position.volume = 1;
        position.margin = margin;
        account.positions.Append(position);
    }
};

TEST_F(SingleSideTest, ProductIsChargedOnItsLargerSide) {
    account.funds.previousEquity = 100000;
    RecomputeMargins(context, account);
    // IF's long side 3000 outweighs its short side 2000, so only it counts, plus 700 for m2605;
    // the short side drops to 0.
    EXPECT_DOUBLE_EQ(3700, account.funds.margin);
    EXPECT_DOUBLE_EQ(3700, account.funds.longMargin);
    EXPECT_DOUBLE_EQ(0, account.funds.shortMargin);
    EXPECT_DOUBLE_EQ(0, account.funds.frozen);
    // With no commission or profit, available is previous equity less margin.
    EXPECT_DOUBLE_EQ(100000 - 3700, account.funds.available);

    // A pending sell freezing 1500 more lifts the short side to 3500: 500 more frozen.
    account.orders.Append(MakeOrder("IF2603", kSell, kOpen, 1, 0, 4000));
    RecomputeMargins(context, account);
    EXPECT_DOUBLE_EQ(3700, account.funds.margin);
    EXPECT_DOUBLE_EQ(500, account.funds.frozen);
    // Reports the raw sides with pending orders included, before the larger one is picked.
    const SideMargins product = ProductMargins(context, account, "IF");
    EXPECT_DOUBLE_EQ(3000, product.longMargin);
    EXPECT_DOUBLE_EQ(3500, product.shortMargin);
}

TEST_F(SingleSideTest, PlainPendingOrdersFreezeMarginAndCommission) {
    account.orders.Append(MakeOrder("m2605", kBuy, kOpen, 2, 0, 3000));
    account.orders.Append(MakeOrder("m2605", kSell, kClose, 1, 0, 3000));
    // Fully traded (5 of 5), so this order freezes nothing.
    account.orders.Append(MakeOrder("m2605", kBuy, kOpen, 5, 5, 3000, '0'));
    TradeRecord trade = MakeTrade("m2605", kBuy, kOpen, 5, 3000);
    trade.commission = 7.5;
    account.trades.Append(trade);
    RecomputeMargins(context, account);
    // The open freezes 4800 margin and 3.0 commission; the close freezes only its 1.5 commission.
    EXPECT_DOUBLE_EQ(3000 * 10 * 0.08 * 2 + 3.0 + 1.5, account.funds.frozen);
    // Commission is summed from the trades' own figures, not recomputed from rates.
    EXPECT_DOUBLE_EQ(7.5, account.funds.commission);
}

TEST_F(SingleSideTest, WithoutTheMarginRateQueryTheServiceFiguresStay) {
    context.recomputesMargins = false;
    account.funds.previousEquity = 1000;
    account.funds.margin = 123;
    account.funds.frozen = 45;
    RecomputeMargins(context, account);
    EXPECT_DOUBLE_EQ(123, account.funds.margin);
    EXPECT_DOUBLE_EQ(45, account.funds.frozen);
    // Margin and frozen keep the service's figures, yet available is still derived from them: 1000
    // - 123 - 45 = 832.
    EXPECT_DOUBLE_EQ(1000 - 123 - 45, account.funds.available);
}

}  // namespace
