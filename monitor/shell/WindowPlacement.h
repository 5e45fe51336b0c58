#pragma once
// The main window's placement kept as [Param] WndPos in .\user.ini:
// "state,left,top,width,height" with state 0 normal, 2 maximized.
#include <windows.h>

#include <functional>
#include <string>

struct WindowPlacementChoice {
    enum Kind { Template, Maximized, Rectangle };
    Kind kind = Template;
    RECT rect = {};  // Rectangle only: left, top, right, bottom
};

// onAnyMonitor tells whether a rectangle touches a monitor. Empty text keeps
// the template's placement; state 2, a rectangle on no monitor or one smaller
// than 158 x 145 gives a maximized window.
WindowPlacementChoice ChoosePlacement(const std::string& wndPos,
                                      const std::function<bool(const RECT&)>& onAnyMonitor);

// The value written back: state 2 when maximized or minimized.
std::string FormatWndPos(bool maximizedOrMinimized, const RECT& windowRect);
