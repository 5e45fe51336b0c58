#pragma once
// One list of a table window: a virtual SkinList over a TableModel with its
// scroll bars, its column layout and the header texts it shows. A window
// holds one or several (several lists may share one place, one shown).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/list/ColumnLayout.h"
#include "shell/list/ListScrollBars.h"
#include "shell/list/SkinList.h"
#include "shell/list/TableModel.h"

class ListPane {
  public:
    ListPane(TableModel& model, const ColumnLayoutKey& key, int id, bool multiSelect);
    ListPane(const ListPane&) = delete;
    ListPane& operator=(const ListPane&) = delete;

    // Makes the list with its columns and its bars in parent; it is not
    // drawn until EndSetUp (each column, width and row would repaint it).
    void Create(HWND parent, bool visible);
    void EndSetUp();

    int Id() const { return id_; }
    SkinList* List() const { return list_.get(); }
    HWND Handle() const { return list_ != nullptr ? list_->Handle() : nullptr; }
    TableModel& Model() const { return model_; }
    const ColumnLayoutKey& Key() const { return key_; }

    // The model's rows anew: their count, the headers and the selection.
    void ShowRows(int selectedRow);
    void RefreshHeaders();
    // After the rows moved: only selectedRow (or none, -1) stays selected.
    void RepaintAfterSort(int selectedRow);
    // One row more at the top: the selected rows move down with their records.
    void RowInsertedAtTop();
    // Repaints one row when it is on the screen.
    void RepaintRow(int row);
    void SelectRow(int row);
    std::vector<int> SelectedRows() const;
    // Shows the cell's whole text in the tip when it does not fit the cell.
    void ShowCellTip(int row, int column);

    void LoadLayout(const ColumnLayoutFiles& files);
    // Only once loaded: a list that never read its layout keeps the saved one.
    void SaveLayout(const ColumnLayoutFiles& files);

    // The list and its bars into area (owner's coordinates), or hidden.
    void Place(const RECT& area);
    void Show(bool visible);
    bool Visible() const { return visible_; }

  private:
    TableModel& model_;
    ColumnLayoutKey key_;
    int id_;
    bool multiSelect_;
    bool visible_ = true;
    bool layoutLoaded_ = false;
    ListScrollBars bars_;  // before the list, which keeps pointers to them
    std::unique_ptr<SkinList> list_;
    std::vector<std::wstring> headers_;  // the header texts the list shows
};

// The tooltip that shows a cut-off cell's whole text, shared by every list.
class ETip;
ETip& SharedCellTip();
