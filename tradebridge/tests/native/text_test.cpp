/*
 * Checks the text helpers on fixed-size fields: copying GBK text into a bounded buffer, reading a
 * field that has no terminator, and parsing integers, prices in thousandths and clock times, each
 * with the inputs it must refuse.
 */
#include "Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tradebridge {
namespace {

TEST(CopyText, CutsBeforeADoubleByteCharacterThatDoesNotFit) {
    // "ab" then the GBK character 铜 (0xcd 0xad): with room for 3 bytes the
    // character is left out whole.
    char out[4];
    CopyText(out, sizeof out, "ab\xcd\xad");
    EXPECT_STREQ(out, "ab");
    // Five bytes hold all four text bytes plus the terminator, so nothing is cut.
    char wide[5];
    CopyText(wide, sizeof wide, "ab\xcd\xad");
    EXPECT_STREQ(wide, "ab\xcd\xad");
}

TEST(CopyText, StopsAtAnEmbeddedNulAndHandlesZeroSize) {
    char out[8];
    CopyText(out, sizeof out, std::string_view("ab\0cd", 5));
    EXPECT_STREQ(out, "ab");
    // With size 0 not even a terminator may be written, so the first byte must keep its 'x'.
    char untouched[2] = {'x', 'y'};
    CopyText(untouched, 0, "abc");
    EXPECT_EQ(untouched[0], 'x');
}

TEST(FieldText, ReadsAFieldWithoutTerminator) {
    // The array has no zero byte, so the expected "abcd" shows the read stops at the array's size.
    const char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldText(field), "abcd");
}

TEST(ParseInt, AcceptsOnlyWholeNumbersInRange) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},         {" -7 ", -7},
        {"+3", 3},          {"2147483647", 2147483647},
        {"2147483648", -1}, {"-2147483648", INT32_MIN},
        {"12a", -1},        {"", -1},
        {"-", -1},
    };
    // -1 is also the fallback: 2147483648 is one past the largest int32_t and falls back, while
    // -2147483648 is the exact minimum and is kept.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt(c.text, -1), c.expected) << c.text;
    }
}

TEST(PriceMilli, RoundsAndRejectsNonPrices) {
    EXPECT_EQ(PriceMilli(3500.2), 3500200);
    // 0.0005 is half a thousandth and comes out as 1, so the value is rounded, not truncated.
    EXPECT_EQ(PriceMilli(0.0005), 1);
    EXPECT_EQ(PriceMilli(-12.5), -12500);
    EXPECT_EQ(PriceMilli(1.7976931348623157e308), 0);  // the service's "no value"
    // 2147483.0 times 1000 is 2147483000, above the int32_t limit of 2147483647, so it is refused
    // as 0.
    EXPECT_EQ(PriceMilli(2147483.0), 0);
    EXPECT_EQ(PriceMilli(std::nan("")), 0);
}

TEST(ParseClock, ReadsColonAndPlainForms) {
    // The clock comes back as hhmmss in one integer: 9*10000 + 1*100 + 2 = 90102.
    EXPECT_EQ(ParseClock("09:01:02"), 90102);
    EXPECT_EQ(ParseClock("235959"), 235959);
    EXPECT_EQ(ParseClock("24:00:00"), -1);
    EXPECT_EQ(ParseClock("9:01:02"), -1);
    EXPECT_EQ(ParseClock("09-01-02"), -1);
    EXPECT_EQ(ParseClock(""), -1);
}

}  // namespace
}  // namespace tradebridge
