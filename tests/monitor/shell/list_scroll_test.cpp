// The two "QorScroll" bars mirroring a list, in real windows: scrolling the
// list by wheel and keys moves the bars (state and the thumb's pixels), the
// bars' thumbs dragged and their tracks clicked scroll the list, and the
// bars show, hide and frame the list as the rows and columns require.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "shell/list/ListScrollBars.h"
#include "shell/list/SkinList.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// The list's control id; the owner hands WM_DRAWITEM to the list only when it carries this id.
constexpr int kListId = 78;
// These are the owner's size and the list's starting size. The framing test expects the list to
// shrink by the bar width d on each side that has a bar.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A list window: the list framed by its bars, cells answered on demand.
class ScrolledOwner : public Wnd {
  public:
    ListScrollBars bars;
    // Null until SetUp attaches the list; a WM_DRAWITEM arriving before then goes to
    // Wnd::OnMessage.
    SkinList* list = nullptr;

    bool Create() {
        return Wnd::RegisterClass(L"QorScrolledOwner") &&
               Wnd::Create(L"QorScrolledOwner", L"scrolled", WS_POPUP | WS_VISIBLE, 0, 0, 0, kWidth,
                           kHeight, nullptr);
    }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
            case WM_NOTIFY: {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT) != 0) {
                    // The list view supplies the pszText buffer. Each cell reads "row-column", so
                    // row 12, column 1 shows "12-1".
                    wsprintfW(info->item.pszText, L"%d-%d", info->item.iItem, info->item.iSubItem);
                }
                *result = 0;
                // Every WM_NOTIFY is answered 0, whether or not it asked for display text.
                return true;
            }
            case WM_DRAWITEM:
                if (list != nullptr && wParam == kListId) {
                    list->DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
                    *result = TRUE;
                    return true;
                }
                break;
            case WM_SIZE: {
                RECT client;
                GetClientRect(hwnd, &client);
                // On every resize the bars are placed over the whole client area, so they follow
                // the window's size.
                bars.Place(client);
                *result = 0;
                return true;
            }
            default:
                break;
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

class ListScrollTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        ASSERT_TRUE(owner.Create());
        // The list starts the owner's size. LVS_OWNERDATA makes rows come from the WM_NOTIFY
        // handler, and LVS_OWNERDRAWFIXED sends each row to WM_DRAWITEM.
        control =
            CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA |
                                LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            0, 0, kWidth, kHeight, owner.Handle(), reinterpret_cast<HMENU>(kListId),
                            GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 200;  // 600 pixels of columns in a 400-pixel window
            column.pszText = const_cast<wchar_t*>(L"列");
            SendMessageW(control, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        // The order matters: the bars need the list's handle, SkinList needs the bars, and
        // owner.list is set after Attach so rows are drawn by an attached list.
        ASSERT_TRUE(owner.bars.Create(owner.Handle(), control));
        list = std::make_unique<SkinList>(owner.bars.Horizontal(), owner.bars.Vertical());
        ASSERT_TRUE(list->Attach(control));
        owner.list = list.get();
        // 1000 rows overflow the 300-pixel height, so both bars start out shown.
        SetRows(1000);
    }

    void SetRows(int rows) {
        list->SetRowCount(rows);
        // Pumping for 150 ms lets messages caused by the change be handled before the test reads
        // positions or pixels.
        PumpMessages(150);
    }
    int Top() const { return static_cast<int>(SendMessageW(control, LVM_GETTOPINDEX, 0, 0)); }
    int PerPage() const {
        return static_cast<int>(SendMessageW(control, LVM_GETCOUNTPERPAGE, 0, 0));
    }
    // The list control's own horizontal position is in pixels, which the tests compare with the
    // horizontal bar's state.
    int HorizontalPosition() const {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_POS;
        GetScrollInfo(control, SB_HORZ, &info);
        return info.nPos;
    }
    QorScroll& Vertical() { return *owner.bars.Vertical(); }
    QorScroll& Horizontal() { return *owner.bars.Horizontal(); }

    // The vertical bar as drawn: the thumb where its regions say (not the
    // track's tile there), the track's tile away from it.
    void ExpectThumbDrawnWhereTheStateSays() {
        const Skin& skin = CurrentSkin();
        const int d = skin.metrics.scrollWidth;
        const ScrollRegions& r = Vertical().Regions();
        ASSERT_GT(r.thumb, 0);
        Rendering shot(Vertical().Handle());
        HBITMAP track = skin.bitmaps.scrollTrack[1].Get();
        const SIZE tile = BitmapSize(track);
        ASSERT_GT(tile.cy, 0);
        // The track tile repeats down the bar, so y is taken modulo the tile height. Column d / 2
        // - 2 is probed on both the shot and the tile.
        auto trackPixel = [&](int y) { return BitmapPixel(track, d / 2 - 2, y % tile.cy); };
        // The thumb's middle is the first arrow, then the gap above the thumb, then half the
        // thumb; for example 16 + 0 + 40 / 2 = 36.
        const int thumbMiddle = r.firstArrow + r.beforeThumb + r.thumb / 2;
        EXPECT_NE(shot.Pixel(d / 2 - 2, thumbMiddle), trackPixel(thumbMiddle))
            << "no thumb at " << thumbMiddle;
        // Probing the middle of the larger gap keeps the point on bare track. For example, gaps of
        // 0 above and 200 below with a 40-pixel thumb after a 16-pixel arrow give 16 + 0 + 40 +
        // 100 = 156.
        const int away = r.beforeThumb > r.afterThumb
                             ? r.firstArrow + r.beforeThumb / 2
                             : r.firstArrow + r.beforeThumb + r.thumb + r.afterThumb / 2;
        EXPECT_EQ(shot.Pixel(d / 2 - 2, away), trackPixel(away)) << "track at " << away;
    }

    // The press, move and release are sent synchronously in the bar's client coordinates, then the
    // pump lets the list catch up.
    void Drag(QorScroll& bar, POINT from, POINT to) {
        SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessageW(bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
        PumpMessages(150);
    }

    ScrolledOwner owner;
    HWND control = nullptr;
    std::unique_ptr<SkinList> list;
};

}  // namespace

TEST_F(ListScrollTest, BarsFrameTheListWhileItCannotShowEverything) {
    const int d = CurrentSkin().metrics.scrollWidth;
    EXPECT_TRUE(IsWindowVisible(Vertical().Handle()));
    EXPECT_TRUE(IsWindowVisible(Horizontal().Handle()));
    EXPECT_TRUE(IsWindowVisible(owner.bars.Corner().Handle()));
    RECT listRect;
    GetClientRect(control, &listRect);
    EXPECT_EQ(listRect.right, kWidth - d);
    EXPECT_EQ(listRect.bottom, kHeight - d);
    RECT bar;
    GetWindowRect(Vertical().Handle(), &bar);
    EXPECT_EQ(bar.left, kWidth - d);
    EXPECT_EQ(bar.bottom - bar.top, kHeight - d);
    // The vertical bar mirrors the rows: the whole count, a page, at the top.
    EXPECT_EQ(Vertical().State().maximum, 999);
    EXPECT_EQ(Vertical().State().page, PerPage());
    EXPECT_EQ(Vertical().State().position, 0);
    EXPECT_EQ(Vertical().Regions().beforeThumb, 0);
    ExpectThumbDrawnWhereTheStateSays();

    // Everything fits: the bars go and the list takes the whole window.
    SetRows(3);
    // Three columns of 50 make 150 pixels, which fits in 400, so neither bar is needed.
    SendMessageW(control, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(50, 0));
    SendMessageW(control, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(50, 0));
    SendMessageW(control, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(50, 0));
    PumpMessages(150);
    EXPECT_FALSE(IsWindowVisible(Vertical().Handle()));
    EXPECT_FALSE(IsWindowVisible(Horizontal().Handle()));
    EXPECT_FALSE(IsWindowVisible(owner.bars.Corner().Handle()));
    GetClientRect(control, &listRect);
    EXPECT_EQ(listRect.right, kWidth);
    EXPECT_EQ(listRect.bottom, kHeight);
}

TEST_F(ListScrollTest, WheelAndKeysMoveTheBar) {
    POINT centre = {100, 100};
    ClientToScreen(control, &centre);
    // A negative delta of three notches scrolls down. The WORD cast keeps the value within the
    // high word of wParam, and the wheel's lParam is in screen coordinates, hence ClientToScreen.
    SendMessageW(control, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA * 3)),
                 MAKELPARAM(centre.x, centre.y));
    PumpMessages(150);
    const int wheeled = Top();
    ASSERT_GT(wheeled, 0);
    EXPECT_EQ(Vertical().State().position, wheeled);
    EXPECT_GT(Vertical().Regions().beforeThumb, 0);
    ExpectThumbDrawnWhereTheStateSays();

    // End: the last page; the thumb at the bottom of the track.
    SetFocus(control);
    SendMessageW(control, WM_KEYDOWN, VK_END, 0);
    SendMessageW(control, WM_KEYUP, VK_END, 0);
    PumpMessages(150);
    // End leaves the last full page showing, so the top row is 1000 - PerPage().
    EXPECT_EQ(Top(), 1000 - PerPage());
    EXPECT_EQ(Vertical().State().position, Top());
    EXPECT_EQ(Vertical().Regions().afterThumb, 0);
    ExpectThumbDrawnWhereTheStateSays();

    // Page up from the end (the first press goes to the page's top row,
    // the second scrolls): the bar follows.
    for (int press = 0; press < 2; ++press) {
        SendMessageW(control, WM_KEYDOWN, VK_PRIOR, 0);
        SendMessageW(control, WM_KEYUP, VK_PRIOR, 0);
    }
    PumpMessages(150);
    EXPECT_LT(Top(), 1000 - PerPage());
    EXPECT_EQ(Vertical().State().position, Top());

    // Home: back at the top.
    SendMessageW(control, WM_KEYDOWN, VK_HOME, 0);
    SendMessageW(control, WM_KEYUP, VK_HOME, 0);
    PumpMessages(150);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Vertical().State().position, 0);
    EXPECT_EQ(Vertical().Regions().beforeThumb, 0);
}

TEST_F(ListScrollTest, DraggingTheThumbScrollsTheList) {
    const int d = CurrentSkin().metrics.scrollWidth;
    const ScrollRegions r = Vertical().Regions();
    const ScrollState state = Vertical().State();
    // At the top the gap above the thumb is 0, so the thumb starts right after the first arrow.
    const int grab = r.firstArrow + r.thumb / 2;
    const int moved = 60;
    Drag(Vertical(), {d / 2, grab}, {d / 2, grab + moved});
    // The expected row comes from ThumbDragDelta, fed the state and regions captured before the
    // drag, so the list must land where the bar's own arithmetic says.
    const int expected = ThumbDragDelta(state, r, 0, moved);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(Top(), expected);
    EXPECT_EQ(Vertical().State().position, expected);
    // After the button is released, no region may stay pressed.
    EXPECT_EQ(Vertical().PressedRegion(), kRegionNone);
    ExpectThumbDrawnWhereTheStateSays();

    // Dragged far below the bar: the last page, not beyond.
    const ScrollRegions now = Vertical().Regions();
    const int thumb = now.firstArrow + now.beforeThumb + now.thumb / 2;
    // Dragging 5000 pixels is far past the bar's end; the position must clamp to the last page.
    Drag(Vertical(), {d / 2, thumb}, {d / 2, thumb + 5000});
    EXPECT_EQ(Top(), 1000 - PerPage());
    EXPECT_EQ(Vertical().State().position, Top());

    // The horizontal thumb scrolls the columns by pixels.
    const ScrollRegions h = Horizontal().Regions();
    ASSERT_GT(h.thumb, 0);
    const int start = h.firstArrow + h.thumb / 2;
    // The horizontal thumb is moved 40 pixels right from its middle.
    Drag(Horizontal(), {start, d / 2}, {start + 40, d / 2});
    EXPECT_GT(HorizontalPosition(), 0);
    EXPECT_EQ(Horizontal().State().position, HorizontalPosition());
}

TEST_F(ListScrollTest, ClicksOnTheBarScrollTheList) {
    const int d = CurrentSkin().metrics.scrollWidth;
    RECT bar;
    GetClientRect(Vertical().Handle(), &bar);
    // Below the thumb: a page down.
    const ScrollRegions r = Vertical().Regions();
    // This probes the middle of the gap below the thumb. At the top, a click there moves down
    // exactly one page.
    const int below = r.firstArrow + r.beforeThumb + r.thumb + r.afterThumb / 2;
    SendMessageW(Vertical().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d / 2, below));
    SendMessageW(Vertical().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(d / 2, below));
    PumpMessages(150);
    EXPECT_EQ(Top(), PerPage());
    EXPECT_EQ(Vertical().State().position, PerPage());
    // The lower arrow: one row more.
    SendMessageW(Vertical().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(d / 2, bar.bottom - d / 2));
    SendMessageW(Vertical().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(d / 2, bar.bottom - d / 2));
    PumpMessages(150);
    // bar.bottom - d / 2 is the middle of the bar's last d pixels, so one click there moves one
    // row.
    EXPECT_EQ(Top(), PerPage() + 1);
    EXPECT_EQ(Vertical().State().position, PerPage() + 1);
}

TEST_F(ListScrollTest, ARowBroughtIntoViewMovesTheBar) {
    // FALSE asks for row 500 to be shown in full, which must scroll the list away from the top.
    SendMessageW(control, LVM_ENSUREVISIBLE, 500, FALSE);
    PumpMessages(150);
    ASSERT_GT(Top(), 0);
    EXPECT_EQ(Vertical().State().position, Top());
    // Focusing a row far away (as a window re-selecting its account does).
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Row 10 is selected and focused while the view is near row 500; whatever top row the list
    // ends on, the bar must match it.
    SendMessageW(control, LVM_SETITEMSTATE, 10, reinterpret_cast<LPARAM>(&state));
    PumpMessages(150);
    EXPECT_EQ(Vertical().State().position, Top());
}
