// The order of a table's rows by one column: values ascending or descending,
// ties in their old order, "-" cells and then the totals row last both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "model/SortedRows.h"

namespace {

// A cell of the column as the case writes it: "T" the totals row, "-" a cell
// without a value, anything else a value (read as a number or kept as text).
struct Column {
    // Checks SortRows, which reorders a vector of row indices by one SortKey per row: values
    // ascending or descending, equal values in their input order, no-value rows after the values
    // and the totals row last in both directions. Column turns a case's cell texts into keys,
    // either parsing numbers or pointing at the texts. Sorted starts from the identity order, so
    // its result lists input row indices. Parameterised cases pin down small orders exactly, a
    // 60-row column checks the same rules over many ties, and CompareSortTexts is tested alone for
    // its sign.
    std::vector<std::wstring> cells;
    // One key per cell at the same index; text keys point into cells, so cells must stay unchanged
    // while the keys are used.
    std::vector<SortKey> keys;

    Column(std::vector<std::wstring> texts, bool numeric) : cells(std::move(texts)) {
        // Only "T" and "-" set a rank; every other key keeps its default rank, which the
        // mixed-column test treats as the value rank.
        keys.resize(cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            SortKey& key = keys[i];
            if (cells[i] == L"T") {
                key.rank = SortKey::kTotals;
            } else if (cells[i] == L"-") {
                key.rank = SortKey::kNoValue;
            } else if (numeric) {
                // Only the exact text "-" is a no-value cell, so "-0.5" is parsed as the number
                // -0.5.
                key.number = std::wcstod(cells[i].c_str(), nullptr);
            } else {
                // Text keys compare through CompareSortTexts by code unit, so "100" sorts before
                // "20".
                key.text = &cells[i];
            }
        }
    }
};

std::vector<int> Sorted(const Column& column, bool descending) {
    std::vector<int> order(column.keys.size());
    // Entry i starts as row i, so after sorting each entry names a row by its input index.
    std::iota(order.begin(), order.end(), 0);
    SortRows(order, column.keys, descending);
    return order;
}

struct SortCase {
    const char* what;
    std::vector<std::wstring> cells;
    bool numeric;
    bool descending;
    std::vector<int> expected;  // row indices in their sorted order
};

// Lets gtest name each parameterised case by its description instead of printing the vectors.
void PrintTo(const SortCase& c, std::ostream* out) {
    *out << c.what;
}

class SortedRowsCases : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortedRowsCases, OrdersTheRows) {
    const SortCase& c = GetParam();
    const Column column(c.cells, c.numeric);
    EXPECT_EQ(Sorted(column, c.descending), c.expected) << c.what;
}

// Worked example for ties descending: values 2, 1, 2, 1 put rows 0 and 2 (both 2) first in input
// order, then rows 1 and 3, then totals row 4.
INSTANTIATE_TEST_SUITE_P(
    Table, SortedRowsCases,
    ::testing::Values(
        SortCase{"numbers ascending", {L"3", L"1", L"2", L"T"}, true, false, {1, 2, 0, 3}},
        SortCase{"numbers descending", {L"3", L"1", L"2", L"T"}, true, true, {0, 2, 1, 3}},
        SortCase{
            "negative and fractions", {L"-0.5", L"0.25", L"-2", L"T"}, true, false, {2, 0, 1, 3}},
        SortCase{"ties keep order ascending",
                 {L"2", L"1", L"2", L"1", L"T"},
                 true,
                 false,
                 {1, 3, 0, 2, 4}},
        SortCase{"ties keep order descending",
                 {L"2", L"1", L"2", L"1", L"T"},
                 true,
                 true,
                 {0, 2, 1, 3, 4}},
        SortCase{"totals first in the input stay last ascending",
                 {L"T", L"9", L"1"},
                 true,
                 false,
                 {2, 1, 0}},
        SortCase{"totals first in the input stay last descending",
                 {L"T", L"1", L"9"},
                 true,
                 true,
                 {2, 1, 0}},
        SortCase{"dash last ascending", {L"-", L"5", L"1", L"T"}, true, false, {2, 1, 0, 3}},
        SortCase{"dash last descending", {L"-", L"1", L"5", L"T"}, true, true, {2, 1, 0, 3}},
        SortCase{"dashes keep order, before totals",
                 {L"T", L"-", L"4", L"-", L"3"},
                 true,
                 true,
                 {2, 4, 1, 3, 0}},
        SortCase{"texts by code unit", {L"20", L"100", L"3", L"T"}, false, false, {1, 0, 2, 3}},
        SortCase{"texts descending", {L"b", L"a", L"c", L"T"}, false, true, {2, 0, 1, 3}},
        SortCase{"text prefix first", {L"ab", L"a", L"abc", L"T"}, false, false, {1, 0, 2, 3}},
        SortCase{"text ties keep order", {L"x", L"y", L"x", L"T"}, false, true, {1, 0, 2, 3}},
        SortCase{"text dash last both ways", {L"-", L"z", L"a", L"T"}, false, true, {1, 2, 0, 3}},
        SortCase{"only totals", {L"T"}, true, false, {0}}, SortCase{"empty", {}, true, true, {}}));

// Over a larger column with many ties, both directions: every value row
// before every dash row before the totals row, the values in order, and rows
// of equal rank and value in their old order.
TEST(SortedRows, KeepsItsRulesOverAMixedColumn) {
    std::vector<std::wstring> cells;
    // Row 17 is the totals row, rows with i mod 7 equal to 3 are dashes, and the rest take (i*37)
    // mod 11, values 0 to 10 with many ties.
    for (int i = 0; i < 60; ++i) {
        if (i == 17) {
            cells.push_back(L"T");
        } else if (i % 7 == 3) {
            cells.push_back(L"-");
        } else {
            cells.push_back(std::to_wstring((i * 37) % 11));
        }
    }
    const Column column(cells, true);
    for (const bool descending : {false, true}) {
        const std::vector<int> order = Sorted(column, descending);
        ASSERT_EQ(order.size(), cells.size());
        // Counting every index shows the order is a permutation, with each row appearing exactly
        // once.
        std::vector<int> seen(cells.size(), 0);
        for (size_t i = 0; i < order.size(); ++i) {
            ++seen[static_cast<size_t>(order[i])];
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(cells.size()));
        for (size_t i = 1; i < order.size(); ++i) {
            const SortKey& a = column.keys[static_cast<size_t>(order[i - 1])];
            const SortKey& b = column.keys[static_cast<size_t>(order[i])];
            // Ranks never decrease along the order, so values come before dashes and dashes before
            // totals in both directions.
            ASSERT_LE(a.rank, b.rank) << "row " << i;
            if (a.rank != b.rank) {
                continue;
            }
            // Dashes and totals are equal among themselves, so only value rows with different
            // numbers are checked against the direction; every other adjacent pair must keep input
            // order.
            const bool equal = a.rank != SortKey::kValue || a.number == b.number;
            if (equal) {
                EXPECT_LT(order[i - 1], order[i]) << "tie out of order at row " << i;
            } else {
                EXPECT_TRUE(descending ? a.number > b.number : a.number < b.number) << "row " << i;
            }
        }
    }
}

TEST(SortedRows, ComparesTextsByCodeUnit) {
    struct TextCase {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    };
    // Expected signs follow wchar_t code units: the empty text comes first, "100" precedes "20" by
    // its first unit, and the CJK and fullwidth characters sort after ASCII z because their units
    // are larger.
    const TextCase cases[] = {
        {L"", L"", 0},        {L"a", L"", 1},      {L"", L"a", -1},      {L"100", L"20", -1},
        {L"abc", L"abd", -1}, {L"abc", L"abc", 0}, {L"\u603b", L"z", 1}, {L"\u4e00", L"\u4e01", -1},
        {L"\uff10", L"z", 1},
    };
    for (const TextCase& c : cases) {
        const int result = CompareSortTexts(c.a, c.b);
        // Only the sign is compared, by folding the result to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << "case " << (&c - cases);
    }
}

}  // namespace
