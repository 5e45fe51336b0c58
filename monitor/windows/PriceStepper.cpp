/*
 * Turns the order panels' price and volume texts into values without any window. A price text is
 * trimmed, then matched against the five price words or parsed as a whole finite number.
 * ButtonPrice and StepPrice combine that text with the contract's first book level or its limits
 * to produce the text a button or the spin shows. Book prices and limits are in thousandths and go
 * through FormatThousandths. Typed numbers are in plain price units, so they are snapped to the
 * tick grid by OnGrid and printed by Format. The volume helpers keep contract defaults and
 * announced volumes inside the panel's 1..9999 range.
 */
#include "windows/PriceStepper.h"

#include <cerrno>
#include <cmath>
#include <cwchar>

#include "windows/OrderBook.h"

namespace {

// PriceWordText returns these by index in enumerator order, and ParsePriceWord compares trimmed
// text against them exactly, so a word typed with extra inner spaces is not recognised.
const wchar_t* const kWordTexts[] = {L"对手价", L"挂单价", L"涨停价", L"跌停价", L"市价"};

bool IsBlank(wchar_t c) {
    // L'\x3000' is the ideographic full-width space, so text typed through a Chinese input method
    // trims the same as ASCII blanks.
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\x3000';
}

// An all-blank text yields an empty string, which ParseNumberText rejects and ParsePriceWord maps
// to Number.
std::wstring Trimmed(const std::wstring& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool IsCombination(const ContractRecord& contract) {
    return contract.productClass == '3';
}

// Clamped to 0..9 so that the "%.*f" precision in Format and PriceTick stays small enough for
// their fixed buffers.
int Decimals(const ContractRecord& contract) {
    if (contract.priceDecimals < 0) {
        return 0;
    }
    return contract.priceDecimals > 9 ? 9 : contract.priceDecimals;
}

// "%.*f" with the contract's decimals, nudged away from 0 so that a price
// just under its decimal reads as that decimal.
std::wstring Format(double value, int decimals, double nudge) {
    wchar_t text[64];
    // The nudge is subtracted from negative values and added to others, so it always points away
    // from zero. For example, 2.045 is held as 2.04499999…, which "%.2f" prints as 2.04; with the
    // nudge of 1e-7 it prints 2.05.
    std::swprintf(text, 64, L"%.*f", decimals, value < 0 ? value - nudge : value + nudge);
    return text;
}

// Rounded down to the tick grid; no grid without a tick.
double OnGrid(double price, double tick) {
    // The negated comparison also catches NaN, so a zero, negative or NaN tick leaves the price
    // unsnapped.
    if (!(tick > 0)) {
        return price;
    }
    // The 1e-6 slack, counted in ticks, keeps an on-grid price from dropping a tick. For example,
    // 0.3 / 0.1 is 2.9999999999999996 in double, and floor alone would give 2, i.e. 0.2; with the
    // slack it gives 3, i.e. 0.3.
    return std::floor(price / tick + 0.000001) * tick;
}

}  // namespace

// wcstod must consume every character left after trimming, so "12abc" and "1 2" fail. The isfinite
// check rejects the "inf" and "nan" that wcstod accepts. On any failure *value is left as it was.
bool ParseNumberText(const std::wstring& text, double* value) {
    const std::wstring trimmed = Trimmed(text);
    if (trimmed.empty()) {
        return false;
    }
    const wchar_t* begin = trimmed.c_str();
    wchar_t* end = nullptr;
    // wcstod sets errno only on a range error and never clears it, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double number = std::wcstod(begin, &end);
    if (end != begin + trimmed.size() || errno == ERANGE || !std::isfinite(number)) {
        return false;
    }
    *value = number;
    return true;
}

const wchar_t* PriceWordText(PriceWord word) {
    switch (word) {
        case PriceWord::Opposite:
            return kWordTexts[0];
        case PriceWord::Queue:
            return kWordTexts[1];
        case PriceWord::UpperLimit:
            return kWordTexts[2];
        case PriceWord::LowerLimit:
            return kWordTexts[3];
        case PriceWord::Market:
            return kWordTexts[4];
        case PriceWord::Number:
            break;
    }
    return L"";
}

// A blank text matches no word and comes back as Number; callers then fail to parse it as a number
// and show nothing.
PriceWord ParsePriceWord(const std::wstring& text) {
    const std::wstring trimmed = Trimmed(text);
    const PriceWord words[] = {PriceWord::Opposite, PriceWord::Queue, PriceWord::UpperLimit,
                               PriceWord::LowerLimit, PriceWord::Market};
    for (PriceWord word : words) {
        if (trimmed == PriceWordText(word)) {
            return word;
        }
    }
    return PriceWord::Number;
}

PriceWord DefaultPriceWord(int defaultPrice) {
    switch (defaultPrice) {
        case 1:
            return PriceWord::Queue;
        case 2:
            return PriceWord::Market;
        default:
            return PriceWord::Opposite;
    }
}

// Inverse of DefaultPriceWord for the three words it can yield; the two limits and Number give -1.
int DefaultPriceValue(PriceWord word) {
    switch (word) {
        case PriceWord::Opposite:
            return 0;
        case PriceWord::Queue:
            return 1;
        case PriceWord::Market:
            return 2;
        default:
            return -1;
    }
}

// Only '0' counts as a buy; any other direction character is treated as a sell. For example, with
// tick 0.2 and one decimal, the text "3.77" gives 3.77 / 0.2 = 18.85, floored to 18, so the button
// shows "3.6".
std::wstring ButtonPrice(const ContractRecord& contract, const std::wstring& priceText,
                         char direction) {
    const QuoteRecord& quote = contract.quote;
    const bool combination = IsCombination(contract);
    const bool buy = direction == '0';
    const QuoteLevel* level = nullptr;
    switch (ParsePriceWord(priceText)) {
        case PriceWord::Opposite:
            level = buy ? &quote.asks[0] : &quote.bids[0];
            break;
        case PriceWord::Queue:
            level = buy ? &quote.bids[0] : &quote.asks[0];
            break;
        case PriceWord::UpperLimit:
            // A limit of 0 counts as absent even on a combination, unlike book levels, which go
            // through LevelPresent with the combination flag.
            return quote.upperLimit != 0
                       ? FormatThousandths(quote.upperLimit, contract.priceDecimals)
                       : L"";
        case PriceWord::LowerLimit:
            return quote.lowerLimit != 0
                       ? FormatThousandths(quote.lowerLimit, contract.priceDecimals)
                       : L"";
        case PriceWord::Market:
            return L"";
        case PriceWord::Number: {
            double number = 0;
            if (!ParseNumberText(priceText, &number)) {
                return L"";
            }
            return Format(OnGrid(number, contract.priceTick), Decimals(contract), 0.0000001);
        }
    }
    // Only the 对手价 and 挂单价 cases set level. The number, limit and market cases have already
    // returned.
    if (level == nullptr || !LevelPresent(*level, combination)) {
        return L"";
    }
    return FormatThousandths(level->price, contract.priceDecimals);
}

bool StepPrice(const ContractRecord& contract, const std::wstring& current, int steps,
               std::wstring* result) {
    const double tick = contract.priceTick;
    if (!(tick > 0)) {
        return false;
    }
    const bool combination = IsCombination(contract);
    const QuoteLevel& ask = contract.quote.asks[0];
    const QuoteLevel& bid = contract.quote.bids[0];
    const bool askPresent = LevelPresent(ask, combination);
    const bool bidPresent = LevelPresent(bid, combination);
    if (!askPresent && !bidPresent) {
        return false;
    }
    double price = 0;
    // A combination's spread may sit at 0 or below, so any number there is
    // a price to step from; elsewhere only a number above 0.0001.
    const bool fromEdit = ParseNumberText(current, &price) && (combination || price > 0.0001);
    if (!fromEdit) {
        // Stepping up starts from ask 1 and stepping down from bid 1, each falling back to the
        // other side when it is absent. A steps value of 0 takes the downward choice.
        const bool fromAsk = steps > 0 ? askPresent : !bidPresent;
        // Book prices are in thousandths. For example, an ask of 3500000 becomes 3500.0, which
        // with tick 1 and steps +1 gives "3501".
        price = (fromAsk ? ask.price : bid.price) / 1000.0;
    }
    // The step is added before snapping, so a price off the grid moves by less than one tick. For
    // example, with tick 0.2, the price 3.77 stepped up becomes 3.97, which snaps to 3.8; stepped
    // down it becomes 3.57, which snaps to 3.4.
    double stepped = OnGrid(price + steps * tick, tick);
    // Outside combinations, a result of zero or below is raised to one tick. A combination's
    // spread may go to zero or negative.
    if (!combination && stepped < tick) {
        stepped = tick;
    }
    *result = Format(stepped, Decimals(contract), 0.00001);
    return true;
}

// The parameter is taken as long long, so a wide default volume is clamped before it is narrowed
// to int.
int ClampPanelVolume(long long volume) {
    if (volume > kMaxPanelVolume) {
        return kMaxPanelVolume;
    }
    if (volume < kMinPanelVolume) {
        return kMinPanelVolume;
    }
    return static_cast<int>(volume);
}

int DefaultOpenVolume(const ContractRecord* contract) {
    return contract == nullptr ? kMinPanelVolume : ClampPanelVolume(contract->defaultOpenVolume);
}

int TakeOverVolume(const ContractRecord* contract, char offset, int announced, bool resetVolume,
                   bool* write) {
    // Only '1' and '3' count as closing offsets; every other offset character uses the default
    // open volume.
    const bool close = offset == '1' || offset == '3';
    int limit = 0;
    if (contract != nullptr) {
        limit = close ? contract->defaultCloseVolume : contract->defaultOpenVolume;
        if (limit > kMaxPanelVolume) {
            limit = kMaxPanelVolume;
        }
    }
    // A missing contract, or a default of 0 or below, falls back to the announced volume, else to
    // 1. For example, with no contract and an announced volume of 0 the result is 1.
    if (limit <= 0) {
        limit = announced > 0 ? announced : 1;
    }
    if (write != nullptr) {
        *write = resetVolume || announced > 0;
    }
    // For example, with a default close volume of 5, an announced 3 gives 3 and an announced 8
    // gives 5. An announced 0 gives 5, and the edit is written only when resetVolume is on.
    return announced > 0 && announced < limit ? announced : limit;
}
