// The main window's own handling of two kernel notifications, with the real
// main window over a kernel with the fake bridge and windows that record what
// they are told: the quote subscription (27) built from the sub-accounts'
// positions and the page's windows, sent only when it changed; and the
// follow-up of a contract selection (31) telling the other windows where the
// selected account holds the contract (21).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "ControlTestSupport.h"
#include "WindowMessages.h"
#include "kernel/QuoteSubscription.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "res/resource.h"
#include "shell/MainWindow.h"
#include "shell/page/ContractSelection.h"
#include "shell/page/PageWindow.h"
#include "shell/page/WindowKinds.h"

namespace {

std::vector<std::vector<std::string>> g_subscribed;  // each SubscribeQuote call's instruments
int g_maxSubscribable = 100;

// A window kind that subscribes its contracts and records what it is told.
class RecordingWindow : public PageWindow {
  public:
    RecordingWindow(PageHost& host, PageNode& node, const WindowSettings& settings)
        : PageWindow(host, node, settings) {
        made.push_back(this);
    }
    ~RecordingWindow() override { made.erase(std::find(made.begin(), made.end(), this)); }
    static std::vector<RecordingWindow*> made;  // in creation order
    void CollectSubscriptions(SubscriptionEntry* list, int* count, int max) override {
        for (const std::string& contract : contracts) {
            AppendSubscription(list, count, max, contract.c_str(), "DCE");
        }
    }
    void OnContractSelected(const ContractSelection& selection) override {
        selected.push_back(reinterpret_cast<LPARAM>(&selection));
    }
    void OnLocatePosition(int index) override { located.push_back(index); }

    std::vector<std::string> contracts;
    std::vector<LPARAM> selected;
    std::vector<int> located;
};

std::vector<RecordingWindow*> RecordingWindow::made;

std::vector<std::string> Instruments(const SubscriptionEntry* entries, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.emplace_back(entries[i].instrument, strnlen(entries[i].instrument, 32));
    }
    return names;
}

class MainWindowNotifyTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        GetCurrentDirectoryA(MAX_PATH, previous);
        CreateDirectoryA(dir.File("syspage").c_str(), nullptr);
        CreateDirectoryA(dir.File("user").c_str(), nullptr);
        ASSERT_TRUE(CopyFileA((TestProgramDirectory() + "syspage\\Default.qpg").c_str(),
                              dir.File("syspage\\Default.qpg").c_str(), FALSE));
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));

        g_subscribed.clear();
        g_maxSubscribable = 100;
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        api.GetMaxSubscribable = [] { return g_maxSubscribable; };
        api.SubscribeQuote = [](const SubscriptionEntry* entries, int count) {
            g_subscribed.push_back(Instruments(entries, count));
            return count;
        };
        KernelEnvironment environment;
        environment.time = &time;
        environment.sink = &sink;
        environment.userRoot = ".\\user\\";
        environment.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(environment);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        // Two sub-accounts holding cu2601 (both) and m2605, the first selected.
        for (int id : {1001, 1002}) {
            AccountNode* node = new AccountNode;
            node->id = id;
            node->contracts.reset(new ContractRecord[2]());
            node->contractCount = 2;
            std::strcpy(node->contracts[0].exchange, "SHFE");
            std::strcpy(node->contracts[0].instrument, "cu2601");
            std::strcpy(node->contracts[1].exchange, "DCE");
            std::strcpy(node->contracts[1].instrument, "m2605");
            node->contractIndex.Build(node->contracts.get(), node->contractCount);
            for (const char* held : {"cu2601", id == 1001 ? "m2605" : "cu2601"}) {
                PositionRecord position = {};
                std::strcpy(position.instrument, held);
                position.direction = '2';
                position.volume = 1;
                node->positions.Append(position);
            }
            node->index = kernel->subAccounts.Append(node);
        }
        kernel->selectedAccount = kernel->subAccounts[0];

        // Every kind of the default page records (7, 8, 3, 2).
        for (int kind = 1; kind <= kLastWindowKind; ++kind) {
            kinds.makers[kind] = [](PageHost& host, PageNode& node,
                                    const WindowSettings& settings) {
                return std::unique_ptr<PageWindow>(new RecordingWindow(host, node, settings));
            };
        }
        MainWindowActions actions;
        actions.windowKinds = &kinds;
        window = std::make_unique<MainWindow>(*kernel, sink, ".\\user\\", "123456", actions);
        ASSERT_TRUE(window->CreateModeless(GetModuleHandleW(nullptr), IDD_MAINWINDOW, nullptr));
        PumpMessages(200);  // the window's first subscription
    }
    void TearDown() override {
        window.reset();
        kernel.reset();
        SetCurrentDirectoryA(previous);
    }

    std::vector<RecordingWindow*> Windows() { return RecordingWindow::made; }
    void Notify(int code, int argument, LPARAM data) {
        SendMessageW(window->Handle(), kKernelNotifyMessage,
                     MAKEWPARAM(code, static_cast<WORD>(argument)), data);
        PumpMessages(50);
    }

    char previous[MAX_PATH] = {};
    ScratchDir dir;
    ManualTime time;
    WindowMessageSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    WindowKindTable kinds;
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST(QuoteSubscriptionTest, AppendSkipsRepeatsAndStopsAtTheLimit) {
    SubscriptionEntry list[3] = {};
    int count = 0;
    EXPECT_TRUE(AppendSubscription(list, &count, 3, "cu2601", "SHFE"));
    EXPECT_FALSE(AppendSubscription(list, &count, 3, "cu2601", "INE"));  // same instrument
    EXPECT_FALSE(AppendSubscription(list, &count, 3, "", "DCE"));        // no instrument
    EXPECT_TRUE(AppendSubscription(list, &count, 3, "m2605", "DCE"));
    // Instruments compare by their first 32 bytes: longer ones are cut at 31.
    const std::string longName(40, 'x');
    EXPECT_TRUE(AppendSubscription(list, &count, 3, longName.c_str(), "CZCE"));
    EXPECT_FALSE(AppendSubscription(list, &count, 3, "IF2601", "CFFEX"));  // full
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Instruments(list, count),
              (std::vector<std::string>{"cu2601", "m2605", std::string(31, 'x')}));
    EXPECT_STREQ(list[0].exchange, "SHFE");
    EXPECT_STREQ(list[1].exchange, "DCE");

    // Equal lists: the same length and every new instrument in the current one.
    SubscriptionEntry other[3] = {list[2], list[0], list[1]};
    EXPECT_TRUE(SameSubscription(other, 3, list, 3));
    EXPECT_FALSE(SameSubscription(other, 2, list, 3));
    std::strcpy(other[0].instrument, "IF2601");
    EXPECT_FALSE(SameSubscription(other, 3, list, 3));
}

TEST_F(MainWindowNotifyTest, SubscriptionFromPositionsAndWindowsSentWhenChanged) {
    // At start: the positions' contracts (each once), the windows have none.
    ASSERT_EQ(g_subscribed.size(), 1u);
    EXPECT_EQ(g_subscribed[0], (std::vector<std::string>{"cu2601", "m2605"}));
    EXPECT_EQ(kernel->subscriptionLength, 2);
    EXPECT_STREQ(kernel->subscription[0].exchange, "SHFE");

    // Nothing changed: nothing sent.
    Notify(kNotifySubscribe, 0, 0);
    EXPECT_EQ(g_subscribed.size(), 1u);

    // A window shows more contracts (one the positions have too): sent, the
    // windows asked last created first.
    std::vector<RecordingWindow*> windows = Windows();
    ASSERT_EQ(windows.size(), 4u);
    ASSERT_NE(windows[0], nullptr);
    windows[0]->contracts = {"y2609", "m2605"};
    windows[3]->contracts = {"IF2601"};
    Notify(kNotifySubscribe, 0, 0);
    ASSERT_EQ(g_subscribed.size(), 2u);
    EXPECT_EQ(g_subscribed[1], (std::vector<std::string>{"cu2601", "m2605", "IF2601", "y2609"}));

    // A reconnection of the quotes clears subscribedCount: the same list is sent again.
    kernel->subscribedCount = 0;
    Notify(kNotifySubscribe, 0, 0);
    ASSERT_EQ(g_subscribed.size(), 3u);
    EXPECT_EQ(g_subscribed[2], g_subscribed[1]);
    Notify(kNotifySubscribe, 0, 0);
    EXPECT_EQ(g_subscribed.size(), 3u);

    // The bridge's limit: nobody appends beyond it, positions first.
    g_maxSubscribable = 3;
    Notify(kNotifySubscribe, 0, 0);
    ASSERT_EQ(g_subscribed.size(), 4u);
    EXPECT_EQ(g_subscribed[3], (std::vector<std::string>{"cu2601", "m2605", "IF2601"}));
    EXPECT_EQ(kernel->subscriptionLength, 3);

    // Nothing to subscribe: the current subscription stays.
    g_maxSubscribable = 0;
    Notify(kNotifySubscribe, 0, 0);
    EXPECT_EQ(g_subscribed.size(), 4u);
    EXPECT_EQ(kernel->subscriptionLength, 3);
}

TEST_F(MainWindowNotifyTest, ContractSelectionTellsTheOtherWindowsWhereItIsHeld) {
    std::vector<RecordingWindow*> windows = Windows();
    ASSERT_EQ(windows.size(), 4u);
    ContractSelection selection = {};
    std::strcpy(selection.contract, "m2605");
    selection.sender = windows[1];
    Notify(kNotifyContractSelected, 0, reinterpret_cast<LPARAM>(&selection));
    for (size_t i = 0; i < windows.size(); ++i) {
        ASSERT_EQ(windows[i]->selected.size(), 1u) << i;
        EXPECT_EQ(windows[i]->selected[0], reinterpret_cast<LPARAM>(&selection));
        // The selected account holds m2605 as its position 1; the sender is not told.
        EXPECT_EQ(windows[i]->located, i == 1 ? std::vector<int>{} : std::vector<int>{1}) << i;
    }

    // A contract the selected account does not hold: forwarded, nothing located.
    std::strcpy(selection.contract, "y2609");
    Notify(kNotifyContractSelected, 0, reinterpret_cast<LPARAM>(&selection));
    for (RecordingWindow* w : windows) {
        EXPECT_EQ(w->selected.size(), 2u);
        EXPECT_LE(w->located.size(), 1u);
    }

    // A contract code filling all 32 bytes is read no further.
    std::memset(selection.contract, 'c', sizeof selection.contract);
    Notify(kNotifyContractSelected, 0, reinterpret_cast<LPARAM>(&selection));
    EXPECT_EQ(windows[0]->located.size(), 1u);

    // Without a selected account only the forwarding happens.
    std::strcpy(selection.contract, "cu2601");
    kernel->selectedAccount = nullptr;
    Notify(kNotifyContractSelected, 0, reinterpret_cast<LPARAM>(&selection));
    EXPECT_EQ(windows[0]->selected.size(), 4u);
    EXPECT_EQ(windows[0]->located.size(), 1u);
}
