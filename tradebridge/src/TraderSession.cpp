#include "TraderSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Platform.h"
#include "RecordMemory.h"
#include "Text.h"
#include "Texts.h"

namespace tradebridge {

namespace {

// Temporary file paths the kernel reads from a 32-byte field (settlement)
// or from a whole path (investor and funds events).
constexpr size_t kShortPathLength = 31;
constexpr size_t kLongPathLength = 259;

// Reasons the trading library gives for a dropped connection.
constexpr int kReasonServerRefused = 0x2003;

std::string ErrorText(const CThostFtdcRspInfoField* info, const char* fallback) {
    if (info == nullptr) {
        return fallback;
    }
    const std::string_view message = Trim(FieldText(info->ErrorMsg));
    if (!message.empty()) {
        return std::string(message);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s (%d)", fallback, info->ErrorID);
    return text;
}

bool Failed(const CThostFtdcRspInfoField* info) {
    return info != nullptr && info->ErrorID != 0;
}

char HedgeCode(char hedge) {
    return hedge == '2' || hedge == '3' ? hedge : '1';
}

// First order reference of a session: later than any reference a session of
// the same day used before (100 per second of the day), so that order numbers
// stay unique per account across logins.
int FirstOrderRef(const char* maxOrderRef) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const int fromClock = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
    const int fromServer = ParseInt(SafeText(maxOrderRef), 0);
    return fromClock > fromServer ? fromClock : fromServer;
}

}  // namespace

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
        api_->Release();  // callbacks that still run see stopping_ and post nothing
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
        if (!entry.second.quotePoll) {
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

// ---------------------------------------------------------------------------
// Request plumbing

int TraderSession::SendResult(int result) const {
    if (result == -2) {
        return BRIDGE_ERR_QUEUE_FULL;
    }
    return result == 0 ? 0 : BRIDGE_ERR_NOT_CONNECTED;
}

template <typename Send>
int TraderSession::Issue(Pending pending, Send send) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    const int requestId = NextRequestId();
    pending.sentTick = TickCount();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.emplace(requestId, std::move(pending));
    }
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = send(requestId);
    }
    if (result != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.erase(requestId);
        return SendResult(result);
    }
    return 0;
}

bool TraderSession::FindPending(int requestId, bool take, Pending* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(requestId);
    if (it == pending_.end()) {
        return false;
    }
    if (take) {
        *out = std::move(it->second);
        pending_.erase(it);
    } else {
        out->kind = it->second.kind;
        out->account = it->second.account;
        out->accountId = it->second.accountId;
        out->quotePoll = it->second.quotePoll;
        out->direction = it->second.direction;
        out->hedge = it->second.hedge;
    }
    return true;
}

template <typename Fn>
bool TraderSession::WithPending(int requestId, Fn fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(requestId);
    if (it == pending_.end()) {
        return false;
    }
    fn(it->second);
    return true;
}

void TraderSession::PostFailure(const Pending& pending, std::string_view text) {
    if (pending.quotePoll) {
        return;
    }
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

bool TraderSession::HandleFailure(int requestId, CThostFtdcRspInfoField* info) {
    if (!Failed(info)) {
        return false;
    }
    Pending pending;
    if (FindPending(requestId, true, &pending)) {
        if (pending.quotePoll) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
        }
        if (!stopping_) {
            PostFailure(pending, ErrorText(info, texts::kQueryFailedText));
        }
    }
    return true;
}

void TraderSession::FailAllPending(std::string_view text) {
    std::map<int, Pending> failed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (now - it->second.sentTick < static_cast<uint32_t>(config_.queryTimeoutMs)) {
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

// ---------------------------------------------------------------------------
// Connection and login

void TraderSession::OnFrontConnected() {
    if (stopping_ || loginFailed_) {
        return;
    }
    SendLogin();
}

void TraderSession::SendLogin() {
    CThostFtdcReqUserLoginField login;
    std::memset(&login, 0, sizeof login);
    CopyText(login.UserID, config_.account);
    CopyText(login.Password, config_.password);
    CopyText(login.OneTimePassword, config_.dynamicPassword);
    CopyText(login.UserProductInfo, config_.productInfo);
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (api_ != nullptr) {
        api_->ReqUserLogin(&login, NextRequestId());
    }
}

void TraderSession::OnFrontDisconnected(int nReason) {
    if (stopping_) {
        return;
    }
    const bool wasLoggedIn = loggedIn_.exchange(false);
    FailAllPending(texts::kDisconnectedText);
    if (wasLoggedIn) {
        poster_.PostValue(
            BRIDGE_EV_CONNECTION, 0,
            nReason == kReasonServerRefused ? BRIDGE_STATE_DISCONNECTED : BRIDGE_STATE_BROKEN);
    }
}

void TraderSession::OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin,
                                   CThostFtdcRspInfoField* pRspInfo, int /*nRequestID*/,
                                   bool /*bIsLast*/) {
    if (stopping_) {
        return;
    }
    if (Failed(pRspInfo) || pRspUserLogin == nullptr) {
        FailLogin(ErrorText(pRspInfo, texts::kLoginFailedText));
        return;
    }
    const uint32_t tick = TickCount();
    const CThostFtdcRspUserLoginField& login = *pRspUserLogin;
    exchanges_.Synchronise(0, ParseClock(FieldText(login.SHFETime)), tick);
    exchanges_.Synchronise(1, ParseClock(FieldText(login.DCETime)), tick);
    exchanges_.Synchronise(2, ParseClock(FieldText(login.CZCETime)), tick);
    exchanges_.Synchronise(3, ParseClock(FieldText(login.FFEXTime)), tick);
    exchanges_.Synchronise(4, ParseClock(FieldText(login.SHFETime)), tick);  // INE keeps SHFE time
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tradeDate_ = std::string(FieldText(login.TradingDay));
        userId_ = std::string(Trim(FieldText(login.UserID)));
        if (userId_.empty()) {
            userId_ = config_.account;
        }
        loginTime_ = std::string(FieldText(login.LoginTime));
        systemName_ = std::string(FieldText(login.SystemName));
    }
    const int first = FirstOrderRef(login.MaxOrderRef);
    int current = orderRef_.load();
    while (current < first && !orderRef_.compare_exchange_weak(current, first)) {
    }
    // The administrator's name comes with the investor query (answered by
    // the library itself); the login completes with its answer.
    CThostFtdcQryInvestorField query;
    std::memset(&query, 0, sizeof query);
    CopyText(query.InvestorID, config_.account);
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        investorRequest_ = NextRequestId();
    }
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        if (api_ != nullptr) {
            result = api_->ReqQryInvestor(&query, investorRequest_);
        }
    }
    if (result != 0) {
        CompleteLogin();
    }
}

void TraderSession::OnRspQryInvestor(CThostFtdcInvestorField* pInvestor,
                                     CThostFtdcRspInfoField* /*pRspInfo*/, int nRequestID,
                                     bool /*bIsLast*/) {
    if (stopping_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (nRequestID != investorRequest_) {
            return;
        }
        investorRequest_ = 0;
        if (pInvestor != nullptr) {
            investorName_ = std::string(Trim(FieldText(pInvestor->InvestorName)));
        }
    }
    CompleteLogin();
}

void TraderSession::CompleteLogin() {
    loggedIn_ = true;
    const bool first = !everLoggedIn_.exchange(true);
    poster_.PostValue(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_CONNECTED);
    if (!first) {
        return;
    }
    InvestorEvent event;
    std::memset(&event, 0, sizeof event);
    std::string summary;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(event.investorId, userId_);
        CopyText(event.tradeDate, tradeDate_);
        summary.append(texts::kAdministratorLabel).append(": ").append(userId_).append("\r\n");
        summary.append(texts::kNameLabel).append(": ").append(investorName_).append("\r\n");
        summary.append(texts::kTradeDateLabel).append(": ").append(tradeDate_).append("\r\n");
        summary.append(texts::kLoginTimeLabel).append(": ").append(loginTime_).append("\r\n");
        summary.append(texts::kSystemLabel).append(": ").append(systemName_).append("\r\n");
    }
    CopyText(event.tempPath, WriteTempFile("qbl", summary, kLongPathLength));
    poster_.PostCopy(BRIDGE_EV_INVESTOR, 0, event);
}

void TraderSession::FailLogin(std::string_view text) {
    if (loginFailed_.exchange(true)) {
        return;
    }
    const bool wasLoggedIn = loggedIn_.exchange(false);
    poster_.PostText(BRIDGE_EV_ERROR_TEXT, 1, text);
    if (everLoggedIn_) {
        // A refused login after a reconnect ends the session.
        if (wasLoggedIn) {
            FailAllPending(text);
        }
        poster_.PostValue(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_DISCONNECTED);
        return;
    }
    poster_.PostText(BRIDGE_EV_INVESTOR, 1, text);
}

// ---------------------------------------------------------------------------
// Ticker: login time-out and quote polling

void TraderSession::RunTicker() {
    std::unique_lock<std::mutex> lock(tickerMutex_);
    while (!tickerStop_) {
        tickerWake_.wait_for(lock, std::chrono::milliseconds(50));
        if (tickerStop_) {
            break;
        }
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
            ++pollsOutstanding_;
        }
        const int result = Issue(std::move(pending), [&](int requestId) {
            CThostFtdcQryDepthMarketDataField query;
            std::memset(&query, 0, sizeof query);
            CopyText(query.InstrumentID, instrument);
            return api_->ReqQryDepthMarketData(&query, requestId);
        });
        if (result != 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Queries

int TraderSession::QueryGroups() {
    Pending pending;
    pending.kind = BRIDGE_EV_GROUP;
    return Issue(std::move(pending), [&](int requestId) { return api_->ReqQryGroups(requestId); });
}

int TraderSession::QueryGroupAccounts() {
    Pending pending;
    pending.kind = BRIDGE_EV_GROUP_ACCOUNT;
    return Issue(std::move(pending),
                 [&](int requestId) { return api_->ReqQryGroupAccounts(requestId); });
}

int TraderSession::QueryMainAccounts() {
    Pending pending;
    pending.kind = BRIDGE_EV_MAIN_ACCOUNT;
    return Issue(std::move(pending),
                 [&](int requestId) { return api_->ReqQryMainAccounts(requestId); });
}

int TraderSession::QueryContract(int accountId, const char* accountCode) {
    Pending pending;
    pending.kind = BRIDGE_EV_CONTRACT;
    pending.accountId = accountId;
    if (!MakeAccountRef(accountId, accountCode, &pending.account)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryInstrumentField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        return api_->ReqQryInstrument(&query, requestId);
    });
}

int TraderSession::QueryQuote() {
    Pending pending;
    pending.kind = BRIDGE_EV_QUOTE;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryDepthMarketDataField query;
        std::memset(&query, 0, sizeof query);
        return api_->ReqQryDepthMarketData(&query, requestId);
    });
}

int TraderSession::QueryAccountRecords(int kind, int accountId, const char* accountCode) {
    Pending pending;
    pending.kind = kind;
    pending.accountId = accountId;
    if (!MakeAccountRef(accountId, accountCode, &pending.account)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        switch (kind) {
            case BRIDGE_EV_ORDER: {
                CThostFtdcQryOrderField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryOrder(&query, requestId);
            }
            case BRIDGE_EV_TRADE: {
                CThostFtdcQryTradeField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryTrade(&query, requestId);
            }
            case BRIDGE_EV_POSITION: {
                CThostFtdcQryInvestorPositionField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryInvestorPosition(&query, requestId);
            }
            case BRIDGE_EV_DETAIL: {
                CThostFtdcQryInvestorPositionDetailField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryInvestorPositionDetail(&query, requestId);
            }
            case BRIDGE_EV_COMBINED_DETAIL: {
                CThostFtdcQryInvestorPositionCombineDetailField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryInvestorPositionCombineDetail(&query, requestId);
            }
            default: {
                CThostFtdcQryTradingAccountField query;
                std::memset(&query, 0, sizeof query);
                query.AccountFlag = account.flag;
                CopyText(query.InvestorID, account.investorId);
                return api_->ReqQryTradingAccount(&query, requestId);
            }
        }
    });
}

int TraderSession::QueryOrder(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_ORDER, accountId, accountCode);
}

int TraderSession::QueryTrade(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_TRADE, accountId, accountCode);
}

int TraderSession::QueryPosition(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_POSITION, accountId, accountCode);
}

int TraderSession::QueryDetail(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_DETAIL, accountId, accountCode);
}

int TraderSession::QueryCombinedDetail(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_COMBINED_DETAIL, accountId, accountCode);
}

int TraderSession::QueryFunds(int accountId, const char* accountCode) {
    return QueryAccountRecords(BRIDGE_EV_FUNDS, accountId, accountCode);
}

int TraderSession::QuerySinglePosition(int accountId, const char* accountCode,
                                       const char* instrument, char direction, char hedge) {
    Pending pending;
    pending.kind = BRIDGE_EV_SINGLE_POSITION;
    pending.accountId = accountId;
    pending.direction = direction == '3' ? '3' : '2';
    pending.hedge = HedgeCode(hedge);
    if (!MakeAccountRef(accountId, accountCode, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryInvestorPositionField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        CopyText(query.InstrumentID, Trim(instrument));
        return api_->ReqQryInvestorPosition(&query, requestId);
    });
}

int TraderSession::QueryTradingParams() {
    Pending pending;
    pending.kind = BRIDGE_EV_TRADING_PARAMS;
    std::string admin;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        admin = userId_;
    }
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryBrokerTradingParamsField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = '1';
        CopyText(query.InvestorID, admin);
        return api_->ReqQryBrokerTradingParams(&query, requestId);
    });
}

int TraderSession::QueryMarginRate(int accountId, const char* accountCode, const char* instrument,
                                   char hedge) {
    Pending pending;
    pending.kind = BRIDGE_EV_MARGIN_RATE;
    pending.accountId = accountId;
    if (!MakeAccountRef(accountId, accountCode, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryInstrumentMarginRateField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        CopyText(query.InstrumentID, Trim(instrument));
        query.HedgeFlag = HedgeCode(hedge);
        return api_->ReqQryInstrumentMarginRate(&query, requestId);
    });
}

int TraderSession::QueryCommissionRate(int accountId, const char* accountCode,
                                       const char* instrument) {
    Pending pending;
    pending.kind = BRIDGE_EV_COMMISSION_RATE;
    pending.accountId = accountId;
    if (!MakeAccountRef(accountId, accountCode, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQryInstrumentCommissionRateField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        CopyText(query.InstrumentID, Trim(instrument));
        return api_->ReqQryInstrumentCommissionRate(&query, requestId);
    });
}

int TraderSession::QueryMaxVolume(int accountId, const char* instrument, double /*price*/,
                                  char direction, char offset, char hedge) {
    Pending pending;
    pending.kind = BRIDGE_EV_MAX_VOLUME;
    pending.accountId = accountId;
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQueryMaxOrderVolumeField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        CopyText(query.InstrumentID, Trim(instrument));
        query.Direction = direction == '1' ? '1' : '0';
        query.OffsetFlag = offset != '\0' ? offset : '0';
        query.HedgeFlag = HedgeCode(hedge);
        return api_->ReqQueryMaxOrderVolume(&query, requestId);
    });
}

int TraderSession::QuerySettlement(int accountId, const char* accountCode, const char* date) {
    Pending pending;
    pending.kind = BRIDGE_EV_SETTLEMENT;
    pending.accountId = accountId;
    if (!MakeAccountRef(accountId, accountCode, &pending.account)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        CThostFtdcQrySettlementInfoField query;
        std::memset(&query, 0, sizeof query);
        query.AccountFlag = account.flag;
        CopyText(query.InvestorID, account.investorId);
        CopyText(query.TradingDay, Trim(SafeText(date)));
        return api_->ReqQrySettlementInfo(&query, requestId);
    });
}

// ---------------------------------------------------------------------------
// Orders

int TraderSession::InsertOrder(int accountId, const char* instrument, const char* exchange,
                               double price, int volume, char direction, char offset, char hedge,
                               char priceType, int* orderNumber, char* text) {
    const auto refuse = [&](int error, const char* reason) {
        if (text != nullptr) {
            CopyText(text, BRIDGE_TEXT_SIZE, reason);
        }
        return error;
    };
    if (!loggedIn_ || api_ == nullptr) {
        return refuse(BRIDGE_ERR_NOT_CONNECTED, texts::kNotConnectedText);
    }
    AccountRef account;
    const std::string_view code = Trim(SafeText(instrument));
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &account) || code.empty() ||
        code.size() >= sizeof(TThostFtdcInstrumentIDType) || volume < 1 ||
        (direction != '0' && direction != '1') ||
        (offset != '0' && offset != '1' && offset != '3' && offset != '4') ||
        !(price >= 0 || priceType != '1')) {
        return refuse(BRIDGE_ERR_BAD_ARGUMENT, texts::kBadOrderText);
    }
    CThostFtdcInputOrderField order;
    std::memset(&order, 0, sizeof order);
    CopyText(order.InvestorID, account.investorId);
    CopyText(order.InstrumentID, code);
    const int ref = ++orderRef_;
    std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ref);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(order.UserID, userId_);
        sentOrders_[order.OrderRef] = SentOrder{account.header, std::string(SafeText(exchange))};
    }
    const bool market = priceType == '1';
    order.OrderPriceType = market ? '1' : '2';
    order.Direction = direction;
    order.CombOffsetFlag[0] = offset;
    order.CombHedgeFlag[0] = HedgeCode(hedge);
    order.LimitPrice = market ? 0.0 : price;
    order.VolumeTotalOriginal = volume;
    order.TimeCondition = market ? '1' : '3';  // market orders: immediate or cancel
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.ContingentCondition = '1';
    order.ForceCloseReason = '0';
    order.RequestID = NextRequestId();
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderInsert(&order, order.RequestID);
    }
    if (result != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        sentOrders_.erase(order.OrderRef);
        return refuse(SendResult(result),
                      result == -2 ? texts::kQueueFullText : texts::kNotConnectedText);
    }
    if (orderNumber != nullptr) {
        *orderNumber = ref;
    }
    return 0;
}

int TraderSession::CancelOrder(const OrderRecord& order) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    const std::string_view investor = Trim(FieldText(order.account.key));
    if (investor.empty() || (order.orderSysId[0] == '\0' && order.reserved2[0] == '\0')) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    CThostFtdcInputOrderActionField action;
    std::memset(&action, 0, sizeof action);
    CopyText(action.InvestorID, investor);
    const int actionRef = ++orderRef_;
    action.OrderActionRef = actionRef;
    if (order.reserved2[0] != '\0') {
        CopyText(action.OrderRef, FieldText(order.reserved2));
    } else {
        std::snprintf(action.OrderRef, sizeof action.OrderRef, "%d", order.orderNumber);
    }
    action.FrontID = order.reserved5;
    action.SessionID = order.reserved6;
    CopyText(action.ExchangeID, FieldText(order.exchange));
    CopyText(action.OrderSysID, FieldText(order.orderSysId));
    CopyText(action.InstrumentID, FieldText(order.instrument));
    action.ActionFlag = '0';  // delete
    const int requestId = NextRequestId();
    action.RequestID = requestId;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(action.UserID, userId_);
        cancels_[requestId] = order.orderNumber;
    }
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderAction(&action, requestId);
    }
    if (result != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        cancels_.erase(requestId);
        return SendResult(result);
    }
    return 0;
}

int TraderSession::PatchPosition(int accountId, const char* instrument, double price, int volume,
                                 char direction, char offset, char hedge, double baseCommission,
                                 double extraCommission) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    AccountRef account;
    const std::string_view code = Trim(SafeText(instrument));
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &account) || code.empty() ||
        volume < 1 || !(price > 0) || (direction != '0' && direction != '1') ||
        !(baseCommission >= 0) || !(extraCommission >= 0)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    CThostFtdcInputPatchOrderField patch;
    std::memset(&patch, 0, sizeof patch);
    CopyText(patch.InvestorID, account.investorId);
    CopyText(patch.InstrumentID, code);
    std::snprintf(patch.OrderRef, sizeof patch.OrderRef, "%d", ++orderRef_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(patch.UserID, userId_);
    }
    patch.Direction = direction;
    patch.CombOffsetFlag[0] = offset == '1' || offset == '3' ? offset : '0';
    patch.CombHedgeFlag[0] = HedgeCode(hedge);
    patch.Price = price;
    patch.Volume = volume;
    patch.BaseCommission = baseCommission;
    patch.ExtraCommission = extraCommission;
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderPatch(&patch, NextRequestId());
    }
    return SendResult(result);
}

void TraderSession::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder,
                                     CThostFtdcRspInfoField* pRspInfo, int /*nRequestID*/,
                                     bool /*bIsLast*/) {
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    const std::string text = ErrorText(pRspInfo, texts::kInsertRefusedText);
    if (pInputOrder != nullptr) {
        SentOrder sent{MakeHeader('0', FieldText(pInputOrder->InvestorID)), std::string()};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = sentOrders_.find(std::string(FieldText(pInputOrder->OrderRef)));
            if (it != sentOrders_.end()) {
                sent = it->second;
                sentOrders_.erase(it);
            }
        }
        const int32_t number = OrderNumberOf(FieldText(pInputOrder->OrderRef), 0);
        if (number > 0) {
            // The order as refused, so that it shows and a waiting task ends.
            OrderRecord order;
            ToRejectedOrder(*pInputOrder, sent.account, sent.exchange.c_str(), number, text,
                            &order);
            poster_.PostCopy(BRIDGE_EV_ORDER_RETURN, 0, order);
        }
    }
    poster_.PostText(BRIDGE_EV_INSERT_REJECTED, 1, text);
}

void TraderSession::OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                     bool /*bIsLast*/) {
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    CancelRejectEvent event;
    std::memset(&event, 0, sizeof event);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cancels_.find(nRequestID);
        if (it != cancels_.end()) {
            event.orderNumber = it->second;
            cancels_.erase(it);
        }
    }
    if (event.orderNumber == 0 && pInputOrderAction != nullptr) {
        event.orderNumber = OrderNumberOf(FieldText(pInputOrderAction->OrderRef), 0);
    }
    CopyText(event.text, ErrorText(pRspInfo, texts::kCancelRefusedText));
    poster_.PostCopy(BRIDGE_EV_CANCEL_REJECTED, 1, event);
}

void TraderSession::OnRspOrderPatch(CThostFtdcInputPatchOrderField* /*pInputPatchOrder*/,
                                    CThostFtdcRspInfoField* pRspInfo, int /*nRequestID*/,
                                    bool /*bIsLast*/) {
    // An accepted correction arrives as a trade; only a refusal is reported.
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    poster_.PostText(BRIDGE_EV_ERROR_TEXT, 1, ErrorText(pRspInfo, texts::kInsertRefusedText));
}

// ---------------------------------------------------------------------------
// Query answers

void TraderSession::OnRspQryGroups(CThostFtdcGroupField* pGroup, CThostFtdcRspInfoField* pRspInfo,
                                   int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pGroup != nullptr) {
        GroupRecord group;
        ToGroupRecord(*pGroup, &group);
        poster_.PostCopy(BRIDGE_EV_GROUP, 0, group);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_GROUP);
    }
}

void TraderSession::OnRspQryGroupAccounts(CThostFtdcGroupAccountField* pGroupAccount,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                          bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    AccountEvent event;
    if (pGroupAccount != nullptr) {
        ToAccountEvent(*pGroupAccount, &event);
    }
    const bool known = WithPending(nRequestID, [&](Pending& pending) {
        if (pGroupAccount == nullptr) {
            return;
        }
        // Main accounts are nodes of the kernel too: each one its sub-accounts
        // name is announced once, after the sub-accounts.
        const std::string main(FieldText(event.mainCode));
        auto& seen = pending.mainAccounts;
        if (!main.empty() && std::find(seen.begin(), seen.end(), main) == seen.end()) {
            seen.push_back(main);
        }
        if (event.number != 0) {
            mainOfSub_[std::string(FieldText(event.code))] = main;
        }
    });
    if (!known) {
        return;
    }
    if (pGroupAccount != nullptr) {
        poster_.PostCopy(BRIDGE_EV_GROUP_ACCOUNT, 0, event);
    }
    if (bIsLast) {
        Pending pending;
        if (!FindPending(nRequestID, true, &pending)) {
            return;
        }
        for (const std::string& main : pending.mainAccounts) {
            AccountEvent node;
            std::memset(&node, 0, sizeof node);
            CopyText(node.code, main);
            CopyText(node.mainCode, main);
            CopyText(node.name, main);  // named by the main-account answers
            poster_.PostCopy(BRIDGE_EV_GROUP_ACCOUNT, 0, node);
        }
        poster_.PostEnd(BRIDGE_EV_GROUP_ACCOUNT);
    }
}

void TraderSession::OnRspQryMainAccounts(CThostFtdcMainAccountField* pMainAccount,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                         bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pMainAccount != nullptr) {
        AccountEvent event;
        ToMainAccountEvent(*pMainAccount, &event);
        poster_.PostCopy(BRIDGE_EV_MAIN_ACCOUNT, 0, event);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_MAIN_ACCOUNT);
    }
}

void TraderSession::OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    // An account without records is answered with one blank record.
    if (pOrder != nullptr && pOrder->InstrumentID[0] != '\0') {
        OrderRecord order;
        ToOrderRecord(*pOrder, &order);
        order.account = pending.account.header;
        poster_.PostCopy(BRIDGE_EV_ORDER, 0, order);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_ORDER);
    }
}

void TraderSession::OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pTrade != nullptr && pTrade->InstrumentID[0] != '\0') {
        TradeRecord trade;
        ToTradeRecord(*pTrade, ++tradeSequence_, &trade);
        trade.account = pending.account.header;
        poster_.PostCopy(BRIDGE_EV_TRADE, 0, trade);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_TRADE);
    }
}

void TraderSession::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                             bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    if (pInvestorPosition != nullptr && pInvestorPosition->InstrumentID[0] != '\0') {
        WithPending(nRequestID,
                    [&](Pending& pending) { pending.positions.Add(*pInvestorPosition); });
    }
    if (!bIsLast) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, true, &pending)) {
        return;
    }
    for (const PositionEvent& event : pending.positions.Events(pending.account.header)) {
        if (pending.kind == BRIDGE_EV_SINGLE_POSITION &&
            (event.direction != pending.direction || event.hedge != pending.hedge)) {
            continue;
        }
        poster_.PostCopy(pending.kind, 0, event);
    }
    if (pending.kind == BRIDGE_EV_POSITION) {
        poster_.PostEnd(BRIDGE_EV_POSITION);
    }
}

void TraderSession::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                           bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pTradingAccount != nullptr) {
        FundsRecord funds;
        ToFundsRecord(*pTradingAccount, pending.account.header, &funds);
        const std::string path = WriteTempFile("qbf", FundsText(*pTradingAccount), kLongPathLength);
        // The path, its NUL, then the record right behind it.
        const size_t size = path.size() + 1 + sizeof funds;
        auto* record = static_cast<char*>(AllocRecord(size));
        if (record == nullptr) {
            std::remove(path.c_str());
            sink_.Post(BRIDGE_EV_FUNDS, 1, nullptr);
        } else {
            std::memcpy(record, path.c_str(), path.size() + 1);
            std::memcpy(record + path.size() + 1, &funds, sizeof funds);
            if (!poster_.PostOwned(BRIDGE_EV_FUNDS, 0, record) && !path.empty()) {
                std::remove(path.c_str());
            }
        }
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_FUNDS);
    }
}

void TraderSession::OnRspQryInstrumentMarginRate(
    CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending) || pInstrumentMarginRate == nullptr) {
        return;
    }
    MarginRateEvent event;
    ToMarginRateEvent(*pInstrumentMarginRate, pending.account.header, &event);
    poster_.PostCopy(BRIDGE_EV_MARGIN_RATE, 0, event);
}

void TraderSession::OnRspQryInstrumentCommissionRate(
    CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending) || pInstrumentCommissionRate == nullptr) {
        return;
    }
    CommissionRateEvent event;
    ToCommissionRateEvent(*pInstrumentCommissionRate, pending.account.header, &event);
    poster_.PostCopy(BRIDGE_EV_COMMISSION_RATE, 0, event);
}

void TraderSession::OnRspQueryMaxOrderVolume(
    CThostFtdcQueryMaxOrderVolumeField* pQueryMaxOrderVolume, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending) || pQueryMaxOrderVolume == nullptr) {
        return;
    }
    MaxVolumeEvent event;
    ToMaxVolumeEvent(*pQueryMaxOrderVolume, pending.account.header, &event);
    poster_.PostCopy(BRIDGE_EV_MAX_VOLUME, 0, event);
}

void TraderSession::OnRspQryBrokerTradingParams(
    CThostFtdcBrokerTradingParamsField* pBrokerTradingParams, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending) || pBrokerTradingParams == nullptr) {
        return;
    }
    TradingParamsEvent event;
    ToTradingParams(*pBrokerTradingParams, &event);
    poster_.PostCopy(BRIDGE_EV_TRADING_PARAMS, 0, event);
}

void TraderSession::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                       bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, false, &pending)) {
        return;
    }
    if (pInstrument != nullptr) {
        // The library answers in its per-account contract layout.
        const auto* contract = reinterpret_cast<const CThostFtdcContractField*>(pInstrument);
        ContractEvent event;
        ToContractEvent(*contract, pending.account.header, &event);
        WithPending(nRequestID, [&](Pending& entry) {
            entry.rates.emplace_back(std::string(FieldText(contract->InstrumentID)),
                                     RateListOf(*contract));
        });
        poster_.PostCopy(BRIDGE_EV_CONTRACT, 0, event);
    }
    if (bIsLast && FindPending(nRequestID, true, &pending)) {
        WriteRateFile(pending);
        ContractEvent end;
        ToContractEnd(pending.account.header, &end);
        poster_.PostCopy(BRIDGE_EV_CONTRACT, 0, end);
    }
}

void TraderSession::WriteRateFile(const Pending& pending) {
    // The library answers rate queries from "param.dat" in its flow directory:
    // section "c<flag><investor>", one line per instrument.
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& section =
            rateSections_["c" + std::string(1, pending.account.flag) + pending.account.investorId];
        for (const auto& rate : pending.rates) {
            section[rate.first] = rate.second;
        }
        for (const auto& entry : rateSections_) {
            text.append("[").append(entry.first).append("]\r\n");
            for (const auto& line : entry.second) {
                text.append(line.first).append("=").append(line.second).append("\r\n");
            }
        }
    }
    ReplaceFileContent(config_.flowPath + "param.dat", text);
}

void TraderSession::OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                            bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pDepthMarketData != nullptr) {
        QuoteRecord quote;
        ToQuoteRecord(*pDepthMarketData, &quote);
        const bool changed = quotes_.Update(quote);
        if (!pending.quotePoll) {
            poster_.PostCopy(BRIDGE_EV_QUOTE, 0, quote);
        } else if (changed) {
            poster_.PostCopy(BRIDGE_EV_QUOTE_PUSH, 0, quote);
        }
    }
    if (bIsLast) {
        if (pending.quotePoll) {
            std::lock_guard<std::mutex> lock(mutex_);
            --pollsOutstanding_;
        } else {
            poster_.PostEnd(BRIDGE_EV_QUOTE);
        }
    }
}

void TraderSession::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                           bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    if (pSettlementInfo != nullptr) {
        WithPending(nRequestID, [&](Pending& pending) {
            pending.text.append(FieldText(pSettlementInfo->Content));
        });
    }
    if (!bIsLast) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, true, &pending)) {
        return;
    }
    const std::string path = WriteTempFile("qs", pending.text, kShortPathLength);
    if (path.empty()) {
        PostFailure(pending, texts::kFileFailedText);
        return;
    }
    SettlementEvent event;
    std::memset(&event, 0, sizeof event);
    CopyText(event.text, path);
    event.accountId = pending.accountId;
    if (!poster_.PostCopy(BRIDGE_EV_SETTLEMENT, 0, event)) {
        std::remove(path.c_str());
    }
}

void TraderSession::OnRspQryInvestorPositionDetail(
    CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pInvestorPositionDetail != nullptr && pInvestorPositionDetail->InstrumentID[0] != '\0') {
        PositionDetailRecord detail;
        ToDetailRecord(*pInvestorPositionDetail, pending.account.header, &detail);
        poster_.PostCopy(BRIDGE_EV_DETAIL, 0, detail);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_DETAIL);
    }
}

void TraderSession::OnRspQryInvestorPositionCombineDetail(
    CThostFtdcInvestorPositionCombineDetailField* pInvestorPositionCombineDetail,
    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (stopping_ || HandleFailure(nRequestID, pRspInfo)) {
        return;
    }
    Pending pending;
    if (!FindPending(nRequestID, bIsLast, &pending)) {
        return;
    }
    if (pInvestorPositionCombineDetail != nullptr &&
        pInvestorPositionCombineDetail->InstrumentID[0] != '\0') {
        PositionDetailRecord detail;
        ToCombinedDetailRecord(*pInvestorPositionCombineDetail, pending.account.header, &detail);
        poster_.PostCopy(BRIDGE_EV_COMBINED_DETAIL, 0, detail);
    }
    if (bIsLast) {
        poster_.PostEnd(BRIDGE_EV_COMBINED_DETAIL);
    }
}

// ---------------------------------------------------------------------------
// Pushed notifications

void TraderSession::OnRtnOrder(CThostFtdcOrderField* pOrder) {
    if (stopping_ || pOrder == nullptr) {
        return;
    }
    OrderRecord order;
    ToOrderRecord(*pOrder, &order);
    {
        // The service took the order: a refusal of its insertion can no longer come.
        std::lock_guard<std::mutex> lock(mutex_);
        sentOrders_.erase(std::string(FieldText(pOrder->OrderRef)));
        if (order.orderStatus == '0' || order.orderStatus == '5') {
            // A final order: no answer to a cancel of it is outstanding any more.
            for (auto it = cancels_.begin(); it != cancels_.end();) {
                it = it->second == order.orderNumber ? cancels_.erase(it) : std::next(it);
            }
        }
    }
    poster_.PostCopy(BRIDGE_EV_ORDER_RETURN, 0, order);
}

void TraderSession::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    if (stopping_ || pTrade == nullptr) {
        return;
    }
    TradeRecord trade;
    ToTradeRecord(*pTrade, ++tradeSequence_, &trade);
    poster_.PostCopy(BRIDGE_EV_TRADE_RETURN, 0, trade);
}

void TraderSession::OnRtnRiskRecord(CThostFtdcRiskRecordField* pRiskRecord) {
    if (stopping_ || pRiskRecord == nullptr) {
        return;
    }
    RiskRecord risk;
    ToRiskRecord(*pRiskRecord, LocalTimeText().c_str(), &risk);
    poster_.PostCopy(BRIDGE_EV_RISK_RECORD, 0, risk);
}

void TraderSession::OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) {
    if (stopping_ || pInstrumentStatus == nullptr) {
        return;
    }
    const int index = Exchanges::IndexOf(FieldText(pInstrumentStatus->ExchangeID));
    int state = 0;
    if (pInstrumentStatus->InstrumentStatus == '2') {
        state = BRIDGE_MARKET_OPEN;
    } else if (pInstrumentStatus->InstrumentStatus == '6') {
        state = BRIDGE_MARKET_CLOSE;
    }
    if (index < 0 || state == 0) {
        return;
    }
    {
        // Status comes per instrument; the kernel hears of each exchange change once.
        std::lock_guard<std::mutex> lock(mutex_);
        if (marketState_[index] == state) {
            return;
        }
        marketState_[index] = state;
    }
    const uint32_t value = static_cast<uint32_t>(state) | (static_cast<uint32_t>(index) << 16);
    poster_.PostValue(BRIDGE_EV_MARKET_STATUS, 0, static_cast<intptr_t>(value));
}

void TraderSession::OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* pTradingNoticeInfo) {
    if (stopping_ || pTradingNoticeInfo == nullptr) {
        return;
    }
    RiskNoticeEvent notice;
    ToRiskNotice(*pTradingNoticeInfo, &notice);
    poster_.PostCopy(BRIDGE_EV_RISK_NOTICE, 0, notice);
}

void TraderSession::OnRtnGroupAccount(CThostFtdcGroupAccountField* pGroupAccount) {
    if (stopping_ || pGroupAccount == nullptr) {
        return;
    }
    AccountEvent event;
    ToAccountEvent(*pGroupAccount, &event);
    if (event.mainCode[0] == '\0') {
        // The notification leaves the main account out; keep the one we know.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = mainOfSub_.find(std::string(FieldText(event.code)));
        if (it != mainOfSub_.end()) {
            CopyText(event.mainCode, it->second);
        }
    }
    poster_.PostCopy(BRIDGE_EV_ACCOUNT_DATA, 0, event);
}

void TraderSession::OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    if (stopping_ || pRspTransfer == nullptr) {
        return;
    }
    TransferEvent event;
    ToTransferEvent(*reinterpret_cast<const CThostFtdcTransferNoticeField*>(pRspTransfer), &event);
    poster_.PostCopy(BRIDGE_EV_DEPOSIT, 0, event);
}

void TraderSession::OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    if (stopping_ || pRspTransfer == nullptr) {
        return;
    }
    TransferEvent event;
    ToTransferEvent(*reinterpret_cast<const CThostFtdcTransferNoticeField*>(pRspTransfer), &event);
    poster_.PostCopy(BRIDGE_EV_WITHDRAWAL, 0, event);
}

}  // namespace tradebridge
