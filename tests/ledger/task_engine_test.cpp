// The task engine against a scripted host: placements, cancels and the clock
// are the script's; every window line and trade-log record is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "orders/OrderPlan.h"
#include "orders/TaskEngine.h"

namespace {

// Drives TaskEngine through a scripted TaskHost and checks what it places, cancels, writes to the
// window and logs. ScriptedHost answers every host callback from fields a test sets beforehand:
// the refusal queue, the cancel result and the clock. It records each placement, cancel, window
// line, trade-log record, order source, sound and batch end for the assertions. The fixture builds
// one desk holding a single contract whose quotes are stored at 1000 times the order price, and
// OrderTask fills a TaskRecord with defaults. Each test queues tasks, calls RunTasks, then
// advances host.now or feeds order returns and cancel rejections to drive timeouts and follow-up
// steps.
struct Placed {
    std::string instrument;
    char direction;
    char offset;
    char priceType;
    double price;
    int volume;
    char hedge;
};

class ScriptedHost : public TaskHost {
  public:
    // Keeps a reference to the desk, so the desk must outlive the host; the fixture guarantees
    // this by declaring desk before host.
    explicit ScriptedHost(TableMarket& desk) : desk_(desk) {}
    // Only the desk's single account id resolves; any other id gets null, which
    // TasksOfUnknownAccountsWait relies on to keep a task queued.
    AccountNode* FindSubAccount(int32_t id) override {
        return id == desk_.account.id ? &desk_.account : nullptr;
    }
    const ContractRecord* DeskContract(const char* instrument) override {
        return FindContract(desk_.account, instrument);
    }
    // Every attempt is recorded in placed before the refusal check, so refused placements are
    // counted too; DependantsOfAFailedTaskAreRemovedAndNeverPlaced expects two entries, one of
    // them refused.
    int InsertOrder(AccountNode& account, const ContractRecord&, const TaskRecord& task,
                    char priceType, double price, int32_t* orderNumber,
                    std::wstring* refusal) override {
        placed.push_back({task.instrument, task.direction, task.offset, priceType, price,
                          task.volume, task.hedge});
        // Each queued refusal rejects exactly one placement, in queue order; the refused attempt
        // gets no order number and stores no order.
        if (!refusals.empty()) {
            *refusal = refusals.front();
            refusals.pop_front();
            return -1;
        }
        *orderNumber = nextOrder++;
        OrderRecord order =
            MakeOrder(task.instrument, task.direction, task.offset, task.volume, 0, price);
        order.orderNumber = *orderNumber;
        order.hedge = task.hedge;
        // Gives every stored order a non-empty system number built from its order number; one test
        // blanks it to reach the empty-system-number path.
        std::snprintf(order.orderSysId, sizeof order.orderSysId, "  %d", *orderNumber);
        // The order is stored in the account so that StoredOrder and FindOrder can later find it
        // by number and tests can change its status.
        account.orders.Append(order);
        return 0;
    }
    // Only records the number and returns cancelResult; the stored order's status is left alone,
    // so tests confirm a cancel themselves by setting orderStatus '5' and calling
    // OnTaskOrderReturn.
    int CancelOrder(AccountNode&, const OrderRecord& order) override {
        cancelled.push_back(order.orderNumber);
        return cancelResult;
    }
    void WindowLine(const std::wstring& text) override { lines.push_back(text); }
    // Joins the code and the text with a single space, so assertions compare against strings such
    // as "3015 1|0|1|...".
    void TradeLog(int code, const std::wstring& text) override {
        records.push_back(std::to_wstring(code) + L" " + text);
    }
    // Kept as "number=origin", e.g. "501=" followed by the task's origin text.
    void RecordOrderSource(int32_t orderNumber, const wchar_t* origin) override {
        sources.push_back(std::to_wstring(orderNumber) + L"=" + origin);
    }
    void PlayRefusalSound() override { ++sounds; }
    // Widens the order's own statusMessage; the system-cancel case expects this text in the window
    // only for status '5'.
    std::wstring StatusMessage(const OrderRecord& order) override {
        return TaskWiden(order.statusMessage);
    }
    // The clock moves only when a test adds to now. The tests treat it as milliseconds against
    // timeOut in seconds: with timeOut 5, 4999 after placement cancels nothing, while 5999
    // triggers the first check.
    uint32_t Now() override { return now; }
    // One entry per finished batch; tests expect true when the batch ended without failures and
    // false when at least one task failed.
    void TasksEnded(bool closeWindow) override { ended.push_back(closeWindow); }

    bool HasLine(const std::wstring& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    bool HasRecord(const std::wstring& text) const {
        return std::find(records.begin(), records.end(), text) != records.end();
    }
    int CountLines(const std::wstring& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }

    std::vector<Placed> placed;
    // Front entry is the refusal text for the next placement; empty means accept.
    std::deque<std::wstring> refusals;
    std::vector<int32_t> cancelled;
    // Returned by every CancelOrder call; zero by default.
    int cancelResult = 0;
    std::vector<std::wstring> lines;
    std::vector<std::wstring> records;
    std::vector<std::wstring> sources;
    std::vector<bool> ended;
    int sounds = 0;
    // Starting time is non-zero, so elapsed times are measured from 100000, not from zero.
    uint32_t now = 100000;
    int32_t nextOrder = 501;

  private:
    TableMarket& desk_;
};

// Builds a position with direction fixed to '2'. The closable lots appear to be volume minus
// frozen: 6 held with 4 frozen lets only 2 be closed in CloseFixedAgainstTheAvailableLots.
PositionRecord LongToday(const char* instrument, char dateKind, int volume, int frozen,
                         char hedge = '1') {
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = '2';
    position.hedge = hedge;
    position.dateKind = dateKind;
    position.volume = volume;
    position.frozen = frozen;
    return position;
}

class TaskEngineTest : public ::testing::Test {
  protected:
    // Quote prices are 1000 times order prices: the ask 3001000 is placed at 3001, and the limits
    // are 3150 and 2850. The tick is 1, so one tick is 1000 in quote units.
    TaskEngineTest() : host(desk), engine(host, TaskSettings{}) {
        ContractRecord& rb = desk.Add("SHFE", "rb2705", 10);
        rb.priceTick = 1;
        rb.priceDecimals = 0;
        rb.quote.last = 3000000;
        rb.quote.bids[0].price = 2999000;
        rb.quote.asks[0].price = 3001000;
        rb.quote.upperLimit = 3150000;
        rb.quote.lowerLimit = 2850000;
    }
    // Defaults to a fixed price of 3000 and timeOut -1, and always uses the same origin text.
    // Close tests pass a negative volume, and the expectations show the engine capping it at the
    // available lots.
    TaskRecord OrderTask(const wchar_t* name, char direction, char offset, int volume,
                         int priceKind = kPriceFixed, double parameter = 3000) {
        TaskRecord task;
        task.subAccount = desk.account.id;
        std::snprintf(task.instrument, sizeof task.instrument, "rb2705");
        std::wcsncpy(task.name, name, 127);
        std::wcsncpy(task.origin, L"手动下单", 15);
        task.direction = direction;
        task.offset = offset;
        task.volume = volume;
        task.priceKind = static_cast<uint8_t>(priceKind);
        task.priceParameter = parameter;
        task.timeOut = -1;
        return task;
    }
    // Dereferences the lookup unchecked, so the order number must already be stored.
    OrderRecord& StoredOrder(int32_t number) { return *FindOrder(desk.account, number); }

    // Members are built in this order, so the desk exists before host binds to it and the host
    // exists before the engine binds to it.
    TableMarket desk;
    ScriptedHost host;
    TaskEngine engine;
};

}  // namespace

TEST_F(TaskEngineTest, AutomaticPartsArePlacedInOrderAndTheBatchEnds) {
    // Two long positions of different dateKind: 3 lots and 4 lots, none frozen, matching the two
    // close tasks.
    desk.account.positions.Append(LongToday("rb2705", 2, 3, 0));
    desk.account.positions.Append(LongToday("rb2705", 1, 4, 0));
    engine.QueueTask(OrderTask(L"自动拆单", '1', '3', -3));
    TaskRecord close = OrderTask(L"自动拆单", '1', '1', -4);
    engine.QueueTask(close);
    TaskRecord open = OrderTask(L"自动拆单", '1', '0', 3);
    // A dependency of 2 points two tasks back, at the first close, so the open waits until that
    // task ends.
    open.dependency = 2;
    engine.QueueTask(open);
    engine.RunTasks();
    ASSERT_EQ(host.placed.size(), 3u);
    EXPECT_EQ(host.placed[0].offset, '3');
    EXPECT_EQ(host.placed[0].volume, 3);
    EXPECT_EQ(host.placed[1].offset, '1');
    EXPECT_EQ(host.placed[1].volume, 4);
    EXPECT_EQ(host.placed[2].offset, '0');
    // Only the open's price type is checked; the closes keep the fixed 3000 price shown in the
    // window line.
    EXPECT_EQ(host.placed[2].priceType, '2');
    EXPECT_TRUE(host.HasLine(L"自动下单: rb2705 卖出 平今 3手 价格: 3000.000，投。"));
    EXPECT_TRUE(host.HasRecord(L"3011 rb2705|1|0|1|3000.000|3|自动"));
    EXPECT_TRUE(host.HasRecord(L"3012 0|503"));
    EXPECT_EQ(host.sources,
              (std::vector<std::wstring>{L"501=手动下单", L"502=手动下单", L"503=手动下单"}));
    EXPECT_TRUE(engine.Tasks().empty());
    EXPECT_TRUE(host.HasRecord(L"3015 0||0|所有任务均已结束"));
    // All three tasks ended without failure, so the batch-end call asks for the window to close.
    EXPECT_EQ(host.ended, std::vector<bool>{true});
}

TEST_F(TaskEngineTest, CloseFixedAgainstTheAvailableLots) {
    desk.account.positions.Append(LongToday("rb2705", 1, 6, 4));
    engine.QueueTask(OrderTask(L"连续平仓", '1', '1', -5));
    engine.RunTasks();
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_EQ(host.placed[0].volume, 2);
    // The requested 5 and the 2 available lots both appear in the record.
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|0|连续平仓，下单数量5，可用数量2"));
}

TEST_F(TaskEngineTest, NothingAvailableRemovesTheTaskWithoutFailure) {
    engine.QueueTask(OrderTask(L"连续平仓", '1', '3', -2));
    engine.RunTasks();
    EXPECT_TRUE(host.placed.empty());
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|1|连续平仓，数量为 0 无需下单"));
    // Finding no lots removes the task but does not count as a failure, so the batch still ends
    // with true.
    EXPECT_EQ(engine.FailedTasks(), 0);
    EXPECT_EQ(host.ended, std::vector<bool>{true});
}

TEST_F(TaskEngineTest, DependantsOfAFailedTaskAreRemovedAndNeverPlaced) {
    host.refusals.push_back(L"资金不足Server message: 31");
    engine.QueueTask(OrderTask(L"自动拆单", '0', '1', 2));
    TaskRecord second = OrderTask(L"自动拆单", '0', '0', 3);
    second.dependency = 1;
    // The second depends on the first; the third depends on the second and so only indirectly on
    // the first.
    engine.QueueTask(second);
    TaskRecord third = OrderTask(L"手动下单", '0', '0', 1);
    third.dependency = 1;  // depends on the second, so on the first too
    engine.QueueTask(third);
    TaskRecord free = OrderTask(L"独立", '0', '0', 1);
    engine.QueueTask(free);
    engine.RunTasks();
    // The refused first task and the independent one reach InsertOrder; neither dependant does.
    ASSERT_EQ(host.placed.size(), 2u);  // the failed one and the independent one
    EXPECT_EQ(host.placed[1].volume, 1);
    // Only the part of the refusal text before the server suffix appears in the line and the
    // records.
    EXPECT_TRUE(host.HasLine(L"错误: 下单出错，任务无法完成。资金不足"));
    EXPECT_TRUE(host.HasRecord(L"3012 1||资金不足"));
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|2|资金不足"));
    EXPECT_TRUE(host.HasLine(L"由于前置任务未能完成，[自动拆单]已被撤销。"));
    EXPECT_TRUE(host.HasLine(L"由于前置任务未能完成，[手动下单]已被撤销。"));
    EXPECT_TRUE(host.HasRecord(L"3015 2|0|2|因前置任务未完成而撤销"));
    EXPECT_TRUE(host.HasRecord(L"3015 3|0|2|因前置任务未完成而撤销"));
    EXPECT_EQ(host.sounds, 1);
    EXPECT_TRUE(host.HasLine(L"所有任务均已结束，其中 1 个任务失败。"));
    EXPECT_TRUE(host.HasRecord(L"3015 0||1|所有任务均已结束，其中1个任务失败"));
    EXPECT_EQ(host.ended, std::vector<bool>{false});
    // The failure count is back to zero after the summary has been written.
    EXPECT_EQ(engine.FailedTasks(), 0);
}

TEST_F(TaskEngineTest, DependantWaitsUntilItsPredecessorEnds) {
    TaskRecord cancel = OrderTask(L"连续平仓，撤销委托 77", '1', '1', 2);
    cancel.type = kTaskCancel;
    cancel.orderNumber = 77;
    OrderRecord pending = MakeOrder("rb2705", '1', '1', 2, 0, 3005);
    pending.orderNumber = 77;
    desk.account.orders.Append(pending);
    // The cancel task targets stored order 77; CancelOrder records it but leaves its status
    // unchanged.
    engine.QueueTask(cancel);
    TaskRecord close = OrderTask(L"连续平仓", '1', '1', -2);
    close.dependency = 1;
    engine.QueueTask(close);
    engine.RunTasks();
    EXPECT_EQ(host.cancelled, std::vector<int32_t>{77});
    EXPECT_TRUE(host.HasRecord(L"3013 77|自动"));
    // The close depends on the cancel, which is still unconfirmed, so nothing is placed yet.
    EXPECT_TRUE(host.placed.empty());
    // The cancel confirmed: the lots are free and the close goes out.
    desk.account.positions.Append(LongToday("rb2705", 1, 2, 0));
    pending.orderStatus = '5';
    // Status '5' on the return confirms the cancel, ends that task and releases the dependant
    // close.
    engine.OnTaskOrderReturn(pending);
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_EQ(host.placed[0].volume, 2);
    EXPECT_TRUE(host.HasLine(L"委托 77 撤单成功，任务完成。"));
}

TEST_F(TaskEngineTest, CancelOfAMissingOrderFails) {
    TaskRecord cancel = OrderTask(L"连续平仓，撤销委托 9", '1', '1', 2);
    cancel.type = kTaskCancel;
    cancel.orderNumber = 9;
    // Order 9 was never stored, so the engine reports -100 without calling CancelOrder.
    engine.QueueTask(cancel);
    engine.RunTasks();
    EXPECT_TRUE(host.HasLine(L"错误: 撤单出错(-100)，[连续平仓，撤销委托 9]无法完成。"));
    EXPECT_TRUE(host.HasRecord(L"3014 1|-100"));
}

TEST_F(TaskEngineTest, ChaseWaitsAtAnUnchangedQueuePriceEverySecond) {
    // A buy at queue price takes the best bid, 2999000, and places it at 2999; with reInput 1 the
    // task re-enters after a cancel.
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 2, kPriceQueue, 0);
    chase.timeOut = 5;
    chase.reInput = 1;
    engine.QueueTask(chase);
    engine.RunTasks();
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_DOUBLE_EQ(host.placed[0].price, 2999);
    EXPECT_TRUE(host.HasLine(L"下单完毕，委托号-501。"));
    host.now += 4999;
    // At 4999 after placement the 5-second timeout has not yet passed, so nothing is cancelled.
    engine.CheckTaskTimeouts();
    EXPECT_TRUE(host.cancelled.empty());
    // Three checks a second apart each see the bid unchanged, so each writes a wait line and no
    // cancel is sent.
    for (int second = 0; second < 3; ++second) {
        host.now += 1000;
        engine.CheckTaskTimeouts();
    }
    EXPECT_EQ(host.CountLines(L"5 秒内未全部成交，但挂单价未变，继续等待。"), 3);
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|1|5秒内未全部成交，但挂单价未变，继续等待"));
    EXPECT_TRUE(host.cancelled.empty());
    // The bid moves away: the order is cancelled, then re-entered at the new bid.
    desk.Get("rb2705").quote.bids[0].price = 3002000;
    host.now += 1000;
    engine.CheckTaskTimeouts();
    EXPECT_EQ(host.cancelled, std::vector<int32_t>{501});
    EXPECT_TRUE(host.HasLine(L"5 秒内未全部成交，撤单。"));
    OrderRecord& order = StoredOrder(501);
    // One lot traded before the cancel, so the re-entry places the single remaining lot at the new
    // bid.
    order.tradedVolume = 1;
    order.orderStatus = '5';
    engine.OnTaskOrderReturn(order);
    EXPECT_TRUE(host.HasLine(L"委托 501 撤单成功。"));
    ASSERT_EQ(host.placed.size(), 2u);
    EXPECT_DOUBLE_EQ(host.placed[1].price, 3002);
    EXPECT_EQ(host.placed[1].volume, 1);
    // Filled: the task ends and the window closes.
    OrderRecord& second = StoredOrder(502);
    // Status '0' on the re-entered order ends the last task with no failures, so the window
    // closes.
    second.orderStatus = '0';
    engine.OnTaskOrderReturn(second);
    EXPECT_TRUE(host.HasLine(L"委托 502 已全部成交。"));
    EXPECT_TRUE(engine.Tasks().empty());
    EXPECT_EQ(host.ended, std::vector<bool>{true});
}

TEST_F(TaskEngineTest, ReEntryBeyondTheLargestDistanceFails) {
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
    chase.timeOut = 3;
    chase.reInput = 1;
    chase.maxReInputOffset = 3;
    engine.QueueTask(chase);
    engine.RunTasks();
    ASSERT_EQ(host.placed.size(), 1u);
    // The ask moves from 3001 to 3005, 4 ticks from the first price, beyond maxReInputOffset 3, so
    // after the cancel the re-entry is refused and the task fails.
    desk.Get("rb2705").quote.asks[0].price = 3005000;  // 4 ticks above the first price
    host.now += 3000;
    engine.CheckTaskTimeouts();
    OrderRecord& order = StoredOrder(501);
    order.orderStatus = '5';
    engine.OnTaskOrderReturn(order);
    EXPECT_EQ(host.placed.size(), 1u);
    EXPECT_TRUE(host.HasLine(
        L"错误: 本次拟下单价格3005.000与首次下单价格3001.000之差已超过3价位，中止操作。"));
    EXPECT_TRUE(host.HasRecord(
        L"3015 1|0|1|本次拟下单价格3005.000与首次下单价格3001.000之差已超过3价位，中止操作"));
    EXPECT_EQ(host.ended, std::vector<bool>{false});
}

TEST_F(TaskEngineTest, CancelRejectionOfATradedOrderLeavesTheTaskAlone) {
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
    chase.timeOut = 3;
    chase.reInput = 1;
    engine.QueueTask(chase);
    engine.RunTasks();
    // Both rejection texts mean the order has already fully traded; the engine claims them but
    // keeps the task alive and uncounted as failed.
    EXPECT_TRUE(engine.OnTaskCancelRejected(501, L"委托已全部成交，不可撤单"));
    EXPECT_TRUE(engine.OnTaskCancelRejected(501, L"CTP:不允许撤销全部成交状态的委托单"));
    ASSERT_EQ(engine.Tasks().size(), 1u);
    EXPECT_EQ(engine.FailedTasks(), 0);
    // No task owns order 999, so the rejection is left unclaimed.
    EXPECT_FALSE(engine.OnTaskCancelRejected(999, L"报单不存在"));
    // Any other rejection text fails the task and ends the batch with a failure.
    EXPECT_TRUE(engine.OnTaskCancelRejected(501, L"报单已撤销"));
    EXPECT_TRUE(host.HasLine(L"错误: 撤单出错，报单已撤销，[手动下单]无法完成。"));
    EXPECT_TRUE(host.HasRecord(L"3014 1|报单已撤销"));
    EXPECT_TRUE(engine.Tasks().empty());
    EXPECT_EQ(host.ended, std::vector<bool>{false});
}

TEST_F(TaskEngineTest, OrdersThatCannotBeCancelledOrHaveNoSystemNumber) {
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
    chase.timeOut = 5;
    engine.QueueTask(chase);
    engine.RunTasks();
    // Blanking the system number makes the 5-second cancel impossible. The first check only warns,
    // and the task fails once 20 seconds have passed since placement (5000 plus 15000).
    StoredOrder(501).orderSysId[0] = '\0';
    host.now += 5000;
    engine.CheckTaskTimeouts();
    EXPECT_TRUE(host.HasLine(L"异常: 5 秒内未全部成交，但委托系统号为空，无法撤单。"));
    host.now += 15000;
    engine.CheckTaskTimeouts();
    EXPECT_TRUE(host.HasLine(L"错误: 由于委托系统号为空，20 秒内未能撤单。[手动下单]无法完成。"));
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|2|委托号为空，20秒内未能撤单，任务失败"));
    EXPECT_TRUE(engine.Tasks().empty());
}

TEST_F(TaskEngineTest, LimitStateAndMissingPrices) {
    ContractRecord& rb = desk.Get("rb2705");
    // With the bid at the upper limit, a buy at the opposite price goes out at the limit, 3150,
    // with a warning.
    rb.quote.bids[0].price = rb.quote.upperLimit;
    engine.QueueTask(OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0));
    engine.RunTasks();
    EXPECT_TRUE(host.HasLine(L"警告: 当前为涨停状态，使用涨停价下单（可能无法成交）。"));
    ASSERT_EQ(host.placed.size(), 1u);
    EXPECT_DOUBLE_EQ(host.placed[0].price, 3150);
    // With no bid, a sell at the opposite price has nothing to take and fails.
    rb.quote.bids[0].price = 0;
    engine.QueueTask(OrderTask(L"手动下单", '1', '0', 1, kPriceOpposite, 0));
    engine.RunTasks();
    EXPECT_TRUE(host.HasLine(L"错误: 没有买盘，任务无法完成。"));
    rb.quote.lowerLimit = 0;
    engine.QueueTask(OrderTask(L"手动下单", '1', '0', 1, kPriceLowerLimit, 0));
    engine.RunTasks();
    EXPECT_TRUE(host.HasLine(L"错误: 跌停价为 0，任务无法完成。"));
    // The record names task 3, because each earlier task kept its own place in the batch count.
    EXPECT_TRUE(host.HasRecord(L"3015 3|0|2|跌停价为0，任务无法完成"));
}

TEST_F(TaskEngineTest, OrdersSuspendedOrCancelledByTheSystemFailTheirTask) {
    struct Case {
        char status;
        const wchar_t* line;
        const wchar_t* record;
    };
    const Case cases[] = {
        {'2', L"错误: 委托 501 被系统挂起，[手动下单]无法完成。",
         L"3015 1|0|2|委托被系统挂起，任务失败"},
        {'4', L"错误: 委托 501 被系统挂起，[手动下单]无法完成。",
         L"3015 1|0|2|委托被系统挂起，任务失败"},
        {'5', L"错误: 委托 501 被系统撤销，[手动下单]无法完成。",
         L"3015 1|0|2|委托被系统撤销，任务失败"},
    };
    // Each case builds a fresh desk, host and engine, so numbering restarts at 501 and no lines or
    // end calls carry over between cases.
    for (const Case& c : cases) {
        TableMarket market;
        ContractRecord& rb = market.Add("SHFE", "rb2705", 10);
        rb.priceTick = 1;
        rb.quote.asks[0].price = 3001000;
        ScriptedHost scripted(market);
        TaskEngine chasing(scripted, TaskSettings{});
        TaskRecord task = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
        // OrderTask takes the fixture desk's account id, so it is replaced with this case's own
        // account.
        task.subAccount = market.account.id;
        task.timeOut = 5;
        chasing.QueueTask(task);
        chasing.RunTasks();
        OrderRecord& order = *FindOrder(market.account, 501);
        order.orderStatus = c.status;
        std::snprintf(order.statusMessage, sizeof order.statusMessage, "cancelled by the desk");
        chasing.OnTaskOrderReturn(order);
        EXPECT_TRUE(scripted.HasLine(c.line)) << c.status;
        EXPECT_TRUE(scripted.HasRecord(c.record)) << c.status;
        // The order's status message reaches the window only for a system cancel ('5'), not for
        // statuses '2' or '4'.
        EXPECT_EQ(scripted.HasLine(L"cancelled by the desk"), c.status == '5');
        EXPECT_TRUE(chasing.Tasks().empty());
        // The batch ended with the failure: the summary follows at once.
        EXPECT_TRUE(scripted.HasLine(L"所有任务均已结束，其中 1 个任务失败。"));
        EXPECT_EQ(scripted.ended, std::vector<bool>{false});
    }
}

TEST_F(TaskEngineTest, AbortEmptiesTheListAndRecordsIt) {
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
    chase.timeOut = 5;
    engine.QueueTask(chase);
    // The same record is queued twice, giving two separate tasks, each resting with its own order.
    engine.QueueTask(chase);
    engine.RunTasks();
    ASSERT_EQ(engine.Tasks().size(), 2u);
    engine.AbortTasks();
    EXPECT_TRUE(engine.Tasks().empty());
    EXPECT_TRUE(host.HasRecord(L"3015 0||1|用户中止了所有任务"));
}

TEST_F(TaskEngineTest, TasksOfUnknownAccountsWait) {
    TaskRecord task = OrderTask(L"手动下单", '0', '0', 1);
    // No account answers to 4242, so the task neither places nor fails and stays in the list.
    task.subAccount = 4242;
    engine.QueueTask(task);
    engine.RunTasks();
    EXPECT_TRUE(host.placed.empty());
    EXPECT_EQ(engine.Tasks().size(), 1u);
}

TEST_F(TaskEngineTest, AbortStartsTheNextBatchWithoutTheOldFailures) {
    host.refusals.push_back(L"资金不足");
    engine.QueueTask(OrderTask(L"自动拆单", '0', '0', 1));
    TaskRecord chase = OrderTask(L"手动下单", '0', '0', 1, kPriceOpposite, 0);
    chase.timeOut = 5;
    engine.QueueTask(chase);
    engine.RunTasks();
    // The refused first task is counted, while the chase still rests, so the batch has not ended.
    ASSERT_EQ(engine.FailedTasks(), 1);
    ASSERT_EQ(engine.Tasks().size(), 1u);  // the chase waits; no summary yet
    engine.AbortTasks();
    // Aborting clears the failure count, so the next batch starts from zero failures.
    EXPECT_EQ(engine.FailedTasks(), 0);
    // The next batch ends without failure: the window closes by itself.
    engine.QueueTask(OrderTask(L"手动下单", '0', '0', 1));
    engine.RunTasks();
    EXPECT_TRUE(host.HasRecord(L"3015 0||0|所有任务均已结束"));
    EXPECT_FALSE(host.HasLine(L"所有任务均已结束，其中 1 个任务失败。"));
    EXPECT_EQ(host.ended, std::vector<bool>{true});
}

TEST_F(TaskEngineTest, OrdersAndClosableLotsUseTheTasksOwnHedge) {
    // Lots held with speculation must not count for a hedge close, nor the other way round.
    desk.account.positions.Append(LongToday("rb2705", 1, 4, 0, '3'));
    desk.account.positions.Append(LongToday("rb2705", 1, 1, 0, '1'));
    struct Case {
        char hedge;
        int volume;
        const wchar_t* line;
        const wchar_t* record;
    };
    const Case cases[] = {
        {'3', 4, L"自动下单: rb2705 卖出 平仓 4手 价格: 3000.000，保。",
         L"3011 rb2705|1|1|3|3000.000|4|自动"},
        {'1', 1, L"自动下单: rb2705 卖出 平仓 1手 价格: 3000.000，投。",
         L"3011 rb2705|1|1|1|3000.000|1|自动"},
    };
    for (const Case& c : cases) {
        // Window lines and records build up across cases, so each case checks only its own
        // distinct texts.
        host.placed.clear();
        TaskRecord close = OrderTask(L"快捷平仓", '1', '1', -5);
        close.hedge = c.hedge;
        engine.QueueTask(close);
        engine.RunTasks();
        ASSERT_EQ(host.placed.size(), 1u) << c.hedge;
        EXPECT_EQ(host.placed[0].volume, c.volume) << c.hedge;
        EXPECT_EQ(host.placed[0].hedge, c.hedge) << c.hedge;
        EXPECT_TRUE(host.HasLine(c.line)) << c.hedge;
        EXPECT_TRUE(host.HasRecord(c.record)) << c.hedge;
    }
}

TEST_F(TaskEngineTest, TasksOfAMainAccountAreRefused) {
    TaskRecord task = OrderTask(L"快捷平仓", '1', '1', -2);
    // Account id 0 is refused before any placement, and the dependant on it is removed as well.
    task.subAccount = 0;
    engine.QueueTask(task);
    TaskRecord dependant = OrderTask(L"自动拆单", '1', '0', 1);
    dependant.subAccount = 0;
    dependant.dependency = 1;
    engine.QueueTask(dependant);
    engine.RunTasks();
    EXPECT_TRUE(host.placed.empty());
    EXPECT_TRUE(engine.Tasks().empty());
    EXPECT_TRUE(host.HasLine(L"错误: 不允许直接使用主账号下单。"));
    EXPECT_TRUE(host.HasRecord(L"3015 1|0|2|不允许直接使用主账号下单。"));
    EXPECT_TRUE(host.HasLine(L"由于前置任务未能完成，[自动拆单]已被撤销。"));
    // The batch ends with the failure instead of waiting for ever.
    EXPECT_TRUE(host.HasLine(L"所有任务均已结束，其中 1 个任务失败。"));
    EXPECT_EQ(host.ended, std::vector<bool>{false});
}
