/*
 * Converts one GBK character to UTF-8 on Windows: code page 936 to at most two UTF-16 units, then
 * UTF-8 appended to out, failing on invalid bytes.
 */
#include <windows.h>

#include "Gbk.h"

namespace tallylog {

bool GbkCharToUtf8(const char* bytes, std::size_t length, std::string* out) {
    wchar_t wide[2];
    int count =
        MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), wide, 2);
    if (count <= 0) {
        return false;
    }
    char utf8[8];
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8, sizeof utf8, nullptr, nullptr);
    if (size <= 0) {
        return false;
    }
    out->append(utf8, static_cast<std::size_t>(size));
    return true;
}

}  // namespace tallylog
