#pragma once
// The lightning panel's book: twelve price cells (upper limit, asks 5..1,
// bids 1..5, lower limit) with the volumes of the ten book levels, each price
// with its colour code against the pre-settlement price. A quote with one
// level gets four more levels a tick apart, up to the limits. Plain C++, no
// window.
#include <cstdint>
#include <string>

#include "BridgeAbi.h"

constexpr int kBookCells = 12;
constexpr int kUpperLimitCell = 0;
constexpr int kLowerLimitCell = 11;
// Ask level 1..5 is cell 6 - level (5 .. 1); bid level 1..5 is cell 5 + level (6 .. 10).
constexpr int AskCell(int level) {
    return 6 - level;
}
constexpr int BidCell(int level) {
    return 5 + level;
}
// A double click on cells 0..5 (upper limit, asks) buys, on 6..11 sells.
constexpr char CellSide(int cell) {
    return cell <= 5 ? '0' : '1';
}

struct BookCell {
    bool present = false;     // a price is shown (and can be clicked)
    int32_t thousandths = 0;  // the price in thousandths
    char mood = 0;            // 'r' above, 'g' below, 'b' equal to the pre-settlement price
    std::wstring price;       // formatted with the contract's decimals, no code
    std::wstring volume;      // "%u" of a real level's volume, else empty
};

struct Book {
    BookCell cells[kBookCells];
};

// The book of the contract's quote. A level is shown when its price is not 0,
// or, for a combination (whose spread may be 0 or negative), when its volume
// is positive. The synthetic levels of a one-level quote stop at the limit
// and need a tick above 0; with no ask at all none is made up.
Book BuildBook(const ContractRecord& contract);

// "%.*f" of thousandths with the contract's decimals (0.0000001 added first,
// away from 0 for a negative price).
std::wstring FormatThousandths(int32_t thousandths, int decimals);

// A level of a quote is in the book when it has a price; a combination's
// spread may be 0 or negative, so there the volume tells.
bool LevelPresent(const QuoteLevel& level, bool combination);
// The contract's tick in thousandths (tick × 1000 + 0.1, truncated); 0 for
// a tick that is not above 0 or does not fit.
int32_t TickThousandths(const ContractRecord& contract);
