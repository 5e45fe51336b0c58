/*
 * Asks for the login password again before the main window is given back. OK compares the typed
 * text with the stored password and ends the dialog only on a match. Cancel minimises it, and the
 * keyboard link shows the keypad under the password field.
 */
#include "shell/UnlockDialog.h"

#include <commctrl.h>

#include "kernel/GbkWide.h"
#include "res/resource.h"
#include "shell/win/WindowText.h"

bool UnlockPasswordMatches(const std::string& typed, const std::string& password) {
    // The typed text is cut to 63 bytes first, so a stored password longer than 63 bytes can never
    // match.
    return typed.substr(0, 63) == password;
}

void UnlockDialog::Run(HWND owner) {
    RunModal(GetModuleHandleW(nullptr), IDD_UNLOCK, owner);
}

bool UnlockDialog::OnInitDialog() {
    SetWindowTextW(hwnd, (WideFromGbk(administrator_) + L" - Kestrel").c_str());
    return true;
}

bool UnlockDialog::OnCommand(int id, int /*code*/, HWND /*control*/) {
    if (id == IDOK) {
        // The field is read up to 63 characters; after conversion the text can be longer in bytes,
        // and UnlockPasswordMatches cuts it.
        const std::string typed = GbkFromWide(WindowText(Item(IDC_UNLOCK_PASSWORD), 63));
        if (UnlockPasswordMatches(typed, password_)) {
            keypad_.Hide();
            End(IDOK);
        } else {
            MessageBoxW(hwnd, L"输入的密码不正确。  ", L"错误", MB_OK | MB_ICONERROR);
        }
        return true;
    }
    if (id == IDCANCEL) {
        keypad_.Hide();
        ShowWindow(hwnd, SW_MINIMIZE);  // there is no way back without the password
        return true;
    }
    return false;
}

bool UnlockDialog::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_UNLOCK_KEYBOARD &&
        (header->code == NM_CLICK || header->code == NM_RETURN)) {
        HWND field = Item(IDC_UNLOCK_PASSWORD);
        SetFocus(field);
        keypad_.ShowBelow(field);
        *result = 0;
        return true;
    }
    return false;
}
