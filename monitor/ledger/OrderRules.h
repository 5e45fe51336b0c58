#pragma once
// Order returns against the stored orders: the merge of a newer record, the
// rules that keep a late or stale return from moving an order backwards, fill
// returns that carry one trade, the change kind that picks the sound, and the
// status texts of the order windows.
#include "ledger/LedgerContext.h"

enum class OrderChange { kNone, kQueued, kCancelled, kTraded };

struct OrderReturn {
    int index = -1;         // the stored order, -1 when it could not be stored
    bool appended = false;  // a new order (KernelNotify 9 with -1)
    bool appendFailed = false;
    OrderChange change = OrderChange::kNone;
    bool hasFill = false;  // a fill return: fill is to be processed as a trade return
    TradeRecord fill{};
};

// Applies an order return to the account's orders; record is the incoming
// record and is left holding the stored order's data. tick is the current tick
// count, kept by a newly queued order.
OrderReturn ApplyOrderReturn(AccountNode& account, OrderRecord* record, uint32_t tick);

// Stores an order of the orders answer: an order already held (returned since
// the list was emptied) takes it unless the answer is older than what is held.
// The index of the stored order, or -1 when it could not be stored.
int StoreAnsweredOrder(AccountNode& account, const OrderRecord& answered);

// Text of an order's status as the order windows show it.
const wchar_t* OrderStatusText(char orderStatus, char submitStatus, int tradedVolume);
