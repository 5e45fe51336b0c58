#pragma once
// The one seam through which the load chain (and the refresh) hands what it
// received to the position, profit, margin and funds computations. Each
// method is called at the step named in its comment. This base keeps the
// bridge's values as they came; the computations replace it.
#include "BridgeAbi.h"
#include "model/AccountNode.h"
#include "model/MessageSink.h"

class KernelComputations {
  public:
    explicit KernelComputations(MessageSink& sink) : sink_(sink) {}
    virtual ~KernelComputations() = default;

    // Trade answer, before it is stored: instrument spelling, close-today and
    // commission. Base: the instrument's spelling of the contract table.
    virtual void NormalizeTrade(AccountNode& account, TradeRecord& trade);
    // Quote answer for a contract of the first sub-account. Base: the quote
    // is stored, a missing average price filled in.
    virtual void StoreQuote(ContractRecord& contract, const QuoteRecord& quote);
    // Position answer. Base: one record with the bridge's averages, not
    // split by date. False when a record could not be stored.
    virtual bool ConvertPosition(AccountNode& account, const PositionEvent& position);
    // Combination detail answer. Base: nothing to merge.
    virtual void MergeCombinationDetail(AccountNode& account, const PositionDetailRecord& detail);

    // End of an account's answers of each step (lists already sorted).
    virtual void OrdersLoaded(AccountNode& account);              // frozen close volumes
    virtual void TradesLoaded(AccountNode& account);              // average traded prices
    virtual void PositionsLoaded(AccountNode& account);           // profits, funds, frozen volumes
    virtual void DetailsLoaded(AccountNode& account);             // position margins
    virtual void CombinationDetailsLoaded(AccountNode& account);  // margins, combinations
    // The funds record replaced the account's funds. Base: the windows are
    // told that the account's funds changed.
    virtual void FundsLoaded(AccountNode& account);
    // A margin rate (of the hedge) or commission rate answer was stored in the
    // account's contract of the instrument. Base: nothing (the service's
    // figures stay).
    virtual void RatesStored(AccountNode& account, const char* instrument, bool margins,
                             char hedge);
    // The trading parameters changed: every account's funds again.
    virtual void TradingParamsChanged(const char (&codes)[3]);

  protected:
    MessageSink& sink_;
};
