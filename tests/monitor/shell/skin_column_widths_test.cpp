// The default skins' [ColWidth] values: every list layout key has them, a
// larger font set has wider columns, and the sub-account monitor's captions
// and usual cells fit them in the skin's own fonts (the normal set keeps the
// lists' built-in widths, the large one must not cut what those show).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "shell/list/ColumnLayout.h"
#include "shell/skin/Skin.h"
#include "windows/AccountTable.h"

namespace {

// Each program list layout whose [ColWidth] values the default skins must supply; each key gives
// its width key name, its column count and its built-in widths.
const ColumnLayoutKey* const kProgramLayouts[] = {&kSubAccountColumns,
                                                  &kMainAccountColumns,
                                                  &kOrderColumns,
                                                  &kPositionColumns,
                                                  &kQuoteColumns,
                                                  &kRiskRecordColumns,
                                                  &kOperationColumns,
                                                  &kTradeDetailOrderColumns,
                                                  &kTradeDetailTradeColumns,
                                                  &kTradeDetailPositionColumns};

// Reads one [ColWidth] value from the skin file of font set fontSet, skin 0, under the test
// program directory; a missing key or file yields an empty string.
std::string SkinValue(int fontSet, const char* key) {
    const std::string file =
        TestProgramDirectory() + "skin\\" + std::to_string(fontSet) + "\\0\\skin.ini";
    char value[1024] = {};
    GetPrivateProfileStringA("ColWidth", key, "", value, sizeof value, file.c_str());
    return value;
}

// Horizontal room a header caption or a cell text needs: 6 pixels of margin
// on either side of the text.
int NeededWidth(HFONT font, const std::wstring& text) {
    // The text is measured on the screen's DC, and the previous font is put back before the DC is
    // released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx + 12;
}

}  // namespace

TEST(SkinColumnWidths, EveryLayoutKeyHasWidthsForEachFontSet) {
    for (const ColumnLayoutKey* key : kProgramLayouts) {
        const std::string normalValue = SkinValue(0, key->widthKey);
        const std::string largeValue = SkinValue(1, key->widthKey);
        ASSERT_FALSE(normalValue.empty()) << key->widthKey;
        ASSERT_FALSE(largeValue.empty()) << key->widthKey;
        // The list's built-in widths, against which the skin's normal widths are checked.
        const std::vector<int> builtIn = ColumnValues(key->defaultWidths, key->columns);
        const std::vector<int> normal = ParseColumnList(normalValue);
        const std::vector<int> large = ParseColumnList(largeValue);
        // A count that differs from the layout's columns would misplace every later width, so it
        // stops the test for that key.
        ASSERT_EQ(normal.size(), static_cast<size_t>(key->columns)) << key->widthKey;
        ASSERT_EQ(large.size(), static_cast<size_t>(key->columns)) << key->widthKey;
        for (size_t c = 0; c < normal.size(); ++c) {
            // Hidden by default stays hidden; a shared key fits both lists.
            EXPECT_EQ(normal[c] == 0, builtIn[c] == 0) << key->widthKey << " " << c;
            // The normal skin may widen a column but never narrows the built-in width.
            EXPECT_GE(normal[c], builtIn[c]) << key->widthKey << " " << c;
            if (normal[c] > 0) {
                // Every visible column is strictly wider in the large font set, and a hidden one
                // stays 0 there.
                EXPECT_GT(large[c], normal[c]) << key->widthKey << " " << c;
            } else {
                EXPECT_EQ(large[c], 0) << key->widthKey << " " << c;
            }
        }
    }
}

TEST(SkinColumnWidths, WithoutUserWidthsTheLargeSkinsWidthsAreShown) {
    const std::string skinValue = SkinValue(1, kSubAccountColumns.widthKey);
    // With no user widths the skin's values are used unchanged; the second check shows these are
    // not just the built-in widths.
    EXPECT_EQ(ResolveColumnWidths(kSubAccountColumns, skinValue, ""), ParseColumnList(skinValue));
    EXPECT_NE(ResolveColumnWidths(kSubAccountColumns, skinValue, ""),
              ColumnValues(kSubAccountColumns.defaultWidths, kSubAccountColumns.columns));
}

class SubAccountColumnsFit : public testing::TestWithParam<int> {};

TEST_P(SubAccountColumnsFit, CaptionsAndUsualCellsAreNotCut) {
    const int fontSet = GetParam();
    LoadDefaultSkin(fontSet, 0);
    const Skin& skin = CurrentSkin();
    const std::vector<int> widths =
        ResolveColumnWidths(kSubAccountColumns, SkinValue(fontSet, "SubAccounts5"), "");
    AccountTable table(AccountTableKind::SubAccounts, nullptr);
    for (int column = 0; column < kSubAccountColumns.columns; ++column) {
        // Each column is made the sorted one before its caption is read, so the measured caption
        // includes the arrow.
        table.SetSort(column, true);  // the sorted column's caption carries the arrow
        const std::wstring caption = table.Header(column);
        // Captions are measured in the skin's small text font, the font the header uses, and cells
        // below in its normal text font.
        EXPECT_LE(NeededWidth(skin.textSmall.Get(), caption), widths[static_cast<size_t>(column)])
            << "caption of column " << column;
    }
    const struct {
        int column;
        const wchar_t* text;
    } cells[] = {
        {kColumnNumber, L"1024"},
        {kColumnAccount, L"80012345"},
        {kColumnName, L"稳健增长一号"},
        {kColumnRisk, L"85.27"},
        {kColumnEquity, L"12345678.90"},
        {kColumnPriority, L"10000000.00"},
        {kColumnJunior, L"2000000.00"},
        {kColumnSafety, L"14.73"},
        {kColumnAvailable, L"9876543.21"},
        {kColumnCloseProfit, L"-2345.67"},
        {kColumnPositionProfit, L"-8765.43"},
        {kColumnMargin, L"2345678.90"},
        {kColumnCommission, L"2345.67"},
        {kColumnFrozen, L"45678.00"},
        {kColumnDeposits, L"-500000.00"},
        {kColumnPreviousEquity, L"12000000.00"},
        {kColumnInitial, L"10000000.00"},
        {kColumnNetValue, L"1.23"},
        {kColumnGroup, L"期货一组"},
        {kColumnMainAccount, L"90001234"},
        {kColumnRemark, L"追加保证金后恢复开仓"},
    };
    // Each sample cell holds a typical value for its column, and it must fit that column's
    // resolved width with the 12 pixels of margin.
    for (const auto& cell : cells) {
        EXPECT_LE(NeededWidth(skin.text.Get(), cell.text), widths[static_cast<size_t>(cell.column)])
            << "cell of column " << cell.column;
    }
}

// Runs the fit test once per font set, with 0 named Normal and 1 named Large.
INSTANTIATE_TEST_SUITE_P(FontSets, SubAccountColumnsFit, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Normal") : std::string("Large");
                         });
