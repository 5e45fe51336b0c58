#pragma once
// Painting shared by the self-drawn controls (button, check box, spin, tip,
// tab set, scroll bar, status bar):
// the whole client area is drawn by one paint routine, through a buffer on
// WM_PAINT and straight into the caller's context on WM_PRINTCLIENT, and the
// background is never erased apart from it.
#include <windows.h>

#include <functional>

using ControlPaint = std::function<void(HDC dc)>;

// WM_PAINT: paint runs on a buffer of the client area, copied once.
void PaintBuffered(HWND control, const ControlPaint& paint);

// WM_ERASEBKGND (nothing to do) and WM_PRINTCLIENT (paint into wParam's
// context); false for any other message.
bool HandleSelfDrawnMessage(UINT message, WPARAM wParam, LRESULT* result,
                            const ControlPaint& paint);

// Offers the parent to draw the button-like control's content in area of dc
// (WM_DRAWITEM, the control's state in itemData); whether the parent drew it.
bool ParentDrawsItem(HWND control, HDC dc, const RECT& area, int state);
