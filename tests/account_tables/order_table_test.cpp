// The orders window's table without a window: rows newest first, the 可撤
// tab, one order's update, the cells and their inks, the cancel by side, the
// texts of a partly refused cancel, the re-price tasks and the side buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "AsciiWide.h"
#include "model/NumberText.h"
#include "orders/OrderPlan.h"
#include "windows/OrderTable.h"

namespace {

// The number sets the insert minute (number % 10), the exchange identifier (9000 + number) and the
// order number. Every order is 5 lots of rb2505 at 3500, offset '0', hedge '1', with submit status
// '3' unless given.
OrderRecord Order(int number, char direction, char status, char submit = '3') {
    OrderRecord order = {};
    std::snprintf(order.instrument, sizeof order.instrument, "rb2505");
    std::snprintf(order.insertTime, sizeof order.insertTime, "09:0%i:00", number % 10);
    std::snprintf(order.orderSysId, sizeof order.orderSysId, "%i", 9000 + number);
    order.orderNumber = number;
    order.direction = direction;
    order.offset = '0';
    order.hedge = '1';
    order.orderStatus = status;
    order.submitStatus = submit;
    order.totalVolume = 5;
    order.limitPrice = 3500;
    return order;
}

// The six orders sit at indexes 0 to 5. The tests below rely on this layout: buys are 0, 2, 3 and
// 4; sells are 1 and 5.
struct Account {
    AccountNode node;
    Account() {
        node.id = 1000001;
        node.orders.Append(Order(1, '0', '0'));       // all traded
        node.orders.Append(Order(2, '1', '3'));       // queueing
        node.orders.Append(Order(3, '0', '5'));       // cancelled
        node.orders.Append(Order(4, '0', '4', '4'));  // insert refused
        node.orders.Append(Order(5, '0', '1'));       // part traded, queueing
        node.orders.Append(Order(6, '1', 'p'));       // waiting to be sent
    }
};

// The record index behind each row, top row first.
std::vector<int> Items(const OrderTable& table) {
    std::vector<int> items;
    for (int row = 0; row < table.RowCount(); ++row) {
        items.push_back(table.ItemOf(row));
    }
    return items;
}

TEST(NumberTextTest, TrailingZerosAndThePointGo) {
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {{3500, 3, L"3500"},       {0.5, 3, L"0.5"},
                 {3500.25, 3, L"3500.25"}, {-12.3456, 3, L"-12.346"},
                 {-0.0001, 3, L"0"},       {0, 2, L"0"},
                 {100, 2, L"100"},         {1234.5, 2, L"1234.5"},
                 {0.0004, 4, L"0.0004"},   {10, 0, L"10"},
                 {1e300 * 1e300, 2, L"-"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimmedNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
    }
}

// Today shows all six, index 5 on top. The 可撤 tab keeps 5 (waiting), 4 (part traded) and 1
// (queueing). It drops 0 (traded), 2 (cancelled) and 3, refused with submit status '4'. A null
// list leaves no rows.
TEST(OrderTableTest, RowsAreNewestFirstAndTheCancellableTabKeepsOnlyWhatCanBeCancelled) {
    Account account;
    OrderTable table(Widen);
    table.Fill(&account.node.orders, OrderTab::Today);
    EXPECT_EQ(Items(table), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    table.Fill(&account.node.orders, OrderTab::Cancellable);
    EXPECT_EQ(Items(table), (std::vector<int>{5, 4, 1}));
    table.Fill(nullptr, OrderTab::Today);
    EXPECT_EQ(table.RowCount(), 0);
}

// Order 4 becomes all traded after the fill. On the 可撤 tab its row goes, and RowOfItem then gives
// -1. On Today the row stays and is rewritten: column 8 shows 已成交 and column 7 shows the 5 traded
// lots.
TEST(OrderTableTest, AnOrderThatCanNoLongerBeCancelledLeavesOnlyTheCancellableTab) {
    for (OrderTab tab : {OrderTab::Cancellable, OrderTab::Today}) {
        Account account;
        OrderTable table(Widen);
        table.Fill(&account.node.orders, tab);
        const int rows = table.RowCount();
        account.node.orders[4].orderStatus = '0';  // now all traded
        account.node.orders[4].tradedVolume = 5;
        const auto change = table.Update(account.node.orders, 4);
        if (tab == OrderTab::Cancellable) {
            EXPECT_EQ(change, OrderTable::RowChange::Removed);
            EXPECT_EQ(table.RowCount(), rows - 1);
            EXPECT_EQ(table.RowOfItem(4), -1);
        } else {
            EXPECT_EQ(change, OrderTable::RowChange::Rewritten);
            EXPECT_EQ(table.RowCount(), rows);
            EXPECT_EQ(table.Cell(table.RowOfItem(4), 8), L"已成交");
            EXPECT_EQ(table.Cell(table.RowOfItem(4), 7), L"5");
        }
        // An order without a row waits for the next refill.
        account.node.orders.Append(Order(7, '0', '3'));
        // Index 6 was appended after Fill, so it has no row, and Update reports no change.
        EXPECT_EQ(table.Update(account.node.orders, 6), OrderTable::RowChange::None);
    }
}

// Order 12's time reads 09:02:00 from 12 % 10. Status '1' with submit status '1' reads 部分成交，申请撤单,
// and hedge '3' reads 保值.
TEST(OrderTableTest, CellsAndInks) {
    OrderRecord order = Order(12, '1', '1', '1');
    order.offset = '3';
    order.hedge = '3';
    order.averagePrice = 3501.5;
    order.tradedVolume = 2;
    std::snprintf(order.statusMessage, sizeof order.statusMessage, "part");
    const wchar_t* expected[kOrderColumnCount] = {
        L"09:02:00",           L"rb2505", L"卖出", L"平今", L"3500", L"5", L"3501.5", L"2",
        L"部分成交，申请撤单", L"part",   L"12",   L"保值"};
    for (int column = 0; column < kOrderColumnCount; ++column) {
        EXPECT_EQ(OrderCell(order, column, Widen), expected[column]) << column;
    }
    // Price type '1' shows 市价 instead of the limit. An average of 0 leaves its cell blank, and
    // status 'p' shows "-" for the order number. Hedge '2' reads 套利. Unknown direction '7' and
    // offset '9' give empty text.
    order.priceType = '1';
    order.averagePrice = 0;
    order.orderStatus = 'p';
    order.hedge = '2';
    order.direction = '7';
    order.offset = '9';
    EXPECT_EQ(OrderCell(order, 4, Widen), L"市价");
    EXPECT_EQ(OrderCell(order, 6, Widen), L"");
    EXPECT_EQ(OrderCell(order, 10, Widen), L"-");
    EXPECT_EQ(OrderCell(order, 11, Widen), L"套利");
    EXPECT_EQ(OrderCell(order, 2, Widen), L"");
    EXPECT_EQ(OrderCell(order, 3, Widen), L"");
    order.hedge = '1';
    EXPECT_EQ(OrderCell(order, 11, Widen), L"投机");

    const struct {
        int column;
        const wchar_t* text;
        CellInk ink;
    } inks[] = {{1, L"rb2505", CellInk::Contract}, {2, L"买入", CellInk::Buy},
                {2, L"卖出", CellInk::Sell},       {3, L"开仓", CellInk::Open},
                {3, L"平今", CellInk::CloseToday}, {3, L"平仓", CellInk::Close},
                {0, L"09:00:00", CellInk::Plain},  {8, L"已成交", CellInk::Plain}};
    // The ink depends only on the column and the text already shown, not on the order.
    for (const auto& c : inks) {
        EXPECT_EQ(OrderCellInk(c.column, c.text), c.ink) << c.column;
    }
    // Names are padded with blanks; column 12 lies past the last column and gives an empty name.
    EXPECT_STREQ(OrderColumnName(1), L"合约   ");
    EXPECT_STREQ(OrderColumnName(12), L"");
}

// A cancel needs either an order number or an exchange identifier. Status '0' or '5' stops it.
// Status '4' stops it only together with submit status '4'.
TEST(OrderTableTest, ACancelGoesOutOnlyForACancellableOrderWithAName) {
    OrderRecord order = Order(3, '0', '3');
    EXPECT_TRUE(CanSendCancel(order));
    order.orderNumber = 0;
    EXPECT_TRUE(CanSendCancel(order));  // the exchange identifier names it
    order.orderSysId[0] = '\0';
    EXPECT_FALSE(CanSendCancel(order));
    order.orderNumber = 3;
    for (char status : {'0', '5'}) {
        order.orderStatus = status;
        EXPECT_FALSE(CanSendCancel(order)) << status;
    }
    order.orderStatus = '4';
    order.submitStatus = '4';
    EXPECT_FALSE(CanSendCancel(order));
    order.submitStatus = '3';
    EXPECT_TRUE(CanSendCancel(order));
}

// Buy takes direction '0' and Sell direction '1', walking from the last index to the first. Order
// 5 is still waiting ('p'), so it is only marked. Orders 0, 2 and 3 are never taken, being traded,
// cancelled or refused.
TEST(OrderTableTest, CancelBySideTakesTheSideLastToFirstAndMarksWaitingOrders) {
    Account account;
    const auto steps = [&](CancelSide side) {
        std::vector<std::pair<int, bool>> taken;
        for (const auto& step : SideCancelSteps(account.node.orders, side)) {
            taken.emplace_back(step.index, step.markOnly);
        }
        return taken;
    };
    using Steps = std::vector<std::pair<int, bool>>;
    EXPECT_EQ(steps(CancelSide::Buy), (Steps{{4, false}}));
    EXPECT_EQ(steps(CancelSide::Sell), (Steps{{5, true}, {1, false}}));
    EXPECT_EQ(steps(CancelSide::All), (Steps{{5, true}, {4, false}, {1, false}}));
}

// There is no text while the second count is 0. With a first count of 0 the whole cancel is said
// to fail; otherwise only a part of it.
TEST(OrderTableTest, TextsOfARefusedCancel) {
    EXPECT_EQ(SelectedCancelFailure(2, 0), nullptr);
    EXPECT_STREQ(SelectedCancelFailure(0, 1), L"撤单失败，委托号为空或处于不可撤状态。  ");
    EXPECT_STREQ(SelectedCancelFailure(2, 1), L"部分委托撤单失败，委托号为空或处于不可撤状态。  ");
}

// Indexes 99 and -1 lie outside the list and add nothing. Each re-priced order yields a pair: a
// cancel of its full total volume under the account's id, then an order of volume 0 depending on
// that cancel. Order 5 is waiting and shows on the 可撤 tab, yet gets no pair.
TEST(OrderTableTest, RepriceCancelsAndPlacesTheRestForEachOrderThatCanStillBeCancelled) {
    Account account;
    // 0 traded, 1 queueing, 3 refused, 4 part traded, 5 waiting: 1 and 4 are re-priced.
    for (bool queue : {false, true}) {
        const auto tasks = RepriceTasks(account.node, {0, 1, 3, 4, 5, 99, -1}, queue);
        ASSERT_EQ(tasks.size(), 4u);
        for (size_t k = 0; k < tasks.size(); k += 2) {
            const TaskRecord& cancel = tasks[k];
            const TaskRecord& order = tasks[k + 1];
            const OrderRecord& original = account.node.orders[k == 0 ? 1 : 4];
            EXPECT_EQ(cancel.type, kTaskCancelHandOver);
            EXPECT_EQ(cancel.orderNumber, original.orderNumber);
            EXPECT_EQ(cancel.volume, original.totalVolume);
            EXPECT_EQ(cancel.subAccount, account.node.id);
            EXPECT_EQ(order.type, kTaskOrder);
            EXPECT_EQ(order.volume, 0);
            EXPECT_EQ(order.dependency, 1);
            EXPECT_EQ(order.direction, original.direction);
            EXPECT_EQ(order.offset, original.offset);
            EXPECT_STREQ(order.instrument, "rb2505");
            EXPECT_EQ(order.priceKind, queue ? kPriceQueue : kPriceOpposite);
            EXPECT_STREQ(order.origin, queue ? L"挂价改单" : L"对价改单");
        }
        // The cancel's name carries the order number, 2 for index 1.
        EXPECT_STREQ(tasks[0].name,
                     queue ? L"按挂单价改单，撤销委托 2" : L"按对手价改单，撤销委托 2");
    }
    EXPECT_TRUE(RepriceTasks(account.node, {0, 3, 5}, false).empty());
}

// Buttons are 35 high at least with a gap of 2, so n buttons need 35n + 2(n-1): 72 for two, 109
// for three. What is left is shared out: (108 - 2) / 2 = 53, and (300 - 4) / 3 = 98 after
// truncation.
TEST(OrderTableTest, SideButtonsByHeight) {
    const struct {
        int h, count, height;
    } cases[] = {{0, 0, 0},   {34, 0, 0},   {35, 1, 35},  {40, 1, 40}, {71, 1, 71},
                 {72, 2, 35}, {108, 2, 53}, {109, 3, 35}, {300, 3, 98}};
    for (const auto& c : cases) {
        const SideButtons buttons = SideButtonsFor(c.h);
        EXPECT_EQ(buttons.count, c.count) << c.h;
        EXPECT_EQ(buttons.height, c.height) << c.h;
    }
}

}  // namespace
