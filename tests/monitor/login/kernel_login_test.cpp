// The kernel with the real tradebridge.dll against the simulator: Start binds
// it, a login through TradeInitialize reports connecting and the connection,
// and the investor event reaches the kernel window and is handed back.
// Run by tests/support/with_tradesim.sh, which starts tradesim and passes its port.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "StatementCache.h"
#include "TradingKernel.h"

namespace {

struct SeenEvent {
    int kind;
    int channel;
};

class KernelLogin : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        ASSERT_NE(nullptr, port) << "run through tests/support/with_tradesim.sh";
        // The bridge reads its server groups from qoradmin.ini of the working
        // directory, which is the program directory.
        WriteTextFile(dir.File("qoradmin.ini"), std::string("[Kestrel]\r\nGroup1=local\r\n") +
                                                    "Group1s1=tcp://127.0.0.1:" + port + "\r\n");
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));

        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        kernel->SetBridgeEventObserver([this](int kind, int channel, LPARAM data) {
            events.push_back({kind, channel});
            if (kind == BRIDGE_EV_INVESTOR && channel == 0 && data != 0) {
                investor = *reinterpret_cast<const InvestorEvent*>(data);
                investorSeen = true;
            }
        });
    }
    void TearDown() override {
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }

    // Runs the kernel window's messages until done() or the time is up.
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > limitMs) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return true;
    }

    // The load after login ended: complete (KernelNotify 7) or failed (1).
    bool LoadEnded() const { return !sink.WithCode(7).empty() || !sink.WithCode(1).empty(); }
    std::string LoadFailure() const {
        const std::vector<Notify> failed = sink.WithCode(1);
        return failed.empty() ? std::string() : failed.back().text;
    }
    // Ends the session and runs what the bridge posted before it ended.
    void EndSession() {
        kernel->Reset();
        Pump([] { return false; }, 300);
    }

    bool Saw(int kind) const {
        for (const SeenEvent& e : events) {
            if (e.kind == kind) {
                return true;
            }
        }
        return false;
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    std::unique_ptr<TradingKernel> kernel;
    std::vector<SeenEvent> events;
    InvestorEvent investor = {};
    bool investorSeen = false;
};

}  // namespace

TEST_F(KernelLogin, StartLoginAndInvestorEvent) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start()) << "boxes: " << sink.boxes.size();
    EXPECT_EQ(kCreateUsable, kernel->createState);
    EXPECT_NE(0u, kernel->clockTimer);
    EXPECT_NE(0u, kernel->exchangeTimer);  // the real bridge offers SetExchangeTime
    const TradeBridgeApi& bridge = kernel->Bridge();
    ASSERT_NE(nullptr, bridge.GetServerCount);
    EXPECT_EQ(1, bridge.GetServerCount());

    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "123456", "", "", "",
                                        (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return investorSeen; }, 60000))
        << "no investor event; events seen: " << events.size();
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    EXPECT_EQ("", LoadFailure());

    // Connecting (kind 3) became KernelNotify 2; the trading connection is up.
    EXPECT_FALSE(sink.WithCode(2).empty());
    EXPECT_GT(kernel->tradeConnState, 0);
    EXPECT_FALSE(sink.WithCode(20).empty());
    EXPECT_STREQ("8001", investor.investorId);
    char identifier[BRIDGE_INVESTOR_ID_SIZE] = {};
    EXPECT_EQ(0, bridge.GetInvestor(nullptr, identifier, nullptr));
    EXPECT_STREQ("8001", identifier);
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    EXPECT_GT(bridge.GetTradeDate(tradeDate), 20000000);
    EXPECT_STREQ(investor.tradeDate, tradeDate);
    EXPECT_EQ(dir.Path() + "8001\\", kernel->UserDirectory());

    // Every record the bridge posted went back through TraderDllFree.
    EndSession();
    EXPECT_EQ(0, kernel->tradeConnState);
    HMODULE module = GetModuleHandleA("tradebridge.dll");
    ASSERT_NE(nullptr, module);
    auto stats = reinterpret_cast<PFN_GetTraderDllAllocStats>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetTraderDllAllocStats")));
    ASSERT_NE(nullptr, stats);
    BridgeAllocStats counts = {};
    stats(&counts);
    EXPECT_GE(counts.frees, 1);
    EXPECT_EQ(0, counts.live);
}

namespace {

// The settlement dialog as the kernel sees it: what it was shown.
class ShownStatements : public StatementReceiver {
  public:
    void ShowStatementFile(const char* path) override {
        std::string text;
        ReadFileBytes(path, &text);
        shown.push_back(text);
    }
    void ShowStatementFailure(const char* message) override { failures.push_back(message); }

    std::vector<std::string> shown;
    std::vector<std::string> failures;
};

}  // namespace

TEST_F(KernelLogin, ADailyStatementFetchedTwiceComesFromTheCacheTheSecondTime) {
    ASSERT_TRUE(kernel->Create());
    ASSERT_TRUE(kernel->Start());
    const TradeBridgeApi& bridge = kernel->Bridge();
    ASSERT_EQ(0, bridge.TradeInitialize(kernel->window, kBridgeEventMessage, 0, 0, "", "8001",
                                        "123456", "", "", "",
                                        (dir.Path() + "qoradmin-user.ini").c_str(), "1.4A", 1));
    ASSERT_TRUE(Pump([&] { return LoadEnded(); }, 60000));
    ASSERT_EQ("", LoadFailure());
    ASSERT_EQ(1, kernel->loaded);
    const AccountNode* node = kernel->FindSubAccount(1000001);
    ASSERT_NE(nullptr, node);
    kernel->SelectAccount(false, node->index);
    ShownStatements dialog;
    kernel->SetStatementReceiver(&dialog);
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    ASSERT_GT(bridge.GetTradeDate(tradeDate), 20000000);
    auto statementEvents = [&] {
        int count = 0;
        for (const SeenEvent& e : events) {
            count += e.kind == BRIDGE_EV_SETTLEMENT ? 1 : 0;
        }
        return count;
    };

    ASSERT_EQ(0, kernel->QuerySettlement(tradeDate, kStatementDaily));
    ASSERT_TRUE(Pump([&] { return !dialog.shown.empty() || !dialog.failures.empty(); }, 30000));
    ASSERT_EQ(1u, dialog.shown.size()) << (dialog.failures.empty() ? "" : dialog.failures[0]);
    EXPECT_NE(std::string::npos, dialog.shown[0].find(tradeDate));
    EXPECT_EQ(1, statementEvents());
    const std::string cached =
        kernel->UserDirectory() + "settle\\1000001_" + std::string(tradeDate) + ".stl";
    EXPECT_TRUE(FileExists(cached));

    // The second request is answered at once from the cache; the bridge is not asked.
    ASSERT_EQ(0, kernel->QuerySettlement(tradeDate, kStatementDaily));
    ASSERT_EQ(2u, dialog.shown.size());
    EXPECT_EQ(dialog.shown[0], dialog.shown[1]);
    EXPECT_FALSE(FileExists(kernel->StatementTempPath()));
    Pump([] { return false; }, 1000);
    EXPECT_EQ(1, statementEvents());
    EXPECT_TRUE(sink.boxes.empty());

    kernel->SetStatementReceiver(nullptr);
    kernel->Reset();
}
