#pragma once
// What a table window asks of the table it shows: its size, the cells and
// their look, the header texts and the sort. Plain C++ (the colours are
// COLORREF values) so that the tables are tested without a window.
#include <cstdint>
#include <string>

// A COLORREF; kTableDefaultColour (CLR_DEFAULT) leaves the skin's colour.
using TableColour = uint32_t;
constexpr TableColour kTableDefaultColour = 0xFF000000u;

struct CellStyle {
    TableColour ink = kTableDefaultColour;
    TableColour fill = kTableDefaultColour;
    bool bold = false;
};

class TableModel {
  public:
    virtual ~TableModel() = default;

    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::wstring Cell(int row, int column) const = 0;
    // The default look: the skin's ink and row colours, regular weight.
    virtual CellStyle Style(int /*row*/, int /*column*/) const { return CellStyle(); }
    // The plain column name, as the list is created with.
    virtual std::wstring ColumnName(int column) const = 0;
    // The header as shown: the name with the arrow on the sort column.
    virtual std::wstring Header(int column) const = 0;
    virtual bool RightAligned(int /*column*/) const { return false; }

    virtual int SortColumn() const = 0;
    virtual bool SortDescending() const = 0;
    virtual void SetSort(int column, bool descending) = 0;
    // A click on a column's header: sorts by it (or turns its direction).
    virtual void ClickHeader(int column) = 0;
    // Sorts the rows anew by the current sort.
    virtual void Sort() = 0;
};
