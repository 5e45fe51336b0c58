// Column widths and order as stored in the settings files.
#include <gtest/gtest.h>

#include "shell/list/ColumnLayout.h"

// ParseColumnList splits on '|' with the last separator optional; an empty or non-numeric field
// reads 0, a sign is kept, and values beyond int range are clamped to its limits.
TEST(ColumnLayout, ListsReadAndWritten) {
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {"", {}},
        {"48|76|", {48, 76}},
        {"48|76", {48, 76}},
        {"0|x|12|", {0, 0, 12}},  // not a number: 0 (a hidden column)
        {"|5|", {0, 5}},
        {"-3|7|", {-3, 7}},
        {"000000000000012345|", {12}},  // only 15 characters of a field count
        {"99999999999|-99999999999|", {2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColumnList(c.text), c.values) << c.text;
    }
    // Formatting ends every value with '|', so an empty list gives empty text and parsing what was
    // formatted returns the list.
    EXPECT_EQ(FormatColumnList({48, 0, 124}), "48|0|124|");
    EXPECT_EQ(FormatColumnList({}), "");
    EXPECT_EQ(ParseColumnList(FormatColumnList({5, 0, 9})), (std::vector<int>{5, 0, 9}));
    EXPECT_EQ(IdentityColumnOrder(4), "0|1|2|3|");
    // ColumnValues fits a stored list to a column count: missing fields are 0 and extra ones are
    // dropped.
    EXPECT_EQ(ColumnValues("1|2|", 4), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(ColumnValues("1|2|3|", 2), (std::vector<int>{1, 2}));
}

// The first non-empty text among user, skin and built-in is used whole and fitted to the 12 order
// columns; a short skin list is padded with zeros, not topped up from the built-in widths.
TEST(ColumnLayout, WidthsFallBackFromUserToSkinToBuiltIn) {
    struct Case {
        const char* what;
        std::string skin, user;
        std::vector<int> widths;
    } cases[] = {
        {"built-in", "", "", {64, 54, 37, 37, 60, 42, 60, 42, 120, 97, 72, 37}},
        {"skin", "10|20|", "", {10, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"user", "10|20|", "1|0|3|", {1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveColumnWidths(kOrderColumns, c.skin, c.user), c.widths) << c.what;
    }
    // The section name is "ColWidth" followed by both numbers.
    EXPECT_EQ(UserWidthSection(1, 2), "ColWidth12");
    // Every built-in default has one width per column (extra fields are dropped).
    for (const ColumnLayoutKey* key :
         {&kSubAccountColumns, &kMainAccountColumns, &kOrderColumns, &kPositionColumns,
          &kQuoteColumns, &kRiskRecordColumns, &kOperationColumns, &kTradeDetailOrderColumns,
          &kTradeDetailTradeColumns, &kTradeDetailPositionColumns}) {
        SCOPED_TRACE(key->widthKey);
        // A default may hold more widths than columns but never fewer, and no key has more than
        // kMaxListColumns columns.
        EXPECT_GE(ParseColumnList(key->defaultWidths).size(), static_cast<size_t>(key->columns));
        EXPECT_LE(key->columns, kMaxListColumns);
    }
    EXPECT_STREQ(kTradeDetailTradeColumns.widthKey, "Trade1");
    EXPECT_STREQ(kTradeDetailTradeColumns.orderKey, "Trade");
}

// A stored order is used only if, after fitting to the column count, it holds each of 0 to n-1
// once; otherwise the identity order applies. "3|2|1|0|9|" passes because fitting to 4 drops the
// 9.
TEST(ColumnLayout, OrderMustBeAPermutation) {
    struct Case {
        const char* stored;
        std::vector<int> order;
    } cases[] = {
        {"", {0, 1, 2, 3}},           {"3|2|1|0|", {3, 2, 1, 0}},
        {"3|2|1|0|9|", {3, 2, 1, 0}}, {"1|1|2|3|", {0, 1, 2, 3}},  // a column twice
        {"1|2|", {0, 1, 2, 3}},                                    // missing fields read 0: 0 twice
        {"4|1|2|3|", {0, 1, 2, 3}},                                // no such column
    };
    // Four columns under key "K"; its default widths play no part in the order.
    const ColumnLayoutKey four = {"K", "K", 4, "1|1|1|1|"};
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveColumnOrder(four, c.stored), c.order) << c.stored;
    }
}
