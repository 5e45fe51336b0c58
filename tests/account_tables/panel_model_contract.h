#pragma once
// A contract for the order panels' models: price tick, decimals, limits, the
// pre-settlement and last price, and the book, all given in prices.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "BridgeAbi.h"

namespace panel_test {

inline int32_t Th(double price) {
    return static_cast<int32_t>(std::lround(price * 1000));
}

struct ContractSetup {
    double tick = 1;
    int decimals = 0;
    bool combination = false;
    double upper = 0;
    double lower = 0;
    double preSettlement = 0;
    double last = 0;
    // Levels 1.. of each side as (price, volume); the rest stays 0.
    std::vector<std::pair<double, int>> bids;
    std::vector<std::pair<double, int>> asks;
};

inline ContractRecord MakeContract(const ContractSetup& setup) {
    ContractRecord contract{};
    contract.productClass = setup.combination ? '3' : '1';
    contract.priceTick = setup.tick;
    contract.priceDecimals = setup.decimals;
    QuoteRecord& quote = contract.quote;
    quote.upperLimit = Th(setup.upper);
    quote.lowerLimit = Th(setup.lower);
    quote.preSettlement = Th(setup.preSettlement);
    quote.last = Th(setup.last);
    int level = 0;
    for (const auto& bid : setup.bids) {
        if (level == 5) {
            break;
        }
        quote.bids[level].price = Th(bid.first);
        quote.bids[level++].volume = bid.second;
    }
    level = 0;
    for (const auto& ask : setup.asks) {
        if (level == 5) {
            break;
        }
        quote.asks[level].price = Th(ask.first);
        quote.asks[level++].volume = ask.second;
    }
    return contract;
}

}  // namespace panel_test
