// The risk records, the risk notice and the operations log without windows:
// the cells (the order's part only where there is an order) and the order of
// the rows (list order at creation, each arrival on top).
#include <gtest/gtest.h>

#include <cstdio>

#include "AsciiWide.h"
#include "windows/RecordLogTables.h"

namespace {

// Checks, without any window, the text cells of risk records and operations-log entries and the
// row order kept by ArrivalRows. Risk builds a record whose time, account, text, side and offset
// are fixed, so each case varies only the instrument, price type, price and hedge. The risk test
// reads every column, then the price and hedge cells over several codes, then a record with an
// empty instrument. The operations test first checks an entry without an order and then one with
// hasOrder set, taking the status text from OrderCell.
RiskRecord Risk(const char* instrument, char priceType, double price, char hedge) {
    RiskRecord record = {};
    std::snprintf(record.time, sizeof record.time, "10:15:00");
    std::snprintf(record.accountKey, sizeof record.accountKey, "1000001");
    std::snprintf(record.accountName, sizeof record.accountName, "name");
    std::snprintf(record.text, sizeof record.text, "risk over 90");
    std::snprintf(record.instrument, sizeof record.instrument, "%s", instrument);
    record.direction = '1';
    record.offset = '3';
    record.hedge = hedge;
    record.priceType = priceType;
    record.volume = 4;
    record.limitPrice = price;
    return record;
}

TEST(RecordLogTablesTest, RiskRecordCells) {
    // Offset '3', set by Risk, gives 平今 and hedge '3' gives 保值; price type '2' shows the limit
    // price as written, 3500.5.
    const RiskRecord withOrder = Risk("rb2505", '2', 3500.5, '3');
    const wchar_t* expected[kRiskRecordColumnCount] = {
        L"10:15:00", L"1000001", L"name", L"risk over 90", L"rb2505", L"卖出",
        L"平今",     L"3500.5",  L"4",    L"保值"};
    for (int column = 0; column < kRiskRecordColumnCount; ++column) {
        EXPECT_EQ(RiskRecordCell(withOrder, column, Widen), expected[column]) << column;
    }
    // Price type '1' shows 市价 instead of the price, 3500.0 prints as 3500 without a trailing zero,
    // and a hedge of '\0' falls back to 投机 just as '1' does.
    const struct {
        char priceType;
        double price;
        char hedge;
        const wchar_t* priceText;
        const wchar_t* hedgeText;
    } cases[] = {{'1', 3500.5, '1', L"市价", L"投机"},
                 {'2', 3500.0, '2', L"3500", L"套利"},
                 {'2', 3500.5, '\0', L"3500.5", L"投机"}};
    for (const auto& c : cases) {
        const RiskRecord record = Risk("rb2505", c.priceType, c.price, c.hedge);
        // Column 7 is the price cell and column 9 the hedge cell, the same positions as in the
        // expected array above.
        EXPECT_EQ(RiskRecordCell(record, 7, Widen), c.priceText);
        EXPECT_EQ(RiskRecordCell(record, 9, Widen), c.hedgeText);
    }
    // An empty instrument makes a notice: every column from 4 on must come out empty even though
    // price type, price and hedge are set, while the text column keeps its message.
    const RiskRecord notice = Risk("", '1', 1, '3');
    EXPECT_EQ(RiskRecordCell(notice, 3, Widen), L"risk over 90");
    for (int column = 4; column < kRiskRecordColumnCount; ++column) {
        EXPECT_EQ(RiskRecordCell(notice, column, Widen), L"") << column;
    }
    // Column names come padded as the list header shows them, and index 10 yields an empty name.
    EXPECT_STREQ(RiskRecordColumnName(4), L"合约   ");
    EXPECT_STREQ(RiskRecordColumnName(10), L"");
}

TEST(RecordLogTablesTest, OperationCellsAreTheOrdersWindowsAfterTheSubAccount) {
    // Zero-initialised, so hasOrder is 0 and every order field starts empty.
    OperationLogEntry entry = {};
    std::snprintf(entry.time, sizeof entry.time, "10:16:00");
    std::snprintf(entry.type, sizeof entry.type, "cancel");
    EXPECT_EQ(OperationCell(entry, 0, Widen), L"10:16:00");
    EXPECT_EQ(OperationCell(entry, 1, Widen), L"cancel");
    // Without an order only time and type are filled, and every later column is empty.
    for (int column = 2; column < kOperationColumnCount; ++column) {
        EXPECT_EQ(OperationCell(entry, column, Widen), L"") << column;
    }
    entry.hasOrder = 1;
    std::snprintf(entry.order.account.key, sizeof entry.order.account.key, "1000002");
    std::snprintf(entry.order.instrument, sizeof entry.order.instrument, "IF2506");
    entry.order.direction = '0';
    entry.order.offset = '0';
    entry.order.hedge = '1';
    entry.order.orderStatus = '5';
    entry.order.submitStatus = '3';
    entry.order.totalVolume = 2;
    entry.order.limitPrice = 3900.2;
    entry.order.orderNumber = 77;
    // Column 8 of the orders table is its status column, so the log's column 10 must match
    // whatever that table shows for orderStatus '5' with submitStatus '3'.
    const std::wstring status = OrderCell(entry.order, 8, Widen);  // the orders window's text
    // The order's columns follow time and type: key, instrument, side, offset, price, volume, an
    // empty average price, traded volume 0, status, an empty remark, order number 77 and hedge.
    const wchar_t* expected[kOperationColumnCount] = {
        L"10:16:00", L"cancel", L"1000002", L"IF2506",      L"买入", L"开仓", L"3900.2",
        L"2",        L"",       L"0",       status.c_str(), L"",     L"77",   L"投机"};
    for (int column = 0; column < kOperationColumnCount; ++column) {
        EXPECT_EQ(OperationCell(entry, column, Widen), expected[column]) << column;
    }
    // Keeps the status expectation from passing only because both sides are empty.
    EXPECT_FALSE(OperationCell(entry, 10, Widen).empty());
    const wchar_t* names[kOperationColumnCount] = {
        L"时间", L"类型",     L"子账号", L"合约   ", L"买卖", L"开平",   L"委托价格",
        L"委手", L"成交均价", L"成手",   L"状态",    L"备注", L"委托号", L"投保"};
    for (int column = 0; column < kOperationColumnCount; ++column) {
        EXPECT_STREQ(OperationColumnName(column), names[column]) << column;
    }
}

TEST(RecordLogTablesTest, RowsInListOrderThenEachArrivalOnTop) {
    ArrivalRows rows;
    // Each Arrive then puts its item above every row, so arriving 3 and then 4 gives 4, 3, 0, 1,
    // 2.
    rows.Fill(3);  // r0, r1, r2 when the window is made
    rows.Arrive(3);
    rows.Arrive(4);
    std::vector<int> items;
    for (int row = 0; row < rows.RowCount(); ++row) {
        items.push_back(rows.ItemOf(row));
    }
    EXPECT_EQ(items, (std::vector<int>{4, 3, 0, 1, 2}));
    // Row 5 is past the five rows shown, so it has no item and reads as -1.
    EXPECT_EQ(rows.ItemOf(5), -1);
    rows.Clear();
    EXPECT_EQ(rows.RowCount(), 0);
}

}  // namespace
