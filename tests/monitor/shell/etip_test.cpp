// The tooltip: its size by the text, its fixed colours, clicks passed on to
// the owner, hiding on hover, re-parenting and the empty text.
#include "shell/controls/ETip.h"

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "shell/skin/Skin.h"

namespace {

class ClickOwner : public RecordingParent {
  public:
    std::vector<POINT> clicks;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_LBUTTONDOWN) {
            clicks.push_back(
                POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        }
        return RecordingParent::OnMessage(message, wParam, lParam, result);
    }
};

SIZE WindowSize(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

TEST(ETipTest, SizedByItsTextAndDrawnInFixedColours) {
    LoadDefaultSkin(0, 0);
    ClickOwner owner;
    ASSERT_TRUE(owner.Create(400, 200));
    ETip tip;
    tip.ShowTip(POINT{10, 20}, L"上期所: 正在交易", owner.Handle(), false);
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(GetParent(tip.Handle()), owner.Handle());
    WindowDc screen(nullptr);
    SelectObjectScope font(screen.Get(), CurrentSkin().text.Get());
    SIZE text = {};
    GetTextExtentPoint32W(screen.Get(), L"上期所: 正在交易", 9, &text);
    const SIZE one = WindowSize(tip.Handle());
    EXPECT_EQ(one.cx, text.cx + 5);
    EXPECT_EQ(one.cy, CurrentSkin().metrics.listRowHeight - 6 + 5);

    Rendering shot(tip.Handle());
    EXPECT_EQ(shot.Pixel(0, 0), RGB(0, 0, 0));                 // frame
    EXPECT_EQ(shot.Pixel(1, one.cy / 2), RGB(255, 255, 231));  // light yellow

    // Several lines: the widest line and the sum of the line heights.
    tip.ShowTip(POINT{10, 20}, L"开仓\n上期所: 正在交易", owner.Handle(), false, ETip::kLines);
    const SIZE lines = WindowSize(tip.Handle());
    EXPECT_EQ(lines.cx, text.cx + 5);
    EXPECT_EQ(lines.cy, 2 * text.cy + 5);

    tip.ShowTip(POINT{10, 20}, L"", owner.Handle(), false);
    EXPECT_FALSE(tip.Visible());
}

TEST(ETipTest, NeverSwallowsAClickAndHidesOnHover) {
    LoadDefaultSkin(0, 0);
    ClickOwner owner;
    ClickOwner other;
    ASSERT_TRUE(owner.Create(400, 200));
    ASSERT_TRUE(other.Create(400, 200));
    ETip tip;
    tip.ShowTip(POINT{30, 40}, L"提示", owner.Handle(), true);
    SendMessageW(tip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    PumpMessages(20);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].x, 32);  // in the owner's coordinates
    EXPECT_EQ(owner.clicks[0].y, 43);
    SendMessageW(tip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 3));
    EXPECT_FALSE(tip.Visible());

    // Another owner: the same tip moves over.
    tip.ShowTip(POINT{5, 5}, L"提示", other.Handle(), false);
    EXPECT_EQ(GetParent(tip.Handle()), other.Handle());
    SendMessageW(tip.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 3));
    EXPECT_TRUE(tip.Visible());  // not hide-on-hover this time
}
