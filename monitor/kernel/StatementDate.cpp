#include "kernel/StatementDate.h"

#include <algorithm>
#include <cstdint>

namespace {

using std::string_view;

constexpr string_view kDateColon = "\xc8\xd5\xc6\xda\xa3\xba";        // 日期：
constexpr string_view kDateSpaced = "\xc8\xd5  \xc6\xda:";            // 日  期:
constexpr string_view kFunds = "\xd7\xca\xbd\xf0\xc7\xe5\xb5\xa5";    // 资金清单
constexpr string_view kTrades = "\xb3\xc9\xbd\xbb\xbc\xc7\xc2\xbc";   // 成交记录
constexpr string_view kEndTime = "\xbd\xe1\xca\xf8\xca\xb1\xbc\xe4";  // 结束时间
// A number of the type-2 rule keeps at most this many bytes.
constexpr std::size_t kNumberBytes = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The decimal integer at the start of text after white space and an optional
// sign, as the C library reads it; 0 when there is none, -1 when it does not
// fit in 32 bits (no date either way).
int64_t LeadingInteger(string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT32_MAX) {
            return -1;
        }
    }
    return negative ? -value : value;
}

int32_t AsDate(int64_t value) {
    return value > 0 && value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}

int32_t IntegerAfter(string_view text, string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == string_view::npos) {
        return 0;
    }
    return AsDate(LeadingInteger(text.substr(at + marker.size())));
}

// Where the next number starts at or after `from`: a digit, or a '-' directly
// followed by a digit. npos when there is none.
std::size_t NextNumber(string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (IsDigit(text[at]) ||
            (text[at] == '-' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
            return at;
        }
    }
    return string_view::npos;
}

int32_t DateOfPeriodLine(string_view text) {
    const std::size_t funds = text.find(kFunds);
    const std::size_t trades = text.find(kTrades);
    if (funds == string_view::npos || trades == string_view::npos) {
        return 0;
    }
    const std::size_t firstNumber = NextNumber(text, funds + kFunds.size());
    if (firstNumber == string_view::npos || firstNumber >= trades) {
        return 0;
    }
    const std::size_t endTime = text.find(kEndTime);
    if (endTime == string_view::npos) {
        return 0;
    }
    int64_t values[3] = {};
    std::size_t from = endTime + kEndTime.size();
    for (int64_t& value : values) {
        const std::size_t start = NextNumber(text, from);
        if (start == string_view::npos) {
            return 0;
        }
        std::size_t end = text.find(' ', start);
        if (end == string_view::npos) {
            end = text.size();
        }
        // Trimming of spaces is implied: the number starts at a non-space and
        // ends before the next space.
        value = LeadingInteger(text.substr(start, std::min(end - start, kNumberBytes)));
        from = end;
    }
    return values[1] == values[2] ? AsDate(values[1]) : 0;
}

}  // namespace

int32_t StatementDate(string_view text, int tradeSystemType) {
    switch (tradeSystemType) {
        case 0:
            return IntegerAfter(text, kDateColon);
        case 1:
            return IntegerAfter(text, kDateSpaced);
        case 2:
            return DateOfPeriodLine(text);
        default:
            return 0;
    }
}
