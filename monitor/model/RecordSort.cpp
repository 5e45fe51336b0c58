/*
 * Holds the comparisons for an account's orders, trades, positions and position details, and the
 * in-place stable sorts of whole lists that use them. Texts are compared with strncmp bounded by
 * the field size, so a field filled to its last byte is not read past. Each Sort hands its
 * comparison to SortList, and equal records keep their order.
 */
#include "model/RecordSort.h"

#include <algorithm>
#include <cstring>

namespace {

// Byte-wise comparison of two fixed-size text fields.
template <std::size_t N>
int CompareText(const char (&a)[N], const char (&b)[N]) {
    return std::strncmp(a, b, N);
}

constexpr char kCombinationLeg = '4';

template <typename T, typename Less>
void SortList(RecordList<T>& list, Less less) {
    // Lists of zero or one record are left as they are.
    if (list.Size() > 1) {
        std::stable_sort(list.begin(), list.end(), less);
    }
}

}  // namespace

bool OrderBefore(const OrderRecord& a, const OrderRecord& b) {
    return a.orderNumber < b.orderNumber;
}

bool TradeBefore(const TradeRecord& a, const TradeRecord& b) {
    if (CompareText(a.instrument, b.instrument) == 0) {
        return CompareText(a.tradeId, b.tradeId) < 0;
    }
    // For different instruments the sequence alone decides, then the trade time text. For example,
    // sequence 3 comes before 5 whatever the instruments are.
    if (a.sequence != b.sequence) {
        return a.sequence < b.sequence;
    }
    return CompareText(a.tradeTime, b.tradeTime) < 0;
}

bool PositionBefore(const PositionRecord& a, const PositionRecord& b) {
    const int instrument = CompareText(a.instrument, b.instrument);
    if (instrument != 0) {
        return instrument < 0;
    }
    if (a.direction != b.direction) {
        return a.direction < b.direction;
    }
    if (a.dateKind != b.dateKind) {
        return a.dateKind < b.dateKind;
    }
    return a.hedge < b.hedge;
}

bool DetailBefore(const PositionDetailRecord& a, const PositionDetailRecord& b) {
    const int instrument = CompareText(a.instrument, b.instrument);
    if (instrument != 0) {
        return instrument < 0;
    }
    if (a.hedge != b.hedge) {
        return a.hedge < b.hedge;
    }
    // Within one instrument and hedge, combination legs (trade type '4') go after all others.
    // Returning legB puts a first only when b is the leg.
    const bool legA = a.tradeType == kCombinationLeg;
    const bool legB = b.tradeType == kCombinationLeg;
    if (legA != legB) {
        return legB;
    }
    if (a.openDate != b.openDate) {
        return a.openDate < b.openDate;
    }
    return CompareText(a.tradeId, b.tradeId) < 0;
}

void SortOrders(RecordList<OrderRecord>& orders) {
    SortList(orders, OrderBefore);
}

void SortTrades(RecordList<TradeRecord>& trades) {
    SortList(trades, TradeBefore);
}

void SortPositions(RecordList<PositionRecord>& positions) {
    SortList(positions, PositionBefore);
}

void SortDetails(RecordList<PositionDetailRecord>& details) {
    SortList(details, DetailBefore);
}
