/*
 * Builds the price ladder of one contract. Prices are integers in thousandths: row 0 is the upper
 * limit, and each row below it is one tick lower, down to the lower limit. LadderStateOf copies
 * limits, prices and five levels on each side. LadderCell turns a row into the texts of the buy,
 * price and sell columns; the price text starts with three letters that LadderMarkerLabel and
 * LadderMarkerInBuyColour read back. ApplyLadderQuote updates the state and lists the rows to
 * repaint. LadderCentring decides when a moved last price may recentre the view. LadderClickSide
 * tells which side a click ordered.
 */
#include "windows/LadderModel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "windows/OrderBook.h"

namespace {

// Must match the length of the quote's bid and ask arrays, since whole arrays are copied by this
// count.
constexpr int kLevels = 5;

const wchar_t* const kBidLabels[kLevels] = {L"买一", L"买二", L"买三", L"买四", L"买五"};
const wchar_t* const kAskLabels[kLevels] = {L"卖一", L"卖二", L"卖三", L"卖四", L"卖五"};

// The level (0..4) of the side whose price is the row's, else -1.
int LevelAt(const QuoteLevel (&levels)[kLevels], int32_t price, bool combination) {
    for (int i = 0; i < kLevels; ++i) {
        // A level counts only when LevelPresent accepts it for this kind of contract, not just
        // because the price matches.
        if (levels[i].price == price && LevelPresent(levels[i], combination)) {
            return i;
        }
    }
    return -1;
}

std::wstring Unsigned(int32_t volume) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%u", static_cast<unsigned>(volume));
    return text;
}

// Floor division, for the rows of prices above the upper limit.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    // Rounds towards minus infinity: FloorDiv(-3, 2) is -2, where plain division gives -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The row a price stands on, or -1 when it lies off the ladder.
int RowOnLadder(const LadderState& state, int32_t price) {
    // Unlike LadderRowOf, which clamps to the nearest end, a price off the ladder gives -1 here,
    // so no row is repainted for it.
    if (LadderRowCount(state) == 0 || price > state.upper) {
        return -1;
    }
    if (state.tick <= 0) {
        // A ladder without a tick has one row, which holds only the upper limit.
        return price == state.upper ? 0 : -1;
    }
    if (price < state.lower) {
        return -1;
    }
    return LadderRowOf(state, price);
}

void AddRow(std::vector<int>* rows, int row) {
    if (row >= 0 && std::find(rows->begin(), rows->end(), row) == rows->end()) {
        rows->push_back(row);
    }
}

// A price that moved repaints the row it left and the row it came to.
void Moved(const LadderState& state, int32_t before, int32_t after, std::vector<int>* rows) {
    AddRow(rows, RowOnLadder(state, before));
    AddRow(rows, RowOnLadder(state, after));
}

}  // namespace

LadderState LadderStateOf(const ContractRecord& contract) {
    LadderState state;
    const QuoteRecord& quote = contract.quote;
    // A productClass of '3' marks a combination, for which a zero price is shown like any other
    // price.
    state.combination = contract.productClass == '3';
    state.decimals = contract.priceDecimals;
    state.tick = TickThousandths(contract);
    state.preSettlement = quote.preSettlement;
    state.last = quote.last;
    state.lower = quote.lowerLimit;
    state.upper = quote.upperLimit;
    std::copy(quote.bids, quote.bids + kLevels, state.bids);
    std::copy(quote.asks, quote.asks + kLevels, state.asks);
    return state;
}

int LadderRowCount(const LadderState& state) {
    if (state.tick <= 0) {
        return 1;
    }
    if (state.upper < state.lower) {
        return 0;
    }
    // Example: upper 5000, lower 4000, tick 200 gives 6 rows; a huge span is capped at INT_MAX.
    const int64_t rows = (static_cast<int64_t>(state.upper) - state.lower) / state.tick + 1;
    return rows > INT_MAX ? INT_MAX : static_cast<int>(rows);
}

int32_t LadderRowPrice(const LadderState& state, int row) {
    const int64_t tick = state.tick > 0 ? state.tick : 0;
    // Computed in 64 bits and then clamped into int32, so rows far down a large ladder cannot
    // wrap.
    const int64_t price = static_cast<int64_t>(state.upper) - static_cast<int64_t>(row) * tick;
    if (price < INT32_MIN) {
        return INT32_MIN;
    }
    return price > INT32_MAX ? INT32_MAX : static_cast<int32_t>(price);
}

int LadderRowOf(const LadderState& state, int32_t price) {
    const int count = LadderRowCount(state);
    if (count == 0) {
        return -1;
    }
    if (state.tick <= 0) {
        return 0;
    }
    const int64_t distance = static_cast<int64_t>(state.upper) - price;
    // Rounds to the nearest row: upper 5000, tick 200, price 4890 gives (110 + 100) / 200 = 1, the
    // 4800 row. A price above upper gives a negative row, which is clamped to 0.
    const int64_t row = FloorDiv(distance + state.tick / 2, state.tick);
    if (row < 0) {
        return 0;
    }
    return row >= count ? count - 1 : static_cast<int>(row);
}

std::wstring LadderCell(const LadderState& state, int row, int column) {
    if (row < 0 || row >= LadderRowCount(state)) {
        return std::wstring();
    }
    const int32_t price = LadderRowPrice(state, row);
    switch (column) {
        case kLadderBuy: {
            const int level = LevelAt(state.bids, price, state.combination);
            return level < 0 ? std::wstring() : Unsigned(state.bids[level].volume);
        }
        case kLadderSell: {
            const int level = LevelAt(state.asks, price, state.combination);
            return level < 0 ? std::wstring() : Unsigned(state.asks[level].volume);
        }
        case kLadderPrice:
            break;
        default:
            return std::wstring();
    }
    // A zero price outside a combination shows only "nnb", with no number.
    if (price == 0 && !state.combination) {
        return L"nnb";
    }
    // The first letter: lower limit 'f', upper limit 'r', else the bid level from 'a', else the
    // ask level from 'g', else 'n'. The limits win over a level at the same price.
    wchar_t marker = L'n';
    if (price == state.lower) {
        marker = L'f';
    } else if (price == state.upper) {
        marker = L'r';
    } else {
        const int bid = LevelAt(state.bids, price, state.combination);
        const int ask = LevelAt(state.asks, price, state.combination);
        if (bid >= 0) {
            marker = static_cast<wchar_t>(L'a' + bid);
        } else if (ask >= 0) {
            marker = static_cast<wchar_t>(L'g' + ask);
        }
    }
    // The second letter is 'b' on the last price's row. The third is 'r' above, 'g' below or 'b'
    // equal to the previous settlement.
    const wchar_t last = price == state.last ? L'b' : L'n';
    wchar_t mood = L'b';
    if (price > state.preSettlement) {
        mood = L'r';
    } else if (price < state.preSettlement) {
        mood = L'g';
    }
    // Example: price 4800 as the second bid, last 4800, previous settlement 4600, one decimal
    // gives "bbr4.8".
    const int decimals = std::min(std::max(state.decimals, 0), 9);
    wchar_t number[48];
    std::swprintf(number, 48, L"%.*f", decimals, price / 1000.0);
    return std::wstring{marker, last, mood} + number;
}

const wchar_t* LadderMarkerLabel(wchar_t marker) {
    if (marker == L'f') {
        return L"跌停";
    }
    if (marker == L'r') {
        return L"涨停";
    }
    // Bid markers 'a' to 'e' and ask markers 'g' to 'k' index the five labels of their side.
    if (marker >= L'a' && marker <= L'e') {
        return kBidLabels[marker - L'a'];
    }
    if (marker >= L'g' && marker <= L'k') {
        return kAskLabels[marker - L'g'];
    }
    return L"  ";
}

bool LadderMarkerInBuyColour(wchar_t marker) {
    // Only the lower limit and the ask markers are excluded; 'n', 'r' and the bid markers all
    // count as buy colour.
    return marker != L'f' && !(marker >= L'g' && marker <= L'k');
}

LadderChange ApplyLadderQuote(LadderState* state, const QuoteRecord& quote) {
    LadderChange change;
    // The old prices must still be in the state when Moved runs, so the rows they leave are found;
    // the state is overwritten only after all comparisons.
    if (quote.last != state->last) {
        change.lastChanged = true;
        Moved(*state, state->last, quote.last, &change.rows);
    }
    for (int i = 0; i < kLevels; ++i) {
        const QuoteLevel& bid = state->bids[i];
        // A change in volume alone also repaints its row, since Moved adds the same row twice and
        // AddRow keeps it once.
        if (bid.price != quote.bids[i].price || bid.volume != quote.bids[i].volume) {
            Moved(*state, bid.price, quote.bids[i].price, &change.rows);
        }
        const QuoteLevel& ask = state->asks[i];
        if (ask.price != quote.asks[i].price || ask.volume != quote.asks[i].volume) {
            Moved(*state, ask.price, quote.asks[i].price, &change.rows);
        }
    }
    state->last = quote.last;
    std::copy(quote.bids, quote.bids + kLevels, state->bids);
    std::copy(quote.asks, quote.asks + kLevels, state->asks);
    return change;
}

bool LadderCentring::LastPriceMoved() {
    if (!enabled_) {
        owed_ = false;
        return false;
    }
    // While the pointer is over the ladder or a button is held, the recentre is kept as owed for
    // CatchUp instead of done now.
    if (pointerOver_ || buttonHeld_) {
        owed_ = true;
        return false;
    }
    owed_ = false;
    return true;
}

bool LadderCentring::CatchUp() {
    // Gives true once for a recentre that was held back, and only when nothing still blocks it.
    if (!enabled_ || !owed_ || pointerOver_ || buttonHeld_) {
        return false;
    }
    owed_ = false;
    return true;
}

char LadderClickSide(const LadderState& state, bool combination, int row, int column, char armed,
                     int32_t pressPrice) {
    char side = 0;
    if (column == kLadderBuy) {
        side = '0';
    } else if (column == kLadderSell) {
        side = '1';
    } else {
        return 0;
    }
    // A side that is already armed refuses a click in the other column.
    if ((armed == '0' || armed == '1') && armed != side) {
        return 0;
    }
    if (state.tick <= 0 || row < 0 || row >= LadderRowCount(state)) {
        return 0;
    }
    const int32_t price = LadderRowPrice(state, row);
    if (price == 0 && !combination) {
        return 0;
    }
    // The row under the click must show the same price as at the press, so a press and release on
    // different prices order nothing.
    return price == pressPrice ? side : 0;
}

std::string LadderPriceText(int32_t thousandths) {
    char text[32];
    // Always three decimals, whatever the contract's own decimals: 1234 thousandths gives "1.234".
    std::snprintf(text, sizeof text, "%.3f", thousandths / 1000.0 + 0.000001);
    return text;
}
