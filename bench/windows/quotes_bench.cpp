// The quotes window under Wine over a desk of N contracts on one exchange tab
// (default 1,000): one quote of a contract on the screen with the repaint of
// its row, a burst of 1,000 quotes handled at once (and the paints it
// costs), one flash tick that ends the flash of the rows on the screen, and
// the process's share of a core over a steady 100 quotes a second.
//   quotes_bench.exe PROGRAM_DIR [contracts [seconds]]   (default 1000, 60)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "BenchPage.h"
#include "KernelTestSupport.h"
#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"
#include "windows/ProgramWindowKinds.h"
#include "windows/QuotesWindow.h"

namespace {

using windowbench::BenchPage;
using windowbench::Now;
using windowbench::ProcessCpuMs;
using windowbench::Pump;
using windowbench::QuietSink;

constexpr UINT_PTR kFlashTimer = 7201;  // the window's 100 ms timer

// The list's paints, counted by a subclass of the list control.
int g_paints = 0;
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        ++g_paints;
    }
    return CallWindowProcW(g_listProc, window, message, wParam, lParam);
}

void PutQuote(ContractRecord& contract, int32_t last) {
    contract.quote.last = last;
    contract.quote.volume += 1;
    for (int k = 0; k < 5; ++k) {
        contract.quote.bids[k] = {last - k * 1000, 10 + k};
        contract.quote.asks[k] = {last + (k + 1) * 1000, 10 + k};
    }
}

AccountNode* MakeAccount(TradingKernel& kernel, int contracts) {
    auto* node = new AccountNode;
    node->id = 1000001;
    node->contracts.reset(new ContractRecord[contracts]());
    node->contractCount = contracts;
    for (int i = 0; i < contracts; ++i) {
        ContractRecord& c = node->contracts[i];
        std::snprintf(c.instrument, sizeof c.instrument, "rb%05d", 10000 + i);
        std::snprintf(c.exchange, sizeof c.exchange, "SHFE");
        std::snprintf(c.exchangeInstrument, sizeof c.exchangeInstrument, "rb%05d", 10000 + i);
        c.priceTick = 1;
        c.volumeMultiple = 10;
        c.quote.preSettlement = 3500000;
        PutQuote(c, 3500000);
    }
    node->contractIndex.Build(node->contracts.get(), node->contractCount);
    node->index = kernel.subAccounts.Append(node);  // the kernel owns it now
    return node;
}

void Run(int contracts, double seconds) {
    QuietSink sink;
    ManualTime time;
    TradeBridgeApi api = MakeFakeBridgeApi();
    std::snprintf(FakeBridge().exchanges[0].id, sizeof FakeBridge().exchanges[0].id, "SHFE");
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    if (!kernel.Create() || !kernel.Start()) {
        std::printf("quotes: the kernel did not start\n");
        return;
    }
    AccountNode* account = MakeAccount(kernel, contracts);
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);

    BenchPage page(kinds);
    if (!page.Open(1200, 700)) {
        std::printf("no page frame\n");
        return;
    }
    PageFrame& frame = page.frame;
    double start = Now();
    auto* window = dynamic_cast<QuotesWindow*>(page.MakeKind(1));
    if (window == nullptr || window->Table().RowCount() == 0) {
        std::printf("quotes: the window or its rows were not made\n");
        return;
    }
    HWND list = window->List()->Handle();
    UpdateWindow(list);
    const double made = Now() - start;
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    Pump();
    const int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));

    // One quote at a time after a quiet spell: handled and its row painted.
    const int quotes = 200;
    double total = 0;
    for (int i = 0; i < quotes; ++i) {
        ContractRecord& contract = account->contracts[i % perPage];
        Sleep(20);
        Pump();
        start = Now();
        PutQuote(contract, 3500000 + (i % 7) * 1000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        UpdateWindow(list);
        total += Now() - start;
    }
    const double one = total / quotes;

    // A burst of 1,000 quotes of the rows on the screen in one go, then the
    // messages until the gathered paint is done.
    Sleep(200);
    Pump();
    g_paints = 0;
    start = Now();
    for (int i = 0; i < 1000; ++i) {
        ContractRecord& contract = account->contracts[i % perPage];
        PutQuote(contract, 3500000 + (i % 9) * 1000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
    }
    const double handled = Now() - start;
    while (Now() - start < 100) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    const int burstPaints = g_paints;

    // The flash tick that ends the flash of every row on the screen: each row
    // quoted, 14 ticks, then the 15th (no message taken between, so that the
    // window's own timer does not tick too).
    Sleep(200);
    Pump();
    for (int row = 0; row < perPage; ++row) {
        ContractRecord& contract = account->contracts[row];
        PutQuote(contract, 3501000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
    }
    for (int tick = 0; tick < 14; ++tick) {
        SendMessageW(window->Handle(), WM_TIMER, kFlashTimer, 0);
    }
    UpdateWindow(list);
    Sleep(20);  // after a quiet spell: the rows are painted at once
    g_paints = 0;
    start = Now();
    SendMessageW(window->Handle(), WM_TIMER, kFlashTimer, 0);
    const double flashEnd = Now() - start;
    // Its paint comes with the gathered paints: a page of rows at once.
    start = Now();
    while (g_paints == 0 && Now() - start < 100) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        Pump();
    }
    InvalidateRect(list, nullptr, FALSE);
    start = Now();
    UpdateWindow(list);
    const double pagePaint = Now() - start;

    // A steady 100 quotes a second, waiting for messages between them as the
    // program's loop would: the share of a core and the paints per second.
    Pump();
    g_paints = 0;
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
        ContractRecord& contract = account->contracts[sent % perPage];
        PutQuote(contract, 3500000 + (sent % 11) * 1000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        ++sent;
    }
    Pump();
    const double wall = Now() - wallStart;
    const double share = (ProcessCpuMs() - cpuBefore) / wall * 100.0;
    std::printf(
        "quotes, %d contracts (%d on the screen): made and filled %.1f ms; one quote with its "
        "row's paint %.3f ms; a burst of 1,000 handled in %.1f ms with %d paints; the flash tick "
        "ending %d rows %.2f ms and a page of rows painted %.2f ms; 100 quotes a second over "
        "%.0f s: %.1f %% of a core, %.1f paints a second\n",
        window->Table().RowCount(), perPage, made, one, handled, burstPaints, perPage, flashEnd,
        pagePaint, seconds, share, g_paints * 1000.0 / wall);
    SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}  // the frame and its window go before the kernel, which releases the account

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!windowbench::StartInProgramDirectory(argc, argv,
                                              "quotes_bench PROGRAM_DIR [contracts [seconds]]")) {
        return 2;
    }
    const int contracts = argc > 2 ? static_cast<int>(std::wcstol(argv[2], nullptr, 10)) : 1000;
    const double seconds = argc > 3 ? std::wcstod(argv[3], nullptr) : 60;
    Run(contracts, seconds);
    return 0;
}
