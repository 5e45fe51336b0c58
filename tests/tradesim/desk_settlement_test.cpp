// Settlement statements: the text, its pieces and the refusals.
#include <gtest/gtest.h>

#include "DeskHarness.h"
#include "SettlementText.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using desktest::ExpectList;
using tradesim::Gbk;

class DeskSettlement : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }

    // The joined text of a statement, checking the pieces on the way.
    std::string Statement(char flag, const std::string& account, const std::string& date) {
        std::vector<Answer> pieces = h.Ask(6072, flag, {account, "", "0", date});
        ExpectList(pieces, flag == '1');
        std::string text;
        for (const Answer& p : pieces) {
            EXPECT_TRUE(p.Ok()) << p.raw;
            EXPECT_EQ(p.Field(4), account);
            // The client keeps at most 500 bytes of a piece.
            EXPECT_LE(p.AfterStatus().size(), 400u);
            text += p.AfterStatus();
        }
        lastPieces = pieces.size();
        return text;
    }

    DeskHarness h;
    size_t lastPieces = 0;
};

TEST_F(DeskSettlement, LastStatementComesInSeveralPiecesWithItsDate) {
    const std::string text = Statement('0', "1000001", "");
    EXPECT_GT(lastPieces, 2u);
    // No date asks for the weekday before the trading day (a Thursday).
    EXPECT_NE(text.find(Gbk("日期：20250611")), std::string::npos);
    EXPECT_NE(text.find(Gbk("客户名称：陈晨")), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    // The day before shows the positions carried in, not today's trades.
    EXPECT_NE(text.find("cu2508"), std::string::npos);
    EXPECT_EQ(text.find("rb2510"), std::string::npos);
    EXPECT_NE(text.find("1000000.00"), std::string::npos);
    // Every placeholder was filled.
    EXPECT_EQ(text.find('{'), std::string::npos);
}

TEST_F(DeskSettlement, TradingDayStatementShowsTheLiveDay) {
    const std::string text = Statement('0', "1000001", "20250612");
    EXPECT_NE(text.find(Gbk("日期：20250612")), std::string::npos);
    EXPECT_NE(text.find("rb2510"), std::string::npos);
    EXPECT_NE(text.find("1002969.20"), std::string::npos);
}

TEST_F(DeskSettlement, MonthlyAndMainAccountStatements) {
    EXPECT_NE(Statement('0', "1000002", "202505").find(Gbk("日期：202505")), std::string::npos);
    const std::string main = Statement('1', "M001", "20250610");
    EXPECT_NE(main.find(Gbk("主账户一")), std::string::npos);
}

TEST_F(DeskSettlement, BadDatesAreRefused) {
    for (const char* date : {"2025061", "2025x612", "2025061200"}) {
        SCOPED_TRACE(date);
        Answer a = h.AskOne(6072, '0', {"1000001", "", "0", date});
        EXPECT_EQ(a.Field(5), "N");
        EXPECT_EQ(a.ErrorUtf8(), "日期格式不正确");
    }
}

// A day or month without a statement answers an empty statement: one last
// answer without text, which the desktop program shows as its no-statement
// notice.
TEST_F(DeskSettlement, DayOrMonthWithoutStatementAnswersEmpty) {
    const char* dates[] = {
        "20250613",  // not settled yet
        "20250602",  // a holiday between past trading days
        "20250601",  // a Sunday
        "20250528",  // before the records
        "202507",    // a later month
        "202504",    // a month before the records
    };
    for (const char* date : dates) {
        SCOPED_TRACE(date);
        for (const auto& [flag, account] : {std::pair<char, const char*>{'0', "1000001"},
                                            std::pair<char, const char*>{'1', "M001"}}) {
            std::vector<Answer> answers = h.Ask(6072, flag, {account, "", "0", date});
            ASSERT_EQ(answers.size(), 1u);
            EXPECT_EQ(answers[0].Letter(), flag == '1' ? 'a' : 'A');
            EXPECT_EQ(answers[0].Field(4), account);
            EXPECT_TRUE(answers[0].Ok()) << answers[0].raw;
            EXPECT_EQ(answers[0].AfterStatus(), "");
        }
    }
}

TEST(CutPieces, NeverSplitsACharacterAndPrefersLineEnds) {
    std::string wide;
    for (int i = 0; i < 700; ++i) {
        wide += Gbk("中");
    }
    for (size_t limit : {399u, 400u, 401u}) {
        std::vector<std::string> pieces = tradesim::CutPieces(wide, limit);
        std::string joined;
        for (const std::string& p : pieces) {
            EXPECT_LE(p.size(), limit);
            EXPECT_EQ(p.size() % 2, 0u);
            joined += p;
        }
        EXPECT_EQ(joined, wide);
    }
    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "line " + std::to_string(i) + " of the statement\r\n";
    }
    std::vector<std::string> pieces = tradesim::CutPieces(lines, 100);
    ASSERT_GT(pieces.size(), 1u);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].substr(pieces[i].size() - 2), "\r\n");
    }
    EXPECT_TRUE(tradesim::CutPieces("", 100).empty());
}

}  // namespace

namespace {

// An earlier day's statement shows what the day started with: closing a
// carried position today leaves it as it was.
TEST_F(DeskSettlement, ClosingTodayLeavesYesterdaysStatementAlone) {
    const std::string before = Statement('0', "1000001", "20250611");
    desktest::OrderRequest close;
    close.account = "1000001";
    close.instrument = "cu2508";
    close.direction = '1';
    close.offset = '1';
    close.volume = 2;
    close.price = 73010;  // the lower limit: sells at the bids
    ASSERT_TRUE(h.Order(close).Ok());
    EXPECT_TRUE(h.desk().LedgerFunds("1000001").closeProfit != 0);
    EXPECT_EQ(Statement('0', "1000001", "20250611"), before);
    EXPECT_NE(before.find("cu2508"), std::string::npos);
}

// A carried combination is margined in the statement as in the ledger: on
// the leg with the larger margin only.
TEST_F(DeskSettlement, CombinationMarginAsTheLedgerCharges) {
    const std::string text = Statement('0', "1000002", "20250611");
    char margin[32];
    std::snprintf(margin, sizeof margin, "%.2f", h.desk().LedgerFunds("1000002").margin);
    EXPECT_NE(text.find(Gbk("保证金占用：") + margin), std::string::npos) << margin;
}

}  // namespace

namespace {

// A money figure of a statement: the number after its label.
double Figure(const std::string& text, const char* label) {
    const std::string key = Gbk(label);
    const size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << label;
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + key.size());
}

// The lines of the trades table.
std::string TradeRows(const std::string& text) {
    std::string rows;
    for (size_t at = text.find("\r\n|2025"); at != std::string::npos;
         at = text.find("\r\n|2025", at + 2)) {
        rows += text.substr(at + 2, text.find("\r\n", at + 2) - at);
    }
    return rows;
}

struct StatementFigures {
    double preBalance, deposit, closeProfit, positionProfit, commission, balance, margin;
    std::string trades;
};

StatementFigures FiguresOf(const std::string& text) {
    return {Figure(text, "上日结存："),   Figure(text, "当日存取合计："),
            Figure(text, "平仓盈亏："),   Figure(text, "持仓盯市盈亏："),
            Figure(text, "当日手续费："), Figure(text, "客户权益："),
            Figure(text, "保证金占用："), TradeRows(text)};
}

// Each past day shows its own bookings, and the days chain: a day begins
// with the equity the day before ended with, the last one ends with what the
// trading day begins with.
TEST_F(DeskSettlement, PastDaysShowTheirOwnFigures) {
    const std::string tenth = Statement('0', "1000001", "20250610");
    const std::string eleventh = Statement('0', "1000001", "20250611");
    const std::string ninth = Statement('0', "1000001", "20250609");
    const StatementFigures f10 = FiguresOf(tenth);
    const StatementFigures f11 = FiguresOf(eleventh);
    EXPECT_DOUBLE_EQ(f11.balance, 1000000.00);
    EXPECT_DOUBLE_EQ(f11.preBalance, f10.balance);
    EXPECT_DOUBLE_EQ(FiguresOf(ninth).balance, f10.preBalance);
    // The eleventh: an open and a close-today of one cu2508 lot, 1000 profit,
    // a marking of -1500, commission at the SHFE rates (0.00005 of 390,000,
    // 0.0001 of 391,000).
    EXPECT_DOUBLE_EQ(f11.closeProfit, 1000.00);
    EXPECT_DOUBLE_EQ(f11.positionProfit, -1500.00);
    EXPECT_DOUBLE_EQ(f11.commission, 19.50 + 39.10);
    EXPECT_NEAR(f11.balance - f11.preBalance, 1000.00 - 1500.00 - 58.60, 0.005);
    EXPECT_NE(f11.trades.find("20250611"), std::string::npos);
    EXPECT_EQ(f11.trades.find("20250610"), std::string::npos);
    // The tenth opened the carried cu2508 position; the ninth did not hold it.
    EXPECT_NE(f10.trades.find("cu2508"), std::string::npos);
    EXPECT_NE(tenth.find("|cu2508"), std::string::npos);
    EXPECT_EQ(ninth.find("cu2508"), std::string::npos);
    EXPECT_EQ(tenth.find("rb2510"), std::string::npos);
}

// Closing either leg of a carried combination today breaks the pair (the
// other leg becomes a plain position); yesterday still held the pair, margined
// on its larger leg.
TEST_F(DeskSettlement, BreakingACombinationTodayLeavesYesterdayAlone) {
    const tradesim::DemoData data = desktest::LoadShipped();
    for (const char* leg : {"m2509", "m2601"}) {
        SCOPED_TRACE(leg);
        DeskHarness fresh;
        ASSERT_TRUE(fresh.Login("8001", "123456").Ok());
        auto statement = [&fresh](const char* date) {
            std::string text;
            for (const Answer& p : fresh.Ask(6072, '0', {"1000002", "", "0", date})) {
                text += p.AfterStatus();
            }
            return text;
        };
        const std::string before = statement("20250611");
        const double marginBefore = fresh.desk().LedgerFunds("1000002").margin;
        const double commissionBefore = fresh.desk().LedgerFunds("1000002").commission;
        // The first leg is held long, the second short; close five lots at the limit.
        const bool first = std::string(leg) == "m2509";
        desktest::OrderRequest close;
        close.account = "1000002";
        close.instrument = leg;
        close.direction = first ? '1' : '0';
        close.offset = '1';
        close.hedge = '2';
        close.volume = 5;
        close.price =
            first ? data.FindInstrument(leg)->lowerLimit : data.FindInstrument(leg)->upperLimit;
        const Answer placed = fresh.Order(close);
        ASSERT_TRUE(placed.Ok()) << placed.ErrorUtf8();
        EXPECT_GT(fresh.desk().LedgerFunds("1000002").commission, commissionBefore);  // traded
        EXPECT_EQ(statement("20250611"), before);
        char margin[32];
        std::snprintf(margin, sizeof margin, "%.2f", marginBefore);
        EXPECT_NE(before.find(Gbk("保证金占用：") + margin), std::string::npos) << margin;
    }
}

// A month: the equity it began with, the sums of its days' money flows and
// trades, and the last day's equity and margin. The trading day counts in its
// own month.
TEST_F(DeskSettlement, MonthIsTheSumOfItsDays) {
    struct Case {
        char flag;
        const char* account;
        const char* month;
        int days;  // that have a statement (June: seven past days and the trading day)
    };
    const Case cases[] = {
        {'0', "1000001", "202505", 2}, {'0', "1000001", "202506", 8}, {'0', "1000013", "202506", 8},
        {'1', "M001", "202506", 8},    {'1', "M002", "202505", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.month);
        std::vector<StatementFigures> days;
        for (int d = 1; d <= 31; ++d) {
            char date[16];
            std::snprintf(date, sizeof date, "%s%02d", c.month, d);
            const std::string text = Statement(c.flag, c.account, date);
            if (!text.empty()) {
                days.push_back(FiguresOf(text));
            }
        }
        ASSERT_EQ(days.size(), static_cast<size_t>(c.days));
        const StatementFigures month = FiguresOf(Statement(c.flag, c.account, c.month));
        StatementFigures sum{days.front().preBalance, 0, 0, 0, 0, days.back().balance,
                             days.back().margin,      ""};
        for (size_t i = 0; i < days.size(); ++i) {
            if (i > 0) {
                EXPECT_NEAR(days[i].preBalance, days[i - 1].balance, 0.005) << i;
            }
            sum.deposit += days[i].deposit;
            sum.closeProfit += days[i].closeProfit;
            sum.positionProfit += days[i].positionProfit;
            sum.commission += days[i].commission;
            sum.trades += days[i].trades;
        }
        EXPECT_NEAR(month.preBalance, sum.preBalance, 0.005);
        EXPECT_NEAR(month.deposit, sum.deposit, 0.005);
        EXPECT_NEAR(month.closeProfit, sum.closeProfit, 0.005);
        EXPECT_NEAR(month.positionProfit, sum.positionProfit, 0.005);
        EXPECT_NEAR(month.commission, sum.commission, 0.005);
        EXPECT_NEAR(month.balance, sum.balance, 0.005);
        EXPECT_NEAR(month.margin, sum.margin, 0.005);
        EXPECT_EQ(month.trades, sum.trades);
        EXPECT_NEAR(month.balance,
                    month.preBalance + month.deposit + month.closeProfit + month.positionProfit -
                        month.commission,
                    0.01);
    }
}

}  // namespace
