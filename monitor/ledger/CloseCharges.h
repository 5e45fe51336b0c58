#pragma once
// The commission of the day's closes where the exchange does not keep today's
// positions apart: the service charges the lots a close takes from today's
// opens at the close-today rates and the others at the close rates, and it
// closes the earlier lots first. A trade says nothing of which lots it took;
// the day's trades and the lots held now tell it.
#include "ledger/LedgerContext.h"

// Charges every such close of the account again by the lots it took: the
// lots held before the day (the position now, less the day's opens, plus
// its closes) go first, then today's, in the order the trades arrived. A
// main account's copy takes the commission of its sub-account's trade when
// the desk holds that sub-account (the service sums its sub-accounts);
// other copies keep what they were charged.
void ChargeClosesByLots(const LedgerContext& context, AccountNode& account);
