#pragma once
// The orders in which an account's lists are kept. Each "Before" is the
// comparison, each "Sort" sorts a whole list with it.
//
// The trade comparison orders trades of one instrument by trade number and
// trades of different instruments by ordering number and time, which is not
// a consistent order over a whole list; the sorts therefore use a merge sort,
// which stays inside the list whatever the comparison says.
#include "BridgeAbi.h"
#include "model/RecordList.h"

// By order number, ascending.
bool OrderBefore(const OrderRecord& a, const OrderRecord& b);
// Same instrument: by trade number (byte-wise); else by ordering number, then trade time.
bool TradeBefore(const TradeRecord& a, const TradeRecord& b);
// By instrument (byte-wise), position direction, position-date kind, hedge.
bool PositionBefore(const PositionRecord& a, const PositionRecord& b);
// By instrument (byte-wise), hedge, trade type (combination legs last), open
// date, then trade number.
bool DetailBefore(const PositionDetailRecord& a, const PositionDetailRecord& b);

void SortOrders(RecordList<OrderRecord>& orders);
void SortTrades(RecordList<TradeRecord>& trades);
void SortPositions(RecordList<PositionRecord>& positions);
void SortDetails(RecordList<PositionDetailRecord>& details);
