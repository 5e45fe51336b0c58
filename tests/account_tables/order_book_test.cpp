// The lightning panel's book without a window: the twelve price cells with
// their colour codes and volumes, the levels a one-level quote is given, the
// limits, a combination's spread at 0 and below, and the price format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_model_contract.h"
#include "windows/OrderBook.h"

namespace {

using panel_test::ContractSetup;
using panel_test::MakeContract;

// A cell as "<mood><price>|<volume>", "-" when it shows nothing.
std::vector<std::wstring> Cells(const Book& book) {
    // Walks the twelve cells in display order, so the vector lines up index for index with a
    // case's expected list.
    std::vector<std::wstring> cells;
    for (const BookCell& cell : book.cells) {
        if (!cell.present) {
            cells.push_back(L"-");
        } else {
            // The mood code comes first as one wide character, then the price and the volume
            // joined by "|". A made-up level has an empty volume, which gives strings such as
            // "r3502|".
            cells.push_back(std::wstring(1, static_cast<wchar_t>(cell.mood)) + cell.price + L"|" +
                            cell.volume);
        }
    }
    return cells;
}

// One named scenario. The contract set up from its fields must give exactly the twelve strings in
// cells. In those strings r marks a price above the pre-settlement, g one below and b one equal to
// it, as every case bears out.
struct BookCase {
    const char* name;
    ContractSetup
        setup;  // tick, decimals, combination, upper, lower, pre-settlement, last, bids, asks
    // Upper limit, asks 5..1, bids 1..5, lower limit.
    std::vector<std::wstring> cells;
};

const std::vector<BookCase>& BookCases() {
    // Built once on the first call. First case traced: with tick 1, ask 3500 is level 1, then 3501
    // and 3502 are made up. 3503 would pass the upper limit of 3502, so ask levels 4 and 5 stay
    // "-". Bid 3499 gets 3498 down to 3495 below it. The combination case does the same around 0:
    // asks 0..3, bids -2..-5, and -6 lies under the lower limit, so it is empty.
    static const std::vector<BookCase> cases = {
        {"one level: four more a tick apart, asks stop at the upper limit",
         {1, 0, false, 3502, 3400, 3450, 0, {{3499, 4}}, {{3500, 7}}},
         {L"r3502|", L"-", L"-", L"r3502|", L"r3501|", L"r3500|7", L"r3499|4", L"r3498|", L"r3497|",
          L"r3496|", L"r3495|", L"g3400|"}},
        {"five levels come from the quote, a level of 0 stays empty",
         {1,
          0,
          false,
          3600,
          3400,
          3500,
          0,
          {{3500, 6}, {3499, 7}, {3498, 8}, {3497, 9}, {3496, 10}},
          {{3501, 1}, {3502, 2}, {3503, 3}, {0, 0}, {3505, 5}}},
         {L"r3600|", L"r3505|5", L"-", L"r3503|3", L"r3502|2", L"r3501|1", L"b3500|6", L"g3499|7",
          L"g3498|8", L"g3497|9", L"g3496|10", L"g3400|"}},
        {"limit up: no ask at all, none made up",
         {2, 0, false, 3600, 3400, 3500, 3600, {{3600, 900}}, {}},
         {L"r3600|", L"-", L"-", L"-", L"-", L"-", L"r3600|900", L"r3598|", L"r3596|", L"r3594|",
          L"r3592|", L"g3400|"}},
        {"limit down: no bid at all, none made up",
         {2, 0, false, 3600, 3400, 3500, 3400, {}, {{3400, 50}}},
         {L"r3600|", L"g3408|", L"g3406|", L"g3404|", L"g3402|", L"g3400|50", L"-", L"-", L"-",
          L"-", L"-", L"g3400|"}},
        {"combination: a spread of 0 and below is a price",
         {1, 0, true, 3, -5, 0, 0, {{-2, 3}}, {{0, 5}}},
         {L"r3|", L"-", L"r3|", L"r2|", L"r1|", L"b0|5", L"g-2|3", L"g-3|", L"g-4|", L"g-5|", L"-",
          L"g-5|"}},
        {"not a combination: price 0 is no price, made-up bids stop above 0",
         {1, 0, false, 10, 0, 5, 0, {{2, 3}}, {{0, 5}}},
         {L"r10|", L"-", L"-", L"-", L"-", L"-", L"g2|3", L"g1|", L"-", L"-", L"-", L"-"}},
        {"decimals of the tick",
         {0.2, 1, false, 3500.8, 3400, 3500.2, 0, {{3500.0, 2}}, {{3500.2, 1}}},
         {L"r3500.8|", L"-", L"r3500.8|", L"r3500.6|", L"r3500.4|", L"b3500.2|1", L"g3500.0|2",
          L"g3499.8|", L"g3499.6|", L"g3499.4|", L"g3499.2|", L"g3400.0|"}},
        {"a tick of 0 makes up no level",
         {0, 0, false, 3600, 3400, 3500, 0, {{3499, 2}}, {{3500, 1}}},
         {L"r3600|", L"-", L"-", L"-", L"-", L"b3500|1", L"g3499|2", L"-", L"-", L"-", L"-",
          L"g3400|"}},
        {"no quote at all",
         {1, 0, false, 0, 0, 0, 0, {}, {}},
         {L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-", L"-"}},
    };
    return cases;
}

// Besides the strings, each shown cell's price text must equal the thousandths it carries
// formatted with the contract's decimals. Each empty cell must carry no text and a mood of 0.
TEST(PanelModelOrderBook, CellsOfTheBook) {
    for (const BookCase& c : BookCases()) {
        const ContractRecord contract = MakeContract(c.setup);
        const Book book = BuildBook(contract);
        EXPECT_EQ(Cells(book), c.cells) << c.name;
        for (int cell = 0; cell < kBookCells; ++cell) {
            const BookCell& shown = book.cells[cell];
            // Only a present cell has a price worth formatting. An absent one is checked to be
            // wholly blank instead.
            if (shown.present) {
                // The price text is the cell's price, not a copy of another cell's.
                EXPECT_EQ(shown.price, FormatThousandths(shown.thousandths, contract.priceDecimals))
                    << c.name << " cell " << cell;
            } else {
                EXPECT_TRUE(shown.price.empty() && shown.volume.empty() && shown.mood == 0)
                    << c.name << " cell " << cell;
            }
        }
    }
}

// Level n of the asks sits at cell 6-n and level n of the bids at cell 5+n. Level 1 is therefore
// the middle pair, cells 5 and 6, and deeper levels move outward. Every ask cell and the upper
// limit cell give side '0'; every bid cell and the lower limit cell give side '1'.
TEST(PanelModelOrderBook, CellsAndSides) {
    const struct {
        int level;
        int askCell;
        int bidCell;
    } levels[] = {{1, 5, 6}, {2, 4, 7}, {3, 3, 8}, {4, 2, 9}, {5, 1, 10}};
    for (const auto& l : levels) {
        EXPECT_EQ(AskCell(l.level), l.askCell) << l.level;
        EXPECT_EQ(BidCell(l.level), l.bidCell) << l.level;
        EXPECT_EQ(CellSide(l.askCell), '0') << l.level;
        EXPECT_EQ(CellSide(l.bidCell), '1') << l.level;
    }
    EXPECT_EQ(CellSide(kUpperLimitCell), '0');
    EXPECT_EQ(CellSide(kLowerLimitCell), '1');
}

// Halves round away from zero: 2500 with 0 decimals gives "3" and -2500 gives "-3". 1234567 with 2
// decimals gives "1234.57". Negative decimals are treated like 0, so 3500000 with -1 shows "3500".
TEST(PanelModelOrderBook, PriceFormat) {
    const struct {
        int32_t thousandths;
        int decimals;
        const wchar_t* text;
    } cases[] = {{3500000, 0, L"3500"}, {3500500, 1, L"3500.5"},  {3500500, 2, L"3500.50"},
                 {1, 3, L"0.001"},      {1234567, 2, L"1234.57"}, {0, 2, L"0.00"},
                 {2500, 0, L"3"},       {-2500, 0, L"-3"},        {-2500, 1, L"-2.5"},
                 {3500000, -1, L"3500"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatThousandths(c.thousandths, c.decimals), c.text)
            << c.thousandths << " " << c.decimals;
    }
}

}  // namespace
