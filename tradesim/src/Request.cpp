/*
 * Splits a wire record into fields and fills the request's header from the first six. ParseRequest
 * builds a local Request and moves it into *request only when the record is valid, so a rejected
 * record leaves the caller's object untouched. The accessors count fields from 1 and fall back to
 * a shared empty string. As a result, a missing field reads as empty text, NUL or whatever the
 * parsers make of an empty text.
 */
#include "Request.h"

#include <cstdint>

#include "Fields.h"

namespace tradesim {

namespace {

// Request texts are built in buffers of at most 512 bytes.
constexpr size_t kFieldCapacity = 512;

}  // namespace

const std::string& Request::Text(size_t n) const {
    static const std::string kEmpty;
    // Index 0 or any index past the end returns the shared empty string instead of indexing out of
    // range.
    return n >= 1 && n <= fields.size() ? fields[n - 1] : kEmpty;
}

int Request::Int(size_t n) const {
    const long long value = frontwire::ParseLong(Text(n).c_str());
    // The value is clamped to the int range: a text of 3000000000 reads as INT32_MAX.
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

double Request::Double(size_t n) const {
    return frontwire::ParseDouble(Text(n).c_str());
}

char Request::Char(size_t n) const {
    const std::string& text = Text(n);
    return text.empty() ? '\0' : text[0];
}

bool ParseRequest(const char* record, Request* request) {
    Request parsed;
    frontwire::FieldReader reader(record);
    char buffer[kFieldCapacity];
    while (!reader.AtEnd()) {
        const size_t length = reader.Raw(buffer, sizeof buffer);
        parsed.fields.emplace_back(buffer, length);
    }
    if (parsed.Text(1) != "R" || parsed.Text(4).empty()) {
        return false;
    }
    parsed.mac = parsed.Text(2);
    parsed.requestId = parsed.Int(3);
    parsed.code = parsed.Int(4);
    parsed.version = parsed.Text(5);
    // Any flag other than '1', including a missing field, is stored as '0'.
    parsed.flag = parsed.Char(6) == '1' ? '1' : '0';
    // A non-empty field 4 is not enough: a code that parses to zero or less also rejects the
    // record.
    if (parsed.code <= 0) {
        return false;
    }
    *request = std::move(parsed);
    return true;
}

}  // namespace tradesim
