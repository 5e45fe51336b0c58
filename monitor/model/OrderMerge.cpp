/*
 * Takes a newer record of an order into a stored one and appends orders to a list. MergeOrder
 * overwrites the sides, statuses, volumes and limit price outright. It takes some texts only when
 * they are non-empty, two counters only when they are non-zero and the average price only when it
 * is positive, and it always zeroes remainingAfterFill. AppendOrder merges onto a zeroed slot, so
 * any field the newer record skips starts at zero.
 */
#include "model/OrderMerge.h"

#include <cstring>

namespace {

template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
    std::memcpy(to, from, N);
}

template <std::size_t N>
void CopyFieldIfSet(char (&to)[N], const char (&from)[N]) {
    // Only the first byte decides: a text that starts with zero leaves the stored field whole.
    if (from[0] != '\0') {
        std::memcpy(to, from, N);
    }
}

}  // namespace

void MergeOrder(OrderRecord* stored, const OrderRecord& newer) {
    stored->account = newer.account;
    CopyFieldIfSet(stored->exchange, newer.exchange);
    // Instrument and order system id are taken even when they are empty.
    CopyField(stored->instrument, newer.instrument);
    CopyField(stored->reserved0, newer.reserved0);
    CopyField(stored->reserved1, newer.reserved1);
    CopyFieldIfSet(stored->statusMessage, newer.statusMessage);
    stored->direction = newer.direction;
    stored->offset = newer.offset;
    stored->hedge = newer.hedge;
    stored->submitStatus = newer.submitStatus;
    stored->orderStatus = newer.orderStatus;
    stored->priceType = newer.priceType;
    CopyFieldIfSet(stored->insertTime, newer.insertTime);
    CopyFieldIfSet(stored->updateTime, newer.updateTime);
    CopyField(stored->orderSysId, newer.orderSysId);
    CopyFieldIfSet(stored->tradeId, newer.tradeId);
    CopyFieldIfSet(stored->reserved2, newer.reserved2);
    stored->orderNumber = newer.orderNumber;
    stored->totalVolume = newer.totalVolume;
    stored->tradedVolume = newer.tradedVolume;
    stored->queuedTick = newer.queuedTick;
    stored->reserved4 = newer.reserved4;
    if (newer.reserved5 != 0) {
        stored->reserved5 = newer.reserved5;
    }
    if (newer.reserved6 != 0) {
        stored->reserved6 = newer.reserved6;
    }
    stored->limitPrice = newer.limitPrice;
    // A zero or negative average price keeps the stored one.
    if (newer.averagePrice > 0) {
        stored->averagePrice = newer.averagePrice;
    }
    stored->remainingAfterFill = 0;
}

int AppendOrder(RecordList<OrderRecord>& orders, const OrderRecord& order) {
    OrderRecord* slot = orders.AppendZeroed();
    if (slot == nullptr) {
        return -1;
    }
    MergeOrder(slot, order);
    return orders.Size() - 1;
}
