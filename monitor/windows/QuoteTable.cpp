/*
 * Turns contract and rate records into the quote list's cell texts and cell looks, and keeps the
 * list's rows with their flash state. A price cell's text starts with a one-letter code: 'r' above
 * the pre-settlement price, 'g' below it, and 'b' when equal or absent. QuoteInkOf reads that code
 * to choose the ink, and StripQuoteCode removes it before display. Columns 0..24 come from the
 * contract and the later ones from a separate rates record. QuoteArrived starts a countdown on a
 * visible row, and repeated Tick calls run it down, clear the change bits and report the rows
 * whose flash has ended.
 */
#include "windows/QuoteTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "model/FieldText.h"
#include "model/NumberText.h"
#include "orders/OrderCapacity.h"
#include "windows/OrderBook.h"

namespace {

// Indexed by column number, and these indices must match the ContractCell switch and the column
// constants below.
const wchar_t* const kColumnNames[kQuoteColumnCount] = {
    L"合约   ",
    L"名称",
    L"最新",
    L"现手",
    L"买价",
    L"买量",
    L"卖价",
    L"卖量",
    L"成交量",
    L"持仓量",
    L"仓差",
    L"均价",
    L"涨停",
    L"跌停",
    L"今开",
    L"最高",
    L"最低",
    L"昨结",
    L"昨收",
    L"涨跌",
    L"幅度%",
    L"金额",
    L"时间",
    L"合约乘数",
    L"价格变动单位",
    L"买保证金率（投机）",
    L"卖保证金率（投机）",
    L"买保证金率（保值）",
    L"卖保证金率（保值）",
    L"买保证金率（套利）",
    L"卖保证金率（套利）",
    L"开仓手续费率（金额万分之）",
    L"开仓手续费率（每手）",
    L"平仓手续费率（金额万分之）",
    L"平仓手续费率（每手）",
    L"平今手续费率（金额万分之）",
    L"平今手续费率（每手）",
};

// Columns 25..30 are three long/short margin pairs, and columns 31 up to kQuoteColumnCount are
// three commission pairs.
constexpr int kLastColumn = 2;
constexpr int kTickVolumeColumn = 3;
constexpr int kBidColumn = 4;
constexpr int kAskColumn = 6;
constexpr int kFirstMarginColumn = 25;
constexpr int kFirstCommissionColumn = 31;

bool IsCombination(const ContractRecord& contract) {
    return contract.productClass == '3';
}

// Maps each byte to the code point of equal value, so multibyte text is not decoded into
// characters.
std::wstring Widen(const std::string& text) {
    std::wstring wide;
    for (const char c : text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return wide;
}

// For example, a price of 3510000 against a pre-settlement of 3500000 gives 'r'.
wchar_t Code(int64_t price, int64_t preSettlement) {
    if (price > preSettlement) {
        return L'r';
    }
    return price < preSettlement ? L'g' : L'b';
}

// Differences of two int32 fields are computed in int64 and may exceed int32, so they are pinned
// to the int32 range before formatting.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::wstring Unsigned(uint32_t value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%u", static_cast<unsigned>(value));
    return text;
}

// A combination is quoted by its legs: the kernel makes these fields the
// difference of a field of the first leg and one of the second, so there 0
// is a real spread when both legs have theirs. Fields it does not derive
// (high, low, pre-close) have no pair.
struct LegPair {
    int32_t QuoteRecord::*own;
    int32_t QuoteRecord::*first;
    int32_t QuoteRecord::*second;
};
// The limit pairs cross: a spread's upper limit pairs the first leg's upper limit with the second
// leg's lower limit, and its lower limit pairs them the other way round.
constexpr LegPair kLegPairs[] = {
    {&QuoteRecord::last, &QuoteRecord::last, &QuoteRecord::last},
    {&QuoteRecord::average, &QuoteRecord::average, &QuoteRecord::average},
    {&QuoteRecord::open, &QuoteRecord::open, &QuoteRecord::open},
    {&QuoteRecord::preSettlement, &QuoteRecord::preSettlement, &QuoteRecord::preSettlement},
    {&QuoteRecord::upperLimit, &QuoteRecord::upperLimit, &QuoteRecord::lowerLimit},
    {&QuoteRecord::lowerLimit, &QuoteRecord::lowerLimit, &QuoteRecord::upperLimit},
};

// Needs both leg contracts. The field is looked up by member-pointer equality, so any field
// without an entry in kLegPairs gives false.
bool LegsHavePrice(const ContractRecord& contract, int32_t QuoteRecord::*field) {
    const ContractRecord* first = contract.leg1Contract.contract;
    const ContractRecord* second = contract.leg2Contract.contract;
    if (first == nullptr || second == nullptr) {
        return false;
    }
    for (const LegPair& pair : kLegPairs) {
        if (pair.own == field) {
            return first->quote.*pair.first != 0 && second->quote.*pair.second != 0;
        }
    }
    return false;
}

// A price of 0 is no price, except for a combination, whose spread may be 0
// or negative.
bool PricePresent(const ContractRecord& contract, int32_t QuoteRecord::*field) {
    return contract.quote.*field != 0 ||
           (IsCombination(contract) && LegsHavePrice(contract, field));
}

std::wstring CodedPrice(const ContractRecord& contract, int32_t price) {
    return Code(price, contract.quote.preSettlement) +
           FormatThousandths(price, contract.priceDecimals);
}

std::wstring CodedField(const ContractRecord& contract, int32_t QuoteRecord::*field) {
    if (!PricePresent(contract, field)) {
        return L"b-";
    }
    return CodedPrice(contract, contract.quote.*field);
}

std::wstring CodedLevel(const ContractRecord& contract, const QuoteLevel& level) {
    if (!LevelPresent(level, IsCombination(contract))) {
        return L"b-";
    }
    return CodedPrice(contract, level.price);
}

std::wstring PlainField(const ContractRecord& contract, int32_t QuoteRecord::*field) {
    if (!PricePresent(contract, field)) {
        return L"-";
    }
    return FormatThousandths(contract.quote.*field, contract.priceDecimals);
}

// An unknown change shows "b0" (flat zero) rather than a dash.
bool ChangeKnown(const ContractRecord& contract) {
    return PricePresent(contract, &QuoteRecord::last) &&
           PricePresent(contract, &QuoteRecord::preSettlement);
}

std::wstring Change(const ContractRecord& contract) {
    if (!ChangeKnown(contract)) {
        return L"b0";
    }
    const QuoteRecord& quote = contract.quote;
    // For example, a last of 3510000 against a pre-settlement of 3500000 is a change of 10000
    // thousandths, 10 price units, coded 'r'.
    const int64_t change = static_cast<int64_t>(quote.last) - quote.preSettlement;
    return Code(quote.last, quote.preSettlement) +
           FormatThousandths(Clamped(change), contract.priceDecimals);
}

// Percent of the pre-settlement price; a combination's may be negative, so
// its size is the base and the sign follows the code.
std::wstring ChangePercent(const ContractRecord& contract) {
    const QuoteRecord& quote = contract.quote;
    if (!ChangeKnown(contract) || quote.preSettlement == 0) {
        return L"b-";
    }
    const double change = static_cast<double>(quote.last) - quote.preSettlement;
    // For example, for a spread with a pre-settlement of -20 and a last of -10, the change is +10
    // and the percent is 50.00 with code 'r'. Dividing by the signed -20 would give -50 next to a
    // rising code. The thousandths cancel in the ratio.
    const double percent = change * 100.0 / std::fabs(static_cast<double>(quote.preSettlement));
    wchar_t text[48];
    std::swprintf(text, 48, L"%.2f", percent);
    return Code(quote.last, quote.preSettlement) + std::wstring(text);
}

std::wstring Turnover(double turnover) {
    struct Unit {
        double size;
        const wchar_t* name;
    };
    // The largest unit the amount reaches is used; the last unit always matches because of the
    // size == 1 test. For example, 123456789 prints as 1.23亿, and a negative or small amount
    // prints unscaled.
    static const Unit kUnits[] = {{1e12, L"万亿"}, {1e8, L"亿"}, {1e4, L"万"}, {1, L""}};
    wchar_t text[64] = {};
    for (const Unit& unit : kUnits) {
        if (turnover >= unit.size || unit.size == 1) {
            std::swprintf(text, 64, L"%.2f%ls", turnover / unit.size, unit.name);
            break;
        }
    }
    return text;
}

// The bridge writes the update time as the decimal number hhmmss.
std::wstring UpdateTime(const QuoteRecord& quote) {
    // For example, 93005 prints as 09:30:05. A negative time prints as 00:00:00, and milliseconds
    // outside 0..999 print as 000.
    const unsigned clock = quote.updateTime > 0 ? static_cast<unsigned>(quote.updateTime) : 0;
    const unsigned millisec = quote.updateMillisec >= 0 && quote.updateMillisec < 1000
                                  ? static_cast<unsigned>(quote.updateMillisec)
                                  : 0;
    wchar_t text[32];
    std::swprintf(text, 32, L"%02u:%02u:%02u.%03u", clock / 10000, clock / 100 % 100, clock % 100,
                  millisec);
    return text;
}

std::wstring PriceTick(const ContractRecord& contract) {
    // The tick is a double in price units rather than thousandths, so it is printed directly with
    // the clamped decimals.
    const int decimals = std::clamp(static_cast<int>(contract.priceDecimals), 0, 9);
    wchar_t text[48];
    std::swprintf(text, 48, L"%.*f", decimals, contract.priceTick);
    return text;
}

// The rate by money in percent; a per-lot amount follows it.
std::wstring MarginRate(double byMoney, double perLot) {
    // byMoney is a fraction, so multiplying by 100 gives percent. A per-lot amount of 0 is left
    // off.
    std::wstring text = TrimmedNumber(byMoney * 100, 2) + L"%";
    if (perLot != 0) {
        text += L" + " + TrimmedNumber(perLot, 2);
    }
    return text;
}

// Columns 25..30: long and short of 投机 ('1'), 保值 ('3'), 套利 ('2').
std::wstring MarginCell(const ContractRecord& rates, int column) {
    // For example, column 25 is pair 0, hedge '1', block 0, long; column 28 is pair 1, hedge '3',
    // block 2, short; column 30 is pair 2, hedge '2', block 1, short. The column order therefore
    // differs from the storage order, which is hedge minus '1'.
    static const char kHedges[] = {'1', '3', '2'};
    const int pair = (column - kFirstMarginColumn) / 2;
    const bool isLong = (column - kFirstMarginColumn) % 2 == 0;
    const RateBlock& block = rates.accountMargins[kHedges[pair] - '1'];
    if (!MarginRatesKnown(block)) {
        return L"";
    }
    return isLong ? MarginRate(block.longByMoney, block.longPerLot)
                  : MarginRate(block.shortByMoney, block.shortPerLot);
}

// Columns 31..36: open, close, close-today, each by money (in ten
// thousandths) and per lot.
std::wstring CommissionCell(const ContractRecord& rates, int column) {
    const CommissionBlock& block = rates.commission;
    if (!CommissionRatesKnown(block)) {
        return L"";
    }
    const double byMoney[] = {block.openByMoney, block.closeByMoney, block.closeTodayByMoney};
    const double perLot[] = {block.openPerLot, block.closePerLot, block.closeTodayPerLot};
    // For example, column 34 gives offset 1 (close), odd, so the per-lot rate. Column 35 gives
    // offset 2 (close-today), even, so by money; a rate of 0.00005 is shown as 0.5.
    const int offset = (column - kFirstCommissionColumn) / 2;
    const bool isByMoney = (column - kFirstCommissionColumn) % 2 == 0;
    return isByMoney ? TrimmedNumber(byMoney[offset] * 10000, 4) : TrimmedNumber(perLot[offset], 2);
}

// Volume-like fields go through a uint32 cast and "%u". The position-change column subtracts in
// int64 and clamps.
std::wstring ContractCell(const ContractRecord& contract, int column) {
    const QuoteRecord& quote = contract.quote;
    switch (column) {
        case 0:
            return Widen(FieldText(contract.instrument));
        case 1:
            return Widen(FieldText(contract.exchangeInstrument));
        case 2:
            return CodedField(contract, &QuoteRecord::last);
        case 3:
            return Unsigned(static_cast<uint32_t>(contract.lastTickVolume));
        case 4:
            return CodedLevel(contract, quote.bids[0]);
        case 5:
            return Unsigned(static_cast<uint32_t>(quote.bids[0].volume));
        case 6:
            return CodedLevel(contract, quote.asks[0]);
        case 7:
            return Unsigned(static_cast<uint32_t>(quote.asks[0].volume));
        case 8:
            return Unsigned(quote.volume);
        case 9:
            return Unsigned(quote.openInterest);
        case 10:
            return std::to_wstring(
                Clamped(static_cast<int64_t>(quote.openInterest) - quote.preOpenInterest));
        case 11:
            return CodedField(contract, &QuoteRecord::average);
        case 12:
            return CodedField(contract, &QuoteRecord::upperLimit);
        case 13:
            return CodedField(contract, &QuoteRecord::lowerLimit);
        case 14:
            return CodedField(contract, &QuoteRecord::open);
        case 15:
            return CodedField(contract, &QuoteRecord::high);
        case 16:
            return CodedField(contract, &QuoteRecord::low);
        case 17:
            return PlainField(contract, &QuoteRecord::preSettlement);
        case 18:
            return PlainField(contract, &QuoteRecord::preClose);
        case 19:
            return Change(contract);
        case 20:
            return ChangePercent(contract);
        case 21:
            return Turnover(quote.turnover);
        case 22:
            return UpdateTime(quote);
        case 23:
            return std::to_wstring(contract.volumeMultiple);
        case 24:
            return PriceTick(contract);
        default:
            return L"";
    }
}

}  // namespace

const wchar_t* QuoteColumnName(int column) {
    return column >= 0 && column < kQuoteColumnCount ? kColumnNames[column] : L"";
}

// StripQuoteCode strips only in these columns, so an instrument or name that begins with 'r', 'g'
// or 'b' keeps its first letter.
bool QuoteColumnCoded(int column) {
    return column == kLastColumn || column == kBidColumn || column == kAskColumn ||
           (column >= 11 && column <= 16) || column == 19 || column == 20;
}

std::wstring QuoteCellCoded(const ContractRecord* contract, const ContractRecord* rates,
                            int column) {
    // The commission range is tested before the margin range, so a column at or past
    // kQuoteColumnCount, or a negative one, reaches ContractCell, whose default case gives an
    // empty text. A null rates record blanks columns 25 onward even when the contract is known.
    if (column >= kFirstCommissionColumn && column < kQuoteColumnCount) {
        return rates != nullptr ? CommissionCell(*rates, column) : L"";
    }
    if (column >= kFirstMarginColumn && column < kFirstCommissionColumn) {
        return rates != nullptr ? MarginCell(*rates, column) : L"";
    }
    return contract != nullptr ? ContractCell(*contract, column) : L"";
}

std::wstring StripQuoteCode(const std::wstring& coded, int column) {
    if (!QuoteColumnCoded(column) || coded.empty()) {
        return coded;
    }
    const wchar_t code = coded[0];
    return code == L'r' || code == L'g' || code == L'b' ? coded.substr(1) : coded;
}

std::wstring QuoteCellShown(const ContractRecord* contract, const ContractRecord* rates,
                            int column) {
    return StripQuoteCode(QuoteCellCoded(contract, rates, column), column);
}

// Column 0 gets the contract ink whatever its text. Columns without a code, and empty texts, get
// the plain ink.
QuoteInk QuoteInkOf(int column, const std::wstring& coded) {
    if (column == 0) {
        return QuoteInk::Contract;
    }
    // The bid and ask carry a code too, but are drawn in the list's ink on
    // their tinted background.
    const bool priceColumn =
        column == kLastColumn || (column >= 11 && column <= 16) || column == 19 || column == 20;
    if (!priceColumn || coded.empty()) {
        return QuoteInk::Plain;
    }
    switch (coded[0]) {
        case L'r':
            return QuoteInk::Rise;
        case L'g':
            return QuoteInk::Fall;
        case L'b':
            return QuoteInk::Flat;
        default:
            return QuoteInk::Plain;
    }
}

// Only the last price (column 2) and the tick volume (column 3) flash, each on its own change bit.
bool QuoteCellFlashing(int column, int32_t changeBits, bool highlightQuote) {
    if (!highlightQuote) {
        return false;
    }
    return (column == kLastColumn && (changeBits & kQuoteLastBit) != 0) ||
           (column == kTickVolumeColumn && (changeBits & kQuoteVolumeBit) != 0);
}

// The flash is tested first, but it only applies to columns 2 and 3, so it never competes with the
// bid tint of columns 4–5 or the ask tint of columns 6–7.
QuoteCellLook QuoteLook(int row, int column, const std::wstring& coded, int32_t changeBits,
                        bool highlightQuote) {
    QuoteCellLook look;
    look.ink = QuoteInkOf(column, coded);
    look.oddRow = row % 2 != 0;
    if (QuoteCellFlashing(column, changeBits, highlightQuote)) {
        look.fill = QuoteFill::Flash;
    } else if (column == 4 || column == 5) {
        look.fill = QuoteFill::Bid;
    } else if (column == 6 || column == 7) {
        look.fill = QuoteFill::Ask;
    }
    return look;
}

void QuoteTable::Add(const char* instrument) {
    QuoteRow row{};
    // snprintf cuts an instrument longer than the field and keeps it null-terminated.
    std::snprintf(row.instrument, sizeof row.instrument, "%s", instrument);
    rows_.push_back(row);
}

// A null or empty exchange leaves the table empty. Rows keep the contracts' order, and duplicates
// are kept.
void QuoteTable::BuildForExchange(const ContractRecord* contracts, int count,
                                  const char* exchange) {
    rows_.clear();
    if (contracts == nullptr || exchange == nullptr || exchange[0] == '\0') {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (FieldText(contracts[i].exchange) == exchange) {
            Add(FieldText(contracts[i].instrument).c_str());
        }
    }
}

void QuoteTable::BuildForList(const std::vector<std::string>& instruments) {
    rows_.clear();
    for (const std::string& instrument : instruments) {
        Add(instrument.c_str());
    }
}

// An out-of-range row returns one shared zero-filled row instead of failing.
const QuoteRow& QuoteTable::Row(int row) const {
    static const QuoteRow kNoRow{};
    return row >= 0 && row < RowCount() ? rows_[row] : kNoRow;
}

std::string QuoteTable::Instrument(int row) const {
    if (row < 0 || row >= RowCount()) {
        return std::string();
    }
    return FieldText(rows_[row].instrument);
}

// The range is clipped to the table and the first match wins, so with duplicate instruments only
// the first one in range is found.
int QuoteTable::RowOf(const char* instrument, int first, int last) const {
    if (instrument == nullptr) {
        return -1;
    }
    const int from = std::max(first, 0);
    const int to = std::min(last, RowCount() - 1);
    for (int row = from; row <= to; ++row) {
        if (FieldText(rows_[row].instrument) == instrument) {
            return row;
        }
    }
    return -1;
}

// Only rows in the visible range are searched, so a quote for an off-screen row returns -1 and
// sets no flash. A new quote restarts the countdown and replaces the change bits rather than
// adding to them.
int QuoteTable::QuoteArrived(const char* instrument, int32_t changeBits, int firstVisible,
                             int lastVisible) {
    const int row = RowOf(instrument, firstVisible, lastVisible);
    if (row >= 0) {
        rows_[row].countdown = kQuoteFlashTicks;
        rows_[row].changeBits = changeBits;
    }
    return row;
}

// Each call counts every visible flashing row down by one. For example, with kQuoteFlashTicks at
// 3, a row is reported on the third Tick after QuoteArrived. Rows outside the range keep their
// countdown and bits until they are visible again.
std::vector<int> QuoteTable::Tick(int firstVisible, int lastVisible) {
    std::vector<int> ended;
    const int to = std::min(lastVisible, RowCount() - 1);
    for (int row = std::max(firstVisible, 0); row <= to; ++row) {
        QuoteRow& entry = rows_[row];
        if (entry.countdown <= 0) {
            continue;
        }
        if (--entry.countdown == 0) {
            entry.changeBits = 0;
            ended.push_back(row);
        }
    }
    return ended;
}

bool QuoteTable::Flashing(int row, int column, bool highlightQuote) const {
    if (row < 0 || row >= RowCount()) {
        return false;
    }
    return QuoteCellFlashing(column, rows_[row].changeBits, highlightQuote);
}
