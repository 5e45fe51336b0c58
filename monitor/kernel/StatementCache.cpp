/*
 * Keeps a statement text in a cache file in the user directory's settle folder. The file has a
 * header of three magic bytes, a mode byte ('N' stored, 'Z' zlib-compressed) and the text's
 * four-byte little-endian length, followed by the payload. Writing encodes the text and writes the
 * whole file, removing it on any failure. Reading loads the whole file and decodes it, checking
 * the header, the stated length and the inflated size before any text is handed back.
 */
#include "kernel/StatementCache.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kMagicPrefix[3] = {'S', 'T', '1'};
constexpr char kStored = 'N';
constexpr char kCompressed = 'Z';
constexpr int kCompressionLevel = 9;
// zlib cannot expand data by more than about 1032 to 1; a stated length beyond
// that bound is refused before any memory is taken for it.
constexpr uint64_t kMaxInflateRatio = 1032;
// Room beyond the ratio for small payloads: a 10-byte payload may state at most 10 x 1032 + 1024 =
// 11344 bytes.
constexpr uint64_t kInflateSlack = 1024;

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void PutInt32(std::string* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out->push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// Reads the same order back, then takes the value as signed, so a length with its top bit set
// comes out negative and DecodeStatement refuses it. It needs at least four bytes.
int64_t GetInt32(std::string_view bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<int32_t>(value);
}

}  // namespace

std::string StatementCacheDirectory(const std::string& userDirectory) {
    return userDirectory + "settle\\";
}

// Account 12 and date text d give settle\12_d.stl under userDirectory. Nothing is inserted between
// them, so userDirectory must end with a separator.
std::string StatementCachePath(const std::string& userDirectory, int accountId,
                               const std::string& date) {
    return StatementCacheDirectory(userDirectory) + std::to_string(accountId) + "_" + date + ".stl";
}

std::string EncodeStatement(std::string_view text) {
    // The length has to fit the signed field that DecodeStatement reads. A longer text gives an
    // empty result, which WriteStatementCache treats as a failure.
    if (text.size() > INT32_MAX) {
        return std::string();
    }
    const uLong size = static_cast<uLong>(text.size());
    std::string file;
    file.reserve(kStatementHeaderSize + text.size());
    file.append(kMagicPrefix, sizeof kMagicPrefix);
    file.push_back(kCompressed);
    PutInt32(&file, static_cast<uint32_t>(size));
    // Compressed into at most the text's own size: anything that does not
    // come out smaller is stored as it is.
    file.resize(kStatementHeaderSize + text.size());
    uLongf packed = size;
    // An empty text is never compressed: Z_BUF_ERROR sends it to the stored form, giving a
    // header-only 'N' file. compress2 also returns Z_BUF_ERROR when the output does not fit in
    // size bytes.
    const int result =
        size == 0 ? Z_BUF_ERROR
                  : compress2(reinterpret_cast<Bytef*>(&file[kStatementHeaderSize]), &packed,
                              reinterpret_cast<const Bytef*>(text.data()), size, kCompressionLevel);
    if (result == Z_OK && packed < size) {
        file.resize(kStatementHeaderSize + packed);
        return file;
    }
    // Byte 3 is the mode byte after the magic; the length field already holds the text's size,
    // which the stored form needs.
    file[3] = kStored;
    file.replace(kStatementHeaderSize, std::string::npos, text.data(), text.size());
    return file;
}

CacheRefusal DecodeStatement(std::string_view file, std::string* text) {
    if (file.empty()) {
        return CacheRefusal::Missing;
    }
    if (file.size() < kStatementHeaderSize) {
        return CacheRefusal::ShortHeader;
    }
    if (std::memcmp(file.data(), kMagicPrefix, sizeof kMagicPrefix) != 0) {
        return CacheRefusal::NotStatement;
    }
    const int64_t length = GetInt32(file.substr(4, 4));
    if (length < 0) {
        return CacheRefusal::NotStatement;
    }
    const std::string_view payload = file.substr(kStatementHeaderSize);
    const uint64_t stated = static_cast<uint64_t>(length);
    // A stored payload longer than the stated length is accepted, and only the stated bytes are
    // taken.
    if (file[3] == kStored) {
        if (payload.size() < stated) {
            return CacheRefusal::ShortPayload;
        }
        text->assign(payload.data(), stated);
        return CacheRefusal::None;
    }
    // Checked before the buffer is allocated, so a forged length cannot claim memory far beyond
    // what the payload could inflate to.
    if (stated > payload.size() * kMaxInflateRatio + kInflateSlack) {
        return CacheRefusal::BadCompressed;
    }
    std::string inflated(stated, '\0');
    uLongf size = static_cast<uLongf>(stated);
    // zlib wants a non-null buffer even for an empty text.
    Bytef empty = 0;
    Bytef* out = stated == 0 ? &empty : reinterpret_cast<Bytef*>(&inflated[0]);
    const int result = uncompress(out, &size, reinterpret_cast<const Bytef*>(payload.data()),
                                  static_cast<uLong>(payload.size()));
    // A stream that inflates to fewer bytes than stated is refused by the size check; one that
    // would inflate to more fails inside uncompress for lack of room.
    if (result != Z_OK || size != stated) {
        return CacheRefusal::BadCompressed;
    }
    *text = std::move(inflated);
    return CacheRefusal::None;
}

// Reads the whole file in 16 KB chunks. A read error returns false even when some bytes were
// already appended.
bool ReadFileBytes(const std::string& path, std::string* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bytes->clear();
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes->append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

CacheRefusal ReadStatementCache(const std::string& path, std::string* text) {
    std::string bytes;
    // An absent or unreadable file is reported as Missing, the same as an empty one.
    if (!ReadFileBytes(path, &bytes)) {
        return CacheRefusal::Missing;
    }
    return DecodeStatement(bytes, text);
}

bool WriteStatementCache(const std::string& path, std::string_view text) {
    const std::string bytes = EncodeStatement(text);
    if (bytes.empty()) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close result is checked because buffered bytes may only reach the disk there. A short
    // write or failed close removes the file, so a later read does not find a truncated cache.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
