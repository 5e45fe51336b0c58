#pragma once
// Moves the last record of a sorted list to its place: what a full sort of
// the list would do after one append, at the cost of one move of the records
// behind it. The live day appends one record per event and keeps its lists
// sorted this way.
#include <algorithm>
#include <cstring>

#include "model/RecordList.h"

// Moves the last record to index, the records from index on one slot back.
template <typename T>
void MoveLastTo(RecordList<T>& list, int index) {
    const int last = list.Size() - 1;
    if (index >= last) {
        return;
    }
    const T record = list[last];
    std::memmove(static_cast<void*>(&list[index + 1]), &list[index],
                 sizeof(T) * static_cast<size_t>(last - index));
    std::memcpy(static_cast<void*>(&list[index]), &record, sizeof(T));
}

// For a strict weak order: the place is found by binary search, after the
// records that compare equal (as a stable sort leaves them). Returns the index.
template <typename T, typename Less>
int SettleLast(RecordList<T>& list, Less less) {
    const int last = list.Size() - 1;
    if (last <= 0) {
        return last;
    }
    const T* place = std::upper_bound(list.begin(), list.begin() + last, list[last], less);
    const int index = static_cast<int>(place - list.begin());
    MoveLastTo(list, index);
    return index;
}

// For an order that is not consistent over the whole list (the trades'): the
// record moves back only past the records it sorts before, one by one.
template <typename T, typename Less>
int SettleLastStepwise(RecordList<T>& list, Less less) {
    const int last = list.Size() - 1;
    if (last <= 0) {
        return last;
    }
    int index = last;
    while (index > 0 && less(list[last], list[index - 1])) {
        --index;
    }
    MoveLastTo(list, index);
    return index;
}
