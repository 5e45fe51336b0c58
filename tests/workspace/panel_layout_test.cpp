// The order panels' rectangles from their skin text: four or eight "%i"
// numbers, the caller's defaults kept when a number is missing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/skin/PanelLayout.h"

TEST(PanelLayout, RectanglesAndBookLevels) {
    struct Case {
        const char* text;
        int count;
        bool parsed;
        int numbers[kMaxSkinRectNumbers];
    };
    const Case cases[] = {
        {"57,16,172,23", 4, true, {57, 16, 172, 23}},
        {"336,98,64,16,404,98,44,16", 8, true, {336, 98, 64, 16, 404, 98, 44, 16}},
        // As "%i" reads: blanks before a number, signs, hex and octal.
        {" 1, -2,0x10,010", 4, true, {1, -2, 16, 8}},
        {"99999999999,0,0,0", 4, true, {INT_MAX, 0, 0, 0}},
        // Text after the numbers asked for is ignored.
        {"1,2,3,4,5,6,7,8", 4, true, {1, 2, 3, 4}},
        {"1,2,3,4 ; note", 4, true, {1, 2, 3, 4}},
        // Four numbers where a level's eight are asked for: not enough.
        {"336,98,64,16", 8, false, {}},
        {"1,2,3", 4, false, {}},
        {"1 ,2,3,4", 4, false, {}},  // a blank before the comma stops "%i,"
        {"1,,3,4", 4, false, {}},
        {"x,2,3,4", 4, false, {}},
        {"", 4, false, {}},
        {"1,2,3,4", 0, false, {}},
        {"1,2,3,4,5,6,7,8,9", 9, false, {}},
    };
    for (const Case& c : cases) {
        int out[kMaxSkinRectNumbers + 1];
        for (int& v : out) {
            v = -7;
        }
        EXPECT_EQ(ParseSkinRect(c.text, out, c.count), c.parsed) << c.text;
        for (int i = 0; i < kMaxSkinRectNumbers + 1; ++i) {
            const bool written = c.parsed && i < c.count;
            EXPECT_EQ(out[i], written ? c.numbers[i] : -7) << c.text << " number " << i;
        }
    }
}
