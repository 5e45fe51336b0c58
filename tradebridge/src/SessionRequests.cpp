// Request plumbing: request numbers, the pending queries, their failures and
// time-outs.
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

int TraderSession::SendResult(int result) const {
    // Maps the library's send result: -2 becomes BRIDGE_ERR_QUEUE_FULL, 0 stays 0, and any other
    // value, e.g. -1 or -3, becomes BRIDGE_ERR_NOT_CONNECTED.
    if (result == -2) {
        return BRIDGE_ERR_QUEUE_FULL;
    }
    return result == 0 ? 0 : BRIDGE_ERR_NOT_CONNECTED;
}

bool TraderSession::FindPending(int requestId, bool take, Pending* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(requestId);
    if (it == pending_.end()) {
        return false;
    }
    it->second.activeTick = TickCount();
    if (take) {
        *out = std::move(it->second);
        pending_.erase(it);
    } else {
        // A peek copies only the identifying fields. The gathered positions, text, rates and
        // account lists stay in the map for the answers still to come.
        out->kind = it->second.kind;
        out->account = it->second.account;
        out->accountId = it->second.accountId;
        out->quotePoll = it->second.quotePoll;
        out->direction = it->second.direction;
        out->hedge = it->second.hedge;
    }
    return true;
}

void TraderSession::PostFailure(const Pending& pending, std::string_view text) {
    // The poller's own requests post no failure; their count in pollsOutstanding_ is handled by
    // the callers.
    if (pending.quotePoll) {
        return;
    }
    // Settlement failures travel as a SettlementEvent record, so the account id goes with the
    // text. Every other kind posts the text under its own kind. Both post with value 1.
    if (pending.kind == BRIDGE_EV_SETTLEMENT) {
        SettlementEvent event;
        std::memset(&event, 0, sizeof event);
        CopyText(event.text, text);
        event.accountId = pending.accountId;
        poster_.PostCopy(BRIDGE_EV_SETTLEMENT, 1, event);
        return;
    }
    poster_.PostText(pending.kind, 1, text);
}

void TraderSession::FailWithoutRecord(const Pending& pending) {
    if (!stopping_) {
        PostFailure(pending, texts::kNoRecordText);
    }
}

bool TraderSession::HandleFailure(int requestId, CThostFtdcRspInfoField* info) {
    if (!Failed(info)) {
        return false;
    }
    Pending pending;
    if (FindPending(requestId, true, &pending)) {
        // Giving back the poll's slot lets PollQuotes start its next round.
        if (pending.quotePoll) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
        }
        if (!stopping_) {
            PostFailure(pending, ErrorText(info, texts::kQueryFailedText));
        }
    }
    // True for any failed answer, even when its query is no longer pending, e.g. after it timed
    // out.
    return true;
}

void TraderSession::FailAllPending(std::string_view text) {
    std::map<int, Pending> failed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the map under the lock. The failures are posted after the lock is
        // released, so posting never holds mutex_.
        failed.swap(pending_);
        pollsOutstanding_ = 0;
        cancels_.clear();
    }
    if (stopping_) {
        return;
    }
    for (const auto& entry : failed) {
        PostFailure(entry.second, text);
    }
}

void TraderSession::FailExpiredPending(uint32_t now) {
    std::vector<Pending> expired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Example: an activeTick of 4294960000 and a now of 5000, after the tick count wrapped,
        // give a wait of 12296 ms, which is below the 60000 default.
        for (auto it = pending_.begin(); it != pending_.end();) {
            // Counted from the last answer: a long answer that keeps coming is not cut off.
            // (An answer that came after now reads as a negative wait.)
            if (static_cast<int32_t>(now - it->second.activeTick) < config_.queryTimeoutMs) {
                ++it;
                continue;
            }
            if (it->second.quotePoll) {
                --pollsOutstanding_;  // a lost answer must not stop the poller
            }
            expired.push_back(std::move(it->second));
            it = pending_.erase(it);
        }
    }
    for (const Pending& pending : expired) {
        PostFailure(pending, texts::kQueryTimeoutText);
    }
}

}  // namespace tradebridge
