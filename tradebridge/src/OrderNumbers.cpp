/*
 * Numbers order and trade records. The own sessions, loaded by ReadSessions or added at login,
 * decide whether an order goes by its reference. OfOrder remembers each own order's broker
 * sequence per account, so OfTrade can give that order's trades the same number.
 */
#include "OrderNumbers.h"

#include <sstream>

#include "Text.h"

namespace tradebridge {

void OrderNumbers::AddOwnSession(int frontId, int sessionId) {
    ownSessions_.emplace(frontId, sessionId);
}

bool OrderNumbers::IsOwnSession(int frontId, int sessionId) const {
    return ownSessions_.count({frontId, sessionId}) != 0;
}

void OrderNumbers::ReadSessions(std::string_view text, std::string_view tradeDate) {
    std::istringstream lines{std::string(text)};
    std::string date;
    int frontId = 0;
    int sessionId = 0;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        // Lines with fewer than three fields or non-numeric ids fail extraction and are skipped; a
        // repeated session collapses in the set.
        if (fields >> date >> frontId >> sessionId && date == tradeDate) {
            AddOwnSession(frontId, sessionId);
        }
    }
}

std::string OrderNumbers::SessionsText(std::string_view tradeDate) const {
    std::string text;
    for (const auto& session : ownSessions_) {
        text.append(tradeDate)
            .append(" ")
            .append(std::to_string(session.first))
            .append(" ")
            .append(std::to_string(session.second))
            .append("\n");
    }
    return text;
}

// The kind letter in front keeps equal key texts of different account kinds apart.
OrderNumbers::OrderKey OrderNumbers::KeyOf(const AccountHeader& account, int32_t brokerOrderSeq) {
    std::string key(1, account.kind);
    key.append(FieldText(account.key));
    return {key, brokerOrderSeq};
}

int32_t OrderNumbers::OfOrder(const AccountHeader& account, int frontId, int sessionId,
                              std::string_view orderRef, int32_t brokerOrderSeq) {
    const int32_t reference = ParseInt(orderRef, 0);
    if (reference > 0 && IsOwnSession(frontId, sessionId)) {
        if (brokerOrderSeq > 0) {
            ownOrders_[KeyOf(account, brokerOrderSeq)] = reference;
        }
        return reference;
    }
    // A record without a sequence can only go by its reference.
    return brokerOrderSeq > 0 ? brokerOrderSeq : reference;
}

int32_t OrderNumbers::OfTrade(const AccountHeader& account, int32_t brokerOrderSeq) const {
    if (brokerOrderSeq <= 0) {
        return 0;
    }
    const auto it = ownOrders_.find(KeyOf(account, brokerOrderSeq));
    // A trade gets its order's reference number only if that order went through OfOrder first.
    return it != ownOrders_.end() ? it->second : brokerOrderSeq;
}

}  // namespace tradebridge
