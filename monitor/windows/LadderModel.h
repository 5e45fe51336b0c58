#pragma once
// The click-price ladder without a window: one row per tick from the upper
// limit down to the lower, the three cells of a row with their codes, what a
// quote changes, when the ladder may re-centre, and what a double click
// trades. Prices in thousandths. Plain C++.
#include <cstdint>
#include <string>
#include <vector>

#include "BridgeAbi.h"

struct LadderState {
    bool combination = false;  // the price 0 of a combination is a price like any other
    int decimals = 0;
    int32_t tick = 0;  // price tick * 1000 + 0.1, truncated
    int32_t preSettlement = 0;
    int32_t last = 0;
    int32_t lower = 0;
    int32_t upper = 0;
    QuoteLevel bids[5] = {};
    QuoteLevel asks[5] = {};
};

LadderState LadderStateOf(const ContractRecord& contract);

// Rows: (upper - lower) / tick + 1, 0 when negative; with a tick of 0 one
// row (the upper limit) that does not trade.
int LadderRowCount(const LadderState& state);
int32_t LadderRowPrice(const LadderState& state, int row);
// The row of a price (rounded to the nearest row), clamped into the ladder;
// -1 for an empty ladder.
int LadderRowOf(const LadderState& state, int32_t price);

enum LadderColumn { kLadderHidden = 0, kLadderBuy = 1, kLadderPrice = 2, kLadderSell = 3 };

// The list's cell text: column 1 the bid volume at the row's price ("%u"),
// column 3 the ask volume, column 2 the three codes (level marker 'f' lower
// limit, 'r' upper limit, 'a'..'e' bids, 'g'..'k' asks, 'n' none; 'b' last
// price else 'n'; the colour code 'b'/'r'/'g') and the price, or "nnb" at
// price 0 of a non-combination.
std::wstring LadderCell(const LadderState& state, int row, int column);
// The two-character label of a marker ("跌停", "涨停", "买一".."卖五", two blanks).
const wchar_t* LadderMarkerLabel(wchar_t marker);
// Whether the label is drawn in the buy colour (bids, upper limit, none) or the sell colour.
bool LadderMarkerInBuyColour(wchar_t marker);

// A quote for the ladder's contract: the rows to repaint (the old and the new
// row of each changed price or volume, no row twice) and whether the last
// price changed. *state takes the new values.
struct LadderChange {
    bool lastChanged = false;
    std::vector<int> rows;
};
LadderChange ApplyLadderQuote(LadderState* state, const QuoteRecord& quote);

// With centring on, the ladder scrolls the last price into view only while
// the pointer is off its rows and no mouse button is held; held back, it
// catches up when the pointer leaves.
class LadderCentring {
  public:
    // Switching it either way forgets a held-back centring (switching on
    // centres at once anyway).
    void SetEnabled(bool on) {
        enabled_ = on;
        owed_ = false;
    }
    bool Enabled() const { return enabled_; }
    void SetPointerOver(bool over) { pointerOver_ = over; }
    void SetButtonHeld(bool held) { buttonHeld_ = held; }
    // The last price moved: true when the ladder is to centre now.
    bool LastPriceMoved();
    // The pointer left or the button was released: true when a held-back
    // centring is due now.
    bool CatchUp();

  private:
    bool enabled_ = false;
    bool pointerOver_ = false;
    bool buttonHeld_ = false;
    bool owed_ = false;
};

// What a double click on a row would trade: direction '0' (buy column) or
// '1' (sell column), 0 for nothing: another column, the armed direction's
// other side, a ladder that does not trade (tick 0), a price of 0 on a
// non-combination, or a row whose price changed between the press and the
// release (pressPrice).
char LadderClickSide(const LadderState& state, bool combination, int row, int column, char armed,
                     int32_t pressPrice);
// The order's price text: "%.3f" of the price / 1000 + 0.000001.
std::string LadderPriceText(int32_t thousandths);
