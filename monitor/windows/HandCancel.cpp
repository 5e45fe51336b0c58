/*
 * Cancels orders by hand through the kernel's order desk. Confirm asks first unless the setting
 * skips the question. Orders calls One for each valid selected index in turn, counting refusals
 * and stopping at the bridge's first error. Tell then reports a partly refused selection from the
 * counts.
 */
#include "windows/HandCancel.h"

#include <cstdio>

#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "windows/OrderTable.h"

const wchar_t kCancelNoSelection[] = L"请先选中需要撤单的委托。按住 Ctrl 键可进行多选。  ";

bool HandCancel::Confirm() const {
    // A nonzero directCancelOrder skips the message box.
    return kernel_.Settings().directCancelOrder != 0 ||
           MessageBoxW(owner_, L"撤销选中的委托？  ", L"确认",
                       MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES;
}

bool HandCancel::One(const OrderRecord& order) const {
    // Without an order desk the cancel fails silently, with no message.
    if (kernel_.orderDesk == nullptr) {
        return false;
    }
    const int result = kernel_.orderDesk->CancelByHand(order);
    if (result != 0) {
        wchar_t text[64];
        std::swprintf(text, 64, L"撤单出错 (%i)。 ", result);
        MessageBoxW(owner_, text, L"提示", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

HandCancel::Outcome HandCancel::Orders(const RecordList<OrderRecord>& orders,
                                       const std::vector<int>& indices) const {
    Outcome outcome;
    for (int index : indices) {
        // A bad index or an order that may not be cancelled is counted as refused and skipped; the
        // loop goes on.
        if (index < 0 || index >= orders.Size() || !CanSendCancel(orders[index])) {
            ++outcome.refused;
            continue;
        }
        // One has already shown the error; the indices after it are counted neither as cancelled
        // nor as refused.
        if (!One(orders[index])) {
            outcome.stopped = true;
            break;
        }
        ++outcome.cancelled;
    }
    return outcome;
}

void HandCancel::Tell(const Outcome& outcome) const {
    // A null text shows no box.
    if (const wchar_t* failure = SelectedCancelFailure(outcome.cancelled, outcome.refused)) {
        MessageBoxW(owner_, failure, L"失败", MB_OK | MB_ICONERROR);
    }
}
