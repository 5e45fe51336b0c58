/*
 * Builds a popup pad of eleven buttons on its first show and types into a password field by
 * rewriting the field's text. ShowBelow records the field, creates the pad owned by the field's
 * top-level window, reshuffles digits_, relabels the ten digit buttons and shows the pad under the
 * field without activating it. OnCommand maps a fixed button id back to the digit now shown on it.
 * The pad refuses mouse activation so the field keeps the focus while keys are pressed.
 */
#include "shell/Keypad.h"

#include <algorithm>

#include "shell/DialogLook.h"

namespace {

constexpr wchar_t kClassName[] = L"QorKeypad";
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 24;
constexpr int kFirstDigitId = 100;
constexpr int kBackspaceId = 110;

}  // namespace

bool Keypad::Make(HWND owner) {
    if (hwnd != nullptr) {
        return true;
    }
    // A failure to register or create returns false, and ShowBelow then leaves the pad unshown.
    if (!RegisterClass(kClassName, 0)) {
        return false;
    }
    // Three cells by four, plus two pixels for the border: 3×30+2 = 92 wide and 4×24+2 = 98 high.
    if (!Create(kClassName, L"", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, 0, 0,
                3 * kCellWidth + 2, 4 * kCellHeight + 2, owner)) {
        return false;
    }
    // The buttons take the owner's font, so their labels match the window they serve.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0));
    for (int i = 0; i <= 10; ++i) {
        // Digits fill the first three rows and the start of the fourth; the
        // backspace takes the two cells after them.
        const int column = i % 3;
        // Digit 9 falls at row 3, column 0. Button 10 falls at row 3, column 1, and its double
        // width covers columns 1 and 2.
        const int row = i / 3;
        const int width = i == 10 ? 2 * kCellWidth : kCellWidth;
        HWND button = CreateWindowExW(
            0, L"BUTTON", i == 10 ? L"←退格" : L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
            column * kCellWidth, row * kCellHeight, width, kCellHeight, hwnd,
            reinterpret_cast<HMENU>(
                static_cast<INT_PTR>(i == 10 ? kBackspaceId : kFirstDigitId + i)),
            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // keys_ follows the id order: digits at 0 to 9, the backspace at 10.
        keys_[i].Attach(button);
    }
    return true;
}

void Keypad::ShowBelow(HWND field) {
    field_ = field;
    if (!Make(GetAncestor(field, GA_ROOT))) {
        return;
    }
    // The buttons never move; shuffling the digit string changes which digit each id stands for.
    // If digits_ becomes "7302…", id 100 is labelled and types '7'.
    std::shuffle(digits_.begin(), digits_.end(), random_);
    for (int i = 0; i < 10; ++i) {
        const wchar_t label[2] = {static_cast<wchar_t>(digits_[i]), 0};
        SetDlgItemTextW(hwnd, kFirstDigitId + i, label);
    }
    RECT rect;
    GetWindowRect(field, &rect);
    // Placed one pixel below the field's bottom edge, in screen coordinates because the pad is a
    // popup.
    SetWindowPos(hwnd, HWND_TOP, rect.left, rect.bottom + 1, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Keypad::Hide() {
    if (hwnd != nullptr) {
        ShowWindow(hwnd, SW_HIDE);
    }
}

void Keypad::HideUnlessFocused() {
    HWND focus = GetFocus();
    if (focus == field_ || (hwnd != nullptr && (focus == hwnd || IsChild(hwnd, focus)))) {
        return;
    }
    Hide();
}

bool Keypad::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_MOUSEACTIVATE) {
        *result = MA_NOACTIVATE;  // the field keeps the focus
        return true;
    }
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, DialogBackgroundBrush());
        *result = 1;
        return true;
    }
    return Wnd::OnMessage(message, wParam, lParam, result);
}

bool Keypad::OnCommand(int id, int /*code*/, HWND /*control*/) {
    if (field_ == nullptr) {
        return false;
    }
    wchar_t text[64] = {};
    // Reads at most 63 characters of the field's current text.
    GetWindowTextW(field_, text, 64);
    std::wstring value = text;
    if (id == kBackspaceId) {
        if (!value.empty()) {
            value.pop_back();
        }
    } else if (id >= kFirstDigitId && id < kFirstDigitId + 10) {
        // At 31 characters a digit press is consumed but adds nothing.
        if (value.size() >= kKeypadMaxLength) {
            return true;
        }
        value += static_cast<wchar_t>(digits_[id - kFirstDigitId]);
    } else {
        return false;
    }
    SetWindowTextW(field_, value.c_str());
    // The caret goes to the end of the new text, and the focus returns to the field.
    SendMessageW(field_, EM_SETSEL, value.size(), value.size());
    SetFocus(field_);
    return true;
}
