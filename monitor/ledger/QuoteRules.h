#pragma once
// Quotes stored in their contracts: the change bits the windows redraw by,
// the five-value histories, the tick volume, the missing average price, and
// the quote of a combination derived from its legs.
#include "ledger/LedgerContext.h"

// Change bits of KernelNotify 28.
constexpr int kQuoteLastChanged = 1;
constexpr int kQuoteVolumeGrew = 2;
constexpr int kQuoteBidChanged = 4;
constexpr int kQuoteAskChanged = 8;

// Stores a plain contract's quote; its change bits.
int ApplyQuote(ContractRecord* contract, const QuoteRecord& quote);

// Turnover / volume / multiple when the quote has no average price (the
// multiple counts as 1 on CZCE, whose turnover is per unit).
void FillAveragePrice(const ContractRecord& contract, QuoteRecord* quote);

// The combination's quote from its legs' quotes and its own book
// (comboQuote: bid, bid volume, ask, ask volume); its change bits.
int CombinationQuote(ContractRecord* combination, const QuoteRecord& first,
                     const QuoteRecord& second);
