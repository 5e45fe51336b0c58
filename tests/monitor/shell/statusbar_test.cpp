// The status bar: boxes, the clock colour inside, outside and at the end of a
// trading period, the icons, and the tooltips.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "shell/controls/QorStatusBar.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// Fake status source whose answers come straight from the public arrays, indexed by the box's
// clock number, so a test can change one entry and the bar sees it on the next query. Clocks are
// packed HHMMSS, so 145952 is 14:59:52. Entry 0 is in a period that ends soon, entry 1 is inside a
// period, and entries 2 and 3 are outside one.
class FakeStatus : public StatusSource {
  public:
    int32_t clock[4] = {145952, 93000, 101500, 0};
    bool inPeriod[4] = {true, true, false, false};
    bool endsSoon[4] = {true, false, false, false};
    // Trade state 0 is drawn with network[0][0] and quote state -1 with network[1][1], as
    // BoxesSitAtTheRightEdge checks pixel by pixel.
    int32_t trade = 0;
    int32_t quote = -1;
    int32_t ExchangeClock(int k) const override { return clock[k]; }
    bool InTradingPeriod(int k, bool) const override { return inPeriod[k]; }
    bool PeriodEndsSoon(int k) const override { return endsSoon[k]; }
    int32_t TradeConnectionState() const override { return trade; }
    int32_t QuoteConnectionState() const override { return quote; }
};

struct StatusBarTest : ::testing::Test {
    RecordingParent parent;
    FakeStatus status;
    QorStatusBar bar;
    int height = 0;
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        // The bar is made exactly as tall as its background bitmap, so box bottoms and icon
        // centring can be checked against this height.
        height = BitmapSize(CurrentSkin().bitmaps.statusBar.Get()).cy;
        ASSERT_TRUE(parent.Create(700, 100));
        // The bar sits at y = 60 in a wider parent, but BoxRect answers in the bar's own client
        // coordinates: box bottoms equal height, not 60 + height.
        ASSERT_TRUE(bar.Create(parent.Handle(), RECT{0, 60, 600, 60 + height}, &status, nullptr));
    }
};

}  // namespace

// Outside a period the clock always warns, whatever the time. Inside a period it warns only when
// the period ends soon, and then only on even seconds. For example, 145952 ends in 52, which is
// even, so it warns; 145953 does not.
TEST(ClockColourRule, Table) {
    const struct {
        bool inPeriod, endsSoon;
        int32_t clock;
        bool warning;
    } cases[] = {
        {false, false, 120000, true},                              // lunch break
        {true, false, 100000, false}, {true, true, 145952, true},  // the blink: even seconds warn
        {true, true, 145953, false},                               // odd seconds normal
        {true, true, 145954, true},   {true, true, 145959, false},
    };
    for (const auto& c : cases) {
        // The streamed clock value names the failing row.
        EXPECT_EQ(ClockShowsWarning(c.inPeriod, c.endsSoon, c.clock), c.warning) << c.clock;
    }
}

TEST_F(StatusBarTest, ClockColoursFollowThePeriods) {
    const SkinColours& c = CurrentSkin().colours;
    // ClockColour(k) reads clock k from the source on each call, so changing status.clock[0] on
    // the next line changes the answer with no refresh.
    EXPECT_EQ(bar.ClockColour(0), c.statusBarTextWarning);  // 14:59:52, ends soon
    status.clock[0] = 145953;
    EXPECT_EQ(bar.ClockColour(0), c.statusBarText);
    EXPECT_EQ(bar.ClockColour(1), c.statusBarText);         // inside a period
    EXPECT_EQ(bar.ClockColour(2), c.statusBarTextWarning);  // outside

    // The drawn clocks carry those colours.
    Rendering shot(bar.Handle());
    // Each clock is drawn in a single colour. Box 1 has normal-text pixels and no warning pixels,
    // and box 2 has the reverse.
    EXPECT_GT(shot.Count(bar.BoxRect(1), c.statusBarText), 0);
    EXPECT_EQ(shot.Count(bar.BoxRect(1), c.statusBarTextWarning), 0);
    EXPECT_GT(shot.Count(bar.BoxRect(2), c.statusBarTextWarning), 0);
    EXPECT_EQ(shot.Count(bar.BoxRect(2), c.statusBarText), 0);
}

// Boxes are packed leftwards from the bar's right edge at 600. Box 5 is one network bitmap wide,
// and each box's right edge is the next box's left edge, so there are no gaps.
TEST_F(StatusBarTest, BoxesSitAtTheRightEdge) {
    const SkinBitmaps& b = CurrentSkin().bitmaps;
    EXPECT_EQ(bar.BoxRect(5).right, 600);
    EXPECT_EQ(bar.BoxRect(5).right - bar.BoxRect(5).left, BitmapSize(b.network[1][0].Get()).cx);
    EXPECT_EQ(bar.BoxRect(4).right, bar.BoxRect(5).left);
    for (int box = 0; box < 4; ++box) {
        EXPECT_EQ(bar.BoxRect(box).right, bar.BoxRect(box + 1).left);
        EXPECT_EQ(bar.BoxRect(box).bottom, height);
    }
    // Icons: trading connected, quotes broken; the background left of the boxes.
    Rendering shot(bar.Handle());
    const RECT trading = bar.BoxRect(4);
    const RECT quote = bar.BoxRect(5);
    const SIZE icon = BitmapSize(b.network[0][0].Get());
    // Icons are centred vertically in the bar. For example, a 24-pixel bar and a 16-pixel icon
    // give top = 4.
    const int top = (height - icon.cy) / 2;
    int sameTrading = 0;
    int sameQuote = 0;
    // Each pixel that matches the expected bitmap adds 1, so a whole icon drawn correctly gives
    // icon.cx * icon.cy.
    for (int y = 0; y < icon.cy; ++y) {
        for (int x = 0; x < icon.cx; ++x) {
            sameTrading +=
                shot.Pixel(trading.left + x, top + y) == BitmapPixel(b.network[0][0].Get(), x, y);
            sameQuote +=
                shot.Pixel(quote.left + x, top + y) == BitmapPixel(b.network[1][1].Get(), x, y);
        }
    }
    EXPECT_EQ(sameTrading, icon.cx * icon.cy);
    EXPECT_EQ(sameQuote, icon.cx * icon.cy);
    // At x = 10, well left of the boxes, the bar shows its own background bitmap.
    EXPECT_EQ(shot.Pixel(10, 0), BitmapPixel(b.statusBar.Get(), 0, 0));
}

TEST_F(StatusBarTest, TooltipsNameTheBox) {
    const RECT clock = bar.BoxRect(1);
    // The hovered box is found from the same rectangles BoxRect reports. Three pixels into box 1
    // counts as box 1.
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(clock.left + 3, 5));
    EXPECT_EQ(bar.Hovered(), 1);
    // The tooltip is a child of the parent window, not of the bar. It is found by class name and
    // mapped back to its object through Wnd::FromHandle.
    ETip* tip = reinterpret_cast<ETip*>(
        Wnd::FromHandle(FindWindowExW(parent.Handle(), nullptr, L"ETip", nullptr)));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->Text(), L"大商所: 正在交易");
    // The last 21 pixels of a clock box belong to no box.
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(clock.right - 5, 5));
    // Five pixels from the right of a clock box lies in the unowned strip, so nothing is hovered
    // and the tip hides.
    EXPECT_EQ(bar.Hovered(), -1);
    EXPECT_FALSE(tip->Visible());
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(bar.BoxRect(2).left + 2, 5));
    EXPECT_EQ(tip->Text(), L"郑商所: 非交易时段");
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(bar.BoxRect(5).left + 2, 5));
    EXPECT_EQ(tip->Text(), L"行情: 断开");
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(bar.BoxRect(4).left + 2, 5));
    EXPECT_EQ(tip->Text(), L"交易: 已连接");
    // Leaving the bar hides the tip even though the pointer was last over a box.
    SendMessageW(bar.Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(tip->Visible());
}
