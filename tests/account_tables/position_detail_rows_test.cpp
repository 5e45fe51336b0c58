// The position details pop-up of a main account without a window: its
// columns, and one row per position its sub-accounts hold in the contract
// and side, with the cells the positions list shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AsciiWide.h"
#include "windows/PositionDetailRows.h"

namespace {

// Averages and margin are fixed, so the cell test can expect the same text on every row.
PositionRecord Position(const char* instrument, char direction, char dateKind, char hedge,
                        int volume, int frozen) {
    PositionRecord position = {};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = direction;
    position.dateKind = dateKind;
    position.hedge = hedge;
    position.volume = volume;
    position.frozen = frozen;
    position.openAverage = 3500.5;
    position.holdingAverage = 3501;
    position.margin = 12000.25;
    return position;
}

// Two main accounts with three sub-accounts. subAccounts holds pointers to this object's own
// members, so they stay valid only while this Desk lives.
struct Desk {
    AccountNode main, other;
    AccountNode alpha, beta, stranger;
    RecordList<AccountNode*> subAccounts{8};
    Desk() {
        std::snprintf(main.code, sizeof main.code, "M001");
        std::snprintf(other.code, sizeof other.code, "M002");
        // The kernel's list order, not the numbers' order.
        Sub(beta, 1002, "beta", "M001");
        // stranger belongs to M002, so its positions must never appear among M001's rows.
        Sub(stranger, 2001, "stranger", "M002");
        Sub(alpha, 1001, "alpha", "M001");

        beta.positions.Append(Position("rb2505", '2', 0, '1', 1, 0));
        // stranger's position in the same contract and side only shows up when M002 is asked.
        stranger.positions.Append(Position("rb2505", '2', 1, '1', 9, 0));
        alpha.positions.Append(Position("rb2505", '2', 2, '1', 5, 1));
        alpha.positions.Append(Position("rb2505", '3', 1, '1', 4, 0));  // the other side
        alpha.positions.Append(Position("IF2506", '2', 1, '1', 4, 0));  // another contract
        alpha.positions.Append(Position("rb2505", '2', 1, '1', 0, 0));  // closed, kept
        alpha.positions.Append(Position("rb2505", '2', 1, '3', 2, 2));  // hedge, all frozen
    }
    // Links a sub-account to its main account by the mainCode text.
    void Sub(AccountNode& sub, int32_t id, const char* name, const char* mainCode) {
        sub.id = id;
        std::snprintf(sub.name, sizeof sub.name, "%s", name);
        std::snprintf(sub.mainCode, sizeof sub.mainCode, "%s", mainCode);
        subAccounts.Append(&sub);
    }
};

// Reduces each row to its sub-account id and the index of the position in that sub-account's list,
// e.g. alpha's hedge record is index 4.
std::vector<std::pair<int32_t, int>> Keys(const std::vector<PositionDetailRow>& rows) {
    std::vector<std::pair<int32_t, int>> keys;
    for (const PositionDetailRow& row : rows) {
        keys.emplace_back(row.subAccount, row.position);
    }
    return keys;
}

// Names are compared exactly, including the trailing blanks of the contract column.
TEST(PositionDetailRowsTest, ColumnsAndWidths) {
    const wchar_t* names[kPositionDetailColumnCount] = {
        L"子账号", L"账号名称", L"合约  ",   L"方向",   L"属性", L"持仓",
        L"可用",   L"开仓均价", L"持仓均价", L"保证金", L"投保"};
    const int widths[kPositionDetailColumnCount] = {90, 120, 70, 37, 37, 42, 42, 80, 80, 84, 50};
    for (int column = 0; column < kPositionDetailColumnCount; ++column) {
        EXPECT_STREQ(PositionDetailColumnName(column), names[column]) << column;
        EXPECT_EQ(PositionDetailDefaultWidth(column), widths[column]) << column;
    }
    // Indexes just outside the range on either side give an empty name and width 0.
    for (int column : {-1, kPositionDetailColumnCount}) {
        EXPECT_STREQ(PositionDetailColumnName(column), L"");
        EXPECT_EQ(PositionDetailDefaultWidth(column), 0);
    }
}

TEST(PositionDetailRowsTest, OneRowPerHeldPositionOfTheMainAccountsSubAccounts) {
    Desk desk;
    // For rb2505 on side '2', alpha's indexes 0 and 4 are kept. Index 3 holds volume 0 and is
    // dropped, and indexes 1 and 2 are the other side and another contract.
    const struct {
        const AccountNode* main;
        const char* instrument;
        char direction;
        std::vector<std::pair<int32_t, int>> rows;
    } cases[] = {
        // beta before alpha (list order); alpha's closed record is left out.
        {&desk.main, "rb2505", '2', {{1002, 0}, {1001, 0}, {1001, 4}}},
        {&desk.main, "rb2505", '3', {{1001, 1}}},
        {&desk.main, "IF2506", '2', {{1001, 2}}},
        {&desk.main, "IF2506", '3', {}},
        {&desk.main, "rb25", '2', {}},  // whole codes only
        {&desk.other, "rb2505", '2', {{2001, 0}}},
    };
    for (const auto& c : cases) {
        // Widen converts the sub-account name to the wide text of the name cell.
        EXPECT_EQ(Keys(BuildPositionDetailRows(desk.subAccounts, *c.main, c.instrument, c.direction,
                                               Widen)),
                  c.rows)
            << c.instrument << " " << c.direction;
    }
    // A null contract code gives no rows at all.
    EXPECT_TRUE(BuildPositionDetailRows(desk.subAccounts, desk.main, nullptr, '2', Widen).empty());
}

// The available cell is volume minus frozen: alpha's 5 with 1 frozen shows 4, and the hedge
// record's 2 with 2 frozen shows 0. dateKind 0 shows "-".
TEST(PositionDetailRowsTest, CellsAsThePositionsListShowsThem) {
    Desk desk;
    const std::vector<PositionDetailRow> rows =
        BuildPositionDetailRows(desk.subAccounts, desk.main, "rb2505", '2', Widen);
    ASSERT_EQ(rows.size(), 3u);
    const wchar_t* expected[3][kPositionDetailColumnCount] = {
        {L"1002", L"beta", L"rb2505", L"买", L"-", L"1", L"1", L"3500.5", L"3501", L"12000.25",
         L"投机"},
        {L"1001", L"alpha", L"rb2505", L"买", L"今仓", L"5", L"4", L"3500.5", L"3501", L"12000.25",
         L"投机"},
        {L"1001", L"alpha", L"rb2505", L"买", L"昨仓", L"2", L"0", L"3500.5", L"3501", L"12000.25",
         L"保值"},
    };
    for (size_t row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < kPositionDetailColumnCount; ++column) {
            EXPECT_EQ(rows[row].cells[column], expected[row][column]) << row << "," << column;
        }
    }
    const std::vector<PositionDetailRow> shorts =
        BuildPositionDetailRows(desk.subAccounts, desk.main, "rb2505", '3', nullptr);
    ASSERT_EQ(shorts.size(), 1u);
    EXPECT_EQ(shorts[0].cells[1], L"");  // no converter, no name
    EXPECT_EQ(shorts[0].cells[3], L"卖");
}

}  // namespace
