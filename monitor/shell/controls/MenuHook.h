#pragma once
// Skinning of popup menus: a thread-wide hook catches every popup menu window
// of the thread and takes over its frame: 5 pixels wider, items 5 pixels to
// the right, a white frame with a border in MenuSideBarDark and a side bar
// with a vertical gradient from MenuSideBarDark to MenuSideBarLight.
#include <windows.h>

// Installed once at start-up on the user-interface thread.
bool InstallMenuHook();
void RemoveMenuHook();

// The frame of a menu window of the given size (window coordinates); also
// used by tests to check the drawing.
void PaintMenuFrame(HDC dc, int width, int height);
