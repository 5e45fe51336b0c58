// The shared GBK helper: character units, prefixes and copies that never keep
// half of a double-byte character.
#include "GbkText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 铜 = 0xCD 0xAD; 0x81 0x7C is a double-byte unit whose trail byte equals '|'.
TEST(GbkText, PrefixNeverCutsADoubleByteCharacter) {
    struct Case {
        std::string text;
        size_t maxBytes;
        size_t expected;
    } cases[] = {
        {"abc", 2, 2},        {"ab\xCD\xAD", 3, 2},  // the character does not fit whole
        {"ab\xCD\xAD", 4, 4}, {"\xCD\xAD\xCD\xAD", 3, 2},
        {"\x81|x", 1, 0},  // lead and '|' are one unit
        {"a\xCD", 2, 2},   // a lone lead byte at the end is a unit of its own
        {"\xCD,", 1, 1},   // a lead byte before a non-trail byte too
        {"", 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gbk::PrefixLength(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
    }
}

TEST(GbkText, CopyStopsAtNulAndTerminates) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(gbk::CopyText(out, sizeof out, "ab\xCD\xAD"), 2u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(gbk::CopyText(out, sizeof out, std::string_view("a\0bc", 4)), 1u);
    EXPECT_STREQ(out, "a");
    char untouched = 'y';
    EXPECT_EQ(gbk::CopyText(&untouched, 0, "abc"), 0u);
    EXPECT_EQ(untouched, 'y');
}

}  // namespace
