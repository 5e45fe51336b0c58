/*
 * Turns a list of account nodes into the cells of a sortable table, either sub accounts or main
 * accounts. rows_ keeps one Row per account in the order given, plus the totals row as its last
 * entry. order_ maps a displayed row to an index in rows_, and rowOf_ maps it back. Fill rebuilds
 * everything and sorts, while Update refreshes one account and the totals but keeps the current
 * order. Fund cells are formatted lazily and cached per row, and the cached text is also what
 * sorting compares, so rows that look equal sort as equal.
 */
#include "windows/AccountTable.h"

#include <cstdio>
#include <cwchar>

#include "model/NumberText.h"
#include "model/SortedRows.h"

namespace {

// The sub table shows all 21 names; the main table shows the first 19 of the same list, so both
// kinds share the column constants.
constexpr int kSubColumns = 21;
constexpr int kMainColumns = 19;

// Indexed by the column constants. ColumnName swaps in a different name for the main table's
// account column.
const wchar_t* const kColumnNames[kSubColumns] = {
    L"序号",     L"子账号",   L"账号名称", L"风险度 %", L"当前权益", L"优先资金",   L"劣后资金",
    L"安全度 %", L"可用资金", L"平仓盈亏", L"持仓盈亏", L"保证金",   L"手续费",     L"挂单冻结",
    L"出入金",   L"上日权益", L"期初投入", L"净值",     L"组别",     L"所属主账号", L"备注"};

const AccountTableLayout kSubLayout = {
    kSubColumns, "SubAccounts5",
    "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|100|256|", L"子账号",
    L"子账号"};
const AccountTableLayout kMainLayout = {
    kMainColumns, "MainAccounts5",
    "48|76|124|76|100|100|100|76|100|76|76|100|76|76|100|100|100|48|124|", L"主账号", L"主账号"};

const wchar_t kTotalsText[] = L"总计";
const wchar_t kMissingMainName[] = L"主账号不存在，请立即联系管理员";
const wchar_t kNoBase[] = L"-";

// Two decimals, for example 1234.5 becomes "1234.50". FundsText later reads this text back as the
// cell's number.
std::wstring Money(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value);
    return text;
}

// The fund columns form one contiguous range. FundsText relies on this to turn a column into slot
// column - kColumnRisk and one bit in formatted.
bool IsNumberColumn(int column) {
    return column >= kColumnRisk && column <= kColumnNetValue;
}

template <typename T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Every kind other than SubAccounts gets the main layout.
const AccountTableLayout& LayoutOf(AccountTableKind kind) {
    return kind == AccountTableKind::SubAccounts ? kSubLayout : kMainLayout;
}

// An out-of-range column gives an empty name, which Header checks before adding a sort arrow.
const wchar_t* ColumnName(AccountTableKind kind, int column) {
    if (column < 0 || column >= LayoutOf(kind).columnCount) {
        return L"";
    }
    if (column == kColumnAccount && kind == AccountTableKind::MainAccounts) {
        return L"主账号";
    }
    return kColumnNames[column];
}

// The first click on an identity or text column, or on the safety column, sorts ascending; the
// first click on any other fund column sorts descending.
bool SortsDescendingFirst(int column) {
    switch (column) {
        case kColumnNumber:
        case kColumnAccount:
        case kColumnName:
        case kColumnSafety:
        case kColumnGroup:
        case kColumnMainAccount:
        case kColumnRemark:
            return false;
        default:
            return true;
    }
}

AccountFigures FiguresOf(const FundsRecord& funds) {
    AccountFigures figures;
    figures.risk = funds.riskDegree;
    figures.equity = funds.equity;
    figures.priority = funds.priorityCapital;
    figures.available = funds.available;
    figures.closeProfit = funds.closeProfit;
    figures.positionProfit = funds.positionProfit;
    // The margin column shows both margin fields added together.
    figures.margin = funds.margin + funds.margin2;
    figures.commission = funds.commission;
    figures.frozen = funds.frozen;
    figures.deposits = funds.depositsMinusWithdrawals;
    figures.previousEquity = funds.previousEquity;
    figures.initial = funds.initialInvestment;
    return figures;
}

AccountFigures TotalsOf(const AccountNode* const* accounts, int count) {
    AccountFigures sums;
    for (int i = 0; i < count; ++i) {
        const AccountFigures one = FiguresOf(accounts[i]->funds);
        sums.equity += one.equity;
        sums.priority += one.priority;
        sums.available += one.available;
        sums.closeProfit += one.closeProfit;
        sums.positionProfit += one.positionProfit;
        sums.margin += one.margin;
        sums.commission += one.commission;
        sums.frozen += one.frozen;
        sums.deposits += one.deposits;
        sums.previousEquity += one.previousEquity;
        sums.initial += one.initial;
    }
    // Always margins over equities, whatever risk method the rows use.
    sums.risk = sums.equity >= 0.01 ? sums.margin / sums.equity : 0;
    return sums;
}

std::wstring FundsCell(const AccountFigures& f, int column) {
    // A priority or initial amount of zero or less means the account has no such base, so every
    // cell derived from it shows "-".
    const bool hasPriority = f.priority > 0;
    const bool hasInitial = f.initial > 0;
    switch (column) {
        case kColumnRisk:
            return Money(f.risk * 100);
        case kColumnEquity:
            return Money(f.equity);
        case kColumnPriority:
            return hasPriority ? Money(f.priority) : kNoBase;
        case kColumnJunior:
            // The junior amount is equity minus priority; for example, equity 150 and priority 100
            // give "50.00".
            return hasPriority ? Money(f.equity - f.priority) : kNoBase;
        case kColumnSafety:
            if (!hasPriority) {
                return kNoBase;
            }
            // The safety figure is the junior amount over priority as a percentage: (150 - 100) /
            // 100 * 100 gives "50.00". A positive priority below 0.01 shows 0.
            return Money(f.priority < 0.01 ? 0 : (f.equity - f.priority) / f.priority * 100);
        case kColumnAvailable:
            return Money(f.available);
        case kColumnCloseProfit:
            return Money(f.closeProfit);
        case kColumnPositionProfit:
            return Money(f.positionProfit);
        case kColumnMargin:
            return Money(f.margin);
        case kColumnCommission:
            return Money(f.commission);
        case kColumnFrozen:
            return Money(f.frozen);
        case kColumnDeposits:
            return Money(f.deposits);
        case kColumnPreviousEquity:
            return Money(f.previousEquity);
        case kColumnInitial:
            return hasInitial ? Money(f.initial) : kNoBase;
        case kColumnNetValue:
            // The net value is equity over the initial investment; for example, 120 / 100 gives
            // "1.20".
            return hasInitial ? Money(f.equity / f.initial) : kNoBase;
        default:
            return std::wstring();
    }
}

AccountTable::AccountTable(AccountTableKind kind, AccountTextConverter convert)
    : kind_(kind), convert_(convert) {
    // Every index map starts with that single totals row, so lookups work before the first Fill.
    rows_.emplace_back();  // an empty table still has its totals row
    order_.push_back(0);
    rowOf_.push_back(0);
}

void AccountTable::SetRowTexts(Row& row, const AccountNode& account) const {
    if (kind_ == AccountTableKind::SubAccounts) {
        row.account = IntegerText(account.id);
        row.mainAccount = convert_(account.mainCode);
        row.remark = convert_(account.remark);
    } else {
        // The main table shows the main code, or the account's own code when the main code is
        // empty.
        row.account = convert_(account.mainCode[0] != '\0' ? account.mainCode : account.code);
    }
    row.name = convert_(account.name);
    row.group = convert_(account.groupName);
}

void AccountTable::Fill(const AccountNode* const* accounts, int count) {
    // Makes count + 1 rows: rows_[i] belongs to account i, and the trailing default Row becomes
    // the totals row.
    rows_.assign(static_cast<size_t>(count) + 1, Row());
    for (int i = 0; i < count; ++i) {
        Row& row = rows_[static_cast<size_t>(i)];
        row.item = i;
        row.figures = FiguresOf(accounts[i]->funds);
        SetRowTexts(row, *accounts[i]);
    }
    SetTotals(TotalsOf(accounts, count));
    order_.resize(rows_.size());
    rowOf_.resize(rows_.size());
    // Identity maps first, which Sort then reorders.
    for (size_t i = 0; i < rows_.size(); ++i) {
        order_[i] = static_cast<int>(i);
        rowOf_[i] = static_cast<int>(i);
    }
    Sort();
}

int AccountTable::Update(const AccountNode* const* accounts, int count, int index) {
    // An out-of-range index still refreshes the totals and returns -1. The table is not re-sorted;
    // the returned display row tells the caller which line to redraw.
    const int row = index >= 0 && index < count ? UpdateRow(*accounts[index], index) : -1;
    SetTotals(TotalsOf(accounts, count));
    return row;
}

int AccountTable::UpdateRow(const AccountNode& account, int index) {
    const int row = RowOfItem(index);
    // RowOfItem has already rejected indexes outside the accounts, so rows_[index] is that
    // account's row.
    if (row >= 0 && index >= 0) {
        Row& data = rows_[static_cast<size_t>(index)];
        data.figures = FiguresOf(account.funds);
        // Clearing every bit makes the next read reformat each fund cell from the new figures.
        data.formatted = 0;
        if (kind_ == AccountTableKind::SubAccounts) {
            // In the main table, the texts set by Fill stay as they are.
            data.name = convert_(account.name);  // the main account's name stays
            data.remark = convert_(account.remark);
        }
    }
    return row;
}

void AccountTable::SetTotals(const AccountFigures& totals) {
    rows_.back().figures = totals;
    rows_.back().formatted = 0;
}

int AccountTable::ItemOf(int row) const {
    // Any out-of-range display row reports the totals item.
    if (row < 0 || row >= RowCount()) {
        return kTotalsItem;
    }
    return rows_[static_cast<size_t>(order_[static_cast<size_t>(row)])].item;
}

int AccountTable::RowOfItem(int item) const {
    // With 3 accounts, items 0 to 2 look up rowOf_[item], and kTotalsItem looks up rowOf_[3].
    const int accounts = static_cast<int>(rows_.size()) - 1;  // the totals row is last
    int index = accounts;
    if (item != kTotalsItem) {
        if (item < 0 || item >= accounts) {
            return -1;
        }
        index = item;
    }
    return rowOf_[static_cast<size_t>(index)];
}

int AccountTable::RowOfAccountNumber(int32_t number) const {
    for (int row = 0; row < RowCount(); ++row) {
        const Row& data = rows_[static_cast<size_t>(order_[static_cast<size_t>(row)])];
        // The account text is parsed as a decimal number and the totals row is skipped. The search
        // runs in display order, so the result is a display row.
        if (data.item != kTotalsItem && std::wcstol(data.account.c_str(), nullptr, 10) == number) {
            return row;
        }
    }
    return -1;
}

const std::wstring& AccountTable::FundsText(const Row& row, int column) const {
    const int slot = column - kColumnRisk;
    // One bit per fund column; kColumnRisk is slot 0 and uses bit 1.
    const uint32_t bit = 1u << slot;
    std::wstring& text = row.funds[slot];
    if ((row.formatted & bit) == 0) {
        text = FundsCell(row.figures, column);
        // The number is read back from the formatted text, so it matches what is shown. A "-" cell
        // stores 0, and Sort separates those cells through the text check.
        row.numbers[slot] = text == kNoBase ? 0 : std::wcstod(text.c_str(), nullptr);
        row.formatted |= bit;
    }
    return text;
}

const std::wstring& AccountTable::TextOf(const Row& row, int column) const {
    // These are static so that the returned references outlive the call.
    static const std::wstring none;
    static const std::wstring missingMainName = kMissingMainName;
    const bool totals = row.item == kTotalsItem;
    switch (column) {
        case kColumnAccount:
            return row.account;
        case kColumnName:
            // A main account row without a name shows a warning text instead; the totals row is
            // excluded.
            if (!totals && kind_ == AccountTableKind::MainAccounts && row.name.empty()) {
                return missingMainName;
            }
            return row.name;
        case kColumnGroup:
            return row.group;
        case kColumnMainAccount:
            return row.mainAccount;
        case kColumnRemark:
            return row.remark;
        default:
            return none;
    }
}

std::wstring AccountTable::RowCell(const Row& row, int column) const {
    if (column < 0 || column >= ColumnCount()) {
        return std::wstring();
    }
    if (column == kColumnNumber) {
        // Shows 1-based item numbers, and the totals text on the totals row.
        return row.item == kTotalsItem ? std::wstring(kTotalsText) : IntegerText(row.item + 1);
    }
    if (IsNumberColumn(column)) {
        return FundsText(row, column);
    }
    return TextOf(row, column);
}

std::wstring AccountTable::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount()) {
        return std::wstring();
    }
    return RowCell(rows_[static_cast<size_t>(order_[static_cast<size_t>(row)])], column);
}

std::wstring AccountTable::ColumnName(int column) const {
    return ::ColumnName(kind_, column);
}

bool AccountTable::RightAligned(int column) const {
    return IsNumberColumn(column);
}

std::wstring AccountTable::Header(int column) const {
    std::wstring text = ::ColumnName(kind_, column);
    if (column == sortColumn_ && !text.empty()) {
        text += sortDescending_ ? L"↓" : L"↑";
    }
    return text;
}

void AccountTable::SetSort(int column, bool descending) {
    // An out-of-range column falls back to column 0. The rows are not re-sorted until Fill or
    // ClickHeader.
    sortColumn_ = column >= 0 && column < ColumnCount() ? column : 0;
    sortDescending_ = descending;
}

void AccountTable::ClickHeader(int column) {
    if (column < 0 || column >= ColumnCount()) {
        return;
    }
    // Clicking the same column flips the direction; a new column starts in the direction
    // SortsDescendingFirst gives it.
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    } else {
        sortColumn_ = column;
        sortDescending_ = SortsDescendingFirst(column);
    }
    Sort();
}

int AccountTable::CompareRows(const Row& a, const Row& b, int column) const {
    // The totals row and "-" cells stay last in both directions.
    const bool totalsA = a.item == kTotalsItem;
    const bool totalsB = b.item == kTotalsItem;
    if (totalsA != totalsB) {
        // This return comes before the descending flip, so the totals row is last in both
        // directions; the dash check below works the same way.
        return totalsA ? 1 : -1;
    }
    const std::wstring cellA = RowCell(a, column);
    const std::wstring cellB = RowCell(b, column);
    const bool dashA = cellA == kNoBase;
    const bool dashB = cellB == kNoBase;
    if (dashA != dashB) {
        return dashA ? 1 : -1;
    }
    int result = 0;
    if (IsNumberColumn(column)) {
        // Numbers are compared as their displayed text reads back, the same way Sort compares
        // them.
        result = Order(std::wcstod(cellA.c_str(), nullptr), std::wcstod(cellB.c_str(), nullptr));
    } else if (column == kColumnNumber) {
        result =
            Order(std::wcstol(cellA.c_str(), nullptr, 10), std::wcstol(cellB.c_str(), nullptr, 10));
    } else {
        result = CompareSortTexts(cellA, cellB);
    }
    return sortDescending_ ? -result : result;
}

// rowA and rowB are display rows and are mapped through order_.
int AccountTable::Compare(int rowA, int rowB, int column) const {
    return CompareRows(rows_[static_cast<size_t>(order_[static_cast<size_t>(rowA)])],
                       rows_[static_cast<size_t>(order_[static_cast<size_t>(rowB)])], column);
}

void AccountTable::Sort() {
    // Every key once per sort rather than once per comparison, from the cells
    // as shown: the numbers as their text reads back, so equal texts compare
    // equal. Texts are compared where they stand.
    const int column = sortColumn_;
    const bool numeric = IsNumberColumn(column);
    std::vector<SortKey> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        SortKey& key = keys[i];
        if (row.item == kTotalsItem) {
            key.rank = SortKey::kTotals;
        } else if (numeric) {
            // FundsText also fills row.numbers for this column, which the next line reads.
            if (FundsText(row, column) == kNoBase) {
                key.rank = SortKey::kNoValue;
            } else {
                key.number = row.numbers[column - kColumnRisk];
            }
        } else if (column == kColumnNumber) {
            // The number column sorts by item, which matches the 1-based number it shows.
            key.number = static_cast<double>(row.item + 1);
        } else {
            // Pointing into the row fields or the static strings is valid during SortRows, because
            // rows_ does not change while it runs.
            key.text = &TextOf(row, column);
            key.rank = *key.text == kNoBase ? SortKey::kNoValue : SortKey::kValue;
        }
    }
    SortRows(order_, keys, sortDescending_);
    // Rebuilds the inverse map, so that rowOf_[order_[row]] == row for every display row.
    for (size_t row = 0; row < order_.size(); ++row) {
        rowOf_[static_cast<size_t>(order_[row])] = static_cast<int>(row);
    }
}
