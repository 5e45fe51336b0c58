// The venue's steering for tests: quotes put and held still, orders kept
// queued and filled on command, cancels refused.
#include "venue/Venue.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

Outcome Venue::SetQuote(const std::string& instrument, const SteeredQuote& quote,
                        const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    // SetQuote fills the error text on failure; any rejected quote is numbered as a bad price.
    if (!quotes_.SetQuote(instrument, quote, time, &outcome.errorText)) {
        outcome.errorId = kErrorBadPrice;
        return outcome;
    }
    // Prices are refreshed before the rematch so the fills are booked against the new quote, and
    // risk is checked after them, so each account's check sees both the quote and the trades it
    // caused.
    RefreshPrices();
    Apply(engine_.Rematch(time), &outcome.pushes);
    for (const std::string& account : ledger_.Accounts()) {
        CheckRisk(account, time, &outcome.pushes);
    }
    return outcome;
}

Outcome Venue::HoldQuote(const std::string& instrument, bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    // Holding changes only the quote walk: no rematch runs and nothing is pushed here.
    if (!quotes_.Hold(instrument, held, &outcome.errorText)) {
        outcome.errorId = kErrorNotTradable;
    }
    return outcome;
}

Outcome Venue::HoldOrders(const std::string& instrument, bool held, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    if (contracts_.Find(instrument) == nullptr) {
        outcome.errorId = kErrorNotTradable;
        outcome.errorText = "unknown instrument " + instrument;
        return outcome;
    }
    // Holding pushes nothing; releasing rematches at once, so orders queued while held that the
    // book now crosses trade in this call.
    engine_.HoldOrders(instrument, held);
    if (!held) {
        Apply(engine_.Rematch(time), &outcome.pushes);
    }
    return outcome;
}

Outcome Venue::FillOrder(const std::string& sysId, int lots, const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome outcome;
    const Order* order = engine_.FindBySysId(sysId);
    if (order == nullptr) {
        outcome.errorId = kErrorOrderNotFound;
        outcome.errorText = "no order " + sysId;
        return outcome;
    }
    const Contract* contract = contracts_.Find(order->ticket.instrument);
    // A missing contract takes the same refusal as a combination.
    if (contract == nullptr || contract->IsCombination()) {
        outcome.errorId = kErrorNotTradable;
        outcome.errorText = "a combination order trades through its legs' quotes";
        return outcome;
    }
    // Copied before trading so the risk check below does not read through order after the engine
    // has changed it.
    const std::string account = order->ticket.account;
    std::vector<OrderEvent> events;
    if (!engine_.TradeAtOwnPrice(sysId, lots, time, &events)) {
        outcome.errorId = kErrorBadVolume;
        outcome.errorText = "the order is not working, is a market order, or has fewer lots left";
        return outcome;
    }
    Apply(events, &outcome.pushes);
    // Only the filled order's account is risk-checked.
    CheckRisk(account, time, &outcome.pushes);
    return outcome;
}

void Venue::RefuseCancels(int count, const std::string& sysId, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Count 0 with an empty sysId clears both kinds of refusal. A positive count replaces the
    // remaining count rather than adding to it, and a sysId is added to the kept set. So a call
    // with (2, "") followed by (0, "X") leaves 2 refusals pending and X kept.
    if (count == 0 && sysId.empty()) {
        cancelsToRefuse_ = 0;
        ordersNotToCancel_.clear();
    }
    if (count > 0) {
        cancelsToRefuse_ = count;
    }
    if (!sysId.empty()) {
        ordersNotToCancel_.insert(sysId);
    }
    // The text is replaced on every call, even a clearing one, so the latest text applies to all
    // refusals still pending.
    cancelRefusal_ = text.empty() ? kTextCancelRefused : text;
}

bool Venue::RefusedCancel(const Order& order, Outcome* outcome) {
    // The kept-order check comes first and uses up no count: with one refusal counted and the
    // order kept, the count stays 1.
    if (ordersNotToCancel_.count(order.sysId) != 0) {
        // kept: every cancel of this order is refused
    } else if (cancelsToRefuse_ > 0) {
        --cancelsToRefuse_;
    } else {
        return false;
    }
    outcome->errorId = kErrorCancelRefused;
    outcome->errorText = cancelRefusal_;
    return true;
}

}  // namespace venue
}  // namespace tradesim
