// Lots an account can open with its available funds: the order price by the
// price text, the cost of one lot, unknown rates and the single-side rule.
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "orders/OrderCapacity.h"

namespace {

// The fixture holds one contract with a tick of 1. Its quotes are stored in thousandths: 3010000
// reads as 3010, as the expected prices show. Margin is 10% priced at the order price, and 100000
// is available.
class OrderCapacityTest : public ::testing::Test {
  protected:
    OrderCapacityTest() {
        ContractRecord& rb = desk.Add("SHFE", "rb2705", 10);
        rb.priceTick = 1;
        // Margin and commission rates are set for hedge '1' only, and the hedge check further down
        // relies on that.
        SetMargin(rb, '1', 0.1, 0);
        SetCommission(rb, 0.0001, 0, 0, 2);
        rb.quote.preSettlement = 3000000;
        rb.quote.last = 3100000;
        rb.quote.bids[0].price = 2990000;
        rb.quote.asks[0].price = 3010000;
        rb.quote.upperLimit = 3200000;
        rb.quote.lowerLimit = 2800000;
        context.market = &desk;
        context.params.marginPriceBasis = '4';  // the order price
        desk.account.funds.available = 100000;
    }
    // Cost of one lot at a price: commission by money and per lot, margin 10%.
    static double Cost(double price) { return 10 * price * 0.0001 + 2 + price * 0.1 * 10; }
    // Expected lots are the available funds divided by the cost of one lot, truncated. At the ask
    // of 3010, one lot costs 3.01 + 2 + 3010 = 3015.01, and 100000 / 3015.01 = 33.17, so the
    // answer is 33.
    static int Expect(double funds, double price) { return static_cast<int>(funds / Cost(price)); }

    TableMarket desk;
    LedgerContext context;
    KernelSettings settings;
};

}  // namespace

TEST_F(OrderCapacityTest, OrderPriceByPriceText) {
    struct Case {
        const wchar_t* text;
        int offset;
        double buy;
        double sell;
    };
    const Case cases[] = {
        {L"对手价", 0, 3010, 2990},
        {L"挂单价", 0, 2990, 3010},
        {L"对手价", 5, 3015, 2985},
        {L"对手价", 500, 3200, 2800},  // held inside the limits
        {L"市价", 0, 3200, 3200},
        {L"涨停价", 0, 3200, 3200},
        {L"跌停价", 0, 2800, 2800},
        {L"3050", 0, 3050, 3050},
        {L"3050.5", 0, 3000, 3000},  // not a tick multiple: the
                                     // pre-settlement price
        {L"0", 0, 3000, 3000},
        {L"abc", 0, 3000, 3000},
    };
    for (const Case& c : cases) {
        // The offset moves word prices by ticks. With 5 ticks, the buy at the ask of 3010 becomes
        // 3015 and the sell at the bid of 2990 becomes 2985. With 500 ticks both prices would pass
        // the limits, so they are clamped to 3200 and 2800.
        settings.priceOffsetM = c.offset;
        const OpenableLots lots = OpenableVolume(context, desk.account, "rb2705", c.text, settings);
        // The failure message carries only the offset, so a failing case with offset 0 has to be
        // told apart by its expected price.
        EXPECT_EQ(lots.buy, Expect(100000, c.buy)) << c.offset;
        EXPECT_EQ(lots.sell, Expect(100000, c.sell)) << c.offset;
    }
}

// With the bid, the ask and both limits at 0, every word price (the market and lower-limit words
// included) falls back to the pre-settlement price of 3000 on both sides.
TEST_F(OrderCapacityTest, MissingQuotesFallBackToThePreSettlementPrice) {
    ContractRecord& rb = desk.Get("rb2705");
    rb.quote.bids[0].price = rb.quote.asks[0].price = 0;
    rb.quote.upperLimit = rb.quote.lowerLimit = 0;
    for (const wchar_t* text : {L"对手价", L"市价", L"跌停价"}) {
        const OpenableLots lots = OpenableVolume(context, desk.account, "rb2705", text, settings);
        EXPECT_EQ(lots.buy, Expect(100000, 3000));
        EXPECT_EQ(lots.sell, Expect(100000, 3000));
    }
}

TEST_F(OrderCapacityTest, MarginPriceBasis) {
    context.params.marginPriceBasis = '2';  // the last price for the margin
    const OpenableLots lots = OpenableVolume(context, desk.account, "rb2705", L"3050", settings);
    // The margin is priced at the last price of 3100 while the commission stays on the order price
    // of 3050: 3.05 + 2 + 3100 = 3105.05, which gives 32 lots.
    const double cost = 10 * 3050 * 0.0001 + 2 + 3100 * 0.1 * 10;
    EXPECT_EQ(lots.buy, static_cast<int>(100000 / cost));
}

TEST_F(OrderCapacityTest, MarginPriceBeforeTheFirstTradeIsThePreSettlementPrice) {
    // No trade yet: the last and the average price are still 0.
    ContractRecord& rb = desk.Get("rb2705");
    rb.quote.last = 0;
    rb.quote.average = 0;
    struct Case {
        char basis;
        double marginPrice;
    };
    // Before any trade, bases '1', '2' and '3' all price the margin at the pre-settlement 3000.
    // Only '4' keeps the order price of 3050.
    const Case cases[] = {{'1', 3000}, {'2', 3000}, {'3', 3000}, {'4', 3050}};
    for (const Case& c : cases) {
        context.params.marginPriceBasis = c.basis;
        const OpenableLots lots =
            OpenableVolume(context, desk.account, "rb2705", L"3050", settings);
        const double cost = 10 * 3050 * 0.0001 + 2 + c.marginPrice * 0.1 * 10;
        EXPECT_EQ(lots.buy, static_cast<int>(100000 / cost)) << c.basis;
        EXPECT_EQ(lots.sell, static_cast<int>(100000 / cost)) << c.basis;
    }
    // Once traded, the average price counts.
    rb.quote.average = 3020000;
    // Basis '3' follows the average price once it is non-zero: 3.05 + 2 + 3020 = 3025.05, which
    // gives 33 lots.
    context.params.marginPriceBasis = '3';
    const OpenableLots lots = OpenableVolume(context, desk.account, "rb2705", L"3050", settings);
    EXPECT_EQ(lots.buy, static_cast<int>(100000 / (10 * 3050 * 0.0001 + 2 + 3020 * 0.1 * 10)));
}

// Each check restores the previous condition first, so only one cause of zero applies at a time.
TEST_F(OrderCapacityTest, NothingWithoutRatesContractOrFunds) {
    EXPECT_EQ(OpenableVolume(context, desk.account, "zz0000", L"3050", settings).buy, 0);
    // Negative available funds give 0 lots, not a negative count.
    desk.account.funds.available = -5000;
    EXPECT_EQ(OpenableVolume(context, desk.account, "rb2705", L"3050", settings).buy, 0);
    desk.account.funds.available = 100000;
    settings.hedgec = '2';  // no rates for that hedge
    EXPECT_EQ(OpenableVolume(context, desk.account, "rb2705", L"3050", settings).sell, 0);
    settings.hedgec = '1';
    // An empty commission block counts as missing rates and gives 0 lots.
    desk.Get("rb2705").commission = CommissionBlock{};
    EXPECT_EQ(OpenableVolume(context, desk.account, "rb2705", L"3050", settings).sell, 0);
}

TEST_F(OrderCapacityTest, SingleSideProductCountsTheLargerSideHeld) {
    ContractRecord& rb = desk.Get("rb2705");
    // The long 2 lots already carry 6000 of margin. On this single-side product a short up to that
    // size adds no margin, so the sell side counts with 106000. A buy adds to the larger side and
    // counts only the 100000.
    rb.secondClass = '1';
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "rb2705");
    position.direction = '2';
    position.hedge = '1';
    position.volume = 2;
    position.margin = 6000;
    desk.account.positions.Append(position);
    const OpenableLots lots = OpenableVolume(context, desk.account, "rb2705", L"3050", settings);
    EXPECT_EQ(lots.sell, Expect(106000, 3050));  // the short side uses the long margin first
    EXPECT_EQ(lots.buy, Expect(100000, 3050));
}
