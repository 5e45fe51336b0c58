#pragma once
// "明细": the program's one pop-up of a main account's position spread over
// its sub-accounts, one row per sub-account position of the contract and
// direction. It follows every sub-account's positions while it is open
// (refilled from the kernel's lists after each change it concerns), and a
// click on a row selects that sub-account in the sub-account monitor.
// Owned by the program; the window lives with the main window.
#include <string>
#include <vector>

#include "model/MessageSink.h"
#include "windows/InkedTableModel.h"
#include "windows/ListPopup.h"
#include "windows/PositionDetailRows.h"

class TradingKernel;

class PositionDetailsPopup : public ListPopup, public PositionWatcher {
  public:
    PositionDetailsPopup();
    ~PositionDetailsPopup() override;

    // The program's pop-up; null where there is none (benches, tests).
    static PositionDetailsPopup* Shared();

    // Shows the main account's position of the instrument and direction
    // ('2' long, '3' short), made on first need beside owner's top window.
    void ShowPosition(TradingKernel& kernel, HWND owner, const AccountNode& main,
                      const char* instrument, char direction);
    void PositionsChanged(const AccountNode& account, const char* instrument) override;

    int RowCount() const { return table_.RowCount(); }

  protected:
    bool OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;
    void OnRowClick(int row) override;
    void OnDestroy() override;

  private:
    class Table {
      public:
        std::vector<PositionDetailRow> rows;
        int RowCount() const { return static_cast<int>(rows.size()); }
        std::wstring Cell(int row, int column) const;
        CellInk Ink(int row, int column) const;
    };

    void Refill();

    TradingKernel* kernel_ = nullptr;
    std::string mainCode_;
    std::string instrument_;
    char direction_ = 0;
    bool refillPosted_ = false;
    Table table_;
    InkedTableModel<Table> model_;
};
