/*
 * Formats into a 512-byte buffer after converting the UTF-16 format to GBK. Longer output is cut
 * to 511 bytes, and a formatting error gives an empty string.
 */
#include "kernel/KernelText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/GbkWide.h"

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
