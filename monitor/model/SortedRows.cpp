/*
 * Orders a table's rows by one precomputed key per row, sorting a vector of row indices rather
 * than the rows themselves. Rank is compared before the direction applies, so value rows come
 * first, then no-value rows, then totals, in both directions. Rows of equal non-value rank compare
 * equal and keep their order.
 */
#include "model/SortedRows.h"

#include <algorithm>

int CompareSortTexts(const std::wstring& a, const std::wstring& b) {
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        const auto unitA = static_cast<uint16_t>(a[i]);
        const auto unitB = static_cast<uint16_t>(b[i]);
        if (unitA != unitB) {
            return unitA < unitB ? -1 : 1;
        }
    }
    // A prefix sorts first, so "10" comes before "100".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void SortRows(std::vector<int>& order, const std::vector<SortKey>& keys, bool descending) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SortKey& ka = keys[static_cast<size_t>(a)];
        const SortKey& kb = keys[static_cast<size_t>(b)];
        if (ka.rank != kb.rank) {
            return ka.rank < kb.rank;
        }
        if (ka.rank != SortKey::kValue) {
            return false;
        }
        int result = 0;
        if (ka.text != nullptr && kb.text != nullptr) {
            result = CompareSortTexts(*ka.text, *kb.text);
        } else {
            result = ka.number < kb.number ? -1 : (kb.number < ka.number ? 1 : 0);
        }
        return descending ? result > 0 : result < 0;
    });
}
