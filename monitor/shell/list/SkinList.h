#pragma once
// The list view base of every table: a report list with owner-drawn rows whose
// data the owner supplies on demand (a virtual list: LVS_OWNERDATA, texts by
// LVN_GETDISPINFO), so a list of thousands of rows costs only the rows drawn.
// It replaces its header by SkinHeader and its scroll bars by two "QorScroll"
// controls, keeps column widths per skin and column order per user, paints
// rows by the common convention and exports its table to a CSV file.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "WindowMessages.h"
#include "shell/list/ColumnLayout.h"
#include "shell/list/SkinHeader.h"
#include "shell/list/TableModel.h"
#include "shell/win/Wnd.h"

class QorScroll;

// The record of the notifications to the owner besides the platform's own
// (kListHotCellNotify, kListButtonNotify).
struct ListCellNotify {
    NMHDR header;
    int item;
    int subItem;
    int flag;
};

// Where a list's layout is kept: the skin's and the user's settings files.
struct ColumnLayoutFiles {
    std::string skinIni;  // .\skin\Fs\Cs\skin.ini
    std::string userIni;  // userRoot + administrator + \qoradmin.ini
    int fontSet = 0;
    int colourSet = 0;
};

class SkinList : public Wnd {
  public:
    SkinList(QorScroll* horizontalBar = nullptr, QorScroll* verticalBar = nullptr);
    ~SkinList() override;

    // Takes over the owner's list control (report, owner data, owner drawn).
    bool Attach(HWND list);
    HWND Owner() const { return owner; }
    SkinHeader& Header() { return header; }
    int RowHeight() const { return rowHeight; }
    // Before Attach: rows of another height than the skin's lists.
    void SetRowHeight(int height) { rowHeight = height; }
    // Rows in the quotes' look (their row colours, selection and ink).
    void SetQuoteLook(bool on) { quoteLook = on; }
    int ColumnCount() const;

    void SetRowCount(int rows);
    int RowCount() const;
    void SyncScrollBars(bool horizontal, bool vertical);
    void SetDefaultWidths(const std::string& text);
    void RestoreDefaults();
    // Every visible column to the larger of its content and its caption.
    void AutosizeColumns();
    void EnsureVisible(int item, bool centre);

    void LoadColumnLayout(const ColumnLayoutKey& key, const ColumnLayoutFiles& files);
    void SaveColumnLayout(const ColumnLayoutKey& key, const ColumnLayoutFiles& files);
    // A width the owner imposes on a column for now: it survives a reload,
    // 恢复默认 and 自动调整列宽, and is never saved (the layout keeps the
    // width it had), since another window may read the same layout.
    void ImposeColumnWidth(int column, int width);

    // A cell's text as the owner shows it (its LVN_GETDISPINFO answer).
    std::wstring CellText(int item, int subItem) const;
    std::wstring Caption(int column) const;
    // The export's bytes and the export with its file dialog (trade date in the name).
    std::string CsvBytes() const;
    bool WriteCsv(const std::string& path) const;
    void ExportCsv(const std::string& baseName, int tradeDate);

    // Paints one row by the common convention, each cell in the style the
    // model gives it: its ink (the skin's ListText by default), its fill over
    // the row's colour, bold in the skin's BoldText. Without a model every
    // cell has the default style.
    void DrawRow(const DRAWITEMSTRUCT& item, const TableModel* model = nullptr) const;

    // The sort column's cells are tinted: red while the sort is descending,
    // green while ascending; -1 for none.
    void SetTintedColumn(int column, bool descending);

    // Posted to itself when the scroll state may have changed.
    static constexpr UINT kSyncMessage = WM_SIZE;

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  private:
    // Paints the invalid area into the kept memory bitmap, then copies it to
    // the screen once: no flicker, and under Wine no bitmap made per paint.
    void PaintBuffered();
    bool EnsurePaintBuffer(HDC target);
    void NotifyOwner(int code, int item, int subItem, int flag);
    void UpdateHotCell(LPARAM lParam, int flag);
    void PostSync();

    QorScroll* horizontalBar;
    QorScroll* verticalBar;
    SkinHeader header;
    int rowHeight = 23;
    bool quoteLook = false;
    int controlId = 0;
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    int lastSelected = -1;
    int tintedColumn = -1;
    bool tintRed = false;
    int hotItem = -1;
    int hotSubItem = -1;
    bool tracking = false;
    // Kept from the focus messages: asking the platform per row is a round
    // trip to the server under Wine.
    bool focused = false;
    HDC paintDc = nullptr;
    HBITMAP paintBitmap = nullptr;
    HGDIOBJ paintDcBitmap = nullptr;  // the memory context's own bitmap
    SIZE paintSize = {0, 0};
    bool barsShown[2] = {false, false};
    std::vector<int> defaultWidths;
    std::vector<int> defaultOrder;
    std::vector<int> loadedWidths;                   // as the layout gave them
    std::vector<std::pair<int, int>> imposedWidths;  // column, width
    void ApplyImposedWidths();
};
