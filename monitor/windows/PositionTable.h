#pragma once
// The table behind the positions window: the current account's positions
// last to first, the thirteen cells and their inks, the cells one change
// names, the profits a quote moves; and the quick close: the labels of the
// four quick-close buttons for the selection, and the tasks of a quick close
// (optionally cancelling the closing orders that hold the lots first) or of a
// close by side. Plain C++ with no window, so that the tests drive it.
#include <functional>
#include <string>
#include <vector>

#include "model/AccountNode.h"
#include "model/KernelSettings.h"
#include "orders/TaskEngine.h"
#include "windows/KeyedRows.h"
#include "windows/OrderTable.h"

constexpr int kPositionColumnCount = 13;
const wchar_t* PositionColumnName(int column);

// The kernel's contract of an instrument, or null when it has none.
using ContractLookup = std::function<const ContractRecord*(const char* instrument)>;

std::wstring PositionCell(const PositionRecord& position, int column,
                          const ContractRecord* contract, OrderTextConverter convert);
// The contract, the side, the date and the two profit columns have their inks.
CellInk PositionCellInk(int column, const std::wstring& text);

// What a positions change names (the kernel's flags): the cells they cover.
enum PositionChange : unsigned {
    kPositionAvailable = 0x1,  // column 5
    kPositionAverages = 0x2,   // 6, 7
    kPositionProfits = 0x4,    // 8, 9
    kPositionVolume = 0x8,     // 4
    kPositionMargin = 0x20,    // 10
};

// The cells to rewrite for the kernel's positions notification: frozen
// volumes move the available lots, a margin change the margin, a position's
// averages asked again its averages and profits; anything else all cells.
// (The kernel's "margins changed" value is not the averages bit above.)
unsigned PositionCellsOfNotification(int kernelFlags);

class PositionTable {
  public:
    PositionTable(OrderTextConverter convert, ContractLookup lookup)
        : convert_(convert), lookup_(std::move(lookup)) {}

    void Fill(const RecordList<PositionRecord>* positions);
    // Rewrites the cells the flags name, for one position or for all (-1).
    // The rows written.
    std::vector<int> Update(const RecordList<PositionRecord>& positions, int index, unsigned flags);
    // A quote of the instrument moved the profits: the rows rewritten.
    std::vector<int> QuoteChanged(const RecordList<PositionRecord>& positions,
                                  const char* instrument);

    int RowCount() const { return rows_.RowCount(); }
    int ItemOf(int row) const { return rows_.ItemOf(row); }
    int RowOfItem(int item) const { return rows_.RowOfItem(item); }
    std::wstring Cell(int row, int column) const { return rows_.Cell(row, column); }
    CellInk Ink(int row, int column) const;

  private:
    using Rows = KeyedRows<kPositionColumnCount>;
    void Write(Rows::Row& row, const PositionRecord& position, unsigned flags) const;

    OrderTextConverter convert_;
    ContractLookup lookup_;
    Rows rows_;
};

// The four quick-close buttons: "平%i手" for the contract's close volume and
// for 30 %, 50 % and 100 % of the closable lots, each percentage enabled only
// when it closes more than the buttons before it; "平仓" and the disabled
// percentages when not exactly one position is selected (null).
struct QuickCloseLabels {
    std::wstring text[4];
    bool enabled[4] = {};
};
QuickCloseLabels LabelQuickClose(const PositionRecord* selected, const ContractRecord* contract,
                                 bool autoCancel);
// The lot limit a button's text carries: the number after its first
// character, 0 (no limit) for "平仓".
int QuickCloseLimit(const std::wstring& text);

struct CloseTasks {
    std::vector<TaskRecord> tasks;
    int frozen = 0;  // lots held by closing orders that were left working
};
// Quick close of the selected positions with a lot limit (0: none).
CloseTasks QuickCloseTasks(const AccountNode& account, const std::vector<int>& positions, int limit,
                           const KernelSettings& settings, const ContractLookup& lookup);
// 平买 (long positions), 平卖 (short) or 全平: the available lots of each,
// never cancelling working orders.
CloseTasks SideCloseTasks(const AccountNode& account, CancelSide side,
                          const KernelSettings& settings, const ContractLookup& lookup);

extern const wchar_t kQuickCloseNoSelection[];
extern const wchar_t kAllLotsFrozenText[];
