#pragma once
// The order of a table's rows by one column: a stable sort in which rows
// without a value (a "-" cell) and then the totals row stay last whichever
// the direction, and equal values keep their order.
#include <cstdint>
#include <string>
#include <vector>

// The sort key of one row, made once per sort rather than per comparison.
struct SortKey {
    enum Rank : uint8_t { kValue = 0, kNoValue = 1, kTotals = 2 };
    Rank rank = kValue;
    double number = 0;
    const std::wstring* text = nullptr;  // set: compared as text, else by number
};

// Texts by UTF-16 code units (so "100" sorts before "20").
int CompareSortTexts(const std::wstring& a, const std::wstring& b);

// Sorts order (indices into keys) stably by the keys.
void SortRows(std::vector<int>& order, const std::vector<SortKey>& keys, bool descending);
