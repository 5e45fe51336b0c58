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

TEST_F(DeskSettlement, Refusals) {
    struct Case {
        const char* date;
        const char* text;
    };
    const Case cases[] = {
        {"20250613", "结算单尚未生成"},
        {"202507", "结算单尚未生成"},
        {"2025061", "日期格式不正确"},
        {"2025x612", "日期格式不正确"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Answer a = h.AskOne(6072, '0', {"1000001", "", "0", c.date});
        EXPECT_EQ(a.Field(5), "N");
        EXPECT_EQ(a.ErrorUtf8(), c.text);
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
