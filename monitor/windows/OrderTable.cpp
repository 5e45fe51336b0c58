/*
 * Turns an account's order records into the orders window's rows and cell texts, and decides what
 * the window's cancel, re-price and side buttons act on. OrderTable::Fill walks the records from
 * last to first, skipping on the 可撤 tab those IsCancellable rejects, and writes each row's twelve
 * cells through OrderCell with the converter given at construction. Update later rewrites or
 * removes one row, found by the order's index kept in the row. The free functions read the same
 * records but keep no state of their own.
 */
#include "windows/OrderTable.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "ledger/OrderRules.h"
#include "model/FieldText.h"
#include "model/NumberText.h"
#include "orders/OrderPlan.h"

namespace {

// Each name's position is the column number OrderCell and OrderCellInk switch on, so moving a name
// needs the matching case moved too.
const wchar_t* const kColumnNames[kOrderColumnCount] = {
    L"委托时间", L"合约   ", L"买卖", L"开平", L"委托价格", L"委手",
    L"成交均价", L"成手",    L"状态", L"备注", L"委托号",   L"投保"};

// The local state of an order still waiting to be sent.
constexpr char kWaitingToBeSent = 'p';

// An order still waiting to be sent is never re-priced, even when IsCancellable accepts it.
bool Repriceable(const OrderRecord& order) {
    return order.orderStatus != kWaitingToBeSent && IsCancellable(order);
}

}  // namespace

const wchar_t* OrderColumnName(int column) {
    return column >= 0 && column < kOrderColumnCount ? kColumnNames[column] : L"";
}

const wchar_t* HedgeText(char hedge) {
    return hedge == '3' ? L"保值" : hedge == '2' ? L"套利" : L"投机";
}

const wchar_t* SideText(char direction) {
    return direction == '0' ? L"买入" : direction == '1' ? L"卖出" : L"";
}

const wchar_t* OffsetText(char offset) {
    return offset == '0' ? L"开仓" : offset == '1' ? L"平仓" : offset == '3' ? L"平今" : L"";
}

std::wstring OrderCell(const OrderRecord& order, int column, OrderTextConverter convert) {
    switch (column) {
        case 0:
            return AsciiWide(FieldText(order.insertTime));
        case 1:
            return AsciiWide(FieldText(order.instrument));
        case 2:
            return SideText(order.direction);
        case 3:
            return OffsetText(order.offset);
        case 4:
            // A price type of '1' shows 市价 in place of the limit price.
            return order.priceType == '1' ? L"市价" : TrimmedNumber(order.limitPrice, 3);
        case 5:
            return IntegerText(order.totalVolume);
        case 6:
            // A zero average price shows as an empty cell rather than as 0.
            return order.averagePrice == 0 ? L"" : TrimmedNumber(order.averagePrice, 3);
        case 7:
            return IntegerText(order.tradedVolume);
        case 8:
            return OrderStatusText(order.orderStatus, order.submitStatus, order.tradedVolume);
        case 9:
            // Without a converter the remark column stays empty; the status message is passed as
            // its 8-bit field text.
            return convert != nullptr ? convert(FieldText(order.statusMessage).c_str()) : L"";
        case 10:
            // An order still waiting to be sent shows "-" in place of its order number.
            return order.orderStatus == kWaitingToBeSent ? L"-" : IntegerText(order.orderNumber);
        case 11:
            return HedgeText(order.hedge);
        default:
            return L"";
    }
}

CellInk OrderCellInk(int column, const std::wstring& text) {
    switch (column) {
        case 1:
            return CellInk::Contract;
        case 2:
            // rfind(x, 0) == 0 is a prefix test: any text not starting with 买, including the empty
            // text of an unknown side, is inked as Sell.
            return text.rfind(L"买", 0) == 0 ? CellInk::Buy : CellInk::Sell;
        case 3:
            // Only a 开 prefix is Open and only exactly 平今 is CloseToday; 平仓 and the empty text of
            // an unknown offset both fall to Close.
            return text.rfind(L"开", 0) == 0 ? CellInk::Open
                   : text == L"平今"         ? CellInk::CloseToday
                                             : CellInk::Close;
        default:
            return CellInk::Plain;
    }
}

bool CanSendCancel(const OrderRecord& order) {
    // The order must carry a non-empty exchange identifier or a non-zero order number, so that the
    // request can name it.
    return IsCancellable(order) && (order.orderSysId[0] != '\0' || order.orderNumber != 0);
}

void OrderTable::Fill(const RecordList<OrderRecord>* orders, OrderTab tab) {
    tab_ = tab;
    rows_.Rows().clear();
    if (orders == nullptr) {
        return;
    }
    // Rows run from the last record to the first; row.item keeps the record's index so that ItemOf
    // and Update can map back.
    for (int index = orders->Size() - 1; index >= 0; --index) {
        const OrderRecord& order = (*orders)[index];
        if (tab == OrderTab::Cancellable && !IsCancellable(order)) {
            continue;
        }
        Rows::Row row;
        row.item = index;
        Write(row, order);
        rows_.Rows().push_back(std::move(row));
    }
}

OrderTable::RowChange OrderTable::Update(const RecordList<OrderRecord>& orders, int index) {
    const int row = RowOfItem(index);
    // An order filtered out by Fill, or added after it, has no row and returns None until the next
    // Fill.
    if (row < 0 || index >= orders.Size()) {
        return RowChange::None;
    }
    const OrderRecord& order = orders[index];
    if (tab_ == OrderTab::Cancellable && !IsCancellable(order)) {
        // Erasing shifts every later row up by one.
        rows_.Rows().erase(rows_.Rows().begin() + row);
        return RowChange::Removed;
    }
    Write(rows_.Rows()[static_cast<size_t>(row)], order);
    return RowChange::Rewritten;
}

CellInk OrderTable::Ink(int row, int column) const {
    return OrderCellInk(column, Cell(row, column));
}

void OrderTable::Write(Rows::Row& row, const OrderRecord& order) const {
    for (int column = 0; column < kOrderColumnCount; ++column) {
        row.cells[column] = OrderCell(order, column, convert_);
    }
}

std::vector<SideCancelStep> SideCancelSteps(const RecordList<OrderRecord>& orders,
                                            CancelSide side) {
    std::vector<SideCancelStep> steps;
    for (int index = orders.Size() - 1; index >= 0; --index) {
        const OrderRecord& order = orders[index];
        if ((side == CancelSide::Buy && order.direction != '0') ||
            (side == CancelSide::Sell && order.direction != '1')) {
            continue;
        }
        // A waiting order is only marked (markOnly true) because there is nothing to send yet; any
        // other order needs CanSendCancel. CancelSide::All lets both directions through.
        if (order.orderStatus == kWaitingToBeSent) {
            steps.push_back({index, true});
        } else if (CanSendCancel(order)) {
            steps.push_back({index, false});
        }
    }
    return steps;
}

const wchar_t kMainAccountCancelRefusal[] = L"不允许直接使用主账号撤单。  ";

const wchar_t* SelectedCancelFailure(int cancelled, int refused) {
    // With 0 cancelled and 2 refused this gives the total-failure text; with 3 and 1 the partial
    // text; with no refusal it gives null.
    if (refused <= 0) {
        return nullptr;
    }
    return cancelled == 0 ? L"撤单失败，委托号为空或处于不可撤状态。  "
                          : L"部分委托撤单失败，委托号为空或处于不可撤状态。  ";
}

std::vector<TaskRecord> RepriceTasks(const AccountNode& account, const std::vector<int>& indices,
                                     bool queuePrice) {
    std::vector<TaskRecord> tasks;
    for (int index : indices) {
        if (index < 0 || index >= account.orders.Size()) {
            continue;
        }
        const OrderRecord& order = account.orders[index];
        if (!Repriceable(order)) {
            continue;
        }
        TaskRecord cancel;
        cancel.subAccount = account.id;
        std::memcpy(cancel.instrument, order.instrument, sizeof cancel.instrument);
        // The forced terminator keeps the copy a terminated string even when the source fills the
        // whole field.
        cancel.instrument[sizeof cancel.instrument - 1] = '\0';
        cancel.direction = order.direction;
        cancel.offset = order.offset;
        cancel.hedge = order.hedge;
        cancel.type = kTaskCancelHandOver;
        cancel.orderNumber = order.orderNumber;
        cancel.volume = order.totalVolume;
        wchar_t name[128];
        std::swprintf(name, 128,
                      queuePrice ? L"按挂单价改单，撤销委托 %i" : L"按对手价改单，撤销委托 %i",
                      order.orderNumber);
        CopyWide(cancel.name, name);
        tasks.push_back(cancel);

        // The replacement starts as a copy of the cancel, so it keeps its account, instrument,
        // side, offset and hedge; volume 0 and dependency 1 make it trade the rest the cancel
        // hands over.
        TaskRecord replace = cancel;
        replace.type = kTaskOrder;
        replace.orderNumber = 0;
        replace.volume = 0;  // the rest the cancel hands over
        replace.priceKind = static_cast<uint8_t>(queuePrice ? kPriceQueue : kPriceOpposite);
        replace.dependency = 1;
        CopyWide(replace.origin, queuePrice ? L"挂价改单" : L"对价改单");
        CopyWide(replace.name, queuePrice ? L"按挂单价改单，下单" : L"按对手价改单，下单");
        tasks.push_back(replace);
    }
    return tasks;
}

// Each button needs at least 35 pixels and there are 2 pixels between buttons, giving thresholds
// of 35, 72 and 109. For example, h 34 gives no button, 50 gives one of 50, 100 gives two of 49,
// and 120 gives three of 38.
SideButtons SideButtonsFor(int h) {
    if (h < 35) {
        return {0, 0};
    }
    if (h < 72) {
        return {1, h};
    }
    if (h < 109) {
        return {2, (h - 2) / 2};
    }
    return {3, (h - 4) / 3};
}
