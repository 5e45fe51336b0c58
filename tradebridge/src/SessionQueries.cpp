// The kernel's queries as requests to the trading library.
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

namespace {

// A zeroed query record of one account (flag and investor set).
template <typename Query>
Query AccountQuery(const AccountRef& account) {
    // Zeroing first leaves every field not set below empty. Query must be a plain record with
    // AccountFlag and InvestorID members, as each library query struct used here is.
    Query query;
    std::memset(&query, 0, sizeof query);
    query.AccountFlag = account.flag;
    CopyText(query.InvestorID, account.investorId);
    return query;
}

}  // namespace

// Each query registers a Pending under a fresh request id through Issue, and its answers are
// matched back to it by that id. Before login, Issue refuses with BRIDGE_ERR_NOT_CONNECTED. Group
// queries carry only their kind.
int TraderSession::QueryGroups() {
    Pending pending;
    pending.kind = BRIDGE_EV_GROUP;
    // The [&] lambda is called inside Issue, under sendMutex_, before this function returns, so
    // its references to locals stay valid.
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
    // The account is resolved before anything is sent. When MakeAccountRef refuses the id and
    // code, BRIDGE_ERR_BAD_ARGUMENT comes back, no request number is used and nothing is
    // registered.
    if (!MakeAccountRef(accountId, accountCode, &pending.account)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    // The lambda reads this local copy, not pending: by the time Issue calls send, pending has
    // already been moved into Issue's parameter.
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQryInstrumentField>(account);
        return api_->ReqQryInstrument(&query, requestId);
    });
}

int TraderSession::QueryQuote() {
    Pending pending;
    pending.kind = BRIDGE_EV_QUOTE;
    return Issue(std::move(pending), [&](int requestId) {
        // Every field stays zero, so no instrument is named, unlike the poller's requests, which
        // name one instrument each.
        CThostFtdcQryDepthMarketDataField query;
        std::memset(&query, 0, sizeof query);
        return api_->ReqQryDepthMarketData(&query, requestId);
    });
}

// Shared body of the six account-record queries. kind is stored in Pending, so the answers are
// posted under it, and it also picks the library request below.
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
                auto query = AccountQuery<CThostFtdcQryOrderField>(account);
                return api_->ReqQryOrder(&query, requestId);
            }
            case BRIDGE_EV_TRADE: {
                auto query = AccountQuery<CThostFtdcQryTradeField>(account);
                return api_->ReqQryTrade(&query, requestId);
            }
            case BRIDGE_EV_POSITION: {
                auto query = AccountQuery<CThostFtdcQryInvestorPositionField>(account);
                return api_->ReqQryInvestorPosition(&query, requestId);
            }
            case BRIDGE_EV_DETAIL: {
                auto query = AccountQuery<CThostFtdcQryInvestorPositionDetailField>(account);
                return api_->ReqQryInvestorPositionDetail(&query, requestId);
            }
            case BRIDGE_EV_COMBINED_DETAIL: {
                auto query = AccountQuery<CThostFtdcQryInvestorPositionCombineDetailField>(account);
                return api_->ReqQryInvestorPositionCombineDetail(&query, requestId);
            }
            // BRIDGE_EV_FUNDS lands here, as does any kind not listed above: each such kind sends
            // a trading-account query.
            default: {
                auto query = AccountQuery<CThostFtdcQryTradingAccountField>(account);
                return api_->ReqQryTradingAccount(&query, requestId);
            }
        }
    });
}

// The six wrappers differ only in the kind they pass on.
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
    // Any direction other than '3' is stored as '2', so '0' or 0 both become '2'. The hedge goes
    // through HedgeCode, where anything but '2' or '3' becomes '1'.
    pending.direction = direction == '3' ? '3' : '2';
    pending.hedge = HedgeCode(hedge);
    // A null, empty or all-blank instrument is refused with BRIDGE_ERR_BAD_ARGUMENT, as is an
    // account MakeAccountRef does not accept. The fields already set in pending are then simply
    // dropped.
    if (!MakeAccountRef(accountId, accountCode, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQryInvestorPositionField>(account);
        // The instrument goes out trimmed, so a text with blanks or control bytes around it is
        // sent without them.
        CopyText(query.InstrumentID, Trim(instrument));
        return api_->ReqQryInvestorPosition(&query, requestId);
    });
}

// This query names the logged-in user rather than an account, so it has no arguments to check and
// is refused only by Issue.
int TraderSession::QueryTradingParams() {
    Pending pending;
    pending.kind = BRIDGE_EV_TRADING_PARAMS;
    // userId_ is among the members mutex_ guards, so it is copied under the lock. The lambda then
    // reads the copy without holding mutex_.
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
    // The flush comes before Issue so that the library reads the rates kept up to now. It runs
    // even when Issue then refuses with BRIDGE_ERR_NOT_CONNECTED.
    FlushRateFile();  // the library answers from it
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQryInstrumentMarginRateField>(account);
        CopyText(query.InstrumentID, Trim(instrument));
        // HedgeCode maps anything but '2' or '3' to '1'; e.g. a hedge of 0 sends '1'.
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
    // Same order as the margin query: the rate file is brought up to date before the request can
    // reach the library.
    FlushRateFile();  // the library answers from it
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQryInstrumentCommissionRateField>(account);
        CopyText(query.InstrumentID, Trim(instrument));
        return api_->ReqQryInstrumentCommissionRate(&query, requestId);
    });
}

int TraderSession::QueryMaxVolume(int accountId, const char* instrument, double /*price*/,
                                  char direction, char offset, char hedge) {
    Pending pending;
    pending.kind = BRIDGE_EV_MAX_VOLUME;
    pending.accountId = accountId;
    // Only an account id is taken here. The code is passed as nullptr, and ids of zero or below
    // are refused before MakeAccountRef is asked. The price argument is ignored.
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &pending.account) ||
        Trim(SafeText(instrument)).empty()) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQueryMaxOrderVolumeField>(account);
        CopyText(query.InstrumentID, Trim(instrument));
        // Direction '1' stays as it is and anything else becomes '0'. An empty offset becomes '0',
        // while any other offset passes through unchanged.
        query.Direction = direction == '1' ? '1' : '0';
        query.OffsetFlag = offset != '\0' ? offset : '0';
        query.HedgeFlag = HedgeCode(hedge);
        return api_->ReqQueryMaxOrderVolume(&query, requestId);
    });
}

int TraderSession::QuerySettlement(int accountId, const char* accountCode, const char* date,
                                   int kind) {
    Pending pending;
    pending.kind = BRIDGE_EV_SETTLEMENT;
    pending.accountId = accountId;
    std::string day;
    // day receives the statement date that StatementDay derives from date and kind. When it
    // refuses either of them, nothing is registered or sent.
    if (!MakeAccountRef(accountId, accountCode, &pending.account) ||
        !StatementDay(SafeText(date), kind, &day)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    const AccountRef account = pending.account;
    return Issue(std::move(pending), [&](int requestId) {
        auto query = AccountQuery<CThostFtdcQrySettlementInfoField>(account);
        CopyText(query.TradingDay, day);
        return api_->ReqQrySettlementInfo(&query, requestId);
    });
}

}  // namespace tradebridge
