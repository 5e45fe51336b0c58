/*
 * Turns a virtual list-view control into a skinned one. It subclasses the control and its header,
 * removes the control's own scroll bar area, mirrors the scroll state into two QorScroll bars,
 * paints through an off-screen bitmap and keeps column widths and order in ini files. Cell texts
 * are never stored here; they are asked from the owner window with LVN_GETDISPINFOW, the same way
 * the control asks for them. Any message that may change a scroll range posts kListSync, so the
 * bars are synchronised once the control has finished its update. Attach must run before the other
 * methods, since it binds hwnd and finds the owner.
 */
#include "shell/list/SkinList.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>

#include "kernel/GbkWide.h"
#include "shell/controls/QorScroll.h"
#include "shell/list/CsvExport.h"
#include "shell/list/RowPainter.h"
#include "shell/skin/Skin.h"

namespace {

constexpr int kCellInset = 6;
constexpr int kAutosizeRows = 2000;  // rows measured by autosize at most

// The empty default makes a missing key read as an empty string. Values longer than the
// 1023-character buffer are cut.
std::string ReadIni(const std::string& file, const std::string& section, const char* key) {
    char value[1024] = {};
    GetPrivateProfileStringA(section.c_str(), key, "", value, sizeof value, file.c_str());
    return value;
}

// Converts a list column's justification into the DrawText flag used to paint its cells.
UINT Alignment(int format) {
    switch (format & LVCFMT_JUSTIFYMASK) {
        case LVCFMT_RIGHT:
            return DT_RIGHT;
        case LVCFMT_CENTER:
            return DT_CENTER;
        default:
            return DT_LEFT;
    }
}

// The list's table for the export, texts in the program's code page.
class ListCsvSource : public CsvSource {
  public:
    explicit ListCsvSource(const SkinList& list) : list(list) {}
    // Counts are read from the control at export time, so the file matches what the list holds
    // then.
    int ColumnCount() const override { return list.ColumnCount(); }
    int RowCount() const override { return list.RowCount(); }
    std::string Caption(int column) const override { return GbkFromWide(list.Caption(column)); }
    std::string Cell(int row, int column) const override {
        // Cells are cut to 63 characters before conversion to the program's code page.
        return GbkFromWide(list.CellText(row, column).substr(0, 63));
    }

  private:
    const SkinList& list;
};

}  // namespace

// The bars are borrowed. Either may be null, in which case that direction is simply not mirrored.
SkinList::SkinList(QorScroll* horizontalBar, QorScroll* verticalBar)
    : horizontalBar(horizontalBar), verticalBar(verticalBar), header(*this) {
    // The row height is fixed from the skin here, before Attach builds the image list that
    // enforces it.
    rowHeight = CurrentSkin().metrics.listRowHeight;
}

SkinList::~SkinList() {
    Destroy();  // before the header and the paint buffer go
    if (paintDc != nullptr) {
        // The memory DC's original bitmap is selected back so that paintBitmap is no longer in use
        // when it is deleted.
        SelectObject(paintDc, paintDcBitmap);
        DeleteDC(paintDc);
    }
    if (paintBitmap != nullptr) {
        DeleteObject(paintBitmap);
    }
}

bool SkinList::Attach(HWND list) {
    if (!Subclass(list)) {
        return false;
    }
    // controlId and owner are used to build the WM_NOTIFY messages that fetch cell texts and
    // report clicks and hot cells.
    controlId = GetDlgCtrlID(list);
    focused = GetFocus() == list;
    owner = GetParent(list);
    HWND headerControl = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (headerControl != nullptr) {
        header.Subclass(headerControl);
    }
    // No LVS_EX_DOUBLEBUFFER: the list paints into a bitmap of its own (PaintBuffered).
    const DWORD styles = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;
    // The mask limits this call to LVS_EX_DOUBLEBUFFER, clearing it. The later call then sets the
    // two wanted styles without touching any others.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, 0);
    // The header is a child: the copy of the bitmap must not cover it.
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | WS_CLIPCHILDREN);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, styles, styles);
    // The row height: an image list as high as a row makes every row that high.
    HIMAGELIST rows = ImageList_Create(1, rowHeight, ILC_COLOR, 1, 0);
    HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(rows)));
    // The image list that was replaced, if any, is destroyed here.
    if (old != nullptr) {
        ImageList_Destroy(old);
    }
    RECT client;
    GetClientRect(list, &client);
    width = client.right;
    height = client.bottom;
    // SWP_FRAMECHANGED forces a new WM_NCCALCSIZE, which OnMessage answers so that the client area
    // becomes the whole window.
    SetWindowPos(list, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    // The first sync is posted so it runs after the control has settled.
    PostSync();
    return true;
}

int SkinList::ColumnCount() const {
    HWND headerControl = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
    // The column count is the header's item count; a list without a header has no columns.
    return headerControl ? static_cast<int>(SendMessageW(headerControl, HDM_GETITEMCOUNT, 0, 0))
                         : 0;
}

void SkinList::SetRowCount(int rows) {
    // The two flags keep the scroll position and stop the control invalidating everything itself.
    // The invalidate without erase that follows repaints once, through the buffered path.
    SendMessageW(hwnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows),
                 LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(hwnd, nullptr, FALSE);
}

int SkinList::RowCount() const {
    return static_cast<int>(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0));
}

void SkinList::PostSync() {
    // The message is posted rather than sent, so the sync runs after the current message, when the
    // control's scroll info already reflects the change.
    PostMessageW(hwnd, kListSync, 1, 0);
}

void SkinList::SyncScrollBars(bool horizontal, bool vertical) {
    bool changed = false;
    for (int bar = 0; bar < 2; ++bar) {
        QorScroll* target = bar == 0 ? horizontalBar : verticalBar;
        if ((bar == 0 && !horizontal) || (bar == 1 && !vertical) || target == nullptr) {
            continue;
        }
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        // A failed query, such as for a direction without a range, is mirrored as an all-zero
        // state.
        if (!GetScrollInfo(hwnd, bar == 0 ? SB_HORZ : SB_VERT, &info)) {
            info = SCROLLINFO();
        }
        ScrollState state;
        state.minimum = info.nMin;
        state.maximum = info.nMax;
        state.page = static_cast<int>(info.nPage);
        state.position = info.nPos;
        state.trackPosition = info.nTrackPos;
        // The call stands before `|| changed` so every bar is updated, even after an earlier one
        // already reported a change.
        changed = target->SetScrollState(state) || changed;
    }
    // A changed bar may need showing or hiding, so the owner gets a WM_SIZE with its current
    // client size and redoes its layout, including ListScrollBars::Place.
    if (changed && owner != nullptr) {
        RECT client;
        GetClientRect(owner, &client);
        SendMessageW(owner, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
}

void SkinList::SetDefaultWidths(const std::string& text) {
    defaultWidths = ParseColumnList(text);
    // Widths are padded with zeros or cut to the column count, capped at kMaxListColumns. Example:
    // two parsed widths on a four-column list give four widths, the last two 0, and the default
    // order 0,1,2,3.
    defaultWidths.resize(std::min<size_t>(static_cast<size_t>(ColumnCount()), kMaxListColumns), 0);
    defaultOrder.clear();
    for (size_t i = 0; i < defaultWidths.size(); ++i) {
        defaultOrder.push_back(static_cast<int>(i));
    }
}

void SkinList::RestoreDefaults() {
    // There is nothing to restore when no default width is non-zero, which includes the case where
    // none were ever set.
    if (std::none_of(defaultWidths.begin(), defaultWidths.end(), [](int w) { return w != 0; })) {
        return;
    }
    for (size_t i = 0; i < defaultWidths.size(); ++i) {
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(defaultWidths[i], 0));
    }
    SendMessageW(hwnd, LVM_SETCOLUMNORDERARRAY, defaultOrder.size(),
                 reinterpret_cast<LPARAM>(defaultOrder.data()));
    // Imposed widths win over the defaults, so they are applied again after them.
    ApplyImposedWidths();
    InvalidateRect(hwnd, nullptr, TRUE);
    SyncScrollBars(true, true);
}

void SkinList::ImposeColumnWidth(int column, int width) {
    bool known = false;
    // A column that is already imposed gets its new width; otherwise the pair is added. Either
    // way, the width takes effect at once.
    for (auto& imposed : imposedWidths) {
        if (imposed.first == column) {
            imposed.second = width;
            known = true;
        }
    }
    if (!known) {
        imposedWidths.emplace_back(column, width);
    }
    ApplyImposedWidths();
}

void SkinList::ApplyImposedWidths() {
    for (const auto& imposed : imposedWidths) {
        // A negative imposed width is applied as 0, which hides the column.
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(imposed.first),
                     MAKELPARAM(std::max(0, imposed.second), 0));
    }
}

void SkinList::AutosizeColumns() {
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    const int columns = ColumnCount();
    // Measurement stops at kAutosizeRows rows to bound the number of texts asked from the owner.
    const int rows = std::min(RowCount(), kAutosizeRows);
    for (int column = 0; column < columns; ++column) {
        if (SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0) <= 0) {
            continue;  // a hidden column stays hidden
        }
        int widest = 0;
        auto measure = [&](const std::wstring& text) {
            SIZE size = {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            widest = std::max<int>(widest, size.cx);
        };
        measure(Caption(column));
        for (int row = 0; row < rows; ++row) {
            measure(CellText(row, column));
        }
        // Example: a widest text of 88 pixels gives a width of 100, adding the 6-pixel inset that
        // PaintRowCell leaves on each side.
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                     MAKELPARAM(widest + 2 * kCellInset, 0));
    }
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
    // Imposed widths override the measured ones.
    ApplyImposedWidths();
    InvalidateRect(hwnd, nullptr, TRUE);
}

void SkinList::EnsureVisible(int item, bool centre) {
    const int top = static_cast<int>(SendMessageW(hwnd, LVM_GETTOPINDEX, 0, 0));
    const int perPage = static_cast<int>(SendMessageW(hwnd, LVM_GETCOUNTPERPAGE, 0, 0));
    const int count = RowCount();
    // The target top row either centres the item or leaves two rows above it, then is pulled back
    // so the last page stays full. Example: with 20 rows per page and 100 rows, centring item 50
    // gives a top of 40. Item 95 would give 85, but 85+20 passes the end, so the top becomes 80.
    int target = item - (centre ? perPage / 2 : 2);
    if (count < target + perPage) {
        target = count - perPage;
    }
    // A negative target, when there are fewer rows than a page, scrolls back to the first row.
    const int rows = target < 0 ? -top : target - top;
    // Scrolled in pixels: by the height the list really gives its rows.
    RECT first = {};
    // LVM_GETITEMRECT reads the requested rectangle kind from left.
    first.left = LVIR_BOUNDS;
    // Example: moving 30 rows at an 18-pixel pitch scrolls 540 pixels. If there are no rows or the
    // query fails, rowHeight is used instead.
    const int pitch =
        count > 0 && SendMessageW(hwnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) &&
                first.bottom > first.top
            ? first.bottom - first.top
            : rowHeight;
    if (rows != 0) {
        SendMessageW(hwnd, LVM_SCROLL, 0, rows * pitch);
    }
}

void SkinList::LoadColumnLayout(const ColumnLayoutKey& key, const ColumnLayoutFiles& files) {
    // The skin's ColWidth value, or the key's built-in widths when the skin has none, become the
    // defaults that RestoreDefaults goes back to.
    const std::string skinValue = ReadIni(files.skinIni, "ColWidth", key.widthKey);
    SetDefaultWidths(skinValue.empty() ? std::string(key.defaultWidths) : skinValue);
    // User widths are stored per font set and colour set.
    const std::string userValue =
        ReadIni(files.userIni, UserWidthSection(files.fontSet, files.colourSet), key.widthKey);
    const std::vector<int> widths = ResolveColumnWidths(key, skinValue, userValue);
    // These are kept so SaveColumnLayout can save the loaded widths, rather than the imposed ones,
    // for imposed columns.
    loadedWidths = widths;
    const int columns = std::min(key.columns, ColumnCount());
    for (int i = 0; i < columns; ++i) {
        SendMessageW(hwnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i),
                     MAKELPARAM(std::max(0, widths[static_cast<size_t>(i)]), 0));
    }
    ApplyImposedWidths();
    std::vector<int> order =
        ResolveColumnOrder(key, ReadIni(files.userIni, "ColPos", key.orderKey));
    // A stored order is applied only when it names exactly as many columns as are laid out.
    if (static_cast<int>(order.size()) == columns) {
        SendMessageW(hwnd, LVM_SETCOLUMNORDERARRAY, order.size(),
                     reinterpret_cast<LPARAM>(order.data()));
    }
    // The widths changed, so the horizontal bar needs syncing.
    PostSync();
}

void SkinList::SaveColumnLayout(const ColumnLayoutKey& key, const ColumnLayoutFiles& files) {
    const int columns = std::min(key.columns, ColumnCount());
    std::vector<int> order(static_cast<size_t>(columns), 0);
    // The order is read from the control as it is currently shown, including any header drags.
    SendMessageW(hwnd, LVM_GETCOLUMNORDERARRAY, order.size(),
                 reinterpret_cast<LPARAM>(order.data()));
    WritePrivateProfileStringA("ColPos", key.orderKey, FormatColumnList(order).c_str(),
                               files.userIni.c_str());
    std::vector<int> widths;
    for (int i = 0; i < columns; ++i) {
        widths.push_back(
            static_cast<int>(SendMessageW(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0)));
    }
    // Imposed widths are not the user's choice, so their columns are saved with the loaded width,
    // else the default width, else 0.
    for (const auto& imposed : imposedWidths) {
        const auto column = static_cast<size_t>(imposed.first);
        if (column < widths.size()) {
            widths[column] = column < loadedWidths.size()    ? loadedWidths[column]
                             : column < defaultWidths.size() ? defaultWidths[column]
                                                             : 0;
        }
    }
    WritePrivateProfileStringA(UserWidthSection(files.fontSet, files.colourSet).c_str(),
                               key.widthKey, FormatColumnList(widths).c_str(),
                               files.userIni.c_str());
}

// The text comes from the owner exactly as the control would get it: an LVN_GETDISPINFOW
// notification carrying a 256-character buffer.
std::wstring SkinList::CellText(int item, int subItem) const {
    wchar_t buffer[256] = {};
    NMLVDISPINFOW info = {};
    info.hdr.hwndFrom = hwnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(controlId);
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = 256;
    SendMessageW(owner, WM_NOTIFY, static_cast<WPARAM>(controlId), reinterpret_cast<LPARAM>(&info));
    // The owner may point pszText at its own text instead of filling the buffer. Either way the
    // text is copied, and a null pointer gives an empty string.
    return info.item.pszText != nullptr ? std::wstring(info.item.pszText) : std::wstring();
}

std::wstring SkinList::Caption(int column) const {
    wchar_t text[128] = {};
    LVCOLUMNW info = {};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 128;
    SendMessageW(hwnd, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&info));
    // Captions are cut to 127 characters by the buffer.
    return text;
}

std::string SkinList::CsvBytes() const {
    return BuildCsv(ListCsvSource(*this));
}

bool SkinList::WriteCsv(const std::string& path) const {
    // Binary mode writes the CSV bytes unchanged, with no line-end translation.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const std::string bytes = CsvBytes();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write. Success requires both the full write and a
    // successful close.
    return std::fclose(file) == 0 && written;
}

void SkinList::ExportCsv(const std::string& baseName, int tradeDate) {
    wchar_t path[MAX_PATH] = {};
    // The suggested name is baseName_tradeDate.csv, which the user can change in the dialog.
    swprintf(path, MAX_PATH, L"%ls_%i.csv", WideFromGbk(baseName).c_str(), tradeDate);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"文本文件(*.csv; *.txt)\0*.csv;*.txt\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = L"选择输出文件";
    dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // If the dialog is cancelled or fails, the method returns without writing and without a
    // message.
    if (!GetSaveFileNameW(&dialog)) {
        return;
    }
    // The chosen path is converted to the program's code page for fopen.
    if (!WriteCsv(GbkFromWide(path))) {
        MessageBoxW(owner, L"写入文件失败。  ", L"错误", MB_OK | MB_ICONERROR);
    }
}

void SkinList::DrawRow(const DRAWITEMSTRUCT& item, const TableModel* model) const {
    HDC dc = item.hDC;
    RowState state;
    state.row = static_cast<int>(item.itemID);
    state.selected = (item.itemState & ODS_SELECTED) != 0;
    state.focused = focused;
    state.tintedColumn = tintedColumn;
    state.tintRed = tintRed;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    // The look is rebuilt from the current skin for every row, so a skin change shows at the next
    // paint.
    const RowLook look =
        quoteLook ? QuoteRowLook(CurrentSkin(), font) : ListRowLook(CurrentSkin(), font);
    RECT client;
    GetClientRect(hwnd, &client);
    // The band runs to the client's right edge so the row fill covers the space past the last
    // column. It starts no further left than 0 when the list is scrolled horizontally.
    const RECT band = {std::max<LONG>(item.rcItem.left, 0), item.rcItem.top, client.right,
                       item.rcItem.bottom};
    PaintRowBand(dc, look, band, state);
    HGDIOBJ oldFont = SelectObject(dc, look.regular);
    // LVM_GETSUBITEMRECT takes the column in top and the rectangle kind in left.
    for (int column = ColumnCount() - 1; column >= 0; --column) {
        RECT cell = {};
        cell.top = column;
        // For column 0, LVIR_BOUNDS would give the whole row, so the label rectangle is asked for
        // instead and then widened 4 pixels to the left.
        cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
        SendMessageW(hwnd, LVM_GETSUBITEMRECT, static_cast<WPARAM>(state.row),
                     reinterpret_cast<LPARAM>(&cell));
        if (column == 0) {
            cell.left -= 4;
        }
        // Cells that are out of view or have zero width, as hidden columns do, are skipped.
        if (cell.left >= client.right || cell.right <= 0 || cell.right <= cell.left) {
            continue;
        }
        LVCOLUMNW format = {};
        format.mask = LVCF_FMT;
        SendMessageW(hwnd, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&format));
        // The cell spans the band's full height, whatever height the sub-item rectangle reports.
        const RECT area = {cell.left, band.top, cell.right, band.bottom};
        // Without a model, each cell gets a default CellStyle.
        PaintRowCell(dc, look, area, column, state, CellText(state.row, column),
                     Alignment(format.fmt),
                     model != nullptr ? model->Style(state.row, column) : CellStyle());
    }
    // This restores the font that PaintRowCell's selections replaced.
    SelectObject(dc, oldFont);
}

bool SkinList::EnsurePaintBuffer(HDC target) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (paintDc == nullptr) {
        paintDc = CreateCompatibleDC(target);
        if (paintDc == nullptr) {
            return false;
        }
        // The DC's original bitmap is kept so it can be selected back before the DC is deleted in
        // the destructor.
        paintDcBitmap = GetCurrentObject(paintDc, OBJ_BITMAP);
    }
    // Example: a client of 400×300 that later becomes 500×200 gets a 500×300 bitmap. The old
    // contents are not kept, since each paint refills the area it copies.
    if (paintBitmap == nullptr || paintSize.cx < client.right || paintSize.cy < client.bottom) {
        // Grown only, so that resizing does not make a bitmap per step.
        const SIZE size = {std::max<LONG>(paintSize.cx, client.right),
                           std::max<LONG>(paintSize.cy, client.bottom)};
        // The bitmap is at least 1×1, so a zero-sized client still gets one.
        HBITMAP bitmap =
            CreateCompatibleBitmap(target, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
        if (bitmap == nullptr) {
            return false;
        }
        // The new bitmap is selected before the old one is deleted, because the old one stays
        // selected into paintDc until then.
        SelectObject(paintDc, bitmap);
        if (paintBitmap != nullptr) {
            DeleteObject(paintBitmap);
        }
        paintBitmap = bitmap;
        paintSize = size;
    }
    return true;
}

void SkinList::PaintBuffered() {
    PAINTSTRUCT paint;
    HDC target = BeginPaint(hwnd, &paint);
    if (target == nullptr) {
        return;
    }
    const RECT area = paint.rcPaint;
    // With nothing to draw, EndPaint still closes the BeginPaint.
    if (area.right <= area.left || area.bottom <= area.top) {
        EndPaint(hwnd, &paint);
        return;
    }
    if (!EnsurePaintBuffer(target)) {
        // Without a buffer, the control paints straight into the window's context.
        DefaultProc(WM_PAINT, reinterpret_cast<WPARAM>(target), 0);
        EndPaint(hwnd, &paint);
        return;
    }
    // The rows draw at their own coordinates; the clip keeps the list to the
    // invalid area, which it paints over the list's background.
    IntersectClipRect(paintDc, area.left, area.top, area.right, area.bottom);
    // A CLR_NONE background is filled with the system window colour.
    const COLORREF background = static_cast<COLORREF>(SendMessageW(hwnd, LVM_GETBKCOLOR, 0, 0));
    const Brush fill(
        CreateSolidBrush(background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : background));
    FillRect(paintDc, &area, fill.Get());
    // The control draws into the buffer DC passed in wParam, limited by the clip to the invalid
    // area.
    DefaultProc(WM_PAINT, reinterpret_cast<WPARAM>(paintDc), 0);
    // The clip is removed so the next paint starts unclipped.
    SelectClipRgn(paintDc, nullptr);
    // The buffer and the window share coordinates, so only the invalid rectangle is copied, to the
    // same place.
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, paintDc,
           area.left, area.top, SRCCOPY);
    EndPaint(hwnd, &paint);
}

void SkinList::SetTintedColumn(int column, bool descending) {
    // The list repaints only when the tinted column or its direction actually changes; descending
    // selects the red tint.
    if (column != tintedColumn || descending != tintRed) {
        tintedColumn = column;
        tintRed = descending;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

void SkinList::NotifyOwner(int code, int item, int subItem, int flag) {
    if (owner == nullptr) {
        return;
    }
    // Clicks go out as a standard NMITEMACTIVATE, so owners read them the way they read the
    // control's own NM_CLICK. Every other code uses ListCellNotify, which also carries flag.
    if (code == static_cast<int>(NM_CLICK)) {
        NMITEMACTIVATE click = {};
        click.hdr = {hwnd, static_cast<UINT_PTR>(controlId), static_cast<UINT>(NM_CLICK)};
        click.iItem = item;
        click.iSubItem = subItem;
        SendMessageW(owner, WM_NOTIFY, static_cast<WPARAM>(controlId),
                     reinterpret_cast<LPARAM>(&click));
        return;
    }
    ListCellNotify notify = {
        {hwnd, static_cast<UINT_PTR>(controlId), static_cast<UINT>(code)}, item, subItem, flag};
    SendMessageW(owner, WM_NOTIFY, static_cast<WPARAM>(controlId),
                 reinterpret_cast<LPARAM>(&notify));
}

void SkinList::UpdateHotCell(LPARAM lParam, int flag) {
    int item = -1;
    int subItem = -1;
    // A negative flag, sent when the mouse leaves, skips the hit test and clears the hot cell to
    // -1, -1.
    if (flag >= 0) {
        LVHITTESTINFO hit = {};
        hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)) >= 0 &&
            (hit.flags & LVHT_ONITEM) != 0) {
            item = hit.iItem;
            subItem = hit.iSubItem;
        }
    }
    // The owner hears only when the hot cell changes, not on every mouse move within one cell.
    if (item != hotItem || subItem != hotSubItem) {
        hotItem = item;
        hotSubItem = subItem;
        NotifyOwner(kListHotCellNotify, item, subItem, flag);
    }
}

bool SkinList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
        case WM_NCCALCSIZE:
            *result = 0;  // the client area is the whole window: no scroll bars of its own
            return true;
        case WM_NCPAINT:
            *result = 0;
            return true;
        case WM_NCHITTEST: {
            // Hits the control reports on its scroll bar areas become client hits, since those
            // areas now belong to the client.
            const LRESULT hit = DefaultProc(message, wParam, lParam);
            *result = hit == HTVSCROLL || hit == HTHSCROLL ? HTCLIENT : hit;
            return true;
        }
        case kListSync:
            SyncScrollBars(true, true);
            *result = 0;
            return true;
        case WM_SIZE:
            // The new client size is in the low and high words of lParam.
            width = LOWORD(lParam);
            height = HIWORD(lParam);
            *result = DefaultProc(message, wParam, lParam);
            PostSync();
            return true;
        // After the control handles any of these, its scroll range or position may have changed,
        // so a sync is posted.
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
        case LVM_SETITEMCOUNT:
        case LVM_INSERTITEMW:
        case LVM_DELETEITEM:
        case LVM_DELETEALLITEMS:
        case LVM_SETCOLUMNWIDTH:
        case LVM_SCROLL:
        case LVM_ENSUREVISIBLE:  // both may scroll a row into view
        case LVM_SETITEMSTATE:
            *result = DefaultProc(message, wParam, lParam);
            PostSync();
            return true;
        case WM_NOTIFY: {
            const NMHDR* notify = reinterpret_cast<const NMHDR*>(lParam);
            *result = DefaultProc(message, wParam, lParam);
            // The end of a header drag or column resize can change the horizontal extent.
            if (notify->code == HDN_ENDDRAG || notify->code == HDN_ENDTRACKW ||
                notify->code == HDN_ENDTRACKA) {
                PostSync();
            }
            return true;
        }
        case WM_KEYDOWN:
            // The selection before the key is recorded; returning false lets the control handle
            // the key itself.
            lastSelected = static_cast<int>(
                SendMessageW(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            return false;
        case WM_KEYUP: {
            *result = DefaultProc(message, wParam, lParam);
            const int selected = static_cast<int>(SendMessageW(
                hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED));
            // A keyboard move that changes the focused selected row is reported as a click on that
            // row's first column, just like a mouse click.
            if (selected >= 0 && selected != lastSelected) {
                NotifyOwner(NM_CLICK, selected, 0, 0);
            }
            // Only the vertical bar is synced here, at once; keys that move the selection scroll
            // vertically.
            SyncScrollBars(false, true);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            LVHITTESTINFO hit = {};
            hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            SendMessageW(hwnd, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            // flag is 1 for button down and 0 for up. The message still goes on to the control.
            NotifyOwner(kListButtonNotify, hit.iItem, hit.iSubItem, message == WM_LBUTTONDOWN);
            return false;
        }
        case WM_MOUSEMOVE:
            if (!tracking) {
                // Leave tracking is requested once per entry; WM_MOUSELEAVE clears tracking so the
                // next move requests it again.
                TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
                tracking = TrackMouseEvent(&track) != FALSE;
            }
            // flag is 1 while the left button is held and 0 otherwise.
            UpdateHotCell(lParam, (wParam & MK_LBUTTON) != 0 ? 1 : 0);
            return false;
        case WM_ERASEBKGND:
            *result = 1;  // the buffered paint covers every pixel
            return true;
        case WM_PAINT:
            if (wParam != 0) {
                return false;  // painting into a given context: the list's own way
            }
            PaintBuffered();
            *result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // Focus decides which selection bitmaps DrawRow uses for the rows.
            focused = message == WM_SETFOCUS;
            return false;
        case WM_MOUSELEAVE:
            tracking = false;
            // The mouse has left, so the hot cell is cleared and the owner is told.
            UpdateHotCell(0, -1);
            return false;
        default:
            return Wnd::OnMessage(message, wParam, lParam, result);
    }
}
