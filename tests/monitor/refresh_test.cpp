// The refresh: the chain from the orders to the funds again, its interval and
// busy checks, the refresh after a reconnect and one account's funds.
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
