#pragma once
// A pop-up of the program that holds one list framed in its window: the risk
// notices and the position details. Made on first need and kept: closing it
// (its close box, Enter, Escape) only hides it. The list shows a cut-off
// cell's whole text in the shared tip; a click on a row is the derived
// window's.
#include "shell/list/ListPane.h"
#include "shell/win/Dialog.h"

class ListPopup : public Dialog {
  public:
    ListPopup(TableModel& model, const ColumnLayoutKey& columns);
    ~ListPopup() override;

  protected:
    // Makes the list in the columns' own widths; then the derived window sizes itself.
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    bool OnCommand(int id, int code, HWND control) override;
    virtual void OnRowClick(int /*row*/) {}

    ListPane& Pane() { return pane_; }
    // The window at least this large, at that place (no move when null).
    void SizeAtLeast(int width, int height, const POINT* place);

  private:
    void Layout();
    void Paint();

    ListPane pane_;
};
