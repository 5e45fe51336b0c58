// The program's one conversion between GBK bytes and UTF-16: which bytes and
// characters each form takes (whole texts, a record's field, strings with
// zeros inside).
#include <gtest/gtest.h>

#include <string>

#include "kernel/GbkWide.h"

namespace {

// "卖出" in GBK and in UTF-16.
const char kSellGbk[] = "\xC2\xF4\xB3\xF6";
const wchar_t kSellWide[] = L"\u5356\u51FA";

TEST(GbkWide, ConvertsEveryFormBothWays) {
    EXPECT_EQ(WideFromGbk(kSellGbk), kSellWide);
    EXPECT_EQ(WideFromGbk(std::string(kSellGbk)), kSellWide);
    EXPECT_EQ(WideFromGbk(kSellGbk, 4), kSellWide);
    EXPECT_EQ(FromGbk(kSellGbk, 4), kSellWide);
    EXPECT_EQ(ToGbk(kSellWide), kSellGbk);
    EXPECT_EQ(GbkFromWide(std::wstring(kSellWide)), kSellGbk);
    EXPECT_EQ(GbkFromWide(kSellWide, 2), kSellGbk);
    EXPECT_EQ(WideFromGbk("IF2406 \xC2\xF4"), L"IF2406 \u5356");
    EXPECT_EQ(ToGbk(L"IF2406 \u5356"), "IF2406 \xC2\xF4");
}

TEST(GbkWide, EmptyAndNullTextsGiveEmptyOnes) {
    EXPECT_EQ(WideFromGbk(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(WideFromGbk(""), L"");
    EXPECT_EQ(WideFromGbk(std::string()), L"");
    EXPECT_EQ(WideFromGbk(kSellGbk, 0), L"");
    EXPECT_EQ(FromGbk("", 8), L"");
    EXPECT_EQ(ToGbk(L""), "");
    EXPECT_EQ(GbkFromWide(std::wstring()), "");
    EXPECT_EQ(GbkFromWide(kSellWide, 0), "");
}

TEST(GbkWide, FieldStopsAtItsFirstZeroOrItsSize) {
    const char withZero[] = {'\xC2', '\xF4', '\0', '\xB3', '\xF6'};
    EXPECT_EQ(FromGbk(withZero, sizeof withZero), L"\u5356");
    // A full field has no terminator: its size ends it.
    const char full[4] = {'\xC2', '\xF4', '\xB3', '\xF6'};
    EXPECT_EQ(FromGbk(full, sizeof full), kSellWide);
    EXPECT_EQ(FromGbk(kSellGbk, 2), L"\u5356");
}

TEST(GbkWide, StringsKeepTheirZerosAndTextsEndAtTheFirst) {
    const std::string bytes("A\0B", 3);
    const std::wstring wide(L"A\0B", 3);
    EXPECT_EQ(WideFromGbk(bytes), wide);
    EXPECT_EQ(GbkFromWide(wide), bytes);
    EXPECT_EQ(WideFromGbk(bytes.c_str()), L"A");
    EXPECT_EQ(ToGbk(wide.c_str()), "A");
}

}  // namespace
