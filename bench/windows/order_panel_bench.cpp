// The click-price ladder under Wine over one contract of 881 ticks between
// its limits: the mean cost of one quote in a burst of 2,000 with the paints
// it causes (the window gathers them, at most one per 16 ms), for quotes that
// change one level's lots and for quotes that move the whole book a tick
// (centring off), the latter with the ladder following the last price
// (centring on), and the process's share of a core over a steady 100 quotes
// a second moving the book; then the lightning panel's cost of one quote.
//   order_panel_bench.exe PROGRAM_DIR [seconds]   (default 60 s of steady quotes)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"
#include "windows/ClickLadder.h"
#include "windows/LightningPanel.h"
#include "windows/ProgramWindowKinds.h"

namespace {

using windowbench::Now;
using windowbench::ProcessCpuMs;
using windowbench::Pump;
using windowbench::QuietSink;

class Host : public Wnd {};

constexpr int32_t kPreSettlement = 8800000;  // thousandths

// One sub-account whose contract table holds ag2512: tick 1, limits ±5 %.
AccountNode* MakeAccount(TradingKernel& kernel) {
    auto* node = new AccountNode;
    node->id = 1000001;
    node->contracts.reset(new ContractRecord[1]());
    node->contractCount = 1;
    ContractRecord& c = node->contracts[0];
    std::snprintf(c.instrument, sizeof c.instrument, "ag2512");
    std::snprintf(c.exchange, sizeof c.exchange, "SHFE");
    std::snprintf(c.quote.instrument, sizeof c.quote.instrument, "ag2512");
    c.priceTick = 1;
    c.volumeMultiple = 15;
    c.quote.preSettlement = kPreSettlement;
    c.quote.upperLimit = 9240000;
    c.quote.lowerLimit = 8360000;
    node->contractIndex.Build(node->contracts.get(), node->contractCount);
    node->index = kernel.subAccounts.Append(node);  // the kernel owns it now
    return node;
}

// The book a tick apart around the last price, 10 lots a level.
void PutQuote(ContractRecord& contract, int32_t last) {
    contract.quote.last = last;
    for (int k = 0; k < 5; ++k) {
        contract.quote.bids[k] = {last - k * 1000, 10 + k};
        contract.quote.asks[k] = {last + (k + 1) * 1000, 10 + k};
    }
}

// The blank window of the frame turned into the kind, naming the contract
// as if it were typed into its box.
PageWindow* MakePanel(PageFrame& frame, int kind) {
    SendMessageW(frame.Handle(), kFrameChangeKindBase + kind, 0,
                 reinterpret_cast<LPARAM>(frame.Windows()[0]));
    PageWindow* window = frame.Windows()[0];
    HWND box = GetDlgItem(window->Handle(), OrderPanelCore::kContractBox);
    SetWindowTextW(box, L"ag2512");
    SendMessageW(window->Handle(), WM_COMMAND,
                 MAKEWPARAM(OrderPanelCore::kContractBox, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(box));
    Pump();
    return window;
}

// After a burst: the gathered quotes painted at the next tick.
void Settle(HWND painted) {
    const double until = Now() + 40;
    while (Now() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    UpdateWindow(painted);
}

// The mean cost of one quote notification with its repaint: the last price
// walks a tick up and down over a range of 40 ticks.
double QuoteCost(PageFrame& frame, ContractRecord& contract, HWND painted, int quotes) {
    const double start = Now();
    for (int i = 0; i < quotes; ++i) {
        const int step = i % 80 < 40 ? i % 40 : 40 - i % 40;
        PutQuote(contract, kPreSettlement + step * 1000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        Pump();
    }
    Settle(painted);
    return (Now() - start) / quotes;
}

// The mean cost of a quote that changes the lots of one level only.
double LotsCost(PageFrame& frame, ContractRecord& contract, HWND painted, int quotes) {
    PutQuote(contract, kPreSettlement);
    const double start = Now();
    for (int i = 0; i < quotes; ++i) {
        contract.quote.bids[i % 5].volume = 10 + i % 7;
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        Pump();
    }
    Settle(painted);
    return (Now() - start) / quotes;
}

// 100 quotes a second for the given time, the loop waiting for messages
// between them as the program's does: the process's share of a core.
double SteadyShare(PageFrame& frame, ContractRecord& contract, double seconds) {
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
        const int step = sent % 80 < 40 ? sent % 40 : 40 - sent % 40;
        PutQuote(contract, kPreSettlement + step * 1000);
        frame.Forward(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<LPARAM>(&contract));
        ++sent;
    }
    Pump();
    return (ProcessCpuMs() - cpuBefore) / (Now() - wallStart) * 100.0;
}

void Run(double seconds) {
    QuietSink sink;
    SystemTimeSource time;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    TradingKernel kernel(env);
    AccountNode* account = MakeAccount(kernel);
    kernel.selectedAccount = account;
    ContractRecord& contract = account->contracts[0];
    PutQuote(contract, kPreSettlement);
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);

    Host host;
    Wnd::RegisterClass(L"QorPanelBench");
    host.Create(L"QorPanelBench", L"panel bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 600, 800,
                nullptr);
    DiskPageStore store;
    PageFrame frame(kinds, store, [] { return false; });
    if (!frame.Create(host.Handle(), PageOpenMode::kBlank, "") || frame.Windows().empty()) {
        std::printf("no page frame\n");
        return;
    }
    MoveWindow(frame.Handle(), 0, 0, 600, 800, TRUE);
    Pump();

    auto* ladder = dynamic_cast<ClickLadder*>(MakePanel(frame, 6));
    if (ladder == nullptr) {
        std::printf("the ladder was not made\n");
        return;
    }
    HWND list = GetDlgItem(ladder->Handle(), OrderPanelCore::kLadderList);
    const int quotes = 2000;
    const double lots = LotsCost(frame, contract, list, quotes);
    const double off = QuoteCost(frame, contract, list, quotes);
    ladder->OnContextCommand(nullptr, ClickLadder::kCommandCentre);
    const double on = QuoteCost(frame, contract, list, quotes);
    ladder->OnContextCommand(nullptr, ClickLadder::kCommandCentre);
    const double share = SteadyShare(frame, contract, seconds);
    std::printf(
        "ladder %d rows: one quote changing a level's lots %.3f ms; moving the book %.3f ms "
        "centring off, %.3f ms centring on; 100 quotes a second over %.0f s: %.1f %% of a core\n",
        LadderRowCount(ladder->State()), lots, off, on, seconds, share);

    PageWindow* panel = MakePanel(frame, 5);
    if (dynamic_cast<LightningPanel*>(panel) == nullptr) {
        std::printf("the lightning panel was not made\n");
        return;
    }
    const double lightningLots = LotsCost(frame, contract, panel->Handle(), quotes);
    const double lightning = QuoteCost(frame, contract, panel->Handle(), quotes);
    std::printf(
        "lightning panel: one quote changing a level's lots %.3f ms, moving the book %.3f ms\n",
        lightningLots, lightning);
    kernel.selectedAccount = nullptr;
}  // the frame and its window go before the kernel, which releases the account

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || !SetCurrentDirectoryW(argv[1])) {
        std::fprintf(stderr, "usage: order_panel_bench PROGRAM_DIR [seconds]\n");
        return 2;
    }
    InitCommonControls();
    LoadSkin(nullptr, ".\\");
    Run(argc > 2 ? std::wcstod(argv[2], nullptr) : 60);
    return 0;
}
