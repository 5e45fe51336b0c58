/*
 * Runs queued order and cancel tasks through a host that sends orders and cancels, looks up
 * sub-accounts and desk contracts, and writes to the window and the trade log. QueueTask numbers
 * the tasks. RunTasks makes a pass that refuses main-account tasks, sends each unsent cancel and
 * places each unplaced order whose dependencies have left the queue, then FinishPass reports once
 * the queue is empty. Placed orders then wait for OnTaskOrderReturn, OnTaskCancelRejected or
 * CheckTaskTimeouts, which finish, re-place or fail them and start another pass. Fail removes a
 * task along with the later tasks that depend on it, and failedTasks_ counts failures until the
 * summary.
 */
#include "orders/TaskEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "orders/OrderPlan.h"

namespace {

std::wstring Int(long long value) {
    return std::to_wstring(value);
}

std::wstring Price3(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return TaskWiden(buffer);
}

// A refusal text without the server's own addition.
std::wstring CutServerMessage(std::wstring text) {
    // Everything from the marker on is dropped; a text without the marker is returned whole.
    const size_t at = text.find(L"Server message:");
    if (at != std::wstring::npos)
        text.resize(at);
    return text;
}

const wchar_t* OffsetWord(char offset) {
    return offset == '0' ? L"开仓" : offset == '3' ? L"平今" : L"平仓";
}

const OrderRecord* FindLastOrder(const AccountNode& account, int32_t orderNumber) {
    const int index = FindOrderIndex(account, orderNumber);
    return index < 0 ? nullptr : &account.orders[index];
}

}  // namespace

std::wstring TaskWiden(const char* ascii) {
    std::wstring wide;
    for (; *ascii != '\0'; ++ascii) {
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*ascii)));
    }
    return wide;
}

void TaskEngine::QueueTask(TaskRecord task) {
    // Sequences rise by one per queued task; the dependency counts in TaskRecord are measured
    // against them.
    task.sequence = nextSequence_++;
    tasks_.push_back(task);
}

void TaskEngine::Record(const TaskRecord& task, char level, const std::wstring& text) {
    // Each log 3015 line is sequence|type|level|text. By usage, level '2' goes with failures, '1'
    // with warnings and '0' with progress.
    host_.TradeLog(3015, Int(task.sequence) + L"|" + Int(task.type) + L"|" +
                             static_cast<wchar_t>(level) + L"|" + text);
}

void TaskEngine::Fail(size_t index) {
    // Only the failed task itself is counted; tasks removed along with it are logged but not
    // counted.
    ++failedTasks_;
    int32_t lastRemoved = tasks_[index].sequence;
    tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < tasks_.size();) {
        const TaskRecord& task = tasks_[i];
        // A later task depends on the removed one when its range, sequence-dependency up to
        // sequence-1, reaches back to lastRemoved. Each removal moves lastRemoved forward, so
        // dependents of dependents go too. Example: if task 8 fails, task 10 with dependency 4
        // waits on 6..9 and is removed.
        if (task.dependency == 0 || task.sequence - task.dependency > lastRemoved) {
            ++i;
            continue;
        }
        host_.WindowLine(std::wstring(L"由于前置任务未能完成，[") + task.name + L"]已被撤销。");
        Record(task, '0', task.name);
        Record(task, '2', L"因前置任务未完成而撤销");
        lastRemoved = task.sequence;
        tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

int TaskEngine::SendCancel(size_t index, AccountNode& account) {
    TaskRecord& task = tasks_[index];
    host_.TradeLog(3013, Int(task.orderNumber) + L"|自动");
    const OrderRecord* order = FindLastOrder(account, task.orderNumber);
    // The task is marked sent before the call, so RunTasks never sends it twice, even when the
    // call fails. An order that cannot be found gives -100.
    task.cancelSent = 1;
    return order == nullptr ? -100 : host_.CancelOrder(account, *order);
}

bool TaskEngine::RunCancel(size_t index) {
    TaskRecord& task = tasks_[index];
    // RunTasks checks the sub-account before calling, so the pointer is not null here.
    AccountNode& account = *host_.FindSubAccount(task.subAccount);
    host_.WindowLine(L"");
    host_.WindowLine(std::wstring(task.name) + L"。");
    Record(task, '0', task.name);
    const int result = SendCancel(index, account);
    // A sent cancel keeps the task queued until its order returns.
    if (result == 0)
        return true;
    host_.TradeLog(3014, L"1|" + Int(result));
    host_.WindowLine(L"错误: 撤单出错(" + Int(result) + L")，[" + task.name + L"]无法完成。");
    Record(task, '2', L"撤单出错，" + Int(result));
    Fail(index);
    return false;
}

bool TaskEngine::RunOrder(size_t index) {
    TaskRecord& task = tasks_[index];
    // Finished tasks leave the queue, so if the task just before this one still has a sequence
    // inside the dependency range, something it waits on is pending. Example: with sequence 10 and
    // dependency 4, it waits while the previous task's sequence is 6 or more.
    if (task.dependency != 0 && index > 0 &&
        tasks_[index - 1].sequence >= task.sequence - task.dependency) {
        return true;  // waits for the tasks it depends on
    }
    AccountNode& account = *host_.FindSubAccount(task.subAccount);
    // A negative volume marks a close part built by BuildOrderTasks, which is capped to the lots
    // closable now, after earlier cancels. Example: -5 with 3 available places 3.
    if (task.volume < 0) {
        task.volume = -task.volume;
        if (task.offset == '1' || task.offset == '3') {
            const ClosableVolumes closable =
                CountClosable(account, task.instrument, task.direction, task.hedge);
            const int available =
                task.offset == '1' ? closable.historyAvailable : closable.todayAvailable;
            Record(task, '0',
                   L"连续平仓，下单数量" + Int(task.volume) + L"，可用数量" + Int(available));
            task.volume = std::max(0, std::min(task.volume, available));
        } else {
            task.volume = 0;
        }
    }
    // Nothing to place is not a failure: the task is dropped without Fail, and false tells
    // RunTasks it is gone.
    if (task.volume < 1) {
        Record(task, '1', std::wstring(task.name) + L"，数量为 0 无需下单");
        tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
        return false;
    }
    const ContractRecord* contract = host_.DeskContract(task.instrument);
    if (contract == nullptr) {
        host_.WindowLine(std::wstring(L"错误: 合约不可交易，[") + task.name + L"]无法完成。");
        Record(task, '0', task.name);
        Record(task, '2', L"因合约不可交易而撤销");
        Fail(index);
        return false;
    }
    host_.WindowLine(L"");
    host_.WindowLine(std::wstring(task.name) + L"。");
    Record(task, '0', task.name);

    const QuoteRecord& quote = contract->quote;
    const bool buy = task.direction == '0';
    const int32_t bid = quote.bids[0].price;
    const int32_t ask = quote.asks[0].price;
    int32_t limitPrice = 0;
    // A sell facing an ask at the lower limit, or a buy facing a bid at the upper limit, switches
    // to a fixed order at that limit with no timeout.
    if (settings_.actionOnLimit && !buy && ask != 0 && ask == quote.lowerLimit) {
        host_.WindowLine(L"警告: 当前为跌停状态，使用跌停价下单（可能无法成交）。");
        Record(task, '1', L"跌停状态，使用跌停价下单");
        limitPrice = ask;
    } else if (settings_.actionOnLimit && buy && bid != 0 && bid == quote.upperLimit) {
        host_.WindowLine(L"警告: 当前为涨停状态，使用涨停价下单（可能无法成交）。");
        Record(task, '1', L"涨停状态，使用涨停价下单");
        limitPrice = bid;
    }
    if (limitPrice != 0) {
        task.priceKind = kPriceFixed;
        task.priceParameter = limitPrice / 1000.0;
        task.timeOut = -1;
    }

    double price = 0;
    std::wstring missing;
    switch (task.priceKind) {
        case kPriceOpposite:
        case kPriceQueue: {
            // The mapping matches ResolveOrderPrice: a buy at the opposite price or a sell at the
            // queue price reads the ask, and the other two read the bid.
            const bool needsAsk = (task.priceKind == kPriceOpposite) == buy;
            const int32_t value = needsAsk ? ask : bid;
            if (value == 0) {
                const wchar_t* text =
                    needsAsk ? L"没有卖盘，任务无法完成" : L"没有买盘，任务无法完成";
                host_.WindowLine(std::wstring(L"错误: ") + text + L"。");
                Record(task, '2', text);
                Fail(index);
                return false;
            }
            price = value / 1000.0;
            break;
        }
        case kPriceFixed:
        case kPriceMarket:
            price = task.priceParameter;
            break;
        case kPriceUpperLimit:
            price = quote.upperLimit / 1000.0;
            if (quote.upperLimit == 0)
                missing = L"涨停价";
            break;
        case kPriceLowerLimit:
            price = quote.lowerLimit / 1000.0;
            if (quote.lowerLimit == 0)
                missing = L"跌停价";
            break;
        default:
            // Any other kind is priced at the last price.
            price = quote.last / 1000.0;
            if (quote.last == 0)
                missing = L"价位";
            break;
    }
    if (!missing.empty()) {
        host_.WindowLine(L"错误: " + missing + L"为 0，任务无法完成。");
        Record(task, '2', missing + L"为0，任务无法完成");
        Fail(index);
        return false;
    }
    if (task.priceKind == kPriceOpposite || task.priceKind == kPriceQueue) {
        // A chasing price moves by the offset, up for a buy and down for a sell, then stays inside
        // the set limits (0 means unset).
        price += buy ? task.priceParameter : -task.priceParameter;
        if (quote.upperLimit != 0)
            price = std::min(price, quote.upperLimit / 1000.0);
        if (quote.lowerLimit != 0)
            price = std::max(price, quote.lowerLimit / 1000.0);
        const int n = task.maxReInputOffset;
        // On re-input, a new price more than n ticks from the first placement aborts the task.
        // Example: first price 100.0, tick 0.2, n 3; 100.6 passes and 100.8 fails. The 1e-9
        // absorbs rounding at exactly n ticks.
        if (n != 0 && task.firstPrice != 0 &&
            std::fabs(price - task.firstPrice) > n * contract->priceTick + 1e-9) {
            const std::wstring text = L"本次拟下单价格" + Price3(price) + L"与首次下单价格" +
                                      Price3(task.firstPrice) + L"之差已超过" + Int(n) +
                                      L"价位，中止操作";
            host_.WindowLine(L"错误: " + text + L"。");
            Record(task, '1', text);
            Fail(index);
            return false;
        }
    }

    host_.WindowLine(L"自动下单: " + TaskWiden(task.instrument) + L" " + (buy ? L"买入" : L"卖出") +
                     L" " + OffsetWord(task.offset) + L" " + Int(task.volume) + L"手 价格: " +
                     Price3(price) + L"，" + HedgeName(task.hedge) + L"。");
    host_.TradeLog(3011, TaskWiden(task.instrument) + L"|" + static_cast<wchar_t>(task.direction) +
                             L"|" + static_cast<wchar_t>(task.offset) + L"|" +
                             static_cast<wchar_t>(task.hedge) + L"|" + Price3(price) + L"|" +
                             Int(task.volume) + L"|自动");
    // The first placement's price is kept across re-inputs as the anchor for that check.
    if (task.firstPrice == 0)
        task.firstPrice = price;
    int32_t orderNumber = 0;
    std::wstring refusal;
    // '1' is sent for market prices and '2' for every other kind.
    const char priceType = task.priceKind == kPriceMarket ? '1' : '2';
    const bool fixedKind = task.priceKind == kPriceFixed || task.priceKind == kPriceMarket;
    if (host_.InsertOrder(account, *contract, task, priceType, price, &orderNumber, &refusal) !=
        0) {
        refusal = CutServerMessage(refusal);
        host_.TradeLog(3012, L"1||" + refusal);
        host_.WindowLine((fixedKind ? L"错误: 下单出错，任务无法完成。" : L"错误: 任务无法完成。") +
                         refusal);
        Record(task, '2', refusal);
        Fail(index);
        host_.PlayRefusalSound();
        return false;
    }
    task.orderNumber = orderNumber;
    // placedTick is kept at least 1, which keeps it distinct from the 0 that OnTaskOrderReturn
    // writes when it resets a task.
    task.placedTick = std::max<uint32_t>(host_.Now(), 1);
    host_.RecordOrderSource(orderNumber, task.origin);
    host_.TradeLog(3012, L"0|" + Int(orderNumber));
    bool stays;
    // A chasing order without a timeout is done once placed. Otherwise chasing orders stay for the
    // timeout check, while fixed and market orders stay only with a positive timeout and no
    // re-input. Tasks built by BuildOrderTasks give those kinds timeOut -1, so they leave.
    if (!fixedKind && task.timeOut < 1) {
        host_.WindowLine(L"完成: 下单完毕（不保证成交），委托号-" + Int(orderNumber) + L"。");
        stays = false;
    } else {
        host_.WindowLine(L"下单完毕，委托号-" + Int(orderNumber) + L"。");
        stays = !fixedKind || (task.timeOut > 0 && task.reInput == 0);
    }
    if (!stays)
        tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
    return stays;
}

void TaskEngine::RefuseMainAccount(size_t index) {
    // As a manual order: the service trades main accounts only through their sub-accounts.
    std::wstring text = kMainAccountOrderRefusal;
    // Trailing spaces of the dialog text are trimmed for the window and the log.
    text.erase(text.find_last_not_of(L' ') + 1);
    const TaskRecord& task = tasks_[index];
    host_.WindowLine(L"");
    host_.WindowLine(std::wstring(task.name) + L"。");
    Record(task, '0', task.name);
    host_.WindowLine(L"错误: " + text);
    Record(task, '2', text);
    Fail(index);
}

void TaskEngine::RunTasks() {
    // i advances only when the task stays. Fail or erase removes the task at i and only tasks
    // after it, so the next task moves into i.
    for (size_t i = 0; i < tasks_.size();) {
        TaskRecord& task = tasks_[i];
        bool kept = true;
        // Tasks for an unknown sub-account stay queued untouched. Cancels run once, and orders
        // only while they have no order number, so placed orders are left to the return and
        // timeout handlers.
        if (task.subAccount == 0) {
            RefuseMainAccount(i);
            kept = false;
        } else if (host_.FindSubAccount(task.subAccount) != nullptr) {
            if (task.type == kTaskCancelHandOver || task.type == kTaskCancel) {
                if (task.cancelSent == 0)
                    kept = RunCancel(i);
            } else if (task.orderNumber == 0) {
                kept = RunOrder(i);
            }
        }
        if (kept)
            ++i;
    }
    FinishPass();
}

void TaskEngine::FinishIfEmpty() {
    // A failure outside a pass may have ended the batch; the window shows the summary.
    if (tasks_.empty())
        FinishPass();
}

void TaskEngine::FinishPass() {
    // The report is made only once the queue is empty. failedTasks_ is reset so the next batch
    // counts afresh, and TasksEnded learns whether every task succeeded.
    if (!tasks_.empty())
        return;
    if (failedTasks_ > 0) {
        host_.WindowLine(L"");
        host_.WindowLine(L"所有任务均已结束，其中 " + Int(failedTasks_) + L" 个任务失败。");
        host_.TradeLog(3015, L"0||1|所有任务均已结束，其中" + Int(failedTasks_) + L"个任务失败");
        failedTasks_ = 0;
        host_.TasksEnded(false);
    } else {
        host_.TradeLog(3015, L"0||0|所有任务均已结束");
        host_.TasksEnded(true);
    }
}

void TaskEngine::CheckTaskTimeouts() {
    bool removed = false;
    const uint32_t now = host_.Now();
    for (size_t i = 0; i < tasks_.size();) {
        TaskRecord& task = tasks_[i];
        AccountNode* account = host_.FindSubAccount(task.subAccount);
        // Only placed order tasks with no cancel under way are timed.
        if (account == nullptr || task.type != kTaskOrder || task.orderNumber == 0 ||
            task.cancelSent != 0) {
            ++i;
            continue;
        }
        // With no timeout, the placement itself completes the task.
        if (task.timeOut < 1) {
            host_.WindowLine(std::wstring(L"完成: [") + task.name +
                             L"]下单完毕（不保证成交），委托号-" + Int(task.orderNumber) + L"。");
            Record(task, '0', L"下单完毕（不保证成交）");
            tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        // Unsigned subtraction keeps elapsed correct across a wrap of the host's counter. It is
        // compared with timeOut * 1000 and with 20000, which the texts report as seconds.
        const uint32_t elapsed = now - task.placedTick;
        if (elapsed < static_cast<uint32_t>(task.timeOut) * 1000u) {
            ++i;
            continue;
        }
        const std::wstring seconds = Int(task.timeOut);
        const std::wstring longest = Int(std::max(task.timeOut, 20));
        const OrderRecord* order = FindLastOrder(*account, task.orderNumber);
        // A queue-price order with re-input keeps waiting while its limit price, in thousandths,
        // still equals the current queue price on its side.
        if (task.priceKind == kPriceQueue && order != nullptr && task.reInput != 0) {
            const ContractRecord* contract = host_.DeskContract(task.instrument);
            const int32_t queue = contract == nullptr     ? 0
                                  : task.direction == '0' ? contract->quote.bids[0].price
                                                          : contract->quote.asks[0].price;
            if (contract != nullptr &&
                queue == static_cast<int32_t>(std::lround(order->limitPrice * 1000 + 0.1))) {
                host_.WindowLine(seconds + L" 秒内未全部成交，但挂单价未变，继续等待。");
                Record(task, '1', seconds + L"秒内未全部成交，但挂单价未变，继续等待");
                ++i;
                continue;
            }
        }
        bool failed = false;
        // Without an exchange system id, or when the order cannot be cancelled, the task warns
        // until 20000 have elapsed and then fails, naming the longer of the timeout and 20
        // seconds.
        if (order != nullptr && order->orderSysId[0] != '\0') {
            if (IsCancellable(*order)) {
                host_.WindowLine(seconds + L" 秒内未全部成交，撤单。");
                Record(task, '0', seconds + L"秒内未全部成交，撤单");
                const int result = SendCancel(i, *account);
                if (result != 0) {
                    host_.TradeLog(3014, L"1|" + Int(result));
                    host_.WindowLine(L"错误: 撤单出错 (" + Int(result) + L")，[" + task.name +
                                     L"]无法完成。");
                    Record(task, '2', L"撤单出错，" + Int(result));
                    failed = true;
                }
            } else if (elapsed < 20000) {
                host_.WindowLine(L"异常: " + seconds + L" 秒内未全部成交，但委托不可撤销。");
                Record(task, '1', seconds + L"秒内未全部成交，但委托不可撤销");
            } else {
                host_.WindowLine(L"错误: " + longest + L" 秒内未能撤单。[" + task.name +
                                 L"]无法完成。");
                Record(task, '2', longest + L"秒内未能撤单，任务失败");
                failed = true;
            }
        } else if (elapsed < 20000) {
            host_.WindowLine(L"异常: " + seconds +
                             L" 秒内未全部成交，但委托系统号为空，无法撤单。");
            Record(task, '1', seconds + L"秒内未全部成交，但委托号为空，无法撤单");
        } else {
            host_.WindowLine(L"错误: 由于委托系统号为空，" + longest + L" 秒内未能撤单。[" +
                             task.name + L"]无法完成。");
            Record(task, '2', L"委托号为空，" + longest + L"秒内未能撤单，任务失败");
            failed = true;
        }
        if (failed) {
            Fail(i);
            removed = true;
        } else {
            ++i;
        }
    }
    // A removal may free dependents or empty the queue, so a new pass runs.
    if (removed)
        RunTasks();
}

void TaskEngine::OnTaskOrderReturn(const OrderRecord& order) {
    size_t index = 0;
    while (index < tasks_.size() && tasks_[index].orderNumber != order.orderNumber)
        ++index;
    if (index == tasks_.size() || order.orderNumber == 0)
        return;
    TaskRecord& task = tasks_[index];
    const std::wstring number = Int(order.orderNumber);
    bool allTraded = order.orderStatus == '0';
    // Statuses '2' and '4' end the task as suspended.
    if (order.orderStatus == '2' || order.orderStatus == '4') {
        host_.WindowLine(L"错误: 委托 " + number + L" 被系统挂起，[" + task.name + L"]无法完成。");
        Record(task, '2', L"委托被系统挂起，任务失败");
        Fail(index);
        FinishIfEmpty();
        return;
    }
    // A cancel the task did not send means the system cancelled the order.
    if (order.orderStatus == '5' && task.cancelSent == 0) {
        const std::wstring message = host_.StatusMessage(order);
        host_.WindowLine(message);
        Record(task, '2', message);
        host_.WindowLine(L"错误: 委托 " + number + L" 被系统撤销，[" + task.name + L"]无法完成。");
        Record(task, '2', L"委托被系统撤销，任务失败");
        Fail(index);
        FinishIfEmpty();
        return;
    }
    if (order.orderStatus == '5') {
        // The task's own cancel came back, so the task is reset to unplaced with its untraded
        // rest. Example: volume 10 with 4 traded leaves a rest of 6.
        const int rest = task.volume - order.tradedVolume;
        task.orderNumber = 0;
        task.placedTick = 0;
        task.cancelSent = 0;
        task.volume = std::max(0, rest);
        if (rest > 0) {
            host_.WindowLine(L"委托 " + number + L" 撤单成功" +
                             (task.reInput == 0 ? L"，任务完成" : L"") + L"。");
            Record(task, '0', L"撤单成功");
            // A hand-over task gives its rest to the next task when that task depends on it alone
            // and has no volume yet, then leaves. Cancel tasks and tasks without re-input leave
            // too; others stay unplaced, and the next pass places the rest again.
            if (task.type == kTaskCancelHandOver) {
                if (index + 1 < tasks_.size() && tasks_[index + 1].dependency == 1 &&
                    tasks_[index + 1].volume == 0) {
                    tasks_[index + 1].volume = rest;
                }
                tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
            } else if (task.type == kTaskCancel || task.reInput == 0) {
                tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
            }
            RunTasks();
            return;
        }
        // A cancel that leaves nothing untraded counts as fully traded.
        allTraded = true;
    }
    if (!allTraded)
        return;
    host_.WindowLine(L"委托 " + number + L" 已全部成交。");
    Record(tasks_[index], '0', L"全部成交");
    // A fully traded hand-over has no rest to pass on, so it goes through Fail, which also drops
    // the tasks waiting on it.
    if (tasks_[index].type == kTaskCancelHandOver) {
        Fail(index);
    } else {
        tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    RunTasks();
}

bool TaskEngine::OnTaskCancelRejected(int32_t orderNumber, const std::wstring& text) {
    size_t index = 0;
    while (index < tasks_.size() && tasks_[index].orderNumber != orderNumber)
        ++index;
    if (index == tasks_.size() || orderNumber == 0)
        return false;
    // A refusal because the order has already traded is not an error; true says the rejection
    // belonged to a task.
    if (text.find(L"不允许撤销全部成交状态的委托单") != std::wstring::npos ||
        text.find(L"委托已全部成交，不可撤单") != std::wstring::npos) {
        return true;  // the order traded; its return finishes the task
    }
    const TaskRecord& task = tasks_[index];
    host_.TradeLog(3014, L"1|" + text);
    host_.WindowLine(L"错误: 撤单出错，" + text + L"，[" + task.name + L"]无法完成。");
    Record(task, '2', L"撤单出错，" + text);
    Fail(index);
    // RunTasks on an empty queue only runs FinishPass, which writes the summary.
    if (tasks_.empty())
        RunTasks();
    return true;
}

void TaskEngine::AbortTasks() {
    tasks_.clear();
    failedTasks_ = 0;  // the next batch counts its own failures
    // No TasksEnded call follows an abort.
    host_.TradeLog(3015, L"0||1|用户中止了所有任务");
}
