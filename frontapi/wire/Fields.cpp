#include "Fields.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

namespace frontwire {

namespace {

// Length of the character unit at p: 2 for a GBK double-byte character, else 1.
size_t UnitLength(const char* p) {
    const auto lead = static_cast<unsigned char>(p[0]);
    return IsGbkLead(lead) && IsGbkTrail(static_cast<unsigned char>(p[1])) ? 2 : 1;
}

const char* SkipBlanks(const char* p) {
    while (*p == ' ') {
        ++p;
    }
    return p;
}

}  // namespace

size_t FieldReader::Raw(char* out, size_t capacity) {
    const size_t limit = capacity > 0 ? capacity - 1 : 0;
    size_t stored = 0;
    bool full = false;
    const char* p = cursor_;
    while (*p != '\0' && *p != '|') {
        const size_t unit = UnitLength(p);
        if (!full && stored + unit <= limit) {
            std::memcpy(out + stored, p, unit);
            stored += unit;
        } else {
            full = true;  // keep the stored text whole: no later unit may follow a gap
        }
        p += unit;
    }
    cursor_ = *p == '|' ? p + 1 : p;
    if (capacity > 0) {
        out[stored] = '\0';
    }
    return stored;
}

size_t FieldReader::Text(char* out, size_t capacity) {
    size_t length = Raw(out, capacity);
    while (length > 0 && out[length - 1] == ' ') {
        out[--length] = '\0';
    }
    size_t leading = 0;
    while (leading < length && out[leading] == ' ') {
        ++leading;
    }
    if (leading > 0) {
        std::memmove(out, out + leading, length - leading + 1);
        length -= leading;
    }
    return length;
}

long long ParseLong(const char* text) {
    const char* p = SkipBlanks(text);
    if (*p == '+' && p[1] != '-') {
        ++p;
    }
    const char* end = p + std::strlen(p);
    long long value = 0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        return *p == '-' ? LLONG_MIN : LLONG_MAX;
    }
    return result.ec == std::errc() ? value : 0;
}

double ParseDouble(const char* text) {
    const char* p = SkipBlanks(text);
    if (*p == '+' && p[1] != '-') {
        ++p;
    }
    const char* end = p + std::strlen(p);
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value alone here; give what strtod would: 0 for an
        // underflow (negative exponent), an infinity of the right sign otherwise.
        const char* exponent = std::strpbrk(p, "eE");
        if (exponent != nullptr && exponent < result.ptr && exponent[1] == '-') {
            return 0.0;
        }
        return *p == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
}

long long FieldReader::Long() {
    char field[kFieldBufferSize];
    Raw(field, sizeof field);
    return ParseLong(field);
}

int FieldReader::Int() {
    const long long value = Long();
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double FieldReader::Double() {
    char field[kFieldBufferSize];
    Raw(field, sizeof field);
    return ParseDouble(field);
}

char FieldReader::First() {
    const char first = *cursor_ == '|' ? '\0' : *cursor_;
    Skip(1);
    return first;
}

void FieldReader::Skip(int count) {
    for (int i = 0; i < count && *cursor_ != '\0'; ++i) {
        const char* p = cursor_;
        while (*p != '\0' && *p != '|') {
            p += UnitLength(p);
        }
        cursor_ = *p == '|' ? p + 1 : p;
    }
}

}  // namespace frontwire
