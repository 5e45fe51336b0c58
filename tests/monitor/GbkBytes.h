#pragma once
// The GBK bytes of a text through the platform's own conversion (code page 936
// on Windows, iconv elsewhere): an independent check of the GBK texts the
// program writes. Used by the tests that also run natively.
#include <string>

#ifdef _WIN32
#include <windows.h>

inline std::string GbkBytes(const wchar_t* text) {
    const int length = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(936, 0, text, -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length - 1));
    return bytes;
}
#else
#include <iconv.h>

#include <cwchar>

inline std::string GbkBytes(const wchar_t* text) {
    std::string bytes;
    iconv_t convert = iconv_open("GBK", "WCHAR_T");
    if (convert == reinterpret_cast<iconv_t>(-1)) {
        return bytes;
    }
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text));
    std::size_t inLeft = std::wcslen(text) * sizeof(wchar_t);
    bytes.resize(inLeft * 2 + 1);
    char* out = &bytes[0];
    std::size_t outLeft = bytes.size();
    if (iconv(convert, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        outLeft = bytes.size();
    }
    iconv_close(convert);
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}
#endif
