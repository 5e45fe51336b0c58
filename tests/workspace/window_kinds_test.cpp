// The window kinds' table: titles and templates by stored number, and the
// 引入 submenu built from it, each kind once with a command that brings it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

TEST(WindowKinds, ListKindsNameWhereTheirLayoutsAreKept) {
    struct Case {
        WindowKind kind;
        std::vector<const char*> widthKeys;
    };
    const Case cases[] = {
        {WindowKind::Quotes, {"Quote1"}},
        {WindowKind::Positions, {"Position3"}},
        {WindowKind::Orders, {"Order"}},
        // Positions, orders, trades: the tabs' order.
        {WindowKind::TradeDetails, {"Position3", "Order", "Trade1"}},
        {WindowKind::OrderPanel, {}},
        {WindowKind::ClickLadder, {}},
        {WindowKind::SubAccounts, {"SubAccounts5"}},
        {WindowKind::MainAccounts, {"MainAccounts5"}},
        {WindowKind::RiskRecords, {"RiskRecord1"}},
        {WindowKind::Operations, {"Operations"}},
        {WindowKind::Blank, {}},
    };
    for (const Case& c : cases) {
        const WindowKindInfo& info = KindInfo(c.kind);
        size_t lists = 0;
        while (lists < 3 && info.columns[lists] != nullptr) {
            ++lists;
        }
        ASSERT_EQ(lists, c.widthKeys.size()) << KindNumber(c.kind);
        for (size_t i = 0; i < lists; ++i) {
            EXPECT_STREQ(info.columns[i]->widthKey, c.widthKeys[i]) << KindNumber(c.kind);
        }
    }
}

TEST(WindowKinds, EveryCommandOfAMenuHasOneOwner) {
    // The page menu's commands are the page window's, the list items the
    // table window's; each kind's own commands lie outside both.
    for (int command : {3, 8, 10, 13, 38, 41}) {
        EXPECT_TRUE(kPageWindowCommands[0].Holds(command) || kPageWindowCommands[1].Holds(command))
            << command;
    }
    for (int command : {14, 15, 16, 42}) {
        EXPECT_TRUE(kTableWindowCommands[0].Holds(command) ||
                    kTableWindowCommands[1].Holds(command))
            << command;
    }
    struct Case {
        WindowKind kind;
        std::vector<int> commands;  // the commands its menu adds
    };
    const Case cases[] = {
        {WindowKind::Quotes, {17, 18, 19, 20}},    {WindowKind::Orders, {21, 22, 23, 24}},
        {WindowKind::Positions, {29, 30, 31, 32}}, {WindowKind::OrderPanel, {36}},
        {WindowKind::ClickLadder, {36, 37}},       {WindowKind::TradeDetails, {43}},
    };
    for (const Case& c : cases) {
        for (int command : c.commands) {
            EXPECT_TRUE(KindCommands(c.kind).Holds(command))
                << KindNumber(c.kind) << " " << command;
            EXPECT_EQ(KindOfBringCommand(command), -1) << command;
        }
    }
    // A kind with no commands of its own holds none.
    EXPECT_FALSE(KindCommands(WindowKind::SubAccounts).Holds(0));
    EXPECT_FALSE(KindCommands(WindowKind::Blank).Holds(-1));
}
