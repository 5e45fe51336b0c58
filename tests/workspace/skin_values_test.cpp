// The values of a skin's settings file: decimal numbers and colours, "%i"
// integers, rectangles and fonts, including numbers beyond the int range.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "shell/skin/SkinValues.h"

// Decimals allow leading blanks and a sign and stop at the first non-digit, so "0x10" reads 0 and
// "12abc" reads 12. A colour uses the same reading but refuses negatives, and 16777216 is accepted
// yet yields 0.
TEST(SkinValues, DecimalsAndColours) {
    struct Case {
        const char* text;
        bool number;
        long long value;
        bool colour;
        uint32_t rgb;
    };
    const Case cases[] = {
        {"23", true, 23, true, 23},
        {" \t-7", true, -7, false, 0},
        {"+16777215", true, 16777215, true, 16777215},
        {"16777216", true, 16777216, true, 0},
        {"0x10", true, 0, true, 0},  // decimal only
        {"12abc", true, 12, true, 12},
        {"abc", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        long long value = 0;
        EXPECT_EQ(ParseSkinDecimal(c.text, &value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        uint32_t rgb = 99;
        EXPECT_EQ(ParseSkinColour(c.text, &rgb), c.colour) << c.text;
        // On refusal the colour keeps its prior value, 99.
        EXPECT_EQ(rgb, c.colour ? c.rgb : 99u) << c.text;
    }
    // Forty digits stop growing instead of overflowing.
    long long value = 0;
    ASSERT_TRUE(ParseSkinDecimal(std::string(40, '9').c_str(), &value));
    // Only a lower bound is checked: the value stops growing without wrapping negative.
    EXPECT_GE(value, 100000000000LL);
}

// The text is left, top, width, height, and the box stores right and bottom as sums: 459 + 88 =
// 547 and 359 + 30 = 389. A sum beyond int range refuses the whole box.
TEST(SkinValues, Rectangles) {
    struct Case {
        const char* text;
        bool parsed;
        SkinBox box;
    };
    const Case cases[] = {
        {"459,359,88,30", true, {459, 359, 547, 389}},
        {"0x10,010, 5,-5", true, {16, 8, 21, 3}},
        {"-2147483648,0,2147483647,0", true, {INT_MIN, 0, -1, 0}},
        {"2147483647,0,0,1", true, {INT_MAX, 0, INT_MAX, 1}},
        // Edges beyond the int range: refused (the default is used).
        {"2147483647,0,1,0", false, {}},
        {"1,2147483647,0,1", false, {}},
        {"-2147483648,0,-1,0", false, {}},
        {"99999999999,0,1,1", false, {}},  // held at the int's end, then one more
        {"1,2,3", false, {}},
        {"1 ,2,3,4", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // Prefilled with 7 so a refusal can be shown to leave every edge unchanged.
        SkinBox box{7, 7, 7, 7};
        EXPECT_EQ(ParseSkinBox(c.text, &box), c.parsed) << c.text;
        const SkinBox expected = c.parsed ? c.box : SkinBox{7, 7, 7, 7};
        EXPECT_EQ(box.left, expected.left) << c.text;
        EXPECT_EQ(box.top, expected.top) << c.text;
        EXPECT_EQ(box.right, expected.right) << c.text;
        EXPECT_EQ(box.bottom, expected.bottom) << c.text;
    }
}

// Height, then bold, italic and underline flags where any nonzero number is true, then the face. A
// missing or empty face refuses the font, and an oversized height is held at INT_MAX.
TEST(SkinValues, Fonts) {
    struct Case {
        const char* text;
        bool parsed;
        int height;
        bool bold, italic, underline;
        const char* face;
    };
    const Case cases[] = {
        {"-14,1,1,0,Arial", true, -14, true, true, false, "Arial"},
        {"16,7,0,1,Microsoft YaHei", true, 16, true, false, true, "Microsoft YaHei"},
        {"99999999999,0,0,0,x", true, INT_MAX, false, false, false, "x"},
        {"-12,0,0,0,", false, 0, false, false, false, nullptr},
        {"-12,0,0,0", false, 0, false, false, false, nullptr},
        {"x,0,0,0,Arial", false, 0, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SkinFontValue font;
        // Height starts at 99 so a refused font can be seen to stay unwritten.
        font.height = 99;
        EXPECT_EQ(ParseSkinFontValue(c.text, &font), c.parsed) << c.text;
        if (!c.parsed) {
            EXPECT_EQ(font.height, 99) << c.text;
            continue;
        }
        EXPECT_EQ(font.height, c.height) << c.text;
        EXPECT_EQ(font.bold, c.bold) << c.text;
        EXPECT_EQ(font.italic, c.italic) << c.text;
        EXPECT_EQ(font.underline, c.underline) << c.text;
        EXPECT_STREQ(font.face, c.face) << c.text;
    }
}
