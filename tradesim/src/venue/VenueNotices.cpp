// Notices on demand: the administration port's way to make the venue push
// each kind of notice a client must handle, whenever a test wants it.
#include "venue/NoticeRecords.h"
#include "venue/Venue.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

constexpr int kErrorNoTrade = 23;
constexpr const char* kTextNoTrade = "\xB3\xC9\xBD\xBB\xB2\xBB\xB4\xE6\xD4\xDA";  // 成交不存在

Outcome Refused(int errorId, const char* text) {
    Outcome outcome;
    outcome.errorId = errorId;
    outcome.errorText = text;
    return outcome;
}

}  // namespace

// Looks the order up by system number in the matching engine and pushes its order notice as the
// order stands now, built by PushOrder; an unknown number gets the order-not-found refusal and no
// pushes.
Outcome Venue::RepeatOrderNotice(const std::string& sysId) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Order* order = engine_.FindBySysId(sysId);
    if (order == nullptr) {
        return Refused(kErrorOrderNotFound, kTextOrderNotFound);
    }
    Outcome outcome;
    PushOrder(*order, &outcome.pushes);
    return outcome;
}

Outcome Venue::RepeatTradeNotice(const std::string& tradeId) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Trades are keyed by booking serial, not by id, so this scans the whole day in booking order
    // and the first trade with a matching id is pushed again.
    for (const auto& [serial, trade] : trades_) {
        if (trade.tradeId == tradeId) {
            Outcome outcome;
            PushTrade(trade, &outcome.pushes);
            return outcome;
        }
    }
    // A trade id that matches no booked trade gets this file's own no-trade refusal rather than
    // one from the shared codes.
    return Refused(kErrorNoTrade, kTextNoTrade);
}

Outcome Venue::PushFailedCancel(const std::string& sysId, int errorId, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Order* order = engine_.FindBySysId(sysId);
    if (order == nullptr) {
        return Refused(kErrorOrderNotFound, kTextOrderNotFound);
    }
    // The cancel ticket is built from the order's own fields, so the notice reads as a failed
    // cancel of that very order; errorId and text are passed through as given, without checking
    // them against the refusal codes.
    CancelTicket cancel;
    cancel.account = order->ticket.account;
    cancel.exchange = order->ticket.exchange;
    cancel.instrument = order->ticket.instrument;
    cancel.sysId = order->sysId;
    cancel.orderRef = order->ticket.orderRef;
    cancel.userId = order->ticket.userId;
    cancel.frontId = order->ticket.frontId;
    cancel.sessionId = order->ticket.sessionId;
    Push push;
    // The notice goes to every session managing the order's sub-account, not to one session.
    push.audience = Push::kAccount;
    push.account = cancel.account;
    push.record = FailedCancelNotice(cancel, errorId, text);
    Outcome outcome;
    outcome.pushes.push_back(push);
    return outcome;
}

Outcome Venue::PushTransferNotice(const std::string& account, int tradeCode, double amount,
                                  const std::string& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the account's presence in the ledger is checked; tradeCode and amount reach
    // PushTransfer exactly as given.
    if (!ledger_.HasAccount(account)) {
        return Refused(kErrorNoAccount, kTextNoAccount);
    }
    Outcome outcome;
    PushTransfer(account, tradeCode, amount, time, &outcome.pushes);
    return outcome;
}

}  // namespace venue
}  // namespace tradesim
