#pragma once
// A window's text as UTF-16.
#include <windows.h>

#include <string>

// A window's text, at most maxChars characters.
inline std::wstring WindowText(HWND window, int maxChars = 1023) {
    std::wstring text(static_cast<size_t>(maxChars) + 1, L'\0');
    const int length = GetWindowTextW(window, &text[0], maxChars + 1);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}
