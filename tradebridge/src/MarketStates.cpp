/*
 * Folds product status notices into one state per exchange index. Apply stores each product's
 * latest status and recomputes the state over all stored products. It returns that state only when
 * it differs from the last one returned for the exchange.
 */
#include "MarketStates.h"

namespace tradebridge {

namespace {

constexpr char kContinuous = '2';
constexpr char kClosed = '6';

}  // namespace

int MarketStates::Apply(int exchange, std::string_view product, char instrumentStatus) {
    if (exchange < 0 || exchange >= BRIDGE_EXCHANGE_COUNT) {
        return 0;
    }
    std::map<std::string, char>& products = products_[exchange];
    if (product.empty()) {
        products.clear();  // the whole exchange
    }
    products[std::string(product)] = instrumentStatus;
    bool anyOpen = false;
    bool allClosed = true;
    for (const auto& entry : products) {
        anyOpen = anyOpen || entry.second == kContinuous;
        allClosed = allClosed && entry.second == kClosed;
    }
    // Auctions and breaks leave the exchange as it was.
    const int state = anyOpen ? BRIDGE_MARKET_OPEN : allClosed ? BRIDGE_MARKET_CLOSE : 0;
    // Example: {A: kContinuous, B: kClosed} gives open, and {A: kClosed, B: kClosed} gives close.
    // kClosed beside any other status gives 0, so reported_ keeps its value.
    if (state == 0 || state == reported_[exchange]) {
        return 0;
    }
    reported_[exchange] = state;
    return state;
}

}  // namespace tradebridge
