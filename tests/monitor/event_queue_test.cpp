// The bridge's event queue as the kernel uses it: asked for at start when the
// bridge offers it; on the wake-up (BridgeEvent 60) and on a timer tick every
// queued event is handled as if it had come as its own message, oldest first,
// and every record goes back through TraderDllFree.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"

namespace {

// The bridge's side of the queue, for the table's two functions.
std::deque<BridgeQueuedEvent> g_queue;
std::vector<int> g_useCalls;

int QueueUse(int on) {
    g_useCalls.push_back(on);
    return 1;
}

int QueueTake(BridgeQueuedEvent* event) {
    if (g_queue.empty()) {
        return 0;
    }
    *event = g_queue.front();
    g_queue.pop_front();
    return 1;
}

class EventQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_queue.clear();
        g_useCalls.clear();
        api = MakeFakeBridgeApi();
        api.UseEventQueue = QueueUse;
        api.TakeBridgeEvent = QueueTake;
    }

    void MakeKernel() {
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        kernel->SetBridgeEventObserver([this](int kind, int channel, LPARAM data) {
            seen.push_back({kind, channel, data});
        });
    }

    void Queue(int kind, int channel, LPARAM value) {
        g_queue.push_back(BridgeQueuedEvent{kind, channel, static_cast<intptr_t>(value)});
    }

    struct Seen {
        int kind;
        int channel;
        LPARAM data;
        bool operator==(const Seen& other) const {
            return kind == other.kind && channel == other.channel && data == other.data;
        }
    };

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    std::vector<Seen> seen;
    char records[4][64] = {};
};

TEST_F(EventQueueTest, KernelAsksForTheQueueWhenTheBridgeOffersIt) {
    MakeKernel();
    EXPECT_EQ(std::vector<int>{1}, g_useCalls);
}

TEST_F(EventQueueTest, WithoutTakeBridgeEventTheKernelKeepsMessages) {
    api.TakeBridgeEvent = nullptr;
    MakeKernel();
    EXPECT_TRUE(g_useCalls.empty());
    // A stray wake-up finds nothing to take and changes nothing.
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_QUEUED, 0), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventQueueTest, WakeUpHandlesEveryQueuedEventInOrderAndHandsRecordsBack) {
    MakeKernel();
    Queue(BRIDGE_EV_PASSWORD, 0, reinterpret_cast<LPARAM>(records[0]));
    Queue(BRIDGE_EV_ORDER, 0, 0);  // an end marker: nothing to hand back
    Queue(BRIDGE_EV_MARKET_STATUS, 0, MAKELPARAM(BRIDGE_MARKET_OPEN, 2));   // a number
    Queue(BRIDGE_EV_ERROR_TEXT, -1, reinterpret_cast<LPARAM>(records[1]));  // signed channel
    Queue(99, 0, reinterpret_cast<LPARAM>(records[2]));
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_QUEUED, 0), 0);
    const std::vector<Seen> expected = {
        {BRIDGE_EV_PASSWORD, 0, reinterpret_cast<LPARAM>(records[0])},
        {BRIDGE_EV_ORDER, 0, 0},
        {BRIDGE_EV_MARKET_STATUS, 0, MAKELPARAM(BRIDGE_MARKET_OPEN, 2)},
        {BRIDGE_EV_ERROR_TEXT, -1, reinterpret_cast<LPARAM>(records[1])},
        {99, 0, reinterpret_cast<LPARAM>(records[2])},
    };
    EXPECT_TRUE(expected == seen) << seen.size() << " events seen";
    EXPECT_EQ((std::vector<void*>{records[0], records[1], records[2]}), FakeBridge().freed);
    EXPECT_TRUE(g_queue.empty());
}

// A handler that opened a message box leaves the rest of the queue behind
// with no wake-up to come; the next timer tick takes it.
TEST_F(EventQueueTest, TimerTickTakesWhatIsLeftInTheQueue) {
    MakeKernel();
    Queue(BRIDGE_EV_PASSWORD, 0, reinterpret_cast<LPARAM>(records[0]));
    Queue(99, 0, reinterpret_cast<LPARAM>(records[1]));
    SendMessageW(kernel->window, WM_TIMER, kClockTimerId, 0);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(BRIDGE_EV_PASSWORD, seen[0].kind);
    EXPECT_EQ(99, seen[1].kind);
    EXPECT_EQ((std::vector<void*>{records[0], records[1]}), FakeBridge().freed);
}

// The load chain's events through the queue give the same texts as posted
// ones: the groups step, its end marker, and the next query.
TEST_F(EventQueueTest, LoadChainRunsOnQueuedEvents) {
    FakeBridge().investorId = "8001";
    FakeBridge().queryResult = 0;
    MakeKernel();
    CreateDirectoryA((dir.Path() + "8001").c_str(), nullptr);
    FakeBridge().queries.clear();
    static InvestorEvent investor = {};
    std::strcpy(investor.investorId, "8001");
    static GroupRecord group = {};
    std::strcpy(group.name, "G");
    std::strcpy(group.identifier, "01");
    Queue(BRIDGE_EV_INVESTOR, 0, reinterpret_cast<LPARAM>(&investor));
    Queue(BRIDGE_EV_GROUP, 0, reinterpret_cast<LPARAM>(&group));
    Queue(BRIDGE_EV_GROUP, 0, 0);
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_QUEUED, 0), 0);
    EXPECT_EQ((std::vector<std::string>{"QueryGroups", "QueryGroupAccounts"}),
              FakeBridge().queries);
    ASSERT_EQ(1, kernel->groups.Size());
    EXPECT_STREQ("01", kernel->groups[0].identifier);
    EXPECT_EQ((std::vector<void*>{&investor, &group}), FakeBridge().freed);
}

}  // namespace
