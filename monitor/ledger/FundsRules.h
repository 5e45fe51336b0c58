#pragma once
// Funds of an account from its own records: commission, margins (with the
// single-side product rule), frozen amounts, equity, available funds and
// risk degree.
#include "ledger/LedgerContext.h"
#include "ledger/PendingOrders.h"

// Equity, available funds and risk degree from the other funds values.
void RecomputeFunds(const LedgerContext& context, FundsRecord* funds);

// Commission, margin, long and short margin sums and frozen amount from the
// trades, the positions' stored margins and the pending orders; then
// RecomputeFunds. Without the margin-rate query only RecomputeFunds runs.
// pending: the account's kept-up pending orders; null scans every order.
void RecomputeMargins(const LedgerContext& context, AccountNode& account,
                      const PendingOrders* pending = nullptr);

struct SideMargins {
    double longMargin = 0;
    double shortMargin = 0;
};

// Margins held and frozen by open orders, long and short, of a single-side product.
SideMargins ProductMargins(const LedgerContext& context, const AccountNode& account,
                           const char* productName);

// True for a contract whose product is charged on its larger side only.
inline bool IsSingleSide(const ContractRecord* contract) {
    return contract != nullptr && contract->secondClass == '1';
}
