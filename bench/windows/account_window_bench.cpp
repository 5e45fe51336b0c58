// The sub-account monitor under Wine over a generated desk of N sub-accounts:
// time to create and fill the window, to sort by a numeric column, to take one
// account's funds change with its repaint, and a burst of 1,000 changes (the
// time the user interface is blocked by them).
//   account_window_bench.exe PROGRAM_DIR [accounts...]   (default 1000 5000)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "BenchPage.h"
#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"
#include "windows/AccountWindow.h"
#include "windows/ProgramWindowKinds.h"

namespace {

using windowbench::BenchPage;
using windowbench::Now;
using windowbench::Pump;
using windowbench::QuietSink;

// A desk: equities spread over two orders of magnitude, a third without
// priority capital, names and groups of Chinese text.
void MakeDesk(TradingKernel& kernel, int count) {
    for (int i = 0; i < count; ++i) {
        auto* node = new AccountNode;
        node->id = 1000001 + i;
        std::snprintf(node->name, sizeof node->name, "\xd5\xcb\xbb\xa7%d", i);         // 账户
        std::snprintf(node->groupName, sizeof node->groupName, "\xd7\xe9%d", i % 20);  // 组
        std::snprintf(node->mainCode, sizeof node->mainCode, "M%03d", i % 7);
        FundsRecord& f = node->funds;
        f.equity = 100000.0 + (i * 7919 % 9973) * 1000.37;
        f.priorityCapital = i % 3 == 0 ? 0 : f.equity * 0.6;
        f.initialInvestment = i % 5 == 0 ? 0 : 1000000;
        f.margin = f.equity * ((i * 31) % 97) / 200.0;
        f.available = f.equity - f.margin;
        f.riskDegree = f.margin / f.equity;
        f.previousEquity = f.equity - 1234.5;
        node->index = kernel.subAccounts.Append(node);  // the kernel owns it now
    }
}

void Run(int count) {
    QuietSink sink;
    SystemTimeSource time;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    TradingKernel kernel(env);
    MakeDesk(kernel, count);
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);

    BenchPage page(kinds);
    if (!page.Open(1200, 700)) {
        std::printf("accounts %5d: no page frame\n", count);
        return;
    }
    PageFrame& frame = page.frame;

    // Create and fill: the blank window becomes the sub-account monitor.
    double start = Now();
    SendMessageW(frame.Handle(), kFrameChangeKindBase + 7, 0,
                 reinterpret_cast<LPARAM>(frame.Windows()[0]));
    auto* window = dynamic_cast<AccountWindow*>(frame.Windows()[0]);
    if (window == nullptr) {
        std::printf("accounts %5d: the window was not made\n", count);
        return;
    }
    HWND list = window->List()->Handle();
    UpdateWindow(list);
    const double fill = Now() - start;
    Pump();

    // Sort by equity, both directions in turn, with the repaint.
    const int sorts = 20;
    start = Now();
    for (int i = 0; i < sorts; ++i) {
        window->SortBy(kColumnEquity);
        UpdateWindow(list);
    }
    const double sort = (Now() - start) / sorts;

    // One account's funds change: the notification and the repaint of its row
    // and the totals. Accounts near the top, so that their rows are visible.
    const int changes = 1000;
    start = Now();
    for (int i = 0; i < changes; ++i) {
        const int index = window->Table().ItemOf(i % 20);
        kernel.subAccounts[index]->funds.equity += 1.0;
        frame.Forward(kNotifySubAccount, index, 0);
        UpdateWindow(list);
    }
    const double one = (Now() - start) / changes;

    // A burst: 1,000 changes of accounts all over the desk, then one paint.
    start = Now();
    for (int i = 0; i < changes; ++i) {
        const int index = (i * 7919) % count;
        kernel.subAccounts[index]->funds.equity -= 1.0;
        frame.Forward(kNotifySubAccount, index, 0);
    }
    UpdateWindow(list);
    const double burst = Now() - start;

    // The table alone, without the list: where the window's time goes.
    AccountTable table(AccountTableKind::SubAccounts, [](const char*) { return std::wstring(); });
    start = Now();
    table.Fill(kernel.subAccounts.begin(), kernel.subAccounts.Size());
    const double tableFill = Now() - start;
    start = Now();
    for (int i = 0; i < sorts; ++i) {
        table.ClickHeader(kColumnEquity);
    }
    const double tableSort = (Now() - start) / sorts;
    start = Now();
    for (int i = 0; i < changes; ++i) {
        table.Update(kernel.subAccounts.begin(), kernel.subAccounts.Size(), (i * 7919) % count);
    }
    const double tableUpdate = (Now() - start) / changes;

    std::printf(
        "accounts %5d: fill %.2f ms, sort %.2f ms, one change %.3f ms, burst of %d %.2f ms; "
        "table alone: fill %.2f ms, sort %.2f ms, update %.3f ms\n",
        count, fill, sort, one, changes, burst, tableFill, tableSort, tableUpdate);
    Pump();
}  // the frame and its window go before the kernel, which releases the desk

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!windowbench::StartInProgramDirectory(argc, argv,
                                              "account_window_bench PROGRAM_DIR [accounts...]")) {
        return 2;
    }
    if (argc == 2) {
        Run(1000);
        Run(5000);
    }
    for (int i = 2; i < argc; ++i) {
        Run(static_cast<int>(std::wcstol(argv[i], nullptr, 10)));
    }
    return 0;
}
