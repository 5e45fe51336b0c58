/*
 * Turns a planned order into task records for the task engine. A single part with nothing to
 * cancel becomes one chasing order task, or no task at all when it can go out at once. Otherwise
 * cancel tasks for pending close-today orders come first, followed by the close-today part, then
 * the same for close orders, with the open part last. Each part's dependency is the number of
 * tasks just before it that it waits for, which TaskEngine::RunOrder and TaskEngine::Fail compare
 * against task sequence numbers. Close parts carry negative volumes so the engine recomputes them
 * against the closable lots when they run.
 */
#include "orders/OrderTasks.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

void SetText(wchar_t* field, size_t size, const std::wstring& text) {
    // At most size-1 characters are copied and the field is always terminated, so long names are
    // cut.
    std::wcsncpy(field, text.c_str(), size - 1);
    field[size - 1] = L'\0';
}

TaskRecord OrderTask(const AccountNode& account, const OrderRequest& request, const OrderPlan& plan,
                     const KernelSettings& settings, const wchar_t* name, char offset, int volume) {
    TaskRecord task;
    task.subAccount = account.id;
    std::snprintf(task.instrument, sizeof task.instrument, "%s", request.instrument);
    SetText(task.origin, std::size(task.origin), L"手动下单");
    SetText(task.name, std::size(task.name), name);
    task.direction = request.direction;
    task.offset = offset;
    task.hedge = request.hedge;
    task.volume = volume;
    task.priceKind = static_cast<uint8_t>(plan.priceKind);
    // Only opposite and queue prices chase. They take the timeout, the re-input settings and the
    // offset converted to price units (ticks times tick, e.g. 2 × 0.2 = 0.4). Every other kind
    // gets timeOut -1, and only a fixed price keeps its value.
    if (plan.priceKind == kPriceOpposite || plan.priceKind == kPriceQueue) {
        task.timeOut = settings.timeOutM;
        task.reInput = settings.reInputOrderM != 0;
        task.maxReInputOffset = settings.maxReInputOffsetM;
        task.priceParameter = settings.priceOffsetM * plan.contract->priceTick;
    } else {
        task.timeOut = -1;
        if (plan.priceKind == kPriceFixed)
            task.priceParameter = plan.price;
    }
    return task;
}

// Cancel tasks for the pending orders of this instrument, side, offset and
// hedge, newest first, until their open lots cover the volume; their count.
int AddCancels(const AccountNode& account, const OrderRequest& request, char offset, int volume,
               std::vector<TaskRecord>* tasks) {
    int covered = 0;
    int count = 0;
    // Walks from the newest order back and stops once the untraded lots of the chosen orders reach
    // volume. Example: for volume 3, with pending orders of 2 and then 5 untraded lots, two
    // cancels are built, covering 7.
    for (int i = account.orders.Size() - 1; i >= 0 && covered < volume; --i) {
        const OrderRecord& order = account.orders[i];
        if (!IsCancellable(order) || order.direction != request.direction ||
            order.offset != offset || order.hedge != request.hedge ||
            std::strcmp(order.instrument, request.instrument) != 0) {
            continue;
        }
        TaskRecord task;
        task.subAccount = account.id;
        std::snprintf(task.instrument, sizeof task.instrument, "%s", request.instrument);
        SetText(task.name, std::size(task.name),
                L"连续平仓，撤销委托 " + std::to_wstring(order.orderNumber));
        task.direction = request.direction;
        task.offset = offset;
        task.hedge = request.hedge;
        task.type = kTaskCancel;
        task.orderNumber = order.orderNumber;
        // The order's total volume lets OnTaskOrderReturn compute the untraded rest when the
        // cancel comes back.
        task.volume = order.totalVolume;
        tasks->push_back(task);
        covered += order.totalVolume - order.tradedVolume;
        ++count;
    }
    return count;
}

uint8_t Distance(int count) {
    // dependency is one byte, so counts above 255 are capped at 255.
    return static_cast<uint8_t>(count > 255 ? 255 : count);
}

}  // namespace

std::vector<TaskRecord> BuildOrderTasks(const AccountNode& account, const OrderRequest& request,
                                        const OrderPlan& plan, const KernelSettings& settings) {
    std::vector<TaskRecord> tasks;
    const OrderParts& parts = plan.parts;
    const int count = parts.Count();
    if (parts.cancelToday < 1 && parts.cancelClose < 1 && count == 1) {
        // Without a timeout or a chasing price the order needs no task, and the returned list is
        // empty.
        const bool chases = plan.priceKind == kPriceOpposite || plan.priceKind == kPriceQueue;
        if (settings.timeOutM < 1 || !chases)
            return tasks;  // sent at once
        // Exactly one part is nonzero here, so the sum is its volume and the offset follows that
        // part.
        const char offset = parts.closeToday > 0 ? '3' : parts.close > 0 ? '1' : '0';
        const int volume = parts.closeToday + parts.close + parts.open;
        tasks.push_back(OrderTask(account, request, plan, settings, L"手动下单", offset, volume));
        return tasks;
    }
    // A lone close part with cancels is named as a continuous close; several parts are named as an
    // automatic split.
    const wchar_t* closeName = count < 2 ? L"连续平仓" : L"自动拆单";
    if (parts.cancelToday >= 1 || parts.closeToday > 0) {
        const int cancels = parts.cancelToday >= 1
                                ? AddCancels(account, request, '3', parts.cancelToday, &tasks)
                                : 0;
        if (parts.closeToday > 0) {
            tasks.push_back(
                OrderTask(account, request, plan, settings, closeName, '3', -parts.closeToday));
            // The part depends on the cancels pushed just before it; with none, dependency 0 lets
            // it run without waiting.
            tasks.back().dependency = Distance(cancels);
        }
    }
    if (parts.cancelClose >= 1 || parts.close > 0) {
        const int cancels = parts.cancelClose >= 1
                                ? AddCancels(account, request, '1', parts.cancelClose, &tasks)
                                : 0;
        if (parts.close > 0) {
            tasks.push_back(
                OrderTask(account, request, plan, settings, closeName, '1', -parts.close));
            tasks.back().dependency = Distance(cancels);
        }
    }
    if (parts.open > 0) {
        const int before = static_cast<int>(tasks.size());
        tasks.push_back(OrderTask(account, request, plan, settings, L"自动拆单", '0', parts.open));
        // The open part waits for every task before it. Example: two today cancels, closeToday and
        // close give before = 4.
        tasks.back().dependency = Distance(before);
    }
    return tasks;
}
