#pragma once
// The risk records window (kind 9) and the operations log window (kind 10):
// read-only lists of what the kernel recorded during the day. At creation
// they list the records oldest first; every later arrival goes on top. A
// click does nothing and the lists are never sorted.
#include "shell/list/TableWindow.h"
#include "windows/InkedTableModel.h"
#include "windows/RecordLogTables.h"

class RecordLogWindow : public TableWindow {
  public:
    RecordLogWindow(PageHost& host, PageNode& node, const WindowSettings& settings,
                    TradingKernel& kernel);
    ~RecordLogWindow() override;

    void OnRiskRecordAdded(int index) override;
    void OnOperationLogged(const OperationLogEntry& entry) override;

  protected:
    void FillModel() override;

  private:
    // The rows: the records' indices in arrival order, their cells read from
    // the kernel's lists.
    class Table {
      public:
        explicit Table(const RecordLogWindow& window) : window_(window) {}
        ArrivalRows rows;
        int RowCount() const { return rows.RowCount(); }
        std::wstring Cell(int row, int column) const {
            return window_.CellOf(rows.ItemOf(row), column);
        }
        CellInk Ink(int, int) const { return CellInk::Plain; }

      private:
        const RecordLogWindow& window_;
    };

    bool ShowsRisk() const;
    int RecordCount() const;
    std::wstring CellOf(int item, int column) const;
    void Arrive(int item);

    Table table_;
    InkedTableModel<Table> model_;
};
