// The skinned scroll bar: regions, mouse, repeat, drag and painting.
#include "shell/controls/QorScroll.h"

#include <commctrl.h>
#include <windowsx.h>

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

constexpr const wchar_t* kClassName = L"QorScroll";

// The codes of the right-click menu, in its order.
constexpr int kMenuCodes[] = {SB_TOP, SB_BOTTOM, SB_PAGEUP, SB_PAGEDOWN, SB_LINEUP, SB_LINEDOWN};

}  // namespace

// CS_DBLCLKS makes a fast second click arrive as WM_LBUTTONDBLCLK, which OnMessage treats as
// another press. target_ and mode_ are set before creation so messages sent during Create already
// see them.
bool QorScroll::Create(HWND parent, HWND target, Mode mode, const RECT& rect, int id) {
    if (!Wnd::RegisterClass(kClassName, CS_DBLCLKS)) {
        return false;
    }
    target_ = target;
    mode_ = mode;
    return Wnd::Create(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, parent, id);
}

// All five values equal means nothing is stored or repainted. The result compares CanScroll before
// and after, e.g. page 10 of range 0..100 changing to page 100 reports true so the caller can hide
// the bar.
bool QorScroll::SetScrollState(const ScrollState& state) {
    if (state.minimum == state_.minimum && state.maximum == state_.maximum &&
        state.page == state_.page && state.position == state_.position &&
        state.trackPosition == state_.trackPosition) {
        return false;
    }
    const bool couldScroll = CanScroll(state_);
    state_ = state;
    Recompute();
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return couldScroll != CanScroll(state_);
}

void QorScroll::Recompute() {
    // The corner keeps default regions; it is painted as one bitmap and ignores presses and the
    // menu.
    if (mode_ == kCorner) {
        regions_ = ScrollRegions();
        return;
    }
    regions_ = ComputeScrollRegions(state_, Length(), CurrentSkin().metrics.scrollWidth);
}

// The coordinate along the bar's axis: x for horizontal bars, y for vertical ones and the corner.
int QorScroll::Along(LPARAM lParam) const {
    return mode_ == kHorizontal ? GET_X_LPARAM(lParam) : GET_Y_LPARAM(lParam);
}

void QorScroll::PostCode(int code) {
    // Codes below zero (the thumb's -1) post nothing; lParam 0 means the message names no scroll
    // bar control.
    if (target_ != nullptr && code >= 0) {
        PostMessageW(target_, mode_ == kHorizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, 0),
                     0);
    }
}

// The regions depend on the bar's length, so a new size recomputes them before the repaint.
bool QorScroll::OnSize(int width, int height) {
    width_ = width;
    height_ = height;
    Recompute();
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

void QorScroll::OnButtonDown(LPARAM lParam) {
    if (mode_ == kCorner) {
        return;
    }
    // Capture keeps the moves and the release coming here while the button is held outside the
    // bar.
    SetCapture(hwnd);
    const int coordinate = Along(lParam);
    pressedRegion_ = RegionAt(regions_, coordinate);
    pressPosition_ = state_.position;
    pressCoordinate_ = coordinate;
    appliedDelta_ = 0;
    pressTick_ = GetTickCount();
    // pressedRegion_ indexes this table: 0 and 4 scroll a line, 1 and 3 a page, and 2 maps to -1,
    // so that press posts nothing and starts no timer. Any other press posts its code at once and
    // the timer repeats it.
    static const int kCodes[5] = {SB_LINEUP, SB_PAGEUP, -1, SB_PAGEDOWN, SB_LINEDOWN};
    repeatCode_ = pressedRegion_ >= 0 ? kCodes[pressedRegion_] : -1;
    PostCode(repeatCode_);
    if (repeatCode_ >= 0) {
        repeatTimer_ = SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void QorScroll::OnDrag(LPARAM lParam) {
    if (pressedRegion_ != kRegionThumb || target_ == nullptr) {
        return;
    }
    // delta is the total position change for the mouse's distance from the press; only the part
    // not yet applied is sent, so totals of 3 then 5 send steps of 3 then 2.
    const int delta =
        ThumbDragDelta(state_, regions_, pressPosition_, Along(lParam) - pressCoordinate_);
    if (delta == appliedDelta_) {
        return;
    }
    const int step = delta - appliedDelta_;
    // The vertical amount is in pixels, so the row step is multiplied by the row height;
    // horizontal steps are passed as they are.
    if (mode_ == kVertical) {
        SendMessageW(target_, LVM_SCROLL, 0, step * TargetRowHeight());
    } else {
        SendMessageW(target_, LVM_SCROLL, step, 0);
    }
    appliedDelta_ = delta;
}

int QorScroll::TargetRowHeight() const {
    // The pitch the list really gives its rows, which may differ from the
    // skin's ListRowHeight by the list's own spacing.
    RECT row = {};
    // LVIR_BOUNDS goes in left on input, as LVM_GETITEMRECT expects. Item 0's height is used only
    // when the list has items and the height is positive; otherwise the skin's row height.
    row.left = LVIR_BOUNDS;
    if (SendMessageW(target_, LVM_GETITEMCOUNT, 0, 0) > 0 &&
        SendMessageW(target_, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) &&
        row.bottom > row.top) {
        return row.bottom - row.top;
    }
    return CurrentSkin().metrics.listRowHeight;
}

void QorScroll::OnButtonUp() {
    // The timer, capture and pressed look are each undone only when set; this also runs when
    // WM_CAPTURECHANGED reports capture lost.
    if (repeatTimer_ != 0) {
        KillTimer(hwnd, kRepeatTimer);
        repeatTimer_ = 0;
    }
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    if (pressedRegion_ != kRegionNone) {
        pressedRegion_ = kRegionNone;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

bool QorScroll::OnTimer(UINT_PTR id) {
    if (id != kRepeatTimer) {
        return false;
    }
    // For the first 500 ms after the press nothing more is posted; after that each 100 ms tick
    // repeats the code. Unsigned subtraction keeps this right when GetTickCount wraps.
    if (GetTickCount() - pressTick_ >= kRepeatDelayMs) {
        PostCode(repeatCode_);
    }
    return true;
}

void QorScroll::ShowMenu(LPARAM lParam) {
    if (mode_ == kCorner) {
        return;
    }
    HMENU menu = CreatePopupMenu();
    const bool vertical = mode_ == kVertical;
    // Ids 1..6 leave 0, TrackPopupMenu's reply when nothing is chosen, unused; separators go
    // before items 3 and 5, splitting the edge, page and line pairs of kMenuCodes.
    const wchar_t* texts[6] = {
        vertical ? L"顶部" : L"左边缘",       vertical ? L"底部" : L"右边缘",
        vertical ? L"向上翻页" : L"向左翻页", vertical ? L"向下翻页" : L"向右翻页",
        vertical ? L"向上滚动" : L"向左滚动", vertical ? L"向下滚动" : L"向右滚动"};
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 4) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        }
        AppendMenuW(menu, MF_STRING, i + 1, texts[i]);
    }
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &at);
    // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; the id is mapped through
    // kMenuCodes by its position.
    const int chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (chosen >= 1 && chosen <= 6) {
        PostCode(kMenuCodes[chosen - 1]);
    }
}

bool QorScroll::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintBar(dc); })) {
        return true;
    }
    switch (message) {
        // The platform scroll bar's query of the position, for tools reading the screen.
        case SBM_GETPOS:
            *result = state_.position;
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(lParam);
            *result = 0;
            return true;
        case WM_MOUSEMOVE:
            OnDrag(lParam);
            *result = 0;
            return true;
        case WM_LBUTTONUP:
            OnButtonUp();
            *result = 0;
            return true;
        case WM_CAPTURECHANGED:
            // Losing capture to another window ends the press like a release; the notice that this
            // bar itself took capture is ignored.
            if (reinterpret_cast<HWND>(lParam) != hwnd) {
                OnButtonUp();
            }
            *result = 0;
            return true;
        case WM_RBUTTONUP:
            ShowMenu(lParam);
            *result = 0;
            return true;
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}

void QorScroll::PaintBar(HDC dc) {
    const Skin& skin = CurrentSkin();
    const SkinBitmaps& b = skin.bitmaps;
    RECT all = {0, 0, width_, height_};
    if (mode_ == kCorner) {
        StretchBitmap(dc, b.scrollCorner.Get(), all);
        return;
    }
    const bool horizontal = mode_ == kHorizontal;
    const int axis = horizontal ? 0 : 1;
    // The track under everything: a bar with nothing to scroll shows it alone.
    TileBitmap(dc, b.scrollTrack[axis].Get(), all);
    // span turns a start and length along the bar into a rectangle across its full thickness, e.g.
    // vertical start 20, length 30 gives (0, 20, width, 50).
    auto span = [&](int start, int length) {
        return horizontal ? RECT{start, 0, start + length, height_}
                          : RECT{0, start, width_, start + length};
    };
    const ScrollRegions& r = regions_;
    const int length = Length();
    if (r.firstArrow > 0) {
        // Horizontal bars use arrow sets 0 and 1, vertical ones 2 and 3, each drawn in its first
        // state; a zero-length arrow is skipped.
        StretchBitmap(dc, b.scrollArrow[horizontal ? 0 : 2][0].Get(), span(0, r.firstArrow));
    }
    if (r.secondArrow > 0) {
        StretchBitmap(dc, b.scrollArrow[horizontal ? 1 : 3][0].Get(),
                      span(length - r.secondArrow, r.secondArrow));
    }
    if (r.thumb <= 0) {
        return;
    }
    // The thumb starts after the first arrow and the part of the track before it.
    const RECT thumb = span(r.firstArrow + r.beforeThumb, r.thumb);
    if (horizontal) {
        DrawHorizontalParts(dc, b.scrollBarLeft[0][0].Get(), b.scrollBarMid[0][0].Get(),
                            b.scrollBarRight[0][0].Get(), thumb);
    } else {
        DrawVerticalParts(dc, b.scrollBarLeft[1][0].Get(), b.scrollBarMid[1][0].Get(),
                          b.scrollBarRight[1][0].Get(), thumb);
    }
    // The grip is drawn only on a thumb longer than 15 pixels, centred both ways, e.g. a 40-pixel
    // thumb at 30 with a 10-pixel grip puts it at 30 + 15 = 45.
    if (r.thumb > 15) {
        HBITMAP grip = b.scrollBarGripe[axis][0].Get();
        const SIZE size = BitmapSize(grip);
        const int x = horizontal ? thumb.left + (r.thumb - size.cx) / 2 : (width_ - size.cx) / 2;
        const int y = horizontal ? (height_ - size.cy) / 2 : thumb.top + (r.thumb - size.cy) / 2;
        DrawBitmap(dc, grip, x, y);
    }
}

bool QorScroll::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintBar(dc); });
    return true;
}
