/*
 * Creates and lays out the action buttons of the trading lists as plain BUTTON children held in
 * SkinnedButton wrappers. Create must come first, because every other method acts through the
 * handles it attaches. It also applies the current skin's text font, which TopWidth uses to
 * measure captions. Place runs on each layout: it always takes the side column's width out of
 * listArea. When shown, it lays the top buttons left to right at their measured widths and stacks
 * the side buttons in the height below the tab row, as SideButtonsFor decides. SetTop reports
 * caption changes so that the caller can place the buttons again.
 */
#include "windows/ActionButtons.h"

#include <algorithm>

#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "windows/OrderTable.h"

namespace {

constexpr int kGap = 4;           // between the top buttons, and the first from the edge
constexpr int kSideGap = 2;       // between the side buttons
constexpr int kSideMargin = 4;    // the side buttons' right edge from the window's
constexpr int kMinTopWidth = 60;  // a short caption still makes a button to hit
// Added to the caption's measured width, so a 50-pixel caption makes a 68-pixel button.
constexpr int kCaptionPadding = 18;

// Buttons start at zero size and hidden (no WS_VISIBLE) until Place shows them. The id travels in
// the menu-handle slot so that WM_COMMAND carries it, and a null caption becomes empty text.
HWND MakeButton(HWND parent, int id, const wchar_t* caption) {
    return CreateWindowExW(0, L"BUTTON", caption != nullptr ? caption : L"",
                           WS_CHILD | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

void Show(HWND button, int x, int y, int width, int height) {
    // One call moves, sizes and shows the button, leaving the z-order and activation as they are.
    SetWindowPos(button, nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Hide(HWND button) {
    ShowWindow(button, SW_HIDE);
}

}  // namespace

void ActionButtons::Create(HWND parent, const int (&topIds)[kTop],
                           const wchar_t* const (&topCaptions)[kTop], const int (&sideIds)[kSide],
                           const wchar_t* const (&sideCaptions)[kSide]) {
    for (int i = 0; i < kTop; ++i) {
        top_[i].Attach(MakeButton(parent, topIds[i], topCaptions[i]));
    }
    for (int i = 0; i < kSide; ++i) {
        side_[i].Attach(MakeButton(parent, sideIds[i], sideCaptions[i]));
    }
    SetFont(CurrentSkin().text.Get());
}

void ActionButtons::SetFont(HFONT font) {
    font_ = font;
    for (SkinnedButton& button : top_) {
        // FALSE asks for no immediate redraw; the new font shows at the buttons' next paint.
        SendMessageW(button.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (SkinnedButton& button : side_) {
        SendMessageW(button.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

bool ActionButtons::SetTop(int index, const std::wstring& caption, bool enabled) {
    // The comparison is against the text read back from the button, so an unchanged caption costs
    // no SetWindowText and returns false.
    const bool newCaption = TopText(index) != caption;
    if (newCaption) {
        SetWindowTextW(Top(index), caption.c_str());
    }
    // EnableWindow is called only when the state differs, which avoids a needless repaint.
    if (TopEnabled(index) != enabled) {
        EnableWindow(Top(index), enabled ? TRUE : FALSE);
    }
    return newCaption;
}

std::wstring ActionButtons::TopText(int index) const {
    // The 64-character buffer means captions are compared and measured by at most their first 63
    // characters.
    wchar_t text[64] = {};
    GetWindowTextW(Top(index), text, 64);
    return text;
}

bool ActionButtons::TopEnabled(int index) const {
    return IsWindowEnabled(Top(index)) != FALSE;
}

int ActionButtons::TopWidth(int index) const {
    const std::wstring text = TopText(index);
    HDC dc = GetDC(Top(index));
    // Without a font set, the stock GUI font is used for measuring; the previous object is
    // selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(Top(index), dc);
    // A 30-pixel caption gives 48, raised to the 60 minimum; a 70-pixel caption gives 88.
    return std::max(kMinTopWidth, static_cast<int>(size.cx) + kCaptionPadding);
}

void ActionButtons::Place(const RECT& client, int tabLeft, int tabHeight, bool shown,
                          RECT* listArea) {
    const Skin& skin = CurrentSkin();
    // The side column is as wide as the skin's vertical button bitmap, but at least 20 pixels.
    const int sideWidth = std::max<int>(BitmapSize(skin.bitmaps.vButton[0].Get()).cx, 20);
    // This happens even when the buttons are hidden: a list from 0 to 500 with a 40-pixel column
    // ends at 452, and it never ends left of its own left edge.
    listArea->right = std::max(listArea->left, listArea->right - sideWidth - 8);
    if (!shown) {
        for (const SkinnedButton& button : top_) {
            Hide(button.Handle());
        }
        for (const SkinnedButton& button : side_) {
            Hide(button.Handle());
        }
        return;
    }
    // The top row: each button in turn while it ends left of the tab row.
    const int buttonHeight =
        std::min<int>(std::max<int>(BitmapSize(skin.bitmaps.hButton[0].Get()).cy, 18),
                      std::max(tabHeight - 2, 18));
    // Centred in the tab row, never above the client top: with 22 and 20 it sits at 1.
    const int top = std::max(0, (tabHeight - buttonHeight) / 2);
    int x = kGap;
    bool fits = true;
    for (int i = 0; i < kTop; ++i) {
        const int width = TopWidth(i);
        // With the tab row at 200 and widths 60, 80 and 60, the first ends at 64, the second at
        // 148, the third would end at 212 and is hidden, and so is the fourth whatever its width.
        fits = fits && x + width < tabLeft;  // the first that does not fit stops the row
        if (fits) {
            Show(Top(i), x, top, width, buttonHeight);
            x += width + kGap;
        } else {
            Hide(Top(i));
        }
    }

    // The side column below the tab row.
    const int height = static_cast<int>(client.bottom) - tabHeight;
    const SideButtons side = SideButtonsFor(height);
    // One button: the last (all of them); two: the buy and sell ones.
    const bool visible[kSide] = {side.count >= 2, side.count >= 2,
                                 side.count == 1 || side.count == 3};
    int y = tabHeight;
    // The column hugs the right edge, kSideMargin pixels in, inside the strip that was taken out
    // of listArea above.
    const int left = static_cast<int>(client.right) - kSideMargin - sideWidth;
    for (int i = 0; i < kSide; ++i) {
        if (visible[i]) {
            Show(side_[i].Handle(), left, y, sideWidth, side.height);
            y += side.height + kSideGap;
        } else {
            Hide(side_[i].Handle());
        }
    }
}
