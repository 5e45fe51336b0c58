// The quotes window's table without a window: the column headers, every
// cell format with its colour code, unknown prices, a combination's spread
// at 0 and below, turnover units, the update time as the bridge writes it,
// margin and commission rates, the inks and backgrounds, the rows of an
// exchange and of a list, and the flash of a changed quote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "windows/QuoteTable.h"

namespace {

// Quote prices are stored as int32 thousandths. Rounding to the nearest integer stops a product
// such as 3510.4 * 1000 from being truncated one thousandth low.
int32_t Th(double price) {
    return static_cast<int32_t>(std::lround(price * 1000));
}

void SetText(char* field, size_t size, const char* text) {
    // The "%s" format copies text without treating it as a format, and snprintf truncates to size
    // - 1 and ends with a terminator.
    std::snprintf(field, size, "%s", text);
}

// A futures contract with a full quote: tick 0.2, one decimal, traded above
// its pre-settlement price.
ContractRecord SampleContract() {
    ContractRecord contract{};
    SetText(contract.exchange, sizeof contract.exchange, "CFFEX");
    SetText(contract.instrument, sizeof contract.instrument, "IF2409");
    SetText(contract.exchangeInstrument, sizeof contract.exchangeInstrument, "if2409x");
    contract.productClass = '1';
    contract.volumeMultiple = 300;
    contract.priceTick = 0.2;
    contract.priceDecimals = 1;
    contract.lastTickVolume = 3;
    QuoteRecord& quote = contract.quote;
    quote.updateTime = 93005;
    quote.updateMillisec = 500;
    // The pre-settlement price of 3500.2 is the reference for every colour code: last 3510.4 gives
    // a change of 10.2 and 10.2 / 3500.2 * 100 = 0.29 percent.
    quote.preClose = Th(3495.4);
    quote.open = Th(3498.0);
    quote.preSettlement = Th(3500.2);
    quote.high = Th(3520.6);
    quote.low = Th(3480.0);
    quote.last = Th(3510.4);
    quote.upperLimit = Th(3850.2);
    quote.lowerLimit = Th(3150.2);
    quote.average = Th(3500.2);
    quote.volume = 12345;
    quote.openInterest = 150000;
    // The open interest of 150000 against 152500 yields the change of -2500 in column 10.
    quote.preOpenInterest = 152500;
    // 123456789012 / 1e8 = 1234.56789, which shows as "1234.57亿".
    quote.turnover = 123456789012.0;
    quote.bids[0] = QuoteLevel{Th(3510.2), 7};
    quote.asks[0] = QuoteLevel{Th(3510.6), 11};
    return contract;
}

// The account's record of the contract with a rate for every cell: hedge '1'
// by money only, '3' and '2' with per-lot parts, so that each column shows
// which block and side it reads.
ContractRecord SampleRates() {
    ContractRecord rates{};
    // The field order is instrument, hedge, long by money, long per lot, short by money, short per
    // lot, as the rate tests below set them by name.
    rates.accountMargins[0] = RateBlock{"IF2409", '1', 0.12, 0, 0.125, 0};
    rates.accountMargins[1] = RateBlock{"IF2409", '2', 0.08, 0, 0.075, 10};
    rates.accountMargins[2] = RateBlock{"IF2409", '3', 0.1, 5, 0.1, 2.5};
    // The order is instrument, then open, close and close-today, each by money and then per lot.
    // By-money rates are shown in ten-thousandths, so 0.000023 becomes 0.23.
    rates.commission = CommissionBlock{"IF2409", 0.000023, 0, 0.000023, 1.5, 0.000345, 10};
    return rates;
}

// Column 0 keeps trailing blanks in its header. Indexes outside 0..36 give an empty header, and
// every real column has a non-empty header different from all the others.
TEST(QuoteTableColumns, HeadersAsTheListShowsThem) {
    EXPECT_EQ(kQuoteColumnCount, 37);
    EXPECT_STREQ(QuoteColumnName(0), L"合约   ");
    EXPECT_STREQ(QuoteColumnName(2), L"最新");
    EXPECT_STREQ(QuoteColumnName(10), L"仓差");
    EXPECT_STREQ(QuoteColumnName(20), L"幅度%");
    EXPECT_STREQ(QuoteColumnName(22), L"时间");
    EXPECT_STREQ(QuoteColumnName(24), L"价格变动单位");
    EXPECT_STREQ(QuoteColumnName(25), L"买保证金率（投机）");
    EXPECT_STREQ(QuoteColumnName(28), L"卖保证金率（保值）");
    EXPECT_STREQ(QuoteColumnName(29), L"买保证金率（套利）");
    EXPECT_STREQ(QuoteColumnName(31), L"开仓手续费率（金额万分之）");
    EXPECT_STREQ(QuoteColumnName(36), L"平今手续费率（每手）");
    EXPECT_STREQ(QuoteColumnName(-1), L"");
    EXPECT_STREQ(QuoteColumnName(37), L"");
    std::set<std::wstring> names;
    for (int column = 0; column < kQuoteColumnCount; ++column) {
        EXPECT_STRNE(QuoteColumnName(column), L"") << column;
        names.insert(QuoteColumnName(column));
    }
    EXPECT_EQ(names.size(), 37u) << "every column has a header of its own";
}

// A coded cell starts with a letter: r above the pre-settlement price, g below it, b equal to it
// or unknown. Columns 17 and 18 carry no code. For example, the open of 3498.0 is below 3500.2 and
// so gets g, and the average equals it and gets b. Margin cells show the by-money part as a
// percent and add " + n" only when the per-lot part is non-zero. Columns 25/26 read block 0, 27/28
// read block 2 and 29/30 read block 1.
TEST(QuoteTableCells, EveryColumnOfASampleContract) {
    const ContractRecord contract = SampleContract();
    const ContractRecord rates = SampleRates();
    const wchar_t* const expected[kQuoteColumnCount] = {
        L"IF2409",        // 0 instrument
        L"if2409x",       // 1 exchange instrument
        L"r3510.4",       // 2 last
        L"3",             // 3 tick volume
        L"r3510.2",       // 4 bid
        L"7",             // 5 bid volume
        L"r3510.6",       // 6 ask
        L"11",            // 7 ask volume
        L"12345",         // 8 volume
        L"150000",        // 9 open interest
        L"-2500",         // 10 change of the open interest
        L"b3500.2",       // 11 average, equal to the pre-settlement
        L"r3850.2",       // 12 upper limit
        L"g3150.2",       // 13 lower limit
        L"g3498.0",       // 14 open
        L"r3520.6",       // 15 high
        L"g3480.0",       // 16 low
        L"3500.2",        // 17 pre-settlement, no code
        L"3495.4",        // 18 pre-close, no code
        L"r10.2",         // 19 change
        L"r0.29",         // 20 change in percent
        L"1234.57亿",     // 21 turnover
        L"09:30:05.500",  // 22 update time
        L"300",           // 23 multiple
        L"0.2",           // 24 tick
        L"12%",           // 25 long 投机
        L"12.5%",         // 26 short 投机
        L"10% + 5",       // 27 long 保值
        L"10% + 2.5",     // 28 short 保值
        L"8%",            // 29 long 套利
        L"7.5% + 10",     // 30 short 套利
        L"0.23",          // 31 open by money, in ten thousandths
        L"0",             // 32 open per lot
        L"0.23",          // 33 close by money
        L"1.5",           // 34 close per lot
        L"3.45",          // 35 close-today by money
        L"10",            // 36 close-today per lot
    };
    for (int column = 0; column < kQuoteColumnCount; ++column) {
        EXPECT_EQ(QuoteCellCoded(&contract, &rates, column), expected[column])
            << "column " << column;
    }
    EXPECT_EQ(QuoteCellCoded(&contract, &rates, -1), L"");
    EXPECT_EQ(QuoteCellCoded(&contract, &rates, kQuoteColumnCount), L"");
}

// Columns 0..24 read only the contract and columns 25..36 only the rates record, so a null record
// empties exactly its own columns.
TEST(QuoteTableCells, MissingRecordsLeaveTheirCellsEmpty) {
    const ContractRecord contract = SampleContract();
    const ContractRecord rates = SampleRates();
    for (int column = 0; column < kQuoteColumnCount; ++column) {
        const bool rateColumn = column >= 25;
        EXPECT_EQ(QuoteCellCoded(nullptr, nullptr, column), L"") << column;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, column).empty(), rateColumn) << column;
        EXPECT_EQ(QuoteCellCoded(nullptr, &rates, column).empty(), !rateColumn) << column;
    }
}

// Only coded columns lose their first character when shown. Columns 0 and 1 are not coded, so
// names that begin with r or b keep their first letter. Turnover (21) is not coded.
TEST(QuoteTableCells, ShownTextLeavesOutTheCodeOfCodedColumnsOnly) {
    ContractRecord contract = SampleContract();
    // Identifiers that start like a code keep their first letter.
    SetText(contract.instrument, sizeof contract.instrument, "rb2410");
    SetText(contract.exchangeInstrument, sizeof contract.exchangeInstrument, "b2410");
    const struct {
        int column;
        const wchar_t* shown;
    } cases[] = {{0, L"rb2410"},  {1, L"b2410"},   {2, L"3510.4"},  {4, L"3510.2"},
                 {6, L"3510.6"},  {11, L"3500.2"}, {13, L"3150.2"}, {16, L"3480.0"},
                 {17, L"3500.2"}, {19, L"10.2"},   {20, L"0.29"},   {21, L"1234.57亿"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteCellShown(&contract, nullptr, c.column), c.shown) << c.column;
    }
    // Indexes -1 and 37 are included to check that out-of-range columns count as not coded.
    const std::set<int> coded = {2, 4, 6, 11, 12, 13, 14, 15, 16, 19, 20};
    for (int column = -1; column <= kQuoteColumnCount; ++column) {
        EXPECT_EQ(QuoteColumnCoded(column), coded.count(column) == 1) << column;
    }
    // Stripping removes the code letter; an empty string stays empty.
    EXPECT_EQ(StripQuoteCode(L"b-", 2), L"-");
    EXPECT_EQ(StripQuoteCode(L"", 2), L"");
}

// A price of 0 on a non-combination means unknown: coded columns show "b-" and columns 17/18 show
// "-". Volumes, open-interest change and turnover show their zero, and the time shows midnight.
// The change shows "b0" with no decimals whenever the last or the pre-settlement price is unknown,
// and the percent shows "b-".
TEST(QuoteTableCells, UnknownAndZeroPrices) {
    struct Case {
        const char* name;
        double last;
        double preSettlement;
        std::vector<std::pair<int, std::wstring>> cells;
    };
    const Case cases[] = {
        {"no quote at all",
         0,
         0,
         {{2, L"b-"},
          {3, L"0"},
          {4, L"b-"},
          {5, L"0"},
          {6, L"b-"},
          {8, L"0"},
          {10, L"0"},
          {11, L"b-"},
          {12, L"b-"},
          {13, L"b-"},
          {14, L"b-"},
          {15, L"b-"},
          {16, L"b-"},
          {17, L"-"},
          {18, L"-"},
          {19, L"b0"},
          {20, L"b-"},
          {21, L"0.00"},
          {22, L"00:00:00.000"}}},
        {"a last price without a pre-settlement price",
         3510.4,
         0,
         {{2, L"r3510.4"}, {17, L"-"}, {19, L"b0"}, {20, L"b-"}}},
        {"a pre-settlement price without a last price",
         0,
         3500.2,
         {{2, L"b-"}, {17, L"3500.2"}, {19, L"b0"}, {20, L"b-"}}},
    };
    for (const Case& c : cases) {
        ContractRecord contract{};
        contract.priceTick = 0.2;
        contract.priceDecimals = 1;
        contract.quote.last = Th(c.last);
        contract.quote.preSettlement = Th(c.preSettlement);
        for (const auto& cell : c.cells) {
            EXPECT_EQ(QuoteCellCoded(&contract, nullptr, cell.first), cell.second)
                << c.name << ", column " << cell.first;
        }
    }
}

// The colour follows the sign of last minus pre-settlement (3500.2), here read through the last,
// bid and high cells. When they are equal the change keeps its decimals ("b0.0", "b0.00"), unlike
// the bare "b0" for an unknown price. One tick up gives 0.2 / 3500.2 * 100 = 0.0057, which rounds
// to "0.01".
TEST(QuoteTableCells, ColourCodesAgainstThePreSettlementPrice) {
    const struct {
        double price;
        const wchar_t* last;
        const wchar_t* change;
        const wchar_t* percent;
    } cases[] = {
        {3510.4, L"r3510.4", L"r10.2", L"r0.29"},
        {3490.0, L"g3490.0", L"g-10.2", L"g-0.29"},
        {3500.2, L"b3500.2", L"b0.0", L"b0.00"},
        {3500.4, L"r3500.4", L"r0.2", L"r0.01"},
    };
    for (const auto& c : cases) {
        ContractRecord contract = SampleContract();
        contract.quote.last = Th(c.price);
        contract.quote.bids[0].price = Th(c.price);
        contract.quote.high = Th(c.price);
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 2), c.last) << c.price;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 4), c.last) << c.price;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 15), c.last) << c.price;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 19), c.change) << c.price;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 20), c.percent) << c.price;
    }
}

// Below 10000 the turnover shows two decimals. From 1e4 it is divided by 1e4 and marked 万, from
// 1e8 by 1e8 and marked 亿, and from 1e12 by 1e12 and marked 万亿. For example, 12345678 / 1e4 =
// 1234.5678 gives "1234.57万".
TEST(QuoteTableCells, TurnoverUnits) {
    const struct {
        double turnover;
        const wchar_t* text;
    } cases[] = {
        {0, L"0.00"},
        {9999.5, L"9999.50"},
        {10000, L"1.00万"},
        {12345678, L"1234.57万"},
        {100000000, L"1.00亿"},
        {123456789012.0, L"1234.57亿"},
        {1000000000000.0, L"1.00万亿"},
        {25000000000000.0, L"25.00万亿"},
    };
    for (const auto& c : cases) {
        ContractRecord contract = SampleContract();
        contract.quote.turnover = c.turnover;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 21), c.text) << c.turnover;
    }
}

TEST(QuoteTableCells, UpdateTimeAsTheBridgeWritesIt) {
    // The bridge stores the exchange's "hh:mm:ss" as the number hhmmss.
    const struct {
        int32_t time;
        int32_t millisec;
        const wchar_t* text;
    } cases[] = {
        {93005, 500, L"09:30:05.500"},  {131500, 7, L"13:15:00.007"}, {210000, 0, L"21:00:00.000"},
        {235959, 999, L"23:59:59.999"}, {0, 0, L"00:00:00.000"},      {101, 80, L"00:01:01.080"},
    };
    // 93005 splits into 9 hours, 30 minutes and 5 seconds, each padded to two digits; milliseconds
    // are padded to three, so 7 becomes "007" and 101 becomes "00:01:01".
    for (const auto& c : cases) {
        ContractRecord contract = SampleContract();
        contract.quote.updateTime = c.time;
        contract.quote.updateMillisec = c.millisec;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 22), c.text) << c.time;
    }
}

TEST(QuoteTableCells, ContractFigures) {
    const struct {
        double tick;
        int decimals;
        int multiple;
        const wchar_t* tickText;
    } cases[] = {{1, 0, 10, L"1"},
                 {0.5, 1, 5, L"0.5"},
                 {0.02, 2, 100, L"0.02"},
                 {0.0001, 4, 10000, L"0.0001"},
                 {0.005, 3, 1000, L"0.005"}};
    // The tick text shows the tick with the number of decimals these cases give, and the multiple
    // is shown as a plain integer.
    for (const auto& c : cases) {
        ContractRecord contract = SampleContract();
        contract.priceTick = c.tick;
        contract.priceDecimals = c.decimals;
        contract.volumeMultiple = c.multiple;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 24), c.tickText) << c.tick;
        EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 23), std::to_wstring(c.multiple)) << c.tick;
    }
    ContractRecord contract = SampleContract();
    contract.priceDecimals = 2;
    // Prices use the contract's decimal count, so 2 decimals turns 3510.4 into "3510.40".
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 2), L"r3510.40") << "prices follow the decimals";
    contract.quote.openInterest = 152600;
    // 152600 - 152500 = 100 is shown with no plus sign and no code.
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 10), L"100");
}

// A spread quoted through its legs: the kernel makes its last, average, open
// and pre-settlement price the legs' differences and its limits the
// differences of opposite limits.
class QuoteTableCombination : public ::testing::Test {
  protected:
    // The cells below read the spread's own quote; the legs' prices only decide whether a 0 in it
    // counts as a price.
    void SetUp() override {
        first_.quote.last = Th(3500);
        first_.quote.preSettlement = Th(3490);
        first_.quote.upperLimit = Th(3800);
        first_.quote.lowerLimit = Th(3200);
        first_.quote.high = Th(3510);
        // The copy gives the second leg the same known last, pre-settlement, limit and high prices
        // as the first.
        second_ = first_;
        spread_.productClass = '3';
        spread_.priceTick = 1;
        spread_.priceDecimals = 0;
        // The spread holds plain pointers to the fixture's legs, which live as long as each test.
        spread_.leg1Contract.contract = &first_;
        spread_.leg2Contract.contract = &second_;
    }

    std::wstring Cell(int column) const { return QuoteCellCoded(&spread_, nullptr, column); }

    ContractRecord first_{};
    ContractRecord second_{};
    ContractRecord spread_{};
};

// With a pre-settlement of -10, -12 is below (g) and 30 is above (r). The change -12 - (-10) = -2
// shows as "g-2", and the percent is -2 / |-10| * 100 = -20, so its sign follows the change even
// though the reference is negative. There are 0 decimals, so no fraction is shown.
TEST_F(QuoteTableCombination, PricesBelowZeroAreShown) {
    QuoteRecord& quote = spread_.quote;
    quote.last = Th(-12);
    quote.preSettlement = Th(-10);
    quote.upperLimit = Th(30);
    quote.lowerLimit = Th(-50);
    quote.bids[0] = QuoteLevel{Th(-14), 3};
    quote.asks[0] = QuoteLevel{Th(-11), 5};
    const struct {
        int column;
        const wchar_t* text;
    } cases[] = {{2, L"g-12"},  {4, L"g-14"}, {6, L"g-11"}, {12, L"r30"},
                 {13, L"g-50"}, {17, L"-10"}, {19, L"g-2"}, {20, L"g-20.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(c.column), c.text) << c.column;
    }
    // Quoted by the exchange itself (legs not in the table): the same.
    spread_.leg1Contract.contract = nullptr;
    spread_.leg2Contract.contract = nullptr;
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(c.column), c.text) << "without legs, column " << c.column;
    }
}

// The last and the upper limit are 0 but count as prices because both legs know theirs, and 0 is
// above -10, so they show r. A bid level of 0 with volume 4 is a price, while the ask of 0 with no
// volume is not. The change 0 - (-10) = 10 shows as "r10". The high is never taken as known from
// the legs.
TEST_F(QuoteTableCombination, ASpreadOfZeroIsAPriceWhereItsSourceHasOne) {
    QuoteRecord& quote = spread_.quote;
    quote.preSettlement = Th(-10);
    quote.bids[0] = QuoteLevel{0, 4};  // a level with volume
    quote.asks[0] = QuoteLevel{0, 0};  // no level
    EXPECT_EQ(Cell(2), L"r0") << "both legs have a last price";
    EXPECT_EQ(Cell(4), L"r0");
    EXPECT_EQ(Cell(6), L"b-");
    EXPECT_EQ(Cell(12), L"r0") << "first upper and second lower limit known";
    EXPECT_EQ(Cell(19), L"r10");
    EXPECT_EQ(Cell(15), L"b-") << "the high is not taken from the legs";
    EXPECT_EQ(Cell(18), L"-");

    // Once one leg loses its last price, the spread's 0 last is unknown again, so the change shows
    // "b0" and the percent "b-".
    second_.quote.last = 0;
    EXPECT_EQ(Cell(2), L"b-") << "a leg without a last price";
    EXPECT_EQ(Cell(19), L"b0");
    EXPECT_EQ(Cell(20), L"b-");

    // Without the first leg the last is unknown, but the bid of 0 still counts because its level
    // has volume.
    spread_.leg1Contract.contract = nullptr;
    second_.quote.last = Th(3500);
    EXPECT_EQ(Cell(2), L"b-") << "legs not known";
    EXPECT_EQ(Cell(4), L"r0") << "the level's volume still tells";
}

// The pre-settlement of 0 is shown as a price because the legs know theirs; the change 5 - 0 = 5
// shows as "r5", and the percent is left out rather than divided by zero.
TEST_F(QuoteTableCombination, ZeroPreSettlementLeavesThePercentOut) {
    spread_.quote.last = Th(5);
    EXPECT_EQ(Cell(17), L"0");
    EXPECT_EQ(Cell(19), L"r5");
    EXPECT_EQ(Cell(20), L"b-");
}

// A non-combination shows negative prices too: -37.6 - 5.2 = -42.8, marked g.
TEST(QuoteTableCells, NegativePricesAreShown) {
    ContractRecord contract = SampleContract();
    contract.quote.preSettlement = Th(5.2);
    contract.quote.last = Th(-37.6);
    contract.quote.lowerLimit = Th(-40);
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 2), L"g-37.6");
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 13), L"g-40.0");
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 19), L"g-42.8");
}

// productClass '1' is not a combination, so a 0 bid with volume and a 0 last stay unknown even
// with legs attached.
TEST(QuoteTableCells, NotACombinationAtZeroHasNoPrice) {
    ContractRecord contract = SampleContract();
    contract.quote.bids[0] = QuoteLevel{0, 4};
    contract.quote.last = 0;
    ContractRecord legs = SampleContract();
    contract.leg1Contract.contract = &legs;
    contract.leg2Contract.contract = &legs;
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 4), L"b-");
    EXPECT_EQ(QuoteCellCoded(&contract, nullptr, 2), L"b-");
}

// The by-money part is multiplied by 100 and shown with at most two decimals and no trailing
// zeros, so 0.123456 becomes "12.35%". The per-lot part follows " + " only when it is non-zero,
// and a zero by-money part still shows as "0%".
TEST(QuoteTableRates, MarginRates) {
    const struct {
        double byMoney;
        double perLot;
        const wchar_t* text;
    } cases[] = {
        {0.12, 0, L"12%"},
        {0.07, 0, L"7%"},
        {0.125, 0, L"12.5%"},
        {0.1, 5, L"10% + 5"},
        {0.1, 2.5, L"10% + 2.5"},
        {0.075, 10, L"7.5% + 10"},
        {0.08, 12.34, L"8% + 12.34"},
        {0, 3000, L"0% + 3000"},
        {0.123456, 0, L"12.35%"},
    };
    // Columns 25..30: long and short of hedge '1', '3', '2' (blocks 0, 2, 1).
    const struct {
        int column;
        int block;
        bool isLong;
    } columns[] = {{25, 0, true},  {26, 0, false}, {27, 2, true},
                   {28, 2, false}, {29, 1, true},  {30, 1, false}};
    for (const auto& col : columns) {
        for (const auto& c : cases) {
            ContractRecord rates{};
            RateBlock& block = rates.accountMargins[col.block];
            // The other side holds a rate of its own, so that a column reading
            // the wrong side shows it.
            block.longByMoney = col.isLong ? c.byMoney : 0.5;
            block.longPerLot = col.isLong ? c.perLot : 0;
            block.shortByMoney = col.isLong ? 0.5 : c.byMoney;
            block.shortPerLot = col.isLong ? 0 : c.perLot;
            EXPECT_EQ(QuoteCellCoded(nullptr, &rates, col.column), c.text)
                << "column " << col.column << ", " << c.byMoney << " + " << c.perLot;
        }
    }
}

// An all-zero block shows nothing. In the cases here, a single non-zero part makes its block
// known, and its zero parts then show as 0.
TEST(QuoteTableRates, RatesNotKnownYetStayEmpty) {
    const ContractRecord none{};
    for (int column = 25; column < kQuoteColumnCount; ++column) {
        EXPECT_EQ(QuoteCellCoded(nullptr, &none, column), L"") << column;
    }
    // A known block with a zero part shows the zero.
    ContractRecord rates{};
    rates.commission.closePerLot = 2;
    EXPECT_EQ(QuoteCellCoded(nullptr, &rates, 31), L"0");
    EXPECT_EQ(QuoteCellCoded(nullptr, &rates, 34), L"2");
    rates.accountMargins[0].shortPerLot = 100;
    EXPECT_EQ(QuoteCellCoded(nullptr, &rates, 25), L"0%");
    EXPECT_EQ(QuoteCellCoded(nullptr, &rates, 27), L"") << "hedge '3' still unknown";
}

TEST(QuoteTableRates, CommissionRates) {
    const struct {
        double byMoney;
        double perLot;
        const wchar_t* byMoneyText;
        const wchar_t* perLotText;
    } cases[] = {
        {0.000023, 0, L"0.23", L"0"},
        {0.0001, 3, L"1", L"3"},
        {0.0000015, 1.5, L"0.015", L"1.5"},
        {0.00012345, 0.01, L"1.2345", L"0.01"},
        {0, 10, L"0", L"10"},
        {0.000000123, 2.345, L"0.0012", L"2.35"},
    };
    // Open, close, close-today: each filled alone, so a column reading
    // another offset's rate finds nothing there.
    for (int offset = 0; offset < 3; ++offset) {
        for (const auto& c : cases) {
            ContractRecord rates{};
            CommissionBlock& block = rates.commission;
            double* byMoney[] = {&block.openByMoney, &block.closeByMoney, &block.closeTodayByMoney};
            double* perLot[] = {&block.openPerLot, &block.closePerLot, &block.closeTodayPerLot};
            *byMoney[offset] = c.byMoney;
            *perLot[offset] = c.perLot;
            // Open, close and close-today take column pairs 31/32, 33/34 and 35/36, with by money
            // first.
            const int column = 31 + offset * 2;
            EXPECT_EQ(QuoteCellCoded(nullptr, &rates, column), c.byMoneyText)
                << "column " << column << ", " << c.byMoney;
            EXPECT_EQ(QuoteCellCoded(nullptr, &rates, column + 1), c.perLotText)
                << "column " << column + 1 << ", " << c.perLot;
        }
    }
}

// The ink of coded columns follows their code letter, except the bid and ask prices (4, 6), which
// are plain on a Bid or Ask fill, as are their volumes (5, 7). Column 0 takes the contract ink.
// oddRow is the row's parity, so row 7 is odd and row 8 is even.
TEST(QuoteTableLook, InksAndBackgrounds) {
    const struct {
        int row;
        int column;
        const wchar_t* coded;
        QuoteInk ink;
        QuoteFill fill;
    } cases[] = {
        {0, 0, L"rb2410", QuoteInk::Contract, QuoteFill::Row},
        {0, 1, L"rb2410", QuoteInk::Plain, QuoteFill::Row},
        {0, 2, L"r3510", QuoteInk::Rise, QuoteFill::Row},
        {0, 2, L"g3490", QuoteInk::Fall, QuoteFill::Row},
        {0, 2, L"b-", QuoteInk::Flat, QuoteFill::Row},
        {0, 3, L"3", QuoteInk::Plain, QuoteFill::Row},
        {0, 4, L"r3510", QuoteInk::Plain, QuoteFill::Bid},
        {1, 5, L"7", QuoteInk::Plain, QuoteFill::Bid},
        {0, 6, L"g3490", QuoteInk::Plain, QuoteFill::Ask},
        {1, 7, L"11", QuoteInk::Plain, QuoteFill::Ask},
        {0, 8, L"12345", QuoteInk::Plain, QuoteFill::Row},
        {0, 11, L"b3500", QuoteInk::Flat, QuoteFill::Row},
        {0, 16, L"g3480", QuoteInk::Fall, QuoteFill::Row},
        {0, 17, L"3500", QuoteInk::Plain, QuoteFill::Row},
        {0, 19, L"r10", QuoteInk::Rise, QuoteFill::Row},
        {0, 20, L"g-0.29", QuoteInk::Fall, QuoteFill::Row},
        {0, 21, L"0.00", QuoteInk::Plain, QuoteFill::Row},
    };
    for (const auto& c : cases) {
        const QuoteCellLook look = QuoteLook(c.row, c.column, c.coded, 0, true);
        EXPECT_EQ(look.ink, c.ink) << c.column;
        EXPECT_EQ(look.fill, c.fill) << c.column;
        EXPECT_EQ(look.oddRow, c.row == 1) << c.column;
    }
    EXPECT_TRUE(QuoteLook(7, 4, L"r1", 0, true).oddRow);
    EXPECT_FALSE(QuoteLook(8, 4, L"r1", 0, true).oddRow);
}

// The last price (2) flashes on kQuoteLastBit and the tick volume (3) on kQuoteVolumeBit. Bits 0x4
// and 0x8 do not flash the bid or ask, and nothing flashes while highlighting is off. QuoteLook's
// fill is Flash exactly when QuoteCellFlashing is true.
TEST(QuoteTableLook, ChangedCellsFlashWhileHighlightingIsOn) {
    const struct {
        int column;
        int32_t bits;
        bool highlight;
        bool flashing;
    } cases[] = {
        {2, kQuoteLastBit, true, true},
        {2, kQuoteVolumeBit, true, false},
        {3, kQuoteVolumeBit, true, true},
        {3, kQuoteLastBit, true, false},
        {2, kQuoteLastBit | kQuoteVolumeBit, true, true},
        {3, kQuoteLastBit | kQuoteVolumeBit, true, true},
        {4, 0x4, true, false},
        {6, 0x8, true, false},
        {2, kQuoteLastBit, false, false},
        {3, kQuoteVolumeBit, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteCellFlashing(c.column, c.bits, c.highlight), c.flashing)
            << c.column << " bits " << c.bits << " highlight " << c.highlight;
        const QuoteCellLook look = QuoteLook(0, c.column, L"r1", c.bits, c.highlight);
        EXPECT_EQ(look.fill == QuoteFill::Flash, c.flashing) << c.column << " bits " << c.bits;
    }
}

ContractRecord Listed(const char* exchange, const char* instrument) {
    ContractRecord contract{};
    SetText(contract.exchange, sizeof contract.exchange, exchange);
    SetText(contract.instrument, sizeof contract.instrument, instrument);
    return contract;
}

std::vector<std::string> Instruments(const QuoteTable& table) {
    std::vector<std::string> instruments;
    for (int row = 0; row < table.RowCount(); ++row) {
        instruments.push_back(table.Row(row).instrument);
    }
    return instruments;
}

// The exchange must match exactly ("SHF" finds nothing), contracts keep their array order, and
// each build replaces the previous rows with ones that have no countdown and no bits. A null array
// with count 0 gives no rows.
TEST(QuoteTableRows, AnExchangeListsItsContractsInTableOrder) {
    const ContractRecord contracts[] = {
        Listed("SHFE", "ag2412"), Listed("DCE", "a2411"),   Listed("SHFE", "rb2410"),
        Listed("CZCE", "SR501"),  Listed("SHFE", "cu2410"), Listed("DCE", "m2501"),
    };
    const struct {
        const char* exchange;
        std::vector<std::string> rows;
    } cases[] = {
        {"SHFE", {"ag2412", "rb2410", "cu2410"}},
        {"DCE", {"a2411", "m2501"}},
        {"CZCE", {"SR501"}},
        {"CFFEX", {}},
        {"", {}},
        {"SHF", {}},
    };
    QuoteTable table;
    for (const auto& c : cases) {
        table.BuildForExchange(contracts, 6, c.exchange);
        EXPECT_EQ(Instruments(table), c.rows) << c.exchange;
        for (int row = 0; row < table.RowCount(); ++row) {
            EXPECT_EQ(table.Row(row).countdown, 0);
            EXPECT_EQ(table.Row(row).changeBits, 0);
        }
    }
    table.BuildForExchange(nullptr, 0, "SHFE");
    EXPECT_EQ(table.RowCount(), 0);
}

// Rows keep the list's order. Index 3 is past the end, so Instrument gives "" and Row gives a row
// with an empty instrument. Names longer than 31 characters are truncated to 31.
TEST(QuoteTableRows, AListKeepsItsOrder) {
    QuoteTable table;
    table.BuildForList({"rb2410", "IF2409", "ag2412"});
    EXPECT_EQ(Instruments(table), (std::vector<std::string>{"rb2410", "IF2409", "ag2412"}));
    EXPECT_EQ(table.Instrument(1), "IF2409");
    EXPECT_EQ(table.Instrument(3), "");
    EXPECT_STREQ(table.Row(3).instrument, "") << "no row there";

    const std::string longName(40, 'x');
    table.BuildForList({longName});
    EXPECT_EQ(table.Instrument(0), std::string(31, 'x'));

    table.BuildForList({});
    EXPECT_EQ(table.RowCount(), 0);
}

// The search covers first..last inclusive and returns the first match. A last past the rows and a
// negative first are clipped, a reversed range finds nothing, and names are compared
// case-sensitively. A null name gives -1.
TEST(QuoteTableRows, RowOfAnInstrumentWithinARange) {
    QuoteTable table;
    table.BuildForList({"a", "b", "c", "b", "d"});
    const struct {
        const char* instrument;
        int first;
        int last;
        int row;
    } cases[] = {
        {"b", 0, 4, 1},  {"b", 2, 4, 3},  {"b", 2, 2, -1}, {"d", 0, 99, 4},
        {"a", -5, 0, 0}, {"e", 0, 4, -1}, {"B", 0, 4, -1}, {"c", 3, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.RowOf(c.instrument, c.first, c.last), c.row)
            << c.instrument << " " << c.first << ".." << c.last;
    }
    EXPECT_EQ(table.RowOf(nullptr, 0, 4), -1);
}

// Rows 0..5 with "rb2410" twice; rows 1..3 are in view.
class QuoteTableFlash : public ::testing::Test {
  protected:
    void SetUp() override {
        table_.BuildForList({"ag2412", "rb2410", "cu2410", "rb2410", "IF2409", "au2412"});
    }
    QuoteTable table_;
};

// Only the first row of the instrument inside the visible range first..last is marked: its
// countdown is set to kQuoteFlashTicks and its bits are replaced. The call returns that row, or -1
// if the instrument is unknown or not in view, and rows out of view are left unchanged.
TEST_F(QuoteTableFlash, AQuoteStartsTheFirstVisibleRowOfItsInstrument) {
    EXPECT_EQ(table_.QuoteArrived("rb2410", kQuoteLastBit, 1, 3), 1);
    EXPECT_EQ(table_.Row(1).countdown, kQuoteFlashTicks);
    EXPECT_EQ(table_.Row(1).changeBits, kQuoteLastBit);
    EXPECT_EQ(table_.Row(3).countdown, 0) << "only the first matching row";
    EXPECT_TRUE(table_.Flashing(1, 2, true));
    EXPECT_FALSE(table_.Flashing(1, 3, true));
    EXPECT_FALSE(table_.Flashing(1, 2, false));

    EXPECT_EQ(table_.QuoteArrived("IF2409", kQuoteLastBit, 1, 3), -1) << "out of view";
    EXPECT_EQ(table_.Row(4).countdown, 0);
    EXPECT_EQ(table_.Row(4).changeBits, 0);
    EXPECT_EQ(table_.QuoteArrived("ni2410", kQuoteLastBit, 0, 5), -1);

    // A later quote restarts the count with its own bits.
    table_.Tick(1, 3);
    // After one tick, a new quote resets the count to the full length and replaces the last-price
    // bit with the volume bit.
    EXPECT_EQ(table_.QuoteArrived("rb2410", kQuoteVolumeBit, 1, 3), 1);
    EXPECT_EQ(table_.Row(1).countdown, kQuoteFlashTicks);
    EXPECT_FALSE(table_.Flashing(1, 2, true));
    EXPECT_TRUE(table_.Flashing(1, 3, true));
}

// Each Tick lowers the count of visible flashing rows by one and returns the rows whose count
// reached 0, clearing their bits so they can be repainted once. Here, 14 ticks return nothing and
// the 15th returns row 1.
TEST_F(QuoteTableFlash, FifteenTicksThenTheBitsAreCleared) {
    ASSERT_EQ(kQuoteFlashTicks, 15);
    table_.QuoteArrived("rb2410", kQuoteLastBit | kQuoteVolumeBit, 1, 3);
    for (int tick = 1; tick < 15; ++tick) {
        EXPECT_TRUE(table_.Tick(1, 3).empty()) << tick;
        EXPECT_EQ(table_.Row(1).countdown, 15 - tick);
        EXPECT_TRUE(table_.Flashing(1, 2, true)) << tick;
    }
    EXPECT_EQ(table_.Tick(1, 3), std::vector<int>{1});
    EXPECT_EQ(table_.Row(1).countdown, 0);
    EXPECT_EQ(table_.Row(1).changeBits, 0);
    EXPECT_FALSE(table_.Flashing(1, 2, true));
    EXPECT_FALSE(table_.Flashing(1, 3, true));
    EXPECT_TRUE(table_.Tick(1, 3).empty()) << "an ended flash is not repainted again";
    EXPECT_EQ(table_.Row(1).countdown, 0);
}

TEST_F(QuoteTableFlash, OnlyVisibleRowsCountDown) {
    table_.QuoteArrived("rb2410", kQuoteLastBit, 1, 3);
    table_.QuoteArrived("cu2410", kQuoteLastBit, 1, 3);
    for (int tick = 0; tick < 5; ++tick) {
        table_.Tick(1, 3);
    }
    // Scrolled: row 1 is out of view and keeps its count and bits.
    for (int tick = 0; tick < 9; ++tick) {
        EXPECT_TRUE(table_.Tick(2, 4).empty());
    }
    EXPECT_EQ(table_.Row(1).countdown, 10);
    EXPECT_EQ(table_.Row(1).changeBits, kQuoteLastBit);
    EXPECT_EQ(table_.Row(2).countdown, 1);
    EXPECT_EQ(table_.Tick(2, 4), std::vector<int>{2});
    // Both back in view.
    table_.QuoteArrived("IF2409", kQuoteVolumeBit, 0, 5);
    for (int tick = 0; tick < 9; ++tick) {
        EXPECT_TRUE(table_.Tick(0, 5).empty());
    }
    EXPECT_EQ(table_.Tick(0, 5), std::vector<int>{1});
    EXPECT_EQ(table_.Row(4).countdown, 5);
    for (int tick = 0; tick < 4; ++tick) {
        table_.Tick(-3, 99);
    }
    EXPECT_EQ(table_.Tick(-3, 99), std::vector<int>{4}) << "a range past the rows is clipped";
}

// Rebuilding clears the countdown and bits, so a later Tick has nothing to end.
TEST_F(QuoteTableFlash, ARebuildForgetsTheFlash) {
    table_.QuoteArrived("rb2410", kQuoteLastBit, 0, 5);
    table_.BuildForList({"rb2410"});
    EXPECT_EQ(table_.Row(0).countdown, 0);
    EXPECT_EQ(table_.Row(0).changeBits, 0);
    EXPECT_TRUE(table_.Tick(0, 0).empty());
}

}  // namespace
