// The trades list of the trade details window without a window: the cells and
// their inks, 明细 newest first with the next trade inserted on its own, and
// 按合约汇总 with its groups kept up one trade at a time exactly as a refill
// builds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/NumberText.h"
#include "windows/TradeTable.h"

namespace {

// Checks TradeTable, which shows a RecordList of trades either as 明细, one row per trade with the
// newest first, or as 按合约汇总, one row per group of instrument, side, offset and hedge with a
// volume-weighted price and summed volume and commission. Fill builds the rows from a list and a
// view. Append is given the index of a newly added trade and returns an Update saying whether it
// inserted a row at the top, rewrote a group's row, rebuilt everything or changed nothing. Read
// captures every item and cell, so comparing against Refilled, a fresh table filled from the same
// list, shows that each incremental update ends exactly where a full rebuild would. TradeCell,
// TradeColumnName and TradeCellInk are also checked on their own, and the table's cells and inks
// must agree with them.
TradeRecord Trade(const char* instrument, char direction, char offset, char hedge, int volume,
                  double price, double commission = 0) {
    // The counter is shared by every test in this file, so each trade gets a distinct order
    // number, a padded trade id of 5000 plus n and minutes cycling through 0 to 59; tests that
    // need fixed values overwrite them.
    static int next = 1;
    TradeRecord trade = {};
    std::snprintf(trade.instrument, sizeof trade.instrument, "%s", instrument);
    trade.direction = direction;
    trade.offset = offset;
    trade.hedge = hedge;
    trade.volume = volume;
    trade.price = price;
    trade.commission = commission;
    trade.orderNumber = next;
    // The leading spaces check that the trade id cell comes out trimmed.
    std::snprintf(trade.tradeId, sizeof trade.tradeId, "  %i", 5000 + next);
    std::snprintf(trade.tradeTime, sizeof trade.tradeTime, "09:%02u:00",
                  static_cast<unsigned>(next) % 60u);
    ++next;
    return trade;
}

// Everything a window would read: per row the item and the ten cells.
struct Shown {
    // The item behind each row is a trade index in the detail view and the index of the group's
    // first trade in the summary view.
    std::vector<int> items;
    std::vector<std::vector<std::wstring>> cells;
    bool operator==(const Shown& other) const {
        return items == other.items && cells == other.cells;
    }
};

Shown Read(const TradeTable& table) {
    Shown shown;
    for (int row = 0; row < table.RowCount(); ++row) {
        shown.items.push_back(table.ItemOf(row));
        std::vector<std::wstring> cells;
        for (int column = 0; column < kTradeColumnCount; ++column) {
            cells.push_back(table.Cell(row, column));
        }
        shown.cells.push_back(cells);
    }
    return shown;
}

// A rebuild from scratch, the reference every incremental result must equal.
Shown Refilled(const RecordList<TradeRecord>& trades, TradeView view) {
    TradeTable table;
    table.Fill(&trades, view);
    return Read(table);
}

TEST(TradeCellTest, ColumnsAsTheListShowsThem) {
    // Commission 3.456 shows as 3.46 with two decimals, and the spaced trade id shows trimmed as
    // 12345.
    TradeRecord trade = Trade("rb2505", '0', '0', '1', 3, 3500.5, 3.456);
    std::snprintf(trade.tradeTime, sizeof trade.tradeTime, "09:31:05");
    std::snprintf(trade.tradeId, sizeof trade.tradeId, "   12345  ");
    trade.orderNumber = 77;
    const wchar_t* expected[kTradeColumnCount] = {L"09:31:05", L"rb2505", L"买入", L"开仓",
                                                  L"3500.5",   L"3",      L"77",   L"12345",
                                                  L"3.46",     L"投机"};
    for (int column = 0; column < kTradeColumnCount; ++column) {
        EXPECT_EQ(TradeCell(trade, column), expected[column]) << column;
    }
    // Column indices out of range give an empty cell.
    EXPECT_EQ(TradeCell(trade, -1), L"");
    EXPECT_EQ(TradeCell(trade, kTradeColumnCount), L"");
}

TEST(TradeCellTest, CodesAndNumbersBecomeTheirTexts) {
    // Prices keep at most three decimals without trailing zeros (0.1236 gives 0.124, 1e-4 gives
    // 0), and commissions round to two (12.004 gives 12, 0.006 gives 0.01).
    const struct {
        char direction, offset, hedge;
        double price, commission;
        const char* tradeId;
        const wchar_t* side;
        const wchar_t* offsetText;
        const wchar_t* hedgeText;
        const wchar_t* priceText;
        const wchar_t* commissionText;
        const wchar_t* tradeIdText;
    } cases[] = {
        {'0', '0', '1', 3500, 0, "1", L"买入", L"开仓", L"投机", L"3500", L"0", L"1"},
        {'1', '1', '2', 0.1236, 12.004, " 2", L"卖出", L"平仓", L"套利", L"0.124", L"12", L"2"},
        {'1', '3', '3', 4012.25, 1.5, "3 ", L"卖出", L"平今", L"保值", L"4012.25", L"1.5", L"3"},
        // Unknown codes: no side, no offset, speculation; blanks alone are no number.
        {'9', '4', '\0', -2.5, 0.006, "    ", L"", L"", L"投机", L"-2.5", L"0.01", L""},
        {'\0', '\0', '7', 1e-4, -0.001, "a b", L"", L"", L"投机", L"0", L"0", L"a b"},
    };
    for (const auto& c : cases) {
        TradeRecord trade =
            Trade("IF2506", c.direction, c.offset, c.hedge, 1, c.price, c.commission);
        std::snprintf(trade.tradeId, sizeof trade.tradeId, "%s", c.tradeId);
        // Column numbers: 2 side, 3 offset, 4 price, 7 trade id, 8 commission, 9 hedge.
        EXPECT_EQ(TradeCell(trade, 2), c.side) << c.price;
        EXPECT_EQ(TradeCell(trade, 3), c.offsetText) << c.price;
        EXPECT_EQ(TradeCell(trade, 9), c.hedgeText) << c.price;
        EXPECT_EQ(TradeCell(trade, 4), c.priceText) << c.price;
        EXPECT_EQ(TradeCell(trade, 8), c.commissionText) << c.price;
        EXPECT_EQ(TradeCell(trade, 7), c.tradeIdText) << c.price;
    }
}

TEST(TradeCellTest, ColumnNamesAndInks) {
    const wchar_t* names[kTradeColumnCount] = {L"成交时间", L"合约   ", L"买卖",   L"开平",
                                               L"成交价格", L"数量",    L"委托号", L"成交号",
                                               L"手续费",   L"投保"};
    for (int column = 0; column < kTradeColumnCount; ++column) {
        EXPECT_STREQ(TradeColumnName(column), names[column]) << column;
    }
    EXPECT_STREQ(TradeColumnName(-1), L"");
    EXPECT_STREQ(TradeColumnName(kTradeColumnCount), L"");

    const struct {
        int column;
        const wchar_t* text;
        CellInk ink;
    } inks[] = {{1, L"rb2505", CellInk::Contract}, {2, L"买入", CellInk::Buy},
                {2, L"卖出", CellInk::Sell},       {3, L"开仓", CellInk::Open},
                {3, L"平仓", CellInk::Close},      {3, L"平今", CellInk::CloseToday},
                {0, L"09:31:05", CellInk::Plain},  {4, L"3500", CellInk::Plain},
                {5, L"3", CellInk::Plain},         {9, L"投机", CellInk::Plain}};
    // An ink depends only on the column and its text: the contract column, the two side texts and
    // the three offset texts each have their own ink, and anything else is Plain.
    for (const auto& c : inks) {
        EXPECT_EQ(TradeCellInk(c.column, c.text), c.ink) << c.column;
    }

    // The table inks its own cells the same way.
    RecordList<TradeRecord> trades{4};
    trades.Append(Trade("rb2505", '1', '3', '1', 1, 3500));
    TradeTable table;
    table.Fill(&trades, TradeView::Detail);
    // The single trade sits at row 0, and its inks match TradeCellInk for its texts: a sell side
    // and a close-today offset.
    EXPECT_EQ(table.Ink(0, 1), CellInk::Contract);
    EXPECT_EQ(table.Ink(0, 2), CellInk::Sell);
    EXPECT_EQ(table.Ink(0, 3), CellInk::CloseToday);
    EXPECT_EQ(table.Ink(0, 4), CellInk::Plain);
}

// A small day of trades for the detail view.
class TradeDetailTest : public ::testing::Test {
  protected:
    void SetUp() override {
        trades.Append(Trade("rb2505", '0', '0', '1', 1, 3500));
        trades.Append(Trade("IF2506", '1', '0', '1', 2, 4012.2));
        trades.Append(Trade("rb2505", '1', '1', '1', 1, 3510));
        // Items 0 to 2 are appended before filling, so the detail rows read 2, 1, 0.
        table.Fill(&trades, TradeView::Detail);
    }
    RecordList<TradeRecord> trades{4};
    TradeTable table;
};

TEST_F(TradeDetailTest, NewestTradeFirst) {
    EXPECT_EQ(table.View(), TradeView::Detail);
    EXPECT_EQ(Read(table).items, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(table.Cell(0, 4), L"3510");
    EXPECT_EQ(table.Cell(2, 4), L"3500");
    for (int item = 0; item < 3; ++item) {
        // RowOfItem inverts ItemOf: item i of three sits at row 2 - i, and unknown items,
        // including -1, give -1.
        EXPECT_EQ(table.RowOfItem(item), 2 - item);
    }
    EXPECT_EQ(table.RowOfItem(3), -1);
    EXPECT_EQ(table.RowOfItem(-1), -1);
    EXPECT_EQ(table.ItemOf(3), -1);
    EXPECT_EQ(table.Cell(3, 0), L"");
    EXPECT_EQ(table.Cell(0, kTradeColumnCount), L"");
    // Filling with no list empties the table.
    table.Fill(nullptr, TradeView::Detail);
    EXPECT_EQ(table.RowCount(), 0);
}

TEST_F(TradeDetailTest, TheNextTradeIsInsertedAtTheTop) {
    for (int k = 0; k < 5; ++k) {
        const int index = trades.Append(Trade("m2509", '0', '0', '1', 1, 3000 + k));
        // The index right after the last shown trade goes in at row 0 without a rebuild.
        const TradeTable::Update update = table.Append(trades, index);
        EXPECT_EQ(update.change, TradeTable::Change::Inserted);
        EXPECT_EQ(update.row, 0);
        EXPECT_EQ(table.ItemOf(0), index);
        EXPECT_EQ(Read(table), Refilled(trades, TradeView::Detail)) << index;
    }
}

TEST(TradeDetailRebuildTest, AnyOtherNotificationRebuilds) {
    // -1 (the list replaced), a skipped trade, a trade already shown.
    for (int index : {-1, 4, 1}) {
        RecordList<TradeRecord> trades{4};
        for (int k = 0; k < 3; ++k) {
            trades.Append(Trade("rb2505", '0', '0', '1', 1, 3500 + k));
        }
        TradeTable table;
        table.Fill(&trades, TradeView::Detail);
        trades.Append(Trade("m2509", '0', '0', '1', 1, 3000));
        trades.Append(Trade("m2509", '0', '0', '1', 1, 3001));
        const TradeTable::Update update = table.Append(trades, index);
        EXPECT_EQ(update.change, TradeTable::Change::Rebuilt) << index;
        EXPECT_EQ(update.row, -1) << index;
        EXPECT_EQ(table.RowCount(), 5) << index;
        EXPECT_EQ(Read(table), Refilled(trades, TradeView::Detail)) << index;
    }
}

TEST_F(TradeDetailTest, TheNextIndexOfAnotherListRebuilds) {
    RecordList<TradeRecord> other{4};
    for (int k = 0; k < 4; ++k) {
        other.Append(Trade("cu2507", '0', '0', '1', 1, 70000 + 10 * k));
    }
    // Index 3 would be next for the shown list, but it arrives with a different list, so the table
    // rebuilds from that list.
    const TradeTable::Update update = table.Append(other, 3);
    EXPECT_EQ(update.change, TradeTable::Change::Rebuilt);
    EXPECT_EQ(Read(table), Refilled(other, TradeView::Detail));
}

TEST_F(TradeDetailTest, ATradeTheListDoesNotHoldYetChangesNothing) {
    const Shown before = Read(table);
    // Index 3 is next but the list holds only 0 to 2, so nothing changes and the table keeps
    // waiting for 3.
    const TradeTable::Update update = table.Append(trades, 3);
    EXPECT_EQ(update.change, TradeTable::Change::None);
    EXPECT_EQ(update.row, -1);
    EXPECT_EQ(Read(table), before);
    // It is still the next one when it comes.
    trades.Append(Trade("rb2505", '0', '0', '1', 1, 3520));
    EXPECT_EQ(table.Append(trades, 3).change, TradeTable::Change::Inserted);
}

TEST(TradeSummaryTest, SameContractSideOffsetAndHedgeMakeOneRowAtTheWeightedPrice) {
    RecordList<TradeRecord> trades{8};
    trades.Append(Trade("rb2505", '0', '0', '1', 1, 3500, 1.25));  // 0: group A
    trades.Append(Trade("rb2505", '0', '0', '3', 2, 3510, 2));     // 1: hedge, group B
    trades.Append(Trade("rb2505", '0', '0', '1', 3, 3504, 2.5));   // 2: joins A
    trades.Append(Trade("rb2505", '1', '0', '1', 1, 3490));        // 3: other side, C
    trades.Append(Trade("rb2505", '0', '1', '1', 1, 3491));        // 4: other offset, D
    trades.Append(Trade("IF2506", '0', '0', '1', 1, 4000));        // 5: other contract, E
    trades.Append(Trade("rb2505", '0', '3', '1', 1, 3492));        // 6: close today, F
    TradeTable table;
    table.Fill(&trades, TradeView::ByContract);
    EXPECT_EQ(table.View(), TradeView::ByContract);
    // Groups newest formed first, each known by its first trade.
    EXPECT_EQ(Read(table).items, (std::vector<int>{6, 5, 4, 3, 1, 0}));
    const int groupA = table.RowOfItem(0);
    ASSERT_EQ(groupA, 5);
    EXPECT_EQ(table.RowOfItem(2), groupA);  // the joined trade shows in its group's row
    const TradeRecord& first = trades[0];
    // The group row takes time, order number and trade id from its first trade; price is (1*3500 +
    // 3*3504)/4 = 3503, volume 1 + 3 = 4 and commission 1.25 + 2.5 = 3.75.
    const std::wstring expected[kTradeColumnCount] = {
        TradeCell(first, 0), L"rb2505",           L"买入", L"开仓", L"3503", L"4",
        TradeCell(first, 6), TradeCell(first, 7), L"3.75", L"投机"};
    for (int column = 0; column < kTradeColumnCount; ++column) {
        EXPECT_EQ(table.Cell(groupA, column), expected[column]) << column;
    }
    // The hedge trade keeps its own row.
    const int groupB = table.RowOfItem(1);
    EXPECT_EQ(groupB, 4);
    EXPECT_EQ(table.Cell(groupB, 4), L"3510");
    EXPECT_EQ(table.Cell(groupB, 5), L"2");
    EXPECT_EQ(table.Cell(groupB, 9), L"保值");
    // The list holds only items 0 to 6, so item 7 has no row.
    EXPECT_EQ(table.RowOfItem(7), -1);
}

TEST(TradeSummaryTest, WeightedPriceAndSums) {
    // Worked prices: (2*3500.2 + 3500.5)/3 = 3500.3, and (10 + 11 + 13)/3 = 11.333... shown to
    // three decimals.
    const struct {
        std::vector<std::pair<int, double>> fills;  // volume, price
        const wchar_t* price;
        const wchar_t* volume;
    } cases[] = {
        {{{1, 3500}, {3, 3504}}, L"3503", L"4"},
        {{{2, 3500.2}, {1, 3500.5}}, L"3500.3", L"3"},
        {{{1, 10}, {1, 11}, {1, 13}}, L"11.333", L"3"},
        {{{5, 4012.2}}, L"4012.2", L"5"},
    };
    for (const auto& c : cases) {
        RecordList<TradeRecord> trades{4};
        for (const auto& fill : c.fills) {
            // All fills share instrument, side, offset and hedge, so they form one group whose
            // commission is 0.5 times the number of fills.
            trades.Append(Trade("IF2506", '1', '1', '1', fill.first, fill.second, 0.5));
        }
        TradeTable table;
        table.Fill(&trades, TradeView::ByContract);
        ASSERT_EQ(table.RowCount(), 1);
        EXPECT_EQ(table.Cell(0, 4), c.price) << c.price;
        EXPECT_EQ(table.Cell(0, 5), c.volume) << c.price;
        EXPECT_EQ(table.Cell(0, 8), TrimmedNumber(0.5 * c.fills.size(), 2)) << c.price;
    }
}

TEST(TradeSummaryTest, AppendingJoinsOrFormsGroupsExactlyAsARefill) {
    const char* const instruments[] = {"rb2505", "IF2506", "m2509"};
    RecordList<TradeRecord> trades{4};
    TradeTable table;
    table.Fill(&trades, TradeView::ByContract);
    unsigned seed = 12345;
    // A fixed-seed linear congruential generator makes the 300 trades the same on every run.
    auto draw = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int inserted = 0;
    int rewritten = 0;
    for (int k = 0; k < 300; ++k) {
        const char offsets[] = {'0', '1', '3'};
        // Random instrument, side '0' or '1', one of three offsets, hedge '3' about a quarter of
        // the time, volume 1 to 5, price 3000 to 3009.8 in steps of 0.2 and commission 0 to 2.99.
        const TradeRecord trade =
            Trade(instruments[draw(3)], static_cast<char>('0' + draw(2)), offsets[draw(3)],
                  draw(4) == 0 ? '3' : '1', 1 + static_cast<int>(draw(5)), 3000 + 0.2 * draw(50),
                  0.01 * draw(300));
        const int groupsBefore = table.RowCount();
        const int index = trades.Append(trade);
        const TradeTable::Update update = table.Append(trades, index);
        const Shown refilled = Refilled(trades, TradeView::ByContract);
        ASSERT_EQ(Read(table), refilled) << k;
        // A new group shows as one more row than before and must be an insert at the top;
        // otherwise the trade joined a group whose row was rewritten in place.
        if (static_cast<int>(refilled.items.size()) > groupsBefore) {
            ++inserted;
            EXPECT_EQ(update.change, TradeTable::Change::Inserted) << k;
            EXPECT_EQ(update.row, 0) << k;
        } else {
            ++rewritten;
            EXPECT_EQ(update.change, TradeTable::Change::Rewritten) << k;
            EXPECT_EQ(update.row, table.RowOfItem(index)) << k;
        }
        // Every trade so far must map to a row whose contract and hedge cells match its own, so no
        // trade drops out of its group.
        for (int item = 0; item <= index; ++item) {
            const int row = table.RowOfItem(item);
            ASSERT_GE(row, 0);
            EXPECT_EQ(table.Cell(row, 1), TradeCell(trades[item], 1));
            EXPECT_EQ(table.Cell(row, 9), TradeCell(trades[item], 9));
        }
    }
    // Both paths were taken many times (3 contracts x 2 sides x 3 offsets x 2 hedges).
    EXPECT_GT(inserted, 20);
    EXPECT_GT(rewritten, 200);
}

TEST(TradeSummaryTest, ARewrittenGroupKeepsItsRowBelowLaterGroups) {
    RecordList<TradeRecord> trades{4};
    TradeTable table;
    table.Fill(&trades, TradeView::ByContract);
    // Starting from an empty fill, rb2505 forms a group at row 0, and IF2506 then pushes it down
    // to row 1.
    table.Append(trades, trades.Append(Trade("rb2505", '0', '0', '1', 1, 3500)));
    table.Append(trades, trades.Append(Trade("IF2506", '0', '0', '1', 1, 4000)));
    const TradeTable::Update update =
        table.Append(trades, trades.Append(Trade("rb2505", '0', '0', '1', 3, 3504)));
    // The third trade joins the rb2505 group, whose row stays at 1 below the later IF2506 group
    // and takes the price (3500 + 3*3504)/4 = 3503.
    EXPECT_EQ(update.change, TradeTable::Change::Rewritten);
    EXPECT_EQ(update.row, 1);
    EXPECT_EQ(table.ItemOf(1), 0);
    EXPECT_EQ(table.Cell(1, 4), L"3503");
    EXPECT_EQ(table.Cell(0, 4), L"4000");
}

TEST(TradeSummaryTest, SwitchingViewsRebuildsFromTheSameList) {
    RecordList<TradeRecord> trades{4};
    trades.Append(Trade("rb2505", '0', '0', '1', 1, 3500));
    trades.Append(Trade("rb2505", '0', '0', '1', 3, 3504));
    TradeTable table;
    table.Fill(&trades, TradeView::ByContract);
    EXPECT_EQ(table.RowCount(), 1);
    // Switching to the detail view on the same list shows both trades, the newest, at 3504, first.
    table.Fill(&trades, TradeView::Detail);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(0, 4), L"3504");
    // The view stays through a rebuild.
    trades.Append(Trade("rb2505", '0', '0', '1', 1, 3513));
    table.Fill(&trades, TradeView::ByContract);
    // An index of -1 forces a rebuild that keeps the summary view, giving (3500 + 3*3504 + 3513)/5
    // = 3505 over volume 5.
    EXPECT_EQ(table.Append(trades, -1).change, TradeTable::Change::Rebuilt);
    EXPECT_EQ(table.View(), TradeView::ByContract);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.Cell(0, 4), L"3505");
    EXPECT_EQ(table.Cell(0, 5), L"5");
}

}  // namespace
