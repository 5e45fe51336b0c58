/*
 * Carries a table window from construction to destruction: the constructor makes list 0 from the
 * setup, AddList adds further panes, and OnInitDialog creates them all, builds the tab row,
 * restores the tab and the sort from the settings record's tail, loads each pane's column layout,
 * fills the models and places the controls. Afterwards OnMessage routes WM_DRAWITEM to the pane's
 * SkinList::DrawRow with that pane's model, and list WM_NOTIFY messages to OnListNotify, which
 * answers text requests for every list but passes user events only from the shown one to the
 * virtual hooks. The tab and the sort live in the same three fields that State and StoreState
 * copy, and WM_DESTROY saves the column layouts.
 */
#include "shell/list/TableWindow.h"

#include <algorithm>
#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/TradingKernel.h"
#include "shell/page/WindowKinds.h"
#include "shell/skin/Skin.h"
#include "shell/skin/SkinSelection.h"

namespace {

// Context-menu commands of the list.
constexpr int kCommandAutosize = 15;
constexpr int kCommandRestoreDefaults = 16;
constexpr int kCommandExport = 42;
// Checks at compile time that the three command numbers lie in the ranges kTableWindowCommands
// declares for this window.
static_assert(kTableWindowCommands[0].Holds(kCommandAutosize) &&
                  kTableWindowCommands[0].Holds(kCommandRestoreDefaults) &&
                  kTableWindowCommands[1].Holds(kCommandExport),
              "the table window's commands");

}  // namespace

// The first pane is always list 0, with control id kListId and the setup's layout key; setup_
// keeps the setup for the title, tabs and multi-select flag.
TableWindow::TableWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                         TradingKernel& kernel, TableModel& model, const TableWindowSetup& setup)
    : PageWindow(host, node, settings), kernel(kernel), setup_(setup) {
    panes_.push_back(
        std::make_unique<ListPane>(model, setup.layoutKey, kListId, setup.multiSelect));
}

TableWindow::~TableWindow() {
    Close();  // before the lists and the tab set go
}

// Each pane appended here gets the next index, so the first extra list is 1; it shares the setup's
// multi-select flag.
int TableWindow::AddList(TableModel& model, const ColumnLayoutKey& key, int id) {
    panes_.push_back(std::make_unique<ListPane>(model, key, id, setup_.multiSelect));
    return ListCount() - 1;
}

// Copies the three fields out of the record's tail at kTableStateOffset, the same bytes StoreState
// and SaveLayoutToNode write.
TableWindowState TableWindow::State() const {
    TableWindowState state;
    std::memcpy(&state, settings.state + kTableStateOffset, sizeof state);
    return state;
}

void TableWindow::StoreState(const TableWindowState& state) {
    std::memcpy(settings.state + kTableStateOffset, &state, sizeof state);
}

bool TableWindow::OnInitDialog() {
    PageWindow::OnInitDialog();
    SetWindowTextW(hwnd, setup_.title);
    for (int list = 0; list < ListCount(); ++list) {
        // Only the pane at shown_ is created visible, so a ShowList call made before this picks
        // the list that appears.
        Pane(list).Create(hwnd, list == shown_);
    }
    // The tab row at the top right above the list: the window's own tabs, or
    // one naming the window.
    tabs_.Create(hwnd, kTabSetId, RECT{0, 0, 0, 0});
    tabs_.SetRightAligned(true);
    if (setup_.tabs.empty()) {
        tabs_.AddItem(setup_.title);
    }
    for (const wchar_t* caption : setup_.tabs) {
        tabs_.AddItem(caption);
    }
    const TableWindowState state = State();
    // A stored tab outside the tab row, for example 3 when there are two tabs, falls back to tab
    // 0.
    tabs_.Select(
        state.selectedTab >= 0 && state.selectedTab < tabs_.Count() ? state.selectedTab : 0, false);
    LoadColumnLayout();
    // The sort goes to the first model before FillModel, so the fill sees the restored sort;
    // created_ is set first so hooks it calls can read the selection and lay out.
    Pane(0).Model().SetSort(state.sortColumn, state.sortDescending != 0);
    created_ = true;
    FillModel();
    for (int list = 0; list < ListCount(); ++list) {
        // Only list 0 is given the derived window's kept row; the other lists start with no
        // selection.
        Pane(list).ShowRows(list == 0 ? SelectedRow() : -1);
    }
    ApplyFonts();
    for (int list = 0; list < ListCount(); ++list) {
        Pane(list).EndSetUp();
    }
    Layout();
    return false;
}

// Out-of-range indexes and the list already shown are ignored; before creation only shown_
// changes.
void TableWindow::ShowList(int list) {
    if (list < 0 || list >= ListCount() || list == shown_) {
        return;
    }
    shown_ = list;
    if (!created_) {
        return;  // the lists are made with the right one shown
    }
    for (int other = 0; other < ListCount(); ++other) {
        Pane(other).Show(other == list);
    }
    // The tip belongs to a cell of the list being hidden, so it goes away with it.
    SharedCellTip().Hide();
    Layout();
}

int TableWindow::ListOf(HWND control) const {
    for (int list = 0; list < ListCount(); ++list) {
        // The null check keeps a null control from matching a pane whose list is not created yet.
        if (control != nullptr && Pane(list).Handle() == control) {
            return list;
        }
    }
    return -1;
}

void TableWindow::ShowRows() {
    // SelectedRow refers to the first list, so other lists get -1.
    Shown().ShowRows(shown_ == 0 ? SelectedRow() : -1);
}

void TableWindow::RefreshHeaders() {
    Shown().RefreshHeaders();
}

void TableWindow::RepaintAfterSort() {
    Shown().RepaintAfterSort(shown_ == 0 ? SelectedRow() : -1);
}

void TableWindow::RepaintRow(int row) {
    Shown().RepaintRow(row);
}

void TableWindow::SelectRow(int row) {
    Shown().SelectRow(row);
}

std::vector<int> TableWindow::SelectedRows() const {
    // Before OnInitDialog there are no controls, so the answer is empty.
    return created_ ? Shown().SelectedRows() : std::vector<int>();
}

void TableWindow::OnHeaderClick(int column) {
    // Sorting always acts on the first list's model, whichever list is shown.
    TableModel& model = Pane(0).Model();
    model.ClickHeader(column);
    TableWindowState state = State();
    state.sortColumn = model.SortColumn();
    state.sortDescending = model.SortDescending() ? 1 : 0;
    // Storing the sort at once keeps it in the settings before the headers and rows are redrawn.
    StoreState(state);
    Pane(0).RefreshHeaders();
    Pane(0).RepaintAfterSort(SelectedRow());
}

ETip& TableWindow::CellTip() {
    return SharedCellTip();
}

void TableWindow::OnHotCell(int row, int column) {
    Shown().ShowCellTip(row, column);
}

void TableWindow::SaveLayoutToNode() {
    PageWindow::SaveLayoutToNode();
    const TableModel& model = Pane(0).Model();
    // A tab row with nothing selected stores tab 0.
    StoreState({tabs_.Selected() >= 0 ? tabs_.Selected() : 0, model.SortColumn(),
                model.SortDescending() ? 1 : 0});
}

void TableWindow::ApplyFonts() {
    HFONT font = CurrentSkin().text.Get();
    if (font != nullptr) {
        // The window gets the font without a redraw (FALSE); the lists below get it with one
        // (TRUE).
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (const auto& pane : panes_) {
        // Panes not yet created are skipped; the background colour is still set when the skin has
        // no font.
        if (pane->Handle() == nullptr) {
            continue;
        }
        // Below the last row the list shows the rows' colour, not the system's white.
        SendMessageW(pane->Handle(), LVM_SETBKCOLOR, 0,
                     static_cast<LPARAM>(CurrentSkin().colours.listRow1));
        if (font != nullptr) {
            SendMessageW(pane->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    PageWindow::ApplyFonts();
}

ColumnLayoutFiles TableWindow::LayoutFiles() const {
    const SkinChoice choice = CurrentSkin().choice;
    ColumnLayoutFiles files;
    // The skin's settings file follows the current skin choice, the user's lies in the kernel's
    // user directory, so a change of skin reads other widths.
    files.skinIni = SkinIniPath(".\\", choice);
    files.userIni = kernel.UserDirectory() + "qoradmin.ini";
    files.fontSet = choice.fontSet;
    files.colourSet = choice.colour;
    return files;
}

void TableWindow::LoadColumnLayout() {
    const ColumnLayoutFiles files = LayoutFiles();
    for (const auto& pane : panes_) {
        pane->LoadLayout(files);
    }
}

void TableWindow::SaveColumnLayout() {
    const ColumnLayoutFiles files = LayoutFiles();
    for (const auto& pane : panes_) {
        pane->SaveLayout(files);
    }
}

void TableWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    // The list's commands appear only for a click on one of the lists, above the base window's
    // items and a separator.
    if (ListOf(clicked) >= 0) {
        AppendMenuW(menu, MF_STRING, kCommandExport, L"导出数据 (&O)");
        HMENU columns = CreatePopupMenu();
        AppendMenuW(columns, MF_STRING, kCommandAutosize, L"自动调整列宽 (&A)");
        AppendMenuW(columns, MF_STRING, kCommandRestoreDefaults, L"恢复默认 (&D)");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(columns), L"列表栏目 (&L)");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    PageWindow::BuildContextMenu(menu, clicked, screenPoint);
}

void TableWindow::OnContextCommand(HWND clicked, int command) {
    const int list = ListOf(clicked);
    if (list >= 0) {
        SkinList& control = *Pane(list).List();
        if (command == kCommandExport) {
            // The proposed file name carries the trading day the bridge reports.
            const TradeBridgeApi& bridge = kernel.Bridge();
            // Without a trade date from the bridge the export gets 0.
            const int tradeDate = bridge.GetTradeDate != nullptr ? bridge.GetTradeDate(nullptr) : 0;
            control.ExportCsv(GbkFromWide(ExportName(list)), tradeDate);
            return;
        }
        if (command == kCommandAutosize) {
            control.AutosizeColumns();
            return;
        }
        if (command == kCommandRestoreDefaults) {
            control.RestoreDefaults();
            return;
        }
    }
    // Commands this window does not handle, or clicks outside the lists, go to the base window.
    PageWindow::OnContextCommand(clicked, command);
}

void TableWindow::Layout() {
    if (!created_) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const int tabHeight = CurrentSkin().metrics.topTabHeight;
    // With no tab rectangle tabLeft stays at the client's right edge, meaning no tab occupies the
    // row.
    int tabLeft = client.right;
    if (tabs_.Handle() != nullptr) {
        MoveWindow(tabs_.Handle(), 0, 0, client.right, tabHeight, TRUE);
        RECT first;
        if (tabs_.ItemRect(0, &first)) {
            tabLeft = first.left;
        }
    }
    // The bottom is clamped so a short client gives an empty area: client 10 high with a 24-pixel
    // tab row yields top 24, bottom 24.
    RECT listArea{0, tabHeight, client.right, std::max<LONG>(tabHeight, client.bottom)};
    LayoutControls(client, tabLeft, &listArea);
    // The derived window may shrink the area past its left edge; the clamp keeps the width at zero
    // or more.
    listArea.right = std::max(listArea.left, listArea.right);
    Shown().Place(listArea);
}

bool TableWindow::OnListNotify(int list, const NMHDR* header, LPARAM lParam) {
    TableModel& model = Pane(list).Model();
    // Text requests are answered for every list, shown or not, so a hidden list can still paint.
    if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
            if (list == 0) {
                // The hook lets the derived window prepare the row before its first list's cells
                // are read.
                BeforeCellText(info->item.iItem);
            }
            const std::wstring text = model.Cell(info->item.iItem, info->item.iSubItem);
            // lstrcpynW truncates a longer text to cchTextMax characters including the terminator.
            lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
        }
        return true;
    }
    // The rest comes from the user: only the list shown has it.
    if (list != shown_) {
        return true;
    }
    if (header->code == LVN_COLUMNCLICK) {
        // Only the first list sorts on a header click.
        if (list == 0) {
            OnHeaderClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
        }
    } else if (header->code == static_cast<UINT>(kListHotCellNotify)) {
        const auto* cell = reinterpret_cast<const ListCellNotify*>(lParam);
        OnHotCell(cell->item, cell->subItem);
    } else if (header->code == static_cast<UINT>(NM_CLICK) ||
               header->code == static_cast<UINT>(NM_DBLCLK)) {
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        // The column by the list's own hit test: not every list fills iSubItem.
        LVHITTESTINFO hit = {};
        hit.pt = click->ptAction;
        const bool found = SendMessageW(header->hwndFrom, LVM_SUBITEMHITTEST, 0,
                                        reinterpret_cast<LPARAM>(&hit)) >= 0 &&
                           hit.iItem == click->iItem;
        if (header->code == static_cast<UINT>(NM_CLICK)) {
            OnCellClick(click->iItem, found ? hit.iSubItem : -1);
        } else {
            OnCellDoubleClick(click->iItem, found ? hit.iSubItem : -1);
        }
    } else if (header->code == LVN_ITEMCHANGED) {
        // Item changes that touch no state, such as a text change, do not count as a selection
        // change.
        if ((reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE) != 0) {
            OnSelectionChanged();
        }
    }
    return true;
}

bool TableWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            // The layout follows every size change, and the message still reaches the base window.
            Layout();
            break;
        case WM_DESTROY:
            SaveColumnLayout();
            break;
        case WM_DRAWITEM: {
            // The tab set is recognised by its control id, the lists by the handle of the drawn
            // control.
            if (wParam == kTabSetId && tabs_.Handle() != nullptr) {
                const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                DrawTopTabSet(tabs_, draw->hDC, draw->rcItem);
                *result = TRUE;
                return true;
            }
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const int list = ListOf(draw->hwndItem);
            if (list >= 0) {
                Pane(list).List()->DrawRow(*draw, &Pane(list).Model());
                *result = TRUE;
                return true;
            }
            break;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == tabs_.Handle() && header->code == kTabSelectionChanged) {
                // The new tab is stored before the hook runs, so the hook reads the current state.
                TableWindowState state = State();
                state.selectedTab = tabs_.Selected();
                StoreState(state);
                OnTabChanged(tabs_.Selected());
                break;
            }
            const int list = ListOf(header->hwndFrom);
            if (list < 0 || !OnListNotify(list, header, lParam)) {
                break;
            }
            // A dialog returns a notification's result through DWLP_MSGRESULT; 0 here leaves the
            // list's default handling of the click or change.
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            *result = TRUE;
            return true;
        }
        default:
            break;
    }
    return PageWindow::OnMessage(message, wParam, lParam, result);
}
