// The refresh: the chain from the orders to the funds again, its interval and
// busy checks, the refresh after a reconnect and one account's funds.
#include <cmath>

#include "LoadChainDesk.h"

using namespace load_chain_desk;

namespace {

class RefreshTest : public LoadChainTest {
  protected:
    void SetUp() override {
        LoadChainTest::SetUp();
        WriteTextFile(dir.File("param.ini"), "[Param]\r\nQueryInterval=5\r\n");
        MakeKernel();
        Login();
        ASSERT_TRUE(Loaded());
        sink.Clear();
        FakeBridge().queries.clear();
        desk->Restart();
    }
    std::vector<std::wstring> BoxTexts() const {
        std::vector<std::wstring> texts;
        for (const Box& b : sink.boxes) {
            texts.push_back(b.text);
        }
        return texts;
    }
};

const wchar_t* const kTooSoon = L"为减轻对交易服务器的压力，两次查询之间应间隔 5 秒。  ";
const wchar_t* const kStillRunning =
    L"前次查询尚未完成，请稍后重试。\r\n\r\n建议：当日委托、当日成交和持仓均为自动刷新，通常您无需"
    L"手动刷新，更不必频繁刷新。  ";

}  // namespace

TEST_F(RefreshTest, QueriesOrdersToFundsOfEveryAccountAgain) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    EXPECT_EQ(1, kernel->refreshing);
    EXPECT_EQ(0, kernel->subAccounts[0]->orders.Size());
    EXPECT_EQ(0, kernel->mainAccounts[0]->orders.Size());
    EXPECT_EQ(
        (std::vector<Notify>{
            {false, 9, 0, -1}, {false, 10, 0, -1}, {false, 11, 0xFFFF, -1}, {false, 12, 0, -1}}),
        std::vector<Notify>(sink.notifies.begin(), sink.notifies.begin() + 4));
    desk->AnswerAll();
    EXPECT_EQ(0, kernel->refreshing);
    EXPECT_EQ("QueryOrder 1001 S1001 0", FakeBridge().queries.front());
    EXPECT_EQ("QueryTradingAccount 0 M1 1 20240131", FakeBridge().queries.back());
    EXPECT_EQ(18u, FakeBridge().queries.size());
    // The lists hold the answers once, main accounts included.
    EXPECT_EQ(2, kernel->subAccounts[0]->orders.Size());
    EXPECT_EQ(1, kernel->mainAccounts[0]->orders.Size());
    EXPECT_EQ(2, kernel->subAccounts[0]->positions.Size());
    EXPECT_EQ(6, kernel->subAccounts[0]->contractCount);  // contracts are kept
    EXPECT_TRUE(Texts(0).empty());                        // no progress after the load
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(RefreshTest, IntervalEdges) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    desk->AnswerAll();
    time.tick = 104900;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kTooSoon}, BoxTexts());
    EXPECT_EQ(BoxKind::NoticeWarn, sink.boxes[0].kind);
    EXPECT_EQ(0, kernel->refreshing);
    time.tick = 105000;
    EXPECT_TRUE(kernel->Refresh());
    EXPECT_EQ(1u, sink.boxes.size());
}

TEST_F(RefreshTest, RefreshDuringARefreshIsRefusedAndItsTimeCounts) {
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    time.tick = 106000;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kStillRunning}, BoxTexts());
    EXPECT_EQ(106000u, kernel->lastManualQueryTick);
    desk->AnswerAll();
    time.tick = 110000;  // 4 s after the refused one
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(kTooSoon, BoxTexts().back());
}

TEST_F(RefreshTest, BridgeNotReadyIsRefused) {
    FakeBridge().ready = 0;
    time.tick = 100000;
    EXPECT_FALSE(kernel->Refresh());
    EXPECT_EQ(std::vector<std::wstring>{kStillRunning}, BoxTexts());
    EXPECT_TRUE(FakeBridge().queries.empty());
}

TEST_F(RefreshTest, FailureShowsABoxAndEndsTheRefresh) {
    FakeBridge().results["QueryTrade"] = -2;
    time.tick = 100000;
    ASSERT_TRUE(kernel->Refresh());
    desk->AnswerAll();
    EXPECT_EQ(std::vector<std::wstring>{L"查询当日成交失败 (-2) "}, BoxTexts());
    EXPECT_EQ(BoxKind::Error, sink.boxes[0].kind);
    EXPECT_EQ(0, kernel->refreshing);
    EXPECT_TRUE(Texts(1).empty());
}

TEST_F(RefreshTest, ReconnectInMarketHoursRefreshes) {
    kernel->SetRefreshStarter(nullptr);
    time.tick = 100000;
    kernel->lastManualQueryTick = 99000;  // cleared by the reconnect
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_CONNECTION, 0),
                 BRIDGE_STATE_BROKEN);
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_CONNECTION, 0),
                 BRIDGE_STATE_CONNECTED);
    // The test clock stands at 9:00, inside 8:50..15:30.
    EXPECT_EQ(1, kernel->refreshing);
    EXPECT_EQ("QueryOrder 1001 S1001 0", FakeBridge().queries.front());
}

TEST_F(RefreshTest, QueryFundsOfOneAccount) {
    AccountNode* b = kernel->subAccounts[1];
    ASSERT_TRUE(kernel->QueryFunds(b));
    EXPECT_EQ(std::vector<std::string>{"QueryTradingAccount 1002 S1002 0 20240131"},
              FakeBridge().queries);
    desk->desk[1].previousEquity = 77;
    desk->AnswerAll();
    EXPECT_EQ(77, b->funds.previousEquity);
    EXPECT_EQ(1u, FakeBridge().queries.size());  // nothing follows
    EXPECT_FALSE(sink.WithCode(15).empty());

    FakeBridge().results["QueryTradingAccount"] = -1;
    EXPECT_FALSE(kernel->QueryFunds(b));
    EXPECT_EQ(std::vector<std::wstring>{L"查资金失败 (-1) "}, BoxTexts());
    EXPECT_FALSE(kernel->QueryFunds(nullptr));
}

namespace {

// What an account shows, keyed so that a difference names its record.
std::map<std::string, double> ShownFigures(const AccountNode& account) {
    std::map<std::string, double> f;
    for (const OrderRecord& o : account.orders) {
        const std::string key = "order " + std::to_string(o.orderNumber);
        f[key + " records"] += 1;
        f[key + " status"] = o.orderStatus;
        f[key + " traded"] = o.tradedVolume;
    }
    for (const TradeRecord& t : account.trades) {
        const std::string key = std::string("trade ") + t.tradeId;
        f[key + " lots"] += t.volume;
        f[key + " commission"] += t.commission;
    }
    for (const PositionRecord& p : account.positions) {
        const std::string key = std::string("position ") + p.instrument + " " + p.direction;
        f[key + " lots"] += p.volume;
        f[key + " closable"] += p.volume - p.frozen;
    }
    for (const PositionDetailRecord& d : account.details) {
        f[std::string("detail ") + d.instrument + d.tradeId + " lots"] += d.volume;
    }
    const FundsRecord& funds = account.funds;
    f["funds commission"] = funds.commission;
    f["funds margin"] = funds.margin;
    f["funds frozen"] = funds.frozen;
    f["funds equity"] = funds.equity;
    f["funds available"] = funds.available;
    return f;
}

std::string FirstDifference(const std::map<std::string, double>& shown,
                            const std::map<std::string, double>& expected) {
    std::map<std::string, std::pair<double, double>> both;
    for (const auto& [key, value] : shown) {
        both[key].first = value;
    }
    for (const auto& [key, value] : expected) {
        both[key].second = value;
    }
    for (const auto& [key, values] : both) {
        if (std::abs(values.first - values.second) > 1e-9) {
            return key + ": " + std::to_string(values.first) +
                   ", once: " + std::to_string(values.second);
        }
    }
    return {};
}

}  // namespace

// The service books a trade while a refresh runs: it comes back as an order
// and a trade return, and again in every answer that follows them. Whatever
// gap of the refresh the returns fall into, every list and the funds end as a
// refresh that meets the trade only in its answers leaves them.
TEST_F(RefreshTest, ReturnsInEveryGapOfARefreshAreCountedOnce) {
    const char* const gaps[] = {"QueryOrder",
                                "QueryTrade",
                                "QueryInvestorPosition",
                                "QueryInvestorPositionDetail",
                                "QueryCombinePositionDetail",
                                "QueryTradingAccount"};
    uint32_t tick = 100000;
    for (const char* gap : gaps) {
        SCOPED_TRACE(gap);
        // A fresh desk without the trade, logged in.
        kernel.reset();
        MakeKernel();
        Login();
        ASSERT_TRUE(Loaded());
        DeskAccount& a = desk->desk[0];
        OrderRecord order = Order(a, 6, "m2409", "  10");
        order.direction = '0';
        order.offset = '0';
        order.totalVolume = 1;
        order.tradedVolume = 1;
        order.orderStatus = '0';
        TradeRecord trade = Trade(a, 6, "m2409", "  78");
        trade.direction = '0';
        trade.price = 3000;
        PositionEvent position = Position(a, "m2409", '2', 1);
        position.value56 = 3000;
        position.value64 = 3000;
        PositionDetailRecord detail = Detail(a, "m2409", 20240131);
        SetText(detail.tradeId, "  78");
        detail.openPrice = 3000;

        tick += 10000;
        time.tick = tick;
        ASSERT_TRUE(kernel->Refresh());
        desk->AnswerAll(gap);
        // The service books the trade now: answers from here on carry it.
        a.orders.push_back(order);
        a.trades.push_back(trade);
        a.positions.push_back(position);
        a.details.push_back(detail);
        desk->Send(BRIDGE_EV_ORDER_RETURN, order);
        desk->Send(BRIDGE_EV_TRADE_RETURN, trade);
        desk->AnswerAll();
        ASSERT_EQ(0, kernel->refreshing);
        const AccountNode& shown = *kernel->subAccounts[0];
        const std::map<std::string, double> afterGap = ShownFigures(shown);
        EXPECT_EQ(1, afterGap.at("trade   78 lots"));
        EXPECT_EQ(1, afterGap.at("order 6 records"));

        // The same desk refreshed with nothing in between.
        tick += 10000;
        time.tick = tick;
        ASSERT_TRUE(kernel->Refresh());
        desk->AnswerAll();
        EXPECT_EQ("", FirstDifference(afterGap, ShownFigures(shown)));
    }
}

// The service pushes a trade again (or a reconnect replays it): the trade is
// held already and changes nothing, an open as little as a close.
TEST_F(RefreshTest, ATradePushedAgainIsNotBookedAgain) {
    const DeskAccount& a = desk->desk[0];
    TradeRecord open = Trade(a, 6, "cu2405", "  78");
    open.direction = '0';
    open.price = 70000;
    TradeRecord close = Trade(a, 7, "cu2405", "  79");
    close.direction = '1';
    close.offset = '1';
    close.price = 70100;
    for (const TradeRecord& trade : {open, close}) {
        SCOPED_TRACE(trade.tradeId);
        desk->Send(BRIDGE_EV_TRADE_RETURN, trade);
        const std::map<std::string, double> once = ShownFigures(*kernel->subAccounts[0]);
        desk->Send(BRIDGE_EV_TRADE_RETURN, trade);
        EXPECT_EQ("", FirstDifference(ShownFigures(*kernel->subAccounts[0]), once));
    }
    // The same number on the other side is another trade (a match between
    // two of the desk's accounts is numbered alike on both sides).
    TradeRecord otherSide = open;
    otherSide.direction = '1';
    otherSide.offset = '1';
    const int before = kernel->subAccounts[0]->trades.Size();
    desk->Send(BRIDGE_EV_TRADE_RETURN, otherSide);
    EXPECT_EQ(before + 1, kernel->subAccounts[0]->trades.Size());
}
