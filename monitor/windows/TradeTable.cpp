/*
 * Builds the ten cell texts of the trades list from an account's trade list, either one row per
 * trade or one row per group of like trades. Fill resets the table and adds each trade in order;
 * Append adds only the next trade in line and otherwise falls back to Fill. Rows are kept in
 * arrival order in a deque and read from the back, so row 0 is always the newest entry. In the
 * summary, groups are keyed by GroupKey, and their running sums rewrite the price, volume and
 * commission cells.
 */
#include "windows/TradeTable.h"

#include <cwchar>

#include "model/FieldText.h"
#include "model/NumberText.h"

namespace {

// The order of the names matches the column numbers in TradeCell's switch.
const wchar_t* const kColumnNames[kTradeColumnCount] = {
    L"成交时间", L"合约   ", L"买卖",   L"开平",   L"成交价格",
    L"数量",     L"委托号",  L"成交号", L"手续费", L"投保"};

// The columns a trade joining its group changes.
constexpr int kPriceColumn = 4;
constexpr int kVolumeColumn = 5;
constexpr int kCommissionColumn = 8;

// Exchanges pad their trade numbers with blanks.
std::wstring WithoutBlanks(const std::string& text) {
    // For example, "  12 " gives first 2 and last 3, so substr(2, 2) yields "12". An all-blank or
    // empty text returns an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return L"";
    }
    const size_t last = text.find_last_not_of(' ');
    return AsciiWide(text.substr(first, last - first + 1));
}

// Trades of one group: same contract, side, offset and hedge flag.
std::string GroupKey(const TradeRecord& trade) {
    std::string key = FieldText(trade.instrument);
    key += '\0';  // contract codes hold no zero, so the key reads back unambiguously
    key += trade.direction;
    key += trade.offset;
    key += trade.hedge;
    return key;
}

}  // namespace

const wchar_t* TradeColumnName(int column) {
    return column >= 0 && column < kTradeColumnCount ? kColumnNames[column] : L"";
}

std::wstring TradeCell(const TradeRecord& trade, int column) {
    switch (column) {
        case 0:
            return AsciiWide(FieldText(trade.tradeTime));
        case 1:
            return AsciiWide(FieldText(trade.instrument));
        case 2:
            return SideText(trade.direction);
        case 3:
            return OffsetText(trade.offset);
        case 4:
            return TrimmedNumber(trade.price, 3);
        case 5:
            return IntegerText(trade.volume);
        case 6:
            return IntegerText(trade.orderNumber);
        case 7:
            return WithoutBlanks(FieldText(trade.tradeId));
        case 8:
            return TrimmedNumber(trade.commission, 2);
        case 9:
            return HedgeText(trade.hedge);
        default:
            return L"";
    }
}

CellInk TradeCellInk(int column, const std::wstring& text) {
    return OrderCellInk(column, text);
}

void TradeTable::Fill(const RecordList<TradeRecord>* trades, TradeView view) {
    // The view is set before the adding loop, because Add reads it to choose between detail rows
    // and summary groups.
    view_ = view;
    source_ = trades;
    shown_ = 0;
    rows_.clear();
    sums_.clear();
    groupOfKey_.clear();
    groupOfTrade_.clear();
    if (trades == nullptr) {
        return;
    }
    for (int index = 0; index < trades->Size(); ++index) {
        Add(*trades, index);
    }
}

TradeTable::Update TradeTable::Append(const RecordList<TradeRecord>& trades, int index) {
    // A gap, a replaced list (-1) or a different list object all rebuild the table in the current
    // view.
    if (index < 0 || index != shown_ || &trades != source_) {
        Fill(&trades, view_);
        return {Change::Rebuilt, -1};
    }
    // This is reached only when index equals shown_, that is, the list has not yet grown to hold
    // the notified trade.
    if (index >= trades.Size()) {
        return {Change::None, -1};
    }
    return Add(trades, index);
}

int TradeTable::ItemOf(int row) const {
    const Row* entry = EntryOfRow(row);
    return entry != nullptr ? entry->item : -1;
}

int TradeTable::RowOfItem(int item) const {
    if (item < 0 || item >= shown_) {
        return -1;
    }
    // In 明细 the entries are the trades themselves, in list order.
    const int entry = view_ == TradeView::Detail ? item : groupOfTrade_[static_cast<size_t>(item)];
    // With 3 entries, entry 0, the oldest, is shown at row 2.
    return RowCount() - 1 - entry;
}

std::wstring TradeTable::Cell(int row, int column) const {
    const Row* entry = EntryOfRow(row);
    if (entry == nullptr || column < 0 || column >= kTradeColumnCount) {
        return L"";
    }
    return entry->cells[column];
}

CellInk TradeTable::Ink(int row, int column) const {
    return TradeCellInk(column, Cell(row, column));
}

TradeTable::Update TradeTable::Add(const RecordList<TradeRecord>& trades, int index) {
    if (view_ == TradeView::ByContract) {
        return AddToSummary(trades, index);
    }
    Row row;
    row.item = index;
    for (int column = 0; column < kTradeColumnCount; ++column) {
        row.cells[column] = TradeCell(trades[index], column);
    }
    rows_.push_back(std::move(row));
    ++shown_;
    // The new entry is the last in the deque, so it is read as row 0.
    return {Change::Inserted, 0};
}

TradeTable::Update TradeTable::AddToSummary(const RecordList<TradeRecord>& trades, int index) {
    const TradeRecord& trade = trades[index];
    // RowCount() is the index a new group would get. emplace keeps an existing key's value, so a
    // group's index always equals its position in rows_ and sums_.
    const auto found = groupOfKey_.emplace(GroupKey(trade), RowCount());
    const int group = found.first->second;
    groupOfTrade_.push_back(group);
    ++shown_;
    if (found.second) {
        // A new group reads as its first trade.
        Row row;
        row.item = index;
        for (int column = 0; column < kTradeColumnCount; ++column) {
            row.cells[column] = TradeCell(trade, column);
        }
        rows_.push_back(std::move(row));
        sums_.push_back({trade.volume, trade.price * trade.volume, trade.commission});
        return {Change::Inserted, 0};
    }
    Sums& sums = sums_[static_cast<size_t>(group)];
    sums.volume += trade.volume;
    sums.amount += trade.price * trade.volume;
    sums.commission += trade.commission;
    Row& row = rows_[static_cast<size_t>(group)];
    // Time and numbers stay those of the first trade; price, volume and
    // commission become the group's.
    TradeRecord summary = trades[row.item];
    summary.volume = sums.volume;
    // The price is the volume-weighted mean. For example, 2 lots at 10 and 3 lots at 20 give an
    // amount of 80 over 5 lots, so the price is 16. A zero total volume keeps the first trade's
    // price.
    if (sums.volume != 0) {
        summary.price = sums.amount / sums.volume;
    }
    summary.commission = sums.commission;
    for (int column : {kPriceColumn, kVolumeColumn, kCommissionColumn}) {
        row.cells[column] = TradeCell(summary, column);
    }
    // With 4 groups, group 1 is shown at row 4 - 1 - 1 = 2.
    return {Change::Rewritten, RowCount() - 1 - group};
}

const TradeTable::Row* TradeTable::EntryOfRow(int row) const {
    if (row < 0 || row >= RowCount()) {
        return nullptr;
    }
    // Reading the deque from the back puts the newest entry at row 0.
    return &rows_[static_cast<size_t>(RowCount() - 1 - row)];
}
