#pragma once
// The on-disk layout of a trade log: a 16-byte file header followed by
// self-checking records (docs/tallylog.md).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tallylog {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kRecordFixedSize = 24;  // marker .. code
constexpr std::size_t kRecordMinSize = kRecordFixedSize + 4 + 4;
constexpr std::size_t kRecordMaxSize = 1024 * 1024;
constexpr unsigned kMaxTexts = 255;

// The 16 bytes every log file begins with.
const unsigned char* FileHeader();

struct Record {
    std::int32_t code = 0;
    std::int64_t timeMs = 0;            // milliseconds since 1970-01-01 UTC
    std::int16_t utcOffsetMinutes = 0;  // writer's local time minus UTC
    std::vector<std::string> texts;     // GBK bytes, no terminator
};

// Appends the encoded record to out. False when it would exceed kRecordMaxSize
// or has no text or more than kMaxTexts texts.
bool EncodeRecord(const Record& record, std::vector<unsigned char>* out);

// Decodes the record at data[0..size). Returns its length, or 0 when the bytes
// there are not one whole, intact record.
std::size_t DecodeRecord(const unsigned char* data, std::size_t size, Record* record);

}  // namespace tallylog
