// The session's life: start and stop of the trading library and its ticker,
// readiness, and what the login learned.
#include "TraderSession.h"

#include "Platform.h"
#include "RecordMemory.h"
#include "Text.h"
#include "Texts.h"

namespace tradebridge {

TraderSession::TraderSession(EventSink& sink, Exchanges& exchanges, QuoteBook& quotes,
                             SessionConfig config)
    : sink_(sink),
      poster_(sink),
      exchanges_(exchanges),
      quotes_(quotes),
      config_(std::move(config)) {}

TraderSession::~TraderSession() {
    Stop();
}

bool TraderSession::Start() {
    MakeDirectories(config_.flowPath);
    api_ = CThostFtdcTraderApi::CreateFtdcTraderApi(config_.flowPath.c_str());
    if (api_ == nullptr) {
        return false;
    }
    api_->RegisterSpi(this);
    for (const std::string& front : config_.fronts) {
        std::vector<char> address(front.begin(), front.end());
        address.push_back('\0');
        api_->RegisterFront(address.data());
    }
    api_->SubscribePrivateTopic(THOST_TERT_QUICK);
    api_->SubscribePublicTopic(THOST_TERT_QUICK);
    startTick_ = TickCount();
    poster_.PostValue(BRIDGE_EV_CONNECTING, config_.serverIndex, 0);
    api_->Init();
    ticker_ = std::thread([this] { RunTicker(); });
    return true;
}

void TraderSession::Stop() {
    stopping_ = true;
    {
        std::lock_guard<std::mutex> lock(tickerMutex_);
        tickerStop_ = true;
    }
    tickerWake_.notify_all();
    if (ticker_.joinable()) {
        ticker_.join();
    }
    if (api_ != nullptr) {
        // Callbacks under way meanwhile see stopping_ and post nothing. Release
        // returns when none runs any more and none will start: the session may
        // be freed then, with requests still queued in the library.
        api_->Release();
        api_ = nullptr;
    }
    loggedIn_ = false;
}

bool TraderSession::Ready() const {
    if (!loggedIn_) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : pending_) {
        const Pending& pending = entry.second;
        // A refresh would mix its answers with those of the load chain's kinds;
        // the poller's quotes, the clock's re-query of one position, order
        // limits and statements run beside it.
        const bool beside = pending.quotePoll || pending.kind == BRIDGE_EV_SINGLE_POSITION ||
                            pending.kind == BRIDGE_EV_MAX_VOLUME ||
                            pending.kind == BRIDGE_EV_SETTLEMENT;
        if (!beside) {
            return false;
        }
    }
    return true;
}

int TraderSession::TradeDate(char* buffer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (buffer != nullptr) {
        CopyText(buffer, BRIDGE_TRADE_DATE_SIZE, tradeDate_);
    }
    return ParseInt(tradeDate_, 0);
}

int TraderSession::Investor(char* name, char* identifier) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (name != nullptr) {
        CopyText(name, BRIDGE_INVESTOR_NAME_SIZE, investorName_);
    }
    if (identifier != nullptr) {
        CopyText(identifier, BRIDGE_INVESTOR_ID_SIZE, userId_);
    }
    return everLoggedIn_ ? 0 : -1;
}

}  // namespace tradebridge
