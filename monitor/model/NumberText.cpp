/*
 * Turns numbers into the wide text the lists show, printing them with snprintf.
 */
#include "model/NumberText.h"

#include <cmath>
#include <cstdio>
#include <string>

std::wstring TrimmedNumber(double value, int decimals) {
    if (!std::isfinite(value)) {
        return L"-";
    }
    if (decimals < 0) {
        decimals = 0;
    } else if (decimals > 8) {
        decimals = 8;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string digits = text;
    // Zeros are stripped only after a decimal point, so 3500 printed with 0 decimals keeps its
    // zeros.
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        if (!digits.empty() && digits.back() == '.') {
            digits.pop_back();
        }
    }
    // For example, -0.001 at 2 decimals prints "-0.00", trims to "-0" and is shown as "0"; with 0
    // decimals, -0.4 prints "-0" directly.
    if (digits == "-0") {
        digits = "0";
    }
    return std::wstring(digits.begin(), digits.end());
}

std::wstring IntegerText(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}
