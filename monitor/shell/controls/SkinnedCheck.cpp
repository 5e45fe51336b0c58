// The skinned check box and radio button.
#include "shell/controls/SkinnedCheck.h"

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

int SkinnedCheck::State() const {
    // The numbers follow the button's priority without a default state; they index the tick
    // bitmaps' state dimension.
    if (!IsWindowEnabled(hwnd)) {
        return 3;
    }
    if (SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) {
        return 2;
    }
    return Hot() ? 1 : 0;
}

bool SkinnedCheck::Ticked() const {
    // An indeterminate check box counts as not ticked.
    return SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool SkinnedCheck::IsRadio() const {
    const LONG type = GetWindowLongW(hwnd, GWL_STYLE) & 0x0F;
    // Only the two radio types use radio bitmaps; all other types use the check bitmaps.
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

void SkinnedCheck::PaintTo(HDC dc) {
    const Skin& skin = CurrentSkin();
    RECT client;
    GetClientRect(hwnd, &client);
    HWND parent = GetParent(hwnd);
    // The parent chooses the background through WM_CTLCOLORBTN; a null brush falls back to the
    // skin's background.
    HBRUSH background = reinterpret_cast<HBRUSH>(SendMessageW(
        parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    FillRect(dc, &client, background != nullptr ? background : skin.backGroundBrush.Get());

    const int state = State();
    const int ticked = Ticked() ? 1 : 0;
    HBITMAP tick = IsRadio() ? skin.bitmaps.radio[ticked][state].Get()
                             : skin.bitmaps.check[ticked][state].Get();
    const SIZE size = BitmapSize(tick);
    // The tick sits at the left edge, centred vertically.
    DrawBitmap(dc, tick, 0, (client.bottom - size.cy) / 2);

    wchar_t caption[64] = {};
    // Captions longer than 63 characters are cut.
    GetWindowTextW(hwnd, caption, 64);
    SelectObjectScope font(dc, ControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, state == 3 ? skin.colours.buttonTextDisabled : skin.colours.buttonText);
    RECT text = {size.cx + 5, 0, client.right, client.bottom};
    // The parent receives only the text area, 5 pixels right of the tick.
    if (!ParentDrawsItem(hwnd, dc, text, state)) {
        DrawTextW(dc, caption, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (GetFocus() == hwnd) {
        // DT_CALCRECT only measures. The ring wraps the measured text with 2 pixels of padding,
        // centred like the caption, and is drawn even when the parent drew the text.
        RECT measured = text;
        DrawTextW(dc, caption, -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        const int height = measured.bottom - measured.top;
        RECT focus = {measured.left - 2, (client.bottom - height) / 2 - 2, measured.right + 2,
                      (client.bottom + height) / 2 + 2};
        IntersectRect(&focus, &focus, &client);  // kept inside the control
        DrawFocusRect(dc, &focus);
    }
}

bool SkinnedCheck::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

bool SkinnedCheck::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (FilterKey(message, wParam, lParam, result)) {
        return true;
    }
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        // Each of these can change the tick, pushed or focus look, so the control repaints after
        // the default handling.
        case BM_SETCHECK:
        case BM_SETSTATE:
        case BM_CLICK:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CAPTURECHANGED:
            *result = DefaultThenRepaint(message, wParam, lParam);
            return true;
        default:
            return SkinnedControl::OnMessage(message, wParam, lParam, result);
    }
}
