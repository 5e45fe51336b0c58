#pragma once
// The table behind the sub-account monitor and the main-account window: one
// row per account in the kernel's order and a totals row, the cell texts, the
// header texts with the sort arrow, and the sort rules. Plain C++ with no
// window, so that the tests drive it directly; the windows ask it for cells
// on demand (their lists are virtual).
#include <cstdint>
#include <string>
#include <vector>

#include "model/AccountNode.h"
#include "shell/list/TableModel.h"

enum class AccountTableKind { SubAccounts, MainAccounts };

// The kernel's 8-bit (GBK) texts made wide for display.
using AccountTextConverter = std::wstring (*)(const char* gbk);

// Columns shared by both tables (the sub-account table has three more).
enum AccountColumn {
    kColumnNumber = 0,
    kColumnAccount = 1,
    kColumnName = 2,
    kColumnRisk = 3,
    kColumnEquity = 4,
    kColumnPriority = 5,
    kColumnJunior = 6,
    kColumnSafety = 7,
    kColumnAvailable = 8,
    kColumnCloseProfit = 9,
    kColumnPositionProfit = 10,
    kColumnMargin = 11,
    kColumnCommission = 12,
    kColumnFrozen = 13,
    kColumnDeposits = 14,
    kColumnPreviousEquity = 15,
    kColumnInitial = 16,
    kColumnNetValue = 17,
    kColumnGroup = 18,
    kColumnMainAccount = 19,  // sub-accounts only
    kColumnRemark = 20,       // sub-accounts only
};

struct AccountTableLayout {
    int columnCount;
    const char* section;        // list layout section of the settings
    const char* defaultWidths;  // "w|w|...|"
    const wchar_t* title;       // window title and its one tab
    const wchar_t* exportName;  // default file name of the export
};
const AccountTableLayout& LayoutOf(AccountTableKind kind);
// The plain header text; empty outside the kind's columns.
const wchar_t* ColumnName(AccountTableKind kind, int column);
// Ascending for the number, account, name, safety and text columns.
bool SortsDescendingFirst(int column);

// The quantities of one row (or of the totals row), before formatting.
struct AccountFigures {
    double risk = 0;  // ratio
    double equity = 0;
    double priority = 0;
    double available = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double margin = 0;
    double commission = 0;
    double frozen = 0;
    double deposits = 0;
    double previousEquity = 0;
    double initial = 0;
};
AccountFigures FiguresOf(const FundsRecord& funds);
// The sums over the accounts, the risk recomputed as margins over equities.
AccountFigures TotalsOf(const AccountNode* const* accounts, int count);
// Text of a funds column (3..17): "%.2f", or "-" where the ratio has no base.
std::wstring FundsCell(const AccountFigures& figures, int column);

class AccountTable : public TableModel {
  public:
    static constexpr int kTotalsItem = -1;

    AccountTable(AccountTableKind kind, AccountTextConverter convert);

    AccountTableKind Kind() const { return kind_; }
    int ColumnCount() const override { return LayoutOf(kind_).columnCount; }

    // Rebuilds every row from the kernel's list (in its order) and the totals
    // row, then sorts by the current sort.
    void Fill(const AccountNode* const* accounts, int count);
    // Rewrites the changing cells of one account's row and recomputes the
    // totals; the rows keep their places. The displayed row of the account,
    // or -1 when it has none.
    int Update(const AccountNode* const* accounts, int count, int index);
    // The two halves of Update, for a window that sums the totals once per
    // paint rather than once per change (a burst of changes).
    int UpdateRow(const AccountNode& account, int index);
    void SetTotals(const AccountFigures& totals);

    int RowCount() const override { return static_cast<int>(order_.size()); }
    // Item data of a displayed row: the account's index, or -1 for totals.
    int ItemOf(int row) const;
    int RowOfItem(int item) const;
    int TotalsRow() const { return RowOfItem(kTotalsItem); }
    // The row whose account cell, read as an integer, equals the number.
    int RowOfAccountNumber(int32_t number) const;
    std::wstring Cell(int row, int column) const override;
    std::wstring ColumnName(int column) const override;
    // The column name, with the arrow on the sort column.
    std::wstring Header(int column) const override;
    // The funds columns.
    bool RightAligned(int column) const override;

    int SortColumn() const override { return sortColumn_; }
    bool SortDescending() const override { return sortDescending_; }
    // Restores a saved sort; out-of-range columns fall back to column 0.
    void SetSort(int column, bool descending) override;
    // A header click: flips the direction of the sort column, or sorts by the
    // new column in its first direction. Sorts the rows.
    void ClickHeader(int column) override;
    // Sorts the rows by the current sort (the ten-second re-sort).
    void Sort() override;
    // Negative, 0 or positive as the displayed rows a and b sort.
    int Compare(int rowA, int rowB, int column) const;

  private:
    static constexpr int kFundsColumns = kColumnNetValue - kColumnRisk + 1;
    struct Row {
        int item = kTotalsItem;
        AccountFigures figures;
        std::wstring account;
        std::wstring name;
        std::wstring group;
        std::wstring mainAccount;
        std::wstring remark;
        // The funds columns' texts and the numbers they read back as, made
        // when a paint or a sort first asks after a change, not every time.
        mutable uint32_t formatted = 0;  // a bit per funds column
        mutable std::wstring funds[kFundsColumns];
        mutable double numbers[kFundsColumns] = {};
    };
    void SetRowTexts(Row& row, const AccountNode& account) const;
    // A funds column's text (made if needed) and its number.
    const std::wstring& FundsText(const Row& row, int column) const;
    // A text column's text as shown.
    const std::wstring& TextOf(const Row& row, int column) const;
    std::wstring RowCell(const Row& row, int column) const;
    int CompareRows(const Row& a, const Row& b, int column) const;

    AccountTableKind kind_;
    AccountTextConverter convert_;
    std::vector<Row> rows_;   // accounts in the kernel's order, then totals
    std::vector<int> order_;  // displayed row -> index into rows_
    std::vector<int> rowOf_;  // index into rows_ -> displayed row
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};
