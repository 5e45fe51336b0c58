/*
 * Frames a list control with three substitute scroll controls. Create makes them hidden. Place
 * resizes the list and shows only the bars the list's scroll state needs; the owner's layout calls
 * it whenever that state may have changed. Place moves the list handle that Create stored, so it
 * does nothing before a successful Create.
 */
#include "shell/list/ListScrollBars.h"

#include <algorithm>

#include "shell/skin/Skin.h"

bool ListScrollBars::Create(HWND owner, HWND listControl) {
    list = listControl;
    const RECT none = {0, 0, 0, 0};
    // The bars start with an empty rectangle because Place gives them their size. If one fails,
    // the call returns false and any bars made before it stay created.
    if (!horizontal.Create(owner, list, QorScroll::kHorizontal, none) ||
        !vertical.Create(owner, list, QorScroll::kVertical, none) ||
        !corner.Create(owner, list, QorScroll::kCorner, none)) {
        return false;
    }
    for (QorScroll* bar : {&horizontal, &vertical, &corner}) {
        ShowWindow(bar->Handle(), SW_HIDE);
    }
    return true;
}

void ListScrollBars::Place(const RECT& area) {
    if (list == nullptr) {
        return;
    }
    const int bar = CurrentSkin().metrics.scrollWidth;
    const bool showVertical = CanScroll(vertical.State());
    const bool showHorizontal = CanScroll(horizontal.State());
    // Example: a 300×200 area, a 16-pixel bar width and both ranges scrollable give a 284×184
    // list. The vertical bar sits at x+284 (16×184), the horizontal bar at y+184 (284×16), and the
    // 16×16 corner where they meet. max(0) keeps a very small area from giving a negative size.
    const int width = std::max(0L, area.right - area.left - (showVertical ? bar : 0));
    const int height = std::max(0L, area.bottom - area.top - (showHorizontal ? bar : 0));
    MoveWindow(list, area.left, area.top, width, height, TRUE);
    auto put = [](QorScroll& control, bool shown, int x, int y, int w, int h) {
        if (shown) {
            MoveWindow(control.Handle(), x, y, w, h, TRUE);
        }
        // SW_SHOWNA shows a needed bar without activating it. An unneeded bar is only hidden, not
        // moved.
        ShowWindow(control.Handle(), shown ? SW_SHOWNA : SW_HIDE);
    };
    put(vertical, showVertical, area.left + width, area.top, bar, height);
    put(horizontal, showHorizontal, area.left, area.top + height, width, bar);
    put(corner, showVertical && showHorizontal, area.left + width, area.top + height, bar, bar);
}

void ListScrollBars::Hide() {
    for (QorScroll* control : {&horizontal, &vertical, &corner}) {
        ShowWindow(control->Handle(), SW_HIDE);
    }
}
