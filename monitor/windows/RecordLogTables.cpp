/*
 * Turns risk records and operation log entries into the text of table cells, and keeps the row
 * order of a list that only grows. The order fields of a risk record are copied into a zeroed
 * OrderRecord so that OrderCell formats them. An operation entry's own order is passed to
 * OrderCell with its column shifted down by two. ArrivalRows holds item indices: Fill lays the
 * first ones in list order, and each later Arrive puts its index at row 0.
 */
#include "windows/RecordLogTables.h"

#include <cstring>

#include "model/FieldText.h"
#include "model/NumberText.h"

namespace {

const wchar_t* const kRiskColumnNames[kRiskRecordColumnCount] = {
    L"触发时间", L"账号", L"名称",     L"内容", L"合约   ",
    L"买卖",     L"开平", L"委托价格", L"委手", L"投保"};

// Without a converter the bytes are widened one by one, each char becoming one wchar_t. With a
// converter, it gets the text's C string.
std::wstring Converted(OrderTextConverter convert, const std::string& text) {
    return convert != nullptr ? convert(text.c_str()) : std::wstring(text.begin(), text.end());
}

}  // namespace

const wchar_t* RiskRecordColumnName(int column) {
    return column >= 0 && column < kRiskRecordColumnCount ? kRiskColumnNames[column] : L"";
}

std::wstring RiskRecordCell(const RiskRecord& record, int column, OrderTextConverter convert) {
    switch (column) {
        case 0:
            return Converted(convert, FieldText(record.time));
        case 1:
            return Converted(convert, FieldText(record.accountKey));
        case 2:
            return Converted(convert, FieldText(record.accountName));
        case 3:
            return Converted(convert, FieldText(record.text));
        default:
            break;
    }
    // Columns 0..3 are answered above. A record with an empty contract code has no order part, so
    // columns 4..9 stay empty for it.
    if (record.instrument[0] == '\0' || column < 4 || column >= kRiskRecordColumnCount) {
        return L"";
    }
    // The order's part reads as the orders window shows the same fields.
    OrderRecord order = {};
    // The last char is then set to zero, so the code is terminated even when the record's array
    // was full.
    std::memcpy(order.instrument, record.instrument, sizeof record.instrument);
    order.instrument[sizeof order.instrument - 1] = '\0';
    order.direction = record.direction;
    order.offset = record.offset;
    order.hedge = record.hedge;
    order.priceType = record.priceType;
    order.totalVolume = record.volume;
    order.limitPrice = record.limitPrice;
    // Maps risk columns to the orders table's columns, index by index: column 4 reads order column
    // 1 and column 9 reads order column 11. The -1 entries belong to columns 0..3, which return
    // earlier and never reach this lookup.
    static const int kOrderColumn[kRiskRecordColumnCount] = {-1, -1, -1, -1, 1, 2, 3, 4, 5, 11};
    return OrderCell(order, kOrderColumn[column], convert);
}

const wchar_t* OperationColumnName(int column) {
    // Columns 2.. are the orders window's from its column 1 on, with the
    // sub-account first.
    if (column == 2) {
        return L"子账号";
    }
    if (column >= 3 && column < kOperationColumnCount) {
        return OrderColumnName(column - 2);
    }
    return column == 0 ? L"时间" : column == 1 ? L"类型" : L"";
}

std::wstring OperationCell(const OperationLogEntry& entry, int column, OrderTextConverter convert) {
    if (column == 0) {
        return Converted(convert, FieldText(entry.time));
    }
    if (column == 1) {
        return Converted(convert, FieldText(entry.type));
    }
    if (!entry.hasOrder || column < 2 || column >= kOperationColumnCount) {
        return L"";
    }
    if (column == 2) {
        return Converted(convert, FieldText(entry.order.account.key));
    }
    // Column 3 reads order column 1 and column 13 reads order column 11.
    return OrderCell(entry.order, column - 2, convert);
}

void ArrivalRows::Fill(int count) {
    items_.clear();
    for (int item = 0; item < count; ++item) {
        items_.push_back(item);
    }
}

int ArrivalRows::ItemOf(int row) const {
    // A row outside 0..RowCount()-1 gives -1, which RecordLogWindow::CellOf turns into empty text.
    return row >= 0 && row < RowCount() ? items_[static_cast<size_t>(row)] : -1;
}
