/*
 * Walks the text one character at a time, one or two bytes by its first byte, and stops before a
 * character that would pass the limit.
 */
#include "windows/GbkPrefix.h"

size_t GbkPrefixLength(const std::string& text, size_t maxBytes) {
    const size_t limit = text.size() < maxBytes ? text.size() : maxBytes;
    size_t length = 0;
    while (length < limit) {
        const unsigned char byte = static_cast<unsigned char>(text[length]);
        const size_t width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        // With maxBytes 3 and two two-byte characters, the second would end at byte 4, so 2 is
        // returned.
        if (length + width > limit) {
            break;
        }
        length += width;
    }
    return length;
}
