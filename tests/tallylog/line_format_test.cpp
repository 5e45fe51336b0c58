// The text line of a record as tallyview prints it.
#include <gtest/gtest.h>

#include "CivilTime.h"
#include "LineFormat.h"

using namespace tallylog;

TEST(CivilTime, ConvertsUtcMillisecondsToTheWritersLocalTime) {
    struct Case {
        std::int64_t utcMs;
        int offsetMinutes;
        std::int64_t year;
        unsigned month, day, hour, minute, second, ms;
    };
    // Example: 1706664601123 ms is 01:30:01.123 UTC on 2024-01-31, and an offset of 480 minutes
    // adds 8 hours, giving 09:30:01.123. -1 ms must round down to the last millisecond of 1969,
    // and -300 minutes moves midnight of 2024-01-01 back to 19:00 on the previous day.
    const Case cases[] = {
        {0, 0, 1970, 1, 1, 0, 0, 0, 0},
        {1706664601123, 0, 2024, 1, 31, 1, 30, 1, 123},
        {1706664601123, 480, 2024, 1, 31, 9, 30, 1, 123},
        {1709164800000, 0, 2024, 2, 29, 0, 0, 0, 0},       // leap day
        {1709251199999, 0, 2024, 2, 29, 23, 59, 59, 999},  // its last millisecond
        {-1, 0, 1969, 12, 31, 23, 59, 59, 999},
        {1704067200000, -300, 2023, 12, 31, 19, 0, 0, 0},  // offset crosses the year
    };
    for (const Case& c : cases) {
        const CivilTime t = LocalCivilTime(c.utcMs, c.offsetMinutes);
        EXPECT_EQ(c.year, t.year) << c.utcMs;
        EXPECT_EQ(c.month, t.month) << c.utcMs;
        EXPECT_EQ(c.day, t.day) << c.utcMs;
        EXPECT_EQ(c.hour, t.hour) << c.utcMs;
        EXPECT_EQ(c.minute, t.minute) << c.utcMs;
        EXPECT_EQ(c.second, t.second) << c.utcMs;
        EXPECT_EQ(c.ms, t.millisecond) << c.utcMs;
    }
    // 2024-01-31 is 19753 days after 1970-01-01.
    EXPECT_EQ(19753, DaysFromCivil(2024, 1, 31));
}

TEST(LineFormat, EscapesSoThatARecordStaysOnOneLine) {
    struct Case {
        std::string text;
        std::string gbk;
        std::string utf8;
    };
    // Tab, newline, carriage return and backslash get letter escapes, and other control bytes get
    // \x with upper-case hex. Valid GBK stays as it is in GBK output and is converted in UTF-8
    // output. Bytes that are not GBK are escaped in both.
    const Case cases[] = {
        {"IF2401|0|1", "IF2401|0|1", "IF2401|0|1"},
        {"\xca\xd6\xb6\xaf", "\xca\xd6\xb6\xaf", "\xe6\x89\x8b\xe5\x8a\xa8"},  // 手动
        {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e", "a\\tb\\nc\\rd\\\\e"},
        {std::string("\x01\x7f\0", 3), "\\x01\\x7F\\x00", "\\x01\\x7F\\x00"},
        // Trail bytes '\' and '|' stay part of their character.
        {"\x81\x5c|\x81\x7c", "\x81\x5c|\x81\x7c", "\xe4\xb9\x97|\xe4\xba\x85"},
        // A lead byte without a trail byte, and the byte FF, are not GBK.
        {"x\x81", "x\\x81", "x\\x81"},
        {"\xff", "\\xFF", "\\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gbk, EscapeText(c.text, TextOutput::kGbk));
        EXPECT_EQ(c.utf8, EscapeText(c.text, TextOutput::kUtf8));
    }
}

TEST(LineFormat, PrintsTimeCodeAndEveryText) {
    Record record;
    record.code = 3012;
    record.timeMs = 1706664601123;
    record.utcOffsetMinutes = 480;
    record.texts = {"1||", "\xd6\xd0\xce\xc4"};
    // The local time of the writer, then the code, then each text, all separated by tabs.
    EXPECT_EQ("2024-01-31 09:30:01.123\t3012\t1||\t\xd6\xd0\xce\xc4",
              FormatRecordLine(record, TextOutput::kGbk));
    EXPECT_EQ("2024-01-31 09:30:01.123\t3012\t1||\t\xe4\xb8\xad\xe6\x96\x87",
              FormatRecordLine(record, TextOutput::kUtf8));
}
