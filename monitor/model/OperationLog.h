#pragma once
// The operations log: what the administrator did from this program (orders,
// cancels, corrections) with its outcome, in the order it happened. An entry
// keeps a copy of the order it concerns as it stood when the entry was made,
// so that no entry points into an order list that grows or is reloaded.
#include <cstdint>

#include "BridgeAbi.h"
#include "model/RecordList.h"

struct OperationLogEntry {
    char time[16];  // "hh:mm:ss", GBK
    char type[8];   // the operation in a word or two, GBK
    uint8_t hasOrder;
    OrderRecord order;
};

using OperationLog = RecordList<OperationLogEntry>;
