// The skinned push button: state, drawing by the parent, and the face.
#include "shell/controls/SkinnedButton.h"

#include <cwchar>

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// Captions are cut to 31 characters both here and when read from the window.
constexpr int kCaptionLength = 31;
constexpr int kCornerRows = 6;

// The middle bitmap is stretched between the left and right caps, which keep their natural widths.
// state indexes the skin's bitmap arrays, so it must be one of the SkinButtonState values.
void DrawHorizontalFace(HDC dc, const RECT& rect, int state) {
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    const int left = BitmapSize(b.hButtonLeft[state].Get()).cx;
    const int right = BitmapSize(b.hButtonRight[state].Get()).cx;
    StretchKeepingEdges(dc, b.hButton[state].Get(),
                        RECT{rect.left + left, rect.top, rect.right - right, rect.bottom},
                        kCornerRows);
    StretchKeepingEdges(dc, b.hButtonLeft[state].Get(),
                        RECT{rect.left, rect.top, rect.left + left, rect.bottom}, kCornerRows);
    StretchKeepingEdges(dc, b.hButtonRight[state].Get(),
                        RECT{rect.right - right, rect.top, rect.right, rect.bottom}, kCornerRows);
}

// The caps keep their natural heights, and all three parts are stretched to the full width.
void DrawVerticalFace(HDC dc, const RECT& rect, int state) {
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    const int top = BitmapSize(b.vButtonTop[state].Get()).cy;
    const int bottom = BitmapSize(b.vButtonBottom[state].Get()).cy;
    StretchBitmap(dc, b.vButton[state].Get(),
                  RECT{rect.left, rect.top + top, rect.right, rect.bottom - bottom});
    StretchBitmap(dc, b.vButtonTop[state].Get(),
                  RECT{rect.left, rect.top, rect.right, rect.top + top});
    StretchBitmap(dc, b.vButtonBottom[state].Get(),
                  RECT{rect.left, rect.bottom - bottom, rect.right, rect.bottom});
}

}  // namespace

void DrawSkinnedButton(HDC dc, const RECT& rect, int state, const wchar_t* caption, HFONT font) {
    const Skin& skin = CurrentSkin();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    SelectObjectScope select(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(
        dc, state == kButtonDisabled ? skin.colours.buttonTextDisabled : skin.colours.buttonText);
    wchar_t text[kCaptionLength + 1] = {};
    // The zeroed buffer keeps the text terminated even when wcsncpy cuts it.
    wcsncpy(text, caption != nullptr ? caption : L"", kCaptionLength);
    if (width >= height) {
        DrawHorizontalFace(dc, rect, state);
        // The text sits inside insets of 4 pixels at the sides and bottom and 5 at the top, with
        // an ellipsis when it is too long.
        RECT area = {rect.left + 4, rect.top + 5, rect.right - 4, rect.bottom - 4};
        DrawTextW(dc, text, -1, &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        return;
    }
    DrawVerticalFace(dc, rect, state);
    // One character a line, the block centred vertically.
    SIZE cell = {};
    // One character's extent sets the cell for every line, so all lines share one width and
    // height.
    GetTextExtentPoint32W(dc, L"字", 1, &cell);
    const int lineHeight = cell.cy + 2;
    const int count = static_cast<int>(wcslen(text));
    // For example, height 100 with 4 characters and cell.cy 14 gives lineHeight 16 and y = top +
    // 18; text taller than the button starts above the top.
    int y = rect.top + (height - count * lineHeight) / 2;
    for (int i = 0; i < count; ++i, y += lineHeight) {
        RECT line = {rect.left + (width - cell.cx) / 2, y, rect.left + (width + cell.cx) / 2,
                     y + lineHeight};
        // Each character is drawn alone; DT_NOCLIP lets a glyph wider than the cell show.
        DrawTextW(dc, text + i, 1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
}

int SkinnedButton::State() const {
    // The order sets priority: disabled, then pressed, then hot, then default.
    if (!IsWindowEnabled(hwnd)) {
        return kButtonDisabled;
    }
    if (SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) {
        return kButtonPressed;
    }
    if (Hot()) {
        return kButtonHot;
    }
    // The low four style bits hold the button type.
    if ((GetWindowLongW(hwnd, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) {
        return kButtonDefault;
    }
    return kButtonNormal;
}

void SkinnedButton::PaintTo(HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int state = State();
    wchar_t caption[kCaptionLength + 1] = {};
    GetWindowTextW(hwnd, caption, kCaptionLength + 1);
    // The parent's background first, for the rounded corners.
    FillRect(dc, &client, CurrentSkin().backGroundBrush.Get());
    // The parent gets the first chance to draw; the built-in face is drawn only when it declines.
    if (!ParentDrawsItem(hwnd, dc, client, state)) {
        DrawSkinnedButton(dc, client, state, caption, ControlFont());
    }
    const bool focused = GetFocus() == hwnd;
    // The focus rectangle also shows while the button is pressed, and is skipped when the button
    // is under 16 pixels in either dimension.
    if ((focused || state == kButtonPressed) && client.right >= 16 && client.bottom >= 16) {
        RECT focus = client;
        InflateRect(&focus, -3, -3);
        SetTextColor(dc, CurrentSkin().colours.buttonText);
        DrawFocusRect(dc, &focus);
    }
}

bool SkinnedButton::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

bool SkinnedButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A key consumed by FilterKey never reaches the button.
    if (FilterKey(message, wParam, lParam, result)) {
        return true;
    }
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        // These change the pushed, focus, style or default look, so the default handling runs and
        // then the button is repainted.
        case BM_SETSTATE:
        case BM_SETSTYLE:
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
