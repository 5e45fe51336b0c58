// The bridge's CTP client: one trader API object of the trading library,
// logged in with the administrator's account. Kernel calls become requests;
// answers and pushed notifications become BridgeEvent records posted to the
// sink. Callbacks arrive on the library's threads; the session only converts,
// copies and posts, so the kernel's data stays with its own thread.
// The members are defined by concern: TraderSession.cpp (start, stop, state),
// SessionRequests.cpp, SessionLogin.cpp, SessionTicker.cpp, SessionQueries.cpp,
// SessionOrders.cpp, SessionAnswers.cpp and SessionNotices.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BridgeAbi.h"
#include "BridgeRecords.h"
#include "EventSink.h"
#include "Exchanges.h"
#include "MarketStates.h"
#include "OrderNumbers.h"
#include "Platform.h"
#include "QuoteBook.h"
#include "ThostFtdcTraderApi.h"

namespace tradebridge {

struct SessionConfig {
    std::vector<std::string> fronts;  // front addresses for the trading library
    int serverIndex = 0;              // reported with the connecting event
    std::string flowPath;             // the library's flow directory, ending in a separator
    std::string account;
    std::string password;
    std::string dynamicPassword;
    std::string productInfo;  // client version text
    int quotePollMs = 500;
    int loginTimeoutMs = 30000;
    int queryTimeoutMs = 60000;  // a query unanswered this long fails
};

class TraderSession final : public CThostFtdcTraderSpi {
  public:
    TraderSession(EventSink& sink, Exchanges& exchanges, QuoteBook& quotes, SessionConfig config);
    ~TraderSession();
    TraderSession(const TraderSession&) = delete;
    TraderSession& operator=(const TraderSession&) = delete;

    // Creates the API object, registers the fronts and starts connecting.
    // False when the API object could not be made.
    bool Start();
    // Ends the connection and the threads; no event is posted afterwards.
    void Stop();

    bool LoggedIn() const { return loggedIn_.load(); }
    // Whether a refresh may start: logged in, and no query of the kinds a
    // refresh asks for is waiting for its answer.
    bool Ready() const;
    // Trade date "yyyymmdd" (buffer of BRIDGE_TRADE_DATE_SIZE), returned as an integer.
    int TradeDate(char* buffer) const;
    // -1 before the login.
    int Investor(char* name, char* identifier) const;

    // Kernel operations (0 = sent, else a BRIDGE_ERR_ number).
    int QueryGroups();
    int QueryGroupAccounts();
    int QueryMainAccounts();
    int QueryContract(int accountId, const char* accountCode);
    int QueryQuote();
    int QueryOrder(int accountId, const char* accountCode);
    int QueryTrade(int accountId, const char* accountCode);
    int QueryPosition(int accountId, const char* accountCode);
    int QuerySinglePosition(int accountId, const char* accountCode, const char* instrument,
                            char direction, char hedge);
    int QueryDetail(int accountId, const char* accountCode);
    int QueryCombinedDetail(int accountId, const char* accountCode);
    int QueryFunds(int accountId, const char* accountCode);
    int QueryTradingParams();
    int QueryMarginRate(int accountId, const char* accountCode, const char* instrument, char hedge);
    int QueryCommissionRate(int accountId, const char* accountCode, const char* instrument);
    int QueryMaxVolume(int accountId, const char* instrument, double price, char direction,
                       char offset, char hedge);
    // kind: BRIDGE_STATEMENT_DAILY (date yyyymmdd) or BRIDGE_STATEMENT_MONTHLY (month yyyymm).
    int QuerySettlement(int accountId, const char* accountCode, const char* date, int kind);
    int InsertOrder(int accountId, const char* instrument, const char* exchange, double price,
                    int volume, char direction, char offset, char hedge, char priceType,
                    int* orderNumber, char* text);
    int CancelOrder(const OrderRecord& order);
    int PatchPosition(int accountId, const char* instrument, double price, int volume,
                      char direction, char offset, char hedge, double baseCommission,
                      double extraCommission);

    // CThostFtdcTraderSpi
    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin,
                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pRspInfo,
                          int nRequestID, bool bIsLast) override;
    void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                          int nRequestID, bool bIsLast) override;
    void OnRspOrderPatch(CThostFtdcInputPatchOrderField* pInputPatchOrder,
                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField* pQueryMaxOrderVolume,
                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) override;
    void OnRspQryGroups(CThostFtdcGroupField* pGroup, CThostFtdcRspInfoField* pRspInfo,
                        int nRequestID, bool bIsLast) override;
    void OnRspQryGroupAccounts(CThostFtdcGroupAccountField* pGroupAccount,
                               CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) override;
    void OnRspQryMainAccounts(CThostFtdcMainAccountField* pMainAccount,
                              CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                              bool bIsLast) override;
    void OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo,
                       int nRequestID, bool bIsLast) override;
    void OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo,
                       int nRequestID, bool bIsLast) override;
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) override;
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                bool bIsLast) override;
    void OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                      bool bIsLast) override;
    void OnRspQryInstrumentCommissionRate(
        CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument,
                            CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                            bool bIsLast) override;
    void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                 bool bIsLast) override;
    void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                bool bIsLast) override;
    void OnRspQryInvestorPositionDetail(
        CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQryInvestorPositionCombineDetail(
        CThostFtdcInvestorPositionCombineDetailField* pInvestorPositionCombineDetail,
        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQryBrokerTradingParams(CThostFtdcBrokerTradingParamsField* pBrokerTradingParams,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                     bool bIsLast) override;
    void OnRtnOrder(CThostFtdcOrderField* pOrder) override;
    void OnRtnTrade(CThostFtdcTradeField* pTrade) override;
    void OnRtnRiskRecord(CThostFtdcRiskRecordField* pRiskRecord) override;
    void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) override;
    void OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* pTradingNoticeInfo) override;
    void OnRtnGroupAccount(CThostFtdcGroupAccountField* pGroupAccount) override;
    void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) override;
    void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) override;

  private:
    // A query waiting for its answers.
    struct Pending {
        int kind = 0;  // event kind of the answers
        AccountRef account;
        int accountId = 0;
        bool quotePoll = false;   // the poller's own market-data request
        uint32_t activeTick = 0;  // when sent, then when its last answer came
        bool answered = false;    // a record came before the last answer
        char direction = 0;       // single position: the side asked for
        char hedge = 0;
        PositionMerger positions;
        std::string text;                                        // settlement pieces joined
        std::vector<std::pair<std::string, std::string>> rates;  // contracts: rate lists
        std::vector<std::string> mainAccounts;                   // group accounts: main codes seen
        std::set<std::string> listedMains;  // group accounts: main accounts listed themselves
    };
    // An order this session sent, for its refusal.
    struct SentOrder {
        AccountHeader account;
        std::string exchange;
    };

    int NextRequestId() { return ++requestId_; }
    // Registers the pending query, sends with send(requestId); on failure
    // forgets it again and returns the error.
    template <typename Send>
    int Issue(Pending pending, Send send);
    // Takes the pending query of requestId out when last (or when asked).
    // Every answer counts as a sign of life of its query (the time-out).
    bool FindPending(int requestId, bool take, Pending* out);
    // Runs fn on the pending entry under the lock, marking it answered; false when unknown.
    template <typename Fn>
    bool WithPending(int requestId, Fn fn);
    // The answer's failure, when there is one: posts it on the failure channel
    // of the query's kind and forgets the query. True when it was a failure.
    bool HandleFailure(int requestId, CThostFtdcRspInfoField* info);
    void PostFailure(const Pending& pending, std::string_view text);
    void FailAllPending(std::string_view text);
    // A query whose answer must carry a record ended without one: its failure,
    // so that nothing waits for it.
    void FailWithoutRecord(const Pending& pending);
    // The answer of a query with a list of records: post(record, pending)
    // for each record, the end marker of kind after the last answer.
    template <typename Record, typename Post>
    void AnswerList(int requestId, CThostFtdcRspInfoField* info, bool last, const Record* record,
                    int kind, Post post);
    // A funds record with the path of its text file in front (kind 10).
    void PostFunds(const CThostFtdcTradingAccountField& source, const AccountHeader& account);
    // The answer of a query that is answered by one record (rates, order
    // limits, trading parameters): post(record, pending) for a record, the
    // failure when the answer ends without any.
    template <typename Record, typename Post>
    void AnswerOneRecord(int requestId, CThostFtdcRspInfoField* info, bool last,
                         const Record* record, Post post);
    // Fails the queries that waited longer than the query time-out for an answer.
    void FailExpiredPending(uint32_t now);
    int SendResult(int result) const;
    // Keeps the contracts' rates of an account's contract answer for the
    // library's rate file; FlushRateFile writes the file when rates changed
    // since it was last written (before a rate query, the file's only reader).
    void KeepRates(const Pending& pending);
    void FlushRateFile();
    void SendLogin();
    // Adds the login's session to this client's own ones, kept with the
    // earlier ones of the trade day in the flow directory.
    void RememberOwnSession(int frontId, int sessionId);
    void CompleteLogin();
    void FailLogin(std::string_view text);
    void Tick();
    void PollQuotes();
    void RunTicker();
    int QueryAccountRecords(int kind, int accountId, const char* accountCode);
    // Order numbers of converted records whose account header is set (OrderNumbers).
    void NumberOrder(const CThostFtdcOrderField& source, OrderRecord* order);
    void NumberTrade(const CThostFtdcTradeField& source, TradeRecord* trade);

    EventSink& sink_;
    EventPoster poster_;
    Exchanges& exchanges_;
    QuoteBook& quotes_;
    const SessionConfig config_;

    CThostFtdcTraderApi* api_ = nullptr;
    std::mutex sendMutex_;  // one request at a time on the connection
    std::atomic<int> requestId_{0};
    std::atomic<int> orderRef_{0};
    std::atomic<int> tradeSequence_{0};

    mutable std::mutex mutex_;  // guards everything below
    std::map<int, Pending> pending_;
    std::map<int, int> cancels_;                   // request id -> order number
    std::map<std::string, SentOrder> sentOrders_;  // order reference -> order
    OrderNumbers orderNumbers_;
    std::map<std::string, std::string> mainOfSub_;  // sub-account -> main account
    std::set<std::string> mainCodes_;               // main accounts of the group accounts
    std::map<std::string, std::map<std::string, std::string>> rateSections_;
    bool rateFileStale_ = false;  // rateSections_ changed since the file was written
    std::string tradeDate_;
    std::string userId_;
    std::string investorName_;
    std::string loginTime_;
    std::string systemName_;
    MarketStates markets_;
    int pollsOutstanding_ = 0;

    std::atomic<bool> loggedIn_{false};
    std::atomic<bool> everLoggedIn_{false};
    std::atomic<bool> loginFailed_{false};
    std::atomic<bool> stopping_{false};
    int investorRequest_ = 0;
    uint32_t startTick_ = 0;
    uint32_t lastPollTick_ = 0;

    std::mutex tickerMutex_;
    std::condition_variable tickerWake_;
    bool tickerStop_ = false;
    std::thread ticker_;
};

// Template members used by the request, query and answer files.
template <typename Send>
int TraderSession::Issue(Pending pending, Send send) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    const int requestId = NextRequestId();
    pending.activeTick = TickCount();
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

template <typename Fn>
bool TraderSession::WithPending(int requestId, Fn fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(requestId);
    if (it == pending_.end()) {
        return false;
    }
    it->second.activeTick = TickCount();
    fn(it->second);
    return true;
}

}  // namespace tradebridge
