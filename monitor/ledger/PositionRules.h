#pragma once
// Positions and position details kept current between queries: the
// conversion of the bridge's positions (today's and earlier parts where the
// exchange keeps them apart), trades applied to details and positions,
// combination positions from combination legs, the volumes frozen by pending
// close orders, average traded prices and profits.
#include "ledger/LedgerContext.h"
#include "ledger/PendingOrders.h"

struct TodayShare {
    int volume = 0;
    double average = 0;
};

// What is left of today's opening trades of the side: mode 1 consumes them by
// the close-today trades, mode 0 by what the position volume does not cover.
TodayShare TodayPart(const RecordList<TradeRecord>& trades, const char* instrument, char side,
                     char hedge, int mode, int positionVolume);

// Stores the bridge's position (one record, or an earlier and a today record);
// false when an append failed.
bool ConvertPosition(const LedgerContext& context, AccountNode& account,
                     const PositionEvent& event);

// Applies a single-position answer; the index of the updated position, or -1
// when the answer does not match the stored volumes.
int ApplySinglePosition(const LedgerContext& context, AccountNode& account,
                        const PositionEvent& event);

struct TradeEffect {
    int position = -1;  // index of the changed position after sorting, -1 when removed/none
    bool detailsChanged = false;
    bool appendFailed = false;
};

// Applies a stored trade to the details (when the kernel keeps them) and to
// the positions; refreshes the margins of the touched positions. owner: for a
// main account's copy of a sub-account's trade, that sub-account (its close
// takes the details the sub-account holds, as the service's does); else null.
TradeEffect ApplyTradeToPositions(const LedgerContext& context, AccountNode& account,
                                  const TradeRecord& trade, const AccountNode* owner = nullptr);

// Averages of a position from its details (kernel-kept details only); true
// when they were taken.
bool AveragesFromDetails(const LedgerContext& context, const AccountNode& account,
                         PositionRecord* position);

// Funds close profits from the details (a main account adds and clears them).
void CloseProfitsFromDetails(AccountNode& account);

// Each position's volume held by pending close orders, recomputed from
// scratch; pending: the account's kept-up pending orders, null scans every order.
void UpdateFrozenClose(const LedgerContext& context, AccountNode& account,
                       const PendingOrders* pending = nullptr);

// Σ(volume × price) / Σ volume of the order's trades of its direction; 0 without.
double OrderAveragePrice(const AccountNode& account, const OrderRecord& order);

// The price positions are marked at: the last price, before the first trade
// the pre-settlement price; 0 without a quote.
double MarkPrice(const ContractRecord* quoted);

// Floating and position profits of the positions of instrument (null: all)
// and their sums in the funds; true when the funds' position profit changed.
bool UpdateProfits(const LedgerContext& context, AccountNode& account, const char* instrument);
// The same for one instrument whose mark price (the desk's quote's MarkPrice)
// and the account contract's volume multiple the caller already knows: a
// pushed quote marks every holder without looking either up again.
bool UpdateProfitsAt(const LedgerContext& context, AccountNode& account, const char* instrument,
                     double markPrice, int volumeMultiple);

// The combination positions rebuilt from the combination legs among the details.
void BuildCombinationPositions(const LedgerContext& context, AccountNode& account);

// A combination detail answer completes the matching plain leg detail
// (splitting it when the answer holds fewer lots); false when a split failed.
bool MergeCombinationDetails(const LedgerContext& context, AccountNode& account,
                             const PositionDetailRecord& event);
// End of the combination detail answers: sorted details, exempt flags by the
// larger-margin rule, combination positions rebuilt.
void FinishCombinationDetails(const LedgerContext& context, AccountNode& account);

// Margins of the positions (all, or those of instrument) from their details.
void RefreshPositionMargins(const LedgerContext& context, AccountNode& account,
                            const char* instrument);
