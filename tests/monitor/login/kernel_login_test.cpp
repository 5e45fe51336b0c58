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

    // Every record the bridge posted so far went back through TraderDllFree.
    HMODULE module = GetModuleHandleA("tradebridge.dll");
    ASSERT_NE(nullptr, module);
    auto stats = reinterpret_cast<PFN_GetTraderDllAllocStats>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetTraderDllAllocStats")));
    ASSERT_NE(nullptr, stats);
    BridgeAllocStats counts = {};
    stats(&counts);
    EXPECT_GE(counts.frees, 1);
    EXPECT_EQ(0, counts.live);

    kernel->Reset();  // ends the session
    EXPECT_EQ(0, kernel->tradeConnState);
}
