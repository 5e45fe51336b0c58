#pragma once
// The load after login and the refresh: one long chain of bridge queries in
// which the end marker of each step starts the next one. Groups, group
// accounts, main accounts, contracts (through the contract cache file),
// quotes, then per account orders, trades, positions, details, combination
// details and funds, then the trading parameters and the missing rates. The
// refresh runs the same chain from the orders to the funds.
//
// While the initial load runs, progress goes to the top window as
// KernelNotify 0 and a failure as KernelNotify 1 (which ends the load);
// afterwards failures are shown in message boxes.
#include <cstdint>
#include <set>
#include <string>

#include "BridgeAbi.h"
#include "bridge/BridgeRecord.h"
#include "kernel/ContractCache.h"
#include "kernel/TradeLogWriter.h"
#include "ledger/AnswersToCome.h"
#include "model/AccountNode.h"

class TradingKernel;

enum class LoadStep {
    None,
    Groups,
    GroupAccounts,
    MainAccounts,
    Contracts,
    Quotes,
    Orders,
    Trades,
    Positions,
    Details,
    CombinationDetails,
    Funds,
    TradingParams,
    Rates,
};

class LoadChain {
  public:
    // Per-account queries of one step sent ahead of their answers: the round
    // trips overlap instead of adding up. The answers still come back one
    // account after the other.
    static constexpr int kQueriesInFlight = 8;

    explicit LoadChain(TradingKernel& kernel) : kernel_(kernel) {}
    LoadChain(const LoadChain&) = delete;
    LoadChain& operator=(const LoadChain&) = delete;

    // BridgeEvent handlers of the chain's kinds: channel != 0 is the bridge's
    // failure report, a null record the end marker of a step.
    void OnInvestor(int channel, BridgeRecord& record);
    void OnGroup(int channel, const BridgeRecord& record);
    void OnGroupAccount(int channel, const BridgeRecord& record);
    void OnMainAccount(int channel, const BridgeRecord& record);
    void OnContract(int channel, const BridgeRecord& record);
    void OnQuote(int channel, const BridgeRecord& record);
    void OnOrder(int channel, const BridgeRecord& record);
    void OnTrade(int channel, const BridgeRecord& record);
    void OnPosition(int channel, const BridgeRecord& record);
    void OnDetail(int channel, const BridgeRecord& record);
    void OnCombinationDetail(int channel, const BridgeRecord& record);
    void OnFunds(int channel, const BridgeRecord& record);
    void OnTradingParams(int channel, const BridgeRecord& record);
    void OnMarginRate(int channel, const BridgeRecord& record);
    void OnCommissionRate(int channel, const BridgeRecord& record);

    // The user's refresh (and the one after a reconnect): false when refused.
    bool Refresh();
    // Funds of one account, outside the chain; false when not sent.
    bool QueryFunds(const AccountNode* account);

    // An order or trade of the instrument returned for an account after the
    // load: the rates its table lacks for it are asked, once (the load asked
    // only those its records named then; the sub-accounts trade from their own
    // terminals and a main account has no order entry at all). The answers
    // charge the account's records again. Nothing is shown; a query the bridge
    // refuses is tried again at the next return.
    void AskMissingRates(AccountNode& account, const char* instrument, char hedge);

    // While a load or refresh reloads the lists: which of the account's
    // answers are still to come, and so already carry a trade returned now.
    AnswersToCome AnswersPending(const AccountNode& account) const;
    // An order or trade return was stored while the lists are being reloaded:
    // the answers still to come are checked for records already held.
    void NoteLiveReturn();

    // Forgets a load or refresh under way (the session ended).
    void Stop();

    bool Loading() const { return loading_; }
    LoadStep Step() const { return step_; }

  private:
    int AccountCount() const;
    AccountNode* AccountAt(int position) const;
    // The oldest account of the step whose answer has not ended: answers come
    // back in the order the queries went out, so an end marker is its.
    AccountNode* Current() const { return AccountAt(finished_); }
    // The account of a record's header; null (and the load failed with the
    // step's text) when it is not known.
    AccountNode* RecordAccount(const AccountHeader& header, const wchar_t* unknownText);

    void Progress(const std::string& text);
    void Fail(const std::string& text);
    void FailQuery(const wchar_t* format, int error);
    // The bridge's failure report of a step: its text, else the memory text.
    void FailEvent(const BridgeRecord& record, const wchar_t* memoryText);
    // A record of the step could not be stored: the log record and the warning, once per step.
    void ReportSaveFailure(int bit, ShortageList list, const wchar_t* warning);

    void QueryGroupAccounts();
    void QueryMainAccounts();
    // Starts a per-account step with its first accounts.
    void Begin(LoadStep step);
    // Keeps up to kQueriesInFlight accounts of the step asked; false when a
    // query failed (the chain has then stopped).
    bool IssueMore();
    // Asks one account of the step; false when the query failed.
    bool Issue(int position);
    // The step's end for the current account: more accounts, or the next step.
    void Next();
    bool ChainContinues() const;
    void BeginQuotes();
    void BeginTradingParams();
    void RunRateCompletion();
    // 1 = a rate query sent, 0 = nothing missing, -1 = the query failed.
    int AskMissingRate(AccountNode& account);
    // The contract whose rate (margin of the hedge, or commission) the
    // account's record of the instrument lacks and that was not asked yet: the
    // instrument's own, or a leg's for a combination; null when none.
    const ContractRecord* LackingRate(const AccountNode& account, const char* instrument,
                                      char hedge, bool margin) const;
    // Asks the rate and notes it as asked; the bridge's error number.
    int SendRateQuery(AccountNode& account, const ContractRecord& contract, char hedge,
                      bool margin);
    // A rate answer of the load arrived: the completion goes on, and the load
    // ends once nothing is missing and no answer is outstanding.
    void RateAnswered();
    void Complete();

    TradingKernel& kernel_;
    LoadStep step_ = LoadStep::None;
    bool loading_ = false;
    // Per-account steps: accounts asked, and accounts whose answer has ended.
    int issued_ = 0;
    int finished_ = 0;
    int32_t tradeDate_ = 0;
    char tradeDateText_[BRIDGE_TRADE_DATE_SIZE + 7] = {};
    int reportedFailures_ = 0;
    ContractCacheWriter cache_;
    AccountNode* cacheAccount_ = nullptr;
    int receivedContracts_ = 0;
    // Rates asked during this load; an answer of zeros is not asked again.
    std::set<std::string> askedRates_;
    // Rate queries of the load's completion not answered yet.
    int ratesOutstanding_ = 0;
    // Order or trade returns stored since the lists were emptied for this
    // load or refresh.
    int liveReturns_ = 0;
};
