// Whether each exchange is open or closed, from the status notices of its
// products: an exchange opens when the first of its products trades
// continuously and closes when the last of them has closed. A notice without
// a product stands for the whole exchange. Not locked: the session calls it
// under its own lock.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "BridgeAbi.h"

namespace tradebridge {

class MarketStates {
  public:
    // Takes one notice (the CTP instrument status) of exchange index; returns
    // BRIDGE_MARKET_OPEN or BRIDGE_MARKET_CLOSE when the exchange's state
    // changed with it, else 0.
    int Apply(int exchange, std::string_view product, char instrumentStatus);

  private:
    std::map<std::string, char> products_[BRIDGE_EXCHANGE_COUNT];
    int reported_[BRIDGE_EXCHANGE_COUNT] = {};
};

}  // namespace tradebridge
