/*
 * Frames each record as little-endian bytes: a four-byte marker, the record's total length, time,
 * UTC offset, text count and code, then each text as a four-byte length and its bytes, closed by a
 * CRC-32 of all bytes before it. EncodeRecord appends one frame to a caller's buffer. DecodeRecord
 * validates one frame in place and returns its length, so a reader can step to the next record,
 * and it fills the Record only on success.
 */
#include "RecordFormat.h"

#include <zlib.h>

#include <cstring>

namespace tallylog {
namespace {

// FF never occurs in GBK text, so a marker inside a text is rare and is then
// rejected by the length and checksum.
const unsigned char kMarker[4] = {0xFF, 'T', 'L', 'R'};
const unsigned char kHeader[kHeaderSize] = {'T', 'A', 'L', 'L', 'Y', 'L', 'O', 'G',
                                            1,   0,   16,  0,   0,   0,   0,   0};

// Keeps the low `bytes` bytes of value, lowest first: 0x0102 with bytes 2 pushes 02 then 01, and
// Get reverses this.
void Put(std::vector<unsigned char>* out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out->push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

std::uint64_t Get(const unsigned char* data, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | data[i];
    }
    return value;
}

std::uint32_t Checksum(const unsigned char* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

}  // namespace

const unsigned char* FileHeader() {
    return kHeader;
}

bool EncodeRecord(const Record& record, std::vector<unsigned char>* out) {
    if (record.texts.empty() || record.texts.size() > kMaxTexts) {
        return false;
    }
    // Counts from the marker through the checksum and is checked after each text, so an oversized
    // text fails before any byte is appended; one text "ab" gives 24 + 4 + 6 = 34.
    std::size_t size = kRecordFixedSize + 4;
    for (const std::string& text : record.texts) {
        size += 4 + text.size();
        if (size > kRecordMaxSize) {
            return false;
        }
    }
    const std::size_t start = out->size();
    out->reserve(start + size);
    out->insert(out->end(), kMarker, kMarker + 4);
    Put(out, size, 4);
    Put(out, static_cast<std::uint64_t>(record.timeMs), 8);
    // The offset is stored as its two's-complement bits: -60 becomes C4 FF, and the int16_t cast
    // in DecodeRecord restores -60.
    Put(out, static_cast<std::uint16_t>(record.utcOffsetMinutes), 2);
    Put(out, record.texts.size(), 2);
    Put(out, static_cast<std::uint32_t>(record.code), 4);
    for (const std::string& text : record.texts) {
        Put(out, text.size(), 4);
        out->insert(out->end(), text.begin(), text.end());
    }
    // The CRC starts at start, so it covers only this record and not bytes already in out.
    Put(out, Checksum(out->data() + start, size - 4), 4);
    return true;
}

std::size_t DecodeRecord(const unsigned char* data, std::size_t size, Record* record) {
    if (size < kRecordMinSize || std::memcmp(data, kMarker, 4) != 0) {
        return 0;
    }
    const std::size_t length = Get(data + 4, 4);
    // length > size rejects a record cut off by the end of the buffer before its checksum is read.
    if (length < kRecordMinSize || length > kRecordMaxSize || length > size) {
        return 0;
    }
    if (Checksum(data, length - 4) != Get(data + length - 4, 4)) {
        return 0;
    }
    const unsigned count = static_cast<unsigned>(Get(data + 18, 2));
    if (count == 0 || count > kMaxTexts) {
        return 0;
    }
    Record decoded;
    decoded.timeMs = static_cast<std::int64_t>(Get(data + 8, 8));
    decoded.utcOffsetMinutes = static_cast<std::int16_t>(Get(data + 16, 2));
    decoded.code = static_cast<std::int32_t>(Get(data + 20, 4));
    std::size_t at = kRecordFixedSize;
    for (unsigned i = 0; i < count; ++i) {
        // at never exceeds length - 4, so these subtractions can't wrap.
        if (length - 4 - at < 4) {
            return 0;
        }
        const std::size_t textLength = Get(data + at, 4);
        at += 4;
        if (textLength > length - 4 - at) {
            return 0;
        }
        decoded.texts.emplace_back(reinterpret_cast<const char*>(data + at), textLength);
        at += textLength;
    }
    // Bytes left between the last text and the checksum make the record invalid even when the CRC
    // matched.
    if (at != length - 4) {
        return 0;
    }
    *record = std::move(decoded);
    return length;
}

}  // namespace tallylog
