// The scroll bar: its regions as a table, the region under a point, the drag
// arithmetic, and the window driven by mouse messages.
#include <gtest/gtest.h>

// clang-format off
#include "ControlTestSupport.h"
#include <commctrl.h>
// clang-format on

#include "shell/controls/QorScroll.h"
#include "shell/skin/Skin.h"

namespace {

// One row of the geometry table: a label for failures, the state (minimum, maximum, page and
// position values), the bar's length in pixels, and the five expected region lengths.
struct RegionCase {
    const char* what;
    ScrollState state;
    int length;
    ScrollRegions expected;
};

// With 15-pixel arrows, "track 200" leaves 230 - 30 = 200 pixels of track for 1000 values. A page
// of 50 gives a 10-pixel thumb and 190 pixels after it. In "middle", a page of 100 gives a
// 20-pixel thumb, and position 450 puts 90 pixels before it. In the 40-pixel bar the 10-pixel
// track would give half a pixel, so the thumb is raised to 8. At 37 pixels, the 7-pixel track has
// no room for an 8-pixel thumb.
const RegionCase kRegionCases[] = {
    {"40 px bar: the 1-pixel thumb is raised to 8", {0, 999, 50, 0, 0}, 40, {15, 0, 8, 2, 15}},
    {"track 200", {0, 999, 50, 0, 0}, 230, {15, 0, 10, 190, 15}},
    {"at the end", {0, 999, 50, 950, 950}, 230, {15, 190, 10, 0, 15}},
    {"middle", {0, 999, 100, 450, 450}, 230, {15, 90, 20, 90, 15}},
    {"raised thumb at the end shifts back", {0, 999, 50, 950, 950}, 40, {15, 2, 8, 0, 15}},
    {"shorter than two arrows", {0, 999, 50, 0, 0}, 25, {12, 0, 0, 0, 13}},
    {"no room for a thumb", {0, 999, 50, 0, 0}, 37, {15, 7, 0, 0, 15}},
    {"page covers the range", {0, 99, 99, 0, 0}, 230, {0, 0, 0, 0, 0}},
    {"page beyond the range", {0, 99, 200, 0, 0}, 230, {0, 0, 0, 0, 0}},
    {"no size", {0, 999, 50, 0, 0}, 0, {0, 0, 0, 0, 0}},
    {"minimum not zero", {100, 1099, 50, 600, 600}, 230, {15, 100, 10, 90, 15}},
};

// Compares all five fields one by one, so a failing row can print each of them.
bool Same(const ScrollRegions& a, const ScrollRegions& b) {
    return a.firstArrow == b.firstArrow && a.beforeThumb == b.beforeThumb && a.thumb == b.thumb &&
           a.afterThumb == b.afterThumb && a.secondArrow == b.secondArrow;
}

}  // namespace

TEST(ScrollGeometryTest, Regions) {
    for (const RegionCase& c : kRegionCases) {
        const ScrollRegions r = ComputeScrollRegions(c.state, c.length, 15);
        EXPECT_TRUE(Same(r, c.expected))
            << c.what << ": " << r.firstArrow << " " << r.beforeThumb << " " << r.thumb << " "
            << r.afterThumb << " " << r.secondArrow;
        // The regions either fill the bar's whole length or are all zero when there is nothing to
        // scroll.
        const int sum = r.firstArrow + r.beforeThumb + r.thumb + r.afterThumb + r.secondArrow;
        EXPECT_TRUE(sum == 0 || sum == c.length) << c.what;
    }
}

TEST(ScrollGeometryTest, RegionAtAPoint) {
    // Running edges: first arrow 0..14, before the thumb 15..54, thumb 55..64, after it 65..214,
    // second arrow 215..229; anything outside 0..229 hits no region.
    const ScrollRegions r = {15, 40, 10, 150, 15};
    const struct {
        int coordinate;
        int region;
    } cases[] = {{-1, kRegionNone}, {0, 0},  {14, 0},  {15, 1},  {54, 1},  {55, 2},
                 {64, 2},           {65, 3}, {214, 3}, {215, 4}, {229, 4}, {230, kRegionNone}};
    for (const auto& c : cases) {
        EXPECT_EQ(RegionAt(r, c.coordinate), c.region) << c.coordinate;
    }
    EXPECT_EQ(RegionAt(ScrollRegions(), 0), kRegionNone);  // nothing to scroll: nothing to hit
}

TEST(ScrollGeometryTest, ThumbDragIsLimitedToTheRange) {
    const ScrollState state = {0, 999, 50, 0, 0};
    const ScrollRegions r = ComputeScrollRegions(state, 230, 15);  // track 200: 5 rows a pixel
    EXPECT_EQ(ThumbDragDelta(state, r, 0, 10), 50);
    // 3 pixels at 5 rows a pixel gives 15 rows.
    EXPECT_EQ(ThumbDragDelta(state, r, 0, 3), 15);
    EXPECT_EQ(ThumbDragDelta(state, r, 0, -5), 0);          // not above the top
    EXPECT_EQ(ThumbDragDelta(state, r, 900, 100), 50);      // 900 + 50 + 50 = 1000
    EXPECT_EQ(ThumbDragDelta(state, r, 400, -1000), -400);  // back to the minimum
    // Empty regions have no track to measure against, so a drag moves nothing.
    EXPECT_EQ(ThumbDragDelta(state, ScrollRegions(), 0, 10), 0);
}

namespace {

// The parent records every message the bar sends or posts to it. The scratch skin sets a scroll
// width of 15 and a bar 230 high, so the regions match the "track 200" row of the table.
struct ScrollWindow : ::testing::Test {
    ScratchDir dir;
    RecordingParent parent;
    QorScroll bar;
    void SetUp() override {
        LoadScratchSkin(dir, "[UI]\r\nScrollWidth=15\r\nListRowHeight=20\r\n");
        ASSERT_TRUE(parent.Create(300, 300));
        ASSERT_TRUE(bar.Create(parent.Handle(), parent.Handle(), QorScroll::kVertical,
                               RECT{0, 0, 15, 230}));
    }
    // Pumps first so posted WM_VSCROLL messages reach the recorder, then keeps only the scroll
    // codes in the low word.
    std::vector<int> Codes() {
        PumpMessages(20);
        std::vector<int> codes;
        for (const auto& m : parent.messages) {
            if (m.message == WM_VSCROLL) {
                codes.push_back(LOWORD(m.wParam));
            }
        }
        return codes;
    }
    // A thumb drag scrolls the target through LVM_SCROLL, whose lParam is a pixel amount; nothing
    // is pumped here.
    std::vector<int> DirectScrolls() {
        std::vector<int> scrolls;
        for (const auto& m : parent.messages) {
            if (m.message == LVM_SCROLL) {
                scrolls.push_back(static_cast<int>(m.lParam));
            }
        }
        return scrolls;
    }
    // Sends press and release at x = 5, so each click is handled before Click returns.
    void Click(int y) {
        SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
        SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, y));
    }
};

}  // namespace

TEST_F(ScrollWindow, StateChangesReportWhetherTheBarIsNeeded) {
    // SetScrollState returns true only when the bar goes from not needed to needed, or back.
    EXPECT_TRUE(bar.SetScrollState({0, 999, 50, 0, 0}));          // now scrollable
    EXPECT_FALSE(bar.SetScrollState({0, 999, 50, 0, 0}));         // nothing changed
    EXPECT_FALSE(bar.SetScrollState({0, 999, 50, 10, 10}));       // still scrollable
    EXPECT_EQ(SendMessageW(bar.Handle(), SBM_GETPOS, 0, 0), 10);  // as the platform's bar
    EXPECT_TRUE(bar.SetScrollState({0, 40, 50, 0, 0}));           // all rows fit
    EXPECT_EQ(bar.Regions().thumb, 0);
}

TEST_F(ScrollWindow, ClicksPostTheRegionsCodes) {
    bar.SetScrollState({0, 999, 50, 0, 0});
    EXPECT_EQ(bar.Regions().afterThumb, 190);
    Click(5);    // upper arrow
    Click(100);  // below the thumb
    Click(225);  // lower arrow
    // y 20 falls inside the thumb, which spans 15..25.
    Click(20);   // the thumb itself posts nothing
    const std::vector<int> expected = {SB_LINEUP, SB_PAGEDOWN, SB_LINEDOWN};
    EXPECT_EQ(Codes(), expected);
    EXPECT_EQ(bar.PressedRegion(), kRegionNone);

    // At position 500 the before-thumb region is 100 pixels (115..124 is the thumb), so y 50 lies
    // above the thumb.
    bar.SetScrollState({0, 999, 50, 500, 500});
    parent.messages.clear();
    Click(50);  // above the thumb
    EXPECT_EQ(Codes(), std::vector<int>{SB_PAGEUP});
}

TEST_F(ScrollWindow, NothingToScrollPostsNothing) {
    // A page of 50 covers the range 0..10, so every region is zero and no click hits anything.
    bar.SetScrollState({0, 10, 50, 0, 0});
    Click(5);
    Click(100);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ScrollWindow, ThumbDragScrollsTheTargetByRows) {
    bar.SetScrollState({0, 999, 50, 0, 0});  // thumb at 15..25, 5 rows a pixel
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_EQ(bar.PressedRegion(), kRegionThumb);
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 30));    // +10 px: 50 rows
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 30));    // no change
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 24));    // +4 px: 20 rows
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 2000));  // to the end
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 2000));
    // Amounts are in pixels, at ListRowHeight 20 per row, and each is the change since the last
    // one sent. The drag is measured from the press at y 20: +10 px is 50 rows, and +4 px is 20
    // rows, which is -30 from 50. The end is limited to 1000 - 50 = 950 rows, which is 930 more
    // than 20.
    const std::vector<int> expected = {50 * 20, -30 * 20, (950 - 20) * 20};
    EXPECT_EQ(DirectScrolls(), expected);
    EXPECT_TRUE(Codes().empty());                                    // a drag posts no codes
    SendMessageW(bar.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 40));  // released: no more
    EXPECT_EQ(DirectScrolls().size(), 3u);
}

TEST_F(ScrollWindow, HeldArrowRepeatsAfterHalfASecond) {
    bar.SetScrollState({0, 999, 50, 0, 0});
    const DWORD pressed = GetTickCount();
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 225));
    PumpMessages(250);
    // The one-code check runs only if under 450 ms have passed, so a slow pump cannot fail it
    // before the repeat is due.
    if (GetTickCount() - pressed < 450) {
        EXPECT_EQ(Codes().size(), 1u);  // once at once, nothing more yet
    }
    PumpMessages(600);
    const size_t held = Codes().size();
    // About 850 ms held gives the first code plus at least one repeat.
    EXPECT_GE(held, 2u);
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 225));
    PumpMessages(300);
    EXPECT_EQ(Codes().size(), held);  // stopped with the button
    for (int code : Codes()) {
        EXPECT_EQ(code, SB_LINEDOWN);
    }
}

TEST(ScrollPaint, PixelsComeFromTheSkin) {
    LoadDefaultSkin(0, 0);
    const Skin& skin = CurrentSkin();
    RecordingParent parent;
    ASSERT_TRUE(parent.Create(300, 300));
    QorScroll bar;
    const int d = skin.metrics.scrollWidth;
    ASSERT_TRUE(
        bar.Create(parent.Handle(), parent.Handle(), QorScroll::kHorizontal, RECT{0, 0, 200, d}));
    bar.SetScrollState({0, 999, 100, 0, 0});
    Rendering shot(bar.Handle());
    const ScrollRegions& r = bar.Regions();
    // The middle of the left arrow, the track after the thumb, the thumb's middle.
    EXPECT_EQ(shot.Pixel(d / 2, 0), BitmapPixel(skin.bitmaps.scrollArrow[0][0].Get(), d / 2, 0));
    // Three pixels left of the right arrow lies in the track after the thumb, since position 0
    // keeps the thumb near the left.
    EXPECT_EQ(shot.Pixel(200 - d - 3, d / 2),
              BitmapPixel(skin.bitmaps.scrollTrack[0].Get(), 0, d / 2));
    EXPECT_EQ(shot.Pixel(d + r.thumb / 2, d / 2 - 2),
              BitmapPixel(skin.bitmaps.scrollBarMid[0][0].Get(), 0, d / 2 - 2));
}
