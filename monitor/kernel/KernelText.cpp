#include "kernel/KernelText.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr UINT kGbkCodePage = 936;

}  // namespace

std::string ToGbk(const wchar_t* text) {
    const int length = WideCharToMultiByte(kGbkCodePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return std::string();
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(length - 1));
    return out;
}

std::wstring FromGbk(const char* text, std::size_t size) {
    const std::size_t bytes = strnlen(text, size);
    if (bytes == 0) {
        return std::wstring();
    }
    const int length =
        MultiByteToWideChar(kGbkCodePage, 0, text, static_cast<int>(bytes), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, text, static_cast<int>(bytes), &out[0], length);
    return out;
}

std::string FormatGbk(const wchar_t* format, ...) {
    const std::string gbkFormat = ToGbk(format);
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, gbkFormat.c_str(), args);
    va_end(args);
    if (length < 0) {
        return std::string();
    }
    return std::string(buffer,
                       std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
}
