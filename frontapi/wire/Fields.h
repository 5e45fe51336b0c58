#pragma once
// Field extraction from a '|'-separated GBK text record. A GBK double-byte
// character (lead 0x81-0xFE, trail 0x40-0xFE) is one unit, so a trail byte equal
// to '|' (0x7C) is never taken for a separator.
#include <cstddef>

namespace frontwire {

// Size of the scratch buffer used for numbers and codes.
constexpr size_t kFieldBufferSize = 256;

// A cursor over one NUL-terminated record. Every read takes one field and moves
// past its separator; at the end of the record the remaining fields read empty.
class FieldReader {
  public:
    explicit FieldReader(const char* record) : cursor_(record ? record : "") {}

    // Copies the field as it is: at most capacity - 1 bytes plus a NUL (nothing
    // when capacity is 0). A double-byte character that does not fit whole is
    // left out. The rest of an over-long field is skipped. Returns the stored length.
    size_t Raw(char* out, size_t capacity);
    // Like Raw, then removes trailing blanks and leading blanks.
    size_t Text(char* out, size_t capacity);
    // Decimal numbers: leading blanks skipped, reading stops at the first
    // character that does not fit, an empty field reads 0; out-of-range values
    // are clamped to the type's limits.
    int Int();
    long long Long();
    double Double();
    // The field's first byte ('\0' for an empty field).
    char First();
    // Skips count fields.
    void Skip(int count = 1);

    bool AtEnd() const { return *cursor_ == '\0'; }
    // The unread rest of the record.
    const char* Rest() const { return cursor_; }

  private:
    const char* cursor_;
};

// Helpers shared by the reader, usable on any NUL-terminated text.
long long ParseLong(const char* text);
double ParseDouble(const char* text);

}  // namespace frontwire
