// Ledger arithmetic to the cent: margins, commissions by money and by volume,
// close profit by trade and by date, SHFE close-today against close, frozen
// funds of working orders, single-side products, combination legs, transfers
// and main accounts as the sum of their sub-accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "venue/Ledger.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {
namespace {

// Checks the Ledger on its own, with no orders or pushes. Contracts come from one table, and
// accounts are added under main accounts. Positions enter as Held details with an open date, or as
// Trade bookings that Book dates kDay. Book returns false on refusal and fills a Booked, when
// given one, with commission and close profit. SetWorking replaces an account's working orders,
// which freeze margin and commission and cut closable volume; SetPrice marks positions. FundsOf,
// Positions, Details and Closable read the result.
const char* kDay = "20250612";

// Account margins are 10%, or 12% for crude; funds and rows use only the account rates. m2601
// copies m2509 with settlement 3050. The spread has no settlement or rates of its own. Crude pays
// 20 a lot to open or close and nothing to close today.
ContractTable Contracts() {
    ContractTable table;
    Contract cu;
    cu.exchange = "SHFE";
    cu.code = "cu2508";
    cu.product = "cu";
    cu.multiplier = 5;
    cu.tick = 10;
    cu.preSettlement = 78500;
    cu.accountMargin = MarginRates{0.1, 0, 0.1, 0};
    cu.exchangeMargin = MarginRates{0.08, 0, 0.08, 0};
    cu.commission = CommissionRates{0.00005, 0, 0.00005, 0, 0.0001, 0};
    table.Add(cu);
    Contract m;
    m.exchange = "DCE";
    m.code = "m2509";
    m.product = "m";
    m.multiplier = 10;
    m.tick = 1;
    m.preSettlement = 3000;
    m.accountMargin = MarginRates{0.1, 0, 0.1, 0};
    m.exchangeMargin = MarginRates{0.07, 0, 0.07, 0};
    m.commission = CommissionRates{0, 1.5, 0, 1.5, 0, 1.5};
    table.Add(m);
    Contract far = m;
    far.code = "m2601";
    far.preSettlement = 3050;
    table.Add(far);
    Contract spread;
    spread.exchange = "DCE";
    spread.code = "SP m2509&m2601";
    spread.productClass = '3';
    spread.multiplier = 10;
    spread.leg1 = "m2509";
    spread.leg2 = "m2601";
    table.Add(spread);
    Contract index;
    index.exchange = "CFFEX";
    index.code = "IF2506";
    index.product = "IF";
    index.multiplier = 300;
    index.tick = 0.2;
    index.preSettlement = 3880;
    // Margin is charged on the larger side only.
    index.singleSide = true;
    index.accountMargin = MarginRates{0.1, 0, 0.1, 0};
    index.commission = CommissionRates{0.000023, 0, 0.000023, 0, 0.00023, 0};
    table.Add(index);
    Contract crude;
    crude.exchange = "INE";
    crude.code = "sc2509";
    crude.product = "sc";
    crude.multiplier = 1000;
    crude.tick = 0.1;
    crude.preSettlement = 520;
    crude.accountMargin = MarginRates{0.12, 0, 0.12, 0};
    crude.commission = CommissionRates{0, 20, 0, 20, 0, 0};
    table.Add(crude);
    return table;
}

// The open date decides: a date before kDay makes the detail an earlier position.
Detail Held(const char* instrument, char direction, int volume, double price, const char* date,
            const char* tradeId = "T1") {
    Detail detail;
    detail.instrument = instrument;
    detail.direction = direction;
    detail.volume = volume;
    detail.openPrice = price;
    detail.openDate = date;
    detail.tradeId = tradeId;
    return detail;
}

// Every booking gets trade id T9 unless another is passed.
TradeBooking Trade(const char* instrument, char direction, char offset, int volume, double price,
                   const char* tradeId = "T9") {
    TradeBooking trade;
    trade.instrument = instrument;
    trade.direction = direction;
    trade.offset = offset;
    trade.volume = volume;
    trade.price = price;
    trade.tradeId = tradeId;
    return trade;
}

class VenueLedger : public ::testing::Test {
  protected:
    // 1000001 and 1000002 go under M001 and 1000031 under M003. Each test starts with no
    // positions.
    explicit VenueLedger(FundsRules rules = FundsRules()) : ledger(contracts, kDay, rules) {
        ledger.AddAccount("1000001", "M001", 1000000);
        ledger.AddAccount("1000002", "M001", 500000);
        ledger.AddAccount("1000031", "M003", 300000);
    }

    // Members are built in declaration order, so the table exists before the ledger's initializer
    // reads it. Swapping these two lines would pass an unconstructed table.
    ContractTable contracts = Contracts();
    Ledger ledger;
};

TEST_F(VenueLedger, OpeningChargesMarginAndCommissionByMoneyAndByVolume) {
    Booked booked;
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kBuy, kOpen, 2, 78000), &booked));
    EXPECT_DOUBLE_EQ(booked.commission, 39.00);  // 78000 × 2 × 5 × 0.00005
    ASSERT_TRUE(ledger.Book("1000001", Trade("m2509", kBuy, kOpen, 3, 2990), &booked));
    EXPECT_DOUBLE_EQ(booked.commission, 4.50);  // 3 × 1.5
    ASSERT_TRUE(ledger.Book("1000001", Trade("IF2506", kSell, kOpen, 1, 3880), &booked));
    EXPECT_DOUBLE_EQ(booked.commission, 26.77);  // 3880 × 300 × 0.000023 = 26.772

    const Funds funds = ledger.FundsOf("1000001");
    // 39 + 4.50 + 26.77: each booking is rounded to the cent before the sum.
    EXPECT_DOUBLE_EQ(funds.commission, 70.27);
    // Margin at the settlement price: 78500 × 2 × 5 × 10% + 3000 × 3 × 10 × 10% + 3880 × 300 × 10%.
    EXPECT_DOUBLE_EQ(funds.margin, 78500 + 9000 + 116400);
    // Marked to the settlement price: (78500 − 78000) × 2 × 5 + (3000 − 2990) × 3 × 10.
    EXPECT_DOUBLE_EQ(funds.positionProfit, 5300);
    // The IF short was sold at its settlement price and adds no profit.
    EXPECT_DOUBLE_EQ(funds.balance, 1000000 + 5300 - 70.27);
    // Available also takes off the 203 900 margin.
    EXPECT_DOUBLE_EQ(funds.available, 1000000 + 5300 - 70.27 - 203900);
    EXPECT_DOUBLE_EQ(funds.riskDegree, 203900 / funds.balance);
    EXPECT_DOUBLE_EQ(funds.closeProfit, 0);
}

TEST_F(VenueLedger, ProfitsFollowTheLastPrice) {
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("cu2508", kBuy, 2, 77800, "20250610")));
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kSell, kOpen, 1, 78700), nullptr));
    // The first value is the last price the profits below use.
    ledger.SetPrice("cu2508", 78900, 78650);
    const std::vector<Detail> details = ledger.Details("1000001");
    ASSERT_EQ(details.size(), 2u);
    // An earlier position is marked from the settlement price, today's from its open price.
    EXPECT_DOUBLE_EQ(details[0].positionProfitByDate, (78900 - 78500) * 2 * 5.0);
    EXPECT_DOUBLE_EQ(details[0].positionProfitByTrade, (78900 - 77800) * 2 * 5.0);
    // Today's short opened at 78700, so a last price of 78900 costs it 200 × 5 = 1000.
    EXPECT_DOUBLE_EQ(details[1].positionProfitByDate, -(78900 - 78700) * 5.0);
    // Position profit in funds is the by-date figure: 4000 from the earlier long and −1000 from
    // today's short.
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000001").positionProfit, 4000 - 1000);
}

TEST_F(VenueLedger, ShfeClosesTodayAndEarlierPositionsApart) {
    struct Case {
        const char* name;
        char offset;
        int volume;
        bool booked;
        double closeProfit;  // by date, to the funds
        double commission;
        int leftEarlier;
        int leftToday;
    };
    const Case cases[] = {
        // (78600 − 78500) × 5; commission 78600 × 5 × 0.00005
        {"close takes an earlier position", kClose, 1, true, 500, 19.65, 1, 1},
        // (78600 − 78400) × 5; the close-today rate 0.0001
        {"close today takes today's", kCloseToday, 1, true, 1000, 39.30, 2, 0},
        {"close beyond the earlier positions", kClose, 3, false, 0, 0, 2, 1},
        {"close today beyond today's", kCloseToday, 2, false, 0, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh ledger per case, hiding the fixture's, keeps cases from building on each other.
        Ledger ledger(contracts, kDay, FundsRules());
        ledger.AddAccount("1000023", "M001", 3000000);
        ASSERT_TRUE(ledger.AddDetail("1000023", Held("cu2508", kBuy, 2, 77800, "20250610")));
        ASSERT_TRUE(ledger.Book("1000023", Trade("cu2508", kBuy, kOpen, 1, 78400), nullptr));
        // The direction is the held side: kBuy asks how many long lots a sell can close.
        EXPECT_EQ(ledger.Closable("1000023", "cu2508", kBuy, '1', kClose), 2);
        EXPECT_EQ(ledger.Closable("1000023", "cu2508", kBuy, '1', kCloseToday), 1);
        EXPECT_EQ(ledger.Closable("1000023", "cu2508", kSell, '1', kClose), 0);
        const double openCommission = 19.60;  // 78400 × 5 × 0.00005

        Booked booked;
        EXPECT_EQ(
            ledger.Book("1000023", Trade("cu2508", kSell, c.offset, c.volume, 78600), &booked),
            c.booked);
        const Funds funds = ledger.FundsOf("1000023");
        EXPECT_DOUBLE_EQ(funds.closeProfit, c.closeProfit);
        EXPECT_DOUBLE_EQ(funds.commission, openCommission + c.commission);
        EXPECT_EQ(ledger.Closable("1000023", "cu2508", kBuy, '1', kClose), c.leftEarlier);
        EXPECT_EQ(ledger.Closable("1000023", "cu2508", kBuy, '1', kCloseToday), c.leftToday);
    }
}

TEST_F(VenueLedger, CloseProfitByTradeAndByDateOnTheDetails) {
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("cu2508", kBuy, 2, 77800, "20250610", "T1")));
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kSell, kClose, 1, 78600), nullptr));
    const std::vector<Detail> details = ledger.Details("1000001");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].volume, 1);
    EXPECT_EQ(details[0].closeVolume, 1);
    EXPECT_DOUBLE_EQ(details[0].closeProfitByTrade, 4000);  // (78600 − 77800) × 5
    EXPECT_DOUBLE_EQ(details[0].closeProfitByDate, 500);    // (78600 − 78500) × 5
    EXPECT_DOUBLE_EQ(details[0].closeAmount, 393000);       // 78600 × 5
    // A fully closed detail still reports what it closed.
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kSell, kClose, 1, 78400), nullptr));
    const std::vector<Detail> closed = ledger.Details("1000001");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].volume, 0);
    EXPECT_EQ(closed[0].closeVolume, 2);
    EXPECT_DOUBLE_EQ(closed[0].closeProfitByDate, 0);  // 500 − 500
    EXPECT_DOUBLE_EQ(closed[0].margin, 0);
    // Positions drops a side once its volume reaches 0, while Details keeps the closed detail.
    EXPECT_TRUE(ledger.Positions("1000001").empty());
}

TEST_F(VenueLedger, ElsewhereCloseTodayClosesTheOldestFirstAtTheCloseRate) {
    // Today's lot is booked before the earlier ones are entered: dates decide, not booking.
    ASSERT_TRUE(ledger.Book("1000001", Trade("m2509", kBuy, kOpen, 1, 2990), nullptr));
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("m2509", kBuy, 2, 2950, "20250610")));
    // Outside SHFE, close and close-today both reach all 3 lots.
    EXPECT_EQ(ledger.Closable("1000001", "m2509", kBuy, '1', kClose), 3);
    EXPECT_EQ(ledger.Closable("1000001", "m2509", kBuy, '1', kCloseToday), 3);
    Booked booked;
    ASSERT_TRUE(ledger.Book("1000001", Trade("m2509", kSell, kCloseToday, 2, 3010), &booked));
    // 2 lots × 1.5; the close-today volume rate here is also 1.5.
    EXPECT_DOUBLE_EQ(booked.commission, 3.00);
    EXPECT_DOUBLE_EQ(booked.closeProfit, 200);  // the earlier lots: (3010 − 3000) × 2 × 10
    const std::vector<Detail> details = ledger.Details("1000001");
    ASSERT_EQ(details.size(), 2u);  // in booking order
    EXPECT_EQ(details[0].openDate, kDay);
    EXPECT_EQ(details[0].volume, 1);
    EXPECT_EQ(details[1].volume, 0);  // the earlier detail went first
    // Measured against the detail's own 2950 open price: (3010 − 2950) × 2 × 10.
    EXPECT_DOUBLE_EQ(details[1].closeProfitByTrade, 1200);
}

TEST_F(VenueLedger, ClosingTodaysLotsPaysTheCloseTodayRateOnEveryExchange) {
    // CFFEX keeps no close-today apart: a close takes the oldest lots first,
    // and the lots opened today pay the close-today rate.
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("IF2506", kBuy, 1, 3850, "20250611")));
    Booked booked;
    ASSERT_TRUE(ledger.Book("1000001", Trade("IF2506", kBuy, kOpen, 2, 3890), &booked));
    ASSERT_TRUE(ledger.Book("1000001", Trade("IF2506", kSell, kClose, 3, 3900), &booked));
    // 3900 × 300 × (0.000023 × 1 earlier lot + 0.00023 × 2 today's lots)
    EXPECT_DOUBLE_EQ(booked.commission, 26.91 + 538.20);
    // A working close-today order freezes at the close-today rate.
    EXPECT_DOUBLE_EQ(
        ledger.FrozenCommission(WorkingOrder{"IF2506", kSell, kCloseToday, '1', 3900, 1}), 269.10);

    // INE keeps them apart like SHFE: a close finds no earlier lots, a
    // close-today takes today's at the close-today rate (none for crude).
    ASSERT_TRUE(ledger.Book("1000002", Trade("sc2509", kBuy, kOpen, 2, 521), &booked));
    // 2 lots × 20 to open.
    EXPECT_DOUBLE_EQ(booked.commission, 40);
    EXPECT_EQ(ledger.Closable("1000002", "sc2509", kBuy, '1', kClose), 0);
    EXPECT_EQ(ledger.Closable("1000002", "sc2509", kBuy, '1', kCloseToday), 2);
    // The close is refused and leaves both lots.
    EXPECT_FALSE(ledger.Book("1000002", Trade("sc2509", kSell, kClose, 1, 522), &booked));
    ASSERT_TRUE(ledger.Book("1000002", Trade("sc2509", kSell, kCloseToday, 2, 522), &booked));
    EXPECT_DOUBLE_EQ(booked.commission, 0);
    // (522 − 521) × 2 × 1000, measured from today's open price.
    EXPECT_DOUBLE_EQ(booked.closeProfit, 2000);
    const std::vector<PositionRow> rows = ledger.Positions("1000002");
    EXPECT_TRUE(rows.empty());
}

TEST_F(VenueLedger, PositionRowsSplitOnShfeAndShowFrozenCloses) {
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("cu2508", kBuy, 2, 77800, "20250610")));
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("cu2508", kBuy, 1, 78200, "20250611")));
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kBuy, kOpen, 1, 78400), nullptr));
    ASSERT_TRUE(ledger.Book("1000001", Trade("cu2508", kSell, kOpen, 1, 78500), nullptr));
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("m2509", kBuy, 2, 2950, "20250610")));
    ASSERT_TRUE(ledger.Book("1000001", Trade("m2509", kBuy, kOpen, 1, 2990), nullptr));
    // The working orders: 2 of the earlier long cu lots, 1 of today's short cu lot (a buy
    // close-today) and 1 m lot.
    WorkingOrder closeLong{"cu2508", kSell, kClose, '1', 78600, 2};
    WorkingOrder closeShortToday{"cu2508", kBuy, kCloseToday, '1', 78400, 1};
    WorkingOrder closeMeal{"m2509", kSell, kCloseToday, '1', 3010, 1};
    ledger.SetWorking("1000001", {closeLong, closeShortToday, closeMeal});

    const std::vector<PositionRow> rows = ledger.Positions("1000001");
    // SHFE gives separate earlier and today rows per side: earlier long, today long and today
    // short, then the single m row.
    ASSERT_EQ(rows.size(), 4u);
    const PositionRow& earlier = rows[0];
    EXPECT_EQ(earlier.instrument, "cu2508");
    EXPECT_EQ(earlier.side, kBuy);
    EXPECT_EQ(earlier.date, kHistoryPosition);
    EXPECT_EQ(earlier.volume, 3);
    EXPECT_EQ(earlier.todayVolume, 0);
    EXPECT_DOUBLE_EQ(earlier.openAverage, (2 * 77800 + 78200) / 3.0);
    // Earlier rows are priced at the settlement price, not the open prices.
    EXPECT_DOUBLE_EQ(earlier.positionAverage, 78500);
    EXPECT_DOUBLE_EQ(earlier.margin, 117750);  // 78500 × 3 × 5 × 10%
    EXPECT_EQ(earlier.frozen, 2);
    const PositionRow& today = rows[1];
    EXPECT_EQ(today.date, kTodayPosition);
    EXPECT_EQ(today.volume, 1);
    EXPECT_EQ(today.todayVolume, 1);
    EXPECT_DOUBLE_EQ(today.positionAverage, 78400);
    EXPECT_EQ(today.frozen, 0);
    const PositionRow& shortToday = rows[2];
    EXPECT_EQ(shortToday.side, kSell);
    EXPECT_EQ(shortToday.frozen, 1);
    // The account rate of 10%, not the exchange's 8%.
    EXPECT_DOUBLE_EQ(shortToday.rateByMoney, 0.1);
    // DCE keeps one row; earlier positions make it an earlier row.
    const PositionRow& meal = rows[3];
    EXPECT_EQ(meal.instrument, "m2509");
    EXPECT_EQ(meal.volume, 3);
    EXPECT_EQ(meal.todayVolume, 1);
    EXPECT_EQ(meal.date, kHistoryPosition);
    EXPECT_EQ(meal.frozen, 1);
    // The earlier lots count at settlement 3000 and today's lot at its 2990 open price.
    EXPECT_DOUBLE_EQ(meal.positionAverage, (2 * 3000 + 2990) / 3.0);

    // Frozen closes come off the count: 3 − 2 = 1 long cu lot, 1 − 1 = 0 short today, 3 − 1 = 2 m
    // lots.
    EXPECT_EQ(ledger.Closable("1000001", "cu2508", kBuy, '1', kClose), 1);
    EXPECT_EQ(ledger.Closable("1000001", "cu2508", kSell, '1', kCloseToday), 0);
    EXPECT_EQ(ledger.Closable("1000001", "m2509", kBuy, '1', kClose), 2);
}

TEST_F(VenueLedger, WorkingOrdersFreezeMarginAndCommission) {
    WorkingOrder open{"m2509", kBuy, kOpen, '1', 3005, 2};
    WorkingOrder close{"cu2508", kSell, kClose, '1', 78600, 1};
    EXPECT_DOUBLE_EQ(ledger.FrozenMargin(open), 6000);  // settlement 3000 × 2 × 10 × 10%
    EXPECT_DOUBLE_EQ(ledger.FrozenCommission(open), 3.00);
    // A close freezes no margin. Its commission is frozen at the order price: 78600 × 5 × 0.00005.
    EXPECT_DOUBLE_EQ(ledger.FrozenMargin(close), 0);
    EXPECT_DOUBLE_EQ(ledger.FrozenCommission(close), 19.65);
    ledger.SetWorking("1000031", {open});
    const Funds funds = ledger.FundsOf("1000031");
    EXPECT_DOUBLE_EQ(funds.frozenMargin, 6000);
    EXPECT_DOUBLE_EQ(funds.frozenCommission, 3);
    // 300 000 − 6000 − 3. Frozen amounts leave the balance untouched.
    EXPECT_DOUBLE_EQ(funds.available, 300000 - 6003);
    EXPECT_DOUBLE_EQ(funds.balance, 300000);
    // An empty list clears all freezes.
    ledger.SetWorking("1000031", {});
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000031").available, 300000);
}

TEST(VenueLedgerRules, MarginPriceAndAvailableFundsFollowTheTradingParameters) {
    const ContractTable contracts = Contracts();
    struct Case {
        const char* name;
        FundsRules rules;
        double frozenMargin;
        double available;
    };
    // One working buy of 2 m2509 at 3005; an earlier lot closed at 3010 (close
    // profit 100, commission 1.50); one lot held long from 2950 (position profit
    // (3020 − 3000) × 10 = 200 at the last price 3020).
    const Case cases[] = {
        {"settlement price, all profits count", FundsRules{'1', '1', '0'}, 6000,
         300000 + 100 + 200 - 1.5 - 3000 - 6000 - 3},
        {"order price", FundsRules{'4', '1', '0'}, 6010,
         300000 + 100 + 200 - 1.5 - 3000 - 6010 - 3},
        {"a close profit does not count", FundsRules{'1', '1', '2'}, 6000,
         300000 + 200 - 1.5 - 3000 - 6000 - 3},
        {"only a position loss counts", FundsRules{'1', '2', '0'}, 6000,
         300000 + 100 - 1.5 - 3000 - 6000 - 3},
        {"no position profit counts", FundsRules{'1', '0', '0'}, 6000,
         300000 + 100 - 1.5 - 3000 - 6000 - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger(contracts, kDay, c.rules);
        ledger.AddAccount("1000031", "M003", 300000);
        ASSERT_TRUE(ledger.AddDetail("1000031", Held("m2509", kBuy, 2, 2950, "20250610")));
        ASSERT_TRUE(ledger.Book("1000031", Trade("m2509", kSell, kClose, 1, 3010), nullptr));
        // The last price 3020 marks the one lot still held.
        ledger.SetPrice("m2509", 3020, 3011);
        ledger.SetWorking("1000031", {WorkingOrder{"m2509", kBuy, kOpen, '1', 3005, 2}});
        const Funds funds = ledger.FundsOf("1000031");
        EXPECT_DOUBLE_EQ(funds.closeProfit, 100);
        EXPECT_DOUBLE_EQ(funds.positionProfit, 200);
        EXPECT_DOUBLE_EQ(funds.margin, 3000);
        EXPECT_DOUBLE_EQ(funds.frozenMargin, c.frozenMargin);
        // The balance counts both profits in every case; the rules change only available funds and
        // frozen margin.
        EXPECT_DOUBLE_EQ(funds.balance, 300000 + 100 + 200 - 1.5);
        EXPECT_DOUBLE_EQ(funds.available, c.available);
    }
}

TEST_F(VenueLedger, RiskDegreeIsMarginOverEquity) {
    Funds funds;
    funds.preBalance = 0.004;  // equity is kept in cents: 0.00
    funds.margin = 1000;
    // Each call derives the result from the current inputs, so one Funds is reused across the
    // steps.
    CompleteFunds(FundsRules(), &funds);
    EXPECT_DOUBLE_EQ(funds.riskDegree, 1);  // no equity left
    // Negative equity also gives a degree of 1.
    funds.preBalance = -500;
    CompleteFunds(FundsRules(), &funds);
    EXPECT_DOUBLE_EQ(funds.riskDegree, 1);
    funds.preBalance = 4000;
    CompleteFunds(FundsRules(), &funds);
    // 1000 / 4000.
    EXPECT_DOUBLE_EQ(funds.riskDegree, 0.25);
    funds.margin = 0;
    CompleteFunds(FundsRules(), &funds);
    // No margin means a degree of 0.
    EXPECT_DOUBLE_EQ(funds.riskDegree, 0);
}

TEST_F(VenueLedger, SingleSideProductsPayForTheLargerSide) {
    ASSERT_TRUE(ledger.AddDetail("1000002", Held("IF2506", kBuy, 3, 3850, "20250611")));
    ASSERT_TRUE(ledger.AddDetail("1000002", Held("IF2506", kSell, 2, 3890, "20250611")));
    const double lot = 3880 * 300 * 0.1;  // 116400
    Funds funds = ledger.FundsOf("1000002");
    // Long 3 against short 2, so only the long side's 3 lots pay.
    EXPECT_DOUBLE_EQ(funds.margin, 3 * lot);
    // A working sell of 2 makes the short side 4 lots: one lot more than the long side.
    ledger.SetWorking("1000002", {WorkingOrder{"IF2506", kSell, kOpen, '1', 3880, 2}});
    funds = ledger.FundsOf("1000002");
    EXPECT_DOUBLE_EQ(funds.margin, 3 * lot);
    // Four short lots less three long lots leaves one lot to freeze.
    EXPECT_DOUBLE_EQ(funds.frozenMargin, lot);
    EXPECT_DOUBLE_EQ(funds.frozenCommission, 53.54);  // 3880 × 300 × 0.000023 × 2
    // The rows still carry each side's own margin.
    const std::vector<PositionRow> rows = ledger.Positions("1000002");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].margin, 3 * lot);
    EXPECT_DOUBLE_EQ(rows[1].margin, 2 * lot);
}

TEST_F(VenueLedger, CombinationLegsBreakIntoPlainPositions) {
    Detail first = Held("m2509", kBuy, 5, 2980, "20250611", "T000002");
    first.tradeType = kTradeCombinationLeg;
    first.combination = "SP m2509&m2601";
    first.combTradeId = "C000001";
    first.legId = 0;
    Detail second = Held("m2601", kSell, 5, 3040, "20250611", "T000003");
    second.tradeType = kTradeCombinationLeg;
    second.combination = "SP m2509&m2601";
    second.combTradeId = "C000001";
    second.legId = 1;
    ASSERT_TRUE(ledger.AddDetail("1000002", first));
    ASSERT_TRUE(ledger.AddDetail("1000002", second));
    // The far leg has the larger margin and bears it alone: 3050 × 5 × 10 × 10%.
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000002").margin, 15250);
    EXPECT_EQ(ledger.CombinedDetails("1000002").size(), 2u);
    // The held combination closes as a spread: all 5 lots.
    EXPECT_EQ(ledger.Closable("1000002", "SP m2509&m2601", kBuy, '1', kClose), 5);

    // A plain close of the near leg breaks two combinations.
    Booked booked;
    ASSERT_TRUE(ledger.Book("1000002", Trade("m2509", kSell, kClose, 2, 3010), &booked));
    // By date from settlement: (3010 − 3000) × 2 × 10.
    EXPECT_DOUBLE_EQ(booked.closeProfit, 200);
    const std::vector<Detail> details = ledger.Details("1000002");
    // Three details remain. The near leg is left at 3 and the far leg stays combined at 3. The 2
    // freed far lots become a plain detail that keeps the far leg's trade id and open date.
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[0].volume, 3);
    EXPECT_EQ(details[1].volume, 3);
    EXPECT_EQ(details[2].instrument, "m2601");
    EXPECT_EQ(details[2].volume, 2);
    EXPECT_TRUE(details[2].combination.empty());
    EXPECT_EQ(details[2].tradeId, "T000003");
    EXPECT_EQ(details[2].openDate, "20250611");
    // 3050 × 2 × 10 × 10%.
    EXPECT_DOUBLE_EQ(details[2].margin, 6100);
    // 9150 is the margin on the 3 far lots still combined; the plain lots pay their own 6100.
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000002").margin, 9150 + 6100);
    EXPECT_EQ(ledger.Closable("1000002", "SP m2509&m2601", kBuy, '1', kClose), 3);

    // Closing a combination takes its legs only.
    TradeBooking near = Trade("m2509", kSell, kClose, 3, 3005);
    near.combination = "SP m2509&m2601";
    TradeBooking far = Trade("m2601", kBuy, kClose, 3, 3045);
    far.combination = "SP m2509&m2601";
    // Bookings that name the combination close only combined lots. The 2 plain m2601 short lots
    // remain closable afterwards.
    ASSERT_TRUE(ledger.Book("1000002", near, nullptr));
    ASSERT_TRUE(ledger.Book("1000002", far, nullptr));
    EXPECT_TRUE(ledger.CombinedDetails("1000002").empty());
    EXPECT_EQ(ledger.Closable("1000002", "m2601", kSell, '1', kClose), 2);
    EXPECT_EQ(ledger.Closable("1000002", "SP m2509&m2601", kBuy, '1', kClose), 0);
}

TEST_F(VenueLedger, CorrectionsMayNameTheirCommission) {
    TradeBooking trade = Trade("cu2508", kBuy, kOpen, 1, 78000);
    trade.commissionGiven = true;
    trade.commission = 12.345;
    Booked booked;
    ASSERT_TRUE(ledger.Book("1000001", trade, &booked));
    // 12.345 is rounded to the cent.
    EXPECT_DOUBLE_EQ(booked.commission, 12.35);
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000001").commission, 12.35);
}

TEST_F(VenueLedger, RefusesWhatItCannotBook) {
    EXPECT_FALSE(ledger.Book("1999999", Trade("cu2508", kBuy, kOpen, 1, 78000), nullptr));
    EXPECT_FALSE(ledger.Book("1000001", Trade("zz0000", kBuy, kOpen, 1, 78000), nullptr));
    EXPECT_FALSE(ledger.Book("1000001", Trade("SP m2509&m2601", kBuy, kOpen, 1, -50), nullptr));
    EXPECT_FALSE(ledger.Book("1000001", Trade("cu2508", kBuy, kOpen, 0, 78000), nullptr));
    EXPECT_FALSE(ledger.AddDetail("1000001", Held("zz0000", kBuy, 1, 1, "20250610")));
    EXPECT_FALSE(ledger.AddAccount("1000001", "M001", 1));
    // None of the refused calls booked anything.
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000001").commission, 0);
}

TEST_F(VenueLedger, DepositsAndWithdrawals) {
    EXPECT_TRUE(ledger.Deposit("1000031", 5000));
    EXPECT_FALSE(ledger.Deposit("1000031", -1));
    EXPECT_FALSE(ledger.Deposit("1999999", 1));
    EXPECT_TRUE(ledger.Withdraw("1000031", 1000));
    // 300 000 + 5000 − 1000 = 304 000 is available, so one cent more is refused.
    EXPECT_FALSE(ledger.Withdraw("1000031", 304000.01));  // more than is available
    Funds funds = ledger.FundsOf("1000031");
    EXPECT_DOUBLE_EQ(funds.deposit, 5000);
    EXPECT_DOUBLE_EQ(funds.withdraw, 1000);
    EXPECT_DOUBLE_EQ(funds.balance, 304000);
    // The full available amount can be withdrawn, leaving 0.
    EXPECT_TRUE(ledger.Withdraw("1000031", 304000));
    EXPECT_DOUBLE_EQ(ledger.FundsOf("1000031").available, 0);
}

TEST_F(VenueLedger, MainAccountsSumTheirSubAccounts) {
    ASSERT_TRUE(ledger.AddDetail("1000001", Held("cu2508", kBuy, 2, 77800, "20250610")));
    ASSERT_TRUE(ledger.AddDetail("1000002", Held("cu2508", kBuy, 1, 78100, "20250611")));
    ASSERT_TRUE(ledger.Book("1000002", Trade("m2509", kSell, kOpen, 1, 3010), nullptr));
    ASSERT_TRUE(ledger.AddDetail("1000031", Held("m2509", kBuy, 4, 2900, "20250610")));
    ASSERT_TRUE(ledger.Deposit("1000002", 1000));
    EXPECT_TRUE(ledger.IsMainAccount("M001"));
    EXPECT_FALSE(ledger.IsMainAccount("1000001"));
    // 1000031 belongs to M003 and is left out.
    EXPECT_EQ(ledger.SubAccounts("M001"), (std::vector<std::string>{"1000001", "1000002"}));

    const Funds a = ledger.FundsOf("1000001");
    const Funds b = ledger.FundsOf("1000002");
    const Funds main = ledger.FundsOf("M001");
    // 1 000 000 + 500 000.
    EXPECT_DOUBLE_EQ(main.preBalance, 1500000);
    EXPECT_DOUBLE_EQ(main.deposit, 1000);
    EXPECT_DOUBLE_EQ(main.margin, a.margin + b.margin);
    // Only 1000002's m booking paid commission, 1 × 1.5; details entered with AddDetail pay none.
    EXPECT_DOUBLE_EQ(main.commission, 1.50);
    EXPECT_DOUBLE_EQ(main.positionProfit, a.positionProfit + b.positionProfit);
    EXPECT_DOUBLE_EQ(main.balance, a.balance + b.balance);
    EXPECT_DOUBLE_EQ(main.available, a.available + b.available);
    EXPECT_DOUBLE_EQ(main.riskDegree, main.margin / main.balance);

    // Same instrument and side merge; the other main account's positions stay out.
    const std::vector<PositionRow> rows = ledger.Positions("M001");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].instrument, "cu2508");
    // The earlier cu lots of two sub-accounts merge into one row: 78500 × 3 × 5 × 10% = 117 750
    // margin.
    EXPECT_EQ(rows[0].volume, 3);
    EXPECT_DOUBLE_EQ(rows[0].openAverage, (2 * 77800 + 78100) / 3.0);
    EXPECT_DOUBLE_EQ(rows[0].margin, 117750);
    EXPECT_EQ(rows[1].instrument, "m2509");
    EXPECT_EQ(rows[1].side, kSell);
    // Two cu details and 1000002's m detail; 1000031's detail stays under M003.
    EXPECT_EQ(ledger.Details("M001").size(), 3u);
    EXPECT_TRUE(ledger.Positions("M009").empty());
    // An unknown main account gives no rows and zero funds.
    EXPECT_DOUBLE_EQ(ledger.FundsOf("M009").balance, 0);
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
