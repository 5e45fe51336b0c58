// Byte-string helpers for the GBK texts of the bridge records: copies that
// never split a double-byte character, number parsing without the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "GbkText.h"

namespace tradebridge {

// Copies text into out[size] NUL-terminated; a double-byte character that
// does not fit whole is left out. size 0 writes nothing.
using gbk::CopyText;

template <size_t N>
void CopyText(char (&out)[N], std::string_view text) {
    CopyText(out, N, text);
}

// The text of a fixed-size field: up to its first NUL or its end.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') {
        ++length;
    }
    return std::string_view(field, length);
}

// Text of a possibly null C string.
inline std::string_view SafeText(const char* text) {
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Decimal integer of the whole text (blanks around it allowed); fallback when
// it is not one or does not fit an int32.
int32_t ParseInt(std::string_view text, int32_t fallback = 0);

// True when text is one or more decimal digits.
bool IsDigits(std::string_view text);

// Blanks and control characters removed at both ends.
std::string_view Trim(std::string_view text);

// Price x 1000 as int32, rounded; 0 for values that are not prices (the
// service's "no value" marker, NaN, or anything beyond the int32 range).
int32_t PriceMilli(double price);

// A time "hh:mm:ss" (or "hhmmss") as hhmmss; -1 when it is not one.
int32_t ParseClock(std::string_view text);

}  // namespace tradebridge
