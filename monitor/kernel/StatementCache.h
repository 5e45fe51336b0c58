#pragma once
// The cache of daily settlement statements: one file per account and date,
// "<userDirectory>settle\\%i_%i.stl". Layout (little-endian): "ST1N" or "ST1Z",
// the text's length (int32), then the text as it is (N) or as one zlib stream
// (Z, level 9). No terminator is stored.
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t kStatementHeaderSize = 8;

// "<userDirectory>settle\\".
std::string StatementCacheDirectory(const std::string& userDirectory);
// "<userDirectory>settle\\<accountId>_<date>.stl"; date is the yyyymmdd text.
std::string StatementCachePath(const std::string& userDirectory, int accountId,
                               const std::string& date);

// The file bytes for a statement text: "ST1Z" when zlib at level 9 makes the
// text shorter, else "ST1N". Empty when the text is too long for the header.
std::string EncodeStatement(std::string_view text);

// Why a cache file is not trusted.
enum class CacheRefusal {
    None,
    Missing,        // cannot be opened, or empty
    ShortHeader,    // fewer than 8 bytes
    NotStatement,   // does not start with "ST1", or a negative length
    ShortPayload,   // stored text shorter than its stated length
    BadCompressed,  // the zlib stream does not give exactly the stated length
};

// The statement text of a cache file's bytes, or the reason it is refused.
CacheRefusal DecodeStatement(std::string_view file, std::string* text);

// The whole content of a file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string* bytes);

// Reads and decodes a cache file. A file that cannot be read whole is Missing.
CacheRefusal ReadStatementCache(const std::string& path, std::string* text);

// Writes the encoded text, replacing the file; an incomplete write deletes the
// file and gives false.
bool WriteStatementCache(const std::string& path, std::string_view text);
