/*
 * Converts between GBK bytes and UTF-16 through the Windows code-page calls. Each call is sized in
 * a first pass and filled in a second. The other forms cut the input at its terminator before
 * converting.
 */
#include "kernel/GbkWide.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

std::wstring WideFromGbk(const char* text, std::size_t size) {
    // Empty input returns before the Windows call, which does not accept a zero length.
    if (size == 0) {
        return std::wstring();
    }
    const int length =
        MultiByteToWideChar(kGbkCodePage, 0, text, static_cast<int>(size), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, text, static_cast<int>(size), &wide[0], length);
    return wide;
}

std::string GbkFromWide(const wchar_t* text, std::size_t size) {
    if (size == 0) {
        return std::string();
    }
    const int length = WideCharToMultiByte(kGbkCodePage, 0, text, static_cast<int>(size), nullptr,
                                           0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, text, static_cast<int>(size), &bytes[0], length, nullptr,
                        nullptr);
    return bytes;
}

std::wstring WideFromGbk(const char* text) {
    return text != nullptr ? WideFromGbk(text, std::strlen(text)) : std::wstring();
}

std::wstring FromGbk(const char* text, std::size_t size) {
    // strnlen stops at the first zero, so a 4-byte field "ab\0\0" converts as two bytes.
    return WideFromGbk(text, strnlen(text, size));
}

std::string ToGbk(const wchar_t* text) {
    return GbkFromWide(text, std::wcslen(text));
}
