// The tab set: items, layout, mouse and notifications.
#include "shell/controls/QorTabSet.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>

#include "shell/controls/ControlPainting.h"
#include "shell/skin/Skin.h"

namespace {

constexpr const wchar_t* kClassName = L"QorTabSet";

}  // namespace

// Registering with CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which
// OnMessage treats like a press, so a fast second click still selects or notifies.
bool QorTabSet::Create(HWND parent, int id, const RECT& rect) {
    if (!Wnd::RegisterClass(kClassName, CS_DBLCLKS)) {
        return false;
    }
    items_.reserve(8);
    // A tab row may span under its window's buttons: it never paints over them.
    return Wnd::Create(kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, rect.left,
                       rect.top, rect.right - rect.left, rect.bottom - rect.top, parent, id);
}

void QorTabSet::AddItem(const wchar_t* caption) {
    if (items_.size() == items_.capacity()) {
        items_.reserve(items_.size() + 8);
    }
    Item item = {};
    // wcsncpy copies at most kCaptionLength characters and leaves a caption that long
    // unterminated, so the next line always ends it; longer captions are cut to 31 characters, and
    // a null caption becomes empty.
    wcsncpy(item.caption, caption != nullptr ? caption : L"", kCaptionLength);
    item.caption[kCaptionLength] = L'\0';
    // The zero-initialised width marks the item as unmeasured, so ItemWidth measures it on first
    // use.
    items_.push_back(item);
    // Items may be added before Create, when there is no window to invalidate yet.
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void QorTabSet::Clear() {
    // Selection and hot item go back to -1 so neither index points past the emptied list.
    items_.clear();
    selected_ = -1;
    hot_ = -1;
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void QorTabSet::SetFixedWidth(int width) {
    // A nonzero width overrides every item's width in ItemWidth; measured widths stay cached, so
    // setting 0 again reuses them.
    fixedWidth_ = width;
    if (hwnd != nullptr) {
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void QorTabSet::SetMargin(int pixels) {
    margin_ = pixels;
}
void QorTabSet::SetRightAligned(bool right) {
    rightAligned_ = right;
}

// The index must be in range; nothing here checks it. A measured width is cached in the item, so
// the window DC is needed only once per item.
int QorTabSet::ItemWidth(int index) {
    if (fixedWidth_ != 0) {
        return fixedWidth_;
    }
    Item& item = items_[index];
    if (item.width == 0) {
        WindowDc screen(hwnd);
        SelectObjectScope font(screen.Get(), CurrentSkin().textSmall.Get());
        SIZE size = {};
        GetTextExtentPoint32W(screen.Get(), item.caption, static_cast<int>(wcslen(item.caption)),
                              &size);
        // The caption is measured in the skin's small text font. For example, a caption 40 pixels
        // wide gives a 70-pixel tab.
        item.width = size.cx + 30;
    }
    return item.width;
}

int QorTabSet::PreferredWidth() {
    // For example, margin 10 and two tabs of fixed width 60 give 10 + 4 + 120 = 134.
    int width = margin_ + 4;
    for (int i = 0; i < Count(); ++i) {
        width += ItemWidth(i);
    }
    return width;
}

bool QorTabSet::ItemRect(int index, RECT* rect) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    int left = margin_;
    // Right-aligned items are laid out from the right edge backwards. For example, width_ 300,
    // margin 10, three tabs of 60 and index 0: right = 290 - 60 - 60 = 170 and left = 110, so the
    // rectangle is 110..170.
    if (rightAligned_) {
        int right = width_ - margin_;
        for (int i = Count() - 1; i > index; --i) {
            right -= ItemWidth(i);
        }
        left = right - ItemWidth(index);
    } else {
        for (int i = 0; i < index; ++i) {
            left += ItemWidth(i);
        }
    }
    *rect = RECT{left, 0, left + ItemWidth(index), height_};
    return true;
}

// Each ItemRect call sums widths again, so the scan is quadratic in the count. Points in the
// margins or past the last tab give -1.
int QorTabSet::ItemAt(int x) {
    for (int i = 0; i < Count(); ++i) {
        RECT rect;
        if (ItemRect(i, &rect) && x >= rect.left && x < rect.right) {
            return i;
        }
    }
    return -1;
}

void QorTabSet::Notify(UINT code) {
    NMHDR header = {};
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    // The header lives on this stack frame, so the parent may read it only while handling this
    // synchronous send.
    SendMessageW(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void QorTabSet::Select(int index, bool notify) {
    // -1 is accepted and clears the selection; any other out-of-range index is ignored without
    // notice.
    if (index < -1 || index >= Count()) {
        return;
    }
    if (index != selected_) {
        // State is updated before the notification, so the parent's handler already sees the new
        // Selected().
        selected_ = index;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (notify) {
            Notify(kTabSelectionChanged);
        }
    } else if (notify) {
        Notify(kTabSelectedClickedAgain);
    }
}

void QorTabSet::SetHot(int index) {
    if (index != hot_) {
        hot_ = index;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

bool QorTabSet::OnSize(int width, int height) {
    // The cached size feeds ItemRect and PaintTo; right alignment depends on width_.
    width_ = width;
    height_ = height;
    InvalidateRect(hwnd, nullptr, FALSE);
    return true;
}

bool QorTabSet::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (HandleSelfDrawnMessage(message, wParam, result, [this](HDC dc) { PaintTo(dc); })) {
        return true;
    }
    switch (message) {
        case WM_MOUSEMOVE:
            // Asks once per entry for WM_MOUSELEAVE; if the request fails, tracking_ stays false
            // and the next move tries again.
            if (!tracking_) {
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                tracking_ = TrackMouseEvent(&track) != 0;
            }
            SetHot(ItemAt(GET_X_LPARAM(lParam)));
            *result = 0;
            return true;
        case WM_MOUSELEAVE:
            // The leave message ends the tracking request, so the flag is cleared for the next
            // move to ask again.
            tracking_ = false;
            SetHot(-1);
            *result = 0;
            return true;
        // The platform tab control's queries, so that tools reading the
        // screen (and the driven tests) find the tabs.
        case TCM_GETITEMCOUNT:
            *result = Count();
            return true;
        case TCM_GETCURSEL:
            *result = selected_;
            return true;
        case TCM_GETITEMRECT:
            *result =
                lParam != 0 && ItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const int item = ItemAt(GET_X_LPARAM(lParam));
            // Clicks in the margins or beyond the last tab select nothing.
            if (item >= 0) {
                Select(item, true);
            }
            *result = 0;
            return true;
        }
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}

bool QorTabSet::OnPaint() {
    PaintBuffered(hwnd, [this](HDC dc) { PaintTo(dc); });
    return true;
}

void QorTabSet::PaintTo(HDC dc) {
    // The tab set draws nothing itself: the parent receives the whole client area through
    // WM_DRAWITEM with ODT_TAB and paints all the tabs.
    RECT client = {0, 0, width_, height_};
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_TAB;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    draw.hwndItem = hwnd;
    draw.hDC = dc;
    draw.rcItem = client;
    // With no selection, -1 converts to the largest UINT.
    draw.itemID = static_cast<UINT>(selected_);
    SendMessageW(GetParent(hwnd), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}
