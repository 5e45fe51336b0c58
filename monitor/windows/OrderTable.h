#pragma once
// The table behind the orders window: the current account's orders newest
// first (on the 可撤 tab only those that can still be cancelled), the twelve
// cell texts and their inks, and what the window's buttons do with the
// orders: which ones a cancel by side takes, the texts of a partly refused
// cancel, the cancel-and-replace tasks of a re-price, the side buttons'
// layout. Plain C++ with no window, so that the tests drive it directly.
#include <string>
#include <vector>

#include "model/AccountNode.h"
#include "orders/TaskEngine.h"
#include "windows/KeyedRows.h"

// The kernel's 8-bit (GBK) texts made wide for display.
using OrderTextConverter = std::wstring (*)(const char* gbk);

constexpr int kOrderColumnCount = 12;
const wchar_t* OrderColumnName(int column);  // empty outside 0..11

enum class OrderTab { Cancellable = 0, Today = 1 };

// How a cell is drawn: the contract in the contract font and colour, the
// side and the offset in their colours, the rest in the ordinary ink.
enum class CellInk { Plain, Contract, Buy, Sell, Open, Close, CloseToday };

// The hedge flag as the lists show it: '3' 保值, '2' 套利, anything else 投机.
const wchar_t* HedgeText(char hedge);
// The side ('0' 买入, '1' 卖出) and the offset ('0' 开仓, '1' 平仓, '3' 平今) of
// an order or a trade; empty for any other code.
const wchar_t* SideText(char direction);
const wchar_t* OffsetText(char offset);
std::wstring OrderCell(const OrderRecord& order, int column, OrderTextConverter convert);
CellInk OrderCellInk(int column, const std::wstring& text);

// A cancel request goes out only for a cancellable order the service can
// name: by its exchange identifier or its order number.
bool CanSendCancel(const OrderRecord& order);

class OrderTable {
  public:
    explicit OrderTable(OrderTextConverter convert) : convert_(convert) {}

    // Rebuilds the rows from the account's orders, last to first; no account
    // (null) leaves no row.
    void Fill(const RecordList<OrderRecord>* orders, OrderTab tab);
    enum class RowChange { None, Removed, Rewritten };
    // One order changed: on the 可撤 tab an order that can no longer be
    // cancelled leaves; otherwise its row is written again. An order without
    // a row is left to the next refill.
    RowChange Update(const RecordList<OrderRecord>& orders, int index);

    OrderTab Tab() const { return tab_; }
    int RowCount() const { return rows_.RowCount(); }
    int ItemOf(int row) const { return rows_.ItemOf(row); }  // the order's index, or -1
    int RowOfItem(int item) const { return rows_.RowOfItem(item); }
    std::wstring Cell(int row, int column) const { return rows_.Cell(row, column); }
    CellInk Ink(int row, int column) const;

  private:
    using Rows = KeyedRows<kOrderColumnCount>;
    void Write(Rows::Row& row, const OrderRecord& order) const;

    OrderTextConverter convert_;
    OrderTab tab_ = OrderTab::Cancellable;
    Rows rows_;
};

enum class CancelSide { Buy, Sell, All };
struct SideCancelStep {
    int index;      // into the account's orders
    bool markOnly;  // still waiting to be sent: marked cancel-submitted, no request
};
// The orders a cancel by side takes, last to first.
std::vector<SideCancelStep> SideCancelSteps(const RecordList<OrderRecord>& orders, CancelSide side);

// What a cancel, a re-price or a quick close for a main account is answered.
extern const wchar_t kMainAccountCancelRefusal[];

// After cancelling the selected rows: the text when some rows could not be
// cancelled (none cancelled, or some), null when all could.
const wchar_t* SelectedCancelFailure(int cancelled, int refused);

// The cancel-and-replace tasks of a re-price at the opposite price
// (queuePrice false) or at the queue price: for each selected order that can
// still be cancelled, a cancel that hands its rest over and a dependent
// order for that rest. Empty when no selected order can be re-priced.
std::vector<TaskRecord> RepriceTasks(const AccountNode& account, const std::vector<int>& indices,
                                     bool queuePrice);

// The side buttons 撤买, 撤卖, 全撤 in a height h below the tab row: how many
// are shown (the last ones of the three) and each one's height.
struct SideButtons {
    int count;
    int height;
};
SideButtons SideButtonsFor(int h);
