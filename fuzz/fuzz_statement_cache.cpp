// A settlement statement cache file of any bytes. It is refused for exactly
// the reasons the cache's format gives: empty, under 8 bytes, not "ST1", a
// stored text shorter than its stated length, or a compressed payload that
// does not inflate to the stated length; anything else gives the statement.
// An independent inflate decides the compressed case. A statement taken from
// the cache is written back and reads as the same text.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Check.h"
#include "kernel/StatementCache.h"

namespace {

using fuzzsupport::Expect;

int32_t StatedLength(const std::string& file) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(file[4 + i]);
    }
    return static_cast<int32_t>(value);
}

// Whether the payload starts with one zlib stream of exactly length bytes,
// and those bytes. Inflated piecewise, so that a stream longer than length
// is seen without room for it.
bool InflatesTo(const std::string& payload, uint32_t length, std::string* out) {
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
    stream.avail_in = static_cast<uInt>(payload.size());
    std::string text;
    unsigned char chunk[4096];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(reinterpret_cast<char*>(chunk), sizeof chunk - stream.avail_out);
        if (text.size() > length) {
            break;
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            break;  // the stream is cut short
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || text.size() != length) {
        return false;
    }
    *out = text;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::string text = "untouched";
    const CacheRefusal refusal = DecodeStatement(file, &text);

    if (size == 0) {
        Expect(refusal == CacheRefusal::Missing, "an empty file is not missing");
        return 0;
    }
    if (size < kStatementHeaderSize) {
        Expect(refusal == CacheRefusal::ShortHeader, "a file under 8 bytes not refused");
        return 0;
    }
    if (file.compare(0, 3, "ST1") != 0) {
        Expect(refusal == CacheRefusal::NotStatement, "a file without ST1 not refused");
        return 0;
    }
    const int32_t stated = StatedLength(file);
    const std::string payload = file.substr(kStatementHeaderSize);
    if (stated < 0) {
        Expect(refusal == CacheRefusal::NotStatement, "a negative length not refused");
        return 0;
    }
    const uint32_t length = static_cast<uint32_t>(stated);
    std::string expected;
    if (file[3] == 'N') {
        if (payload.size() < length) {
            Expect(refusal == CacheRefusal::ShortPayload, "a short stored text not refused");
            return 0;
        }
        expected = payload.substr(0, length);
    } else if (!InflatesTo(payload, length, &expected)) {
        Expect(refusal == CacheRefusal::BadCompressed, "a bad compressed payload not refused");
        return 0;
    }
    Expect(refusal == CacheRefusal::None, "a good cache file refused");
    Expect(text == expected, "the statement is not the file's text");
    if (refusal != CacheRefusal::None) {
        return 0;
    }

    // Written back: the smaller form, and the same text when read.
    const std::string encoded = EncodeStatement(text);
    Expect(encoded.size() >= kStatementHeaderSize, "a statement cannot be encoded");
    Expect(encoded.size() <= kStatementHeaderSize + text.size(), "encoded larger than stored");
    std::string back;
    Expect(DecodeStatement(encoded, &back) == CacheRefusal::None && back == text,
           "an encoded statement does not read back");
    return 0;
}
