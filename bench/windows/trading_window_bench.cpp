// The orders and positions windows under Wine over one generated account:
// the orders window with N orders (the window made and filled, one order's
// change with the repaint of its row, a burst of 1,000 order changes: the time
// the user interface is blocked), and the positions window with P positions
// taking quotes (the cost of one quote notification with its repaint, and the
// process's share of a core over a steady 100 quotes a second).
//   trading_window_bench.exe PROGRAM_DIR [orders [positions [seconds]]]
//   (default 10000 orders, 200 positions, 60 s of steady quotes)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "BenchPage.h"
#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"
#include "windows/OrdersWindow.h"
#include "windows/PositionsWindow.h"
#include "windows/ProgramWindowKinds.h"

namespace {

using windowbench::BenchPage;
using windowbench::Now;
using windowbench::ProcessCpuMs;
using windowbench::Pump;
using windowbench::QuietSink;

constexpr int kContracts = 50;

// One sub-account with a contract table of 50 contracts, the orders (a third
// still working) and the positions spread over them.
AccountNode* MakeAccount(TradingKernel& kernel, int orders, int positions) {
    auto* node = new AccountNode;
    node->id = 1000001;
    node->contracts.reset(new ContractRecord[kContracts]());
    node->contractCount = kContracts;
    for (int i = 0; i < kContracts; ++i) {
        ContractRecord& c = node->contracts[i];
        std::snprintf(c.instrument, sizeof c.instrument, "rb%04d", 2501 + i);
        std::snprintf(c.exchange, sizeof c.exchange, "SHFE");
        c.priceTick = 1;
        c.volumeMultiple = 10;
    }
    node->contractIndex.Build(node->contracts.get(), node->contractCount);
    for (int i = 0; i < orders; ++i) {
        OrderRecord* order = node->orders.AppendZeroed();
        std::snprintf(order->instrument, sizeof order->instrument, "rb%04d", 2501 + i % kContracts);
        std::snprintf(order->insertTime, sizeof order->insertTime, "%02d:%02d:%02d",
                      9 + i / 3600 % 6, i / 60 % 60, i % 60);
        order->direction = i % 2 == 0 ? '0' : '1';
        order->offset = i % 3 == 0 ? '0' : '1';
        order->hedge = '1';
        order->orderStatus = i % 3 == 0 ? '3' : '0';
        order->submitStatus = '3';
        order->orderNumber = 100000 + i;
        order->totalVolume = 1 + i % 9;
        order->tradedVolume = order->orderStatus == '0' ? order->totalVolume : 0;
        order->limitPrice = 3500 + i % 200;
        order->averagePrice = order->tradedVolume > 0 ? order->limitPrice : 0;
    }
    for (int i = 0; i < positions; ++i) {
        PositionRecord position{};
        std::snprintf(position.instrument, sizeof position.instrument, "rb%04d",
                      2501 + i % kContracts);
        position.direction = i / kContracts % 2 == 0 ? '2' : '3';
        position.hedge = '1';
        position.dateKind = static_cast<char>(i / (2 * kContracts) % 2 == 0 ? 2 : 1);
        position.volume = 5 + i % 20;
        position.openAverage = 3500.5;
        position.holdingAverage = 3501;
        position.floatingProfit = 1234.5;
        position.positionProfit = -234.5;
        position.margin = 17500;
        node->positions.Append(position);
    }
    node->index = kernel.subAccounts.Append(node);  // the kernel owns it now
    return node;
}

// A page frame of 1200 x 700 whose blank window is turned into the kind.
template <class Window>
Window* MakeWindow(PageFrame& frame, int kind, double* elapsed) {
    const double start = Now();
    SendMessageW(frame.Handle(), kFrameChangeKindBase + kind, 0,
                 reinterpret_cast<LPARAM>(frame.Windows()[0]));
    auto* window = dynamic_cast<Window*>(frame.Windows()[0]);
    if (window != nullptr) {
        UpdateWindow(window->List()->Handle());
    }
    *elapsed = Now() - start;
    return window;
}

void RunOrders(PageFrame& frame, AccountNode& account) {
    double fill = 0;
    auto* window = MakeWindow<OrdersWindow>(frame, 3, &fill);  // on 可撤
    if (window == nullptr) {
        std::printf("orders: the window was not made\n");
        return;
    }
    HWND list = window->List()->Handle();
    const int cancellable = window->Table().RowCount();
    Pump();
    // 当日委托: every order has its row.
    double start = Now();
    window->Tabs().Select(1, true);
    UpdateWindow(list);
    const double today = Now() - start;
    Pump();

    // One order's change with its row's repaint: the newest orders, on the screen.
    const int changes = 1000;
    const int count = account.orders.Size();
    start = Now();
    for (int i = 0; i < changes; ++i) {
        const int index = count - 1 - i % 20;
        account.orders[index].updateTime[0] = static_cast<char>('0' + i % 10);
        frame.Forward(kNotifyOrders, 0, index);
        UpdateWindow(list);
    }
    const double one = (Now() - start) / changes;

    // A burst of 1,000 order returns all over the list, then one paint.
    start = Now();
    for (int i = 0; i < changes; ++i) {
        frame.Forward(kNotifyOrders, 0, (i * 7919) % count);
    }
    UpdateWindow(list);
    const double burst = Now() - start;

    // A refill (the account chosen again, a reload).
    start = Now();
    frame.Forward(kNotifyOrders, 0, -1);
    UpdateWindow(list);
    const double refill = Now() - start;
    std::printf(
        "orders %6d: made and filled on 可撤 (%d rows) %.1f ms, 当日委托 %.1f ms, "
        "one change %.3f ms, burst of %d %.1f ms, refill %.1f ms\n",
        count, cancellable, fill, today, one, changes, burst, refill);
}

void RunPositions(PageFrame& frame, AccountNode& account, double steadySeconds) {
    double fill = 0;
    auto* window = MakeWindow<PositionsWindow>(frame, 2, &fill);
    if (window == nullptr) {
        std::printf("positions: the window was not made\n");
        return;
    }
    HWND list = window->List()->Handle();
    Pump();
    // Quotes of every contract in turn: each moves the profits of its
    // positions, repainted when on the screen.
    const int quotes = 2000;
    const double start = Now();
    for (int i = 0; i < quotes; ++i) {
        ContractRecord& contract = account.contracts[i % kContracts];
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        UpdateWindow(list);
    }
    const double one = (Now() - start) / quotes;

    // A steady 100 quotes a second for the given time, waiting for messages
    // between them as the program's loop would: the process's share of a core,
    // and the same wait without quotes (what Wine costs an idle window).
    const auto steadyShare = [&](double seconds, bool quotes) {
        const double cpuBefore = ProcessCpuMs();
        const double wallStart = Now();
        int sent = 0;
        while (Now() - wallStart < seconds * 1000.0) {
            const double due = wallStart + sent * 10.0;
            for (double now = Now(); now < due; now = Now()) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(due - now) + 1,
                                          QS_ALLINPUT);
                Pump();
            }
            if (quotes) {
                ContractRecord& contract = account.contracts[sent % kContracts];
                frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
            }
            ++sent;
        }
        Pump();
        return (ProcessCpuMs() - cpuBefore) / (Now() - wallStart) * 100.0;
    };
    const double idle = steadyShare(std::min(steadySeconds, 10.0), false);
    const double share = steadyShare(steadySeconds, true);
    std::printf(
        "positions %4d: made and filled %.1f ms, one quote %.3f ms, "
        "100 quotes a second over %.0f s: %.1f %% of a core (idle: %.1f %%)\n",
        account.positions.Size(), fill, one, steadySeconds, share, idle);
}

void Run(int orders, int positions, double steadySeconds) {
    QuietSink sink;
    SystemTimeSource time;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    TradingKernel kernel(env);
    AccountNode* account = MakeAccount(kernel, orders, positions);
    kernel.selectedAccount = account;
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);

    BenchPage page(kinds);
    if (!page.Open(1200, 700)) {
        std::printf("no page frame\n");
        return;
    }
    PageFrame& frame = page.frame;
    RunOrders(frame, *account);
    Pump();
    RunPositions(frame, *account, steadySeconds);
    Pump();
    kernel.selectedAccount = nullptr;
}  // the frame and its window go before the kernel, which releases the account

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!windowbench::StartInProgramDirectory(
            argc, argv, "trading_window_bench PROGRAM_DIR [orders [positions [seconds]]]")) {
        return 2;
    }
    const int orders = argc > 2 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 10000;
    const int positions = argc > 3 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 200;
    const double seconds = argc > 4 ? std::wcstod(argv[4], nullptr) : 60;
    Run(orders, positions, seconds);
    return 0;
}
