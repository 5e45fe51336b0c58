/*
 * Accepts orders, matches them against the opposite side of the book and records each order's life
 * as event snapshots. Register gives every order a sequence, which is also its system number, and
 * indexes it by system number and by account. Insert matches a new order once, at the offers'
 * prices. Rematch and TradeAtOwnPrice later fill queued orders at their own limit. A held
 * instrument keeps its limit orders out of Insert's and Rematch's matching. Orders sit in a map
 * keyed by sequence, so iteration runs oldest first, and ForgetFinished is the only method that
 * removes them.
 */
#include "venue/MatchingEngine.h"

#include <algorithm>

#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

// The tolerance lets a price that equals the limit only up to floating-point error still cross.
constexpr double kPriceEpsilon = 1e-6;

// A market order crosses any price. A buy crosses offers at or below its limit and a sell crosses
// offers at or above it, e.g. a buy limit of 100 crosses 99 and 100 but not 100.01.
bool Crosses(const Order& order, double price) {
    if (order.IsMarket()) {
        return true;
    }
    return order.ticket.direction == kBuy ? price <= order.ticket.limitPrice + kPriceEpsilon
                                          : price >= order.ticket.limitPrice - kPriceEpsilon;
}

// The event holds a copy of the order, so later changes to the order leave events already pushed
// unchanged.
OrderEvent Event(OrderEvent::Kind kind, const Order& order) {
    OrderEvent event;
    event.kind = kind;
    event.order = order;
    return event;
}

}  // namespace

MatchingEngine::MatchingEngine(Book& book, int firstSequence)
    : book_(book), nextSequence_(firstSequence) {}

// The sequence is the map key and, as a string, the system number. The returned reference stays
// valid as further orders are added, because std::map does not move its elements on insert.
Order& MatchingEngine::Register(const OrderTicket& ticket, const std::string& time) {
    Order order;
    order.ticket = ticket;
    order.sequence = nextSequence_++;
    order.sysId = std::to_string(order.sequence);
    order.insertTime = time;
    order.status = kStatusQueued;
    order.statusText = kTextQueued;
    bySysId_[order.sysId] = order.sequence;
    byAccount_[ticket.account].push_back(order.sequence);
    return orders_[order.sequence] = order;
}

std::vector<OrderEvent> MatchingEngine::Insert(const OrderTicket& ticket, const std::string& time) {
    std::vector<OrderEvent> events;
    Order& order = Register(ticket, time);
    events.push_back(Event(OrderEvent::kAccepted, order));

    const std::vector<Offer> offers = book_.Opposite(ticket.instrument, ticket.direction);
    // Under the all-volume condition the order is cancelled untraded unless the crossing offers
    // together hold its whole volume. For example, 5 lots against crossing offers of 3 and 1 is
    // cancelled with no fill.
    if (ticket.volumeCondition == kAllVolume) {
        int available = 0;
        for (const Offer& offer : offers) {
            if (Crosses(order, offer.price)) {
                available += offer.volume;
            }
        }
        if (available < ticket.volume) {
            CancelRest(order, kTextCancelled, time, &events);
            return events;
        }
    }
    // A held instrument's limit order skips matching here and stays queued.
    if (!Held(order)) {
        Match(order, false, time, &events);
    }
    // Market and immediate-or-cancel orders never queue: their unfilled rest is cancelled. The
    // no-counterpart text is used only for a market order that traded nothing.
    if (order.Working() && (order.IsMarket() || ticket.timeCondition == kImmediateOrCancel)) {
        CancelRest(order,
                   order.IsMarket() && order.traded == 0 ? kTextNoCounterpart : kTextCancelled,
                   time, &events);
    }
    return events;
}

const Order& MatchingEngine::AddTraded(const OrderTicket& ticket, const std::string& time) {
    Order& order = Register(ticket, time);
    order.traded = ticket.volume;
    order.status = kStatusTraded;
    order.statusText = kTextTraded;
    return order;
}

const Order& MatchingEngine::AddStanding(const OrderTicket& ticket, const std::string& time,
                                         char status, int traded, const std::string& statusText,
                                         const std::string& cancelTime) {
    Order& order = Register(ticket, time);
    order.status = status;
    order.traded = traded;
    order.statusText = statusText;
    order.cancelTime = cancelTime;
    return order;
}

void MatchingEngine::Match(Order& order, bool atOwnPrice, const std::string& time,
                           std::vector<OrderEvent>* events) {
    const OrderTicket& ticket = order.ticket;
    // Offers are read once: each take changes the book below them.
    const std::vector<Offer> offers = book_.Opposite(ticket.instrument, ticket.direction);
    // The loop stops at the first offer that does not cross, and offers after it are not tried.
    // For example, a buy of 5 at 100 against offers 99x3, 100x4 and 101x2 fills 3 at 99, then 2 at
    // 100, then ends with nothing remaining.
    for (const Offer& offer : offers) {
        if (order.Remaining() <= 0 || !Crosses(order, offer.price)) {
            break;
        }
        const int volume = std::min(order.Remaining(), offer.volume);
        Fill fill;
        fill.volume = volume;
        fill.time = time;
        // A combination always trades at the legs' prices it was offered.
        const bool combination = offer.legPrice[0] != 0 || offer.legPrice[1] != 0;
        // A queued order trades at its own limit, e.g. 100 for both fills in the example above,
        // unless the offer is a combination.
        fill.price = atOwnPrice && !combination ? ticket.limitPrice : offer.price;
        fill.legPrice[0] = offer.legPrice[0];
        fill.legPrice[1] = offer.legPrice[1];
        // The book is told the volume and price taken, so the next Opposite call sees the reduced
        // level.
        book_.Take(ticket.instrument, ticket.direction, offer, volume, fill.price, time);
        order.traded += volume;
        // The status becomes traded only when no lots remain, otherwise partly traded.
        const bool done = order.Remaining() == 0;
        order.status = done ? kStatusTraded : kStatusPartlyTraded;
        order.statusText = done ? kTextTraded : kTextPartlyTraded;
        OrderEvent event = Event(OrderEvent::kTraded, order);
        event.fill = fill;
        events->push_back(event);
    }
}

void MatchingEngine::CancelRest(Order& order, const char* text, const std::string& time,
                                std::vector<OrderEvent>* events) {
    order.status = kStatusCancelled;
    order.statusText = text;
    order.cancelTime = time;
    events->push_back(Event(OrderEvent::kCancelled, order));
}

// Checks run in this order: unknown system number, fully traded, then any other non-working
// status, which is reported as already cancelled.
CancelOutcome MatchingEngine::Cancel(const std::string& sysId, const std::string& time,
                                     std::vector<OrderEvent>* events) {
    auto found = bySysId_.find(sysId);
    if (found == bySysId_.end()) {
        return CancelOutcome::kNotFound;
    }
    Order& order = orders_.at(found->second);
    if (order.status == kStatusTraded) {
        return CancelOutcome::kAlreadyTraded;
    }
    if (!order.Working()) {
        return CancelOutcome::kAlreadyCancelled;
    }
    CancelRest(order, kTextCancelled, time, events);
    return CancelOutcome::kCancelled;
}

std::vector<OrderEvent> MatchingEngine::Rematch(const std::string& time) {
    std::vector<OrderEvent> events;
    // Orders are visited by sequence, so older queued orders take the book before newer ones.
    for (auto& entry : orders_) {
        if (entry.second.Working() && !Held(entry.second)) {
            Match(entry.second, true, time, &events);
        }
    }
    return events;
}

bool MatchingEngine::Held(const Order& order) const {
    // Market orders are never held, so they still match while their instrument is held.
    return !order.IsMarket() && heldInstruments_.count(order.ticket.instrument) != 0;
}

void MatchingEngine::HoldOrders(const std::string& instrument, bool held) {
    if (held) {
        heldInstruments_.insert(instrument);
    } else {
        heldInstruments_.erase(instrument);
    }
}

bool MatchingEngine::TradeAtOwnPrice(const std::string& sysId, int volume, const std::string& time,
                                     std::vector<OrderEvent>* events) {
    auto found = bySysId_.find(sysId);
    if (found == bySysId_.end()) {
        return false;
    }
    Order& order = orders_.at(found->second);
    // Zero means the rest: an order of 10 lots with 4 traded gets 6 lots and ends traded.
    const int lots = volume == 0 ? order.Remaining() : volume;
    if (!order.Working() || order.IsMarket() || lots < 0 || lots > order.Remaining()) {
        return false;
    }
    order.traded += lots;
    const bool done = order.Remaining() == 0;
    order.status = done ? kStatusTraded : kStatusPartlyTraded;
    order.statusText = done ? kTextTraded : kTextPartlyTraded;
    OrderEvent event = Event(OrderEvent::kTraded, order);
    // The fill is at the order's own limit, its leg prices stay zero, and the book is not touched.
    event.fill.price = order.ticket.limitPrice;
    event.fill.volume = lots;
    event.fill.time = time;
    events->push_back(event);
    return true;
}

const Order* MatchingEngine::FindBySysId(const std::string& sysId) const {
    auto found = bySysId_.find(sysId);
    return found == bySysId_.end() ? nullptr : &orders_.at(found->second);
}

const Order* MatchingEngine::FindByRef(int frontId, int sessionId, const std::string& orderRef,
                                       const std::string& account) const {
    // Walks from the highest sequence down, so a reference reused in the same session resolves to
    // the latest order.
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it) {
        const OrderTicket& ticket = it->second.ticket;
        if (ticket.frontId == frontId && ticket.sessionId == sessionId &&
            ticket.orderRef == orderRef && (account.empty() || ticket.account == account)) {
            return &it->second;
        }
    }
    return nullptr;
}

std::vector<const Order*> MatchingEngine::Orders() const {
    std::vector<const Order*> out;
    for (const auto& entry : orders_) {
        out.push_back(&entry.second);
    }
    return out;
}

std::vector<const Order*> MatchingEngine::OrdersOf(const std::string& account) const {
    std::vector<const Order*> out;
    auto found = byAccount_.find(account);
    if (found != byAccount_.end()) {
        for (int sequence : found->second) {
            out.push_back(&orders_.at(sequence));
        }
    }
    return out;
}

std::vector<const Order*> MatchingEngine::Working(const std::string& account) const {
    std::vector<const Order*> out;
    for (const Order* order : OrdersOf(account)) {
        if (order->Working()) {
            out.push_back(order);
        }
    }
    return out;
}

std::vector<std::string> MatchingEngine::ForgetFinished(const std::string& account, size_t keep) {
    std::vector<std::string> forgotten;
    auto found = byAccount_.find(account);
    if (found == byAccount_.end()) {
        return forgotten;
    }
    std::vector<int>& sequences = found->second;
    size_t finished = 0;
    // Working orders are never counted or forgotten, and they keep their place in the account's
    // list.
    for (int sequence : sequences) {
        finished += orders_.at(sequence).Working() ? 0 : 1;
    }
    if (finished <= keep) {
        return forgotten;
    }
    // For example, 5 finished orders with keep 2 forget the 3 oldest finished ones. Pointers
    // obtained earlier to those orders must not be used after the erase.
    size_t toForget = finished - keep;
    std::vector<int> kept;
    kept.reserve(sequences.size() - toForget);
    for (int sequence : sequences) {  // oldest first
        auto order = orders_.find(sequence);
        if (toForget > 0 && !order->second.Working()) {
            --toForget;
            forgotten.push_back(order->second.sysId);
            bySysId_.erase(order->second.sysId);
            orders_.erase(order);
        } else {
            kept.push_back(sequence);
        }
    }
    sequences.swap(kept);
    return forgotten;
}

}  // namespace venue
}  // namespace tradesim
