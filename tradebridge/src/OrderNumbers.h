// Order numbers of the bridge's records, unique per account across sessions.
// An order this client's own sessions sent is numbered by its order reference
// (the number InsertOrder handed to the kernel); every other order, and the
// trades of other orders, by the broker's order sequence. Another session's
// order with the same reference therefore stays an order of its own.
// Not locked: the session calls it under its own lock.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "BridgeAbi.h"

namespace tradebridge {

class OrderNumbers {
  public:
    // A session this client logged in with (front and session of the login answer).
    void AddOwnSession(int frontId, int sessionId);
    bool IsOwnSession(int frontId, int sessionId) const;
    // The own sessions are kept as lines "date front session" (in the flow
    // directory), so that a later start of the program on the same trade day
    // still numbers its earlier orders by their references. Reading takes the
    // lines of tradeDate and skips the rest.
    void ReadSessions(std::string_view text, std::string_view tradeDate);
    std::string SessionsText(std::string_view tradeDate) const;

    // The number of an order record; remembers the sequences of our own orders
    // so that their trades get the same number.
    int32_t OfOrder(const AccountHeader& account, int frontId, int sessionId,
                    std::string_view orderRef, int32_t brokerOrderSeq);
    // The number of a trade record: its order's number when that order is one
    // of ours, else the broker's sequence (0 for a trade without an order).
    int32_t OfTrade(const AccountHeader& account, int32_t brokerOrderSeq) const;

  private:
    using OrderKey = std::pair<std::string, int32_t>;  // kind and key of the account, sequence
    static OrderKey KeyOf(const AccountHeader& account, int32_t brokerOrderSeq);

    std::set<std::pair<int, int>> ownSessions_;
    std::map<OrderKey, int32_t> ownOrders_;  // our orders' sequence -> reference number
};

}  // namespace tradebridge
