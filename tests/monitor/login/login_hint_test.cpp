// The login dialog's hint line during the load, in the real dialog over the
// kernel with the fake bridge: every progress text is recorded word for word
// and in order; a burst puts its first text on the line at once, then at most
// one a tick, and the newest after the burst; a failure text shows at once and
// stays; KernelNotify 7 closes the dialog with the last text of the load on
// the line.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GbkBytes.h"
#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"
#include "kernel/WindowMessageSink.h"
#include "login/LoginDialog.h"
#include "res/resource.h"
#include "shell/ControlTestSupport.h"

namespace {

constexpr wchar_t kInitialHint[] = L"请选择网络类型相同、地理位置接近的站点。";

std::function<void(HWND)> g_scenario;
int g_hintTexts = 0;

// Counts the texts the hint line's control is given.
LRESULT CALLBACK CountHintTexts(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_SETTEXT &&
        GetDlgCtrlID(sent->hwnd) == IDC_LOGIN_HINT) {
        ++g_hintTexts;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK FindLoginDialog(HWND window, LPARAM found) {
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && std::wstring(title) == L"Kestrel登录") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Runs the scenario inside the dialog's modal loop once the dialog is up.
void CALLBACK RunScenario(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindLoginDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    auto scenario = std::move(g_scenario);
    g_scenario = nullptr;
    scenario(dialog);
}

std::wstring Hint(HWND dialog) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, IDC_LOGIN_HINT, text, 256);
    return text;
}

// The kernel's notification as it sends it: the GBK text lives for the call.
void SendText(HWND dialog, int code, const std::wstring& text) {
    const std::string gbk = GbkBytes(text.c_str());
    SendMessageW(dialog, kKernelNotifyMessage, MAKEWPARAM(code, 0),
                 reinterpret_cast<LPARAM>(gbk.c_str()));
}

void NotifyLoadComplete(HWND dialog) {
    SendMessageW(dialog, kKernelNotifyMessage, MAKEWPARAM(kNotifyLoadComplete, 0), 0);
}

// Dispatches messages until the line shows the text (bounded).
bool PumpUntilHint(HWND dialog, const std::wstring& text) {
    const DWORD start = GetTickCount();
    while (Hint(dialog) != text && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
    return Hint(dialog) == text;
}

// Fills the dialog in (dynamic password) and presses 登录: the login starts.
void StartLogin(HWND dialog) {
    SetDlgItemTextW(dialog, IDC_LOGIN_ACCOUNT, L"8001");
    SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, L"123456");
    SendDlgItemMessageW(dialog, IDC_LOGIN_SECURITY, CB_SETCURSEL, 1, 0);
    SetDlgItemTextW(dialog, IDC_LOGIN_CODE, L"778899");
    SetFocus(GetDlgItem(dialog, IDC_LOGIN_CODE));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::wstring ContractText(int count) {
    wchar_t text[64];
    std::swprintf(text, 64, L"查询合约费率(cu2508)...%d", count);
    return text;
}

class LoginHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadDefaultSkin(0, 0);
        GetCurrentDirectoryA(MAX_PATH, previous);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));  // the login writes goupdate.ini
        api = MakeFakeBridgeApi();
        api.GetServerCount = [] { return 1; };
        api.GetServerName = [](int index, char* buffer, int size) {
            return index == 0 ? std::snprintf(buffer, size, "local") : (buffer[0] = '\0', 0);
        };
        api.TradeInitialize = [](void*, unsigned int, int, int, const char*, const char*,
                                 const char*, const char*, const char*, const char*, const char*,
                                 const char*, int) { return 0; };
        KernelEnvironment environment;
        environment.time = &time;
        environment.sink = &sink;
        environment.userRoot = dir.Path();
        environment.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(environment);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
    }
    void TearDown() override {
        kernel.reset();
        SetCurrentDirectoryA(previous);
    }

    // Runs the login dialog with the scenario; true when it closed as accepted.
    bool RunDialog(std::function<void(HWND)> scenario) {
        LoginDialog login(*kernel, sink, dir.Path());
        login.SetHintRecorder([this](const std::wstring& text) { recorded.push_back(text); });
        g_scenario = std::move(scenario);
        SetTimer(nullptr, 0, 10, RunScenario);
        return login.Run();
    }

    char previous[MAX_PATH] = {};
    ScratchDir dir;
    ManualTime time;
    WindowMessageSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
    std::vector<std::wstring> recorded;
};

}  // namespace

TEST_F(LoginHintTest, ABurstIsRecordedWholeAndTheLineCatchesUpAtTheTick) {
    std::vector<std::wstring> texts;
    for (int count = 1; count <= 2000; ++count) {
        texts.push_back(ContractText(count));
    }
    std::wstring shownAfterBurst;
    DWORD burstMs = 0;
    int showsInBurst = 0;
    bool caughtUp = false;
    const bool accepted = RunDialog([&](HWND dialog) {
        Sleep(HintPacer::kTickMs + 10);  // a tick after the initial text was shown
        g_hintTexts = 0;
        HHOOK hook =
            SetWindowsHookExW(WH_CALLWNDPROC, CountHintTexts, nullptr, GetCurrentThreadId());
        const DWORD start = GetTickCount();
        for (const std::wstring& text : texts) {
            SendText(dialog, kNotifyProgress, text);
        }
        burstMs = GetTickCount() - start;
        showsInBurst = g_hintTexts;
        UnhookWindowsHookEx(hook);
        shownAfterBurst = Hint(dialog);
        caughtUp = PumpUntilHint(dialog, texts.back());
        NotifyLoadComplete(dialog);
    });
    EXPECT_TRUE(accepted);
    // The first text at once, then at most one a tick.
    EXPECT_GE(showsInBurst, 1);
    EXPECT_LE(showsInBurst, 2 + static_cast<int>(burstMs / HintPacer::kTickMs));
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), shownAfterBurst));
    EXPECT_TRUE(caughtUp);
    std::vector<std::wstring> expected = {kInitialHint};
    expected.insert(expected.end(), texts.begin(), texts.end());
    EXPECT_EQ(expected, recorded);
}

TEST_F(LoginHintTest, AFailureTextShowsAtOnceAndStays) {
    const std::wstring failure = L"查询当日委托失败，系统内存不足。";
    std::wstring shownAtFailure;
    std::wstring shownLater;
    const bool accepted = RunDialog([&](HWND dialog) {
        SendText(dialog, kNotifyProgress, L"正在查询当日委托(1001)...1");
        SendText(dialog, kNotifyProgress, L"正在查询当日委托(1001)...2");  // waits for the tick
        SendText(dialog, kNotifyLoadFailed, failure);
        shownAtFailure = Hint(dialog);
        PumpMessages(300);  // ticks, and the session reset the failure posted
        shownLater = Hint(dialog);
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(failure, shownAtFailure);
    EXPECT_EQ(failure, shownLater);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(failure, recorded.back());
}

TEST_F(LoginHintTest, TheLoadEndsWithItsLastTextOnTheLine) {
    std::wstring shownAtEnd;
    const bool accepted = RunDialog([&](HWND dialog) {
        SendText(dialog, kNotifyProgress, L"正在查询持仓明细(1001)...1");
        SendText(dialog, kNotifyProgress, L"正在查询保证金率(1001) cu2508...");
        SendText(dialog, kNotifyProgress, L"正在查询手续费率(1001) cu2508...");
        NotifyLoadComplete(dialog);
        shownAtEnd = Hint(dialog);  // the dialog is hidden, not yet destroyed
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(L"正在查询手续费率(1001) cu2508...", shownAtEnd);
}

// The three ways a load ends: accepted, failed (the user may try again) or
// cancelled.
TEST_F(LoginHintTest, TheLoadEndsAcceptedFailedOrCancelled) {
    struct Ending {
        const char* name;
        std::function<void(HWND)> end;
        bool accepted;
    };
    const Ending endings[] = {
        {"the load ends", NotifyLoadComplete, true},
        {"the load fails",
         [](HWND dialog) {
             SendText(dialog, kNotifyLoadFailed, L"查询组结构失败 (5) ");
             PumpMessages(100);  // the failure's second step, posted
         },
         false},
        {"the login is cancelled", [](HWND dialog) { SendMessageW(dialog, WM_CLOSE, 0, 0); },
         false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        bool enabledAfterIt = false;
        const bool accepted = RunDialog([&](HWND dialog) {
            StartLogin(dialog);
            SendText(dialog, kNotifyProgress, L"正在查询组结构...");
            ending.end(dialog);
            enabledAfterIt = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
            if (!ending.accepted && IsWindowVisible(dialog)) {
                PostMessageW(dialog, WM_CLOSE, 0, 0);
            }
        });
        EXPECT_EQ(ending.accepted, accepted);
        if (std::string(ending.name) == "the load fails") {
            EXPECT_TRUE(enabledAfterIt);  // the user may try again
        }
    }
}
