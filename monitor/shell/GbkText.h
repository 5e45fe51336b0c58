/*
 * Converts between code page 936 byte strings and UTF-16 with the usual two-call Windows pattern:
 * the first call measures the output and the second fills a string of exactly that size. Empty
 * input returns early, because a zero input length makes the measuring call fail.
 */
#pragma once
// Conversions at the boundary between the program's byte strings (GBK, code
// page 936: settings, bridge and kernel texts) and window texts (UTF-16).
#include <windows.h>

#include <string>

constexpr UINT kProgramCodePage = 936;

inline std::wstring WideFromGbk(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int length = MultiByteToWideChar(kProgramCodePage, 0, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    // The input length is given explicitly, so length counts no terminator. A failed measure gives
    // 0 and an empty result.
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(kProgramCodePage, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                        length);
    return wide;
}

inline std::string GbkFromWide(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int length =
        WideCharToMultiByte(kProgramCodePage, 0, text.data(), static_cast<int>(text.size()),
                            nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(kProgramCodePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                        length, nullptr, nullptr);
    return bytes;
}

// A window's text, at most maxChars characters.
inline std::wstring WindowText(HWND window, int maxChars = 1023) {
    // One extra character leaves room for the terminator that GetWindowTextW writes. The string is
    // then cut to the copied length, and a zero or failed result gives an empty string.
    std::wstring text(static_cast<size_t>(maxChars) + 1, L'\0');
    const int length = GetWindowTextW(window, &text[0], maxChars + 1);
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}
