#pragma once
// The base of the list windows: a page window holding one tab naming it and
// one virtual SkinList over a TableModel. It makes the list and its columns,
// keeps the column layout and the sort (in the last three fields of the
// window's settings record), paints the header with the sort arrow, shows a
// cut-off cell's text in the tip, offers export / autosize / restore in the
// context menu, and turns the list's notifications into the hooks below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/controls/ETip.h"
#include "shell/controls/QorTabSet.h"
#include "shell/list/ColumnLayout.h"
#include "shell/list/ListScrollBars.h"
#include "shell/list/SkinList.h"
#include "shell/list/TableModel.h"
#include "shell/page/PageWindow.h"

class TradingKernel;

// A table window's own fields of its settings record: the last three 32-bit
// fields (20 to 22 of the record, the kind being field 0), where the
// selected tab and the sort are kept.
struct TableWindowState {
    int32_t selectedTab;
    int32_t sortColumn;
    int32_t sortDescending;
};
constexpr size_t kTableStateOffset = sizeof(WindowSettings::state) - sizeof(TableWindowState);
static_assert(offsetof(WindowSettings, state) + kTableStateOffset == 20 * sizeof(int32_t),
              "the selected tab is the settings record's field 20");

struct TableWindowSetup {
    const wchar_t* title;       // the window's title (and its one tab when no tabs are named)
    const wchar_t* exportName;  // the export's proposed file name
    ColumnLayoutKey layoutKey;  // where the column layout is kept
    std::vector<const wchar_t*> tabs = {};  // the tab row's captions; empty: the title
    bool multiSelect = false;               // rows are picked with Ctrl and Shift
};

class TableWindow : public PageWindow {
  public:
    static constexpr int kListId = 1133;
    static constexpr int kTabSetId = 1024;

    // The model belongs to the derived window, which closes the window in
    // its destructor (the list asks the model until it is gone).
    TableWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                TradingKernel& kernel, TableModel& model, const TableWindowSetup& setup);
    ~TableWindow() override;

    void SaveLayoutToNode() override;
    void ApplyFonts() override;
    void BuildContextMenu(HMENU menu, HWND clicked, POINT screenPoint) override;
    void OnContextCommand(HWND clicked, int command) override;
    void SaveColumnLayout() override;
    void LoadColumnLayout() override;

    SkinList* List() const { return list_.get(); }
    ListScrollBars& ScrollBars() { return bars_; }
    QorTabSet& Tabs() { return tabs_; }
    // The tooltip that shows a cut-off cell's whole text, shared by the lists.
    static ETip& CellTip();
    // What a click on the column's header does.
    void SortBy(int column) { OnHeaderClick(column); }

  protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    // Hooks for the derived window.
    // Fills the model when the window is made (its sort already restored).
    virtual void FillModel() {}
    // The row that keeps the selection after a sort, or -1.
    virtual int SelectedRow() const { return -1; }
    // Before a row's cells are read for a paint or the tip.
    virtual void BeforeCellText(int /*row*/) {}
    // A click on a row (-1: below the rows).
    virtual void OnRowClick(int /*row*/) {}
    // Sorts the model by the column and keeps the sort in the settings.
    virtual void OnHeaderClick(int column);
    // Shows the tip when the cell's text does not fit.
    virtual void OnHotCell(int row, int column);
    virtual void OnRowDoubleClick(int /*row*/) {}
    // The selected tab changed (the new tab is kept in the settings).
    virtual void OnTabChanged(int /*tab*/) {}
    virtual void OnSelectionChanged() {}
    // Places the window's own controls in the client area; the list takes
    // what is left of listArea (first: all below the tab row). tabLeft is
    // where the tab row's first tab begins.
    virtual void LayoutControls(const RECT& /*client*/, int /*tabLeft*/, RECT* /*listArea*/) {}

    // The model's rows anew: their count, the headers and the selection.
    void ShowRows();
    void RefreshHeaders();
    // After the rows moved: the selected row keeps its selection.
    void RepaintAfterSort();
    // Repaints one row when it is on the screen.
    void RepaintRow(int row);
    // Selects and shows the row.
    void SelectRow(int row);
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // The window's controls placed again (after their texts changed).
    void Relayout() { Layout(); }
    TableWindowState State() const;
    void StoreState(const TableWindowState& state);

    TradingKernel& kernel;

  private:
    void Layout();
    ColumnLayoutFiles LayoutFiles() const;

    TableModel& model_;
    TableWindowSetup setup_;
    ListScrollBars bars_;  // before the list, which keeps pointers to them
    std::unique_ptr<SkinList> list_;
    QorTabSet tabs_;
    bool layoutLoaded_ = false;
    std::vector<std::wstring> headers_;  // the header texts the list shows
};
