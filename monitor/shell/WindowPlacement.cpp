/*
 * Turns the saved WndPos text into a placement choice and writes the current window back as that
 * text. ChoosePlacement steps from the template placement to maximized to an exact rectangle as
 * each check passes. FormatWndPos writes state, left, top, width and height in the order
 * ChoosePlacement reads them.
 */
#include "shell/WindowPlacement.h"

#include <cstdio>

constexpr int kMinimumWidth = 158;
constexpr int kMinimumHeight = 145;

WindowPlacementChoice ChoosePlacement(const std::string& wndPos,
                                      const std::function<bool(const RECT&)>& onAnyMonitor) {
    WindowPlacementChoice choice;
    if (wndPos.empty()) {
        return choice;
    }
    // From here any non-empty text that fails a later check ends maximized, e.g. "0,10,10,100,300"
    // fails because its width 100 is under 158.
    choice.kind = WindowPlacementChoice::Maximized;
    if (wndPos[0] == '2') {
        return choice;
    }
    int state = 0, left = 0, top = 0, width = 0, height = 0;
    // Missing numbers stay 0 and so fail the size rule.
    std::sscanf(wndPos.c_str(), "%d,%d,%d,%d,%d", &state, &left, &top, &width, &height);
    // Width and height become right and bottom, e.g. 10,20,300,200 gives the rectangle
    // (10,20,310,220).
    const RECT rect = {left, top, left + width, top + height};
    if (width < kMinimumWidth || height < kMinimumHeight || !onAnyMonitor(rect)) {
        return choice;
    }
    choice.kind = WindowPlacementChoice::Rectangle;
    choice.rect = rect;
    return choice;
}

std::string FormatWndPos(bool maximizedOrMinimized, const RECT& windowRect) {
    char text[80];
    std::snprintf(text, sizeof text, "%d,%ld,%ld,%ld,%ld", maximizedOrMinimized ? 2 : 0,
                  windowRect.left, windowRect.top, windowRect.right - windowRect.left,
                  windowRect.bottom - windowRect.top);
    return text;
}
