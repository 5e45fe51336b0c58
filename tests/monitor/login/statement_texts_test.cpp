// Texts of the dialogs that show statements and notices: the settlement
// dialog's months and file names, the information dialog's captions and content.
#include <gtest/gtest.h>

#include "KernelTestSupport.h"
#include "windows/InfoTextDialog.h"
#include "windows/SettlementNames.h"

// StatementMonths takes a yyyymmdd date and lists 12 yyyymm months going back from that month.
// 20240315 gives 202403, 202402 and 202401, then crosses into 202312 and ends at 202304.
TEST(SettlementNames, MonthsGoBackAcrossTheYear) {
    const std::vector<std::wstring> months = StatementMonths(20240315);
    ASSERT_EQ(12u, months.size());
    EXPECT_EQ(L"202403", months[0]);
    EXPECT_EQ(L"202401", months[2]);
    EXPECT_EQ(L"202312", months[3]);
    EXPECT_EQ(L"202304", months[11]);
}

// A daily name uses the full date, and a monthly name uses the given month or has no suffix when
// it is 0. WithTxtExtension keeps a name already ending in .txt in any letter case and appends
// .txt otherwise, even to "txt" or "a.txt.bak".
TEST(SettlementNames, SuggestedNamesAndTheTxtRule) {
    EXPECT_EQ(L"日结单_20240105.txt", SuggestedStatementName(true, 20240105, 0));
    EXPECT_EQ(L"月结单_202401.txt", SuggestedStatementName(false, 20240105, 202401));
    EXPECT_EQ(L"月结单.txt", SuggestedStatementName(false, 20240105, 0));
    const struct {
        const wchar_t* chosen;
        const wchar_t* saved;
    } cases[] = {{L"a.txt", L"a.txt"},
                 {L"A.TXT", L"A.TXT"},
                 {L"a.Txt", L"a.Txt"},
                 {L"a", L"a.txt"},
                 {L"a.txt.bak", L"a.txt.bak.txt"},
                 {L"txt", L"txt.txt"},
                 {L".txt", L".txt"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.saved, WithTxtExtension(c.chosen)) << c.chosen;
    }
}

// Kinds 1 and 3 share the same caption.
TEST(InfoText, CaptionsByKind) {
    EXPECT_STREQ(L"客户信息", InfoTextCaption(0));
    EXPECT_STREQ(L"提示", InfoTextCaption(1));
    EXPECT_STREQ(L"结算单确认", InfoTextCaption(2));
    EXPECT_STREQ(L"提示", InfoTextCaption(3));
}

// The content is a CRLF followed by the file's bytes, so an empty file still gives the CRLF. A
// missing file gives an empty string, which tells the two cases apart.
TEST(InfoText, ContentStartsWithALineBreak) {
    ScratchDir dir;
    WriteTextFile(dir.File("abc.txt"), "abc");
    EXPECT_EQ("\r\nabc", InfoTextContent(dir.File("abc.txt")));
    WriteTextFile(dir.File("empty.txt"), "");
    EXPECT_EQ("\r\n", InfoTextContent(dir.File("empty.txt")));
    EXPECT_EQ("", InfoTextContent(dir.File("missing.txt")));
}
