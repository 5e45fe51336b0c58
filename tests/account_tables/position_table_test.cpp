// The positions window's table without a window: rows last to first, cells
// and inks, the cells a change names, the profits a quote moves; the labels
// of the quick-close buttons and the tasks of a quick close and of a close by
// side.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "AsciiWide.h"
#include "WindowMessages.h"
#include "orders/OrderPlan.h"
#include "windows/PositionTable.h"

namespace {

// dateKind and hedge default to 1 and '1', which the cell tests show as 昨仓 and 投机. Profits are
// fixed, one negative and one positive, so both inks can be tested.
PositionRecord Position(const char* instrument, char direction, int volume, int frozen,
                        char dateKind = 1, char hedge = '1') {
    PositionRecord position = {};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = direction;
    position.hedge = hedge;
    position.dateKind = dateKind;
    position.volume = volume;
    position.frozen = frozen;
    position.openAverage = 3500.5;
    position.holdingAverage = 3501;
    position.floatingProfit = -120.5;
    position.positionProfit = 80;
    position.margin = 12000.25;
    return position;
}

// orderStatus and submitStatus default to '3'. totalVolume less tradedVolume is what the
// auto-cancel test counts as the order's lots.
OrderRecord Working(const char* instrument, int number, char direction, char offset, int volume,
                    int traded, char status = '3') {
    OrderRecord order = {};
    std::snprintf(order.instrument, sizeof order.instrument, "%s", instrument);
    order.orderNumber = number;
    order.direction = direction;
    order.offset = offset;
    order.hedge = '1';
    order.orderStatus = status;
    order.submitStatus = '3';
    order.totalVolume = volume;
    order.tradedVolume = traded;
    return order;
}

// Two known contracts with product names "P-" plus the code, and ticks of 1 and 0.2. The price
// offsets of closes are scaled by these ticks.
struct Desk {
    std::map<std::string, ContractRecord> contracts;
    AccountNode account;
    KernelSettings settings;
    Desk() {
        account.id = 1000001;
        for (const char* code : {"rb2505", "IF2506"}) {
            ContractRecord contract = {};
            std::snprintf(contract.instrument, sizeof contract.instrument, "%s", code);
            std::snprintf(contract.productName, sizeof contract.productName, "P-%s", code);
            contract.priceTick = code[0] == 'r' ? 1 : 0.2;
            contracts[code] = contract;
        }
    }
    // The lookup captures this, so the Desk must outlive the table or call that uses it. An
    // unknown code gives null.
    ContractLookup Lookup() {
        return [this](const char* instrument) -> const ContractRecord* {
            auto found = contracts.find(instrument);
            return found != contracts.end() ? &found->second : nullptr;
        };
    }
};

// Three positions, the last with an unknown contract, show the empty product cell and the rare
// date and hedge values.
TEST(PositionTableTest, RowsCellsAndInks) {
    Desk desk;
    desk.account.positions.Append(Position("rb2505", '2', 10, 3, 2));
    desk.account.positions.Append(Position("IF2506", '3', 4, 0, 7, '3'));
    desk.account.positions.Append(Position("zz9999", '3', 1, 0, 0, '2'));
    PositionTable table(Widen, desk.Lookup());
    table.Fill(&desk.account.positions);
    ASSERT_EQ(table.RowCount(), 3);
    // Rows run last to first: row 0 shows item 2 and row 2 item 0.
    EXPECT_EQ(table.ItemOf(0), 2);
    EXPECT_EQ(table.ItemOf(2), 0);
    // Available is 10 − 3 = 7, and the last column stays empty.
    const wchar_t* first[kPositionColumnCount] = {L"P-rb2505", L"rb2505", L"买",   L"今仓",   L"10",
                                                  L"7",        L"3500.5", L"3501", L"-120.5", L"80",
                                                  L"12000.25", L"投机",   L""};
    for (int column = 0; column < kPositionColumnCount; ++column) {
        EXPECT_EQ(table.Cell(2, column), first[column]) << column;
    }
    EXPECT_EQ(table.Cell(1, 3), L"昨仓");  // any date other than 0 and 2
    EXPECT_EQ(table.Cell(1, 11), L"保值");
    EXPECT_EQ(table.Cell(0, 0), L"");  // no contract known
    EXPECT_EQ(table.Cell(0, 3), L"-");
    EXPECT_EQ(table.Cell(0, 11), L"套利");
    EXPECT_EQ(table.Ink(2, 1), CellInk::Contract);
    EXPECT_EQ(table.Ink(2, 2), CellInk::Buy);
    EXPECT_EQ(table.Ink(1, 2), CellInk::Sell);
    EXPECT_EQ(table.Ink(2, 3), CellInk::CloseToday);
    EXPECT_EQ(table.Ink(1, 3), CellInk::Close);
    EXPECT_EQ(table.Ink(0, 3), CellInk::Open);
    // The profit inks follow the sign: −120.5 takes the Sell ink and 80 the Buy ink.
    EXPECT_EQ(table.Ink(2, 8), CellInk::Sell);  // a loss
    EXPECT_EQ(table.Ink(2, 9), CellInk::Buy);   // a gain
    EXPECT_EQ(table.Ink(2, 10), CellInk::Plain);
    // Filling with no list empties the table.
    table.Fill(nullptr);
    EXPECT_EQ(table.RowCount(), 0);
}

TEST(PositionTableTest, AChangeRewritesOnlyTheCellsItNames) {
    Desk desk;
    desk.account.positions.Append(Position("rb2505", '2', 10, 3));
    desk.account.positions.Append(Position("IF2506", '3', 4, 0));
    PositionTable table(Widen, desk.Lookup());
    table.Fill(&desk.account.positions);
    PositionRecord& held = desk.account.positions[0];
    held.volume = 12;
    held.frozen = 5;
    held.margin = 1;
    held.floatingProfit = 7;
    // Item 0 sits on row 1 of two. Naming only the available cell rewrites it to 12 − 5 = 7, and
    // returns that row as the one changed.
    EXPECT_EQ(table.Update(desk.account.positions, 0, kPositionAvailable), std::vector<int>{1});
    EXPECT_EQ(table.Cell(1, 5), L"7");
    EXPECT_EQ(table.Cell(1, 4), L"10");  // the volume was not named
    EXPECT_EQ(table.Cell(1, 10), L"12000.25");
    // An index of −1 still rewrites item 0's row, and only in the cells named. The floating profit
    // keeps its old text because it was not named.
    table.Update(desk.account.positions, -1, kPositionVolume | kPositionMargin);
    EXPECT_EQ(table.Cell(1, 4), L"12");
    EXPECT_EQ(table.Cell(1, 10), L"1");
    EXPECT_EQ(table.Cell(1, 8), L"-120.5");
    // A quote moves the profits of the rows of its contract only.
    desk.account.positions[1].positionProfit = -3;
    // Only rows of the quoted contract are returned and redrawn; IF2506's row 0 keeps 80 although
    // its record now holds −3.
    EXPECT_EQ(table.QuoteChanged(desk.account.positions, "rb2505"), std::vector<int>{1});
    EXPECT_EQ(table.Cell(1, 8), L"7");
    EXPECT_EQ(table.Cell(0, 9), L"80");
}

TEST(PositionTableTest, TheKernelsNotificationsNameTheirCells) {
    const struct {
        int flags;
        std::vector<int> columns;
    } cases[] = {{kPositionsFrozen, {5}},
                 {kPositionsMargins, {10}},
                 {kPositionsAverages, {6, 7, 8, 9}},
                 // Everything (the detail column stays empty; the product of
                 // the now unknown contract is empty).
                 {kPositionsReplaced, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
    // Each case starts afresh, changes every field of the record, and applies only the cells the
    // notification names. Comparing the cells before and after shows which columns that
    // notification reaches.
    for (const auto& c : cases) {
        Desk desk;
        desk.account.positions.Append(Position("rb2505", '2', 10, 3));
        PositionTable table(Widen, desk.Lookup());
        table.Fill(&desk.account.positions);
        std::vector<std::wstring> before;
        for (int column = 0; column < kPositionColumnCount; ++column) {
            before.push_back(table.Cell(0, column));
        }
        PositionRecord& held = desk.account.positions[0];
        held.volume = 20;
        held.frozen = 1;
        held.openAverage = held.holdingAverage = 1;
        held.floatingProfit = held.positionProfit = 2;
        held.margin = 3;
        // After the code changes to rb2510 the lookup finds no contract, so the product cell
        // empties whatever the renamed product is.
        desk.contracts["rb2505"].productName[0] = 'Q';
        std::snprintf(held.instrument, sizeof held.instrument, "rb2510");
        held.direction = '3';
        held.dateKind = 2;
        held.hedge = '3';
        table.Update(desk.account.positions, 0, PositionCellsOfNotification(c.flags));
        std::vector<int> changed;
        for (int column = 0; column < kPositionColumnCount; ++column) {
            if (table.Cell(0, column) != before[static_cast<size_t>(column)]) {
                changed.push_back(column);
            }
        }
        EXPECT_EQ(changed, c.columns) << c.flags;
    }
}

TEST(PositionTableTest, QuickCloseLabels) {
    Desk desk;
    const struct {
        int volume, frozen, closeVolume;
        bool autoCancel;
        const wchar_t* texts[4];
        bool enabled[4];
    } cases[] = {
        {10, 3, 0, false, {L"平1手", L"平2手", L"平3手", L"平7手"}, {true, true, true, true}},
        {10, 3, 0, true, {L"平1手", L"平3手", L"平5手", L"平10手"}, {true, true, true, true}},
        {2, 0, 1, false, {L"平1手", L"平30%", L"平50%", L"平2手"}, {true, false, false, true}},
        {10, 0, 5, false, {L"平5手", L"平30%", L"平50%", L"平10手"}, {true, false, false, true}},
        {10, 10, 0, false, {L"平1手", L"平30%", L"平50%", L"平100%"}, {true, false, false, false}},
    };
    for (const auto& c : cases) {
        // Each case sets the contract's default close volume and checks all four buttons' texts
        // and states.
        desk.contracts["rb2505"].defaultCloseVolume = c.closeVolume;
        const PositionRecord position = Position("rb2505", '2', c.volume, c.frozen);
        const QuickCloseLabels labels =
            LabelQuickClose(&position, &desk.contracts["rb2505"], c.autoCancel);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(labels.text[k], c.texts[k]) << c.volume << "/" << c.frozen << " " << k;
            EXPECT_EQ(labels.enabled[k], c.enabled[k]) << c.volume << "/" << c.frozen << " " << k;
        }
    }
    // With no position or contract, only the first button is enabled and reads 平仓.
    const QuickCloseLabels none = LabelQuickClose(nullptr, nullptr, false);
    EXPECT_EQ(none.text[0], L"平仓");
    EXPECT_TRUE(none.enabled[0]);
    EXPECT_EQ(none.text[3], L"平100%");
    EXPECT_FALSE(none.enabled[1] || none.enabled[2] || none.enabled[3]);

    // The lot count is read back from the label. 平仓 gives 0, and QuickCloseTasks treats a limit of
    // 0 as closing every available lot.
    EXPECT_EQ(QuickCloseLimit(L"平仓"), 0);
    EXPECT_EQ(QuickCloseLimit(L"平7手"), 7);
    EXPECT_EQ(QuickCloseLimit(L"平10手"), 10);
}

TEST(PositionTableTest, QuickCloseWithoutAutoCancelClosesTheAvailableLots) {
    Desk desk;
    desk.account.positions.Append(Position("rb2505", '2', 10, 3, 2));
    desk.account.positions.Append(Position("IF2506", '3', 4, 4));  // all frozen
    desk.settings.timeOutE = 9;
    desk.settings.priceOffsetE = 2;
    // Index 7 is past the two positions and gives nothing. Position 1 has all 4 lots frozen and
    // gives no task, so one close of 10 − 3 = 7 lots remains.
    CloseTasks closes = QuickCloseTasks(desk.account, {0, 1, 7}, 0, desk.settings, desk.Lookup());
    ASSERT_EQ(closes.tasks.size(), 1u);
    const TaskRecord& close = closes.tasks[0];
    EXPECT_STREQ(close.instrument, "rb2505");
    EXPECT_EQ(close.direction, '1');  // a long position closes by selling
    EXPECT_EQ(close.offset, '3');     // today's lots
    EXPECT_EQ(close.volume, 7);
    EXPECT_EQ(close.dependency, 0);
    EXPECT_EQ(close.priceKind, kPriceOpposite);
    EXPECT_EQ(close.timeOut, 9);
    // The price offset is priceOffsetE times the tick: 2 × 1 = 2.
    EXPECT_DOUBLE_EQ(close.priceParameter, 2.0);
    EXPECT_STREQ(close.name, L"对 rb2505(买,投) 快捷平仓(7手)");
    EXPECT_STREQ(close.origin, L"快捷平仓");
    EXPECT_EQ(closes.frozen, 7);
    // A lot limit; everything frozen gives no task, only the frozen lots.
    EXPECT_EQ(QuickCloseTasks(desk.account, {0}, 2, desk.settings, desk.Lookup()).tasks[0].volume,
              2);
    closes = QuickCloseTasks(desk.account, {1}, 0, desk.settings, desk.Lookup());
    EXPECT_TRUE(closes.tasks.empty());
    EXPECT_EQ(closes.frozen, 4);
}

TEST(PositionTableTest, QuickCloseWithAutoCancelCancelsWorkingClosesUntilTheLotsAreFree) {
    Desk desk;
    desk.settings.autoCancel = 1;
    desk.account.positions.Append(Position("rb2505", '2', 10, 3, 1));
    // Closing orders of the position (sell, close), newest last; others that
    // do not hold its lots.
    desk.account.orders.Append(Working("rb2505", 11, '1', '1', 2, 0));       // 2 free
    desk.account.orders.Append(Working("rb2505", 12, '1', '1', 1, 0, '0'));  // traded
    desk.account.orders.Append(Working("rb2505", 13, '0', '1', 5, 0));       // other side
    desk.account.orders.Append(Working("rb2505", 14, '1', '3', 5, 0));       // close today
    desk.account.orders.Append(Working("IF2506", 15, '1', '1', 5, 0));       // other contract
    desk.account.orders.Append(Working("rb2505", 16, '1', '1', 3, 1));       // 2 free
    const CloseTasks closes = QuickCloseTasks(desk.account, {0}, 0, desk.settings, desk.Lookup());
    ASSERT_EQ(closes.tasks.size(), 3u);
    // Cancels come newest first, each named with its order number.
    EXPECT_EQ(closes.tasks[0].type, kTaskCancel);
    EXPECT_EQ(closes.tasks[0].orderNumber, 16);
    EXPECT_STREQ(closes.tasks[0].name, L"快捷连续平仓，撤销委托 16");
    EXPECT_EQ(closes.tasks[1].orderNumber, 11);
    const TaskRecord& close = closes.tasks[2];
    EXPECT_EQ(close.type, kTaskOrder);
    EXPECT_EQ(close.volume, -10);  // fixed against the available lots when placed
    // The close depends on the two cancels placed before it.
    EXPECT_EQ(close.dependency, 2);
    EXPECT_EQ(close.offset, '1');
    EXPECT_STREQ(close.name, L"对 rb2505(买,投) 快捷平仓(10手)");
    // With enough lots free no order is cancelled.
    const CloseTasks small = QuickCloseTasks(desk.account, {0}, 7, desk.settings, desk.Lookup());
    ASSERT_EQ(small.tasks.size(), 1u);
    EXPECT_EQ(small.tasks[0].volume, -7);
    EXPECT_EQ(small.tasks[0].dependency, 0);
}

TEST(PositionTableTest, PriceOfAQuickCloseByExpressPrice) {
    Desk desk;
    desk.account.positions.Append(Position("IF2506", '3', 4, 0));
    desk.settings.priceOffsetE = 3;
    const struct {
        int express;
        uint8_t kind;
        int timeOut;
        double offset;
    } cases[] = {
        {0, kPriceOpposite, 5, 0.6}, {1, kPriceQueue, 5, 0.6}, {2, kPriceUpperLimit, -1, 0}};
    // Each express price setting picks the price kind, time-out and offset. The offset is 3 × 0.2
    // = 0.6 for the IF tick, and a limit price has no time-out (−1) and no offset.
    for (const auto& c : cases) {
        desk.settings.expressPrice = c.express;
        const TaskRecord close =
            QuickCloseTasks(desk.account, {0}, 0, desk.settings, desk.Lookup()).tasks.at(0);
        EXPECT_EQ(close.direction, '0');  // a short position closes by buying
        EXPECT_EQ(close.priceKind, c.kind) << c.express;
        EXPECT_EQ(close.timeOut, c.timeOut) << c.express;
        EXPECT_NEAR(close.priceParameter, c.offset, 1e-9) << c.express;
    }
    // Turned into a long position, the close sells, so express price 2 picks the lower limit.
    desk.account.positions[0].direction = '2';
    EXPECT_EQ(
        QuickCloseTasks(desk.account, {0}, 0, desk.settings, desk.Lookup()).tasks.at(0).priceKind,
        kPriceLowerLimit);
}

// Auto-cancel is on and order 11 holds rb2505 lots, yet only orders are made, each with a positive
// volume.
TEST(PositionTableTest, CloseBySideTakesTheAvailableLotsAndNeverCancels) {
    Desk desk;
    desk.settings.autoCancel = 1;
    desk.account.positions.Append(Position("rb2505", '2', 10, 3));
    desk.account.positions.Append(Position("IF2506", '3', 4, 0));
    desk.account.positions.Append(Position("rb2505", '3', 2, 2));
    desk.account.orders.Append(Working("rb2505", 11, '1', '1', 3, 0));
    const struct {
        CancelSide side;
        std::vector<std::string> closed;
        int frozen;
    } cases[] = {{CancelSide::Buy, {"rb2505"}, 3},
                 {CancelSide::Sell, {"IF2506"}, 2},
                 {CancelSide::All, {"rb2505", "IF2506"}, 5}};
    for (const auto& c : cases) {
        const CloseTasks closes =
            SideCloseTasks(desk.account, c.side, desk.settings, desk.Lookup());
        std::vector<std::string> closed;
        for (const TaskRecord& task : closes.tasks) {
            EXPECT_EQ(task.type, kTaskOrder);
            EXPECT_GT(task.volume, 0);
            closed.push_back(task.instrument);
        }
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(closes.frozen, c.frozen);
    }
    // A close by side names the position without a lot count.
    EXPECT_STREQ(
        SideCloseTasks(desk.account, CancelSide::Buy, desk.settings, desk.Lookup()).tasks[0].name,
        L"对 rb2505(买,投) 快捷平仓");
}

}  // namespace
