#pragma once
// The tests' texts are ASCII, so widening byte by byte is the conversion the
// tables get in place of the program's GBK one.
#include <string>

inline std::wstring Widen(const char* text) {
    std::wstring wide;
    for (; text != nullptr && *text != '\0'; ++text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}
