#pragma once
// The table behind the trades list of the trade details window: the current
// account's trades newest first (明细), or summed by contract, direction,
// offset and hedge flag (按合约汇总), the ten cell texts and their inks. Kept up
// one appended trade at a time, in constant time, since a busy day brings
// tens of thousands of trades. Plain C++ with no window, so that the tests
// drive it directly.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/AccountNode.h"
#include "windows/OrderTable.h"

constexpr int kTradeColumnCount = 10;
const wchar_t* TradeColumnName(int column);  // empty outside 0..9

std::wstring TradeCell(const TradeRecord& trade, int column);
// Contract, side and offset sit in the same columns as in the orders list and
// are drawn alike.
CellInk TradeCellInk(int column, const std::wstring& text);

enum class TradeView { Detail, ByContract };

class TradeTable {
  public:
    // Rebuilds the rows from the account's trades; no account (null) leaves
    // no row.
    void Fill(const RecordList<TradeRecord>* trades, TradeView view);

    enum class Change { None, Inserted, Rewritten, Rebuilt };
    struct Update {
        Change change;
        int row;  // the row inserted or rewritten; -1 otherwise
    };
    // Trade `index` of the list was appended (-1: the list was replaced).
    // The next trade in line is added on its own: at the top (Inserted, row 0)
    // or, in the summary, into its group's row (Rewritten). Anything else
    // rebuilds the table from the list. A notification for a trade the list
    // does not hold yet changes nothing.
    Update Append(const RecordList<TradeRecord>& trades, int index);

    TradeView View() const { return view_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The trade's index; in the summary, the index of the group's first trade.
    int ItemOf(int row) const;
    // The row that shows the trade (in the summary, its group's row), or -1.
    int RowOfItem(int item) const;
    std::wstring Cell(int row, int column) const;
    CellInk Ink(int row, int column) const;

  private:
    struct Row {
        int item = -1;
        std::wstring cells[kTradeColumnCount];
    };
    struct Sums {
        int volume = 0;
        double amount = 0;  // price x volume
        double commission = 0;
    };

    Update Add(const RecordList<TradeRecord>& trades, int index);
    Update AddToSummary(const RecordList<TradeRecord>& trades, int index);
    // Row r is the (count - 1 - r)th entry: entries keep their arrival order
    // so that a new one at the top moves nothing.
    const Row* EntryOfRow(int row) const;

    TradeView view_ = TradeView::Detail;
    const RecordList<TradeRecord>* source_ = nullptr;
    int shown_ = 0;  // trades of the list taken in, 0..shown_-1
    std::deque<Row> rows_;
    // The summary only: each group's sums, the group of each key and of each
    // trade taken in.
    std::vector<Sums> sums_;
    std::unordered_map<std::string, int> groupOfKey_;
    std::vector<int> groupOfTrade_;
};
