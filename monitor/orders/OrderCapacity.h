#pragma once
// How many lots an account can open with its available funds, for the order
// panels: the order price by the price text, the margin and commission of
// one lot, and the single-side product rule.
#include "ledger/LedgerContext.h"
#include "model/KernelSettings.h"

struct OpenableLots {
    int buy = 0;
    int sell = 0;
};

// An account rate block whose margin values are all 0 is not known yet, nor
// a commission block whose values are all 0.
bool MarginRatesKnown(const RateBlock& rates);
bool CommissionRatesKnown(const CommissionBlock& rates);

// Both 0 unless the instrument is in the desk's and the account's tables and
// the account's margin rates of the default hedge and its commission rates
// are known.
OpenableLots OpenableVolume(const LedgerContext& context, const AccountNode& account,
                            const char* instrument, const wchar_t* priceText,
                            const KernelSettings& settings);
