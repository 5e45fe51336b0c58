#pragma once
// Margins, frozen amounts and commissions of single records: a position
// detail, a pending order, a trade. Amounts are rounded to the cent, as the
// service books them.
#include "ledger/LedgerContext.h"

// Money rounded to the cent.
double Cents(double amount);

// The commission offset: close-today counts as close where the exchange does
// not keep today's positions apart.
char CommissionOffset(const LedgerContext& context, const ContractRecord& contract, char offset);

// Commission of volume lots at price with the contract's pair for the offset.
double CommissionOf(const ContractRecord& contract, char offset, double price, int volume);

// The price a margin of today is valued at by the margin price basis; own is
// the order's or the detail's own price. A basis whose quote price is still 0
// (no trade yet) falls back to the pre-settlement price, then to own.
double MarginPrice(const LedgerContext& context, const ContractRecord* quoted, double own);

// Margin of one lot of the side (long '2' / short '3') at price with the
// account's rates of the hedge.
double MarginPerLot(const ContractRecord& contract, char side, char hedge, double price);

// Writes the detail's margin: 0 when the instrument is unknown.
void DetailMargin(const LedgerContext& context, const AccountNode& account,
                  PositionDetailRecord* detail);

// Σ margins of the details with volume > 0, not exempt, of the position's
// instrument, side and hedge, and of its date kind (0 all, 2 today, other earlier).
double PositionMargin(const LedgerContext& context, const RecordList<PositionDetailRecord>& details,
                      const PositionRecord& position);

struct FrozenAmounts {
    double margin = 0;
    double commission = 0;
};

// What a pending order (status '1' or '3', at least one lot left) holds back.
// A combination order freezes the larger of its legs' margins and both legs'
// commissions, valued at the legs' pre-settlement prices.
FrozenAmounts OrderFrozen(const LedgerContext& context, const AccountNode& account,
                          const OrderRecord& order);
// The same with the order's contract (of the account's table) already looked
// up, and the market's contract with its quote when quoted is given (*quoted
// may be null: unknown); otherwise it is looked up where needed.
FrozenAmounts OrderFrozenOf(const LedgerContext& context, const AccountNode& account,
                            const OrderRecord& order, const ContractRecord* contract,
                            const ContractRecord* const* quoted = nullptr);

// Commission of a close of volume lots of which todayLots were opened today:
// those at the close-today rates, the others at the offset's (close-today
// for '3', else close).
double CloseCommission(const ContractRecord& contract, char offset, double price, int volume,
                       int todayLots);

// Commission of a trade with the account contract's pair for its offset.
double TradeCommission(const LedgerContext& context, const AccountNode& account,
                       const TradeRecord& trade);
