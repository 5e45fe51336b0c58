#pragma once
// The base of the list windows: a page window holding one tab naming it (or
// its own tabs) and one virtual SkinList over a TableModel, or several lists
// in one place of which one is shown. It makes the list and its columns,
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
#include "shell/list/ListPane.h"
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

    // The list shown (the first unless the window shows another).
    SkinList* List() const { return Shown().List(); }
    QorTabSet& Tabs() { return tabs_; }
    // The tooltip that shows a cut-off cell's whole text, shared by the lists.
    static ETip& CellTip();
    // What a click on the column's header does.
    void SortBy(int column) { OnHeaderClick(column); }

  protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    // Before OnInitDialog: one more list in the same place as the first,
    // hidden until shown; its number among the lists.
    int AddList(TableModel& model, const ColumnLayoutKey& key, int id);
    ListPane& Pane(int list) const { return *panes_[static_cast<size_t>(list)]; }
    int ListCount() const { return static_cast<int>(panes_.size()); }
    // Shows that list in the lists' place, the others hidden.
    void ShowList(int list);
    int ShownList() const { return shown_; }

    // Hooks for the derived window; the row hooks come from the list shown.
    // Fills the models when the window is made (the sort already restored).
    virtual void FillModel() {}
    // The row that keeps the selection after a sort, or -1.
    virtual int SelectedRow() const { return -1; }
    // Before a row's cells of the first list are read for a paint or the tip.
    virtual void BeforeCellText(int /*row*/) {}
    // A click on a row (-1: below the rows).
    virtual void OnRowClick(int /*row*/) {}
    // A click on a cell (column -1 when none was hit): the row's click by default.
    virtual void OnCellClick(int row, int /*column*/) { OnRowClick(row); }
    // Sorts the first list's model by the column and keeps the sort in the settings.
    virtual void OnHeaderClick(int column);
    // Shows the tip when the cell's text does not fit.
    virtual void OnHotCell(int row, int column);
    virtual void OnRowDoubleClick(int /*row*/) {}
    // A double click on a cell (column -1 when none was hit): the row's by default.
    virtual void OnCellDoubleClick(int row, int /*column*/) { OnRowDoubleClick(row); }
    // The selected tab changed (the new tab is kept in the settings).
    virtual void OnTabChanged(int /*tab*/) {}
    virtual void OnSelectionChanged() {}
    // Places the window's own controls in the client area; the list takes
    // what is left of listArea (first: all below the tab row). tabLeft is
    // where the tab row's first tab begins.
    virtual void LayoutControls(const RECT& /*client*/, int /*tabLeft*/, RECT* /*listArea*/) {}
    // The proposed name of the list's export.
    virtual std::wstring ExportName(int /*list*/) const { return setup_.exportName; }

    // The shown list's rows anew: their count, the headers and the selection.
    void ShowRows();
    void RefreshHeaders();
    // After the rows moved: the selected row keeps its selection.
    void RepaintAfterSort();
    // Repaints one row of the shown list when it is on the screen.
    void RepaintRow(int row);
    // Selects and shows the row.
    void SelectRow(int row);
    // The shown list's selected rows, top to bottom.
    std::vector<int> SelectedRows() const;
    // The window's controls placed again (after their texts changed).
    void Relayout() { Layout(); }
    TableWindowState State() const;
    void StoreState(const TableWindowState& state);
    ColumnLayoutFiles LayoutFiles() const;

    TradingKernel& kernel;

  private:
    void Layout();
    const ListPane& Shown() const { return *panes_[static_cast<size_t>(shown_)]; }
    ListPane& Shown() { return *panes_[static_cast<size_t>(shown_)]; }
    // The list of a control, or -1.
    int ListOf(HWND control) const;
    bool OnListNotify(int list, const NMHDR* header, LPARAM lParam);

    TableWindowSetup setup_;
    std::vector<std::unique_ptr<ListPane>> panes_;
    int shown_ = 0;
    bool created_ = false;
    QorTabSet tabs_;
};
