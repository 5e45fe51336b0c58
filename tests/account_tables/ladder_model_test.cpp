// The click-price ladder without a window: rows from the upper limit down to
// the lower, the three cells of a row and their codes, the marker labels,
// what a quote repaints, when the ladder centres, and what a double click
// trades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_model_contract.h"
#include "windows/LadderModel.h"

namespace {

using panel_test::ContractSetup;
using panel_test::MakeContract;
using panel_test::Th;

// Builds the contract from the setup and takes its ladder state, so a test can describe a ladder
// by its setup fields alone.
LadderState Ladder(const ContractSetup& setup) {
    return LadderStateOf(MakeContract(setup));
}

// Tick 2 from 3600 down to 3400 (101 rows), pre-settlement 3500, last 3502,
// one level: bid 3500 (row 50), ask 3502 (row 49).
LadderState OneLevel() {
    return Ladder({2, 0, false, 3600, 3400, 3500, 3502, {{3500, 12}}, {{3502, 8}}});
}

TEST(PanelModelLadder, StateOfTheContract) {
    // The setup fields, in the order the checks below confirm: tick 0.2, decimals 1, combination,
    // upper 3600, lower 3400, pre-settlement 3500, last 3502, then bid and ask levels as price and
    // volume.
    const ContractRecord contract =
        MakeContract({0.2, 1, true, 3600, 3400, 3500, 3502, {{3500, 12}}, {{3502, 8}}});
    const LadderState state = LadderStateOf(contract);
    EXPECT_TRUE(state.combination);
    EXPECT_EQ(state.decimals, 1);
    // A tick of 0.2 is held as the integer 200, in thousandths, the unit LadderPriceText also
    // takes.
    EXPECT_EQ(state.tick, 200);
    EXPECT_EQ(state.preSettlement, Th(3500));
    EXPECT_EQ(state.last, Th(3502));
    EXPECT_EQ(state.upper, Th(3600));
    EXPECT_EQ(state.lower, Th(3400));
    EXPECT_EQ(state.bids[0].price, Th(3500));
    EXPECT_EQ(state.bids[0].volume, 12);
    EXPECT_EQ(state.asks[0].price, Th(3502));
    EXPECT_EQ(state.asks[0].volume, 8);
    EXPECT_FALSE(OneLevel().combination);
}

TEST(PanelModelLadder, RowsAndTheirPrices) {
    const struct {
        double tick;
        double upper;
        double lower;
        int rows;
    } cases[] = {{2, 3600, 3400, 101}, {2, 3601, 3400, 101}, {1, 3500, 3500, 1},
                 {1, 3400, 3600, 0},   {0, 3600, 3400, 1},   {0.2, 3500.8, 3500, 5},
                 {0.001, 1, 0, 1001},  {5, 10, -10, 5}};
    // Rows run from the upper limit down to the lower in whole ticks, plus one: (3600 - 3400) / 2
    // + 1 = 101. An upper of 3601 still gives 101 because the partial tick is dropped, and (10 -
    // -10) / 5 + 1 = 5. Equal limits give 1 row, an upper below the lower gives 0, and a tick of 0
    // gives a single row.
    for (const auto& c : cases) {
        const LadderState state = Ladder({c.tick, 0, false, c.upper, c.lower, 0, 0, {}, {}});
        EXPECT_EQ(LadderRowCount(state), c.rows) << c.tick << " " << c.upper << " " << c.lower;
        if (c.rows > 0) {
            // Row 0 holds the upper limit, and row 1 is one tick below it.
            EXPECT_EQ(LadderRowPrice(state, 0), Th(c.upper));
        }
        if (c.rows > 1) {
            EXPECT_EQ(LadderRowPrice(state, 1), Th(c.upper - c.tick));
        }
    }
    const LadderState state = OneLevel();
    // In the one-level ladder, row 100 is the lower limit and row 50 is (3600 - 3500) / 2 = 50
    // ticks down, at 3500.
    EXPECT_EQ(LadderRowPrice(state, 100), Th(3400));
    EXPECT_EQ(LadderRowPrice(state, 50), Th(3500));
}

TEST(PanelModelLadder, RowOfAPrice) {
    const LadderState state = OneLevel();
    // A price between rows goes to the nearer one: 3501.2 is 0.8 from 3502 (row 49) and 1.2 from
    // 3500, so it lands on row 49, and 3500.8 lands on row 50. Prices beyond the limits clamp to
    // row 0 or row 100.
    const struct {
        double price;
        int row;
    } cases[] = {{3600, 0},    {3400, 100},  {3500, 50}, {3502, 49},
                 {3501.2, 49}, {3500.8, 50}, {3700, 0},  {3000, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(LadderRowOf(state, Th(c.price)), c.row) << c.price;
    }
    // A ladder with no rows answers -1, and a tick of 0 puts every price on its single row 0.
    EXPECT_EQ(LadderRowOf(Ladder({1, 0, false, 3400, 3600, 0, 0, {}, {}}), Th(3500)), -1);
    EXPECT_EQ(LadderRowOf(Ladder({0, 0, false, 3600, 3400, 0, 0, {}, {}}), Th(3500)), 0);
}

TEST(PanelModelLadder, OneLevelShowsVolumesOnlyInTheRowsOfBidAndAsk1) {
    const LadderState state = OneLevel();
    ASSERT_EQ(LadderRowCount(state), 101);
    for (int row = 0; row < 101; ++row) {
        // Across the 101 rows only row 50 shows the bid volume and only row 49 the ask volume; the
        // hidden column stays empty, and the price cell holds its three code letters plus the
        // price text.
        EXPECT_EQ(LadderCell(state, row, kLadderHidden), L"") << row;
        EXPECT_EQ(LadderCell(state, row, kLadderBuy), row == 50 ? L"12" : L"") << row;
        EXPECT_EQ(LadderCell(state, row, kLadderSell), row == 49 ? L"8" : L"") << row;
        EXPECT_GT(LadderCell(state, row, kLadderPrice).size(), 3u) << row;
    }
}

TEST(PanelModelLadder, PriceCellCodes) {
    // Each price code is three letters followed by the price text. In these cases the first letter
    // is the row's marker (r for the upper limit, f for the lower, a for bid 1, g for ask 1, n for
    // none), and the second is b on the last price's row and n elsewhere. The third is r above the
    // pre-settlement price, b on it and g below it.
    const LadderState ladders[] = {
        // 0: the one-level ladder
        OneLevel(),
        // 1: the last price at bid 1, above the pre-settlement price
        Ladder({2, 0, false, 3600, 3400, 3490, 3500, {{3500, 12}}, {{3502, 8}}}),
        // 2: bid 1 on the lower limit, ask 1 on the upper
        Ladder({2, 0, false, 3600, 3400, 3500, 3500, {{3400, 1}}, {{3600, 2}}}),
        // 3: decimals
        Ladder({0.2, 1, false, 3500.8, 3500, 3500.4, 3500.4, {{3500.2, 1}}, {}}),
        // 4: not a combination, from 10 down to 0
        Ladder({1, 0, false, 10, 0, 5, 5, {{0, 3}}, {{1, 2}}}),
        // 5: a combination from 5 down to -5, bidding 0
        Ladder({1, 0, true, 5, -5, 0, 0, {{0, 3}}, {{1, 2}}}),
        // 6: a tick of 0
        Ladder({0, 0, false, 3600, 3400, 3500, 3500, {}, {}}),
    };
    // Limit markers win over level markers: in ladder 2, bid 1 sits on the lower limit and shows
    // f, though its volume 1 still shows. Price text keeps the contract's decimals, so 3500 prints
    // as 3500.0 in ladder 3. Rows -1 and 101 are empty in every column. Outside a combination a
    // price of 0 prints no text and no volume (ladder 4, row 10 gives nnb), while the combination
    // ladder 5 shows 0 and its bid of 3.
    const struct {
        int ladder;
        int row;
        const wchar_t* price;
        const wchar_t* buy;
        const wchar_t* sell;
    } cases[] = {
        {0, 0, L"rnr3600", L"", L""},    {0, 30, L"nnr3540", L"", L""},
        {0, 49, L"gbr3502", L"", L"8"},  {0, 50, L"anb3500", L"12", L""},
        {0, 51, L"nng3498", L"", L""},   {0, 100, L"fng3400", L"", L""},
        {0, -1, L"", L"", L""},          {0, 101, L"", L"", L""},
        {1, 50, L"abr3500", L"12", L""}, {1, 49, L"gnr3502", L"", L"8"},
        {2, 0, L"rnr3600", L"", L"2"},   {2, 100, L"fng3400", L"1", L""},
        {2, 50, L"nbb3500", L"", L""},   {3, 0, L"rnr3500.8", L"", L""},
        {3, 2, L"nbb3500.4", L"", L""},  {3, 3, L"ang3500.2", L"1", L""},
        {3, 4, L"fng3500.0", L"", L""},  {4, 10, L"nnb", L"", L""},
        {4, 9, L"gng1", L"", L"2"},      {4, 5, L"nbb5", L"", L""},
        {5, 5, L"abb0", L"3", L""},      {5, 4, L"gnr1", L"", L"2"},
        {5, 7, L"nng-2", L"", L""},      {5, 10, L"fng-5", L"", L""},
        {5, 0, L"rnr5", L"", L""},       {6, 0, L"rnr3600", L"", L""},
        {6, 1, L"", L"", L""},
    };
    for (const auto& c : cases) {
        const LadderState& state = ladders[c.ladder];
        EXPECT_EQ(LadderCell(state, c.row, kLadderPrice), c.price) << c.ladder << " " << c.row;
        EXPECT_EQ(LadderCell(state, c.row, kLadderBuy), c.buy) << c.ladder << " " << c.row;
        EXPECT_EQ(LadderCell(state, c.row, kLadderSell), c.sell) << c.ladder << " " << c.row;
    }
}

TEST(PanelModelLadder, FiveLevelsAndTheLimitsCarryTheirMarkersAndLabels) {
    // Five bid levels two ticks apart from row 50 down, and five ask levels from row 49 up, with
    // volumes 1 to 10.
    const LadderState state = Ladder({2,
                                      0,
                                      false,
                                      3600,
                                      3400,
                                      3500,
                                      3502,
                                      {{3500, 1}, {3498, 2}, {3496, 3}, {3494, 4}, {3492, 5}},
                                      {{3502, 6}, {3504, 7}, {3506, 8}, {3508, 9}, {3510, 10}}});
    const wchar_t* const bidLabels[] = {L"买一", L"买二", L"买三", L"买四", L"买五"};
    const wchar_t* const askLabels[] = {L"卖一", L"卖二", L"卖三", L"卖四", L"卖五"};
    for (int level = 0; level < 5; ++level) {
        const std::wstring bid = LadderCell(state, 50 + level, kLadderPrice);
        const std::wstring ask = LadderCell(state, 49 - level, kLadderPrice);
        ASSERT_FALSE(bid.empty() || ask.empty()) << level;
        // Bid level k sits on row 50 + k with marker a + k; ask level k sits on row 49 - k with
        // marker g + k.
        EXPECT_EQ(bid[0], L'a' + level);
        EXPECT_EQ(ask[0], L'g' + level);
        EXPECT_STREQ(LadderMarkerLabel(bid[0]), bidLabels[level]);
        EXPECT_STREQ(LadderMarkerLabel(ask[0]), askLabels[level]);
        // The volumes follow the levels: bid level k shows k + 1 and ask level k shows k + 6.
        EXPECT_EQ(LadderCell(state, 50 + level, kLadderBuy), std::to_wstring(level + 1));
        EXPECT_EQ(LadderCell(state, 49 - level, kLadderSell), std::to_wstring(level + 6));
    }
    EXPECT_STREQ(LadderMarkerLabel(LadderCell(state, 0, kLadderPrice)[0]), L"涨停");
    EXPECT_STREQ(LadderMarkerLabel(LadderCell(state, 100, kLadderPrice)[0]), L"跌停");
    // Row 20 holds no level and no limit, so its label is two blanks.
    EXPECT_STREQ(LadderMarkerLabel(LadderCell(state, 20, kLadderPrice)[0]), L"  ");
}

TEST(PanelModelLadder, MarkerLabelsAndColours) {
    const struct {
        wchar_t marker;
        const wchar_t* label;
        bool buyColour;
    } cases[] = {{L'f', L"跌停", false}, {L'r', L"涨停", true},  {L'a', L"买一", true},
                 {L'b', L"买二", true},  {L'c', L"买三", true},  {L'd', L"买四", true},
                 {L'e', L"买五", true},  {L'g', L"卖一", false}, {L'h', L"卖二", false},
                 {L'i', L"卖三", false}, {L'j', L"卖四", false}, {L'k', L"卖五", false},
                 {L'n', L"  ", true},    {L'z', L"  ", true}};
    // Labels exist for f, r, a to e and g to k, and any other marker, such as n or z, gets two
    // blanks. The buy colour goes with r, the bid markers and the unlabelled markers here; f and
    // the ask markers do not get it.
    for (const auto& c : cases) {
        EXPECT_STREQ(LadderMarkerLabel(c.marker), c.label) << static_cast<char>(c.marker);
        EXPECT_EQ(LadderMarkerInBuyColour(c.marker), c.buyColour) << static_cast<char>(c.marker);
    }
}

TEST(PanelModelLadder, AQuoteRepaintsTheOldAndNewRowsOfWhatChanged) {
    // Each case changes one field of the one-level ladder's quote and lists the rows to repaint,
    // old row before new; the last price moving from 3502 to 3504 repaints rows 49 and 48. A row
    // is listed only once even when two things change in it, as when the last price moves onto bid
    // 1. A price that leaves the ladder, such as a last of 3700 or a bid of 0, repaints only its
    // old row.
    const struct {
        const char* name;
        void (*change)(QuoteRecord*);
        bool lastChanged;
        std::vector<int> rows;
    } cases[] = {
        {"nothing", [](QuoteRecord*) {}, false, {}},
        {"last price up a tick", [](QuoteRecord* q) { q->last = Th(3504); }, true, {49, 48}},
        {"bid 1 volume", [](QuoteRecord* q) { q->bids[0].volume = 20; }, false, {50}},
        {"bid 1 price", [](QuoteRecord* q) { q->bids[0].price = Th(3498); }, false, {50, 51}},
        {"ask 1 price and volume",
         [](QuoteRecord* q) {
             q->asks[0] = {Th(3504), 3};
         },
         false,
         {49, 48}},
        {"bid 2 appears",
         [](QuoteRecord* q) {
             q->bids[1] = {Th(3498), 5};
         },
         false,
         {51}},
        {"bid 1 goes",
         [](QuoteRecord* q) {
             q->bids[0] = {0, 0};
         },
         false,
         {50}},
        {"last price onto bid 1 whose volume changes",
         [](QuoteRecord* q) {
             q->last = Th(3500);
             q->bids[0].volume = 1;
         },
         true,
         {49, 50}},
        {"last price off the ladder", [](QuoteRecord* q) { q->last = Th(3700); }, true, {49}},
    };
    for (const auto& c : cases) {
        LadderState state = OneLevel();
        // The quote starts equal to the ladder's own, so only the case's change differs.
        QuoteRecord quote =
            MakeContract({2, 0, false, 3600, 3400, 3500, 3502, {{3500, 12}}, {{3502, 8}}}).quote;
        c.change(&quote);
        // ApplyLadderQuote writes the quote into the state and answers whether the last price
        // changed and which rows need repainting.
        const LadderChange change = ApplyLadderQuote(&state, quote);
        EXPECT_EQ(change.lastChanged, c.lastChanged) << c.name;
        EXPECT_EQ(change.rows, c.rows) << c.name;
        // The state took the new values; the rows stay.
        EXPECT_EQ(state.last, quote.last) << c.name;
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(state.bids[level].price, quote.bids[level].price) << c.name;
            EXPECT_EQ(state.bids[level].volume, quote.bids[level].volume) << c.name;
            EXPECT_EQ(state.asks[level].price, quote.asks[level].price) << c.name;
            EXPECT_EQ(state.asks[level].volume, quote.asks[level].volume) << c.name;
        }
        EXPECT_EQ(LadderRowCount(state), 101) << c.name;
        // Applying the same quote again repaints nothing.
        const LadderChange again = ApplyLadderQuote(&state, quote);
        EXPECT_FALSE(again.lastChanged) << c.name;
        EXPECT_TRUE(again.rows.empty()) << c.name;
    }
    LadderState state = OneLevel();
    // In a quote built by hand, a last price of 3504 moves the last marker from row 49 to row 48
    // while bid 1 and ask 1 stay where they were.
    QuoteRecord quote = {};
    quote.last = Th(3504);
    quote.bids[0] = {Th(3500), 12};
    quote.asks[0] = {Th(3502), 8};
    ApplyLadderQuote(&state, quote);
    EXPECT_EQ(LadderCell(state, 48, kLadderPrice), L"nbr3504");
    EXPECT_EQ(LadderCell(state, 49, kLadderPrice), L"gnr3502");
}

TEST(PanelModelLadder, CentringIsHeldBackWhileThePointerIsOverOrAButtonHeld) {
    // LastPriceMoved answers whether to centre now. While the pointer is over the ladder or a
    // button is held, it answers false and keeps the centring owed, and CatchUp answers true for
    // that once both are gone. Switching off drops what is owed, and a move after both are gone
    // settles it at once. Without a move nothing is owed.
    enum Op { On, Off, Over, Away, Press, Release, Moved, CatchUp };
    struct Step {
        Op op;
        bool expect;  // Moved and CatchUp: the answer
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        {"off: never", {{Moved, false}, {Over, false}, {Away, false}, {CatchUp, false}}},
        {"on, pointer away: at once", {{On, false}, {Moved, true}, {CatchUp, false}}},
        {"pointer over: caught up when it leaves",
         {{On, false},
          {Over, false},
          {Moved, false},
          {Moved, false},
          {CatchUp, false},
          {Away, false},
          {CatchUp, true},
          {CatchUp, false}}},
        {"button held: caught up on release",
         {{On, false}, {Press, false}, {Moved, false}, {Release, false}, {CatchUp, true}}},
        {"both: caught up when both are gone",
         {{On, false},
          {Over, false},
          {Press, false},
          {Moved, false},
          {Away, false},
          {CatchUp, false},
          {Release, false},
          {CatchUp, true}}},
        {"switched off while owed",
         {{On, false},
          {Over, false},
          {Moved, false},
          {Off, false},
          {Away, false},
          {CatchUp, false},
          {On, false},
          {CatchUp, false}}},
        {"a move once the pointer is away settles it",
         {{On, false},
          {Over, false},
          {Moved, false},
          {Away, false},
          {Moved, true},
          {CatchUp, false}}},
        {"nothing moved while over: nothing owed",
         {{On, false}, {Over, false}, {Away, false}, {CatchUp, false}}},
    };
    for (const auto& script : scripts) {
        LadderCentring centring;
        // A new LadderCentring starts switched off.
        EXPECT_FALSE(centring.Enabled());
        int index = 0;
        for (const Step& step : script.steps) {
            switch (step.op) {
                case On:
                case Off:
                    centring.SetEnabled(step.op == On);
                    EXPECT_EQ(centring.Enabled(), step.op == On);
                    break;
                case Over:
                case Away:
                    centring.SetPointerOver(step.op == Over);
                    break;
                case Press:
                case Release:
                    centring.SetButtonHeld(step.op == Press);
                    break;
                case Moved:
                    EXPECT_EQ(centring.LastPriceMoved(), step.expect)
                        << script.name << ", step " << index;
                    break;
                case CatchUp:
                    EXPECT_EQ(centring.CatchUp(), step.expect) << script.name << ", step " << index;
                    break;
            }
            ++index;
        }
    }
}

TEST(PanelModelLadder, WhatADoubleClickTrades) {
    const LadderState ladders[] = {
        OneLevel(),                                              // 0: row 50 is 3500
        Ladder({0, 0, false, 3600, 3400, 3500, 3500, {}, {}}),   // 1: tick 0
        Ladder({1, 0, false, 10, 0, 5, 5, {{1, 3}}, {{2, 2}}}),  // 2: row 10 is 0
        Ladder({1, 0, true, 5, -5, 0, 0, {{0, 3}}, {{1, 2}}}),   // 3: row 5 is 0, row 7 -2
    };
    // The column chooses the side: buy gives '0', sell gives '1', and the price and hidden columns
    // give 0, meaning no trade. A non-zero armed side allows only its own column. The press price
    // must match the row: a press price of 3502 on row 50, which holds 3500, trades nothing. Rows
    // off the ladder and a tick of 0 trade nothing. A price of 0 trades only when the separate
    // combination argument is true, as ladder 3 shows against ladder 2 and the last case.
    const struct {
        int ladder;
        bool combination;
        int row;
        int column;
        char armed;
        double pressPrice;
        char side;
    } cases[] = {
        {0, false, 50, kLadderBuy, 0, 3500, '0'},  {0, false, 50, kLadderSell, 0, 3500, '1'},
        {0, false, 50, kLadderPrice, 0, 3500, 0},  {0, false, 50, kLadderHidden, 0, 3500, 0},
        {0, false, 50, kLadderBuy, '1', 3500, 0},  {0, false, 50, kLadderSell, '1', 3500, '1'},
        {0, false, 50, kLadderSell, '0', 3500, 0}, {0, false, 50, kLadderBuy, '0', 3500, '0'},
        {0, false, 50, kLadderBuy, 0, 3502, 0},    {0, false, 49, kLadderSell, 0, 3502, '1'},
        {0, false, 49, kLadderSell, 0, 3500, 0},   {0, false, -1, kLadderBuy, 0, 3602, 0},
        {0, false, 101, kLadderBuy, 0, 3398, 0},   {1, false, 0, kLadderBuy, 0, 3600, 0},
        {1, false, 0, kLadderSell, 0, 3600, 0},    {2, false, 10, kLadderBuy, 0, 0, 0},
        {2, false, 9, kLadderBuy, 0, 1, '0'},      {3, true, 5, kLadderBuy, 0, 0, '0'},
        {3, true, 7, kLadderSell, 0, -2, '1'},     {3, false, 5, kLadderBuy, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LadderClickSide(ladders[c.ladder], c.combination, c.row, c.column, c.armed,
                                  Th(c.pressPrice)),
                  c.side)
            << c.ladder << " row " << c.row << " column " << c.column << " armed "
            << static_cast<int>(c.armed);
    }
}

TEST(PanelModelLadder, OrderPriceText) {
    // LadderPriceText takes thousandths and writes three decimals in each case: 1500 is 1.500, 1
    // is 0.001, and -2500 keeps its sign as -2.500.
    const struct {
        int32_t thousandths;
        const char* text;
    } cases[] = {{3500000, "3500.000"}, {1500, "1.500"},   {1, "0.001"},
                 {0, "0.000"},          {-2500, "-2.500"}, {3500200, "3500.200"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LadderPriceText(c.thousandths), c.text) << c.thousandths;
    }
}

}  // namespace
