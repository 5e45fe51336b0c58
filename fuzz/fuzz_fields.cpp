// Field extraction: a program of reader operations (from the input) run over a
// record (the rest of the input), each result checked against a plain walk of
// the record. Output buffers are heap blocks of exactly the capacity asked for.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Fields.h"
#include "FuzzInput.h"
#include "ReadingSpi.h"

namespace {

using fuzzsupport::Fail;

// Gives the byte length of the character at p: 2 when p[0] is 0x81..0xFE and p[1] is 0x40..0xFE,
// otherwise 1. A NUL second byte fails the test, so a lead byte just before the terminator counts
// as 1 and the walk never passes the NUL.
size_t Unit(const char* p) {
    const auto c = static_cast<unsigned char>(p[0]);
    const auto n = static_cast<unsigned char>(p[1]);
    return c >= 0x81 && c <= 0xFE && n >= 0x40 && n <= 0xFE ? 2 : 1;
}

// The end of the field that starts at p (its separator or the record's NUL).
const char* FieldEnd(const char* p) {
    // A two-byte unit is stepped over whole, so a '|' (0x7C) as its second byte does not end the
    // field. For example, 0x81 0x7C is one unit.
    while (*p != '\0' && *p != '|') {
        p += Unit(p);
    }
    return p;
}

const char* NextField(const char* p) {
    const char* end = FieldEnd(p);
    // Steps over the separator; at the record's end it stays on the NUL, so repeated calls stop
    // there.
    return *end == '|' ? end + 1 : end;
}

// What Raw must store: the longest whole-unit prefix of the field that fits.
std::string ExpectedRaw(const char* field, size_t capacity) {
    // One byte is kept for the terminator, so a capacity of 0 or 1 stores nothing. Example:
    // capacity 4 and field "ab" plus a two-byte unit gives limit 3; "ab" fits (2), the unit would
    // need 4, so 2 bytes are stored and no unit is split.
    const size_t limit = capacity > 0 ? capacity - 1 : 0;
    const char* end = FieldEnd(field);
    size_t stored = 0;
    const char* p = field;
    while (p < end && stored + Unit(p) <= limit) {
        stored += Unit(p);
        p += Unit(p);
    }
    return std::string(field, stored);
}

// Removes spaces only, at both ends; a field of all spaces becomes empty.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

size_t Capacity(uint8_t code) {
    static const size_t kLarge[] = {32, 64, 81, 128, 256, 257, 501, 4096};
    // code is at most 31 (a byte shifted right by 3), so 0..23 are used as they are and 24..31
    // index the eight table entries. Example: 26 gives 81.
    return code < 24 ? code : kLarge[code - 24];
}

void CheckStored(const char* out, size_t capacity, size_t stored, const std::string& expected) {
    // With no capacity nothing may be written, so only the returned count is checked.
    if (capacity == 0) {
        if (stored != 0) {
            Fail("stored text without capacity");
        }
        return;
    }
    // The stored bytes must match and be followed by a NUL, which fits because ExpectedRaw keeps
    // stored below capacity.
    if (stored != expected.size() || std::memcmp(out, expected.data(), stored) != 0 ||
        out[stored] != '\0') {
        Fail("field text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    // Up to 63 operation bytes. The low three bits of each pick the operation, and the upper five
    // bits carry its argument.
    const size_t count = input.Byte() % 64;
    const std::string program = input.Bytes(count);
    const std::unique_ptr<char[]> record = fuzzsupport::ExactCString(input.Rest());

    frontwire::FieldReader reader(record.get());
    for (const char op : program) {
        const auto code = static_cast<uint8_t>(op);
        // Taken before each operation, so every check walks the record from where the reader
        // stood.
        const char* field = reader.Rest();
        switch (code & 7) {
            case 0:
            case 1: {
                const size_t capacity = Capacity(code >> 3);
                // A zero capacity still gets a one-byte block, so the pointer handed over is never
                // empty.
                std::unique_ptr<char[]> out(new char[capacity > 0 ? capacity : 1]);
                const bool trim = (code & 7) == 1;
                const size_t stored =
                    trim ? reader.Text(out.get(), capacity) : reader.Raw(out.get(), capacity);
                const std::string raw = ExpectedRaw(field, capacity);
                CheckStored(out.get(), capacity, stored, trim ? Trimmed(raw) : raw);
                break;
            }
            case 2: {
                // A second reader on the same field lets Long read the text that Int consumed.
                // Example: Long giving 3000000000 means Int must give INT_MAX.
                frontwire::FieldReader again(field);
                const int value = reader.Int();
                const long long wide = again.Long();
                const long long clamped = wide > INT_MAX   ? INT_MAX
                                          : wide < INT_MIN ? INT_MIN
                                                           : wide;
                if (value != clamped) {
                    Fail("Int is not the clamped Long");
                }
                break;
            }
            case 3:
                reader.Long();
                break;
            case 4: {
                const double value = reader.Double();
                fuzzsupport::ReadBytes(&value, sizeof value);
                break;
            }
            case 5: {
                // An empty field reads as NUL, as does the record's end, where *field is already
                // NUL.
                const char expected = *field == '|' ? '\0' : *field;
                if (reader.First() != expected) {
                    Fail("First");
                }
                break;
            }
            case 6: {
                // Bits 3..4 give 0..3 fields to skip; the expected cursor walks that many with
                // NextField.
                const int skip = (code >> 3) & 3;
                const char* expected = field;
                for (int i = 0; i < skip; ++i) {
                    expected = NextField(expected);
                }
                reader.Skip(skip);
                if (reader.Rest() != expected) {
                    Fail("Skip");
                }
                // Skip moves by skip fields, zero included, so the one-field check below does not
                // apply.
                continue;
            }
            default:
                frontwire::ParseLong(field);
                frontwire::ParseDouble(field);
                // AtEnd must be true exactly when the cursor is on the record's terminating NUL.
                if (reader.AtEnd() != (*field == '\0')) {
                    Fail("AtEnd");
                }
                continue;
        }
        // Every read moves past exactly one field.
        if (reader.Rest() != NextField(field)) {
            Fail("cursor after a read");
        }
    }
    return 0;
}
