// The kernel object: its window, accounts and selection, reset and destroy,
// the clock timer's position re-query, and the connection-state events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"
#include "kernel/UserFiles.h"

namespace {

// The node is heap-allocated and handed to a kernel list by the callers here. The code is copied
// with memcpy capped at the field size, so no terminator is written by this copy. A code as long
// as the field, like the 16-character one in FindAccountByKindAndKey, fills it completely.
AccountNode* NewAccount(int id, const char* code) {
    AccountNode* node = new AccountNode;
    node->id = id;
    std::memcpy(node->code, code, std::min(std::strlen(code), sizeof node->code));
    return node;
}

// The record is value-initialized, so every field not set here is zero. A true flag sets
// needsRefresh to 1, which makes the clock timer ask the bridge for this position once the kernel
// is loaded.
PositionRecord Position(const char* instrument, char direction, char hedge, bool flagged) {
    PositionRecord position = {};
    std::strcpy(position.instrument, instrument);
    position.direction = direction;
    position.hedge = hedge;
    position.needsRefresh = flagged ? 1 : 0;
    return position;
}

class KernelTest : public ::testing::Test {
  protected:
    // The fake bridge table is filled before the kernel is built, because the environment keeps
    // only a pointer to it. Investor "8001" names the per-user folder that MakeKernel creates.
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        MakeKernel();
    }
    // The old kernel is released before the environment is rebuilt, so two kernels never exist at
    // once on the same fixture members. The sink is cleared last, so each test sees only the
    // notifications its own steps cause, not those of Create and Start.
    void MakeKernel() {
        kernel.reset();
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        // This is the per-user folder named after the investor id. The once-a-day
        // broken-connection notice writes its qoradmin.ini here.
        CreateDirectoryA((dir.Path() + "8001").c_str(), nullptr);
        sink.Clear();
    }
    // Two sub-accounts and two main accounts; one main account's code is "1".
    void AddAccounts() {
        // Append returns the slot the node got, and it is stored back in the node. The
        // sub-accounts have ids 1 and 25, which FindAccount and FindSubAccount look up by number.
        for (AccountNode* node : {NewAccount(1, "S0001"), NewAccount(25, "S0025")}) {
            node->index = kernel->subAccounts.Append(node);
        }
        // Both main accounts have id 0, so FindSubAccount(0) must not match them. Their codes "1"
        // and "M888" are what FindAccount compares against for kind '1'.
        for (AccountNode* node : {NewAccount(0, "1"), NewAccount(0, "M888")}) {
            node->index = kernel->mainAccounts.Append(node);
        }
    }
    // The kind goes in the low word of wParam and the channel in the high word. SendMessageW to a
    // window of this thread runs the handler before returning, so the kernel has already acted
    // when Event returns.
    void Event(int kind, int channel, LPARAM data) {
        SendMessageW(kernel->window, kBridgeEventMessage,
                     MAKEWPARAM(static_cast<WORD>(kind), static_cast<WORD>(channel)), data);
    }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
};

}  // namespace

// The kernel window must exist after Create and Start. It is a hidden top-level popup whose class
// and title are both "QorKernel".
TEST_F(KernelTest, HiddenPopupWindowOfClassQorKernel) {
    ASSERT_NE(nullptr, kernel->window);
    wchar_t text[64] = {};
    GetClassNameW(kernel->window, text, 64);
    EXPECT_STREQ(L"QorKernel", text);
    GetWindowTextW(kernel->window, text, 64);
    EXPECT_STREQ(L"QorKernel", text);
    EXPECT_FALSE(IsWindowVisible(kernel->window));
    EXPECT_EQ(nullptr, GetParent(kernel->window));
    EXPECT_NE(0, GetWindowLongW(kernel->window, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(kCreateUsable, kernel->createState);
}

// Every selection sends the same four notifications and posts two more. The posted code depends
// only on the list: 15 for sub-accounts and 16 for main accounts. Out-of-range indexes leave
// selectedAccount null but still produce the full set.
TEST_F(KernelTest, SelectAccountNotifiesTheWindows) {
    AddAccounts();
    const std::vector<Notify> common = {
        {false, 9, 0, -1}, {false, 10, 0, -1}, {false, 11, 0xFFFF, -1}, {false, 12, 0, -1}};
    struct Case {
        bool isMain;
        int index;
        AccountNode* expected;
        int accountCode;
    };
    // There are two sub-accounts, so index 2 is one past the end, and -1 is below the start.
    const Case cases[] = {
        {false, 1, kernel->subAccounts[1], 15},
        {true, 0, kernel->mainAccounts[0], 16},
        {false, 2, nullptr, 15},
        {true, -1, nullptr, 16},
    };
    for (const Case& c : cases) {
        sink.Clear();
        kernel->SelectAccount(c.isMain, c.index);
        EXPECT_EQ(c.expected, kernel->selectedAccount);
        std::vector<Notify> expected = common;
        expected.push_back({true, c.accountCode, 0xFFFF, 0});
        expected.push_back({true, 17, 0, 0});
        EXPECT_EQ(expected, sink.notifies) << c.isMain << " " << c.index;
    }
}

// Kind '1' compares the whole key with main-account codes: "M88" is only a prefix of "M888" and
// does not match. Kind '0' reads the key as a sub-account number. "1" finds id 1 and "25" finds id
// 25, while "26", "0", non-digits and null find nothing.
TEST_F(KernelTest, FindAccountByKindAndKey) {
    AddAccounts();
    AccountNode* sub1 = kernel->subAccounts[0];
    AccountNode* sub25 = kernel->subAccounts[1];
    AccountNode* main1 = kernel->mainAccounts[0];
    AccountNode* mainM = kernel->mainAccounts[1];
    EXPECT_EQ(main1, kernel->FindAccount('1', "1"));  // main-account code "1"
    EXPECT_EQ(sub1, kernel->FindAccount('0', "1"));   // sub-account number 1
    EXPECT_EQ(sub25, kernel->FindAccount('0', "25"));
    EXPECT_EQ(mainM, kernel->FindAccount('1', "M888"));
    EXPECT_EQ(nullptr, kernel->FindAccount('1', "M88"));
    EXPECT_EQ(nullptr, kernel->FindAccount('1', "25"));
    EXPECT_EQ(nullptr, kernel->FindAccount('0', "26"));
    EXPECT_EQ(nullptr, kernel->FindAccount('0', "0"));
    EXPECT_EQ(nullptr, kernel->FindAccount('0', "x"));
    EXPECT_EQ(nullptr, kernel->FindAccount('0', nullptr));
    EXPECT_EQ(sub25, kernel->FindSubAccount(25));
    EXPECT_EQ(nullptr, kernel->FindSubAccount(0));

    // The key field of a record is 16 bytes without room for a terminator.
    AccountNode* full = NewAccount(0, "ABCDEFGHIJKLMNOP");
    // The node is appended without storing its index, since only the lookup is checked here.
    kernel->mainAccounts.Append(full);
    AccountHeader header;
    header.kind = '1';
    std::memcpy(header.key, "ABCDEFGHIJKLMNOP", 16);
    // A match on an unterminated 16-byte key shows that FindAccount reads no further than the key
    // field.
    EXPECT_EQ(full, kernel->FindAccount(header.kind, header.key));
    // Sixteen digits fill the key width. Leading zeros still parse to sub-account number 25.
    char digits[17] = "0000000000000025";
    EXPECT_EQ(sub25, kernel->FindAccount('0', digits));
}

// Reset calls the bridge's finalize once and empties all three lists. It also clears the
// selection, the load progress, the manual-query tick and both connection states, and drops the
// trade log.
TEST_F(KernelTest, ResetEndsTheSessionAndForgetsTheLogin) {
    AddAccounts();
    GroupRecord group = {};
    kernel->groups.Append(group);
    kernel->selectedAccount = kernel->subAccounts[0];
    kernel->loaded = 1;
    kernel->loadPhase = 1;
    kernel->loadAccount = 3;
    kernel->lastManualQueryTick = 77;
    kernel->tradeConnState = 1;
    kernel->quoteConnState = -1;
    // The count is taken relative to its value before Reset, because the fake bridge's counter is
    // not zeroed by this fixture.
    const int before = FakeBridge().finalizeCount;
    kernel->Reset();
    EXPECT_EQ(before + 1, FakeBridge().finalizeCount);
    EXPECT_EQ(nullptr, kernel->selectedAccount);
    EXPECT_EQ(0, kernel->subAccounts.Size());
    EXPECT_EQ(0, kernel->mainAccounts.Size());
    EXPECT_EQ(0, kernel->groups.Size());
    EXPECT_EQ(0, kernel->loaded);
    EXPECT_EQ(0, kernel->loadPhase);
    EXPECT_EQ(0, kernel->loadAccount);
    EXPECT_EQ(0u, kernel->lastManualQueryTick);
    EXPECT_EQ(0, kernel->tradeConnState);
    EXPECT_EQ(0, kernel->quoteConnState);
    EXPECT_EQ(nullptr, kernel->tradeLog);
}

// Destroy kills both timers and zeroes their ids, releases the subscription buffers, and frees the
// list storage itself. A capacity of 0, not just a size of 0, shows the storage is gone. The same
// object can then be started again.
TEST_F(KernelTest, DestroyStopsTimersAndReleasesEverything) {
    AddAccounts();
    EXPECT_NE(0u, kernel->clockTimer);
    EXPECT_NE(0u, kernel->exchangeTimer);
    kernel->Destroy();
    EXPECT_EQ(0u, kernel->clockTimer);
    EXPECT_EQ(0u, kernel->exchangeTimer);
    EXPECT_EQ(nullptr, kernel->subscription);
    EXPECT_EQ(nullptr, kernel->subscriptionScratch);
    EXPECT_EQ(0, kernel->subAccounts.Capacity());
    EXPECT_EQ(0, kernel->mainAccounts.Capacity());
    // A second Start restarts the timers.
    ASSERT_TRUE(kernel->Start());
    EXPECT_NE(0u, kernel->clockTimer);
}

// Positions are asked for only on every third clock tick, and ticks before the load finishes are
// not counted. Three unloaded ticks followed by two loaded ones ask nothing, and the third loaded
// tick asks. Only flagged sub-account positions are asked: the unflagged rb2405 and the flagged
// position of main account M888 are skipped.
TEST_F(KernelTest, ClockTimerRequeriesFlaggedPositionsEveryThirdTick) {
    AddAccounts();
    AccountNode* sub = kernel->subAccounts[1];
    sub->positions.Append(Position("rb2405", '2', '1', false));
    sub->positions.Append(Position("IF2402", '3', '3', true));
    kernel->mainAccounts[1]->positions.Append(Position("cu2403", '2', '1', true));
    int timeoutChecks = 0;
    kernel->SetTaskTimeoutCheck([&] { ++timeoutChecks; });

    kernel->OnTimer(kClockTimerId);  // not loaded: no counting
    kernel->OnTimer(kClockTimerId);
    kernel->OnTimer(kClockTimerId);
    EXPECT_TRUE(FakeBridge().singlePositionCalls.empty());

    kernel->loaded = 1;
    kernel->OnTimer(kClockTimerId);
    kernel->OnTimer(kClockTimerId);
    EXPECT_TRUE(FakeBridge().singlePositionCalls.empty());
    kernel->OnTimer(kClockTimerId);
    ASSERT_EQ(1u, FakeBridge().singlePositionCalls.size());  // main accounts are not asked
    const SinglePositionCall& call = FakeBridge().singlePositionCalls[0];
    EXPECT_EQ(25, call.accountId);
    EXPECT_EQ("S0025", call.accountCode);
    EXPECT_EQ("IF2402", call.instrument);
    EXPECT_EQ('3', call.direction);
    EXPECT_EQ('3', call.hedge);
    // reserved is sent as 1 on every single-position query seen here.
    EXPECT_EQ(1, call.reserved);
    // Asked and not answered yet: not asked again, until a trade changes it again.
    for (int i = 0; i < 3; ++i) {
        kernel->OnTimer(kClockTimerId);
    }
    EXPECT_EQ(1u, FakeBridge().singlePositionCalls.size());
    // The flag was 1 when the position was first asked, so the asking must have moved it to
    // another value. Writing 1 again, as a new trade would, makes the position eligible at the
    // next third tick.
    sub->positions[1].needsRefresh = 1;
    for (int i = 0; i < 3; ++i) {
        kernel->OnTimer(kClockTimerId);
    }
    EXPECT_EQ(2u, FakeBridge().singlePositionCalls.size());
    // The task-timeout check runs on all 12 ticks: 3 unloaded, then 3, 3 and 3 loaded.
    EXPECT_EQ(12, timeoutChecks);  // every tick, loaded or not
}

// A position kept as today's and earlier records is one position to the
// service: one question for both, and its answer clears both.
TEST_F(KernelTest, PositionOfTwoRecordsIsAskedOnceAndItsAnswerClearsBoth) {
    // The two records share instrument, direction and hedge and differ only in dateKind (1
    // earlier, 2 today). Both are flagged, yet one third tick produces a single call.
    AddAccounts();
    AccountNode* sub = kernel->subAccounts[0];
    PositionRecord today = Position("rb2405", '2', '1', true);
    today.dateKind = 2;
    today.volume = 2;
    PositionRecord earlier = Position("rb2405", '2', '1', true);
    earlier.dateKind = 1;
    earlier.volume = 3;
    sub->positions.Append(earlier);
    sub->positions.Append(today);
    kernel->loaded = 1;
    for (int i = 0; i < 3; ++i) {
        kernel->OnTimer(kClockTimerId);
    }
    ASSERT_EQ(1u, FakeBridge().singlePositionCalls.size());

    PositionEvent answer = {};
    answer.account.kind = ACCOUNT_KIND_SUB;
    std::strcpy(answer.account.key, "1");
    std::strcpy(answer.instrument, "rb2405");
    answer.direction = '2';
    answer.hedge = '1';
    answer.valueKind = 4;
    answer.volume = 5;
    answer.value56 = 3000;
    answer.value64 = 3000;
    // The answer names sub-account "1" and the shared instrument, direction and hedge. It is
    // passed by pointer in LPARAM through the window.
    Event(BRIDGE_EV_SINGLE_POSITION, 0, reinterpret_cast<LPARAM>(&answer));
    for (const PositionRecord& p : sub->positions) {
        EXPECT_EQ(0, p.needsRefresh) << int(p.dateKind);
    }
    // Nine more ticks are three full cycles. No further call shows that both flags are now clear.
    for (int i = 0; i < 9; ++i) {
        kernel->OnTimer(kClockTimerId);
    }
    EXPECT_EQ(1u, FakeBridge().singlePositionCalls.size());
}

// A connecting event on channel 3 is sent as code 2 with the channel. Each connection event is
// posted as code 20 with channel and state, and it clears refreshing. Channel 0 sets
// tradeConnState and channel 1 sets quoteConnState.
TEST_F(KernelTest, ConnectingAndConnectionStateNotifications) {
    Event(BRIDGE_EV_CONNECTING, 3, 0);
    kernel->refreshing = 1;
    Event(BRIDGE_EV_CONNECTION, 0, 1);
    Event(BRIDGE_EV_CONNECTION, 1, -2);
    const std::vector<Notify> expected = {{false, 2, 3, 0}, {true, 20, 0, 1}, {true, 20, 1, -2}};
    EXPECT_EQ(expected, sink.notifies);
    EXPECT_EQ(0, kernel->refreshing);
    EXPECT_EQ(1, kernel->tradeConnState);
    EXPECT_EQ(-2, kernel->quoteConnState);
    EXPECT_TRUE(sink.boxes.empty());  // nothing shown before the load finished
}

// A trade-channel connection starts a refresh only if all three conditions hold. The previous
// state must be negative (-1 or -2), the load must be finished, and the time must be after
// 08:50:00 and no later than 15:30:00. A refresh also zeroes lastManualQueryTick; otherwise 1234
// stays. The trade channel never posts code 27.
TEST(KernelReconnect, TradingConnectionRefreshesOnlyInsideMarketHours) {
    struct Case {
        LocalTime now;  // sets the exchange clocks
        int32_t previous;
        int32_t loaded;
        bool refresh;
    };
    const Case cases[] = {
        {{2024, 1, 31, 8, 49, 59}, -1, 1, false},
        {{2024, 1, 31, 8, 50, 0}, -1, 1, false},
        {{2024, 1, 31, 8, 50, 1}, -1, 1, true},
        {{2024, 1, 31, 15, 30, 0}, -1, 1, true},
        {{2024, 1, 31, 15, 30, 1}, -1, 1, false},
        {{2024, 1, 31, 10, 0, 0}, -2, 1, true},
        {{2024, 1, 31, 10, 0, 0}, 0, 1, false},  // first connection is no reconnect
        {{2024, 1, 31, 10, 0, 0}, 1, 1, false},
        {{2024, 1, 31, 10, 0, 0}, -1, 0, false},  // still loading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << ClockOf(c.now) << " from " << c.previous << " loaded " << c.loaded);
        // Each case builds its own kernel so that its clock is set before Create and Start, which
        // set the exchange clocks from it.
        ScratchDir dir;
        ManualTime time;
        time.now = c.now;
        RecordingSink sink;
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        TradeBridgeApi api = MakeFakeBridgeApi();
        env.bridgeTable = &api;
        TradingKernel kernel(env);
        ASSERT_TRUE(kernel.Create());
        ASSERT_TRUE(kernel.Start());
        int refreshes = 0;
        kernel.SetRefreshStarter([&] { ++refreshes; });
        kernel.loaded = c.loaded;
        kernel.tradeConnState = c.previous;
        kernel.lastManualQueryTick = 1234;
        // The handler is called directly rather than through the window, so the event takes effect
        // at once without a message.
        kernel.OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, 1);
        EXPECT_EQ(c.refresh ? 1 : 0, refreshes);
        EXPECT_EQ(c.refresh ? 0u : 1234u, kernel.lastManualQueryTick);
        EXPECT_TRUE(sink.WithCode(27).empty());
    }
}

// Channel 2 with a previous quote state of -1 on a loaded kernel zeroes subscribedCount and posts
// code 27 after the code-20 notice. It starts no refresh, leaves tradeConnState at 0 and sets
// quoteConnState to the new state 1.
TEST_F(KernelTest, SecondConnectionReconnectResubscribesQuotes) {
    kernel->loaded = 1;
    kernel->subscribedCount = 40;
    kernel->quoteConnState = -1;
    int refreshes = 0;
    kernel->SetRefreshStarter([&] { ++refreshes; });
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 2, 1);
    EXPECT_EQ(0, kernel->subscribedCount);
    const std::vector<Notify> expected = {{true, 20, 2, 1}, {true, 27, 0, 0}};
    EXPECT_EQ(expected, sink.notifies);
    EXPECT_EQ(0, refreshes);
    EXPECT_EQ(0, kernel->tradeConnState);
    EXPECT_EQ(1, kernel->quoteConnState);
}

// The broken-state box is shown once per calendar day. A reconnect in between does not re-arm it,
// so three events give one box. The day shown is stored in the user folder's qoradmin.ini and read
// back as a year-month-day number.
TEST_F(KernelTest, BrokenConnectionNoticeOncePerDay) {
    kernel->loaded = 1;
    const std::wstring broken = L"与服务器的网络连接已断开，正在重新连接。本信息每日仅提示一次。";
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_BROKEN);
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, 1);
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_BROKEN);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(broken, sink.boxes[0].text);
    EXPECT_EQ(BoxKind::Warning, sink.boxes[0].kind);
    EXPECT_FALSE(sink.boxes[0].startupFailure);
    EXPECT_EQ(20240131, ReadLastNoticeDate(dir.File("8001\\qoradmin.ini")));

    // Moving the clock to the next day re-arms the notice, so a new box appears and the stored
    // date follows.
    time.now.day = 1;
    time.now.month = 2;
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_BROKEN);
    ASSERT_EQ(2u, sink.boxes.size());
    EXPECT_EQ(20240201, ReadLastNoticeDate(dir.File("8001\\qoradmin.ini")));

    // Disconnected by the server: every time.
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_DISCONNECTED);
    kernel->OnBridgeEvent(BRIDGE_EV_CONNECTION, 0, BRIDGE_STATE_DISCONNECTED);
    ASSERT_EQ(4u, sink.boxes.size());
    // The expected text is compared exactly, including its two trailing spaces.
    EXPECT_EQ(std::wstring(L"您已被交易服务器断开。  "), sink.boxes[3].text);
    EXPECT_EQ(BoxKind::Warning, sink.boxes[3].kind);
}

// The observer sees every kind, including the unknown 99. Only events whose LPARAM is a record
// pointer are freed back to the bridge. The order end marker carries 0, and market status carries
// a packed number, so neither is freed.
TEST_F(KernelTest, OtherEventsAreSeenAndHandedBack) {
    std::vector<int> seen;
    kernel->SetBridgeEventObserver([&](int kind, int, LPARAM) { seen.push_back(kind); });
    static char record[64];
    Event(BRIDGE_EV_INVESTOR, 0, reinterpret_cast<LPARAM>(record));
    Event(BRIDGE_EV_ORDER, 0, 0);  // end marker: nothing to hand back
    Event(BRIDGE_EV_MARKET_STATUS, 0, MAKELPARAM(BRIDGE_MARKET_OPEN, 2));  // a number
    Event(99, 0, reinterpret_cast<LPARAM>(record + 8));
    EXPECT_EQ((std::vector<int>{BRIDGE_EV_INVESTOR, BRIDGE_EV_ORDER, BRIDGE_EV_MARKET_STATUS, 99}),
              seen);
    EXPECT_EQ((std::vector<void*>{record, record + 8}), FakeBridge().freed);
}

// WM_TIMER messages take the same path as OnTimer: three clock ticks on a loaded kernel ask once
// for the flagged position.
TEST_F(KernelTest, TimersArriveAsWindowMessages) {
    kernel->loaded = 1;
    AddAccounts();
    kernel->subAccounts[0]->positions.Append(Position("a", '2', '1', true));
    for (int i = 0; i < 3; ++i) {
        SendMessageW(kernel->window, WM_TIMER, kClockTimerId, 0);
    }
    EXPECT_EQ(1u, FakeBridge().singlePositionCalls.size());
    FakeBridge().exchanges[0].syncTime = 100000;
    FakeBridge().exchanges[0].syncTick = 1;
    time.tick = 1001;
    SendMessageW(kernel->window, WM_TIMER, kExchangeTimerId, 0);
    // The exchange timer adds elapsed ticks to the last sync: 1000 ticks after sync tick 1, sync
    // time 100000 becomes 100001.
    EXPECT_EQ(100001, kernel->Clocks().exchangeClock[0]);
}
