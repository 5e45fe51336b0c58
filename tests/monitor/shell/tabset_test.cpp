// The tab set driven by mouse messages: selection notifications, hot item,
// layout from the left and from the right, and its painting by the parent.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "shell/controls/QorTabSet.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// Three items, each 60 wide, after a 5-pixel margin in a 300-wide control. Item i spans 5 + 60i to
// 65 + 60i, so the items cover 5–65, 65–125 and 125–185. Control id 77 is what the parent's draw
// hook sees.
struct TabSetTest : ::testing::Test {
    RecordingParent parent;
    QorTabSet tabs;
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        ASSERT_TRUE(parent.Create(400, 100));
        ASSERT_TRUE(tabs.Create(parent.Handle(), 77, RECT{0, 0, 300, 26}));
        tabs.SetFixedWidth(60);
        tabs.SetMargin(5);
        for (const wchar_t* caption : {L"委托", L"成交", L"持仓"}) {
            tabs.AddItem(caption);
        }
    }
    // A click is a down and an up at the same point. Both messages are sent synchronously, so
    // their effects are visible once ClickAt returns.
    void ClickAt(int x) {
        SendMessageW(tabs.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        SendMessageW(tabs.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
    }
};

}  // namespace

// Trace with the layout above: x = 70 lies in item 1 (65–125), so the selection changes. x = 100
// is item 1 again, which sends clicked-again. x = 10 lies in item 0's margin-free span from the
// left edge, so the selection changes. x = 250 is past 185 and sends nothing.
TEST_F(TabSetTest, ClicksNotifyChangedOrClickedAgain) {
    ClickAt(70);  // item 1
    EXPECT_EQ(tabs.Selected(), 1);
    ClickAt(100);  // item 1 again
    ClickAt(10);   // item 0
    ClickAt(250);  // past the last item: nothing
    const std::vector<UINT> expected = {kTabSelectionChanged, kTabSelectedClickedAgain,
                                        kTabSelectionChanged};
    EXPECT_EQ(parent.notifyCodes, expected);
    EXPECT_EQ(tabs.Selected(), 0);
    // Select with false changes the selection without notifying the parent, so the count stays at
    // 3.
    tabs.Select(2, false);  // without notify: only the change
    EXPECT_EQ(tabs.Selected(), 2);
    EXPECT_EQ(parent.notifyCodes.size(), 3u);
}

// Item 1 runs from margin 5 + 60 = 65 to 125, and its bottom is the control height, 26. Index 3 is
// out of range with three items. PreferredWidth is 5 + 180 + 4 = 189. When right-aligned, the last
// item ends 5 pixels in from 300 (at 295), so item 0 starts at 295 − 3 × 60 = 115.
TEST_F(TabSetTest, LayoutFromEitherSide) {
    RECT rect;
    ASSERT_TRUE(tabs.ItemRect(1, &rect));
    EXPECT_EQ(rect.left, 65);
    EXPECT_EQ(rect.right, 125);
    EXPECT_EQ(rect.bottom, 26);
    EXPECT_FALSE(tabs.ItemRect(3, &rect));
    EXPECT_EQ(tabs.PreferredWidth(), 5 + 3 * 60 + 4);
    tabs.SetRightAligned(true);
    ASSERT_TRUE(tabs.ItemRect(2, &rect));
    EXPECT_EQ(rect.right, 295);
    ASSERT_TRUE(tabs.ItemRect(0, &rect));
    EXPECT_EQ(rect.left, 295 - 180);
}

// With fixed width 0, each item is as wide as its caption measured in the skin's small text font,
// plus 30. Items still abut.
TEST_F(TabSetTest, CaptionWidthWhenNotFixed) {
    tabs.SetFixedWidth(0);
    RECT first;
    RECT second;
    ASSERT_TRUE(tabs.ItemRect(0, &first));
    ASSERT_TRUE(tabs.ItemRect(1, &second));
    WindowDc screen(nullptr);
    SelectObjectScope font(screen.Get(), CurrentSkin().textSmall.Get());
    SIZE size = {};
    GetTextExtentPoint32W(screen.Get(), L"委托", 2, &size);
    // The measurement uses the same font on a screen DC, so it matches the control's own layout
    // only while the skin's textSmall stays the tab font.
    EXPECT_EQ(first.right - first.left, size.cx + 30);
    EXPECT_EQ(second.left, first.right);
}

TEST_F(TabSetTest, HotItemFollowsTheMouse) {
    // x = 150 lies in item 2 (125–185). x = 260 is past every item, so there is no hot item.
    SendMessageW(tabs.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 10));
    EXPECT_EQ(tabs.Hot(), 2);
    SendMessageW(tabs.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(260, 10));
    EXPECT_EQ(tabs.Hot(), -1);
    SendMessageW(tabs.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(tabs.Handle(), WM_MOUSELEAVE, 0, 0);
    // After WM_MOUSELEAVE the hot item resets to -1 even though the pointer was last over item 0.
    EXPECT_EQ(tabs.Hot(), -1);
}

TEST_F(TabSetTest, ParentDrawsBottomStyleFromTheSkin) {
    // The control does not paint itself: the parent receives WM_DRAWITEM with the tab set's id and
    // draws through DrawBottomTabSet.
    parent.drawItem = [&](DRAWITEMSTRUCT* draw) {
        EXPECT_EQ(draw->CtlID, 77u);
        DrawBottomTabSet(tabs, draw->hDC, draw->rcItem, false);
        return true;
    };
    tabs.Select(1, false);
    Rendering shot(tabs.Handle());
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    // Below the caption: the normal item, the selected item, and past them the bar.
    EXPECT_EQ(shot.Pixel(20, 23), BitmapPixel(b.bottomTabItem.Get(), 0, 23));
    EXPECT_EQ(shot.Pixel(80, 1), BitmapPixel(b.bottomTabSelected.Get(), 0, 1));
    EXPECT_EQ(shot.Pixel(280, 20), BitmapPixel(b.bottomTab.Get(), 0, 20));
    // The separator at the right edge of item 2; item 0's is covered by the
    // selected item, drawn from one pixel left of it.
    EXPECT_EQ(shot.Pixel(184, 13), CurrentSkin().colours.bottomTabCol);
    EXPECT_NE(shot.Pixel(64, 13), CurrentSkin().colours.bottomTabCol);
}

TEST_F(TabSetTest, ParentDrawsTopStyleFromTheSkin) {
    parent.drawItem = [&](DRAWITEMSTRUCT* draw) {
        DrawTopTabSet(tabs, draw->hDC, draw->rcItem);
        return true;
    };
    // The top style needs the skin's top-tab height, so the control is resized before painting.
    // FALSE skips a repaint that Rendering performs anyway.
    MoveWindow(tabs.Handle(), 0, 0, 300, CurrentSkin().metrics.topTabHeight, FALSE);
    tabs.Select(0, false);
    Rendering shot(tabs.Handle());
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    const int height = CurrentSkin().metrics.topTabHeight;
    const int item = BitmapSize(b.topTabItem.Get()).cy;
    EXPECT_EQ(shot.Pixel(280, 1), BitmapPixel(b.topTab.Get(), 0, 1));
    // Item bitmaps sit on the control's bottom edge, so row height − 2 of the control is row item
    // − 2 of the bitmap. x = 95 is normal item 1, and x = 35 is the selected item 0.
    EXPECT_EQ(shot.Pixel(95, height - 2), BitmapPixel(b.topTabItem.Get(), 0, item - 2));
    EXPECT_EQ(shot.Pixel(35, height - item + 1), BitmapPixel(b.topTabSelected.Get(), 0, 1));
}

TEST_F(TabSetTest, AnswersThePlatformTabQueries) {
    tabs.Select(2, false);
    // The standard tab-control queries answer from the same state as the methods: 3 items,
    // selection 2, and item rects equal to ItemRect. Index 3 fails.
    EXPECT_EQ(SendMessageW(tabs.Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(tabs.Handle(), TCM_GETCURSEL, 0, 0), 2);
    RECT rect = {};
    ASSERT_TRUE(SendMessageW(tabs.Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.left, 65);
    EXPECT_EQ(rect.right, 125);
    EXPECT_FALSE(SendMessageW(tabs.Handle(), TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect)));
}
