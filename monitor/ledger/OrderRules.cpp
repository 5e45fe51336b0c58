/*
 * Merges order returns into an account's stored orders and reports what changed. IsOlderThan stops
 * any late record from moving a stored order backwards. StoreAnsweredOrder applies that check to
 * query answers, and ApplyOrderReturn applies it to live returns. ApplyOrderReturn also turns a
 * fill return, marked by total volume 0, into a trade and reconciles the traded volume. The
 * returned index, change and flags tell the caller which slot changed and how. OrderStatusText
 * maps a status pair to display text.
 */
#include "ledger/OrderRules.h"

#include "model/OrderMerge.h"

namespace {

// Statuses '0' and '5' end an order, and IsOlderThan never lets a non-final record overwrite them.
bool IsFinal(char status) {
    return status == '0' || status == '5';
}

// The trade carries only this fill's lots, priced at the record's limit price and timed at its
// update time. Any field not copied stays zero.
TradeRecord TradeOfFill(const OrderRecord& fill) {
    TradeRecord trade{};
    trade.account = fill.account;
    std::memcpy(trade.instrument, fill.instrument, sizeof trade.instrument);
    trade.direction = fill.direction;
    trade.offset = fill.offset;
    trade.hedge = fill.hedge;
    trade.tradeType = '0';
    std::memcpy(trade.orderSysId, fill.orderSysId, sizeof trade.orderSysId);
    std::memcpy(trade.tradeId, fill.tradeId, sizeof trade.tradeId);
    trade.orderNumber = fill.orderNumber;
    trade.volume = fill.tradedVolume;
    trade.price = fill.limitPrice;
    std::memcpy(trade.tradeTime, fill.updateTime, sizeof trade.tradeTime);
    return trade;
}

// A late or stale record never moves the stored order backwards; an order
// all traded stays so whatever arrives after it.
bool IsOlderThan(const OrderRecord& incoming, const OrderRecord& stored) {
    // Stored traded 3 against incoming 2 is older. Stored '5' against incoming '3' is older, and
    // so is stored '0' against incoming '5'.
    return incoming.tradedVolume < stored.tradedVolume ||
           (IsFinal(stored.orderStatus) && !IsFinal(incoming.orderStatus)) ||
           (stored.orderStatus == '0' && incoming.orderStatus != '0');
}

}  // namespace

int StoreAnsweredOrder(AccountNode& account, const OrderRecord& answered) {
    // An unknown order number is appended, and a failed append's result is returned unchanged. A
    // known one is merged only when not older, and its index is returned either way.
    const int index = FindOrderIndex(account, answered.orderNumber);
    if (index < 0) {
        return AppendOrder(account.orders, answered);
    }
    OrderRecord& stored = account.orders[index];
    if (!IsOlderThan(answered, stored)) {
        MergeOrder(&stored, answered);
    }
    return index;
}

OrderReturn ApplyOrderReturn(AccountNode& account, OrderRecord* record, uint32_t tick) {
    RecordList<OrderRecord>& orders = account.orders;
    OrderReturn result;
    OrderRecord& incoming = *record;
    OrderRecord* stored = FindOrder(account, incoming.orderNumber);
    bool decided = false;
    if (incoming.totalVolume != 0) {
        // A stale full record is replaced by the stored copy, so the merge below keeps the stored
        // state.
        if (stored != nullptr && IsOlderThan(incoming, *stored)) {
            incoming = *stored;
        }
    } else {
        // A fill return: one trade, the remaining volume after it at 248.
        result.hasFill = incoming.tradedVolume > 0;
        result.fill = TradeOfFill(incoming);
        if (stored != nullptr) {
            // Take stored total 10, traded 4, remaining 6, and a fill of 2. With remainingAfter 4,
            // need is 6, so traded becomes 6. With remainingAfter 3, a fill was missed, so traded
            // becomes 10 − 3 = 7. When need exceeds remaining, the stored order already counts
            // this fill.
            const int remaining = stored->totalVolume - stored->tradedVolume;
            const int remainingAfter = incoming.remainingAfterFill;
            const int need = incoming.tradedVolume + remainingAfter;
            if (remaining < need) {
                incoming = *stored;  // the stored order is already newer
            } else {
                stored->orderStatus = incoming.orderStatus;
                stored->submitStatus = incoming.submitStatus;
                std::memcpy(stored->statusMessage, incoming.statusMessage,
                            sizeof stored->statusMessage);
                std::memcpy(stored->orderSysId, incoming.orderSysId, sizeof stored->orderSysId);
                if (remaining > need) {
                    stored->tradedVolume = stored->totalVolume - remainingAfter;
                } else {
                    stored->tradedVolume += incoming.tradedVolume;
                }
                stored->remainingAfterFill = 0;
                incoming = *stored;
                result.change = OrderChange::kTraded;
                // decided keeps the classification below from overriding kTraded.
                decided = true;
            }
        }
    }
    if (stored != nullptr) {
        if (!decided) {
            // Classification compares incoming with the stored order before the merge. Queued wins
            // over cancelled, and cancelled wins over traded. A cancel with submit status '4' is
            // not reported as cancelled.
            if (incoming.orderStatus == '3' && stored->orderStatus != '3') {
                result.change = OrderChange::kQueued;
            } else if (incoming.orderStatus == '5' && stored->orderStatus != '5' &&
                       incoming.submitStatus != '4') {
                result.change = OrderChange::kCancelled;
            } else if (incoming.tradedVolume > stored->tradedVolume) {
                result.change = OrderChange::kTraded;
            }
        }
        MergeOrder(stored, incoming);
        // Any return on a known order clears its queued tick.
        stored->queuedTick = 0;
        incoming = *stored;
        result.index = static_cast<int>(stored - orders.begin());
        return result;
    }
    // A new record with negative traded volume is returned without being stored or given an index.
    if (incoming.tradedVolume < 0) {
        return result;
    }
    if (incoming.orderStatus == '3') {
        result.change = OrderChange::kQueued;
    } else if (incoming.orderStatus == '5' && incoming.submitStatus != '4') {
        result.change = OrderChange::kCancelled;
    } else if (incoming.tradedVolume > 0) {
        result.change = OrderChange::kTraded;
    }
    const int index = AppendOrder(orders, incoming);
    // When the append fails, appendFailed is set and no index is given.
    if (index < 0) {
        result.appendFailed = true;
        return result;
    }
    OrderRecord* slot = &orders[index];
    slot->queuedTick = 0;
    if (incoming.orderStatus == '3' && incoming.submitStatus == '0') {
        // A tick of 0 is stored as 1, because 0 marks an order with no queued tick.
        slot->queuedTick = tick != 0 ? static_cast<int32_t>(tick) : 1;
    }
    incoming = *slot;
    result.index = index;
    result.appended = true;
    return result;
}

const wchar_t* OrderStatusText(char orderStatus, char submitStatus, int tradedVolume) {
    // Status '1' and status '3' are refined by the submit status. Status '5' is split by submit
    // status '4' and then by whether any lots traded. Every unlisted status gets a default text.
    switch (orderStatus) {
        case '0':
            return L"已成交";
        case '1':
            switch (submitStatus) {
                case '1':
                    return L"部分成交，申请撤单";
                case '2':
                    return L"部分成交，申请修改";
                case '5':
                    return L"部分成交，拒绝撤单";
                case '6':
                    return L"部分成交，拒绝修改";
                default:
                    return L"部分成交";
            }
        case '2':
            return L"部分成交 (NQ)";
        case '3':
            switch (submitStatus) {
                case '0':
                    return L"正在申报";
                case '1':
                    return L"未成交，申请撤单";
                case '2':
                    return L"未成交，申请修改";
                case '3':
                    return L"已申报，未成交";
                case '5':
                    return L"未成交，拒绝撤单";
                case '6':
                    return L"未成交，拒绝修改";
                default:
                    return L"未成交 (Q)";
            }
        case '4':
            return submitStatus == '4' ? L"拒绝申报" : L"未成交 (NQ)";
        case '5':
            if (submitStatus == '4') {
                return L"下单失败";
            }
            return tradedVolume > 0 ? L"部分成交，已撤单" : L"未成交，已撤单";
        case 'a':
            return L"正在申报";
        case 'p':
            return L"等待申报";
        default:
            return L"未知";
    }
}
