#include "GbkToWide.h"

#include <windows.h>

namespace {

constexpr UINT kGbkCodePage = 936;

}  // namespace

std::wstring WideFromGbk(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return std::wstring();
    }
    const int length = MultiByteToWideChar(kGbkCodePage, 0, text, -1, nullptr, 0);
    if (length <= 1) {
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}
