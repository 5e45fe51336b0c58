#pragma once
// The kernel's own computations at the steps of the load chain and the
// refresh: trades normalised and charged, quotes by the quote rules,
// positions split into today's and earlier parts, combination details
// merged, and after each step the frozen close volumes, average prices,
// margins, profits and funds that the live day keeps current afterwards.
#include "kernel/KernelComputations.h"

class TradingKernel;

class LiveComputations : public KernelComputations {
  public:
    explicit LiveComputations(TradingKernel& kernel);

    void NormalizeTrade(AccountNode& account, TradeRecord& trade) override;
    void StoreQuote(ContractRecord& contract, const QuoteRecord& quote) override;
    bool ConvertPosition(AccountNode& account, const PositionEvent& position) override;
    void MergeCombinationDetail(AccountNode& account, const PositionDetailRecord& detail) override;
    void OrdersLoaded(AccountNode& account) override;
    void TradesLoaded(AccountNode& account) override;
    void PositionsLoaded(AccountNode& account) override;
    void DetailsLoaded(AccountNode& account) override;
    void CombinationDetailsLoaded(AccountNode& account) override;
    void FundsLoaded(AccountNode& account) override;
    void RatesStored(AccountNode& account, const char* instrument, bool margins,
                     char hedge) override;
    void TradingParamsChanged(const char (&codes)[3]) override;

  private:
    bool IsSelected(const AccountNode& account) const;

    TradingKernel& kernel_;
};
