#pragma once
// The rows of a list window's table: each row keeps the index of its record
// (the item) and its cells' texts as last written.
#include <string>
#include <vector>

template <int Columns>
class KeyedRows {
  public:
    struct Row {
        int item = -1;
        std::wstring cells[Columns];
    };

    std::vector<Row>& Rows() { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ItemOf(int row) const {
        return row >= 0 && row < RowCount() ? rows_[static_cast<size_t>(row)].item : -1;
    }
    int RowOfItem(int item) const {
        for (int row = 0; row < RowCount(); ++row) {
            if (rows_[static_cast<size_t>(row)].item == item) {
                return row;
            }
        }
        return -1;
    }
    std::wstring Cell(int row, int column) const {
        if (row < 0 || row >= RowCount() || column < 0 || column >= Columns) {
            return L"";
        }
        return rows_[static_cast<size_t>(row)].cells[column];
    }

  private:
    std::vector<Row> rows_;
};
