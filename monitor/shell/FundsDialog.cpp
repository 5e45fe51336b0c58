/*
 * Shows one account's funds text in a modal dialog and rewrites it when the kernel reports a funds
 * change for that same account. OnInitDialog sets the fixed font and the margins on the text view.
 * OnFundsChanged keeps only the notification kind and index that match the account.
 */
#include "shell/FundsDialog.h"

#include "WindowMessages.h"
#include "model/AccountNode.h"
#include "res/resource.h"
#include "shell/DialogLook.h"
#include "shell/FundsText.h"

namespace {

constexpr int kTextMargin = 12;  // left and right of the text, in pixels

}  // namespace

void FundsDialog::Run(HWND owner) {
    RunModal(GetModuleHandleW(nullptr), IDD_FUNDS, owner);
}

bool FundsDialog::OnInitDialog() {
    HWND text = Item(IDC_FUNDS_TEXT);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(FixedTextFont()), FALSE);
    SendMessageW(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELPARAM(kTextMargin, kTextMargin));
    SetFocus(Item(IDOK));
    return false;  // the focus is on OK, not on the text
}

void FundsDialog::OnFundsChanged(int code, int index) {
    // Id 0 marks a main account. A sub-account with index 2 is rewritten only on kNotifySubAccount
    // with index 2.
    const bool mainAccount = account_.id == 0;
    const int expected = mainAccount ? kNotifyMainAccount : kNotifySubAccount;
    // A null hwnd means the dialog has no window yet, so a notification that arrives then is
    // ignored.
    if (hwnd == nullptr || code != expected || index != account_.index) {
        return;
    }
    SetDlgItemTextW(hwnd, IDC_FUNDS_TEXT, FundsText(account_).c_str());
}
