// The bridge's event queue under Wine against the native simulator: a window
// that asked for the queue gets the same events, in the same order and with
// the same records, as one that gets a message per event, with far fewer
// window messages; every record still goes back through TraderDllFree.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BridgeDll.h"
#include "EventWindow.h"

namespace {

constexpr char kAdmin[] = "8001";
constexpr char kPassword[] = "123456";

// What a step delivered: kind, channel and the record's bytes.
struct Seen {
    int kind;
    int channel;
    std::string bytes;
    bool operator==(const Seen& other) const {
        return kind == other.kind && channel == other.channel && bytes == other.bytes;
    }
};

size_t RecordSize(int kind) {
    static const std::map<int, size_t> sizes = {
        {BRIDGE_EV_GROUP, sizeof(GroupRecord)},
        {BRIDGE_EV_GROUP_ACCOUNT, sizeof(AccountEvent)},
        {BRIDGE_EV_MAIN_ACCOUNT, sizeof(AccountEvent)},
        {BRIDGE_EV_CONTRACT, sizeof(ContractEvent)},
        {BRIDGE_EV_ORDER, sizeof(OrderRecord)},
        {BRIDGE_EV_TRADE, sizeof(TradeRecord)},
        {BRIDGE_EV_POSITION, sizeof(PositionEvent)},
        {BRIDGE_EV_DETAIL, sizeof(PositionDetailRecord)},
    };
    const auto found = sizes.find(kind);
    return found != sizes.end() ? found->second : 0;
}

void WriteText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

class BridgeQueue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dll.Loaded()) << "tradebridge.dll not loaded";
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        ASSERT_NE(port, nullptr) << "QOR_TRADESIM_PORT is not set";
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        root = std::string(temp) + "bridge_queue_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(root.c_str(), nullptr);
        CreateDirectoryA((root + "\\user").c_str(), nullptr);
        userSettings = root + "\\user\\qoradmin.ini";
        WriteText(userSettings, "[Bridge]\r\nLoginTimeoutSec=20\r\n");
        WriteText(
            root + "\\qoradmin.ini",
            std::string("[Kestrel]\r\nGroup1=local\r\nGroup1s1=tcp://127.0.0.1:") + port + "\r\n");
        GetCurrentDirectoryA(sizeof previousDirectory, previousDirectory);
        SetCurrentDirectoryA(root.c_str());
        before = dll.Stats();
    }

    void TearDown() override {
        dll.UseEventQueue(0);
        SetCurrentDirectoryA(previousDirectory);
        // Nothing the bridge handed out stays allocated.
        EXPECT_EQ(dll.Stats().live, before.live);
    }

    // Logs in, runs the first steps of the load chain for the first accounts
    // and gives back what arrived; *wakeUps counts the queue's wake-ups.
    std::vector<Seen> LoadSteps(int* wakeUps, int* events) {
        std::vector<Seen> seen;
        EventWindow window;
        EXPECT_EQ(0, dll.TradeInitialize(window.Handle(), BRIDGE_EVENT_MESSAGE, 0, 0, "", kAdmin,
                                         kPassword, "", "", "", userSettings.c_str(), "1.4A", 1));
        BridgeEvent investor;
        EXPECT_TRUE(window.TakeOne(BRIDGE_EV_INVESTOR, &investor));
        if (investor.Record() != nullptr) {
            DeleteFileA(investor.As<InvestorEvent>().tempPath);
        }
        EventWindow::Free(investor);
        auto keep = [&](std::vector<BridgeEvent>& step) {
            for (const BridgeEvent& event : step) {
                const char* record = static_cast<const char*>(event.Record());
                seen.push_back({event.kind, event.channel,
                                record != nullptr ? std::string(record, RecordSize(event.kind))
                                                  : std::string()});
            }
            *events += static_cast<int>(step.size());
            EventWindow::Free(step);
        };
        std::vector<BridgeEvent> step = window.TakeStep(BRIDGE_EV_GROUP, Sent(dll.QueryGroups()));
        keep(step);
        std::vector<BridgeEvent> accounts =
            window.TakeStep(BRIDGE_EV_GROUP_ACCOUNT, Sent(dll.QueryGroupAccounts()));
        std::vector<std::pair<int, std::string>> nodes;
        for (const BridgeEvent& event : accounts) {
            if (event.Record() != nullptr && nodes.size() < 4) {
                const AccountEvent& account = event.As<AccountEvent>();
                nodes.emplace_back(account.number, account.code);
            }
        }
        keep(accounts);
        for (const auto& node : nodes) {
            const char* code = node.second.c_str();
            Sent(dll.QueryContract(node.first, code));
            step = window.TakeUntil(BRIDGE_EV_CONTRACT, [](const BridgeEvent& e) {
                return e.channel != 0 || e.As<ContractEvent>().instrument[0] == '\0';
            });
            keep(step);
            step = window.TakeStep(BRIDGE_EV_ORDER, Sent(dll.QueryOrder(node.first, code, 1)));
            keep(step);
            step =
                window.TakeStep(BRIDGE_EV_TRADE, Sent(dll.QueryTrade(node.first, code, 0, 0, 1)));
            keep(step);
            step = window.TakeStep(BRIDGE_EV_POSITION,
                                   Sent(dll.QueryInvestorPosition(node.first, code, 1)));
            keep(step);
            step = window.TakeStep(BRIDGE_EV_DETAIL,
                                   Sent(dll.QueryInvestorPositionDetail(node.first, code)));
            keep(step);
        }
        dll.TradeFinalize(window.Handle());
        *wakeUps = window.WakeUps();
        return seen;
    }

    static DWORD Sent(int result) {
        EXPECT_EQ(0, result);
        return 20000;
    }

    BridgeDll& dll = BridgeDll::Get();
    std::string root;
    std::string userSettings;
    char previousDirectory[MAX_PATH] = {};
    BridgeAllocStats before{};
};

TEST_F(BridgeQueue, QueuedEventsAreThePostedOnesInTheSameOrder) {
    int postedWakeUps = 0;
    int postedEvents = 0;
    ASSERT_EQ(1, dll.UseEventQueue(0));
    const std::vector<Seen> posted = LoadSteps(&postedWakeUps, &postedEvents);
    int queuedWakeUps = 0;
    int queuedEvents = 0;
    ASSERT_EQ(1, dll.UseEventQueue(1));
    const std::vector<Seen> queued = LoadSteps(&queuedWakeUps, &queuedEvents);

    EXPECT_EQ(0, postedWakeUps);
    ASSERT_GT(posted.size(), 60u);  // groups, accounts, 4 accounts' contracts and records
    EXPECT_TRUE(posted == queued) << posted.size() << " posted, " << queued.size() << " queued";
    // Never more wake-ups than events (how many fewer depends on how fast the
    // window takes them; the next test pins that down).
    EXPECT_GT(queuedWakeUps, 0);
    EXPECT_LE(queuedWakeUps, queuedEvents);
}

// While the window does not take its events, a whole answer waits behind one
// wake-up: the bridge wakes the window only when its queue was empty.
TEST_F(BridgeQueue, AnAnswerWaitingInTheQueueWakesTheWindowOnce) {
    ASSERT_EQ(1, dll.UseEventQueue(1));
    EventWindow window;
    ASSERT_EQ(0, dll.TradeInitialize(window.Handle(), BRIDGE_EVENT_MESSAGE, 0, 0, "", kAdmin,
                                     kPassword, "", "", "", userSettings.c_str(), "1.4A", 1));
    BridgeEvent investor;
    ASSERT_TRUE(window.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    if (investor.Record() != nullptr) {
        DeleteFileA(investor.As<InvestorEvent>().tempPath);
    }
    EventWindow::Free(investor);
    std::vector<BridgeEvent> step = window.TakeStep(BRIDGE_EV_GROUP, Sent(dll.QueryGroups()));
    EventWindow::Free(step);
    std::vector<BridgeEvent> accounts =
        window.TakeStep(BRIDGE_EV_GROUP_ACCOUNT, Sent(dll.QueryGroupAccounts()));
    ASSERT_GT(accounts.size(), 1u);
    const int id = accounts[0].As<AccountEvent>().number;
    const std::string code = accounts[0].As<AccountEvent>().code;
    EventWindow::Free(accounts);

    const int before = window.WakeUps();
    ASSERT_EQ(0, dll.QueryContract(id, code.c_str()));
    Sleep(1000);  // the whole answer arrives meanwhile (a few milliseconds on loopback)
    std::vector<BridgeEvent> contracts =
        window.TakeUntil(BRIDGE_EV_CONTRACT, [](const BridgeEvent& e) {
            return e.channel != 0 || e.As<ContractEvent>().instrument[0] == '\0';
        });
    EXPECT_GT(contracts.size(), 10u);
    EXPECT_EQ(1, window.WakeUps() - before);
    EventWindow::Free(contracts);
    dll.TradeFinalize(window.Handle());
}

}  // namespace
