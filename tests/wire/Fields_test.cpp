// Field extraction from '|'-separated GBK records.
#include "Fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace frontwire {
namespace {

// GBK for 中国 and 测试; 0xD6 0x7C is a double-byte character whose trail byte is '|'.
const char kChina[] = "\xD6\xD0\xB9\xFA";
const char kPipeTrail[] = "\xD6\x7C";

std::vector<std::string> RawFields(const char* record, int count, size_t capacity = 64) {
    FieldReader reader(record);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        // A fresh buffer for each field, so text left from an earlier field cannot hide a missing
        // terminator.
        std::vector<char> buffer(capacity + 1, 'Z');
        const size_t length = reader.Raw(buffer.data(), capacity);
        EXPECT_EQ(length, std::string(buffer.data()).size());
        out.emplace_back(buffer.data());
    }
    return out;
}

TEST(FieldReader, SplitsOnPipes) {
    // "A|6012||x|" holds five fields, the last one empty after the final '|'. The sixth read shows
    // that reading past the end keeps giving empty fields.
    EXPECT_EQ((std::vector<std::string>{"A", "6012", "", "x", "", ""}), RawFields("A|6012||x|", 6));
    // Without a trailing '|', the NUL ends the last field, and later reads return "".
    EXPECT_EQ((std::vector<std::string>{"last", ""}), RawFields("last", 2));
    EXPECT_EQ((std::vector<std::string>{"", ""}), RawFields("", 2));
}

TEST(FieldReader, GbkTrailByteIsNoSeparator) {
    struct Case {
        std::string record;
        std::vector<std::string> fields;
    } const cases[] = {
        {std::string(kPipeTrail) + "|next|", {kPipeTrail, "next"}},
        {std::string("ab") + kPipeTrail + "cd|x", {std::string("ab") + kPipeTrail + "cd", "x"}},
        {std::string(kChina) + "|" + kPipeTrail + kPipeTrail + "|",
         {kChina, std::string(kPipeTrail) + kPipeTrail}},
        // 0x80 and 0xFF are no lead bytes; a lead byte before a non-trail byte stands alone.
        {"\x80|\xFF|x", {"\x80", "\xFF"}},
        {"\x81\x30|y", {"\x81\x30", "y"}},
        {"\x81\x7F|z", {"\x81\x7F", "z"}},
        // A lead byte at the very end of the record.
        {"ab\x81", {"ab\x81", ""}},
    };
    // Each case reads exactly as many fields as it expects. A wrong split shows up as shifted or
    // merged fields, not as an extra one.
    for (const auto& c : cases) {
        EXPECT_EQ(c.fields, RawFields(c.record.c_str(), static_cast<int>(c.fields.size())))
            << c.record;
    }
}

// Capacity counts the NUL. Capacity 4 keeps 3 bytes, so "abcdef" stores "abc". A double-byte
// character is stored whole or not at all: "a" plus 中 with capacity 3 has 2 bytes of room, and 'a'
// plus one lead byte would split the character, so only "a" is kept.
TEST(FieldReader, CapacityCut) {
    struct Case {
        std::string record;
        size_t capacity;
        std::string stored;
    } const cases[] = {
        {"abcdef|next", 4, "abc"},
        {"abc|next", 4, "abc"},
        {"abcd|next", 1, ""},
        {std::string(kChina) + "|next", 4, "\xD6\xD0"},  // 3 bytes of room: one character
        {std::string(kChina) + "|next", 5, kChina},
        {std::string("a") + kChina + "|next", 3, "a"},  // never half a character
        {std::string("a") + kChina + "|next", 4, std::string("a") + "\xD6\xD0"},
        {std::string("a") + kPipeTrail + "b|next", 2, "a"},  // the '|' trail byte is not the end
    };
    for (const auto& c : cases) {
        FieldReader reader(c.record.c_str());
        // 16 bytes is larger than every capacity in the table, so Raw stays inside the array.
        char buffer[16];
        EXPECT_EQ(c.stored.size(), reader.Raw(buffer, c.capacity)) << c.record;
        EXPECT_EQ(c.stored, std::string(buffer)) << c.record;
        // The rest of the field is skipped either way.
        EXPECT_STREQ("next", reader.Rest()) << c.record;
    }
    // Capacity 0 stores nothing, not even the NUL, and still moves on.
    FieldReader reader("abc|def");
    char untouched = 'Q';
    EXPECT_EQ(0u, reader.Raw(&untouched, 0));
    EXPECT_EQ('Q', untouched);
    EXPECT_STREQ("def", reader.Rest());
}

// Raw keeps every byte of the field. Text drops leading and trailing blanks but keeps inner ones,
// also after a double-byte character, and returns the trimmed length.
TEST(FieldReader, TrimmedAgainstRaw) {
    struct Case {
        const char* field;
        const char* raw;
        const char* text;
    } const cases[] = {
        {"  rb2410  |", "  rb2410  ", "rb2410"},
        {"OrderSys 1 |", "OrderSys 1 ", "OrderSys 1"},
        {"   |", "   ", ""},
        {" a b |", " a b ", "a b"},
        {"\xB2\xE2 |", "\xB2\xE2 ", "\xB2\xE2"},
        {"plain|", "plain", "plain"},
    };
    for (const auto& c : cases) {
        char raw[32];
        char text[32];
        // Two readers, because each read moves its reader past the field.
        FieldReader first(c.field);
        first.Raw(raw, sizeof raw);
        FieldReader second(c.field);
        EXPECT_EQ(std::string(c.text).size(), second.Text(text, sizeof text));
        EXPECT_STREQ(c.raw, raw);
        EXPECT_STREQ(c.text, text);
    }
}

// Int and Long accept leading blanks and one sign, then decimal digits up to the first other byte.
// Double also takes a fraction and an exponent. "0x1A" gives 0 for all three, and "1e-400"
// underflows to 0.0.
TEST(FieldReader, Numbers) {
    struct Case {
        const char* field;
        long long integer;
        double real;
    } const cases[] = {
        {" 12", 12, 12.0},
        {"3.5x", 3, 3.5},
        {"", 0, 0.0},
        {"-7", -7, -7.0},
        {"  -0.25", 0, -0.25},
        {"+5", 5, 5.0},
        {"abc", 0, 0.0},
        {"12 34", 12, 12.0},
        {"1e3", 1, 1000.0},
        {".5", 0, 0.5},
        {"3650.000000", 3650, 3650.0},
        {"0x1A", 0, 0.0},
        {"-", 0, 0.0},
        {"+-3", 0, 0.0},
        {"1e-400", 1, 0.0},
    };
    for (const auto& c : cases) {
        // Three copies of the field, one each for Int, Long and Double. "after" from Rest shows
        // that every read moved exactly one field on, even when parsing stopped early, as in
        // "3.5x" or "12 34".
        const std::string record = std::string(c.field) + "|" + c.field + "|" + c.field + "|after";
        FieldReader reader(record.c_str());
        EXPECT_EQ(c.integer, reader.Int()) << c.field;
        EXPECT_EQ(c.integer, reader.Long()) << c.field;
        EXPECT_DOUBLE_EQ(c.real, reader.Double()) << c.field;
        EXPECT_STREQ("after", reader.Rest()) << c.field;
    }
}

// Out-of-range values clamp to the limits of the result type: INT_MAX or INT_MIN for Int,
// LLONG_MAX for Long, ±HUGE_VAL for Double.
TEST(FieldReader, NumbersOutOfRangeAreClamped) {
    FieldReader reader("99999999999|-99999999999|99999999999999999999999|1e999|-1e999");
    EXPECT_EQ(INT_MAX, reader.Int());
    EXPECT_EQ(INT_MIN, reader.Int());
    EXPECT_EQ(LLONG_MAX, reader.Long());
    EXPECT_EQ(HUGE_VAL, reader.Double());
    EXPECT_EQ(-HUGE_VAL, reader.Double());
}

// Numbers are read in place; one longer than the scratch buffer reads as its
// stored part would (255 characters), and the reader still moves past it.
TEST(FieldReader, NumbersLongerThanTheScratchBuffer) {
    // 300 blanks then "42": only the first 255 characters are parsed, and they are all blanks, so
    // the value is 0.
    const std::string blanksThenDigits = std::string(300, ' ') + "42";
    const std::string digits = "7" + std::string(299, '0');
    const std::string record = blanksThenDigits + "|" + blanksThenDigits + "|" + digits + "|" +
                               std::string(254, ' ') + "9|after";
    FieldReader reader(record.c_str());
    EXPECT_EQ(0, reader.Int());  // only blanks fit the buffer
    EXPECT_DOUBLE_EQ(0.0, reader.Double());
    EXPECT_EQ(LLONG_MAX, reader.Long());
    EXPECT_EQ(9, reader.Int());  // 255 characters: read whole
    EXPECT_STREQ("after", reader.Rest());
}

// First returns the field's first byte, or '\0' for an empty field, and moves past the whole
// field. Skip(n) moves past n fields. Traced: 'B', Skip(2) passes "1" and "2", Int reads 3, ""
// gives '\0', then '0', and "tail" remains.
TEST(FieldReader, FirstSkipAndEnd) {
    FieldReader reader("B|1|2|3||0|tail");
    EXPECT_EQ('B', reader.First());
    reader.Skip(2);
    EXPECT_EQ(3, reader.Int());
    EXPECT_EQ('\0', reader.First());  // empty field
    EXPECT_EQ('0', reader.First());
    EXPECT_FALSE(reader.AtEnd());
    reader.Skip(5);  // past the end stops at the end
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ('\0', reader.First());
    EXPECT_EQ(0, reader.Int());
    // Preloaded with "junk", so the check shows that Text at the end writes an empty string.
    char text[8] = "junk";
    EXPECT_EQ(0u, reader.Text(text, sizeof text));
    EXPECT_STREQ("", text);

    // Skip treats a double-byte character as a unit too.
    const std::string gbkRecord = std::string("x") + kPipeTrail + "|y|z";
    FieldReader gbk(gbkRecord.c_str());
    // If the 0x7C trail byte counted as a separator, the next field would be the empty one before
    // '|', and First would return '\0' instead of 'y'.
    gbk.Skip();
    EXPECT_EQ('y', gbk.First());
    // A null record counts as already at its end.
    FieldReader none(nullptr);
    EXPECT_TRUE(none.AtEnd());
}

// A typical typed walk over a reply. The name field has blanks around it and ends in a character
// whose trail byte is '|'. Text trims the blanks and keeps that byte.
TEST(FieldReader, TypicalAnswerRecord) {
    const std::string record =
        std::string("a|6012|17|100001|  ") + kChina + kPipeTrail + "  |rb2410|0|2|3650.5|OS 001 |";
    FieldReader reader(record.c_str());
    char kind[16], name[32], instrument[31], orderSys[21];
    reader.Text(kind, sizeof kind);
    EXPECT_STREQ("a", kind);
    EXPECT_EQ(6012, reader.Int());
    EXPECT_EQ(17, reader.Int());
    // Passes over "100001" without storing it.
    reader.Skip();
    reader.Text(name, sizeof name);
    EXPECT_EQ(std::string(kChina) + kPipeTrail, name);
    reader.Text(instrument, sizeof instrument);
    EXPECT_STREQ("rb2410", instrument);
    EXPECT_EQ('0', reader.First());
    EXPECT_EQ(2, reader.Int());
    EXPECT_DOUBLE_EQ(3650.5, reader.Double());
    // Raw, not Text, so the trailing blank of "OS 001 " survives.
    reader.Raw(orderSys, sizeof orderSys);
    EXPECT_STREQ("OS 001 ", orderSys);
    // The record's final '|' is consumed with the last field, which leaves the reader at its end.
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace frontwire
