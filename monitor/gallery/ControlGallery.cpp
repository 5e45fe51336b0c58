// The control gallery: every custom and skinned control of Kestrel in every
// state, in one skin. Its screenshots in docs/ show what the program looks
// like.   ControlGallery.exe [FONT_SET COLOUR]   (Escape closes it)
#include <windows.h>
// clang-format off
#include <commctrl.h>
// clang-format on

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "shell/controls/ETip.h"
#include "shell/controls/MenuHook.h"
#include "shell/controls/QorScroll.h"
#include "shell/controls/QorStatusBar.h"
#include "shell/controls/QorTabSet.h"
#include "shell/controls/SkinnedButton.h"
#include "shell/controls/SkinnedCheck.h"
#include "shell/controls/SkinnedCombo.h"
#include "shell/controls/SkinnedEdit.h"
#include "shell/controls/SkinnedListBox.h"
#include "shell/controls/SkinnedSpin.h"
#include "shell/list/RowPainter.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "shell/win/DoubleBuffer.h"
#include "shell/win/Wnd.h"

namespace {

// The client area is fixed at kWidth by kHeight. wWinMain sizes the frame around it, and every
// layout and paint rectangle is computed from these constants, not from the real client rectangle.
constexpr int kWidth = 1040;
constexpr int kHeight = 660;
// The list pane spans x 0 to 640, and PaintAll fills a 4 px splitter from 640 to 644. The right
// column at kSide therefore starts 24 px past the splitter.
constexpr int kListWidth = 640;
constexpr int kSide = 668;  // left edge of the right column

// Child ids start at 100 and follow in order. WM_DRAWITEM tells the three tab sets apart by these
// ids and leaves every other id to draw itself.
enum ControlId {
    kTopTabs = 100,
    kInnerTabs,
    kPageTabs,
    kEdit,
    kSpin,
    kCombo,
    kServerList,
    kOrderButton,
    kCancelButton,
    kLockCheck,
    kOpenRadio,
    kCloseRadio,
};

// A market afternoon: one clock about to leave its period, one in it, one at lunch.
class SampleStatus : public StatusSource {
  public:
    // Only four entries exist, so k must be 0 to 3; nothing here checks it.
    int32_t ExchangeClock(int k) const override {
        static const int32_t clocks[4] = {145952, 145952, 113512, 101500};
        return clocks[k];
    }
    // The second argument is ignored; the answer depends only on the clock index.
    bool InTradingPeriod(int k, bool) const override { return k != 2; }
    bool PeriodEndsSoon(int k) const override { return k == 0; }
    int32_t TradeConnectionState() const override { return 0; }
    int32_t QuoteConnectionState() const override { return -1; }
};

// cells follow the kColumns order. buy, offset and profit change no text; they only choose the
// inks of columns 1, 2 and 6 in PaintList.
struct SampleRow {
    const wchar_t* cells[8];
    bool buy;
    int offset;  // 0 open, 1 close, 2 close today
    int profit;  // sign of the profit column
};

// Eight data rows for the nine bands PaintList draws, so the ninth band stays empty.
const SampleRow kRows[] = {
    {{L"rb2405", L"买", L"开仓", L"3521", L"5", L"全部成交", L"+1,250.00", L"09:31:05"},
     true,
     0,
     1},
    {{L"ag2406", L"卖", L"平今", L"6128", L"2", L"部分成交", L"-360.00", L"10:02:47"},
     false,
     2,
     -1},
    {{L"IF2403", L"买", L"开仓", L"3562.4", L"1", L"未成交", L"+4,080.00", L"10:15:00"},
     true,
     0,
     1},
    {{L"m2405", L"卖", L"平仓", L"3318", L"10", L"全部成交", L"-1,100.00", L"11:20:33"},
     false,
     1,
     -1},
    {{L"cu2404", L"买", L"平仓", L"69870", L"1", L"已撤单", L"+2,575.00", L"13:45:12"}, true, 1, 1},
    {{L"SR405", L"卖", L"开仓", L"6452", L"8", L"全部成交", L"+640.00", L"14:02:09"}, false, 0, 1},
    {{L"i2405", L"买", L"开仓", L"968.5", L"4", L"部分成交", L"-1,800.00", L"14:28:41"},
     true,
     0,
     -1},
    {{L"TA405", L"卖", L"平今", L"5936", L"6", L"未成交", L"+930.00", L"14:51:18"}, false, 2, 1},
};
const wchar_t* kColumns[8] = {L"合约", L"买卖", L"开平", L"价格",
                              L"手数", L"状态", L"盈亏", L"时间"};
// The widths add up to 594 px, laid out from the pane's left edge. Any width of the pane left past
// the last column gets only the row band.
const int kColumnWidths[8] = {84, 52, 56, 82, 52, 84, 100, 84};

// cells follow the kQuoteColumns order. A change of zero leaves columns 1 to 5 in the look's
// default ink.
struct QuoteRow {
    const wchar_t* cells[7];
    int change;  // sign of the change
};

const QuoteRow kQuotes[] = {
    {{L"rb2405", L"3521", L"+18", L"+0.51%", L"3520", L"3521", L"1,284,502"}, 1},
    {{L"m2405", L"3318", L"-16", L"-0.48%", L"3317", L"3318", L"986,120"}, -1},
    {{L"IF2403", L"3562.4", L"+41.2", L"+1.17%", L"3562.0", L"3562.6", L"88,415"}, 1},
    {{L"au2406", L"478.62", L"+2.10", L"+0.44%", L"478.60", L"478.64", L"201,377"}, 1},
    {{L"TA405", L"5936", L"-22", L"-0.37%", L"5934", L"5936", L"702,645"}, -1},
    {{L"SR405", L"6452", L"0", L"0.00%", L"6451", L"6452", L"310,298"}, 0},
    {{L"i2405", L"968.5", L"-7.5", L"-0.77%", L"968.0", L"968.5", L"415,932"}, -1},
    {{L"cu2404", L"69870", L"+450", L"+0.65%", L"69860", L"69870", L"96,204"}, 1},
};
const wchar_t* kQuoteColumns[7] = {L"合约", L"最新", L"涨跌", L"涨幅", L"买价", L"卖价", L"成交量"};
// These widths add up to 604 px, inside the 640 px quote pane.
const int kQuoteWidths[7] = {84, 84, 76, 80, 84, 84, 112};
// The cell that flashes: the third quote's last price.
constexpr int kFlashRow = 2;
constexpr int kFlashColumn = 1;

// A fixed-size window with real child controls attached to their skinned wrappers in the right
// column. Next to them it shows painted-only samples (list rows, button, check and spin states, a
// menu) drawn straight into the paint buffer.
class GalleryWindow : public Wnd {
  public:
    // Kept as a member so the string passed to Create stays alive through the call.
    std::wstring title;

  protected:
    bool OnCreate() override;
    bool OnPaint() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Posting the quit message ends wWinMain's message loop when the window is closed through its
    // frame.
    void OnDestroy() override { PostQuitMessage(0); }

  private:
    HWND Child(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h,
               int id);
    void PaintAll(HDC dc);
    void PaintList(HDC dc, const RECT& area);
    void PaintQuotes(HDC dc, const RECT& area);
    void PaintSamples(HDC dc);
    void PaintMenuSample(HDC dc, int x, int y);
    void Label(HDC dc, int x, int y, const wchar_t* text);
    // Used both by OnCreate, to place the scroll bars and inner tabs, and by PaintAll, to place
    // the list and quote panes, so both always agree.
    int ListBottom() const;

    SampleStatus status_;
    // One tooltip, shared by the status bar (which receives its address) and the list-cell tip
    // shown in OnCreate.
    ETip tip_;
    QorTabSet topTabs_, innerTabs_, pageTabs_;
    QorScroll vertical_, horizontal_, corner_;
    QorStatusBar statusBar_;
    SkinnedEdit edit_;
    SkinnedSpin spin_;
    SkinnedCombo combo_;
    SkinnedListBox servers_;
    SkinnedButton order_, cancel_;
    SkinnedCheck lock_, open_, close_;
    // Height of the status bar bitmap, set first in OnCreate. The bottom tabs, the status bar, the
    // splitter and the quote pane all end at kHeight minus this value.
    int bottomBar_ = 0;
};

HWND GalleryWindow::Child(const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y,
                          int w, int h, int id) {
    HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    // FALSE asks the control not to redraw at once; it paints when first shown.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(CurrentSkin().text.Get()), FALSE);
    return child;
}

int GalleryWindow::ListBottom() const {
    const SkinMetrics& m = CurrentSkin().metrics;
    // Top tabs, one small header row, nine list rows and the scroll bar's thickness. With, say,
    // tabs of 24, a header of 20, rows of 22 and a scroll bar of 16, this is 24 + 20 + 198 + 16 =
    // 258.
    return m.topTabHeight + m.listRowHeightSmall + 9 * m.listRowHeight + m.scrollWidth;
}

bool GalleryWindow::OnCreate() {
    const Skin& skin = CurrentSkin();
    const SkinMetrics& m = skin.metrics;
    const int d = m.scrollWidth;
    // This must come before barTop and before any paint, as both read bottomBar_.
    bottomBar_ = BitmapSize(skin.bitmaps.statusBar.Get()).cy;

    topTabs_.Create(hwnd, kTopTabs, RECT{0, 0, kListWidth, m.topTabHeight});
    topTabs_.SetMargin(6);
    for (const wchar_t* caption : {L"委托记录", L"成交明细", L"持仓", L"资金"}) {
        topTabs_.AddItem(caption);
    }
    // One tab is selected and another is hot, so both looks show at once; the inner and page tabs
    // repeat the pattern.
    topTabs_.Select(0, false);
    topTabs_.SetHot(2);

    const int listTop = m.topTabHeight;
    const int listBottom = ListBottom();
    // The vertical bar stops d short of listBottom and the horizontal bar d short of kListWidth,
    // leaving the d by d square for corner_.
    vertical_.Create(hwnd, hwnd, QorScroll::kVertical,
                     RECT{kListWidth - d, listTop, kListWidth, listBottom - d});
    vertical_.SetScrollState({0, 199, 9, 40, 40});
    horizontal_.Create(hwnd, hwnd, QorScroll::kHorizontal,
                       RECT{0, listBottom - d, kListWidth - d, listBottom});
    horizontal_.SetScrollState({0, 899, 600, 0, 0});
    corner_.Create(hwnd, hwnd, QorScroll::kCorner,
                   RECT{kListWidth - d, listBottom - d, kListWidth, listBottom});

    // The inner tabs sit directly under the list's horizontal bar, and PaintAll starts the quote
    // pane at their bottom edge.
    innerTabs_.Create(hwnd, kInnerTabs,
                      RECT{0, listBottom, kListWidth, listBottom + m.bottomTabHeight});
    innerTabs_.SetMargin(4);
    for (const wchar_t* caption : {L"全部", L"挂单", L"已成交", L"已撤单"}) {
        innerTabs_.AddItem(caption);
    }
    innerTabs_.Select(1, false);
    innerTabs_.SetHot(3);

    // The page tabs take x 0 to 420 of the bottom strip, and the status bar takes the rest up to
    // kWidth.
    const int barTop = kHeight - bottomBar_;
    pageTabs_.Create(hwnd, kPageTabs, RECT{0, barTop, 420, kHeight});
    for (const wchar_t* caption : {L"页面列表", L"监控", L"交易", L"风控"}) {
        pageTabs_.AddItem(caption);
    }
    pageTabs_.Select(1, false);
    pageTabs_.SetHot(2);
    // The status bar keeps pointers to status_ and tip_, both members of this window, so they
    // outlive nothing they point to.
    statusBar_.Create(hwnd, RECT{420, barTop, kWidth, kHeight}, &status_, &tip_);

    // Real controls of the right column.
    const int row = m.listRowHeight;
    // Same starting y as PaintSamples, so its labels line up. The 勾选 label at y + 2 * row + 27
    // sits 3 px below the check boxes placed after y += 2 * row + 24.
    int y = m.topTabHeight + 12;
    edit_.Attach(Child(L"EDIT", L"3521.0", ES_AUTOHSCROLL, kSide + 60, y, 120, row, kEdit),
                 kEditDecimal);
    // The spin sits 2 px past the edit's right edge (60 + 120 = 180).
    HWND spin = Child(UPDOWN_CLASSW, L"", 0, kSide + 182, y, 16, row, kSpin);
    spin_.Attach(spin);
    // For a drop-down list, the 200 px height is the height of the open list, not of the closed
    // box.
    HWND combo = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, kSide + 60, y + row + 10,
                       138, 200, kCombo);
    for (const wchar_t* item : {L"验证码", L"动态密码"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    combo_.Attach(combo);
    // LBS_NOINTEGRALHEIGHT keeps the exact 2 * row + 10 height instead of shrinking it to whole
    // items.
    HWND list = Child(L"LISTBOX", L"", WS_BORDER | LBS_NOINTEGRALHEIGHT, kSide + 214, y, 148,
                      2 * row + 10, kServerList);
    for (const wchar_t* item : {L"上海电信 主站", L"北京联通 备用", L"深圳移动 测试"}) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    servers_.Attach(list);
    y += 2 * row + 24;
    lock_.Attach(Child(L"BUTTON", L"锁定", BS_AUTOCHECKBOX, kSide + 60, y, 70, row, kLockCheck));
    SendMessageW(lock_.Handle(), BM_SETCHECK, BST_CHECKED, 0);
    // WS_GROUP starts a new group at 开仓, so the two auto radio buttons clear each other without
    // touching the check box before them.
    open_.Attach(Child(L"BUTTON", L"开仓", BS_AUTORADIOBUTTON | WS_GROUP, kSide + 134, y, 70, row,
                       kOpenRadio));
    close_.Attach(
        Child(L"BUTTON", L"平仓", BS_AUTORADIOBUTTON, kSide + 208, y, 70, row, kCloseRadio));
    SendMessageW(open_.Handle(), BM_SETCHECK, BST_CHECKED, 0);
    y += row + 8;
    // The push buttons are as tall as the skin's button bitmap; PaintSamples uses the same height
    // for its state faces.
    const int buttonHeight = BitmapSize(skin.bitmaps.hButton[0].Get()).cy;
    order_.Attach(
        Child(L"BUTTON", L"下单", BS_DEFPUSHBUTTON, kSide + 60, y, 96, buttonHeight, kOrderButton));
    cancel_.Attach(
        Child(L"BUTTON", L"撤单", BS_PUSHBUTTON, kSide + 166, y, 96, buttonHeight, kCancelButton));

    // A cell's tooltip over the list.
    const int tipRow = listTop + m.listRowHeightSmall + 3 * m.listRowHeight;
    tip_.ShowTip(POINT{150, tipRow + m.listRowHeight - 2}, L"豆粕2405  最新 3318  涨跌 -0.48%",
                 hwnd, false);
    return true;
}

// Draws a section caption in the skin's small bold font and header colour, on a transparent
// background.
void GalleryWindow::Label(HDC dc, int x, int y, const wchar_t* text) {
    const Skin& skin = CurrentSkin();
    SelectObjectScope font(dc, skin.boldTextSmall.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, skin.colours.headerText);
    TextOutW(dc, x, y, text, static_cast<int>(wcslen(text)));
}

void GalleryWindow::PaintList(HDC dc, const RECT& area) {
    const Skin& skin = CurrentSkin();
    const SkinColours& c = skin.colours;
    const SkinMetrics& m = skin.metrics;
    RECT header = {area.left, area.top, area.right, area.top + m.listRowHeightSmall};
    TileBitmap(dc, skin.bitmaps.listHeader.Get(), header);
    SetBkMode(dc, TRANSPARENT);
    Pen separator(CreatePen(PS_SOLID, 1, c.headerCol));
    int x = area.left;
    for (int col = 0; col < 8; ++col) {
        RECT cell = {x + 6, header.top, x + kColumnWidths[col] - 6, header.bottom};
        SelectObjectScope font(dc, skin.textSmall.Get());
        SetTextColor(dc, c.headerText);
        // Columns 3, 4, 6 and 7 (price, lots, profit, time) are right-aligned and the rest, status
        // included, left-aligned. The cells below use the same rule, so captions and values line
        // up.
        DrawTextW(dc, kColumns[col], -1, &cell,
                  (col >= 3 && col != 5 ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        x += kColumnWidths[col];
        // x has already moved past the column, so the separator falls on the column's last pixel,
        // inset 5 px from the header's top and bottom.
        SelectObjectScope pen(dc, separator.Get());
        MoveToEx(dc, x - 1, header.top + 5, nullptr);
        LineTo(dc, x - 1, header.bottom - 5);
    }
    // The rows through the lists' own painter, as the windows draw them.
    const RowLook look = ListRowLook(skin, skin.text.Get());
    SelectObjectScope keepFont(dc, look.regular);
    int y = header.bottom;
    // Nine bands match ListBottom's nine rows. The band is painted before the data check, so the
    // empty ninth row still gets its background.
    for (int r = 0; r < 9; ++r, y += m.listRowHeight) {
        RowState state;
        state.row = r;
        // Row 2 is selected, showing the selection look among normal rows.
        state.selected = r == 2;
        state.focused = true;
        PaintRowBand(dc, look, RECT{area.left, y, area.right, y + m.listRowHeight}, state);
        if (r >= 8) {
            continue;  // an empty row below the data
        }
        const SampleRow& row = kRows[r];
        x = area.left;
        for (int col = 0; col < 8; ++col) {
            CellStyle style;
            if (col == 1) {
                style.ink = row.buy ? c.buy : c.sell;
                style.bold = true;
            } else if (col == 2) {
                // An offset of 0 means open, 1 means close, and anything else means close today.
                style.ink = row.offset == 0 ? c.open : row.offset == 1 ? c.close : c.closeToday;
            } else if (col == 6) {
                // A zero profit would take the sell ink; no sample row has one.
                style.ink = row.profit > 0 ? c.buy : c.sell;
            } else if (col == 0) {
                style.ink = c.listTextBlue;
            }
            PaintRowCell(dc, look, RECT{x, y, x + kColumnWidths[col], y + m.listRowHeight}, col,
                         state, row.cells[col], col >= 3 && col != 5 ? DT_RIGHT : DT_LEFT, style);
            x += kColumnWidths[col];
        }
    }
}

void GalleryWindow::PaintQuotes(HDC dc, const RECT& area) {
    const Skin& skin = CurrentSkin();
    const SkinColours& c = skin.colours;
    const SkinMetrics& m = skin.metrics;
    // The whole pane is filled first, because the last band may be clipped short and the columns
    // stop at 604 px.
    Brush back(CreateSolidBrush(c.listBgB));
    FillRect(dc, &area, back.Get());
    RECT header = {area.left, area.top, area.right, area.top + m.listRowHeightSmall};
    TileBitmap(dc, skin.bitmaps.listHeaderB.Get(), header);
    SetBkMode(dc, TRANSPARENT);
    Pen separator(CreatePen(PS_SOLID, 1, c.headerColB));
    // Column 3 gets a bold caption with an arrow and is passed to every row as the tinted column.
    const int sorted = 3;  // sorted by change, descending
    int x = area.left;
    for (int col = 0; col < 7; ++col) {
        RECT cell = {x + 6, header.top, x + kQuoteWidths[col] - 6, header.bottom};
        SelectObjectScope font(dc, col == sorted ? skin.boldTextSmall.Get() : skin.textSmall.Get());
        SetTextColor(dc, c.headerTextB);
        DrawTextW(dc, col == sorted ? L"涨幅 ▼" : kQuoteColumns[col], -1, &cell,
                  (col == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
        x += kQuoteWidths[col];
        SelectObjectScope pen(dc, separator.Get());
        MoveToEx(dc, x - 1, header.top + 5, nullptr);
        LineTo(dc, x - 1, header.bottom - 5);
    }
    // The rows through the lists' own painter in the quotes' look: the sort
    // column tinted, one price flashing as a quote that just changed.
    const RowLook look = QuoteRowLook(skin, skin.text.Get());
    SelectObjectScope keepFont(dc, look.regular);
    int y = header.bottom;
    // Bands repeat until the pane's bottom instead of a fixed count, since the pane's height comes
    // from the skin. With, say, a 180 px body and 22 px rows, eight bands take 176 px and a ninth
    // is clipped to 4 px.
    for (int r = 0; y < area.bottom; ++r, y += m.listRowHeight) {
        RowState state;
        state.row = r;
        state.selected = r == 3;
        state.focused = true;
        state.tintedColumn = sorted;
        state.tintRed = true;
        // Clips the last band and its cells to the pane.
        const int bottom = std::min<int>(y + m.listRowHeight, area.bottom);
        PaintRowBand(dc, look, RECT{area.left, y, area.right, bottom}, state);
        if (r >= 8) {
            continue;
        }
        const QuoteRow& quote = kQuotes[r];
        x = area.left;
        for (int col = 0; col < 7; ++col) {
            CellStyle style;
            if (col == 0) {
                style.ink = c.listTextBlueB;
            } else if (col <= 5 && quote.change != 0) {
                style.ink = quote.change > 0 ? c.buyB : c.sellB;
            }
            style.bold = col == 1;
            // Set after the sign-based ink, so the flash colours win in that one cell.
            if (r == kFlashRow && col == kFlashColumn) {
                style.fill = c.flashBackGround;
                style.ink = c.flashText;
            }
            // Single cells showing the light inks: the last row's bid price and the second row's
            // ask price.
            if (r == 7 && col == 4) {
                style.ink = c.buyLightB;
            }
            if (r == 1 && col == 5) {
                style.ink = c.sellLightB;
            }
            PaintRowCell(dc, look, RECT{x, y, x + kQuoteWidths[col], bottom}, col, state,
                         quote.cells[col], col == 0 ? DT_LEFT : DT_RIGHT, style);
            x += kQuoteWidths[col];
        }
    }
}

// Paints a context menu by hand, 128 px wide. Each item takes a row, and each nullptr entry is a 7
// px separator.
void GalleryWindow::PaintMenuSample(HDC dc, int x, int y) {
    const Skin& skin = CurrentSkin();
    const int row = skin.metrics.listRowHeight;
    const wchar_t* items[] = {L"顶部",     L"底部", nullptr,     L"向上翻页",
                              L"向下翻页", nullptr, L"向上滚动", L"向下滚动"};
    const int width = 128;
    int height = 6;
    for (const wchar_t* item : items) {
        // With six items and two separators the height is 6 + 6 * row + 14, for example 152 with
        // 22 px rows.
        height += item != nullptr ? row : 7;
    }
    POINT origin;
    // PaintMenuFrame draws at the origin, so the viewport is moved to (x, y) for it. It is put
    // back before the items, which use absolute coordinates.
    SetViewportOrgEx(dc, x, y, &origin);
    PaintMenuFrame(dc, width, height);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    int top = y + 3;
    SelectObjectScope font(dc, skin.text.Get());
    SetBkMode(dc, TRANSPARENT);
    int index = 0;
    for (const wchar_t* item : items) {
        if (item == nullptr) {
            Pen pen(CreatePen(PS_SOLID, 1, RGB(0xdd, 0xdd, 0xdd)));
            SelectObjectScope select(dc, pen.Get());
            MoveToEx(dc, x + 14, top + 3, nullptr);
            LineTo(dc, x + width - 4, top + 3);
            top += 7;
            continue;
        }
        RECT line = {x + 10, top, x + width - 3, top + row};
        // index counts items only, not separators, so 3 is 向下翻页.
        if (index == 3) {  // the highlighted item
            Brush highlight(CreateSolidBrush(skin.colours.menuSideBarDark));
            FillRect(dc, &line, highlight.Get());
            SetTextColor(dc, RGB(255, 255, 255));
        } else {
            SetTextColor(dc, RGB(0x20, 0x20, 0x20));
        }
        RECT text = {line.left + 16, line.top, line.right, line.bottom};
        DrawTextW(dc, item, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        top += row;
        ++index;
    }
}

void GalleryWindow::PaintSamples(HDC dc) {
    const Skin& skin = CurrentSkin();
    const SkinBitmaps& b = skin.bitmaps;
    const SkinMetrics& m = skin.metrics;
    const int row = m.listRowHeight;
    int y = m.topTabHeight + 12;
    Label(dc, kSide, y + 3, L"输入");
    Label(dc, kSide, y + 2 * row + 27, L"勾选");
    // The 按钮 label's y is computed from the metrics, not carried over from OnCreate's running y.
    y = m.topTabHeight + 12 + 3 * row + 40;
    Label(dc, kSide, y + 4, L"按钮");
    y += BitmapSize(b.hButton[0].Get()).cy + 14;

    // Every state of every bitmap-drawn control.
    const wchar_t* states[5] = {L"正常", L"悬停", L"按下", L"禁用", L"默认"};
    const int faceWidth = 54;
    const int buttonHeight = BitmapSize(b.hButton[0].Get()).cy;
    Label(dc, kSide, y - 2, L"状态");
    for (int s = 0; s < 5; ++s) {
        // Five 54 px faces with 6 px gaps. s is passed as the state, so each face shows one of the
        // five looks named in states.
        RECT face = {kSide + 60 + s * (faceWidth + 6), y,
                     kSide + 60 + s * (faceWidth + 6) + faceWidth, y + buttonHeight};
        DrawSkinnedButton(dc, face, s, states[s], skin.text.Get());
    }
    y += buttonHeight + 10;
    // Check boxes (upper row) and radio buttons, empty and ticked, under each state.
    const int tick = BitmapSize(b.check[0][0].Get()).cx + 4;
    for (int s = 0; s < 4; ++s) {
        const int x = kSide + 60 + s * 64;
        DrawBitmap(dc, b.check[0][s].Get(), x, y);
        DrawBitmap(dc, b.check[1][s].Get(), x + tick, y);
        DrawBitmap(dc, b.radio[0][s].Get(), x, y + tick);
        DrawBitmap(dc, b.radio[1][s].Get(), x + tick, y + tick);
    }
    y += 2 * tick + 8;
    // Up-down and drop-down button: normal, pressed, hot or pressed, disabled.
    const int spinStates[4] = {0, 1, 2, 5};
    const int buttonStates[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        // Each 64 px slot holds the spin bitmap and then, 6 px past its width, the drop-down
        // button bitmap. The slot's state is looked up through spinStates for one and buttonStates
        // for the other, not by a shared index.
        const int x = kSide + 60 + i * 64;
        const SIZE spin = BitmapSize(b.spin[spinStates[i]].Get());
        DrawBitmap(dc, b.spin[spinStates[i]].Get(), x, y);
        DrawBitmap(dc, b.comboButton[buttonStates[i]].Get(), x + spin.cx + 6, y);
    }
    // Side buttons of the order and position windows, one per state.
    const int vWidth = BitmapSize(b.vButton[0].Get()).cx;
    // y is still the spin row's top here, so the side buttons start 36 px below it.
    const int vTop = y + 36;
    Label(dc, kSide, vTop + 2, L"侧栏");
    const wchar_t* sideCaptions[5] = {L"撤单", L"全撤", L"改价", L"平仓", L"反手"};
    for (int s = 0; s < 5; ++s) {
        // Faces are vWidth wide and 70 px tall, 4 px apart, starting 10 px further left than the
        // other samples.
        RECT face = {kSide + 50 + s * (vWidth + 4), vTop, kSide + 50 + s * (vWidth + 4) + vWidth,
                     vTop + 70};
        DrawSkinnedButton(dc, face, s, sideCaptions[s], skin.text.Get());
    }
    // A 128 px menu at kWidth - 134 leaves 6 px at the right edge.
    PaintMenuSample(dc, kWidth - 134, vTop - 6);
}

void GalleryWindow::PaintAll(HDC dc) {
    const Skin& skin = CurrentSkin();
    RECT client = {0, 0, kWidth, kHeight};
    // The whole fixed client is filled first; panes and samples then paint over it.
    FillRect(dc, &client, skin.backGroundBrush.Get());
    // The splitter colour between the list pane and the right column.
    RECT splitter = {kListWidth, 0, kListWidth + 4, kHeight - bottomBar_};
    Brush split(CreateSolidBrush(skin.colours.splitter));
    FillRect(dc, &splitter, split.Get());
    const int d = skin.metrics.scrollWidth;
    // The list paint stops d short on the right and at the bottom, where the scroll bar children
    // sit.
    PaintList(dc, RECT{0, skin.metrics.topTabHeight, kListWidth - d, ListBottom() - d});
    PaintQuotes(
        dc, RECT{0, ListBottom() + skin.metrics.bottomTabHeight, kListWidth, kHeight - bottomBar_});
    PaintSamples(dc);
}

bool GalleryWindow::OnPaint() {
    PaintDc paint(hwnd);
    RECT client = {0, 0, kWidth, kHeight};
    // Everything is painted into the buffer over the fixed client rectangle. WM_ERASEBKGND is
    // answered without erasing because this paint covers every pixel.
    DoubleBuffer buffer(paint.Get(), client);
    PaintAll(buffer.Get());
    return true;
}

bool GalleryWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_ERASEBKGND:
            *result = 1;
            return true;
        case WM_DRAWITEM: {
            DRAWITEMSTRUCT* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            *result = TRUE;
            // Only the three tab sets are drawn here, picked by control id; *result tells Windows
            // whether the item was drawn.
            switch (draw->CtlID) {
                case kTopTabs:
                    DrawTopTabSet(topTabs_, draw->hDC, draw->rcItem);
                    return true;
                case kInnerTabs:
                    DrawBottomTabSet(innerTabs_, draw->hDC, draw->rcItem, false);
                    return true;
                case kPageTabs:
                    DrawBottomTabSet(pageTabs_, draw->hDC, draw->rcItem, true);
                    return true;
                default:
                    *result = FALSE;  // the skinned buttons draw themselves
                    return true;
            }
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Colour messages go to the skin, which decides whether it handles them.
            return SkinControlColour(message, wParam, result);
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}

std::string ProgramDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    // Keeps the path up to and including the last backslash. With no backslash, find_last_of gives
    // npos, npos + 1 is 0, and the result is empty.
    return directory.substr(0, directory.find_last_of('\\') + 1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int fontSet = 0;
    int colour = 0;
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    // Both numbers are needed. With fewer than two arguments both stay 0, and _wtoi turns
    // non-numeric text into 0.
    if (args != nullptr && count >= 3) {
        fontSet = _wtoi(args[1]);
        colour = _wtoi(args[2]);
    }
    LocalFree(args);
    // ICC_UPDOWN_CLASS registers the up-down class that OnCreate creates through UPDOWN_CLASSW.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Loaded before the window exists, since OnCreate and every paint read CurrentSkin.
    LoadSkinChoice(ProgramDirectory(), SkinChoice{fontSet, colour});
    InstallMenuHook();

    GalleryWindow window;
    const wchar_t* schemes[2] = {L"深色", L"浅色"};
    // Only 0 and 1 name a scheme; any other colour leaves the title with just the font name.
    window.title = L"Kestrel 控件一览 - " + CurrentSkin().settings.fontName + L" " +
                   (colour >= 0 && colour < 2 ? schemes[colour] : L"");
    Wnd::RegisterClass(L"QorGallery");
    RECT frame = {0, 0, kWidth, kHeight};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    // Grows the frame so the client area is exactly kWidth by kHeight. Without WS_THICKFRAME the
    // window cannot be resized, so the fixed layout holds.
    AdjustWindowRect(&frame, style, FALSE);
    if (!window.Create(L"QorGallery", window.title.c_str(), style, 0, 20, 20,
                       frame.right - frame.left, frame.bottom - frame.top, nullptr)) {
        return 1;
    }
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Checked in the loop before dispatch, so Escape closes the gallery whichever child has
        // focus. break leaves without waiting for the WM_QUIT that OnDestroy posts.
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            window.Destroy();
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The menu hook installed before the window is removed once the loop has ended.
    RemoveMenuHook();
    return 0;
}
