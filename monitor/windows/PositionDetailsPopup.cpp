/*
 * Runs the program's single modeless "明细" window, which lists a main account's position in one
 * contract and direction across its sub-accounts. ShowPosition records the main account's code,
 * the instrument and the direction, creates the window on the first call only, registers the
 * pop-up as the kernel sink's position watcher and fills it. After that, every change that
 * concerns it posts one kDetailsRefill message. Refill finds the main account again by its code
 * and rebuilds every row. OnDestroy unregisters the watcher, and a row click posts the row's
 * sub-account number to the kernel's sink.
 */
#include "windows/PositionDetailsPopup.h"

#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "model/FieldText.h"
#include "shell/page/DialogTemplates.h"
#include "windows/PositionTable.h"

namespace {

// Never read nor written: the pop-up's columns keep their own widths.
const ColumnLayoutKey kDetailColumns = {"PositionDetail", "PositionDetail",
                                        kPositionDetailColumnCount,
                                        "90|120|70|37|37|42|42|80|80|84|50"};

// Set by the most recently constructed pop-up, and cleared only by that same pop-up's destructor.
PositionDetailsPopup* shared = nullptr;

const wchar_t* ColumnName(int column) {
    return PositionDetailColumnName(column);
}

std::wstring ConvertGbk(const char* text) {
    return WideFromGbk(text);
}

// The in-memory dialog template is built once, on the first call, and reused by every later
// creation.
const DLGTEMPLATE* PopupTemplate() {
    static const InMemoryTemplate popup(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN | DS_SETFONT, 0, 420,
        160, L"明细");
    return popup.Get();
}

}  // namespace

std::wstring PositionDetailsPopup::Table::Cell(int row, int column) const {
    // Out-of-range requests give an empty cell, so a repaint that races a refill cannot index past
    // the rows.
    if (row < 0 || row >= RowCount() || column < 0 || column >= kPositionDetailColumnCount) {
        return L"";
    }
    return rows[static_cast<size_t>(row)].cells[column];
}

CellInk PositionDetailsPopup::Table::Ink(int row, int column) const {
    // 合约, 方向 and 属性 in the inks of the positions list's columns 1 to 3.
    if (column < 2 || column > 4) {
        return CellInk::Plain;
    }
    return PositionCellInk(column - 1, Cell(row, column));
}

PositionDetailsPopup::PositionDetailsPopup()
    : ListPopup(model_, kDetailColumns), model_(table_, kPositionDetailColumnCount, ColumnName) {
    // Shared() returns this instance from now on.
    shared = this;
}

PositionDetailsPopup::~PositionDetailsPopup() {
    Close();  // while the list and the rows are still there
    if (shared == this) {
        shared = nullptr;
    }
}

PositionDetailsPopup* PositionDetailsPopup::Shared() {
    return shared;
}

void PositionDetailsPopup::ShowPosition(TradingKernel& kernel, HWND owner, const AccountNode& main,
                                        const char* instrument, char direction) {
    // The main account is kept by its code rather than by pointer, so each Refill looks it up
    // again in the kernel.
    kernel_ = &kernel;
    mainCode_ = FieldText(main.code);
    instrument_ = instrument != nullptr ? instrument : "";
    direction_ = direction;
    // A second ShowPosition on an open window only retargets it and refills it. Creation happens
    // once.
    if (hwnd == nullptr) {
        // The pop-up is owned by the owner's root top-level window, not by the child control that
        // asked for it.
        HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
        if (!CreateModeless(PopupTemplate(), top)) {
            // If creation fails, no watcher is registered and nothing is shown.
            return;
        }
    }
    kernel.Sink().SetPositionWatcher(this);
    Refill();
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
}

void PositionDetailsPopup::PositionsChanged(const AccountNode& account, const char* instrument) {
    // The change is ignored when there is no window, when a refill is already pending, when the
    // account's id is 0, when the account belongs to another main code, or when a named instrument
    // differs. A null instrument passes this check.
    if (hwnd == nullptr || refillPosted_ || account.id == 0 ||
        mainCode_ != FieldText(account.mainCode) ||
        (instrument != nullptr && instrument_ != instrument)) {
        return;
    }
    // A trade or a load changes many positions in a row: one refill after them.
    refillPosted_ = PostMessageW(hwnd, kDetailsRefill, 0, 0) != FALSE;
}

void PositionDetailsPopup::Refill() {
    // The flag is cleared first, so any change after this point posts a new refill.
    refillPosted_ = false;
    table_.rows.clear();
    // If the main account is no longer found, the list is left empty.
    const AccountNode* main =
        kernel_ != nullptr ? kernel_->FindAccount(ACCOUNT_KIND_MAIN, mainCode_.c_str()) : nullptr;
    if (main != nullptr) {
        table_.rows = BuildPositionDetailRows(kernel_->subAccounts, *main, instrument_.c_str(),
                                              direction_, ConvertGbk);
    }
    // ShowRows runs only once the list control exists. ShowPosition calls Refill after creation,
    // so this is normally true there.
    if (Pane().List() != nullptr) {
        Pane().ShowRows(-1);
    }
}

bool PositionDetailsPopup::OnInitDialog() {
    ListPopup::OnInitDialog();
    // Wide enough for the eleven columns, beside the owner's top left.
    RECT owner = {};
    if (HWND parent = GetWindow(hwnd, GW_OWNER)) {
        GetWindowRect(parent, &owner);
    }
    const POINT place{owner.left + 80, owner.top + 80};
    // 732 is the sum of the eleven default widths (90 + 120 + 70 + 37 + 37 + 42 + 42 + 80 + 80 +
    // 84 + 50). The window gets 60 more than that.
    SizeAtLeast(732 + 60, 220, &place);
    return false;
}

void PositionDetailsPopup::OnDestroy() {
    // Unregistering stops further PositionsChanged calls into the closed window. Clearing kernel_
    // makes later clicks and refills do nothing.
    if (kernel_ != nullptr) {
        kernel_->Sink().SetPositionWatcher(nullptr);
    }
    kernel_ = nullptr;
}

void PositionDetailsPopup::OnRowClick(int row) {
    if (kernel_ != nullptr && row >= 0 && row < table_.RowCount()) {
        // The sub-account monitor selects the sub-account.
        kernel_->Sink().PostNotify(kNotifySelectSubAccount, 0,
                                   table_.rows[static_cast<size_t>(row)].subAccount);
    }
}

bool PositionDetailsPopup::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    // This is the message posted by PositionsChanged. Many changes in a row end in one rebuild
    // here.
    if (message == kDetailsRefill) {
        Refill();
        *result = TRUE;
        return true;
    }
    return ListPopup::OnMessage(message, wParam, lParam, result);
}
