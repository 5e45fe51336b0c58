// The record format and the scan of a whole log: round trips, checksums, a torn
// tail, damage in the middle, a cut header.
#include <gtest/gtest.h>

#include <cstring>

#include "LogScan.h"
#include "RecordFormat.h"

using namespace tallylog;

namespace {

// Fixes the time and a 480-minute offset, so a round trip can compare every field.
Record MakeRecord(int code, std::vector<std::string> texts, std::int64_t timeMs = 1706664601123) {
    Record record;
    record.code = code;
    record.timeMs = timeMs;
    record.utcOffsetMinutes = 480;
    record.texts = std::move(texts);
    return record;
}

// Builds a log from the header followed by each record. EXPECT_TRUE lets one failed encode count
// as a failure while the rest are still added.
std::vector<unsigned char> LogBytes(const std::vector<Record>& records) {
    std::vector<unsigned char> bytes(FileHeader(), FileHeader() + kHeaderSize);
    for (const Record& record : records) {
        EXPECT_TRUE(EncodeRecord(record, &bytes));
    }
    return bytes;
}

void ExpectSame(const Record& expected, const Record& actual) {
    EXPECT_EQ(expected.code, actual.code);
    EXPECT_EQ(expected.timeMs, actual.timeMs);
    EXPECT_EQ(expected.utcOffsetMinutes, actual.utcOffsetMinutes);
    EXPECT_EQ(expected.texts, actual.texts);
}

}  // namespace

TEST(RecordFormat, RoundTripsTexts) {
    // Covers a text with an embedded NUL (length 10), a negative time, the largest int code and a
    // text longer than 65535 bytes.
    const std::vector<Record> cases = {
        MakeRecord(3011, {"IF2401|0|0|1|3500.000|1|\xca\xd6\xb6\xaf"}),  // ...|手动
        MakeRecord(3012, {"1||", "\xd6\xd0\xce\xc4 refused"}),           // two texts, 中文
        MakeRecord(0, {""}),
        MakeRecord(-5, {"|||", "|"}),
        MakeRecord(3015, {std::string("nul\0inside", 10)}),
        MakeRecord(7, {"\x81\x5c\x81\x7c"}, -86400000),  // trail bytes '\' and '|'
        MakeRecord(2147483647, {std::string(70000, 'x')}),
    };
    for (const Record& record : cases) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(EncodeRecord(record, &bytes));
        Record decoded;
        // DecodeRecord returns the number of bytes it consumed. Matching the encoded size means it
        // read exactly one whole record.
        EXPECT_EQ(bytes.size(), DecodeRecord(bytes.data(), bytes.size(), &decoded));
        ExpectSame(record, decoded);
    }
}

TEST(RecordFormat, RefusesRecordsItCannotHold) {
    std::vector<unsigned char> bytes;
    // A record with no texts, or with a single text of kRecordMaxSize bytes, is refused. bytes
    // stays empty, so a refused encode appends nothing.
    EXPECT_FALSE(EncodeRecord(MakeRecord(1, {}), &bytes));
    EXPECT_FALSE(EncodeRecord(MakeRecord(1, {std::string(kRecordMaxSize, 'a')}), &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(RecordFormat, RejectsEveryDamagedOrShortenedRecord) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(EncodeRecord(MakeRecord(3013, {"42|\xca\xd6\xb6\xaf"}), &bytes));
    Record decoded;
    // Every proper prefix, from zero bytes up to one short of the whole, must decode to 0.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_EQ(0u, DecodeRecord(bytes.data(), cut, &decoded)) << "cut at " << cut;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<unsigned char> damaged = bytes;
        // Flips one bit at each position in turn, and every such record must be rejected.
        damaged[at] ^= 0x10;
        EXPECT_EQ(0u, DecodeRecord(damaged.data(), damaged.size(), &decoded)) << "byte " << at;
    }
}

TEST(LogScan, ReadsAllRecordsOfACleanLog) {
    const std::vector<Record> records = {MakeRecord(3001, {"1|C:|2048M"}),
                                         MakeRecord(3002, {"0|1.4.20"}),
                                         MakeRecord(3012, {"0|", "123"})};
    const std::vector<unsigned char> bytes = LogBytes(records);
    const LogScan scan = ScanLog(bytes.data(), bytes.size());
    EXPECT_TRUE(scan.isLog);
    ASSERT_EQ(records.size(), scan.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ExpectSame(records[i], scan.records[i]);
    }
    EXPECT_TRUE(scan.damaged.empty());
    EXPECT_EQ(0u, scan.tornTail.length);
}

TEST(LogScan, ReportsATornLastRecordAtEveryCut) {
    const std::vector<Record> records = {MakeRecord(1, {"first"}), MakeRecord(2, {"second"})};
    const std::vector<unsigned char> bytes = LogBytes(records);
    std::vector<unsigned char> one = LogBytes({records[0]});
    // Starts one byte into the second record, since a cut at one.size() would be a clean log. For
    // example, with one.size() of 40 and a cut at 45, the torn tail is 5 bytes at offset 40.
    for (std::size_t cut = one.size() + 1; cut < bytes.size(); ++cut) {
        const LogScan scan = ScanLog(bytes.data(), cut);
        ASSERT_EQ(1u, scan.records.size()) << "cut at " << cut;
        ExpectSame(records[0], scan.records[0]);
        EXPECT_TRUE(scan.damaged.empty());
        EXPECT_EQ(one.size(), scan.tornTail.offset);
        EXPECT_EQ(cut - one.size(), scan.tornTail.length);
    }
}

TEST(LogScan, SkipsATornRecordFollowedByNewRecords) {
    // A crash left half a record; the program reopened the file and went on.
    std::vector<unsigned char> bytes = LogBytes({MakeRecord(1, {"before"})});
    const std::size_t tornAt = bytes.size();
    std::vector<unsigned char> torn;
    ASSERT_TRUE(EncodeRecord(MakeRecord(2, {"lost in the crash"}), &torn));
    // Only the first 20 bytes of the lost record go in, and complete records follow them.
    bytes.insert(bytes.end(), torn.begin(), torn.begin() + 20);
    ASSERT_TRUE(EncodeRecord(MakeRecord(3, {"after"}), &bytes));
    ASSERT_TRUE(EncodeRecord(MakeRecord(4, {"later"}), &bytes));

    const LogScan scan = ScanLog(bytes.data(), bytes.size());
    ASSERT_EQ(3u, scan.records.size());
    EXPECT_EQ(1, scan.records[0].code);
    EXPECT_EQ(3, scan.records[1].code);
    EXPECT_EQ(4, scan.records[2].code);
    ASSERT_EQ(1u, scan.damaged.size());
    // With records after it, the fragment is reported as damage at its offset and not as a torn
    // tail.
    EXPECT_EQ(tornAt, scan.damaged[0].offset);
    EXPECT_EQ(20u, scan.damaged[0].length);
    EXPECT_EQ(0u, scan.tornTail.length);
}

TEST(LogScan, TellsLogsFromOtherFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool isLog;
    };
    const std::string header(reinterpret_cast<const char*>(FileHeader()), kHeaderSize);
    // An empty file or a partial header still counts as a log. Text that merely resembles a header
    // does not, and neither do the first eight header bytes followed by different ones.
    const std::vector<Case> cases = {
        {"empty file", "", true},
        {"header cut short", header.substr(0, 5), true},
        {"header alone", header, true},
        {"other text", "hello, world: not a log at all", false},
        {"short other text", "TALLYx", false},
        {"newer format", header.substr(0, 8) + std::string("\x02\x00\x10\x00\0\0\0\0", 8), false},
    };
    for (const Case& c : cases) {
        const LogScan scan =
            ScanLog(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(c.isLog, scan.isLog) << c.name;
        EXPECT_TRUE(scan.records.empty()) << c.name;
    }
}
