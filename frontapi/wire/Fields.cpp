#include "Fields.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>

#include "GbkText.h"

namespace frontwire {

namespace {

// The end of the field at p: the next '|' or NUL that is not the trail byte
// of a double-byte character.
const char* FieldEnd(const char* p) {
    for (;;) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x81) {
            if (c == '|' || c == '\0') {
                return p;
            }
            ++p;
        } else {
            p += gbk::UnitLength(std::string_view(p, 2), 0);  // p[1] is at worst the NUL
        }
    }
}

}  // namespace

size_t FieldReader::Raw(char* out, size_t capacity) {
    const size_t limit = capacity > 0 ? capacity - 1 : 0;
    const char* p = cursor_;
    const char* end = FieldEnd(p);
    // The longest run of whole units that fits; the rest is skipped.
    const size_t stored =
        gbk::PrefixLength(std::string_view(p, static_cast<size_t>(end - p)), limit);
    if (stored > 0) {
        std::memcpy(out, p, stored);
    }
    cursor_ = *end == '|' ? end + 1 : end;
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

namespace {

// Decimal numbers in [p, end): leading blanks skipped, reading stops at the
// first character that does not fit, nothing readable gives 0.
long long ParseLongRange(const char* p, const char* end) {
    while (p < end && *p == ' ') {
        ++p;
    }
    if (p < end && *p == '+' && (p + 1 == end || p[1] != '-')) {
        ++p;
    }
    long long value = 0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        return *p == '-' ? LLONG_MIN : LLONG_MAX;
    }
    return result.ec == std::errc() ? value : 0;
}

double ParseDoubleRange(const char* p, const char* end) {
    while (p < end && *p == ' ') {
        ++p;
    }
    if (p < end && *p == '+' && (p + 1 == end || p[1] != '-')) {
        ++p;
    }
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value alone here; give what strtod would: 0 for an
        // underflow (negative exponent), an infinity of the right sign otherwise.
        for (const char* e = p; e < result.ptr; ++e) {
            if ((*e == 'e' || *e == 'E') && e + 1 < result.ptr && e[1] == '-') {
                return 0.0;
            }
        }
        return *p == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return result.ec == std::errc() ? value : 0.0;
}

// The number fields are read where they stand; one longer than the scratch
// buffer is read from its stored part, as the text readers would keep it.
template <typename Parse>
auto ReadNumber(FieldReader& reader, const char* cursor, Parse parse) {
    const char* end = FieldEnd(cursor);
    if (static_cast<size_t>(end - cursor) < kFieldBufferSize) {
        reader.Skip(1);
        return parse(cursor, end);
    }
    char field[kFieldBufferSize];
    const size_t length = reader.Raw(field, sizeof field);
    return parse(field, field + length);
}

}  // namespace

long long ParseLong(const char* text) {
    return ParseLongRange(text, text + std::strlen(text));
}

double ParseDouble(const char* text) {
    return ParseDoubleRange(text, text + std::strlen(text));
}

long long FieldReader::Long() {
    return ReadNumber(*this, cursor_, ParseLongRange);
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
    return ReadNumber(*this, cursor_, ParseDoubleRange);
}

char FieldReader::First() {
    const char first = *cursor_ == '|' ? '\0' : *cursor_;
    Skip(1);
    return first;
}

void FieldReader::Skip(int count) {
    for (int i = 0; i < count && *cursor_ != '\0'; ++i) {
        const char* end = FieldEnd(cursor_);
        cursor_ = *end == '|' ? end + 1 : end;
    }
}

}  // namespace frontwire
