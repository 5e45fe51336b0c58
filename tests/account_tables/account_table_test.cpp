// The tables of the sub-account monitor and the main-account window over small
// desks: cell texts, the totals row, the sort rules and the comparison.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "windows/AccountTable.h"

namespace {

// The tests' names are ASCII, so widening byte by byte is the conversion.
std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; text != nullptr && *text != '\0'; ++text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}

// Brace-initialised in Add calls in this order: equity, priority capital, initial investment,
// margin, second margin, and risk degree as a fraction, e.g. {1000, 0, 0, 100, 50, 0.15}.
struct Funds {
    double equity, priority, initial, margin, margin2, risk;
};

class Desk {
  public:
    // Derives available as equity minus both margins and previous equity as equity - 15, and fixes
    // the other funds, so alpha gets available 850 and previous equity 985; snprintf truncates
    // name, group and main code to their arrays.
    AccountNode& Add(int id, const char* name, const Funds& funds) {
        // unique_ptr keeps each node at a fixed address while nodes_ grows, so the entries in
        // pointers_ stay valid and tests can edit a node through operator[] after Fill.
        nodes_.push_back(std::make_unique<AccountNode>());
        AccountNode& node = *nodes_.back();
        node.id = id;
        node.index = static_cast<int>(nodes_.size()) - 1;
        std::snprintf(node.name, sizeof node.name, "%s", name);
        std::snprintf(node.groupName, sizeof node.groupName, "group-%s", name);
        std::snprintf(node.mainCode, sizeof node.mainCode, "M-%s", name);
        node.funds.equity = funds.equity;
        node.funds.priorityCapital = funds.priority;
        node.funds.initialInvestment = funds.initial;
        node.funds.margin = funds.margin;
        node.funds.margin2 = funds.margin2;
        node.funds.riskDegree = funds.risk;
        node.funds.available = funds.equity - funds.margin - funds.margin2;
        node.funds.previousEquity = funds.equity - 15;
        node.funds.closeProfit = 10;
        node.funds.positionProfit = -20;
        node.funds.commission = 5;
        node.funds.frozen = 1.5;
        node.funds.depositsMinusWithdrawals = 0;
        pointers_.push_back(&node);
        return node;
    }
    // A pointer array in Add order; fetch it again after any Add, since pointers_ may reallocate.
    const AccountNode* const* List() const { return pointers_.data(); }
    int Count() const { return static_cast<int>(pointers_.size()); }
    AccountNode& operator[](int index) { return *nodes_[static_cast<size_t>(index)]; }

  private:
    std::vector<std::unique_ptr<AccountNode>> nodes_;
    std::vector<const AccountNode*> pointers_;
};

// Sub-account 20 has neither priority capital nor initial investment; 100 and 3
// have both. The numbers 20, 100, 3 sort differently as text and as numbers.
// Only 100 has a remark.
void ThreeSubAccounts(Desk& desk) {
    desk.Add(20, "alpha", {1000, 0, 0, 100, 50, 0.15});
    AccountNode& beta = desk.Add(100, "beta", {500, 250, 400, 200, 0, 0.4});
    std::snprintf(beta.remark, sizeof beta.remark, "watch list");
    desk.Add(3, "gamma", {3000, 2000, 2500, 600, 0, 0.2});
}

// Lists the item at each row, top to bottom; the totals row gives T, so a table of three accounts
// ends in T.
std::vector<int> Items(const AccountTable& table) {
    std::vector<int> items;
    for (int row = 0; row < table.RowCount(); ++row) {
        items.push_back(table.ItemOf(row));
    }
    return items;
}

// Item number of the totals row, used in the expected item lists.
constexpr int T = AccountTable::kTotalsItem;

struct CellCase {
    int item;
    int column;
    const wchar_t* text;
};

TEST(AccountTableCells, RowsAndTotalsOfThreeSubAccounts) {
    Desk desk;
    ThreeSubAccounts(desk);
    AccountTable table(AccountTableKind::SubAccounts, Widen);
    table.Fill(desk.List(), desk.Count());
    ASSERT_EQ(table.RowCount(), 4);
    // Alpha's risk 0.15 shows as 15.00 and its available as 1000 - 100 - 50 = 850. Beta's junior
    // is 500 - 250 = 250 and its safety 250 / 250 = 100.00. Totals: risk 950 / 4500 = 21.11,
    // safety 2250 / 2250 = 100.00, and net value 4500 / 2900 = 1.55, all equities over the
    // initials of the two accounts that have one.
    const CellCase cases[] = {
        {0, 0, L"1"},
        {0, 1, L"20"},
        {0, 2, L"alpha"},
        {0, 3, L"15.00"},
        {0, 4, L"1000.00"},
        {0, 5, L"-"},
        {0, 6, L"-"},
        {0, 7, L"-"},
        {0, 8, L"850.00"},
        {0, 9, L"10.00"},
        {0, 10, L"-20.00"},
        {0, 11, L"150.00"},  // both margins
        {0, 12, L"5.00"},
        {0, 13, L"1.50"},
        {0, 14, L"0.00"},
        {0, 15, L"985.00"},
        {0, 16, L"-"},
        {0, 17, L"-"},
        {0, 18, L"group-alpha"},
        {0, 19, L"M-alpha"},
        {0, 20, L""},
        {1, 0, L"2"},
        {1, 1, L"100"},
        {1, 5, L"250.00"},
        {1, 6, L"250.00"},
        {1, 7, L"100.00"},
        {1, 16, L"400.00"},
        {1, 17, L"1.25"},
        {1, 20, L"watch list"},
        {2, 3, L"20.00"},
        {2, 6, L"1000.00"},
        {2, 7, L"50.00"},
        {2, 17, L"1.20"},
        // Totals: sums, and the ratios from the sums, not from the rows.
        {T, 0, L"总计"},
        {T, 1, L""},
        {T, 2, L""},
        {T, 3, L"21.11"},
        {T, 4, L"4500.00"},
        {T, 5, L"2250.00"},
        {T, 6, L"2250.00"},
        {T, 7, L"100.00"},
        {T, 8, L"3550.00"},
        {T, 9, L"30.00"},
        {T, 10, L"-60.00"},
        {T, 11, L"950.00"},
        {T, 12, L"15.00"},
        {T, 13, L"4.50"},
        {T, 15, L"4455.00"},
        {T, 16, L"2900.00"},
        {T, 17, L"1.55"},
        {T, 18, L""},
        {T, 19, L""},
        {T, 20, L""},
    };
    // Cells are found by item, so the checks hold whatever row the default sort gives each
    // account.
    for (const CellCase& c : cases) {
        EXPECT_EQ(table.Cell(table.RowOfItem(c.item), c.column), c.text)
            << "item " << c.item << " column " << c.column;
    }
}

TEST(AccountTableCells, TinyPriorityCapitalShowsItsValueAndZeroSafety) {
    struct Case {
        double priority;
        const wchar_t* priorityCell;
        const wchar_t* juniorCell;
        const wchar_t* safetyCell;
    };
    // Equity is 1000.005 and priority is p; junior is equity - p and safety is junior / p × 100.
    // With 0.0625, junior is 999.9425, shown as 999.94, and safety 15999.08 × 100 = 1599908.00.
    // With 0.005, priority shows as 0.01 but safety is 0.00. Zero or negative priority leaves all
    // three as dashes.
    const Case cases[] = {
        {0, L"-", L"-", L"-"},
        {-5, L"-", L"-", L"-"},
        {0.005, L"0.01", L"1000.00", L"0.00"},
        {0.0625, L"0.06", L"999.94", L"1599908.00"},
    };
    for (const Case& c : cases) {
        Desk desk;
        desk.Add(7, "one", {1000.005, c.priority, 0, 0, 0, 0});
        AccountTable table(AccountTableKind::SubAccounts, Widen);
        table.Fill(desk.List(), desk.Count());
        const int row = table.RowOfItem(0);
        EXPECT_EQ(table.Cell(row, kColumnPriority), c.priorityCell) << c.priority;
        EXPECT_EQ(table.Cell(row, kColumnJunior), c.juniorCell) << c.priority;
        EXPECT_EQ(table.Cell(row, kColumnSafety), c.safetyCell) << c.priority;
        // One account: the totals row agrees with it.
        EXPECT_EQ(table.Cell(table.TotalsRow(), kColumnSafety), c.safetyCell) << c.priority;
    }
}

TEST(AccountTableCells, NoAccountsLeavesOnlyTheTotalsRow) {
    for (AccountTableKind kind : {AccountTableKind::SubAccounts, AccountTableKind::MainAccounts}) {
        AccountTable table(kind, Widen);
        // A null list with count 0 leaves only the totals row: zero equity gives risk 0.00, and
        // priority, junior, safety, initial and net value show dashes.
        table.Fill(nullptr, 0);
        ASSERT_EQ(table.RowCount(), 1);
        EXPECT_EQ(table.ItemOf(0), T);
        EXPECT_EQ(table.Cell(0, kColumnNumber), L"总计");
        EXPECT_EQ(table.Cell(0, kColumnRisk), L"0.00");
        EXPECT_EQ(table.Cell(0, kColumnEquity), L"0.00");
        for (int column : {5, 6, 7, 16, 17}) {
            EXPECT_EQ(table.Cell(0, column), L"-") << column;
        }
        // Sorting a table that holds only the totals row leaves that single row.
        table.ClickHeader(kColumnEquity);
        EXPECT_EQ(Items(table), std::vector<int>{T});
    }
}

TEST(AccountTableCells, TotalsRiskIsMarginsOverEquitiesWhateverTheRowsSay) {
    Desk desk;
    desk.Add(1, "a", {-100, 0, 0, 30, 0, 9.0});  // rows may use another risk method
    desk.Add(2, "b", {100.005, 0, 0, 20, 0, 0.5});
    AccountTable table(AccountTableKind::SubAccounts, Widen);
    table.Fill(desk.List(), desk.Count());
    // The row shows its own risk degree, 9.0 → 900.00, not 30 / -100.
    EXPECT_EQ(table.Cell(table.RowOfItem(0), kColumnRisk), L"900.00");
    // Equities sum to 0.005, below a cent: the ratio is 0.
    EXPECT_EQ(table.Cell(table.TotalsRow(), kColumnRisk), L"0.00");
    // Equities now sum to -100 + 200 = 100 and margins to 50, so Update recomputes the totals risk
    // as 50.00.
    desk[1].funds.equity = 200;
    table.Update(desk.List(), desk.Count(), 1);
    EXPECT_EQ(table.Cell(table.TotalsRow(), kColumnRisk), L"50.00");
}

TEST(AccountTableCells, MainAccountWithoutNameKeepsItsFunds) {
    Desk desk;
    // In the main table, column 1 shows the main code, so the empty name gives "M-", and column 2
    // shows the placeholder message.
    desk.Add(0, "", {800, 0, 1000, 80, 0, 0.1});
    desk.Add(0, "broker", {200, 100, 0, 20, 0, 0.1});
    AccountTable table(AccountTableKind::MainAccounts, Widen);
    table.Fill(desk.List(), desk.Count());
    EXPECT_EQ(table.ColumnCount(), 19);
    // Totals: risk (80 + 20) / (800 + 200) = 10.00, safety is junior 900 over priority 100 =
    // 900.00, and net value is 1000 / 1000 = 1.00.
    const CellCase cases[] = {
        {0, 1, L"M-"},
        {0, 2, L"主账号不存在，请立即联系管理员"},
        {0, 4, L"800.00"},
        {0, 11, L"80.00"},
        {0, 16, L"1000.00"},
        {0, 17, L"0.80"},
        {1, 1, L"M-broker"},
        {1, 2, L"broker"},
        {1, 5, L"100.00"},
        {1, 16, L"-"},
        {1, 18, L"group-broker"},
        {1, 19, L""},
        {T, 0, L"总计"},
        {T, 1, L""},
        {T, 2, L""},
        {T, 18, L""},
        {T, 3, L"10.00"},
        {T, 7, L"900.00"},
        {T, 17, L"1.00"},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(table.Cell(table.RowOfItem(c.item), c.column), c.text)
            << "item " << c.item << " column " << c.column;
    }
    // Column 19 is past the 19 main-table columns, so its header is empty.
    EXPECT_EQ(table.Header(19), L"");
    EXPECT_EQ(table.Header(1), L"主账号");
    EXPECT_EQ(std::wstring(ColumnName(AccountTableKind::SubAccounts, 1)), L"子账号");
    EXPECT_EQ(std::wstring(ColumnName(AccountTableKind::SubAccounts, 20)), L"备注");
}

TEST(AccountTableSort, OrdersKeepTotalsAndDashCellsLast) {
    struct Case {
        int column;
        bool descending;
        std::vector<int> items;
    };
    // Alpha (item 0) shows dashes for priority, junior, safety, net value and initial, and it
    // sorts last in both directions, just before the totals row.
    const Case cases[] = {
        {kColumnNumber, false, {0, 1, 2, T}},   {kColumnNumber, true, {2, 1, 0, T}},
        {kColumnAccount, false, {1, 0, 2, T}},  // "100" < "20" < "3"
        {kColumnAccount, true, {2, 0, 1, T}},   {kColumnName, false, {0, 1, 2, T}},
        {kColumnEquity, true, {2, 0, 1, T}},    {kColumnEquity, false, {1, 0, 2, T}},
        {kColumnPriority, true, {2, 1, 0, T}},  {kColumnPriority, false, {1, 2, 0, T}},
        {kColumnJunior, false, {1, 2, 0, T}},   {kColumnSafety, false, {2, 1, 0, T}},
        {kColumnSafety, true, {1, 2, 0, T}},    {kColumnNetValue, true, {1, 2, 0, T}},
        {kColumnNetValue, false, {2, 1, 0, T}}, {kColumnInitial, false, {1, 2, 0, T}},
        {kColumnMargin, true, {2, 1, 0, T}},
    };
    for (const Case& c : cases) {
        Desk desk;
        ThreeSubAccounts(desk);
        AccountTable table(AccountTableKind::SubAccounts, Widen);
        // SetSort comes before Fill, and the order is checked straight after Fill, with no Sort
        // call.
        table.SetSort(c.column, c.descending);
        table.Fill(desk.List(), desk.Count());
        EXPECT_EQ(Items(table), c.items) << "column " << c.column << " descending " << c.descending;
    }
}

TEST(AccountTableSort, ComparisonOfTwoRows) {
    Desk desk;
    ThreeSubAccounts(desk);
    desk.Add(4, "delta", {1000.001, 0, 0, 0, 0, 0});  // shows the same equity as "alpha"
    struct Case {
        int column;
        bool descending;
        int itemA;
        int itemB;
        int sign;
    };
    // Equity compares shown cents, so 1000.00 ties 1000.001 with sign 0. In these cases the totals
    // item and dash cells come after numbers in both directions. Remark puts empty before "watch
    // list", and "M-alpha" before "M-gamma" flips to 1 when descending.
    const Case cases[] = {
        {kColumnEquity, false, 0, 2, -1},    {kColumnEquity, true, 0, 2, 1},
        {kColumnEquity, false, 0, 3, 0},     {kColumnEquity, true, 3, 0, 0},
        {kColumnEquity, false, T, 1, 1},     {kColumnEquity, true, T, 1, 1},
        {kColumnEquity, true, 1, T, -1},     {kColumnPriority, false, 0, 1, 1},
        {kColumnPriority, true, 0, 1, 1},    {kColumnPriority, true, 1, 0, -1},
        {kColumnPriority, false, 0, 3, 0},   {kColumnPriority, false, T, 0, 1},
        {kColumnAccount, false, 1, 0, -1},   {kColumnAccount, true, 1, 0, 1},
        {kColumnNumber, false, 2, 1, 1},     {kColumnNumber, false, 0, 3, -1},
        {kColumnNumber, true, T, 0, 1},      {kColumnGroup, false, 2, 1, 1},
        {kColumnMainAccount, true, 0, 2, 1}, {kColumnRemark, false, 0, 2, 0},
        {kColumnRemark, false, 1, 0, 1},
    };
    AccountTable table(AccountTableKind::SubAccounts, Widen);
    table.Fill(desk.List(), desk.Count());
    for (const Case& c : cases) {
        table.SetSort(c.column, c.descending);
        const int result =
            table.Compare(table.RowOfItem(c.itemA), table.RowOfItem(c.itemB), c.column);
        // Only the sign of Compare is checked.
        const int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.sign) << "column " << c.column << " descending " << c.descending
                                << " items " << c.itemA << ", " << c.itemB;
    }
}

TEST(AccountTableSort, HeaderClicksTakeTheFirstDirectionThenFlip) {
    for (AccountTableKind kind : {AccountTableKind::SubAccounts, AccountTableKind::MainAccounts}) {
        AccountTable table(kind, Widen);
        table.Fill(nullptr, 0);
        EXPECT_EQ(table.Header(0), L"序号↑");  // a new window: column 0 ascending
        for (int column = 1; column < table.ColumnCount(); ++column) {
            table.ClickHeader(column);
            // Columns 0 to 2, 7, and 18 onward start ascending; the rest start descending. The
            // clicked header gains ↑ or ↓, and the previous column's header loses its arrow.
            const bool ascendingFirst = column <= 2 || column == 7 || column >= 18;
            EXPECT_EQ(table.SortColumn(), column);
            EXPECT_EQ(table.SortDescending(), !ascendingFirst) << column;
            EXPECT_EQ(table.Header(column),
                      std::wstring(ColumnName(kind, column)) + (ascendingFirst ? L"↑" : L"↓"));
            EXPECT_EQ(table.Header(column - 1), ColumnName(kind, column - 1));
            table.ClickHeader(column);
            EXPECT_EQ(table.SortDescending(), ascendingFirst) << column;
        }
        // A click past the last column selects the last column, while SetSort with that same
        // column falls back to column 0.
        const int outside = table.ColumnCount();
        table.ClickHeader(outside);
        EXPECT_EQ(table.SortColumn(), outside - 1);
        table.SetSort(outside, true);
        EXPECT_EQ(table.SortColumn(), 0);
    }
}

TEST(AccountTableUpdate, ChangesTheRowAndTotalsButNotTheOrder) {
    Desk desk;
    ThreeSubAccounts(desk);
    AccountTable table(AccountTableKind::SubAccounts, Widen);
    table.SetSort(kColumnEquity, true);
    table.Fill(desk.List(), desk.Count());
    // Equity descending gives gamma 3000, alpha 1000, then beta 500.
    ASSERT_EQ(Items(table), (std::vector<int>{2, 0, 1, T}));
    // Texts once shown are kept; the update must replace them.
    EXPECT_EQ(table.Cell(2, kColumnEquity), L"500.00");
    EXPECT_EQ(table.Cell(3, kColumnEquity), L"4500.00");

    desk[1].funds.equity = 5000;
    std::snprintf(desk[1].name, sizeof desk[1].name, "renamed");
    std::snprintf(desk[1].remark, sizeof desk[1].remark, "closed");
    // Updating item 1 returns its row, 2, and rewrites its cells without reordering: junior 5000 -
    // 250 = 4750, and totals equity 3000 + 1000 + 5000 = 9000.
    EXPECT_EQ(table.Update(desk.List(), desk.Count(), 1), 2);
    EXPECT_EQ(Items(table), (std::vector<int>{2, 0, 1, T}));
    EXPECT_EQ(table.Cell(2, kColumnEquity), L"5000.00");
    EXPECT_EQ(table.Cell(2, kColumnName), L"renamed");
    EXPECT_EQ(table.Cell(2, kColumnRemark), L"closed");
    EXPECT_EQ(table.Cell(2, kColumnJunior), L"4750.00");
    EXPECT_EQ(table.Cell(3, kColumnEquity), L"9000.00");
    EXPECT_EQ(table.Cell(3, kColumnRisk), L"10.56");  // 950 / 9000

    table.Sort();  // the next ten-second tick
    // Only Sort moves beta, now at 5000, to the top.
    EXPECT_EQ(Items(table), (std::vector<int>{1, 2, 0, T}));
    EXPECT_EQ(table.Update(desk.List(), desk.Count(), 9), -1);  // no such row: totals only
}

TEST(AccountTableUpdate, MainAccountKeepsItsName) {
    Desk desk;
    desk.Add(0, "", {800, 0, 0, 80, 0, 0.1});
    AccountTable table(AccountTableKind::MainAccounts, Widen);
    table.Fill(desk.List(), desk.Count());
    std::snprintf(desk[0].name, sizeof desk[0].name, "late");
    desk[0].funds.equity = 900;
    // A main account's name cell keeps the placeholder from Fill even after the node gets a name,
    // while its funds follow the update.
    const int row = table.Update(desk.List(), desk.Count(), 0);
    EXPECT_EQ(table.Cell(row, kColumnName), L"主账号不存在，请立即联系管理员");
    EXPECT_EQ(table.Cell(row, kColumnEquity), L"900.00");
}

TEST(AccountTableLookup, RowOfAccountNumberAndItems) {
    Desk desk;
    ThreeSubAccounts(desk);
    AccountTable table(AccountTableKind::SubAccounts, Widen);
    table.SetSort(kColumnAccount, false);
    table.Fill(desk.List(), desk.Count());
    // Account ascending sorts as text, so 100 is row 0 and 3 is row 2; unknown numbers give -1.
    EXPECT_EQ(table.RowOfAccountNumber(100), 0);
    EXPECT_EQ(table.RowOfAccountNumber(3), 2);
    EXPECT_EQ(table.RowOfAccountNumber(7), -1);
    EXPECT_EQ(table.RowOfAccountNumber(0), -1);  // never the totals row
    // Out-of-range rows map to the totals item, out-of-range items give -1, and out-of-range cells
    // give empty text.
    EXPECT_EQ(table.ItemOf(-1), T);
    EXPECT_EQ(table.ItemOf(4), T);
    EXPECT_EQ(table.RowOfItem(3), -1);
    EXPECT_EQ(table.RowOfItem(-2), -1);
    EXPECT_EQ(table.Cell(9, 0), L"");
    EXPECT_EQ(table.Cell(0, 21), L"");
}

TEST(AccountTableLayouts, SectionsAndDefaultWidths) {
    const AccountTableLayout& sub = LayoutOf(AccountTableKind::SubAccounts);
    const AccountTableLayout& main = LayoutOf(AccountTableKind::MainAccounts);
    EXPECT_STREQ(sub.section, "SubAccounts5");
    EXPECT_STREQ(main.section, "MainAccounts5");
    // One width per column, each followed by '|': 21 entries for sub-accounts and 19 for main
    // accounts.
    EXPECT_STREQ(sub.defaultWidths,
                 "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|100|256|");
    EXPECT_STREQ(main.defaultWidths,
                 "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|");
    EXPECT_EQ(sub.columnCount, 21);
    EXPECT_EQ(main.columnCount, 19);
    EXPECT_EQ(std::wstring(sub.title), L"子账号");
    EXPECT_EQ(std::wstring(main.exportName), L"主账号");
}

// What a table window asks through the model: the plain names it makes the
// columns with, the funds columns right-aligned, the headers and the sort as
// the table itself gives them, and a header click through the model sorting.
TEST(AccountTableModel, AnswersTheTableWindowsQuestions) {
    for (const AccountTableKind kind :
         {AccountTableKind::SubAccounts, AccountTableKind::MainAccounts}) {
        Desk desk;
        ThreeSubAccounts(desk);
        AccountTable table(kind, Widen);
        table.Fill(desk.List(), desk.Count());
        // The table is used through its TableModel base, and every answer must match the table's
        // own.
        TableModel& model = table;
        ASSERT_EQ(model.ColumnCount(), LayoutOf(kind).columnCount);
        ASSERT_EQ(model.RowCount(), desk.Count() + 1);
        for (int column = 0; column < model.ColumnCount(); ++column) {
            EXPECT_EQ(model.ColumnName(column), ColumnName(kind, column)) << column;
            EXPECT_EQ(model.Header(column), table.Header(column)) << column;
            // Columns kColumnRisk to kColumnNetValue right-align and the others don't; every cell
            // keeps the default colour.
            EXPECT_EQ(model.RightAligned(column),
                      column >= kColumnRisk && column <= kColumnNetValue)
                << column;
            for (int row = 0; row < model.RowCount(); ++row) {
                EXPECT_EQ(model.Cell(row, column), table.Cell(row, column));
                EXPECT_EQ(model.Style(row, column).ink, kTableDefaultColour);
            }
        }
        // Equity's first click sorts descending, as in the header-click test.
        model.ClickHeader(kColumnEquity);
        EXPECT_EQ(model.SortColumn(), kColumnEquity);
        EXPECT_TRUE(model.SortDescending());
        // Equities 3000, 1000, 500: the third, first and second account.
        EXPECT_EQ(Items(table), (std::vector<int>{2, 0, 1, T}));
        // SetSort and then Sort reorder ascending: beta 500, alpha 1000, gamma 3000.
        model.SetSort(kColumnEquity, false);
        model.Sort();
        EXPECT_EQ(Items(table), (std::vector<int>{1, 0, 2, T}));
    }
}

}  // namespace
