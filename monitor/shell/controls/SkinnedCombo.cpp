// The skinned combo box: frame and drop-down button over the platform's drawing.
#include "shell/controls/SkinnedCombo.h"

#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

bool SkinnedCombo::Attach(HWND combo, bool wheelDisabled) {
    // The flag is set before attaching, so it is in place for the first message the control
    // receives.
    wheelDisabled_ = wheelDisabled;
    return SkinnedControl::Attach(combo);
}

int SkinnedCombo::ButtonState() const {
    // 0 to 3 index the skin's combo button bitmaps; an open list counts as pressed.
    if (!IsWindowEnabled(hwnd)) {
        return 3;
    }
    if (SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0)) {
        return 2;
    }
    return Hot() ? 1 : 0;
}

void SkinnedCombo::PaintOver(HDC dc) {
    const Skin& skin = CurrentSkin();
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    // Without combo box info, nothing is painted over the platform's drawing.
    if (!GetComboBoxInfo(hwnd, &info)) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    // Below the edit part (simple combo boxes have room there).
    RECT below = {client.left, info.rcItem.bottom + 1, client.right, client.bottom};
    if ((GetWindowLongW(hwnd, GWL_STYLE) & 0x3) == CBS_SIMPLE && below.top < below.bottom) {
        FillRect(dc, &below, skin.editBrush.Get());
    }
    // The outer pixel ring takes the edit border colour and the ring inside it takes the field
    // brush.
    Brush border(CreateSolidBrush(skin.colours.editBorder));
    FrameRect(dc, &client, border.Get());
    RECT inner = client;
    InflateRect(&inner, -1, -1);
    FrameRect(dc, &inner, skin.editBrush.Get());
    // The platform may ring the item of a drop-down list in the system's
    // window colour; in the skin that ring is the field's own colour.
    if ((GetWindowLongW(hwnd, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
        FrameRect(dc, &info.rcItem, skin.editBrush.Get());
    }
    // The button image is skipped when the platform reports it invisible or empty.
    if (info.stateButton != STATE_SYSTEM_INVISIBLE && info.rcButton.right > info.rcButton.left) {
        StretchBitmap(dc, skin.bitmaps.comboButton[ButtonState()].Get(), info.rcButton);
    }
}

bool SkinnedCombo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_PAINT: {
            *result = DefaultProc(message, wParam, lParam);
            HDC dc = GetDC(hwnd);
            PaintOver(dc);
            ReleaseDC(hwnd, dc);
            return true;
        }
        case WM_PRINTCLIENT:
            *result = DefaultProc(message, wParam, lParam);
            PaintOver(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_MOUSEWHEEL:
            if (wheelDisabled_) {
                *result = 0;
                return true;
            }
            // With the wheel enabled, the message is left unhandled here.
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_CAPTURECHANGED:
        // These change focus, capture or the dropped state, so the button is repainted after the
        // default handling.
        case CB_SHOWDROPDOWN:
            *result = DefaultThenRepaint(message, wParam, lParam);
            return true;
        default:
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
    }
}
