#pragma once
// The table model of the trading lists (orders, positions and the logs):
// rows in the order their table keeps them, no sort, each cell drawn in the
// skin's colour of its ink, the contract in the bold list font.
#include <string>

#include "shell/list/TableModel.h"
#include "windows/OrderTable.h"

// The skin's colour of an ink (the ordinary ink: the list's own).
TableColour SkinInk(CellInk ink);

// Table: RowCount(), Cell(row, column) and Ink(row, column).
template <class Table>
class InkedTableModel : public TableModel {
  public:
    using ColumnNames = const wchar_t* (*)(int column);
    InkedTableModel(const Table& table, int columns, ColumnNames names)
        : table_(table), columns_(columns), names_(names) {}

    int ColumnCount() const override { return columns_; }
    int RowCount() const override { return table_.RowCount(); }
    std::wstring Cell(int row, int column) const override { return table_.Cell(row, column); }
    CellStyle Style(int row, int column) const override {
        CellStyle style;
        const CellInk ink = table_.Ink(row, column);
        style.ink = SkinInk(ink);
        style.bold = ink == CellInk::Contract;  // contracts stand out in the bold list font
        return style;
    }
    std::wstring ColumnName(int column) const override { return names_(column); }
    std::wstring Header(int column) const override { return names_(column); }

    // The rows keep their table's order: a header click does nothing.
    int SortColumn() const override { return -1; }
    bool SortDescending() const override { return false; }
    void SetSort(int, bool) override {}
    void ClickHeader(int) override {}
    void Sort() override {}

  private:
    const Table& table_;
    int columns_;
    ColumnNames names_;
};
