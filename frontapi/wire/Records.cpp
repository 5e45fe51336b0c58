/*
 * Sorts records by their first character and walks a decoded body as NUL-separated records,
 * stopping at the first empty one or at the given length.
 */
#include "Records.h"

#include <cstring>

namespace frontwire {

RecordKind ClassifyRecord(char first) {
    switch (first) {
        case 'A':
        case 'a':
        case 'P':
        case 'p':
            return RecordKind::kAnswer;
        case 'B':
        case 'F':
        case 'I':
        case 'M':
        case 'O':
        case 'R':
        case 'S':
        case 'T':
            return RecordKind::kNotification;
        case 'E':
            return RecordKind::kEndOfSession;
        default:
            return RecordKind::kIgnored;
    }
}

bool RecordIterator::Next(const char** record, size_t* recordLength) {
    if (done_ || body_ == nullptr || position_ >= length_) {
        done_ = true;
        return false;
    }
    const char* start = body_ + position_;
    const size_t remaining = length_ - position_;
    // memchr is bounded by the remaining length, so a final record without a NUL is returned up to
    // the body's end.
    const void* nul = std::memchr(start, '\0', remaining);
    const size_t size =
        nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : remaining;
    // done_ makes the end final, so records after an empty one are never returned.
    if (size == 0) {
        done_ = true;
        return false;
    }
    // Steps past the record and its NUL; once past length, the next call ends the list.
    position_ += size + 1;
    *record = start;
    *recordLength = size;
    return true;
}

}  // namespace frontwire
