// The skinned virtual list: texts on demand, export bytes, stored column
// layouts, the header menu, EnsureVisible, keyboard notifications, row paint.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ControlTestSupport.h"
#include "kernel/GbkWide.h"
#include "shell/list/SkinList.h"
#include "shell/skin/Skin.h"

namespace {

// Control id of the list under the owner; Make gives it to each new list control, and the
// reopening test finds the old control again by it with GetDlgItem.
constexpr int kListId = 77;

// The owner: answers the list's text requests from a table and draws rows.
class TableOwner : public Wnd {
  public:
    // Column captions in column-index order: Make inserts one column per entry, and the export
    // expects them, GBK-encoded and joined by commas, as its first line.
    std::vector<std::wstring> captions = {L"账号", L"名称", L"金额"};
    // Cell texts by row, then by column. Every text request indexes this with at(), so a request
    // for a row or column the table lacks throws instead of reading past the end.
    std::vector<std::vector<std::wstring>> rows;
    SkinList* list = nullptr;
    // Handed to DrawRow on each WM_DRAWITEM. A test that points it at a local model sets it back
    // to nullptr before that model is destroyed.
    const TableModel* model = nullptr;  // the cells' styles, when set
    // Counts the text requests; the virtual-list test resets it after filling and bounds it by the
    // rows of one page.
    int requests = 0;
    // The iItem of each NM_CLICK notification in arrival order; the keyboard test reads the last
    // one.
    std::vector<int> clicks;

    bool Create() {
        return Wnd::RegisterClass(L"QorTableOwner") &&
               Wnd::Create(L"QorTableOwner", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 0, 400, 300,
                           nullptr);
    }

  protected:
    // Every WM_NOTIFY is answered here with result 0, so none reaches the default handling. A text
    // request copies the cell into the list's own buffer with lstrcpynW, which cuts the text to
    // cchTextMax characters including the terminator.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            // NMHDR::code is unsigned while NM_CLICK is a negative constant, hence the cast in the
            // second branch.
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                ++requests;
                const auto& row = rows.at(static_cast<size_t>(info->item.iItem));
                lstrcpynW(info->item.pszText,
                          row.at(static_cast<size_t>(info->item.iSubItem)).c_str(),
                          info->item.cchTextMax);
            } else if (header->code == static_cast<UINT>(NM_CLICK)) {
                clicks.push_back(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            }
            *result = 0;
            return true;
        }
        // Draw requests reach the list only while list is set. The destruction test clears it
        // before releasing the list, so a paint during teardown never calls into a freed object.
        if (message == WM_DRAWITEM && list != nullptr) {
            list->DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam), model);
            *result = TRUE;
            return true;
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

class SkinListTest : public testing::Test {
  protected:
    // The default skin is loaded before any window exists, so CurrentSkin(), which the paint tests
    // compare against, holds the same values the list draws with.
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        ASSERT_TRUE(owner.Create());
        Make(owner);
    }

    // Builds a report-style virtual list. With LVS_OWNERDATA the control keeps only a row count
    // and asks the parent for every text. Rows are drawn by the owner, and there are three
    // 80-pixel columns with the last one right-aligned. The SkinList is attached only once the
    // columns exist, and the owner is then pointed at it.
    void Make(TableOwner& parent) {
        HWND control =
            CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA |
                                LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            0, 0, 400, 300, parent.Handle(), reinterpret_cast<HMENU>(kListId),
                            GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        for (size_t i = 0; i < parent.captions.size(); ++i) {
            LVCOLUMNW column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = i == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
            column.cx = 80;
            column.pszText = const_cast<wchar_t*>(parent.captions[i].c_str());
            SendMessageW(control, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
        list = std::make_unique<SkinList>();
        ASSERT_TRUE(list->Attach(control));
        parent.list = list.get();
    }

    // Row i holds the key 1000+i, a name ending in i, and the fixed text "1,5"; Fill(2) gives keys
    // 1000 and 1001. The table is filled before the count is set, so every request the new count
    // triggers finds its row. The pump then lets the resulting paint messages run.
    void Fill(int rows) {
        owner.rows.clear();
        for (int i = 0; i < rows; ++i) {
            owner.rows.push_back({std::to_wstring(1000 + i), L"名" + std::to_wstring(i), L"1,5"});
        }
        list->SetRowCount(rows);
        PumpMessages(30);
    }

    // A width of 0 marks a hidden column in these tests.
    int Width(int column) {
        return static_cast<int>(SendMessageW(list->Handle(), LVM_GETCOLUMNWIDTH, column, 0));
    }

    TableOwner owner;
    std::unique_ptr<SkinList> list;
};

// The key of the three-column layout. When no file gives widths, the tests expect 50 for column 0
// and 70 for column 2, matching its last field.
const ColumnLayoutKey kThree = {"Test3", "Test3", 3, "50|60|70|"};

// Reads the whole file as raw bytes. A missing file yields an empty string, so a later find()
// check fails instead of crashing.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(SkinListTest, ExportBytes) {
    // With no rows the export is the caption line followed by an empty line, which gives two CRLF
    // pairs.
    EXPECT_EQ(list->CsvBytes(), GbkBytes(L"账号,名称,金额") + "\r\n\r\n");  // no rows
    Fill(2);
    // Hidden and moved columns are exported too, in column-index order.
    SendMessageW(list->Handle(), LVM_SETCOLUMNWIDTH, 1, 0);
    // Column 2 is shown first, but the export keeps index order, as the expected bytes show.
    int order[3] = {2, 0, 1};
    SendMessageW(list->Handle(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    // Cells go out unchanged between commas, names GBK-encoded, and the whole export ends with one
    // extra CRLF after the last row.
    const std::string expected = GbkBytes(L"账号,名称,金额") + "\r\n" + "1000," + GbkBytes(L"名0") +
                                 ",1,5\r\n" + "1001," + GbkBytes(L"名1") + ",1,5\r\n\r\n";
    EXPECT_EQ(list->CsvBytes(), expected);
    ScratchDir dir;
    ASSERT_TRUE(list->WriteCsv(dir.File("out.csv")));
    std::ifstream in(dir.File("out.csv"), std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected);
    // Writing into a directory that does not exist returns false; nothing is created.
    EXPECT_FALSE(list->WriteCsv(dir.File("no\\such\\dir\\out.csv")));
}

TEST_F(SkinListTest, AVirtualListAsksOnlyForTheRowsItDraws) {
    Fill(5000);
    owner.requests = 0;
    UpdateWindow(list->Handle());
    InvalidateRect(list->Handle(), nullptr, FALSE);
    UpdateWindow(list->Handle());
    const int perPage = static_cast<int>(SendMessageW(list->Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_GT(owner.requests, 0);
    // The bound allows the visible rows plus two partial ones, times three columns, times two
    // paints. With 20 rows per page that is (20+2)*3*2 = 132 requests, against 15000 cells in all.
    EXPECT_LE(owner.requests, (perPage + 2) * 3 * 2);
}

TEST_F(SkinListTest, HiddenColumnStaysHiddenUntilRestored) {
    ScratchDir dir;
    // With the last two fields 0 and 1, the skin file's [ColWidth] section is where the widths
    // come from, as the load below shows.
    const ColumnLayoutFiles files = {dir.File("skin.ini"), dir.File("qoradmin.ini"), 0, 1};
    WriteTextFile(files.skinIni, "[ColWidth]\r\nTest3=40|90|100|\r\n");
    Fill(3);
    list->LoadColumnLayout(kThree, files);
    // The skin file's 40|90|100 is applied, so column 1 starts at 90 rather than the built-in
    // width.
    EXPECT_EQ(Width(1), 90);
    // Hiding sets column 1's width to 0. The order is then reversed, so that both the hidden width
    // and the order have to survive the save and reopen.
    list->Header().RunCommand(SkinHeader::kHide, 1);
    int order[3] = {2, 1, 0};
    SendMessageW(list->Handle(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    list->SaveColumnLayout(kThree, files);

    // Reopened: the column is still hidden, autosize leaves it so, restore shows it.
    list.reset();
    // Removing the control by its id clears the way for Make to create a fresh control with the
    // same id.
    DestroyWindow(GetDlgItem(owner.Handle(), kListId));
    Make(owner);
    list->LoadColumnLayout(kThree, files);
    // The stored layout brings the column back hidden, at width 0.
    EXPECT_EQ(Width(1), 0);
    int restored[3] = {};
    SendMessageW(list->Handle(), LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(restored));
    EXPECT_EQ(std::vector<int>(restored, restored + 3), (std::vector<int>{2, 1, 0}));
    // Autosize over all columns (-1) widens the visible ones but leaves the hidden column at 0.
    list->Header().RunCommand(SkinHeader::kAutosize, -1);
    EXPECT_EQ(Width(1), 0);
    EXPECT_GT(Width(0), 0);
    // Restore takes the skin file's widths (40, 90, 100), not the built-in ones, and puts the
    // columns back in index order.
    list->Header().RunCommand(SkinHeader::kRestore, -1);
    EXPECT_EQ(Width(0), 40);
    EXPECT_EQ(Width(1), 90);
    EXPECT_EQ(Width(2), 100);
    SendMessageW(list->Handle(), LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(restored));
    EXPECT_EQ(std::vector<int>(restored, restored + 3), (std::vector<int>{0, 1, 2}));
}

// Another window reads the same layout: a width the owner imposes shows, lasts
// through a reload, autosize and restore, and the layout keeps its own.
TEST_F(SkinListTest, ImposedWidthIsShownButNeverSaved) {
    ScratchDir dir;
    // With both last fields 0, the user file's [ColWidth00] section is read.
    const ColumnLayoutFiles files = {dir.File("skin.ini"), dir.File("qoradmin.ini"), 0, 0};
    WriteTextFile(files.userIni, "[ColWidth00]\r\nTest3=41|42|43|\r\n");
    Fill(3);
    list->LoadColumnLayout(kThree, files);
    // Column 2 is hidden on screen by an imposed width, not by the user.
    list->ImposeColumnWidth(2, 0);
    EXPECT_EQ(Width(2), 0);
    SendMessageW(list->Handle(), LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(55, 0));  // the user's own
    // The saved line keeps the user's 55 for column 0 and the file's 43 for column 2; the imposed
    // 0 is not written.
    list->SaveColumnLayout(kThree, files);
    EXPECT_NE(ReadTextFile(files.userIni).find("Test3=55|42|43|"), std::string::npos)
        << ReadTextFile(files.userIni);

    list->ImposeColumnWidth(2, 76);  // now shown: still the layout's 43 when saved
    // No skin file exists here, so Restore sends column 0 back to the built-in 50, while the
    // imposed 76 outlasts it.
    list->Header().RunCommand(SkinHeader::kRestore, -1);
    EXPECT_EQ(Width(0), 50);
    EXPECT_EQ(Width(2), 76);
    list->Header().RunCommand(SkinHeader::kAutosize, -1);
    EXPECT_EQ(Width(2), 76);
    // Reloading takes 55 for column 0 from the user file, and the imposed 76 still holds for
    // column 2.
    list->LoadColumnLayout(kThree, files);
    EXPECT_EQ(Width(0), 55);
    EXPECT_EQ(Width(2), 76);
    list->SaveColumnLayout(kThree, files);
    EXPECT_NE(ReadTextFile(files.userIni).find("Test3=55|42|43|"), std::string::npos)
        << ReadTextFile(files.userIni);
}

TEST_F(SkinListTest, WidthsOfAnotherSkinAreNotUsed) {
    ScratchDir dir;
    // With the third field 1, the user file's [ColWidth00] widths (11|12|13) are not applied.
    // Widths come from the built-in defaults until the skin file has its own line, and then column
    // 1 takes that file's 22.
    const ColumnLayoutFiles files = {dir.File("skin.ini"), dir.File("qoradmin.ini"), 1, 0};
    WriteTextFile(files.userIni, "[ColWidth00]\r\nTest3=11|12|13|\r\n");
    list->LoadColumnLayout(kThree, files);  // no skin value: the built-in defaults
    EXPECT_EQ(Width(0), 50);
    EXPECT_EQ(Width(2), 70);
    WriteTextFile(files.skinIni, "[ColWidth]\r\nTest3=21|22|23|\r\n");
    list->LoadColumnLayout(kThree, files);
    EXPECT_EQ(Width(1), 22);
}

TEST_F(SkinListTest, EnsureVisibleNeverScrollsPastTheEnd) {
    Fill(200);
    const int perPage = static_cast<int>(SendMessageW(list->Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 3);
    list->EnsureVisible(199, false);
    // Showing the last row leaves a full last page rather than scrolling past it: with 20 rows per
    // page the top is 180.
    EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTOPINDEX, 0, 0), 200 - perPage);
    list->EnsureVisible(50, false);
    // Moving up to row 50 without centring stops with two rows above it: the top is 48, so rows
    // 48, 49 and 50 head the page.
    EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTOPINDEX, 0, 0), 48);  // the third row
    list->EnsureVisible(100, true);
    // Centring puts the row half a page below the top: with 20 rows per page, row 100 gives top
    // 90.
    EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTOPINDEX, 0, 0), 100 - perPage / 2);
    list->EnsureVisible(0, true);
    // Centring row 0 would need a negative top, so the top is clamped at 0.
    EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(SkinListTest, KeyboardSelectionIsToldToTheOwner) {
    Fill(10);
    SetFocus(list->Handle());
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Selecting and focusing row 3 directly gives the arrow key a known starting row.
    SendMessageW(list->Handle(), LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    // This lParam gives a repeat count of 1 with the previous-state and transition bits set, as a
    // real key release has.
    SendMessageW(list->Handle(), WM_KEYUP, VK_DOWN, 0xC0000001);
    ASSERT_FALSE(owner.clicks.empty());
    // A keyboard move from row 3 to row 4 reaches the owner as an NM_CLICK whose iItem is the new
    // row.
    EXPECT_EQ(owner.clicks.back(), 4);
}

TEST_F(SkinListTest, RowsArePaintedByParity) {
    Fill(4);
    Rendering rendering(list->Handle());
    // The header is taken to be listRowHeightSmall pixels high, so row 0 starts at that y.
    const int headerHeight = CurrentSkin().metrics.listRowHeightSmall;
    const int rowHeight = list->RowHeight();
    // Beyond the last column, inside rows 0 and 1.
    EXPECT_EQ(rendering.Pixel(300, headerHeight + rowHeight / 2), CurrentSkin().colours.listRow0);
    EXPECT_EQ(rendering.Pixel(300, headerHeight + rowHeight + rowHeight / 2),
              CurrentSkin().colours.listRow1);
}

namespace {

// Styles one cell: row 1, column 1 filled in red; the rest as the skin has it.
class OneFilledCell : public TableModel {
  public:
    // Chosen to differ from every colour the default skin gives list rows, so a sampled pixel
    // shows whose fill it is.
    static constexpr TableColour kFill = RGB(200, 10, 10);
    int ColumnCount() const override { return 3; }
    int RowCount() const override { return 4; }
    // Texts still come from the owner's table; the model only supplies styles.
    std::wstring Cell(int, int) const override { return L""; }
    // Only row 1, column 1 gets a fill and bold; every other cell gets a default-constructed
    // CellStyle.
    CellStyle Style(int row, int column) const override {
        CellStyle style;
        if (row == 1 && column == 1) {
            style.fill = kFill;
            style.bold = true;
        }
        return style;
    }
    std::wstring ColumnName(int) const override { return L""; }
    std::wstring Header(int) const override { return L""; }
    int SortColumn() const override { return -1; }
    bool SortDescending() const override { return false; }
    void SetSort(int, bool) override {}
    void ClickHeader(int) override {}
    void Sort() override {}
};

}  // namespace

// A cell's fill from its model covers that cell of its row only, below its text.
TEST_F(SkinListTest, CellFillOfTheModelCoversItsCellOnly) {
    const OneFilledCell model;
    owner.model = &model;
    Fill(4);
    Rendering rendering(list->Handle());
    const int headerHeight = CurrentSkin().metrics.listRowHeightSmall;
    const int rowHeight = list->RowHeight();
    RECT cell = {};
    // For LVM_GETSUBITEMRECT the row goes in wParam, the subitem in top, and the kind of rectangle
    // in left: here row 1, column 1, full bounds.
    cell.top = 1;
    cell.left = LVIR_BOUNDS;
    ASSERT_TRUE(
        SendMessageW(list->Handle(), LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
    const int row1 = headerHeight + rowHeight + rowHeight / 2;
    // The cell's right end (past its short text), the next column, the row above.
    EXPECT_EQ(rendering.Pixel(cell.right - 3, row1), OneFilledCell::kFill);
    EXPECT_EQ(rendering.Pixel(cell.right + 3, row1), CurrentSkin().colours.listRow1);
    EXPECT_EQ(rendering.Pixel(cell.right - 3, headerHeight + rowHeight / 2),
              CurrentSkin().colours.listRow0);
    // Cleared before the local model is destroyed, so no later WM_DRAWITEM reaches a dangling
    // pointer.
    owner.model = nullptr;
}

namespace {

// Watches one window's WM_DESTROY and notes whether another window was still
// bound to its object at that moment.
struct DestroyWatch {
    // The header window whose WM_DESTROY is watched.
    static HWND child;
    // The list window, which must no longer be bound to its object when the header is destroyed.
    static HWND parent;
    static int destroys;
    static bool parentStillBound;
    // A WH_CALLWNDPROC hook sees each sent message before the window procedure does. Only
    // HC_ACTION carries a message, and the call always chains on to the next hook.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && message->message == WM_DESTROY && message->hwnd == child) {
            ++destroys;
            parentStillBound = Wnd::FromHandle(parent) != nullptr;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};
HWND DestroyWatch::child = nullptr;
HWND DestroyWatch::parent = nullptr;
int DestroyWatch::destroys = 0;
bool DestroyWatch::parentStillBound = false;

}  // namespace

// The list's header is a member window: when the list object goes, the list
// lets go of its window before the header does, so that nothing the header's
// end sends reaches the list's handlers after its members are gone.
TEST_F(SkinListTest, ListLetsGoOfItsWindowBeforeItsHeaderGoes) {
    DestroyWatch::parent = list->Handle();
    DestroyWatch::child = ListView_GetHeader(list->Handle());
    ASSERT_NE(nullptr, DestroyWatch::child);
    HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, DestroyWatch::Hook, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    // Cleared first, so the owner does not forward draw requests to the list while the list is
    // being destroyed.
    owner.list = nullptr;
    // Releasing the list destroys its windows during this call, while the hook is still installed.
    list.reset();
    UnhookWindowsHookEx(hook);
    // Exactly one WM_DESTROY to the header, and at that moment the list handle already maps to no
    // object.
    EXPECT_EQ(1, DestroyWatch::destroys);
    EXPECT_FALSE(DestroyWatch::parentStillBound);
}
