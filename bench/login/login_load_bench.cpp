// The load after login as the program runs it: QorAdmin's own start-up and
// login dialog with the real tradebridge.dll against a running simulator. The
// program fills the dialog in itself (account, password, dynamic password),
// presses 登录 and measures, until the dialog sees KernelNotify 7: the time
// from the press, the time from the investor event, how many progress texts
// the dialog was given and how often it painted, and the wall time the
// dialog spent in its own window procedure from the investor event on (what
// the dialog costs the load).
// Copied into a program directory like QorAdmin.exe by login_load_bench.sh,
// which generates the desk and starts the simulator.
//   login_load_bench.exe [--user 8001] [--password 123456] [--seconds 900]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "ProgramParts.h"
#include "ThreadTimes.h"
#include "kernel/TradingKernel.h"
#include "res/resource.h"

namespace {

struct Measure {
    std::wstring user = L"8001";
    std::wstring password = L"123456";
    UINT limitSeconds = 900;
    TradingKernel* kernel = nullptr;
    HWND dialog = nullptr;
    WNDPROC dialogProc = nullptr;
    LARGE_INTEGER pressedAt = {};
    LARGE_INTEGER investorAt = {};
    LARGE_INTEGER completeAt = {};
    LONGLONG inDialog = 0;  // counter ticks spent in the dialog's window procedure
    int depth = 0;
    int progressTexts = 0;
    int paints = 0;
    bool complete = false;
    std::string failure;
};

Measure g_measure;

double Seconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

double Between(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    return Seconds(to.QuadPart - from.QuadPart);
}

// Every message of the login dialog passes here: counted and timed.
LRESULT CALLBACK TimedDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Measure& m = g_measure;
    LARGE_INTEGER from;
    QueryPerformanceCounter(&from);
    const bool measuring = m.investorAt.QuadPart != 0 && !m.complete;
    if (message == kKernelNotifyMessage && !m.complete) {
        const int code = LOWORD(wParam);
        if (code == kNotifyProgress) {
            ++m.progressTexts;
        } else if (code == kNotifyLoadComplete) {
            m.completeAt = from;
            m.complete = true;
        } else if (code == kNotifyLoadFailed && lParam != 0) {
            m.failure = reinterpret_cast<const char*>(lParam);
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    } else if (message == WM_PAINT && !m.complete) {
        ++m.paints;
    }
    ++m.depth;
    const LRESULT result = CallWindowProcW(m.dialogProc, window, message, wParam, lParam);
    --m.depth;
    // Up to KernelNotify 7: closing the dialog is not the load's.
    if (m.depth == 0 && measuring && !m.complete) {
        LARGE_INTEGER to;
        QueryPerformanceCounter(&to);
        m.inDialog += to.QuadPart - from.QuadPart;
    }
    return result;
}

BOOL CALLBACK FindLoginDialog(HWND window, LPARAM found) {
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (IsWindowVisible(window) && std::wcscmp(title, L"Kestrel登录") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (g_measure.dialog != nullptr && !g_measure.complete) {
        g_measure.failure = "time limit";
        PostMessageW(g_measure.dialog, WM_CLOSE, 0, 0);
    }
}

// Fills the dialog in as a user would and presses 登录 (the code field has
// the focus, so the press starts the login).
void CALLBACK PressLogin(HWND, UINT, UINT_PTR timer, DWORD) {
    Measure& m = g_measure;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindLoginDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) {
        return;  // not up yet: the timer comes again
    }
    KillTimer(nullptr, timer);
    m.dialog = dialog;
    SetDlgItemTextW(dialog, IDC_LOGIN_ACCOUNT, m.user.c_str());
    SetDlgItemTextW(dialog, IDC_LOGIN_PASSWORD, m.password.c_str());
    SendDlgItemMessageW(dialog, IDC_LOGIN_SECURITY, CB_SETCURSEL, 1, 0);  // 动态密码
    SetDlgItemTextW(dialog, IDC_LOGIN_CODE, L"778899");
    SetFocus(GetDlgItem(dialog, IDC_LOGIN_CODE));
    m.dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TimedDialogProc)));
    SetTimer(nullptr, 0, m.limitSeconds * 1000, GiveUp);
    QueryPerformanceCounter(&m.pressedAt);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

void Report(double cpuSeconds) {
    const Measure& m = g_measure;
    const int subs = m.kernel->subAccounts.Size();
    const int mains = m.kernel->mainAccounts.Size();
    const double load = Between(m.investorAt, m.completeAt);
    const double inDialog = Seconds(m.inDialog);
    std::printf("sub-accounts %d, main accounts %d\n", subs, mains);
    std::printf("登录 pressed -> KernelNotify 7 at the dialog: %.3f s\n",
                Between(m.pressedAt, m.completeAt));
    std::printf("investor event -> KernelNotify 7 at the dialog: %.3f s\n", load);
    std::printf("progress texts given to the dialog: %d, dialog paints: %d\n", m.progressTexts,
                m.paints);
    std::printf("dialog's window procedure during the load: %.3f s wall (%.1f%% of it)\n", inDialog,
                load > 0 ? inDialog * 100 / load : 0.0);
    std::printf("CPU of the user-interface thread during the login: %.3f s\n", cpuSeconds);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Measure& m = g_measure;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring option = argv[i];
        if (option == L"--user") {
            m.user = argv[i + 1];
        } else if (option == L"--password") {
            m.password = argv[i + 1];
        } else if (option == L"--seconds") {
            m.limitSeconds = static_cast<UINT>(std::wcstoul(argv[i + 1], nullptr, 10));
        }
    }
    ProgramParts parts;
    const auto runLogin = parts.startUp.runLogin;
    double cpuSeconds = 0;
    parts.startUp.runLogin = [&](TradingKernel& kernel, WindowMessageSink& sink,
                                 const std::string& userRoot, std::string* password) {
        m.kernel = &kernel;
        kernel.SetBridgeEventObserver([](int kind, int channel, LPARAM) {
            if (kind == BRIDGE_EV_INVESTOR && channel == 0) {
                QueryPerformanceCounter(&g_measure.investorAt);
            }
        });
        SetTimer(nullptr, 0, 100, PressLogin);
        const double cpuBefore = ThreadCpuSeconds();
        runLogin(kernel, sink, userRoot, password);
        cpuSeconds = ThreadCpuSeconds() - cpuBefore;
        kernel.SetBridgeEventObserver(nullptr);
        if (m.complete) {
            Report(cpuSeconds);
        }
        return false;  // measured: no main window
    };
    StartUp(parts.startUp);
    if (!m.complete) {
        std::fprintf(stderr, "the load did not complete: %s\n", m.failure.c_str());
        return 1;
    }
    return 0;
}
