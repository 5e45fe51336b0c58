/*
 * Binds an AccountTable to either the kernel's sub-account list or its main-account list, chosen
 * once from the window settings' kind. Filling rebuilds every row and the totals at once. A change
 * to one account rewrites only that account's row and marks the totals stale. The totals are then
 * summed only when the list next asks for the totals row's text, through BeforeCellText. Rows move
 * only on the re-sort every tenth second. Selection is looked up by account index, so it follows
 * the kernel's selected account across re-sorts, and row clicks report back through the kernel's
 * SelectAccount.
 */
#include "windows/AccountWindow.h"

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "shell/page/WindowKinds.h"

namespace {

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

// Any kind number other than the main-accounts one gives the sub-account table.
AccountTableKind KindOf(const WindowSettings& settings) {
    return settings.kind == KindNumber(WindowKind::MainAccounts) ? AccountTableKind::MainAccounts
                                                                 : AccountTableKind::SubAccounts;
}

// The title and export name come from the table's layout; the third part is the first column entry
// of the kind's registered info, dereferenced.
TableWindowSetup SetupOf(const WindowSettings& settings) {
    const AccountTableKind kind = KindOf(settings);
    const AccountTableLayout& layout = LayoutOf(kind);
    return {layout.title, layout.exportName, *KindInfo(settings.kind).columns[0]};
}

}  // namespace

AccountWindow::AccountWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                             TradingKernel& kernel)
    : TableWindow(host, node, settings, kernel, table_, SetupOf(settings)),
      table_(KindOf(settings), ConvertGbk) {}

AccountWindow::~AccountWindow() {
    Close();  // while the table is still there for the list to ask
}

const RecordList<AccountNode*>& AccountWindow::Accounts() const {
    // The window reads the same kernel list for its whole life, since the kind never changes after
    // construction.
    return IsMain() ? kernel.mainAccounts : kernel.subAccounts;
}

void AccountWindow::FillModel() {
    const RecordList<AccountNode*>& accounts = Accounts();
    table_.Fill(accounts.begin(), accounts.Size());
    // Fill sums the totals itself, so they are current right after it.
    totalsStale_ = false;
}

int AccountWindow::SelectedRow() const {
    // The selected account keeps its selection wherever its row went.
    const AccountNode* selected = kernel.selectedAccount;
    // An account whose id is 0 counts as a main account, so the selection shows only in the window
    // of its own kind; otherwise no row is selected.
    if (selected != nullptr && (selected->id == 0) == IsMain()) {
        return table_.RowOfItem(selected->index);
    }
    return -1;
}

void AccountWindow::BeforeCellText(int row) {
    // Only the totals row needs work before painting, because UpdateRow has already rewritten
    // ordinary rows when they changed.
    if (table_.ItemOf(row) == AccountTable::kTotalsItem) {
        RefreshTotals();
    }
}

void AccountWindow::RefreshTotals() {
    // The flag makes a run of changes cost one sum, taken at the first paint of the totals row
    // after them.
    if (totalsStale_) {
        const RecordList<AccountNode*>& accounts = Accounts();
        table_.SetTotals(TotalsOf(accounts.begin(), accounts.Size()));
        totalsStale_ = false;
    }
}

void AccountWindow::AccountChanged(int index) {
    // Without the list nothing is rewritten, and the totals are not marked stale either.
    if (List() == nullptr) {
        return;
    }
    const RecordList<AccountNode*>& accounts = Accounts();
    // An index outside the list skips the row, but the totals are still marked stale and
    // repainted.
    if (index >= 0 && index < accounts.Size()) {
        RepaintRow(table_.UpdateRow(*accounts[index], index));
    }
    // The sums over the whole desk wait for the totals row's next paint, so
    // that a burst of changes sums them once.
    totalsStale_ = true;
    // Repainting the totals row leads back through BeforeCellText to RefreshTotals, which does the
    // deferred sum.
    RepaintRow(table_.TotalsRow());
}

// Each window receives both notifications and acts only on those of its own kind; the flag is not
// used.
void AccountWindow::OnSubAccountChanged(int index, LPARAM /*flag*/) {
    if (!IsMain()) {
        AccountChanged(index);
    }
}

void AccountWindow::OnMainAccountChanged(int index, LPARAM /*flag*/) {
    if (IsMain()) {
        AccountChanged(index);
    }
}

void AccountWindow::OnClockTick(int32_t hhmmss) {
    // Only seconds ending in 0 re-sort: 93020 does, 93015 does not. Without the list the tick is
    // ignored.
    if (List() != nullptr && hhmmss % 10 == 0) {
        table_.Sort();
        RepaintAfterSort();
    }
}

void AccountWindow::OnSelectSubAccount(int32_t number) {
    if (IsMain() || List() == nullptr) {
        return;
    }
    // The number is matched against the account cell read as an integer; -1 means no row has it,
    // and nothing changes.
    const int row = table_.RowOfAccountNumber(number);
    if (row >= 0) {
        SelectRow(row);
        // False marks a sub-account, the only kind that gets here; the item is the account's index
        // in the kernel's list.
        kernel.SelectAccount(false, table_.ItemOf(row));
    }
}

void AccountWindow::OnRowClick(int row) {
    // The totals row and empty space clear the current account.
    const int item = row >= 0 ? table_.ItemOf(row) : AccountTable::kTotalsItem;
    kernel.SelectAccount(IsMain(), item);
}
