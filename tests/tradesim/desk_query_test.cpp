// Funds, quotes, contracts, positions, details, trades, orders, exchanges and
// trading parameters as the desk answers them from the demo data.
#include <gtest/gtest.h>

#include "DeskHarness.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using desktest::ExpectList;
using tradesim::Gbk;

// Each test runs on a new harness logged in as 8001, and the body is skipped if that login fails.
class DeskQuery : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }
    DeskHarness h;
};

TEST_F(DeskQuery, FundsOfAnAccountWithoutPositions) {
    // Without positions, the balance, the previous balance and the available funds are all equal,
    // and the margin is zero.
    Answer a = h.AskOne(6012, '0', {"1000004", ""});
    EXPECT_EQ(a.Letter(), 'A');
    EXPECT_EQ(a.Field(4), "1000004");
    ASSERT_TRUE(a.Ok()) << a.raw;
    EXPECT_EQ(a.Field(6), "20250612");
    EXPECT_EQ(a.Field(7), "1500000.00");  // balance
    EXPECT_EQ(a.Field(8), "1500000.00");  // previous balance
    EXPECT_EQ(a.Field(9), "1500000.00");  // available
    EXPECT_EQ(a.Field(10), "0.00");       // margin
}

// 1000001 holds 2 cu2508 long from an earlier day and 10 rb2510 short opened
// today at 3080: margin 2 × 5 × 78500 × 10% + 10 × 10 × 3050 × 9% = 78500 +
// 27450; profit (3080 - 3050) × 10 × 10 = 3000; commission 10 × 10 × 3080 ×
// 0.0001 = 30.80.
TEST_F(DeskQuery, FundsFollowPositionsAndTodaysTrades) {
    Answer a = h.AskOne(6012, '0', {"1000001", ""});
    ASSERT_TRUE(a.Ok()) << a.raw;
    EXPECT_EQ(a.Field(8), "1000000.00");
    // 78500 + 27450 = 105950.
    EXPECT_EQ(a.Field(10), "105950.00");
    EXPECT_EQ(a.Field(15), "30.80");
    EXPECT_EQ(a.Field(16), "3000.00");
    // The balance is 1000000 − 30.80 + 3000 = 1002969.20.
    EXPECT_EQ(a.Field(7), "1002969.20");
    // Available funds are the balance less the margin: 1002969.20 − 105950 = 897019.20.
    EXPECT_EQ(a.Field(9), "897019.20");
}

// IF2506 is charged on one side: 1000003 is long 1 and short 1, so the margin
// is that of one lot, 300 × 3880 × 14%.
TEST_F(DeskQuery, SingleSideProductsPayForTheLargerSideOnly) {
    Answer a = h.AskOne(6012, '0', {"1000003", ""});
    ASSERT_TRUE(a.Ok()) << a.raw;
    // Charging both sides would give twice this, 325920.
    EXPECT_EQ(a.Field(10), "162960.00");
}

TEST_F(DeskQuery, MainAccountFundsSumItsSubAccounts) {
    tradesim::DemoData data = desktest::LoadShipped();
    // Sums the previous balances of the sub-accounts whose main account is M002.
    double expected = 0;
    for (const tradesim::SubAccount& s : data.subAccounts) {
        expected += s.mainAccount == "M002" ? s.preBalance : 0;
    }
    // Flag '1' addresses a main account and gets a lowercase 'a' answer. Its field 8 is compared
    // with the summed previous balances.
    Answer a = h.AskOne(6012, '1', {"M002", ""});
    EXPECT_EQ(a.Letter(), 'a');
    ASSERT_TRUE(a.Ok()) << a.raw;
    EXPECT_DOUBLE_EQ(a.Number(8), expected);
}

TEST_F(DeskQuery, AccountsOutsideTheDeskAreRefused) {
    struct Case {
        char flag;
        const char* account;
        const char* text;
    };
    const Case cases[] = {
        {'0', "1000031", "无权操作该账号"},  // another administrator's
        {'0', "1999999", "资金账号不存在"},
        {'1', "M003", "无权操作该账号"},
        {'1', "M999", "资金账号不存在"},
        {'1', "8001", "资金账号不存在"},  // the administrator holds no funds
    };
    for (const Case& c : cases) {
        // Every case must give the same refusal from each of these seven query codes.
        for (int code : {6012, 6013, 6014, 6019, 6035, 6036, 6072}) {
            SCOPED_TRACE(std::string(c.account) + " " + std::to_string(code));
            Answer a = h.AskOne(code, c.flag, {c.account, "", "", "", ""});
            EXPECT_EQ(a.Field(5), "N");
            EXPECT_EQ(a.ErrorUtf8(), c.text);
        }
    }
}

TEST_F(DeskQuery, PositionsSplitTodayOnShfeOnly) {
    std::vector<Answer> answers = h.Ask(6014, '0', {"1000023", "", "", ""});
    ExpectList(answers, false);
    // Three instruments give four records, because cu2508 on SHFE is split into its earlier and
    // its today part.
    ASSERT_EQ(answers.size(), 4u);
    // Details in data order: SR509 long today, au2512 short, cu2508 long (earlier, today).
    const Answer& sr = answers[0];
    EXPECT_EQ(sr.Field(6), "CZCE");
    EXPECT_EQ(sr.Field(7), "SR509");
    EXPECT_EQ(sr.Field(8), "0");
    EXPECT_EQ(sr.Field(10), "3");
    EXPECT_EQ(sr.Field(20), "3");  // today's
    // Field 23 is "1" for non-SHFE positions and for SHFE's earlier part, and "2" for SHFE's today
    // part.
    EXPECT_EQ(sr.Field(23), "1");
    const Answer& au = answers[1];
    EXPECT_EQ(au.Field(8), "1");
    EXPECT_EQ(au.Field(10), "2");
    EXPECT_EQ(au.Field(14), "1000");
    const Answer& cuOld = answers[2];
    const Answer& cuToday = answers[3];
    EXPECT_EQ(cuOld.Field(7), "cu2508");
    EXPECT_EQ(cuOld.Field(23), "1");
    EXPECT_EQ(cuOld.Field(20), "0");
    EXPECT_EQ(cuOld.Field(12), "78500.000");  // position price: pre-settlement
    EXPECT_EQ(cuToday.Field(23), "2");
    EXPECT_EQ(cuToday.Field(20), "1");
    EXPECT_EQ(cuToday.Field(11), "78400.000");
    EXPECT_EQ(cuToday.Field(12), "78400.000");  // position price: open price

    std::vector<Answer> one = h.Ask(6014, '0', {"1000023", "", "", "au2512"});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].Field(7), "au2512");
    std::vector<Answer> none = h.Ask(6014, '0', {"1000004", "", "", ""});
    ASSERT_EQ(none.size(), 1u);
    // An empty list is a single answer that ends at its Y status.
    EXPECT_EQ(none[0].raw, "A|6014|" + std::to_string(h.LastRequestId()) + "|1000004|Y|");
}

TEST_F(DeskQuery, DetailsAndCombinedDetailsOfASpread) {
    std::vector<Answer> details = h.Ask(6035, '0', {"1000002", "", "", ""});
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].Field(7), "m2509");
    EXPECT_EQ(details[0].Field(9), "2");  // arbitrage
    EXPECT_EQ(details[0].Field(22), "T000002");
    EXPECT_EQ(details[0].Field(23), "20250611");
    EXPECT_EQ(details[1].Field(8), "1");

    // Each leg of the combination gets a record carrying the combination's name in field 29, its
    // id in field 30 and the leg's index in field 31.
    std::vector<Answer> legs = h.Ask(6036, '0', {"1000002", "", "", ""});
    ExpectList(legs, false);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].Field(7), "m2509");
    EXPECT_EQ(legs[0].Field(29), "SP m2509&m2601");
    EXPECT_EQ(legs[0].Field(30), "C000001");
    EXPECT_EQ(legs[0].Field(31), "0");
    EXPECT_EQ(legs[1].Field(7), "m2601");
    EXPECT_EQ(legs[1].Field(31), "1");
    EXPECT_EQ(h.Ask(6036, '0', {"1000002", "", "", "SPD SR509&SR601"}).size(), 1u);  // empty A
}

TEST_F(DeskQuery, PositionsOpenedTodayComeWithOrderAndTrade) {
    std::vector<Answer> trades = h.Ask(6013, '0', {"1000001", "", "", "", "", "", ""});
    ASSERT_EQ(trades.size(), 1u);
    const Answer& t = trades[0];
    EXPECT_EQ(t.Field(7), "rb2510");
    EXPECT_EQ(t.Field(9), "1");
    EXPECT_EQ(t.Field(10), "0");
    EXPECT_EQ(t.Field(12), "10");
    EXPECT_EQ(t.Field(13), "3080.000");
    EXPECT_EQ(t.Field(14), "T000101");

    std::vector<Answer> orders = h.Ask(6019, '0', {"1000001", "", "", "", "", "", ""});
    ASSERT_EQ(orders.size(), 1u);
    const Answer& o = orders[0];
    EXPECT_EQ(o.Field(7), "rb2510");
    EXPECT_EQ(o.Field(9), "3");
    EXPECT_EQ(o.Field(10), Gbk("全部成交"));
    EXPECT_EQ(o.Field(17), "10");
    EXPECT_EQ(o.Field(18), t.Field(16));  // the trade names its order
    // Field 8 is compared between the trade and its order.
    EXPECT_EQ(o.Field(8), t.Field(8));

    // A main account lists the trades of all its sub-accounts.
    std::vector<Answer> mainTrades = h.Ask(6013, '1', {"M001", "", "", "", "", "", ""});
    ExpectList(mainTrades, true);
    // Counts the trades listed separately for each of M001's sub-accounts.
    size_t subTrades = 0;
    for (const tradesim::SubAccount& sub : desktest::LoadShipped().subAccounts) {
        if (sub.mainAccount == "M001") {
            const std::vector<Answer> trades =
                h.Ask(6013, '0', {sub.number, "", "", "", "", "", ""});
            // A single answer ending in "|Y|" is an empty list and counts as zero trades.
            const bool none = trades.size() == 1 && trades[0].raw.size() >= 3 &&
                              trades[0].raw.compare(trades[0].raw.size() - 3, 3, "|Y|") == 0;
            subTrades += none ? 0 : trades.size();
        }
    }
    EXPECT_GE(mainTrades.size(), 4u);  // 1000001, 1000003, 1000023 (two) and more
    // The main account's list has exactly as many records as its sub-accounts' trades together.
    EXPECT_EQ(mainTrades.size(), subTrades);
}

TEST_F(DeskQuery, QuotesStartAtThePreSettlementPrice) {
    std::vector<Answer> all = h.Ask(6017, '1', {"8001", "", "", ""});
    ExpectList(all, true);
    // With no instrument given, there is one quote per instrument in the demo data.
    EXPECT_EQ(all.size(), desktest::LoadShipped().instruments.size());
    std::vector<Answer> cu = h.Ask(6017, '1', {"8001", "", "", "cu2508"});
    ASSERT_EQ(cu.size(), 1u);
    const Answer& q = cu[0];
    EXPECT_EQ(q.Field(7), "SHFE");
    EXPECT_EQ(q.Field(8), "cu2508");
    EXPECT_EQ(q.Field(9), "78500.000");
    EXPECT_EQ(q.Field(21), "83990.000");
    EXPECT_EQ(q.Field(22), "73010.000");
    // The last price is the best bid or the best ask, one tick apart, levels a tick apart.
    const double bid = q.Number(28);
    const double ask = q.Number(30);
    EXPECT_DOUBLE_EQ(ask - bid, 10);
    EXPECT_TRUE(bid == 78500 || ask == 78500);
    // Five levels at one tick (10) apart put level 5 four ticks from the best price.
    EXPECT_DOUBLE_EQ(q.Number(44), bid - 40);  // bid 5
    EXPECT_DOUBLE_EQ(q.Number(46), ask + 40);  // ask 5
    EXPECT_EQ(q.fields.size(), 47u);
    std::vector<Answer> unknown = h.Ask(6017, '1', {"8001", "", "", "xx9999"});
    ASSERT_EQ(unknown.size(), 1u);
    // An unknown instrument gives an empty list, not a refusal.
    EXPECT_EQ(unknown[0].raw, "a|6017|" + std::to_string(h.LastRequestId()) + "|8001|Y|");
}

TEST_F(DeskQuery, ContractsWithFiltersAndRates) {
    // The third field filters by exchange.
    std::vector<Answer> cffex = h.Ask(6018, '0', {"1000001", "", "CFFEX", "", "", "0"});
    ExpectList(cffex, false);
    // CFFEX has three contracts, with T2509 last.
    ASSERT_EQ(cffex.size(), 3u);
    const Answer& t = cffex[2];
    EXPECT_EQ(t.Field(7), "T2509");
    EXPECT_EQ(t.Field(9), "10000");
    EXPECT_EQ(t.Field(10), "0.005");
    EXPECT_EQ(t.Field(16), "202509");
    EXPECT_EQ(t.Field(25), "0");
    EXPECT_EQ(t.Field(41), "1");  // single side
    EXPECT_EQ(t.fields.size(), 66u);

    // An administrator asks with flag '1', and the instrument is given in the fourth field.
    std::vector<Answer> cu = h.Ask(6018, '1', {"8001", "", "", "cu2508", "", "1"});
    ASSERT_EQ(cu.size(), 1u);
    const Answer& c = cu[0];
    EXPECT_EQ(c.Letter(), 'a');
    EXPECT_EQ(c.Field(11), Gbk("铜2508"));
    EXPECT_EQ(c.Field(15), "1");
    EXPECT_EQ(c.Field(25), "1");              // SHFE keeps position dates
    EXPECT_DOUBLE_EQ(c.Number(29), 0.08);     // exchange, long by money
    EXPECT_DOUBLE_EQ(c.Number(47), 0.00005);  // open commission by money
    EXPECT_DOUBLE_EQ(c.Number(55), 0.10);     // sub-account, long by money
    EXPECT_DOUBLE_EQ(c.Number(57), 0.10);     // sub-account, short by money

    // The fifth field is a prefix filter, which here keeps the DCE spread alone. Its field 15 is
    // "3" where cu2508's is "1".
    std::vector<Answer> spreads = h.Ask(6018, '0', {"1000001", "", "DCE", "", "SP", "0"});
    ASSERT_EQ(spreads.size(), 1u);
    EXPECT_EQ(spreads[0].Field(7), "SP m2509&m2601");
    EXPECT_EQ(spreads[0].Field(15), "3");
}

TEST_F(DeskQuery, ExchangesAndTradingParameters) {
    std::vector<Answer> exchanges = h.Ask(6038, '1', {"8001", "", ""});
    ExpectList(exchanges, true);
    // The exchanges come in a fixed order, with CFFEX fourth and INE fifth.
    ASSERT_EQ(exchanges.size(), 5u);
    EXPECT_EQ(exchanges[3].Field(6), "CFFEX");
    EXPECT_EQ(exchanges[3].Field(7), Gbk("中国金融期货交易所"));
    EXPECT_EQ(exchanges[4].Field(6), "INE");
    // Naming an exchange in the third field returns only that one.
    EXPECT_EQ(h.Ask(6038, '1', {"8001", "", "DCE"}).size(), 1u);

    Answer params = h.AskOne(6026, '0', {"1000001", ""});
    // The trading parameters answer is a fixed "1|1|0" after the status.
    EXPECT_EQ(params.raw, "A|6026|" + std::to_string(h.LastRequestId()) + "|1000001|Y|1|1|0|");
}

}  // namespace
