#pragma once
// GBK texts as byte strings: a double-byte character (lead byte 0x81-0xFE,
// trail byte 0x40-0xFE) is one unit, so its trail byte is never taken for a
// separator or a character of its own, and a copy that has to be shortened
// never keeps half of one.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace gbk {

inline bool IsLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
inline bool IsTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFE;
}

// Length of the character unit at text[at]: 2 for a double-byte character,
// else 1 (a lead byte without its trail byte is a unit of its own).
inline size_t UnitLength(std::string_view text, size_t at) {
    return IsLead(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                   IsTrail(static_cast<unsigned char>(text[at + 1]))
               ? 2
               : 1;
}

// The length of the longest prefix of at most maxBytes bytes that does not
// cut a double-byte character.
inline size_t PrefixLength(std::string_view text, size_t maxBytes) {
    size_t length = 0;
    while (length < text.size()) {
        const size_t unit = UnitLength(text, length);
        if (length + unit > maxBytes) {
            break;
        }
        length += unit;
    }
    return length;
}

// Copies text up to its first NUL into out[size], NUL-terminated; a
// double-byte character that does not fit whole is left out. Returns the
// number of bytes copied; size 0 writes nothing. out and text may overlap.
inline size_t CopyText(char* out, size_t size, std::string_view text) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    text = text.substr(0, text.find('\0'));
    const size_t length = PrefixLength(text, size - 1);
    std::memmove(out, text.data(), length);
    out[length] = '\0';
    return length;
}

}  // namespace gbk
