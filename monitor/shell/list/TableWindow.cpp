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
static_assert(kTableWindowCommands[0].Holds(kCommandAutosize) &&
                  kTableWindowCommands[0].Holds(kCommandRestoreDefaults) &&
                  kTableWindowCommands[1].Holds(kCommandExport),
              "the table window's commands");

}  // namespace

TableWindow::TableWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                         TradingKernel& kernel, TableModel& model, const TableWindowSetup& setup)
    : PageWindow(host, node, settings), kernel(kernel), model_(model), setup_(setup) {}

TableWindow::~TableWindow() {
    Close();  // before the list and the tab set go
}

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
    HWND control = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED |
            LVS_SHOWSELALWAYS | (setup_.multiSelect ? 0 : LVS_SINGLESEL),
        0, 0, 0, 0, hwnd, reinterpret_cast<HMENU>(kListId), GetModuleHandleW(nullptr), nullptr);
    // Not drawn while its columns, layout and rows are set up: each would repaint.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    for (int column = 0; column < model_.ColumnCount(); ++column) {
        std::wstring name = model_.ColumnName(column);
        LVCOLUMNW item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        item.fmt = model_.RightAligned(column) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        item.cx = 80;
        item.pszText = &name[0];
        SendMessageW(control, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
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
    tabs_.Select(
        state.selectedTab >= 0 && state.selectedTab < tabs_.Count() ? state.selectedTab : 0, false);
    bars_.Create(hwnd, control);
    list_ = std::make_unique<SkinList>(bars_.Horizontal(), bars_.Vertical());
    list_->Attach(control);
    list_->SetDefaultWidths(setup_.layoutKey.defaultWidths);
    LoadColumnLayout();
    model_.SetSort(state.sortColumn, state.sortDescending != 0);
    FillModel();
    ShowRows();
    ApplyFonts();
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    Layout();
    InvalidateRect(control, nullptr, FALSE);
    return false;
}

void TableWindow::ShowRows() {
    list_->SetRowCount(model_.RowCount());
    RefreshHeaders();
    RepaintAfterSort();
}

void TableWindow::RefreshHeaders() {
    headers_.resize(static_cast<size_t>(model_.ColumnCount()));
    for (int column = 0; column < model_.ColumnCount(); ++column) {
        std::wstring text = model_.Header(column);
        if (text == headers_[static_cast<size_t>(column)]) {
            continue;  // only the old and the new sort column change
        }
        headers_[static_cast<size_t>(column)] = text;
        LVCOLUMNW item = {};
        item.mask = LVCF_TEXT;
        item.pszText = &text[0];
        SendMessageW(list_->Handle(), LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    }
    InvalidateRect(list_->Header().Handle(), nullptr, FALSE);
    list_->SetTintedColumn(model_.SortColumn(), model_.SortDescending());
}

void TableWindow::RepaintAfterSort() {
    const int selectedRow = SelectedRow();
    // Only the rows that hold a state lose it: asking the list to clear
    // every row walks all of them.
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    for (const WPARAM which : {LVNI_SELECTED, LVNI_FOCUSED}) {
        const int item = static_cast<int>(
            SendMessageW(list_->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
        if (item >= 0) {
            SendMessageW(list_->Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                         reinterpret_cast<LPARAM>(&state));
        }
    }
    if (selectedRow >= 0) {
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_->Handle(), LVM_SETITEMSTATE, selectedRow,
                     reinterpret_cast<LPARAM>(&state));
    }
    InvalidateRect(list_->Handle(), nullptr, FALSE);
}

void TableWindow::RepaintRow(int row) {
    // A row off the screen is painted anew when it is scrolled to; telling
    // the list would cost a round trip to the server under Wine.
    HWND list = list_->Handle();
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    if (row >= top && row <= top + perPage) {
        SendMessageW(list, LVM_REDRAWITEMS, row, row);
    }
}

void TableWindow::SelectRow(int row) {
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_->Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    list_->EnsureVisible(row, false);
}

std::vector<int> TableWindow::SelectedRows() const {
    std::vector<int> rows;
    if (list_ == nullptr) {
        return rows;
    }
    int row = -1;
    while ((row = static_cast<int>(SendMessageW(list_->Handle(), LVM_GETNEXTITEM,
                                                static_cast<WPARAM>(row), LVNI_SELECTED))) >= 0) {
        rows.push_back(row);
    }
    return rows;
}

void TableWindow::OnHeaderClick(int column) {
    model_.ClickHeader(column);
    TableWindowState state = State();
    state.sortColumn = model_.SortColumn();
    state.sortDescending = model_.SortDescending() ? 1 : 0;
    StoreState(state);
    RefreshHeaders();
    RepaintAfterSort();
}

ETip& TableWindow::CellTip() {
    static ETip tip;
    return tip;
}

void TableWindow::OnHotCell(int row, int column) {
    ETip& tip = CellTip();
    tip.Hide();
    if (row < 0 || row >= model_.RowCount() || column < 0 || column >= model_.ColumnCount()) {
        return;
    }
    HWND list = list_->Handle();
    BeforeCellText(row);
    std::wstring text = model_.Cell(row, column).substr(0, 255);
    RECT label = {};
    label.top = column;
    label.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    if (text.empty() ||
        !SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&label))) {
        return;
    }
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // Only a text that does not fit its cell (less the cell's insets) needs the tip.
    if (size.cx > label.right - label.left - 12) {
        tip.ShowTip({label.left, label.top}, text.c_str(), list, false);
    }
}

void TableWindow::SaveLayoutToNode() {
    PageWindow::SaveLayoutToNode();
    StoreState({tabs_.Selected() >= 0 ? tabs_.Selected() : 0, model_.SortColumn(),
                model_.SortDescending() ? 1 : 0});
}

void TableWindow::ApplyFonts() {
    if (list_ != nullptr) {
        // Below the last row the list shows the rows' colour, not the system's white.
        SendMessageW(list_->Handle(), LVM_SETBKCOLOR, 0,
                     static_cast<LPARAM>(CurrentSkin().colours.listRow1));
    }
    HFONT font = CurrentSkin().text.Get();
    if (font != nullptr) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (list_ != nullptr) {
            SendMessageW(list_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    PageWindow::ApplyFonts();
}

ColumnLayoutFiles TableWindow::LayoutFiles() const {
    const SkinChoice choice = CurrentSkin().choice;
    ColumnLayoutFiles files;
    files.skinIni = SkinIniPath(".\\", choice);
    files.userIni = kernel.UserDirectory() + "qoradmin.ini";
    files.fontSet = choice.fontSet;
    files.colourSet = choice.colour;
    return files;
}

void TableWindow::LoadColumnLayout() {
    if (list_ != nullptr) {
        list_->LoadColumnLayout(setup_.layoutKey, LayoutFiles());
        layoutLoaded_ = true;
    }
}

void TableWindow::SaveColumnLayout() {
    if (list_ != nullptr && layoutLoaded_) {
        list_->SaveColumnLayout(setup_.layoutKey, LayoutFiles());
    }
}

void TableWindow::BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) {
    if (list_ != nullptr && clicked == list_->Handle()) {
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
    if (list_ != nullptr && clicked == list_->Handle()) {
        if (command == kCommandExport) {
            // The proposed file name carries the trading day the bridge reports.
            const TradeBridgeApi& bridge = kernel.Bridge();
            const int tradeDate = bridge.GetTradeDate != nullptr ? bridge.GetTradeDate(nullptr) : 0;
            list_->ExportCsv(GbkFromWide(setup_.exportName), tradeDate);
            return;
        }
        if (command == kCommandAutosize) {
            list_->AutosizeColumns();
            return;
        }
        if (command == kCommandRestoreDefaults) {
            list_->RestoreDefaults();
            return;
        }
    }
    PageWindow::OnContextCommand(clicked, command);
}

void TableWindow::Layout() {
    if (list_ == nullptr) {
        return;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    const int tabHeight = CurrentSkin().metrics.topTabHeight;
    int tabLeft = client.right;
    if (tabs_.Handle() != nullptr) {
        MoveWindow(tabs_.Handle(), 0, 0, client.right, tabHeight, TRUE);
        RECT first;
        if (tabs_.ItemRect(0, &first)) {
            tabLeft = first.left;
        }
    }
    RECT listArea{0, tabHeight, client.right, std::max<LONG>(tabHeight, client.bottom)};
    LayoutControls(client, tabLeft, &listArea);
    listArea.right = std::max(listArea.left, listArea.right);
    bars_.Place(listArea);
}

bool TableWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
    switch (message) {
        case WM_SIZE:
            Layout();
            break;
        case WM_DESTROY:
            SaveColumnLayout();
            break;
        case WM_DRAWITEM:
            if (wParam == kTabSetId && tabs_.Handle() != nullptr) {
                const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                DrawTopTabSet(tabs_, draw->hDC, draw->rcItem);
                *result = TRUE;
                return true;
            }
            if (list_ != nullptr && wParam == kListId) {
                list_->DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), &model_);
                *result = TRUE;
                return true;
            }
            break;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == tabs_.Handle() && header->code == kTabSelectionChanged) {
                TableWindowState state = State();
                state.selectedTab = tabs_.Selected();
                StoreState(state);
                OnTabChanged(tabs_.Selected());
                break;
            }
            if (list_ == nullptr || header->hwndFrom != list_->Handle()) {
                break;
            }
            if (header->code == LVN_GETDISPINFOW) {
                auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
                if ((info->item.mask & LVIF_TEXT) != 0 && info->item.cchTextMax > 0) {
                    BeforeCellText(info->item.iItem);
                    const std::wstring text = model_.Cell(info->item.iItem, info->item.iSubItem);
                    lstrcpynW(info->item.pszText, text.c_str(), info->item.cchTextMax);
                }
            } else if (header->code == LVN_COLUMNCLICK) {
                OnHeaderClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            } else if (header->code == static_cast<UINT>(kListHotCellNotify)) {
                const auto* cell = reinterpret_cast<const ListCellNotify*>(lParam);
                OnHotCell(cell->item, cell->subItem);
            } else if (header->code == static_cast<UINT>(NM_CLICK)) {
                OnRowClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            } else if (header->code == static_cast<UINT>(NM_DBLCLK)) {
                OnRowDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
            } else if (header->code == LVN_ITEMCHANGED) {
                if ((reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE) != 0) {
                    OnSelectionChanged();
                }
            }
            SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
            *result = TRUE;
            return true;
        }
        default:
            break;
    }
    return PageWindow::OnMessage(message, wParam, lParam, result);
}
