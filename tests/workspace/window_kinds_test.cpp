// The window kinds' table: titles and templates by stored number, and the
// 引入 submenu built from it, each kind once with a command that brings it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/page/WindowKinds.h"

TEST(WindowKinds, TitlesAndTemplatesByStoredNumber) {
    struct Case {
        int32_t stored;
        const wchar_t* title;
        int templateId;
    };
    const Case cases[] = {
        {0, L"空白窗口", 103},
        {1, L"报价", 131},
        {2, L"持仓", 133},
        {3, L"委托", 132},
        {4, L"交易明细", 134},
        {5, L"闪电手下单", 135},
        {6, L"快鼠点价下单", 161},
        {7, L"子账号", 174},
        {8, L"主账号", 175},
        {9, L"风控记录", 176},
        {10, L"操作记录", 177},
        // A stored kind the program does not know opens the blank window.
        {11, L"空白窗口", 103},
        {-1, L"空白窗口", 103},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::wstring(KindInfo(c.stored).title), c.title) << c.stored;
        EXPECT_EQ(KindInfo(c.stored).templateId, c.templateId) << c.stored;
    }
    EXPECT_EQ(KindNumber(WindowKind::Orders), 3);
    EXPECT_EQ(&KindInfo(WindowKind::RiskRecords), &KindInfo(9));
}

TEST(WindowKinds, BringMenuOffersEveryKindOnceWithItsCommand) {
    int count = 0;
    const WindowKind* order = BringMenuOrder(&count);
    ASSERT_EQ(count, kLastWindowKind);
    std::set<int32_t> kinds;
    std::set<int> commands;
    for (int i = 0; i < count; ++i) {
        const int32_t kind = KindNumber(order[i]);
        const WindowKindInfo& info = KindInfo(kind);
        ASSERT_NE(info.bringCaption, nullptr) << kind;
        EXPECT_EQ(KindOfBringCommand(info.bringCommand), kind);
        // The page menu's commands: 3 .. 8 for kinds 1 .. 6, 38 .. 41 for 7 .. 10.
        EXPECT_EQ(info.bringCommand, kind <= 6 ? kind + 2 : kind + 31) << kind;
        kinds.insert(kind);
        commands.insert(info.bringCommand);
    }
    EXPECT_EQ(kinds.size(), static_cast<size_t>(kLastWindowKind));
    EXPECT_EQ(commands.size(), static_cast<size_t>(kLastWindowKind));
    EXPECT_EQ(std::wstring(KindInfo(order[0]).bringCaption), L"主账号 (&M)");
    // Commands of the rest of the page menu bring nothing.
    for (int other : {0, 2, 9, 10, 11, 12, 13, 37, 42}) {
        EXPECT_EQ(KindOfBringCommand(other), -1) << other;
    }
}
