/*
 * Shows a TableModel in an owner-data, owner-drawn report list view wrapped by a SkinList with its
 * own scroll bars. Create makes the control with redrawing off, and EndSetUp turns redrawing back
 * on, so other setup fits in between. After the model changes, ShowRows updates the row count, the
 * header texts, the sort tint and the selection, while RowInsertedAtTop and RepaintRow handle
 * single rows. Column layout is read by LoadLayout, and SaveLayout writes it only after such a
 * load. One cell tip is shared by all panes.
 */
#include "shell/list/ListPane.h"

#include "shell/controls/ETip.h"

ListPane::ListPane(TableModel& model, const ColumnLayoutKey& key, int id, bool multiSelect)
    : model_(model), key_(key), id_(id), multiSelect_(multiSelect) {}

// A function-local static, created on first use; every pane's ShowCellTip hides it first, so at
// most one cell tip shows at a time.
ETip& SharedCellTip() {
    static ETip tip;
    return tip;
}

void ListPane::Create(HWND parent, bool visible) {
    visible_ = visible;
    HWND control = CreateWindowExW(
        0, WC_LISTVIEWW, L"",
        WS_CHILD | (visible ? WS_VISIBLE : 0) | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA |
            LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | (multiSelect_ ? 0 : LVS_SINGLESEL),
        0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
        GetModuleHandleW(nullptr), nullptr);
    // Redrawing stays off until EndSetUp.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    for (int column = 0; column < model_.ColumnCount(); ++column) {
        std::wstring name = model_.ColumnName(column);
        LVCOLUMNW item = {};
        item.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        item.fmt = model_.RightAligned(column) ? LVCFMT_RIGHT : LVCFMT_LEFT;
        // A provisional width; SetDefaultWidths and LoadLayout set the real ones.
        item.cx = 80;
        item.pszText = &name[0];
        SendMessageW(control, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    }
    // The scroll bars are created first because SkinList is constructed with them.
    bars_.Create(parent, control);
    list_ = std::make_unique<SkinList>(bars_.Horizontal(), bars_.Vertical());
    list_->Attach(control);
    list_->SetDefaultWidths(key_.defaultWidths);
}

void ListPane::EndSetUp() {
    SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ListPane::ShowRows(int selectedRow) {
    list_->SetRowCount(model_.RowCount());
    RefreshHeaders();
    RepaintAfterSort(selectedRow);
}

void ListPane::RefreshHeaders() {
    // The cached texts survive across calls, so only headers whose text changed are sent to the
    // control.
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
        SendMessageW(Handle(), LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
    }
    InvalidateRect(list_->Header().Handle(), nullptr, FALSE);
    list_->SetTintedColumn(model_.SortColumn(), model_.SortDescending());
}

void ListPane::RepaintAfterSort(int selectedRow) {
    // Only the rows that hold a state lose it: asking the list to clear
    // every row walks all of them.
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Each LVM_GETNEXTITEM from -1 finds the first row holding that state, and only that row is
    // cleared (state.state is still 0 here).
    for (const WPARAM which : {LVNI_SELECTED, LVNI_FOCUSED}) {
        const int item = static_cast<int>(
            SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), which));
        if (item >= 0) {
            SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                         reinterpret_cast<LPARAM>(&state));
        }
    }
    if (selectedRow >= 0) {
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(Handle(), LVM_SETITEMSTATE, selectedRow, reinterpret_cast<LPARAM>(&state));
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

void ListPane::RowInsertedAtTop() {
    const std::vector<int> selected = SelectedRows();
    list_->SetRowCount(model_.RowCount());
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Bottom up: a row is cleared before the one above takes its place.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        state.state = 0;
        SendMessageW(Handle(), LVM_SETITEMSTATE, *row, reinterpret_cast<LPARAM>(&state));
        state.state = LVIS_SELECTED;
        SendMessageW(Handle(), LVM_SETITEMSTATE, *row + 1, reinterpret_cast<LPARAM>(&state));
    }
}

void ListPane::RepaintRow(int row) {
    // A row off the screen is painted anew when it is scrolled to; telling
    // the list would cost a round trip to the server under Wine.
    HWND list = Handle();
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    // Example: top 10 and 20 rows per page repaints rows 10 to 30; row 30 is the partly shown row
    // under the last full one.
    if (row >= top && row <= top + perPage) {
        SendMessageW(list, LVM_REDRAWITEMS, row, row);
    }
}

void ListPane::SelectRow(int row) {
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    list_->EnsureVisible(row, false);
}

std::vector<int> ListPane::SelectedRows() const {
    std::vector<int> rows;
    if (list_ == nullptr) {
        return rows;
    }
    int row = -1;
    // Each call searches after the previous row found and returns -1 when no selected row is left.
    while ((row = static_cast<int>(SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(row),
                                                LVNI_SELECTED))) >= 0) {
        rows.push_back(row);
    }
    return rows;
}

void ListPane::ShowCellTip(int row, int column) {
    ETip& tip = SharedCellTip();
    tip.Hide();
    // Out-of-range cells only hide the tip.
    if (row < 0 || row >= model_.RowCount() || column < 0 || column >= model_.ColumnCount()) {
        return;
    }
    HWND list = Handle();
    std::wstring text = list_->CellText(row, column).substr(0, 255);
    RECT label = {};
    // LVM_GETSUBITEMRECT takes the subitem in top and the rectangle kind in left. For subitem 0,
    // LVIR_LABEL is used because its bounds would cover the whole row.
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

void ListPane::LoadLayout(const ColumnLayoutFiles& files) {
    if (list_ != nullptr) {
        list_->LoadColumnLayout(key_, files);
        layoutLoaded_ = true;
    }
}

void ListPane::SaveLayout(const ColumnLayoutFiles& files) {
    // A pane whose layout was never loaded writes nothing, so the stored layout stays as it was.
    if (list_ != nullptr && layoutLoaded_) {
        list_->SaveColumnLayout(key_, files);
    }
}

void ListPane::Place(const RECT& area) {
    // A hidden pane is not placed; after Show(true) the bars appear only with the next Place.
    if (visible_) {
        bars_.Place(area);
    }
}

void ListPane::Show(bool visible) {
    if (visible == visible_ || list_ == nullptr) {
        return;
    }
    visible_ = visible;
    // The bars come back with the next Place.
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
    if (!visible) {
        bars_.Hide();
    }
}
