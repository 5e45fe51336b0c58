/*
 * Overrides each KernelComputations hook by passing the account to the ledger rules through the
 * live events' shared LedgerContext. It then tells the windows and has the live day recompute the
 * account. List refresh notifies go only for the selected account, while PositionsChanged goes for
 * any account. The constructor copies the kernel's trading parameters into the context first, and
 * TradingParamsChanged repeats that before recomputing every account's funds.
 */
#include "kernel/LiveComputations.h"

#include <unordered_map>

#include "WindowMessages.h"
#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"
#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "ledger/QuoteRules.h"

namespace {

// Per order and direction, the sums of volume × price and of volume, for a volume-weighted average
// price.
struct TradedSum {
    double amount = 0;
    long long volume = 0;
};

}  // namespace

LiveComputations::LiveComputations(TradingKernel& kernel)
    : KernelComputations(kernel.Sink()), kernel_(kernel) {
    kernel_.Live().SetTradingParams(kernel_.tradingParams);
}

bool LiveComputations::IsSelected(const AccountNode& account) const {
    return kernel_.selectedAccount == &account;
}

void LiveComputations::NormalizeTrade(AccountNode& account, TradeRecord& trade) {
    ::NormalizeTrade(kernel_.Live().Context(), account, &trade);
}

void LiveComputations::StoreQuote(ContractRecord& contract, const QuoteRecord& quote) {
    // A combination's quote is built from its two legs' stored quotes in the first sub-account.
    // With no sub-accounts, or with either leg missing, it is stored as for a plain contract.
    if (contract.productClass == kCombinationClass && !kernel_.subAccounts.Empty()) {
        const AccountNode& desk = *kernel_.subAccounts[0];
        const ContractRecord* first = FindContract(desk, contract.leg1);
        const ContractRecord* second = FindContract(desk, contract.leg2);
        if (first != nullptr && second != nullptr) {
            // The combination's own best bid and ask are kept in comboQuote before
            // CombinationQuote works with the legs.
            contract.comboQuote[0] = quote.bids[0].price;
            contract.comboQuote[1] = quote.bids[0].volume;
            contract.comboQuote[2] = quote.asks[0].price;
            contract.comboQuote[3] = quote.asks[0].volume;
            CombinationQuote(&contract, first->quote, second->quote);
            return;
        }
    }
    ApplyQuote(&contract, quote);
}

bool LiveComputations::ConvertPosition(AccountNode& account, const PositionEvent& position) {
    return ::ConvertPosition(kernel_.Live().Context(), account, position);
}

void LiveComputations::MergeCombinationDetail(AccountNode& account,
                                              const PositionDetailRecord& detail) {
    MergeCombinationDetails(kernel_.Live().Context(), account, detail);
}

void LiveComputations::OrdersLoaded(AccountNode& account) {
    UpdateFrozenClose(kernel_.Live().Context(), account);
    sink_.PositionsChanged(account, nullptr);
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyPositions, kPositionsFrozen, -1);
    }
    kernel_.Live().Day().RecomputeAccount(account, 0);
}

void LiveComputations::TradesLoaded(AccountNode& account) {
    // One pass over the trades, then one over the orders.
    std::unordered_map<long long, TradedSum> sums;
    for (const TradeRecord& trade : account.trades) {
        // The key is order number × 256 plus the direction byte, so buy and sell trades of one
        // order number sum apart. Order 42 with direction '0' (48) gives 10752 + 48 = 10800.
        TradedSum& sum = sums[static_cast<long long>(trade.orderNumber) * 256 +
                              static_cast<unsigned char>(trade.direction)];
        sum.amount += static_cast<double>(trade.volume) * trade.price;
        sum.volume += trade.volume;
    }
    for (OrderRecord& order : account.orders) {
        auto found = sums.find(static_cast<long long>(order.orderNumber) * 256 +
                               static_cast<unsigned char>(order.direction));
        // Example: trades of 2 at 3500 and 3 at 3510 give 17530 / 5 = 3506. An order with no
        // trades gets 0.
        order.averagePrice = found != sums.end() && found->second.volume > 0
                                 ? found->second.amount / static_cast<double>(found->second.volume)
                                 : 0;
    }
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyOrders, 0, -1);
    }
}

void LiveComputations::PositionsLoaded(AccountNode& account) {
    LedgerContext& context = kernel_.Live().Context();
    UpdateFrozenClose(context, account);
    UpdateProfits(context, account, nullptr);
    // The day's holders are invalidated before the recompute, as LiveEvents::Handle does after a
    // change of load state.
    kernel_.Live().Day().InvalidateHolders();
    kernel_.Live().Day().RecomputeAccount(account, 0);
}

void LiveComputations::DetailsLoaded(AccountNode& account) {
    // The details keep the service's margins (the rates may still be coming);
    // the kernel's own are written when a trade changes a detail.
    RefreshPositionMargins(kernel_.Live().Context(), account, nullptr);
    sink_.PositionsChanged(account, nullptr);
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyPositions, kPositionsMargins, -1);
    }
    kernel_.Live().Day().RecomputeAccount(account, 0);
}

void LiveComputations::CombinationDetailsLoaded(AccountNode& account) {
    FinishCombinationDetails(kernel_.Live().Context(), account);
    sink_.PositionsChanged(account, nullptr);
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyPositions, kPositionsMargins, -1);
        sink_.SendNotify(kNotifyDetails, 0, -1);
        sink_.SendNotify(kNotifyCombinedPositions, 0, -1);
    }
    kernel_.Live().Day().RecomputeAccount(account, 0);
}

void LiveComputations::FundsLoaded(AccountNode& account) {
    // A main account's close profit grows by its details' close profits at each
    // close, which then clears them. The service's funds carry the close profit
    // of every close before them, so the details' are cleared here, or the next
    // close would count the day's earlier closes a second time.
    if (account.id == 0) {
        for (PositionDetailRecord& detail : account.details) {
            detail.closeProfitByDate = 0;
            detail.closeProfitByTrade = 0;
        }
    }
    // The service's funds, with the profits and funds of the kernel's own records.
    LedgerContext& context = kernel_.Live().Context();
    UpdateProfits(context, account, nullptr);
    // Profits are updated before the funds are recomputed, the same order OnSinglePosition uses.
    RecomputeFunds(context, &account.funds);
    kernel_.Live().Day().NotifyFunds(account, 0);
}

void LiveComputations::RatesStored(AccountNode& account, const char* instrument, bool margins,
                                   char hedge) {
    kernel_.Live().Day().OnRates(account, instrument, margins, hedge);
}

void LiveComputations::TradingParamsChanged(const char (&codes)[3]) {
    kernel_.Live().SetTradingParams(codes);
    LedgerContext& context = kernel_.Live().Context();
    // Sub-accounts first, then main accounts. Each gets its funds recomputed under the new
    // parameters and a NotifyFunds with 1.
    for (RecordList<AccountNode*>* list : {&kernel_.subAccounts, &kernel_.mainAccounts}) {
        for (AccountNode* account : *list) {
            RecomputeFunds(context, &account->funds);
            kernel_.Live().Day().NotifyFunds(*account, 1);
        }
    }
}
