#pragma once
// What the start-up dialogs borrow from the active skin: the background
// brush, the border colour of text views and the fixed text font; and the
// rule that Escape never closes a dialog.
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "shell/skin/Skin.h"

// The skin's BackGround brush (the system's face colour before a skin is loaded).
inline HBRUSH DialogBackgroundBrush() {
    HBRUSH brush = CurrentSkin().backGroundBrush.Get();
    return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}
// The skin's ListBorder colour.
inline COLORREF ListBorderColor() {
    return CurrentSkin().colours.listBorder;
}
// The skin's fixed font: 宋体, height -16, weight 400 (owned by the skin).
inline HFONT FixedTextFont() {
    return CurrentSkin().fixedText.Get();
}

// True for the IDCANCEL that the dialog manager sends for the Escape key
// (the key is down while it runs); the close box and the cancel button give
// the same command with the key up.
inline bool IsEscapeCancel(int commandId) {
    return commandId == IDCANCEL && (GetKeyState(VK_ESCAPE) & 0x8000) != 0;
}

// Asks the shell to open an address: as the browser's argument first, then as
// a document of its own; false when both fail.
inline bool OpenInBrowser(const wchar_t* address) {
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"iexplore.exe", address, nullptr,
                                                SW_SHOWNORMAL)) > 32) {
        return true;
    }
    return reinterpret_cast<INT_PTR>(
               ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
