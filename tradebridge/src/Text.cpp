/*
 * Trims and parses the byte texts of the records without the locale. ParseInt and ParseClock
 * accept only their exact shapes and otherwise return the fallback or -1. PriceMilli scales a
 * price to thousandths.
 */
#include "Text.h"

#include <cmath>

namespace tradebridge {

std::string_view Trim(std::string_view text) {
    // Bytes are compared as unsigned, so GBK bytes of 0x80 and above are kept rather than read as
    // negative and trimmed.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int32_t ParseInt(std::string_view text, int32_t fallback) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDigits(text)) {
        return fallback;
    }
    int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Stops once the magnitude passes 2147483648, so no digit string can overflow.
        // "-2147483648" is kept, while "2147483648" is rejected below.
        if (value > INT32_MAX + int64_t{1}) {
            return fallback;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX || value < INT32_MIN) {
        return fallback;
    }
    return static_cast<int32_t>(value);
}

int32_t PriceMilli(double price) {
    // The bound keeps price x 1000 inside int32: 2147483 x 1000 = 2147483000. For example, 12.3456
    // gives llround(12345.6) = 12346.
    if (!std::isfinite(price) || std::fabs(price) >= 2147483.0) {
        return 0;
    }
    return static_cast<int32_t>(std::llround(price * 1000.0));
}

int32_t ParseClock(std::string_view text) {
    text = Trim(text);
    int digits[6];
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (count == 6) {
                return -1;
            }
            digits[count++] = c - '0';
        } else if (c != ':' || (i != 2 && i != 5) || text.size() != 8) {
            return -1;
        }
    }
    if (count != 6) {
        return -1;
    }
    const int hours = digits[0] * 10 + digits[1];
    const int minutes = digits[2] * 10 + digits[3];
    const int seconds = digits[4] * 10 + digits[5];
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return -1;
    }
    return hours * 10000 + minutes * 100 + seconds;
}

}  // namespace tradebridge
