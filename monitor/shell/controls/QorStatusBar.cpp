// The status bar: boxes, clocks, icons and their tooltips.
#include "shell/controls/QorStatusBar.h"

#include <windowsx.h>

#include <cstdio>

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

constexpr const wchar_t* kClassName = L"QorStatusBar";
constexpr const wchar_t* kExchangeNames[4] = {L"上期所", L"大商所", L"郑商所", L"中金所"};
// Space added after each clock's text; these last 21 pixels hold the divider line and do not count
// as the clock for hover.
constexpr int kClockPadding = 21;

}  // namespace

bool QorStatusBar::Create(HWND parent, const RECT& rect, const StatusSource* source, ETip* tip,
                          int id) {
    if (!Wnd::RegisterClass(kClassName, 0)) {
        return false;
    }
    source_ = source;
    // Without a shared tip the bar uses its own member, so tip_ is set before any message can
    // reach ShowBoxTip.
    tip_ = tip != nullptr ? tip : &ownTip_;
    // Box widths depend only on the skin's font and bitmaps, so they are measured once here,
    // before the window exists.
    MeasureBoxes();
    return Wnd::Create(kClassName, L"", WS_CHILD | WS_VISIBLE, 0, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, parent, id);
}

void QorStatusBar::MeasureBoxes() {
    const Skin& skin = CurrentSkin();
    // The screen's DC is used because the bar's own window is not made yet.
    WindowDc screen(nullptr);
    SelectObjectScope font(screen.Get(), skin.boldTextSmall.Get());
    SIZE clock = {};
    GetTextExtentPoint32W(screen.Get(), L"00:00:00", 8, &clock);
    const int widths[kBoxes] = {clock.cx + kClockPadding,
                                clock.cx + kClockPadding,
                                clock.cx + kClockPadding,
                                clock.cx + kClockPadding,
                                BitmapSize(skin.bitmaps.network[0][0].Get()).cx,
                                BitmapSize(skin.bitmaps.network[1][0].Get()).cx};
    // From the right edge leftwards: the last box ends at the edge.
    offsets_[kBoxes] = 0;
    // offsets_[box] is the distance from the right edge to the box's left side; widths
    // 80,80,80,80,20,20 give offsets 360,280,200,120,40,20,0.
    for (int box = kBoxes - 1; box >= 0; --box) {
        offsets_[box] = offsets_[box + 1] + widths[box];
    }
}

RECT QorStatusBar::BoxRect(int box) const {
    if (box < 0 || box >= kBoxes) {
        return RECT{0, 0, 0, 0};
    }
    // Boxes are anchored to the right edge: with width 800 and the offsets above, box 4 spans 760
    // to 780. Indices outside 0..5 give an empty rectangle.
    return RECT{width_ - offsets_[box], 0, width_ - offsets_[box + 1], height_};
}

int QorStatusBar::BoxAt(POINT point) const {
    for (int box = 0; box < kBoxes; ++box) {
        RECT rect = BoxRect(box);
        if (box < 4) {
            rect.right -= kClockPadding;  // a clock's box without its last 21 pixels
        }
        if (PtInRect(&rect, point)) {
            return box;
        }
    }
    // -1 means over no box, which ShowBoxTip takes as hide.
    return -1;
}

COLORREF QorStatusBar::ClockColour(int exchange) const {
    const SkinColours& c = CurrentSkin().colours;
    if (source_ == nullptr) {
        return c.statusBarText;
    }
    // ClockShowsWarning decides from whether the exchange is in a trading period, whether that
    // period ends soon, and the clock value.
    const bool warning =
        ClockShowsWarning(source_->InTradingPeriod(exchange, false),
                          source_->PeriodEndsSoon(exchange), source_->ExchangeClock(exchange));
    return warning ? c.statusBarTextWarning : c.statusBarText;
}

void QorStatusBar::RepaintAll() {
    InvalidateRect(hwnd, nullptr, FALSE);
}

void QorStatusBar::RepaintClocks() {
    // Clocks 0..3 sit next to each other, so one rectangle from the first's left to the fourth's
    // right covers all four.
    RECT clocks = BoxRect(0);
    clocks.right = BoxRect(3).right;
    InvalidateRect(hwnd, &clocks, FALSE);
}

bool QorStatusBar::OnSize(int width, int height) {
    width_ = width;
    height_ = height;
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool QorStatusBar::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

void QorStatusBar::PaintTo(HDC dc) {
    RECT client = {0, 0, width_, height_};
    const Skin& skin = CurrentSkin();
    TileBitmap(dc, skin.bitmaps.statusBar.Get(), client);
    // A state of 0 or more picks image 0 of the pair, anything below picks image 1; with no source
    // both states are -1.
    const int32_t states[2] = {source_ ? source_->TradeConnectionState() : -1,
                               source_ ? source_->QuoteConnectionState() : -1};
    for (int kind = 0; kind < 2; ++kind) {
        HBITMAP icon = skin.bitmaps.network[kind][states[kind] >= 0 ? 0 : 1].Get();
        const RECT box = BoxRect(4 + kind);
        DrawBitmap(dc, icon, box.left, (height_ - BitmapSize(icon).cy) / 2);
    }
    SelectObjectScope font(dc, skin.boldTextSmall.Get());
    SetBkMode(dc, TRANSPARENT);
    Pen line(CreatePen(PS_SOLID, 1, skin.colours.statusBarCol));
    for (int k = 0; k < 4; ++k) {
        const int32_t clock = source_ ? source_->ExchangeClock(k) : 0;
        wchar_t text[16];
        // The clock is read as an HHMMSS integer, e.g. 93015 prints as 09:30:15; each part is
        // taken modulo 100.
        swprintf(text, 16, L"%02i:%02i:%02i", clock / 10000 % 100, clock / 100 % 100, clock % 100);
        RECT box = BoxRect(k);
        SetTextColor(dc, ClockColour(k));
        DrawTextW(dc, text, -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // A 1-pixel divider 10 pixels left of each clock box's right edge, 4 pixels short of the
        // top and bottom.
        SelectObjectScope pen(dc, line.Get());
        MoveToEx(dc, box.right - 10, 4, nullptr);
        LineTo(dc, box.right - 10, height_ - 4);
    }
}

void QorStatusBar::ShowBoxTip(int box) {
    if (box < 0) {
        tip_->Hide();
        return;
    }
    wchar_t text[64];
    if (box < 4) {
        // Boxes 0..3 show an exchange name from kExchangeNames and whether it is trading, with no
        // source counting as not trading; boxes 4 and 5 show a connection state, where below 0
        // means not connected.
        const bool trading = source_ != nullptr && source_->InTradingPeriod(box, true);
        swprintf(text, 64, L"%ls: %ls", kExchangeNames[box], trading ? L"正在交易" : L"非交易时段");
    } else {
        const int32_t state = source_ == nullptr ? -1
                              : box == 4         ? source_->TradeConnectionState()
                                                 : source_->QuoteConnectionState();
        swprintf(text, 64, L"%ls: %ls", box == 4 ? L"交易" : L"行情",
                 state >= 0 ? L"已连接" : L"断开");
    }
    // Placed in the parent, 2 pixels left of the box and vertically centred.
    HWND owner = GetParent(hwnd);
    const RECT rect = BoxRect(box);
    POINT at = {rect.left - 2, 0};
    MapWindowPoints(hwnd, owner, &at, 1);
    // ShowTip places and sizes the tip first; once its height is known, a second move centres it
    // on the bar's height and keeps its x.
    tip_->ShowTip(at, text, owner, true);
    RECT tipRect;
    GetWindowRect(tip_->Handle(), &tipRect);
    POINT top = {0, (height_ - (tipRect.bottom - tipRect.top)) / 2};
    MapWindowPoints(hwnd, owner, &top, 1);
    SetWindowPos(tip_->Handle(), HWND_TOP, at.x, top.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

bool QorStatusBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        case WM_MOUSEMOVE: {
            if (!tracking_) {
                // TrackMouseEvent is asked once per entry so that WM_MOUSELEAVE arrives; tracking_
                // is cleared on leave, so the next move asks again.
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                tracking_ = TrackMouseEvent(&track) != 0;
            }
            const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const int box = BoxAt(point);
            // The tip is redone only when the hovered box changes, not on every move.
            if (box != hovered_) {
                hovered_ = box;
                ShowBoxTip(box);
            }
            *result = 0;
            return true;
        }
        case WM_MOUSELEAVE:
            tracking_ = false;
            hovered_ = -1;
            // hovered_ is reset above, so coming back into the same box shows its tip again.
            tip_->Hide();
            *result = 0;
            return true;
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}
