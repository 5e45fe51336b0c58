#pragma once
// A main account's single-side products as the service books them. The
// service keeps a main account as the sum of its sub-accounts, and each
// sub-account pays a single-side product on its own larger side; the main
// account's own positions would pay only the larger side of their sum, which
// is less whenever its sub-accounts hold opposite sides.
#include "ledger/LedgerContext.h"

// What the service's rule adds to the plain one (all 0 when the two agree):
// to the margin, to the margin with the pending open orders, and to the long
// and short margin sums.
struct SingleSideAdjustment {
    double held = 0;
    double withPending = 0;
    double longSum = 0;
    double shortSum = 0;
};

// For a main account whose desk knows its sub-accounts (LedgerMarket::
// SubAccounts), summed over its single-side products held or pending on both
// sides: each sub-account on the desk is charged on its own larger side, and
// what the main account holds beyond them (sub-accounts of other desks) as
// one more account. Nothing for a sub-account.
SingleSideAdjustment MainAccountSingleSide(const LedgerContext& context,
                                           const AccountNode& account);
