// The tooltip window: size, painting and passing clicks on to the owner.
#include "shell/controls/ETip.h"

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"

namespace {

constexpr const wchar_t* kClassName = L"ETip";
constexpr COLORREF kTipBackground = RGB(255, 255, 231);

}  // namespace

// One-line mode takes the text's width plus 5 and a height from the skin's list row height (6
// less, then plus 5), not from the font. Lines mode takes the widest line and the sum of the line
// heights, each plus 5.
SIZE ETip::Measure(HDC dc) const {
    const Skin& skin = CurrentSkin();
    SelectObjectScope font(dc, skin.text.Get());
    if (mode_ == kOneLine) {
        SIZE size = {};
        GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
        return SIZE{size.cx + 5, (skin.metrics.listRowHeight - 6) + 5};
    }
    SIZE total = {0, 0};
    size_t start = 0;
    // The loop runs while start <= size, so an empty text or a trailing "\n" still counts one
    // more, empty line, measured as a space so it keeps a line's height; "ab\n" gives "ab" and
    // then a blank line.
    while (start <= text_.size()) {
        size_t end = text_.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text_.size();
        }
        SIZE line = {};
        const wchar_t* text = text_.c_str() + start;
        const int length = static_cast<int>(end - start);
        GetTextExtentPoint32W(dc, length > 0 ? text : L" ", length > 0 ? length : 1, &line);
        total.cx = line.cx > total.cx ? line.cx : total.cx;
        total.cy += line.cy;
        start = end + 1;
    }
    return SIZE{total.cx + 5, total.cy + 5};
}

void ETip::ShowTip(POINT position, const wchar_t* text, HWND owner, bool hideOnHover, Mode mode) {
    // Null or empty text only hides the tip; the stored text, mode and hover setting stay as they
    // were.
    if (text == nullptr || text[0] == L'\0') {
        Hide();
        return;
    }
    // Text longer than kMaxText (1023) characters is cut at that length.
    text_.assign(text, wcsnlen(text, kMaxText));
    mode_ = mode;
    hideOnHover_ = hideOnHover;
    // The window is made on the first non-empty call as a 1 x 1 child of owner. If registration or
    // creation fails the tip stays hidden, though the new text is already stored.
    if (hwnd == nullptr) {
        if (!Wnd::RegisterClass(kClassName, 0) ||
            !Create(kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, WS_EX_TRANSPARENT, 0, 0, 1, 1,
                    owner)) {
            return;
        }
    } else if (GetParent(hwnd) != owner) {
        SetParent(hwnd, owner);
    }
    // The tip is sized to the measured text and raised above the owner's other children without
    // activation; FALSE keeps the background, which PaintTo fills itself.
    WindowDc dc(hwnd);
    const SIZE size = Measure(dc.Get());
    SetWindowPos(hwnd, HWND_TOP, position.x, position.y, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void ETip::Hide() {
    if (hwnd != nullptr && IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
    }
}

bool ETip::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

void ETip::PaintTo(HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    Brush fill(CreateSolidBrush(kTipBackground));
    FillRect(dc, &client, fill.Get());
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObjectScope font(dc, CurrentSkin().text.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    if (mode_ == kOneLine) {
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &client,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    // Lines start 3 pixels in from the top and left, inside the frame and the 5 pixels Measure
    // adds. Each step down uses the same per-line height Measure summed, an empty line counting as
    // a space.
    int y = 3;
    size_t start = 0;
    while (start <= text_.size()) {
        size_t end = text_.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text_.size();
        }
        const int length = static_cast<int>(end - start);
        TextOutW(dc, 3, y, text_.c_str() + start, length);
        SIZE line = {};
        GetTextExtentPoint32W(dc, length > 0 ? text_.c_str() + start : L" ",
                              length > 0 ? length : 1, &line);
        y += line.cy;
        start = end + 1;
    }
}

bool ETip::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: {
            // Clicks belong to the window under the tip.
            POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            HWND parent = GetParent(hwnd);
            MapWindowPoints(hwnd, parent, &at, 1);
            PostMessageW(parent, message, wParam, MAKELPARAM(at.x, at.y));
            *result = 0;
            return true;
        }
        case WM_MOUSEMOVE:
            // With hideOnHover the tip goes away as soon as the pointer moves over it, so it never
            // stays over what the user points at.
            if (hideOnHover_) {
                Hide();
            }
            *result = 0;
            return true;
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}
