// The trade details window and the position details pop-up under Wine: a day
// of T trades on one sub-account (one more trade appended with the repaint
// of the list, in 明细 and in 按合约汇总), and the pop-up of a main account
// with S sub-accounts holding one position each (made and filled, refilled).
//   trade_details_bench.exe PROGRAM_DIR [trades [sub-accounts]]
//   (default 20000 trades, 1000 sub-accounts)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "BenchPage.h"
#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"
#include "windows/PositionDetailsPopup.h"
#include "windows/ProgramWindowKinds.h"
#include "windows/TradeDetailsWindow.h"

namespace {

using windowbench::BenchPage;
using windowbench::Now;
using windowbench::Pump;
using windowbench::QuietSink;

constexpr int kContracts = 50;
constexpr int kTradeTab = 2;
constexpr int kByContractRadio = 1104;
constexpr int kDetailRadio = 1103;

// Builds trade i from i alone, so a run always sees the same trades. For example, i = 3725 gives
// instrument rb2526 (3725 % 50 = 25), time "10:02:05" (hour 9 + 3725/3600 % 6, minute 62 % 60,
// second 3725 % 60), volume 1, price 3625 and hedge '1'. Hours cycle 9 to 14 every 21,600 trades.
TradeRecord MakeTrade(int i) {
    TradeRecord trade{};
    std::snprintf(trade.instrument, sizeof trade.instrument, "rb%04d", 2501 + i % kContracts);
    std::snprintf(trade.tradeTime, sizeof trade.tradeTime, "%02d:%02d:%02d", 9 + i / 3600 % 6,
                  i / 60 % 60, i % 60);
    // "%12d" pads the number to 12 characters with leading spaces, well inside the 21-byte field.
    std::snprintf(trade.tradeId, sizeof trade.tradeId, "%12d", 300000 + i);
    trade.direction = i % 2 == 0 ? '0' : '1';
    trade.offset = i % 3 == 0 ? '0' : '1';
    trade.hedge = i % 7 == 0 ? '3' : '1';
    trade.orderNumber = 100000 + i;
    trade.volume = 1 + i % 5;
    trade.price = 3500 + i % 200;
    trade.commission = 3.5;
    return trade;
}

// The code is the id in decimal, and mainCode ties the sub-account to its main account. The pop-up
// later finds its sub-accounts through this code.
AccountNode* MakeSubAccount(TradingKernel& kernel, int id, const char* mainCode) {
    auto* node = new AccountNode;
    node->id = id;
    std::snprintf(node->code, sizeof node->code, "%d", id);
    std::snprintf(node->name, sizeof node->name, "sub%d", id);
    std::snprintf(node->mainCode, sizeof node->mainCode, "%s", mainCode);
    node->index = kernel.subAccounts.Append(node);  // the kernel owns it now
    return node;
}

// The trade details window on 当日成交 in the view of the radio; one more
// trade at a time, as the kernel tells it, each with the list's repaint.
double AppendTrades(PageFrame& frame, TradeDetailsWindow& window, AccountNode& account, int radio,
                    int count) {
    // Sends the same notification the radio button would send, with its handle as lParam, so the
    // view is switched before timing starts.
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(radio, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window.Handle(), radio)));
    HWND list = window.List()->Handle();
    // Paints the switched view and drains pending messages, so that work is not counted in the
    // timed loop.
    UpdateWindow(list);
    Pump();
    const double start = Now();
    for (int i = 0; i < count; ++i) {
        // Passing trades.Size() keeps the trade numbers running on from those already loaded. The
        // returned index is what kNotifyTrades carries to the window.
        const int index = account.trades.Append(MakeTrade(account.trades.Size()));
        frame.Forward(kNotifyTrades, 0, index);
        UpdateWindow(list);
    }
    // Average milliseconds per appended trade.
    return (Now() - start) / count;
}

void Run(int trades, int subAccounts) {
    QuietSink sink;
    SystemTimeSource time;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    TradingKernel kernel(env);
    // Uses main code M001, the same code the pop-up's main account gets further down.
    AccountNode* trader = MakeSubAccount(kernel, 1000001, "M001");
    // The day's trades are appended before any window exists, so the window's first fill is part
    // of "made".
    for (int i = 0; i < trades; ++i) {
        trader->trades.Append(MakeTrade(i));
    }
    // Set before the window is made, and cleared again at the end of Run.
    kernel.selectedAccount = trader;
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);

    BenchPage page(kinds);
    if (!page.Open(1200, 700)) {
        std::printf("no page frame\n");
        return;
    }
    PageFrame& frame = page.frame;
    double start = Now();
    // Window kind 4 is cast to TradeDetailsWindow; a null result means another kind was made.
    auto* window = dynamic_cast<TradeDetailsWindow*>(page.MakeKind(4));
    if (window == nullptr) {
        std::printf("trade details: the window was not made\n");
        return;
    }
    // The timed "made" value covers making the window, selecting the 当日成交 tab and painting the
    // list.
    window->Tabs().Select(kTradeTab, true);
    UpdateWindow(window->List()->Handle());
    const double made = Now() - start;
    Pump();
    const int appended = 1000;
    // Each call appends 1,000 more trades, so the second call and the refill see trades + 1,000
    // and then trades + 2,000.
    const double detail = AppendTrades(frame, *window, *trader, kDetailRadio, appended);
    const double summary = AppendTrades(frame, *window, *trader, kByContractRadio, appended);
    start = Now();
    // Index -1 asks for the whole list again rather than one appended trade.
    frame.Forward(kNotifyTrades, 0, -1);
    UpdateWindow(window->List()->Handle());
    const double refill = Now() - start;
    std::printf(
        "trade details, %d trades: made and filled %.1f ms; one more trade with its repaint: "
        "明细 %.3f ms, 按合约汇总 %.3f ms (%d rows); 按合约汇总 refilled %.1f ms\n",
        trades, made, detail, summary, window->Trades().RowCount(), refill);
    Pump();

    // The pop-up of M001's long rb2501 over its sub-accounts.
    auto* main = new AccountNode;
    std::snprintf(main->code, sizeof main->code, "M001");
    // The main account needs only its code here; each sub-account below names it through mainCode.
    main->index = kernel.mainAccounts.Append(main);
    for (int i = 0; i < subAccounts; ++i) {
        AccountNode* sub = MakeSubAccount(kernel, 1100001 + i, "M001");
        PositionRecord position{};
        std::snprintf(position.instrument, sizeof position.instrument, "rb2501");
        // '2' is a long position per PositionRecord; dateKind 2 marks it as today's. Volumes cycle
        // 1 to 9.
        position.direction = '2';
        position.hedge = '1';
        position.dateKind = 2;
        position.volume = 1 + i % 9;
        position.openAverage = 3500;
        position.holdingAverage = 3500;
        position.margin = 3500;
        sub->positions.Append(position);
    }
    {
        // Kept in an inner scope so the pop-up is closed and destroyed before the kernel's watcher
        // is cleared.
        PositionDetailsPopup popup;
        start = Now();
        popup.ShowPosition(kernel, page.host.Handle(), *main, "rb2501", '2');
        UpdateWindow(popup.Handle());
        // RDW_ALLCHILDREN with RDW_UPDATENOW also paints the child controls now, so their paint is
        // inside "shown".
        RedrawWindow(popup.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double shown = Now() - start;
        Pump();
        start = Now();
        // Showing the same position on the already open pop-up measures a refill instead of a
        // creation.
        popup.ShowPosition(kernel, page.host.Handle(), *main, "rb2501", '2');
        RedrawWindow(popup.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double again = Now() - start;
        std::printf(
            "position details, %d sub-accounts (%d rows): made and filled %.1f ms, "
            "refilled %.1f ms\n",
            subAccounts, popup.RowCount(), shown, again);
        popup.Close();
    }
    // Cleared along with the selected account before the kernel is destroyed at the end of Run.
    kernel.Sink().SetPositionWatcher(nullptr);
    kernel.selectedAccount = nullptr;
}  // the frame and its window go before the kernel, which releases the accounts

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!windowbench::StartInProgramDirectory(
            argc, argv, "trade_details_bench PROGRAM_DIR [trades [sub-accounts]]")) {
        return 2;
    }
    // wcstol yields 0 for text that is not a number.
    const int trades = argc > 2 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 20000;
    const int subs = argc > 3 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 1000;
    Run(trades, subs);
    return 0;
}
