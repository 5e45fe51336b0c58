#pragma once
// "风控通知": the program's one pop-up of risk-control notices. The kernel
// shows it with each notice (the notice on top, newest first); the main
// menu's 风控记录 shows it on demand. Made on first need and kept until the
// program ends: closing it (its close box, Enter, Escape) only hides it and
// its rows stay. It floats on its own (no owner: the login dialog that may
// see the first notice goes away), brought to the top with each notice.
#include <string>
#include <vector>

#include "BridgeAbi.h"
#include "windows/InkedTableModel.h"
#include "windows/ListPopup.h"

class RiskNoticeWindow : public ListPopup {
  public:
    RiskNoticeWindow();
    ~RiskNoticeWindow() override;

    // The notice on top; the window shown without taking the focus from the user.
    void ShowNotice(const RiskRecord& record);
    // The window shown (empty when no notice came yet).
    void ShowOnDemand();

    int RowCount() const { return table_.RowCount(); }

  protected:
    bool OnInitDialog() override;

  private:
    class Table {
      public:
        std::vector<RiskRecord> notices;  // newest first
        int RowCount() const { return static_cast<int>(notices.size()); }
        std::wstring Cell(int row, int column) const;
        CellInk Ink(int, int) const { return CellInk::Plain; }
    };

    bool Ensure();

    Table table_;
    InkedTableModel<Table> model_;
};
