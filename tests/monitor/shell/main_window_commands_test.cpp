// The main menu's query commands in the real main window over a kernel with
// the fake bridge: "资金状况" asks the selected account's funds and shows
// them in the funds dialog as the answer arrives, and does nothing without an
// account or while the kernel cannot ask; "全部刷新" starts the kernel's
// refresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ControlTestSupport.h"
#include "WindowMessages.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "res/resource.h"
#include "shell/FundsText.h"
#include "shell/MainWindow.h"
#include "shell/page/WindowKinds.h"

namespace {

// Runs inside the funds dialog's modal loop, then closes the dialog.
std::function<void(HWND dialog)> g_whileOpen;
bool g_dialogSeen = false;

void CALLBACK LookForFundsDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"资金状况");
    if (dialog == nullptr || !IsWindowVisible(dialog)) {
        return;
    }
    KillTimer(nullptr, timer);
    g_dialogSeen = true;
    if (g_whileOpen) {
        g_whileOpen(dialog);
    }
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
}

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[2048] = {};
    GetDlgItemTextW(dialog, id, text, 2048);
    return text;
}

class MainWindowCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        GetCurrentDirectoryA(MAX_PATH, previous);
        CreateDirectoryA(dir.File("syspage").c_str(), nullptr);
        CreateDirectoryA(dir.File("user").c_str(), nullptr);
        ASSERT_TRUE(CopyFileA((TestProgramDirectory() + "syspage\\Default.qpg").c_str(),
                              dir.File("syspage\\Default.qpg").c_str(), FALSE));
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));

        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;  // every query goes out
        KernelEnvironment environment;
        environment.time = &time;
        environment.sink = &sink;
        environment.userRoot = ".\\user\\";
        environment.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(environment);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        for (int id : {1001, 1002}) {
            AccountNode* node = new AccountNode;
            node->id = id;
            std::strcpy(node->code, id == 1001 ? "S1001" : "S1002");
            node->index = kernel->subAccounts.Append(node);
        }
        kernel->loaded = 1;
        g_whileOpen = nullptr;
        g_dialogSeen = false;

        MainWindowActions actions;
        actions.windowKinds = &kinds;
        window = std::make_unique<MainWindow>(*kernel, sink, ".\\user\\", "123456", actions);
        ASSERT_TRUE(window->CreateModeless(GetModuleHandleW(nullptr), IDD_MAINWINDOW, nullptr));
        PumpMessages(100);
        FakeBridge().queries.clear();
    }
    void TearDown() override {
        window.reset();
        kernel.reset();
        SetCurrentDirectoryA(previous);
    }

    // The menu command; a dialog it opens is looked for while it runs.
    void Command(int id) {
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForFundsDialog);
        SendMessageW(window->Handle(), WM_COMMAND, static_cast<WPARAM>(id), 0);
        KillTimer(nullptr, timer);
        PumpMessages(50);
    }
    void Notify(int code, int argument) {
        SendMessageW(window->Handle(), kKernelNotifyMessage,
                     MAKEWPARAM(code, static_cast<WORD>(argument)), 0);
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

TEST_F(MainWindowCommandsTest, FundsDialogShowsTheAnswerForTheSelectedAccount) {
    AccountNode* account = kernel->subAccounts[1];
    kernel->selectedAccount = account;
    std::wstring before, afterOther, afterOwn;
    g_whileOpen = [&](HWND dialog) {
        before = ControlText(dialog, IDC_FUNDS_TEXT);
        // The answer: the kernel has stored the funds and tells the windows.
        account->funds.equity = 123456.78;
        account->funds.available = 100000.5;
        Notify(kNotifySubAccount, 0);  // another account's funds
        afterOther = ControlText(dialog, IDC_FUNDS_TEXT);
        Notify(kNotifySubAccount, account->index);
        afterOwn = ControlText(dialog, IDC_FUNDS_TEXT);
    };
    Command(ID_QUERY_FUNDS);

    EXPECT_TRUE(g_dialogSeen) << "no funds dialog";
    ASSERT_EQ(FakeBridge().queries.size(), 1u);
    EXPECT_EQ(FakeBridge().queries[0].rfind("QueryTradingAccount 1002 S1002 0", 0), 0u)
        << FakeBridge().queries[0];
    EXPECT_TRUE(before.empty());
    EXPECT_TRUE(afterOther.empty());
    EXPECT_EQ(afterOwn, FundsText(*account));
    EXPECT_NE(afterOwn.find(L"123456.78"), std::wstring::npos);
}

TEST_F(MainWindowCommandsTest, FundsDoesNothingWithoutAnAccountOrAQuery) {
    kernel->selectedAccount = nullptr;
    Command(ID_QUERY_FUNDS);
    EXPECT_FALSE(g_dialogSeen);
    EXPECT_TRUE(FakeBridge().queries.empty());

    // The load still runs: the kernel sends no query, no dialog opens.
    kernel->selectedAccount = kernel->subAccounts[0];
    kernel->loaded = 0;
    Command(ID_QUERY_FUNDS);
    EXPECT_FALSE(g_dialogSeen);
    EXPECT_TRUE(FakeBridge().queries.empty());
}

TEST_F(MainWindowCommandsTest, RefreshAllStartsTheKernelsRefresh) {
    time.tick = 100000;
    Command(ID_QUERY_REFRESH);
    EXPECT_EQ(kernel->refreshing, 1);
    ASSERT_FALSE(FakeBridge().queries.empty());
    EXPECT_EQ(FakeBridge().queries.front(), "QueryOrder 1001 S1001 0");
}
