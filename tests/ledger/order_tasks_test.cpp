// The tasks a planned order turns into: names, offsets, volumes, the cancels
// of pending close orders and the dependencies between them.
#include <gtest/gtest.h>

#include <string>

#include "LedgerFixture.h"
#include "orders/OrderTasks.h"

namespace {

// This prompt answers every question yes and fails the test on any error box.
class NoQuestions : public OrderPrompt {
  public:
    bool Confirm(const std::wstring&) override { return true; }
    void ShowError(const std::wstring& text) override {
        ADD_FAILURE() << "error box";
        (void)text;
    }
};

// These are long rb2705 rows, the side a sell closes. dateKind 2 is today and 1 is history.
PositionRecord Long(char dateKind, int volume, int frozen, char hedge = '1') {
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "rb2705");
    position.direction = '2';
    position.hedge = hedge;
    position.dateKind = dateKind;
    position.volume = volume;
    position.frozen = frozen;
    return position;
}

// The fixture has a tick of 1, a last price of 3000, a 2999 / 3001 book and no confirmation.
class OrderTasksTest : public ::testing::Test {
  protected:
    OrderTasksTest() {
        ContractRecord& rb = desk.Add("SHFE", "rb2705", 10);
        rb.priceTick = 1;
        rb.quote.last = 3000000;
        rb.quote.bids[0].price = 2999000;
        rb.quote.asks[0].price = 3001000;
        settings.noConfirm = 1;
    }
    // A failed plan is flagged as a test failure, but tasks are still built from whatever the plan
    // holds.
    std::vector<TaskRecord> Build(char direction, char offset, const wchar_t* price, int volume,
                                  char hedge = '1') {
        OrderRequest request;
        request.hedge = hedge;
        request.instrument = "rb2705";
        request.direction = direction;
        request.offset = offset;
        request.priceText = price;
        request.volume = volume;
        OrderPlan plan;
        NoQuestions prompt;
        EXPECT_TRUE(PlanOrder(desk.account, desk.account, settings, request, prompt, &plan));
        return BuildOrderTasks(desk.account, request, plan, settings);
    }
    // These are pending sell orders at 3010, with offset '1' for close or '3' for close-today.
    // Total minus traded gives the lots still pending.
    void AddPendingClose(int32_t number, int total, int traded, char offset = '1',
                         char hedge = '1') {
        OrderRecord order = MakeOrder("rb2705", '1', offset, total, traded, 3010);
        order.orderNumber = number;
        order.hedge = hedge;
        desk.account.orders.Append(order);
    }

    TableMarket desk;
    KernelSettings settings;
};

}  // namespace

// The sell of 10 meets 3 long lots today and 4 in history. The closes carry negative volumes of -3
// and -4, and the open carries +3. In each test here a non-zero dependency equals the place,
// counted from 1, of an earlier task: the open's 2 names the close, and both closes have none.
TEST_F(OrderTasksTest, AutomaticOrderBecomesThreeDependentParts) {
    desk.account.positions.Append(Long(2, 3, 0));
    desk.account.positions.Append(Long(1, 4, 0));
    const std::vector<TaskRecord> tasks = Build('1', 'a', L"3000", 10);
    ASSERT_EQ(tasks.size(), 3u);
    const char offsets[] = {'3', '1', '0'};
    const int volumes[] = {-3, -4, 3};
    const int dependencies[] = {0, 0, 2};
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(std::wstring(tasks[i].name), L"自动拆单");
        EXPECT_EQ(std::wstring(tasks[i].origin), L"手动下单");
        EXPECT_EQ(tasks[i].offset, offsets[i]);
        EXPECT_EQ(tasks[i].volume, volumes[i]);
        EXPECT_EQ(tasks[i].dependency, dependencies[i]);
        EXPECT_EQ(tasks[i].priceKind, kPriceFixed);
        EXPECT_EQ(tasks[i].timeOut, -1);
        EXPECT_DOUBLE_EQ(tasks[i].priceParameter, 3000);
        EXPECT_EQ(tasks[i].subAccount, desk.account.id);
    }
}

// 6 lots held with 4 frozen leaves 2 free, so the close of 5 must free 3. Order 12 is a
// close-today and order 15 is fully traded, so neither counts. Newest first, orders 14 and 13 free
// 2 + 2 = 4, which covers 3, so order 11 is kept. The order task waits on the second cancel.
TEST_F(OrderTasksTest, CloseWithAutoCancelCancelsPendingClosesNewestFirst) {
    settings.autoCancel = 1;
    desk.account.positions.Append(Long(1, 6, 4));
    AddPendingClose(11, 2, 0);
    AddPendingClose(12, 2, 0, '3');  // close today: not this part
    AddPendingClose(13, 2, 0);
    AddPendingClose(14, 2, 0);
    OrderRecord done = MakeOrder("rb2705", '1', '1', 2, 2, 3010, '0');  // traded: not cancellable
    done.orderNumber = 15;
    desk.account.orders.Append(done);
    const std::vector<TaskRecord> tasks = Build('1', '1', L"3000", 5);
    ASSERT_EQ(tasks.size(), 3u);  // two cancels cover the 3 lots
    EXPECT_EQ(tasks[0].type, kTaskCancel);
    EXPECT_EQ(tasks[0].orderNumber, 14);
    EXPECT_EQ(std::wstring(tasks[0].name), L"连续平仓，撤销委托 14");
    EXPECT_EQ(tasks[1].orderNumber, 13);
    // A cancel's volume is the untraded lots of that order.
    EXPECT_EQ(tasks[1].volume, 2);
    EXPECT_EQ(tasks[2].type, kTaskOrder);
    EXPECT_EQ(std::wstring(tasks[2].name), L"连续平仓");
    EXPECT_EQ(tasks[2].offset, '1');
    EXPECT_EQ(tasks[2].volume, -5);
    EXPECT_EQ(tasks[2].dependency, 2);
}

// A single part at a fixed price, at an opposite price without a time-out, or at the market price
// yields no task. With the time-out settings in place, a queue price becomes one task that carries
// them: time-out 5, re-input on, and the 2 offset ticks as its price parameter.
TEST_F(OrderTasksTest, SinglePartGoesOutAtOnceUnlessItChases) {
    EXPECT_TRUE(Build('0', '0', L"3000", 2).empty());
    EXPECT_TRUE(Build('0', '0', L"对手价", 2).empty());  // no time-out: no chase
    settings.timeOutM = 5;
    settings.priceOffsetM = 2;
    settings.maxReInputOffsetM = 3;
    EXPECT_TRUE(Build('0', '0', L"市价", 2).empty());
    const std::vector<TaskRecord> tasks = Build('0', '0', L"挂单价", 2);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(std::wstring(tasks[0].name), L"手动下单");
    EXPECT_EQ(tasks[0].volume, 2);
    EXPECT_EQ(tasks[0].priceKind, kPriceQueue);
    EXPECT_EQ(tasks[0].timeOut, 5);
    EXPECT_EQ(tasks[0].reInput, 1);
    EXPECT_EQ(tasks[0].maxReInputOffset, 3);
    EXPECT_DOUBLE_EQ(tasks[0].priceParameter, 2);
    EXPECT_EQ(tasks[0].dependency, 0);
}

// Today's 2 long lots are both frozen by order 21. Selling 3 automatically closes both of them
// (cancel 2 - 0 = 2, so order 21 is cancelled first), finds no history and opens 1. The
// close-today waits on the cancel, and the open waits on the close.
TEST_F(OrderTasksTest, AutomaticOrderCancelsPendingCloseTodayFirst) {
    settings.autoCancel = 1;
    desk.account.positions.Append(Long(2, 2, 2));  // today's lots held by a pending close
    AddPendingClose(21, 2, 0, '3');
    std::vector<TaskRecord> tasks = Build('1', 'a', L"3000", 3);
    ASSERT_EQ(tasks.size(), 3u);  // cancel 21, close today 2, open 1
    EXPECT_EQ(tasks[0].orderNumber, 21);
    EXPECT_EQ(tasks[1].dependency, 1);
    EXPECT_EQ(tasks[2].dependency, 2);
    EXPECT_EQ(std::wstring(tasks[1].name), L"自动拆单");
}

// The request's hedge of '3', not settings.hedgec, decides which rows and orders count. With all 4
// hedge lots free, no task is built.
TEST_F(OrderTasksTest, CloseOfAHedgePositionCountsAndCarriesItsHedge) {
    settings.autoCancel = 1;
    settings.hedgec = '1';
    desk.account.positions.Append(Long(1, 4, 0, '3'));
    // All 4 hedge lots are free: nothing to cancel, the close goes out at once.
    EXPECT_TRUE(Build('1', '1', L"3000", 4, '3').empty());
    // 2 of them held by a pending hedge close: that one is cancelled first.
    desk.account.positions.Clear();
    desk.account.positions.Append(Long(1, 4, 2, '3'));
    AddPendingClose(31, 2, 0, '1', '3');
    // Only order 31 shares the position's hedge, so order 32 is skipped even though it is a
    // pending close of the same contract.
    AddPendingClose(32, 2, 0, '1', '1');  // speculation: not this position's
    const std::vector<TaskRecord> tasks = Build('1', '1', L"3000", 4, '3');
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].type, kTaskCancel);
    EXPECT_EQ(tasks[0].orderNumber, 31);
    EXPECT_EQ(tasks[1].type, kTaskOrder);
    EXPECT_EQ(tasks[1].volume, -4);
    EXPECT_EQ(tasks[1].dependency, 1);
    // Every task, the cancel included, carries the request's hedge.
    for (const TaskRecord& task : tasks)
        EXPECT_EQ(task.hedge, '3');
}
