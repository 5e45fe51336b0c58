// The ticker thread: the login time-out, expired queries and the polling of the
// subscribed quotes.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

void TraderSession::RunTicker() {
    std::unique_lock<std::mutex> lock(tickerMutex_);
    while (!tickerStop_) {
        // Wakes every 50 ms, or at once when Stop notifies. tickerStop_ is checked again so that a
        // stop skips the last Tick.
        tickerWake_.wait_for(lock, std::chrono::milliseconds(50));
        if (tickerStop_) {
            break;
        }
        // Tick runs without tickerMutex_, so Stop can take that mutex and set tickerStop_ in the
        // meantime.
        lock.unlock();
        Tick();
        lock.lock();
    }
}

void TraderSession::Tick() {
    if (stopping_) {
        return;
    }
    const uint32_t now = TickCount();
    if (!everLoggedIn_ && !loginFailed_ &&
        now - startTick_ >= static_cast<uint32_t>(config_.loginTimeoutMs)) {
        FailLogin(texts::kConnectTimeoutText);
        return;
    }
    FailExpiredPending(now);
    if (loggedIn_ && now - lastPollTick_ >= static_cast<uint32_t>(config_.quotePollMs)) {
        lastPollTick_ = now;
        PollQuotes();
    }
}

void TraderSession::PollQuotes() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pollsOutstanding_ > 0) {
            return;  // the last round has not come back yet: no pile-up
        }
    }
    for (const std::string& instrument : quotes_.Instruments()) {
        Pending pending;
        pending.kind = BRIDGE_EV_QUOTE_PUSH;
        pending.quotePoll = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted before Issue, so an answer that comes back before Issue returns finds its
            // slot already in place.
            ++pollsOutstanding_;
        }
        const int result = Issue(std::move(pending), [&](int requestId) {
            CThostFtdcQryDepthMarketDataField query;
            std::memset(&query, 0, sizeof query);
            CopyText(query.InstrumentID, instrument);
            return api_->ReqQryDepthMarketData(&query, requestId);
        });
        // Issue has already dropped the failed request. Its slot is given back and the round
        // stops, leaving the requests already sent to be answered.
        if (result != 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
            return;
        }
    }
}

}  // namespace tradebridge
