#pragma once
// The cells of the risk records window, the risk notice and the operations
// log window, and the order of their rows: at creation the records in list
// order, oldest at the top; each later arrival on top. Plain C++ with no
// window, so that the tests drive it directly.
#include <string>
#include <vector>

#include "model/OperationLog.h"
#include "windows/OrderTable.h"

constexpr int kRiskRecordColumnCount = 10;
const wchar_t* RiskRecordColumnName(int column);
// Columns 4..9 only for a record that concerns an order (a contract code).
std::wstring RiskRecordCell(const RiskRecord& record, int column, OrderTextConverter convert);

constexpr int kOperationColumnCount = 14;
const wchar_t* OperationColumnName(int column);
// Columns 2..13 only for an entry that concerns an order.
std::wstring OperationCell(const OperationLogEntry& entry, int column, OrderTextConverter convert);

// The rows of a list that only grows: item indices, the first ones in list
// order, every later arrival on top.
class ArrivalRows {
  public:
    void Fill(int count);
    void Arrive(int item) { items_.insert(items_.begin(), item); }
    void Clear() { items_.clear(); }
    int RowCount() const { return static_cast<int>(items_.size()); }
    int ItemOf(int row) const;

  private:
    std::vector<int> items_;
};
