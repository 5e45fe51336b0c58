/*
 * Turns a contract's quote into the twelve cells of the lightning panel's book. BuildBook fills
 * the two limit cells, then the quoted levels. When only level 1 is quoted, FillSynthetic extends
 * each side by up to four prices one tick apart. Prices stay in thousandths and are formatted by
 * FormatThousandths with the contract's decimals; each price cell also gets a colour code from
 * comparing it with the pre-settlement price.
 */
#include "windows/OrderBook.h"

#include <cwchar>

namespace {

constexpr int kBookLevels = 5;

bool IsCombination(const ContractRecord& contract) {
    // A productClass of '3' marks a combination, whose prices may be 0 or negative.
    return contract.productClass == '3';
}

char Mood(int32_t price, int32_t preSettlement) {
    if (price > preSettlement) {
        return 'r';
    }
    // Equal prices, including both 0, give 'b'.
    return price < preSettlement ? 'g' : 'b';
}

void SetPrice(BookCell* cell, int32_t price, const ContractRecord& contract) {
    cell->present = true;
    cell->thousandths = price;
    cell->mood = Mood(price, contract.quote.preSettlement);
    cell->price = FormatThousandths(price, contract.priceDecimals);
}

void SetVolume(BookCell* cell, int32_t volume) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%u", static_cast<unsigned>(volume));
    cell->volume = text;
}

// The four levels a one-level quote lacks, one tick apart from level 1
// (step +tick for asks, -tick for bids) while they stay within the limit.
// A non-combination's price must stay above 0.
void FillSynthetic(Book* book, const ContractRecord& contract, int32_t first, int32_t step,
                   int32_t limit, int (*cellOf)(int)) {
    const bool combination = IsCombination(contract);
    // int64_t lets price += step run past the int32 range near the limits without overflowing
    // before the range check.
    int64_t price = first;
    for (int level = 2; level <= kBookLevels; ++level) {
        price += step;
        // Example: tick 1000, ask 3500, upper limit 6000 gives 4500 and 5500; 6500 is past the
        // limit, so levels 4 and 5 stay empty. An upper limit of 0 stops a positive ask side at
        // once, while a lower limit of 0 lets bids run down to one tick above 0.
        const bool inside = step > 0 ? price <= limit : price >= limit;
        if (!inside || (!combination && price <= 0)) {
            break;
        }
        SetPrice(&book->cells[cellOf(level)], static_cast<int32_t>(price), contract);
    }
}

}  // namespace

bool LevelPresent(const QuoteLevel& level, bool combination) {
    return level.price != 0 || (combination && level.volume > 0);
}

int32_t TickThousandths(const ContractRecord& contract) {
    if (!(contract.priceTick > 0)) {
        return 0;
    }
    // The added 0.1 absorbs binary error before truncation. A tick of 0.2 gives about 200.1, which
    // truncates to 200, whereas a product landing a hair under 200 would truncate to 199.
    const double tick = contract.priceTick * 1000 + 0.1;
    // Ticks too large for int32 give 0, which BuildBook treats as no synthetic levels.
    return tick >= 2147483647.0 ? 0 : static_cast<int32_t>(tick);
}

std::wstring FormatThousandths(int32_t thousandths, int decimals) {
    if (decimals < 0) {
        decimals = 0;
    } else if (decimals > 9) {
        decimals = 9;
    }
    const double value = thousandths / 1000.0;
    // The tiny nudge moves values stored just below a rounding boundary across it before %.*f
    // rounds. Negative values are nudged downward, so they round the same way in magnitude.
    const double nudged = value < 0 ? value - 0.0000001 : value + 0.0000001;
    wchar_t text[48];
    std::swprintf(text, 48, L"%.*f", decimals, nudged);
    return text;
}

Book BuildBook(const ContractRecord& contract) {
    Book book;
    const QuoteRecord& quote = contract.quote;
    const bool combination = IsCombination(contract);

    if (quote.upperLimit != 0) {
        SetPrice(&book.cells[kUpperLimitCell], quote.upperLimit, contract);
    }
    if (quote.lowerLimit != 0) {
        SetPrice(&book.cells[kLowerLimitCell], quote.lowerLimit, contract);
    }

    // A second level on either side marks a deep quote. All five levels then come from the quote,
    // and none are synthesized.
    const bool deep =
        LevelPresent(quote.bids[1], combination) || LevelPresent(quote.asks[1], combination);
    const int realLevels = deep ? kBookLevels : 1;
    for (int level = 1; level <= realLevels; ++level) {
        const QuoteLevel& ask = quote.asks[level - 1];
        if (LevelPresent(ask, combination)) {
            SetPrice(&book.cells[AskCell(level)], ask.price, contract);
            SetVolume(&book.cells[AskCell(level)], ask.volume);
        }
        const QuoteLevel& bid = quote.bids[level - 1];
        if (LevelPresent(bid, combination)) {
            SetPrice(&book.cells[BidCell(level)], bid.price, contract);
            SetVolume(&book.cells[BidCell(level)], bid.volume);
        }
    }
    if (deep) {
        return book;
    }

    const int32_t tick = TickThousandths(contract);
    // A tick of 0 (none set, or too large to fit) leaves the one quoted level alone.
    if (tick <= 0) {
        return book;
    }
    if (LevelPresent(quote.asks[0], combination)) {
        FillSynthetic(&book, contract, quote.asks[0].price, tick, quote.upperLimit, AskCell);
    }
    if (LevelPresent(quote.bids[0], combination)) {
        FillSynthetic(&book, contract, quote.bids[0].price, -tick, quote.lowerLimit, BidCell);
    }
    return book;
}
