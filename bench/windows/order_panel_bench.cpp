// The click-price ladder under Wine over one contract of 881 ticks between
// its limits: the mean cost of one quote in a burst of 2,000 with the paints
// it causes (the window gathers them, at most one per 16 ms), for quotes that
// change one level's lots and for quotes that move the whole book a tick
// (centring off), the latter with the ladder following the last price
// (centring on), and the process's share of a core over a steady 100 quotes
// a second moving the book; then the lightning panel's cost of one quote.
// Last, the time from a double click on the ladder to the bridge's OrderInsert.
//   order_panel_bench.exe PROGRAM_DIR [seconds]   (default 60 s of steady quotes)
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "BenchPage.h"
#include "KernelTestSupport.h"
#include "WindowBench.h"
#include "WindowMessages.h"
#include "kernel/OrderDesk.h"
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

using windowbench::BenchPage;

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

// The order desk's questions answered yes at once; nothing is shown.
class YesPrompt : public OrderPrompt {
  public:
    bool Confirm(const std::wstring&) override { return true; }
    void ShowError(const std::wstring&) override { ++errors; }
    int errors = 0;
};

double g_insertStamp = 0;  // when the bridge was asked to insert the last order

// From the double click (the mouse messages sent to the ladder's list) to the
// bridge's OrderInsert, over a kernel bound to a bridge table that stamps the
// time, 一键下单 on: the program's own time for an order.
void RunOrderTiming() {
    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api = MakeFakeBridgeApi();
    FakeBridge().investorId = "8001";
    api.OrderInsert = [](int, const char*, const ContractRecord*, double, int, char, char, char,
                         char, int* number, char*) {
        g_insertStamp = Now();
        *number = 1;
        return 0;
    };
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.userRoot = dir.Path();
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    if (!kernel.Create() || !kernel.Start()) {
        std::printf("order timing: the kernel did not start\n");
        return;
    }
    CreateDirectoryA((dir.Path() + "8001").c_str(), nullptr);
    WriteTextFile(dir.File("8001\\qoradmin.ini"), "[param]\r\nNoConfirm=1\r\n");
    kernel.LoadUserSettings();
    AccountNode* account = MakeAccount(kernel);
    kernel.selectedAccount = account;
    kernel.loaded = 1;
    ContractRecord& contract = account->contracts[0];
    PutQuote(contract, kPreSettlement);
    YesPrompt prompt;
    OrderDesk desk(kernel, prompt);
    desk.Install();
    kernel.orderDesk = &desk;
    TradingKernel* pointer = &kernel;
    const WindowKindTable kinds = ProgramWindowKinds(&pointer);
    BenchPage page(kinds);
    if (!page.Open(600, 800)) {
        std::printf("order timing: no page frame\n");
        return;
    }
    PageFrame& frame = page.frame;
    auto* ladder = dynamic_cast<ClickLadder*>(MakePanel(frame, 6));
    if (ladder == nullptr) {
        std::printf("order timing: the ladder was not made\n");
        return;
    }
    HWND list = GetDlgItem(ladder->Handle(), OrderPanelCore::kLadderList);
    UpdateWindow(list);
    // Bid 1's row in 卖出栏: a sell at the bid.
    const int row = LadderRowOf(ladder->State(), kPreSettlement);
    RECT cell = {};
    cell.top = kLadderSell;
    cell.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&cell));
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    const int orders = 200;
    double total = 0;
    double worst = 0;
    int sent = 0;
    for (int i = 0; i < orders; ++i) {
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        g_insertStamp = 0;
        const double start = Now();
        SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        if (g_insertStamp > 0) {
            const double took = g_insertStamp - start;
            total += took;
            worst = took > worst ? took : worst;
            ++sent;
        }
        SendMessageW(list, WM_LBUTTONUP, 0, at);
        Pump();
    }
    std::printf(
        "double click to OrderInsert: %d of %d orders sent, mean %.3f ms, worst %.3f ms "
        "(%d refusals shown)\n",
        sent, orders, sent > 0 ? total / sent : 0.0, worst, prompt.errors);
    kernel.orderDesk = nullptr;
    kernel.selectedAccount = nullptr;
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

    BenchPage page(kinds);
    if (!page.Open(600, 800)) {
        std::printf("no page frame\n");
        return;
    }
    PageFrame& frame = page.frame;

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
    if (!windowbench::StartInProgramDirectory(argc, argv,
                                              "order_panel_bench PROGRAM_DIR [seconds]")) {
        return 2;
    }
    Run(argc > 2 ? std::wcstod(argv[2], nullptr) : 60);
    RunOrderTiming();
    return 0;
}
