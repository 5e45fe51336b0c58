#pragma once
// Payloads of the query answers with trading records (the fields after the
// status field): funds 6012, quotes 6017, positions 6014, position details
// 6035, combination details 6036, trades 6013, orders 6019.
#include <string>

#include "venue/Contract.h"
#include "venue/Ledger.h"
#include "venue/MatchingEngine.h"
#include "venue/QuoteWalk.h"
#include "venue/Trade.h"

namespace tradesim {
namespace venue {

std::string FundsPayload(const std::string& tradingDay, const Funds& funds);
std::string QuotePayload(const std::string& tradingDay, const Quote& quote);
std::string PositionPayload(const std::string& tradingDay, const PositionRow& row);
std::string DetailPayload(const std::string& tradingDay, const Contract& contract,
                          const Detail& detail);
std::string CombinedDetailPayload(const std::string& tradingDay, const Contract& contract,
                                  const Detail& leg);
std::string TradePayload(const Trade& trade);
std::string OrderPayload(const std::string& tradingDay, const Order& order);

}  // namespace venue
}  // namespace tradesim
