// The settlement statement's date rules, the cache file in both forms and every
// way a cache file is refused. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "StatementSamples.h"
#include "kernel/StatementCache.h"
#include "kernel/StatementDate.h"

namespace {

// Reads 4 bytes at the offset in host byte order, little-endian on Windows. memcpy avoids an
// unaligned read; the header's length field is at offset 4.
int32_t Int32At(const std::string& bytes, std::size_t at) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace

// Type 0 needs the full-width colon after the marker; an ASCII colon or spaced marker gives 0.
// Whitespace, including a tab, may follow, and the first marker wins (20240129). Non-numbers,
// zero, negatives and values beyond int32 all give 0.
TEST(StatementDate, TheThreeRules) {
    struct Case {
        const wchar_t* text;
        int type;
        int32_t expected;
    };
    const Case cases[] = {
        // Type 0: the integer after "日期：".
        {L"交易结算单\r\n日期：20240131\r\n", 0, 20240131},
        {L"客户号：25 日期：  \t20240130 币种：人民币", 0, 20240130},
        {L"日期：20240129 日期：20240131", 0, 20240129},
        {L"交易结算单\r\n日期:20240131\r\n", 0, 0},
        {L"日  期:20240131", 0, 0},
        {L"日期：", 0, 0},
        {L"日期：无", 0, 0},
        {L"日期：0", 0, 0},
        {L"日期：-20240131", 0, 0},
        {L"日期：99999999999", 0, 0},
        // Type 1: the integer after "日  期:".
        {L"日  期:20240131\r\n", 1, 20240131},
        {L"日  期: 20240126", 1, 20240126},
        {L"日期：20240131", 1, 0},
        {L"日 期:20240131", 1, 0},
        // Type 2: a number after "资金清单" before "成交记录"; after "结束时间"
        // the second and third numbers are equal.
        {L"资金清单 期初 1000.00 成交记录 结束时间 20240101 20240131 20240131", 2, 20240131},
        {L"资金清单\r\n权益-5.00\r\n成交记录\r\n结束时间：2024-01-31 20240131 20240131", 2,
         20240131},
        {L"资金清单 1 成交记录 结束时间 20240101 20240130 20240131", 2, 0},
        {L"资金清单 成交记录 100 结束时间 1 20240131 20240131", 2, 0},
        {L"成交记录 资金清单 100 结束时间 1 20240131 20240131", 2, 0},
        {L"资金清单 100 结束时间 1 20240131 20240131", 2, 0},
        {L"资金清单 100 成交记录 1 20240131 20240131", 2, 0},
        {L"资金清单 100 成交记录 结束时间 1 20240131", 2, 0},
        {L"资金清单 100 成交记录 结束时间 1 -20240131 -20240131", 2, 0},
        // A number keeps at most 15 bytes: both become 202401310000000 (too large).
        {L"资金清单 1 成交记录 结束时间 1 2024013100000001 2024013100000002", 2, 0},
        // Other trade systems have no date rule.
        {L"日期：20240131", 3, 0},
        {L"日期：20240131", -1, 0},
    };
    for (const Case& c : cases) {
        // StatementDate works on GBK bytes, not wide text, so each case is converted first.
        const std::string text = GbkBytes(c.text);
        EXPECT_EQ(c.expected, StatementDate(text, c.type)) << "type " << c.type << ": " << text;
    }
}

TEST(StatementDate, SearchesStayWithinTheText) {
    const std::string bytes = GbkBytes(L"日期：2024") + "0131";
    // The view ends before "0131", so only 2024 is read: the search never looks past the view. A
    // marker cut by one byte is not found at all.
    EXPECT_EQ(2024, StatementDate(std::string_view(bytes.data(), bytes.size() - 4), 0));
    const std::string marker = GbkBytes(L"日期：");
    EXPECT_EQ(0, StatementDate(std::string_view(marker.data(), marker.size() - 1), 0));
}

TEST(StatementCache, ACompressibleTextIsStoredCompressed) {
    const std::string text = DailyStatement(L"20240131");
    const std::string file = EncodeStatement(text);
    ASSERT_GE(file.size(), kStatementHeaderSize);
    // A text that shrinks is stored after the "ST1Z" magic. Offset 4 holds the uncompressed size,
    // and the whole file is smaller than header plus text.
    EXPECT_EQ("ST1Z", file.substr(0, 4));
    EXPECT_EQ(static_cast<int32_t>(text.size()), Int32At(file, 4));
    EXPECT_LT(file.size(), kStatementHeaderSize + text.size());
    std::string decoded;
    EXPECT_EQ(CacheRefusal::None, DecodeStatement(file, &decoded));
    EXPECT_EQ(text, decoded);
}

TEST(StatementCache, ATextThatDoesNotShrinkIsStoredAsItIs) {
    // The fixed seed keeps the incompressible noise the same on every run.
    std::mt19937 random(7);
    std::string noise(1000, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    // Random bytes, one byte and the empty text do not shrink. They are stored raw after an "ST1N"
    // header whose length field gives their size.
    for (const std::string& text : {noise, std::string("a"), std::string()}) {
        const std::string file = EncodeStatement(text);
        ASSERT_EQ(kStatementHeaderSize + text.size(), file.size());
        EXPECT_EQ("ST1N", file.substr(0, 4));
        EXPECT_EQ(static_cast<int32_t>(text.size()), Int32At(file, 4));
        EXPECT_EQ(text, file.substr(kStatementHeaderSize));
        // A successful decode replaces the output, even with an empty text.
        std::string decoded = "previous";
        EXPECT_EQ(CacheRefusal::None, DecodeStatement(file, &decoded));
        EXPECT_EQ(text, decoded);
    }
}

TEST(StatementCache, EveryDamagedFileIsRefused) {
    const std::string text = DailyStatement(L"20240131");
    const std::string packed = EncodeStatement(text);
    // A stored file: "ST1N", length 5 in little-endian, then the 5 bytes "hello", 13 bytes in all.
    const std::string stored = "ST1N" + std::string("\x05\0\0\0", 4) + "hello";
    auto withLength = [](std::string file, int32_t length) {
        std::memcpy(&file[4], &length, 4);
        return file;
    };
    std::string flipped = packed;
    // XOR 0x5A flips bits in one byte in the middle of the compressed data.
    flipped[packed.size() / 2] ^= 0x5A;
    struct Case {
        const char* name;
        std::string file;
        CacheRefusal expected;
    };
    // Refusals are checked in this order: no bytes, then a header shorter than 8 bytes, then an
    // unknown magic or negative length, then a stored payload shorter than its length. Any
    // compressed payload that fails to inflate to exactly its stated length gives BadCompressed,
    // including length ± 1 and INT32_MAX.
    const Case cases[] = {
        {"empty", "", CacheRefusal::Missing},
        {"seven bytes", stored.substr(0, 7), CacheRefusal::ShortHeader},
        {"other magic", "ST2N" + stored.substr(4), CacheRefusal::NotStatement},
        {"not a statement", "XT1N" + stored.substr(4), CacheRefusal::NotStatement},
        {"negative length", withLength(stored, -5), CacheRefusal::NotStatement},
        {"stored one byte short", stored.substr(0, stored.size() - 1), CacheRefusal::ShortPayload},
        {"stored length too large", withLength(stored, 6), CacheRefusal::ShortPayload},
        {"compressed one byte short", packed.substr(0, packed.size() - 1),
         CacheRefusal::BadCompressed},
        {"compressed header only", packed.substr(0, 8), CacheRefusal::BadCompressed},
        {"compressed length + 1", withLength(packed, static_cast<int32_t>(text.size() + 1)),
         CacheRefusal::BadCompressed},
        {"compressed length - 1", withLength(packed, static_cast<int32_t>(text.size() - 1)),
         CacheRefusal::BadCompressed},
        {"compressed byte flipped", flipped, CacheRefusal::BadCompressed},
        {"huge length", withLength(packed, INT32_MAX), CacheRefusal::BadCompressed},
        {"stored text read as compressed", "ST1Z" + stored.substr(4), CacheRefusal::BadCompressed},
    };
    for (const Case& c : cases) {
        std::string decoded = "untouched";
        EXPECT_EQ(c.expected, DecodeStatement(c.file, &decoded)) << c.name;
        // A refused file never touches the output string.
        EXPECT_EQ("untouched", decoded) << c.name;
    }
    // Every cut of either form is refused.
    for (const std::string& file : {packed, stored}) {
        // Every proper prefix, from 0 bytes to one short of the whole, must be refused for both
        // forms.
        for (std::size_t size = 0; size < file.size(); ++size) {
            std::string decoded;
            EXPECT_NE(CacheRefusal::None, DecodeStatement(file.substr(0, size), &decoded))
                << file.substr(0, 4) << " cut to " << size;
        }
    }
}

TEST(StatementCache, WhatAReaderAccepts) {
    // A fourth byte other than 'N' means compressed; bytes after a stored text
    // are not part of it.
    std::string other = EncodeStatement(DailyStatement(L"20240131"));
    other[3] = 'X';
    std::string decoded;
    // Only 'N' in the fourth byte selects the stored form; anything else is read as compressed.
    EXPECT_EQ(CacheRefusal::None, DecodeStatement(other, &decoded));
    EXPECT_EQ(DailyStatement(L"20240131"), decoded);
    EXPECT_EQ(CacheRefusal::None,
              DecodeStatement("ST1N" + std::string("\x02\0\0\0", 4) + "okextra", &decoded));
    EXPECT_EQ("ok", decoded);
}

TEST(StatementCache, FilesRoundTripAndAMissingFileIsRefused) {
    // The cache path is the user directory (already ending in a backslash), then settle\, then the
    // account id, an underscore, the date and .stl.
    EXPECT_EQ("u\\8001\\settle\\25_20240131.stl", StatementCachePath("u\\8001\\", 25, "20240131"));
    // A random suffix keeps concurrent or leftover runs from sharing a directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("statement-format-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "s.stl").string();
    std::string text;
    EXPECT_EQ(CacheRefusal::Missing, ReadStatementCache(path, &text));
    ASSERT_TRUE(WriteStatementCache(path, DailyStatement(L"20240131")));
    EXPECT_EQ(CacheRefusal::None, ReadStatementCache(path, &text));
    EXPECT_EQ(DailyStatement(L"20240131"), text);
    // Writing fails, returning false, when the file's directory does not exist.
    EXPECT_FALSE(WriteStatementCache((dir / "missing" / "s.stl").string(), "x"));
    std::filesystem::remove_all(dir);
}
