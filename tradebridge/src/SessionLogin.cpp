// Connection and login: the front's connection, the login and the investor
// query that completes it.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

namespace {

// The sessions this client logged in with today, in the flow directory.
constexpr char kOwnSessionsFile[] = "sessions.txt";

// Reasons the trading library gives for a dropped connection.
constexpr int kReasonServerRefused = 0x2003;

// First order reference of a session: later than any reference a session of
// the same day used before (100 per second of the day), so that order numbers
// stay unique per account across logins.
int FirstOrderRef(const char* maxOrderRef) {
    // The first reference is the larger of a clock value and the server's MaxOrderRef. At 09:30:15
    // the clock gives (9*3600 + 30*60 + 15) * 100 = 3421500, so a server maximum of 120 yields
    // 3421500. At 23:59:59 the clock gives 8639900, which still fits an int.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Both reentrant forms fill the caller's tm rather than a shared static one; their argument
    // orders differ.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const int fromClock = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
    // A missing or unparsable maximum takes the fallback 0, so the clock value wins.
    const int fromServer = ParseInt(SafeText(maxOrderRef), 0);
    return fromClock > fromServer ? fromClock : fromServer;
}

}  // namespace

// Each connection of the front starts a login, except while stopping or after a login was refused;
// loginFailed_ is only set in FailLogin, so a refused login is not retried on reconnect.
void TraderSession::OnFrontConnected() {
    if (stopping_ || loginFailed_) {
        return;
    }
    SendLogin();
}

void TraderSession::SendLogin() {
    CThostFtdcReqUserLoginField login;
    // Zeroing leaves every field not copied below as an empty string.
    std::memset(&login, 0, sizeof login);
    CopyText(login.UserID, config_.account);
    CopyText(login.Password, config_.password);
    CopyText(login.OneTimePassword, config_.dynamicPassword);
    CopyText(login.UserProductInfo, config_.productInfo);
    // sendMutex_ serialises requests to api_ and covers its null check; the answer arrives in
    // OnRspUserLogin.
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (api_ != nullptr) {
        api_->ReqUserLogin(&login, NextRequestId());
    }
}

void TraderSession::OnFrontDisconnected(int nReason) {
    if (stopping_) {
        return;
    }
    // exchange(false) clears the flag and reports whether a completed login ended, so the
    // connection event goes out once per logged-in period; pending requests are failed either way.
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
    // A failed answer, or a success without a body, ends the login through FailLogin.
    if (Failed(pRspInfo) || pRspUserLogin == nullptr) {
        FailLogin(ErrorText(pRspInfo, texts::kLoginFailedText));
        return;
    }
    // One tick serves all five slots, so every exchange clock is aligned to the same local moment;
    // slot 4 reuses the SHFE time like slot 0.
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
        // An empty user id in the answer falls back to the configured account.
        if (userId_.empty()) {
            userId_ = config_.account;
        }
        loginTime_ = std::string(FieldText(login.LoginTime));
        systemName_ = std::string(FieldText(login.SystemName));
    }
    // Records this front and session so that later returns carrying them are recognised as this
    // client's own.
    RememberOwnSession(login.FrontID, login.SessionID);
    const int first = FirstOrderRef(login.MaxOrderRef);
    int current = orderRef_.load();
    // This raises orderRef_ to at least first and never lowers it. On failure,
    // compare_exchange_weak reloads current, and the loop stops once another thread has moved it
    // higher. For example, 50 becomes 3421500, and the next insert uses 3421501.
    while (current < first && !orderRef_.compare_exchange_weak(current, first)) {
    }
    // The administrator's name comes with the investor query (answered by
    // the library itself); the login completes with its answer.
    CThostFtdcQryInvestorField query;
    std::memset(&query, 0, sizeof query);
    CopyText(query.InvestorID, config_.account);
    // Stays -1 when api_ is null, so the login then completes without an investor name.
    int result = -1;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before the request goes out, so the answer can be matched by its id whenever it
        // arrives.
        investorRequest_ = NextRequestId();
    }
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        if (api_ != nullptr) {
            result = api_->ReqQryInvestor(&query, investorRequest_);
        }
    }
    // A send that fails completes the login at once, keeping whatever investorName_ held.
    if (result != 0) {
        CompleteLogin();
    }
}

// Reads the whole file, which is empty when missing, lets orderNumbers_ merge it with this session
// for the trade date, and writes the result back; only the merge runs under mutex_.
void TraderSession::RememberOwnSession(int frontId, int sessionId) {
    const std::string path = config_.flowPath + kOwnSessionsFile;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream earlier;
    earlier << in.rdbuf();
    in.close();
    std::string text;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        orderNumbers_.ReadSessions(earlier.str(), tradeDate_);
        orderNumbers_.AddOwnSession(frontId, sessionId);
        text = orderNumbers_.SessionsText(tradeDate_);
    }
    ReplaceFileContent(path, text);
}

void TraderSession::OnRspQryInvestor(CThostFtdcInvestorField* pInvestor,
                                     CThostFtdcRspInfoField* /*pRspInfo*/, int nRequestID,
                                     bool /*bIsLast*/) {
    if (stopping_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Answers to other requests are ignored; resetting the id to 0 lets only the first
        // matching answer complete the login.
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

// Every completion reports CONNECTED; only the first ever login also posts the investor event, so
// reconnects report the connection alone.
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
    // The summary travels as a temporary file; the event carries its path, limited to
    // kLongPathLength.
    CopyText(event.tempPath, WriteTempFile("qbl", summary, kLongPathLength));
    poster_.PostCopy(BRIDGE_EV_INVESTOR, 0, event);
}

void TraderSession::FailLogin(std::string_view text) {
    // Runs at most once; after an earlier login it reports an error and a disconnect, and fails
    // pending requests only if the session was still logged in.
    if (loginFailed_.exchange(true)) {
        return;
    }
    const bool wasLoggedIn = loggedIn_.exchange(false);
    if (everLoggedIn_) {
        poster_.PostText(BRIDGE_EV_ERROR_TEXT, 1, text);
        // A refused login after a reconnect ends the session.
        if (wasLoggedIn) {
            FailAllPending(text);
        }
        poster_.PostValue(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_DISCONNECTED);
        return;
    }
    // The failed login first, the service's words last: the login dialog
    // keeps the last text it is given.
    poster_.PostText(BRIDGE_EV_INVESTOR, 1, text);
    poster_.PostText(BRIDGE_EV_ERROR_TEXT, 1, text);
}

}  // namespace tradebridge
