#pragma once
// How a stored order takes a newer record of the same order: texts and
// counters that the newer record leaves empty keep their stored values.
#include "BridgeAbi.h"
#include "model/RecordList.h"

void MergeOrder(OrderRecord* stored, const OrderRecord& newer);
// Appends the order merged onto a zeroed slot; its index, or -1 without memory.
int AppendOrder(RecordList<OrderRecord>& orders, const OrderRecord& order);
