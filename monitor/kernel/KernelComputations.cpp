/*
 * Base forms of the load chain's hooks, which keep the bridge's values. They only fix a trade's
 * instrument spelling, fill a quote's missing average price and store positions unsplit. The
 * end-of-step hooks do nothing, except that the funds hook posts a notify to the windows.
 */
#include "kernel/KernelComputations.h"

#include <cstring>

#include "WindowMessages.h"

void KernelComputations::NormalizeTrade(AccountNode& account, TradeRecord& trade) {
    const ContractRecord* contract = FindContract(account, trade.instrument);
    if (contract != nullptr) {
        // The stored trade takes the contract table's spelling of the instrument; an unknown
        // instrument keeps its own.
        std::memcpy(trade.instrument, contract->instrument, sizeof trade.instrument);
    }
}

void KernelComputations::StoreQuote(ContractRecord& contract, const QuoteRecord& quote) {
    contract.quote = quote;
    QuoteRecord& stored = contract.quote;
    if (stored.average == 0 && stored.volume > 0) {
        const bool czce = std::strncmp(contract.exchange, "CZCE", sizeof contract.exchange) == 0;
        // The multiple is 1 for CZCE and for a contract with no positive multiple. Example:
        // turnover 2,000,000, volume 10 and multiple 10 give 20,000, which is stored as 20,000,000
        // after the ×1000. The +0.001 keeps a value just under a whole number from truncating one
        // lower.
        const double multiple =
            czce || contract.volumeMultiple <= 0 ? 1.0 : contract.volumeMultiple;
        stored.average =
            static_cast<int32_t>(stored.turnover / stored.volume / multiple * 1000 + 0.001);
    }
}

bool KernelComputations::ConvertPosition(AccountNode& account, const PositionEvent& event) {
    // A zero or negative volume stores nothing but still counts as success.
    if (event.volume < 1) {
        return true;
    }
    PositionRecord* position = account.positions.AppendZeroed();
    if (position == nullptr) {
        return false;
    }
    // The event's spelling is copied first, so the record is named even when the contract is
    // unknown.
    std::memcpy(position->instrument, event.instrument, sizeof event.instrument);
    const ContractRecord* contract = FindContract(account, event.instrument);
    if (contract != nullptr) {
        std::memcpy(position->instrument, contract->instrument, sizeof contract->instrument);
    }
    position->direction = event.direction;
    position->hedge = event.hedge;
    position->volume = event.volume;
    position->openAverage = event.value56;
    position->holdingAverage = event.value64;
    position->openAverageAtReceipt = event.value56;
    position->holdingAverageAtReceipt = event.value64;
    return true;
}

void KernelComputations::MergeCombinationDetail(AccountNode&, const PositionDetailRecord&) {}
void KernelComputations::OrdersLoaded(AccountNode&) {}
void KernelComputations::TradesLoaded(AccountNode&) {}
void KernelComputations::PositionsLoaded(AccountNode&) {}
void KernelComputations::DetailsLoaded(AccountNode&) {}
void KernelComputations::CombinationDetailsLoaded(AccountNode&) {}

void KernelComputations::FundsLoaded(AccountNode& account) {
    sink_.PostNotify(account.id != 0 ? kNotifySubAccount : kNotifyMainAccount, account.index, 0);
}

void KernelComputations::RatesStored(AccountNode&, const char*, bool, char) {}

void KernelComputations::TradingParamsChanged(const char (&)[3]) {}
