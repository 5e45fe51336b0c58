// The sub-account monitor and the main-account window in a page frame over
// the kernel with the real tradebridge.dll against the simulator: the rows
// and funds after the load, a traded order changing one row and the totals,
// row clicks choosing the kernel's account, the export, and each window
// ignoring the other's funds notifications.
// Run by tests/support/with_tradesim.sh, which starts tradesim and passes its port.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ControlTestSupport.h"
#include "KernelTestSupport.h"
#include "SimulatorSteering.h"
#include "WindowMessages.h"
#include "kernel/GbkWide.h"
#include "kernel/TimeSource.h"
#include "kernel/TradingKernel.h"
#include "shell/page/PageFrame.h"
#include "shell/page/PageStore.h"
#include "shell/skin/Skin.h"
#include "windows/AccountWindow.h"
#include "windows/ProgramWindowKinds.h"

namespace {

// Records what the kernel says and hands it to the page's windows, as the
// main window does.
class ForwardingSink : public RecordingSink {
  public:
    void SendNotify(int code, int hi, intptr_t data) override {
        RecordingSink::SendNotify(code, hi, data);
        Forward(code, hi, data);
    }
    void PostNotify(int code, int hi, intptr_t data) override {
        RecordingSink::PostNotify(code, hi, data);
        Forward(code, hi, data);
    }
    void Forward(int code, int hi, intptr_t data) {
        if (frame != nullptr && code != 0 && code != 1) {
            ++forwarded[code == kNotifySubAccount ? 0 : (code == kNotifyMainAccount ? 1 : 2)];
            frame->Forward(code, hi, static_cast<LPARAM>(data));
        }
    }
    PageFrame* frame = nullptr;
    int forwarded[3] = {};
};

std::wstring Money(double value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", value);
    return text;
}

class AccountWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSimulatorServers(dir)) << "run through tests/support/with_tradesim.sh";
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        LoadDefaultSkin(0, 0);  // from the program directory, before moving away from it
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));

        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        kernelPointer = kernel.get();
        kinds = ProgramWindowKinds(&kernelPointer);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        ASSERT_TRUE(LogInAsAdministrator(*kernel, sink, dir, 60000));
        ASSERT_TRUE(sink.WithCode(1).empty()) << sink.WithCode(1).back().text;

        // A page with the sub-account monitor on the left, the main accounts on the right.
        ASSERT_TRUE(parent.Create(1200, 700));
        frame = std::make_unique<PageFrame>(kinds, store, [] { return false; });
        ASSERT_TRUE(frame->Create(parent.Handle(), PageOpenMode::kBlank, ""));
        MoveWindow(frame->Handle(), 0, 0, 1200, 700, TRUE);
        Pump([] { return false; }, 50);
        PostToFrame(kFrameSplitLeftRight, frame->Windows()[0]);
        ASSERT_EQ(frame->Windows().size(), 2u);
        for (int32_t kind : {7, 8}) {
            for (PageWindow* window : frame->Windows()) {
                if (window->Kind() == 0) {
                    PostToFrame(kFrameChangeKindBase + kind, window);
                    break;
                }
            }
        }
        for (PageWindow* window : frame->Windows()) {
            auto* accounts = dynamic_cast<AccountWindow*>(window);
            ASSERT_NE(accounts, nullptr) << "kind " << window->Kind();
            (window->Kind() == 7 ? subWindow : mainWindow) = accounts;
        }
        ASSERT_TRUE(subWindow != nullptr && mainWindow != nullptr);
        sink.frame = frame.get();
    }
    void TearDown() override {
        sink.frame = nullptr;
        frame.reset();
        if (kernel) {
            kernel->Reset();
            Pump([] { return false; }, 300);
        }
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }

    void PostToFrame(UINT message, PageWindow* window) {
        PostMessageW(frame->Handle(), message, 0, reinterpret_cast<LPARAM>(window));
        Pump([] { return false; }, 100);
    }
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > limitMs) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        return true;
    }
    // A left click in the middle of a row of the window's list, as the mouse gives it.
    void ClickRow(AccountWindow* window, int row) {
        HWND list = window->List()->Handle();
        SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
        RECT rect = {};
        rect.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect)));
        const LPARAM at = MAKELPARAM(40, (rect.top + rect.bottom) / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        Pump([] { return false; }, 150);
    }
    std::wstring Cell(AccountWindow* window, int item, int column) {
        return window->List()->CellText(window->Table().RowOfItem(item), column);
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    ForwardingSink sink;
    std::unique_ptr<TradingKernel> kernel;
    TradingKernel* kernelPointer = nullptr;
    WindowKindTable kinds;
    DiskPageStore store;
    RecordingParent parent;
    std::unique_ptr<PageFrame> frame;
    AccountWindow* subWindow = nullptr;
    AccountWindow* mainWindow = nullptr;
};

TEST_F(AccountWindows, EverySubAccountWithTheServicesFunds) {
    const RecordList<AccountNode*>& accounts = kernel->subAccounts;
    ASSERT_GT(accounts.Size(), 0);
    SkinList& list = *subWindow->List();
    ASSERT_EQ(list.RowCount(), accounts.Size() + 1);
    double equities = 0;
    for (int i = 0; i < accounts.Size(); ++i) {
        const AccountNode& node = *accounts[i];
        SCOPED_TRACE(node.id);
        EXPECT_EQ(Cell(subWindow, i, 1), std::to_wstring(node.id));
        EXPECT_EQ(Cell(subWindow, i, 2), WideFromGbk(std::string(node.name)));
        EXPECT_EQ(Cell(subWindow, i, 4), Money(node.funds.equity));
        EXPECT_EQ(Cell(subWindow, i, 8), Money(node.funds.available));
        EXPECT_EQ(Cell(subWindow, i, 11), Money(node.funds.margin + node.funds.margin2));
        EXPECT_EQ(Cell(subWindow, i, 20), WideFromGbk(std::string(node.remark)));
        equities += node.funds.equity;
    }
    // The demo desk's first sub-account carries a remark.
    EXPECT_EQ(Cell(subWindow, 0, 20), L"重点关注");
    const int totals = subWindow->Table().TotalsRow();
    EXPECT_EQ(totals, accounts.Size());  // sorted by number: totals last
    EXPECT_EQ(list.CellText(totals, 0), L"总计");
    EXPECT_EQ(list.CellText(totals, 4), Money(equities));
    EXPECT_EQ(mainWindow->List()->RowCount(), kernel->mainAccounts.Size() + 1);
    // One tab naming each window, selected, above the list.
    ASSERT_EQ(subWindow->Tabs().Count(), 1);
    EXPECT_STREQ(subWindow->Tabs().Caption(0), L"子账号");
    EXPECT_EQ(subWindow->Tabs().Selected(), 0);
    ASSERT_EQ(mainWindow->Tabs().Count(), 1);
    EXPECT_STREQ(mainWindow->Tabs().Caption(0), L"主账号");
    RECT tabs = {}, listRect = {};
    GetWindowRect(subWindow->Tabs().Handle(), &tabs);
    GetWindowRect(list.Handle(), &listRect);
    EXPECT_EQ(tabs.bottom, listRect.top);

    // The export holds the rows shown, in the order shown.
    const std::string csv = list.CsvBytes();
    std::string expected;
    for (int column = 0; column < list.ColumnCount(); ++column) {
        expected += (column ? "," : "") + GbkFromWide(list.Caption(column));
    }
    expected += "\r\n";
    for (int row = 0; row < list.RowCount(); ++row) {
        for (int column = 0; column < list.ColumnCount(); ++column) {
            expected += (column ? "," : "") + GbkFromWide(list.CellText(row, column));
        }
        expected += "\r\n";
    }
    EXPECT_EQ(csv.substr(0, expected.size()), expected);
}

namespace {

// The save dialog of the export, answered from a timer inside its modal loop:
// the proposed file name is kept, the file to write is typed in.
struct SaveDialogAnswer {
    std::wstring proposed;
    std::wstring path;
    bool answered = false;
};
SaveDialogAnswer saveAnswer;

void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"#32770", L"选择输出文件");
    if (dialog == nullptr || saveAnswer.answered) {
        return;
    }
    HWND name = GetDlgItem(dialog, 0x47c);  // cmb13, the file name of an explorer dialog
    if (name == nullptr) {
        name = GetDlgItem(dialog, 0x480);  // edt1
    }
    if (name == nullptr) {
        return;
    }
    wchar_t text[MAX_PATH] = {};
    GetWindowTextW(name, text, MAX_PATH);
    saveAnswer.proposed = text;
    saveAnswer.answered = true;
    KillTimer(nullptr, timer);
    SetWindowTextW(name, saveAnswer.path.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace

TEST_F(AccountWindows, TheExportProposesTheTradingDayAndWritesTheRowsShown) {
    const int tradeDate = kernel->Bridge().GetTradeDate(nullptr);
    ASSERT_GT(tradeDate, 20000000);
    const std::string file = dir.File("export-sub.csv");
    saveAnswer = SaveDialogAnswer();
    saveAnswer.path = WideFromGbk(file);
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerSaveDialog);
    subWindow->OnContextCommand(subWindow->List()->Handle(), 42);  // 导出数据: runs the dialog
    KillTimer(nullptr, timer);
    ASSERT_TRUE(saveAnswer.answered);
    EXPECT_EQ(saveAnswer.proposed, L"子账号_" + std::to_wstring(tradeDate) + L".csv");
    std::FILE* written = std::fopen(file.c_str(), "rb");
    ASSERT_NE(written, nullptr);
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, written)) > 0;) {
        bytes.append(buffer, n);
    }
    std::fclose(written);
    EXPECT_EQ(bytes, subWindow->List()->CsvBytes());
}

TEST_F(AccountWindows, RowClicksChooseTheKernelsAccount) {
    const int row = subWindow->Table().RowOfItem(2);
    ClickRow(subWindow, row);
    ASSERT_EQ(kernel->selectedAccount, kernel->subAccounts[2]);
    ClickRow(subWindow, subWindow->Table().TotalsRow());
    EXPECT_EQ(kernel->selectedAccount, nullptr);
    ClickRow(mainWindow, mainWindow->Table().RowOfItem(0));
    EXPECT_EQ(kernel->selectedAccount, kernel->mainAccounts[0]);
    // Another list asks for a sub-account by its number.
    frame->Forward(kNotifySelectSubAccount, 0, kernel->subAccounts[1]->id);
    Pump([] { return false; }, 100);
    EXPECT_EQ(kernel->selectedAccount, kernel->subAccounts[1]);
}

// A contract of the account's table that has a quote with limits in the
// desk's table (quotes live in the first sub-account's), a commission rate
// (else a fill is charged nothing) and a margin at the upper limit the
// account's funds cover (else the service refuses the order).
struct BuyableContract {
    const ContractRecord* quoted = nullptr;
    const ContractRecord* own = nullptr;
};

BuyableContract FindBuyableContract(const AccountNode& desk, const AccountNode& node) {
    for (int i = 0; i < desk.contractCount; ++i) {
        const ContractRecord& k = desk.contracts[i];
        if (k.productClass == '3' || k.secondClass == '1' ||
            k.quote.upperLimit <= k.quote.lowerLimit || k.quote.lowerLimit <= 0) {
            continue;
        }
        const ContractRecord* own = FindContract(node, k.instrument);
        if (own == nullptr) {
            continue;
        }
        const CommissionBlock& rate = own->commission;
        const RateBlock& margin = own->accountMargins[0];
        const double lotValue = k.quote.upperLimit / 1000.0 * own->volumeMultiple;
        const double marginNeed = lotValue * margin.longByMoney + margin.longPerLot;
        if ((rate.openByMoney > 0 || rate.openPerLot > 0) && marginNeed > 0 &&
            marginNeed * 2 < node.funds.available) {
            return {&k, own};
        }
    }
    return {};
}

TEST_F(AccountWindows, ATradeChangesItsRowAndTotalsAndTheRowWaitsForTheTick) {
    subWindow->SortBy(4);  // equity, largest first
    ASSERT_TRUE(subWindow->Table().SortDescending());
    // The sub-account with the smallest equity that can buy a lot: the fill's
    // commission moves it no further down, but a large loss would; the row
    // must stay where it is.
    int item = -1;
    BuyableContract contract;
    for (int r = subWindow->Table().TotalsRow() - 1; r >= 0 && contract.own == nullptr; --r) {
        item = subWindow->Table().ItemOf(r);
        contract = FindBuyableContract(*kernel->subAccounts[0], *kernel->subAccounts[item]);
    }
    ASSERT_NE(nullptr, contract.own) << "no sub-account can buy a lot of a rated contract";
    const ContractRecord* quoted = contract.quoted;
    const ContractRecord* own = contract.own;
    AccountNode* node = kernel->subAccounts[item];
    const int row = subWindow->Table().RowOfItem(item);
    const std::wstring before = Cell(subWindow, item, 12);
    const std::wstring totalsBefore =
        subWindow->List()->CellText(subWindow->Table().TotalsRow(), 12);

    int number = 0;
    char text[BRIDGE_TEXT_SIZE] = {};
    ASSERT_EQ(0, kernel->Bridge().OrderInsert(node->id, own->instrument, own,
                                              quoted->quote.upperLimit / 1000.0, 1, '0', '0', '1',
                                              '2', &number, text))
        << text;
    ASSERT_TRUE(Pump([&] { return Cell(subWindow, item, 12) != before; }, 10000))
        << "the commission cell never changed";
    EXPECT_NE(subWindow->List()->CellText(subWindow->Table().TotalsRow(), 12), totalsBefore);
    EXPECT_EQ(subWindow->Table().RowOfItem(item), row);  // not moved before the tick
    EXPECT_EQ(Cell(subWindow, item, 4), Money(node->funds.equity));
    // The service copies the fill to the main account that carries it; the
    // main-account window shows the kernel's figures for it, whatever they are.
    auto mainCommissions = [&] {
        double sum = 0;
        for (AccountNode* account : kernel->mainAccounts) {
            sum += account->funds.commission;
        }
        return Money(sum);
    };
    EXPECT_TRUE(Pump(
        [&] {
            return mainWindow->List()->CellText(mainWindow->Table().TotalsRow(), 12) ==
                   mainCommissions();
        },
        5000))
        << "main totals "
        << GbkFromWide(mainWindow->List()->CellText(mainWindow->Table().TotalsRow(), 12))
        << " against the kernel's " << GbkFromWide(mainCommissions());
}

TEST_F(AccountWindows, EachWindowIgnoresTheOthersFundsNotifications) {
    kernel->subAccounts[0]->funds.equity += 1000;
    kernel->mainAccounts[0]->funds.equity += 500;
    const std::wstring sub = Cell(subWindow, 0, 4);
    const std::wstring main = Cell(mainWindow, 0, 4);
    frame->Forward(kNotifyMainAccount, 0, 0);
    EXPECT_EQ(Cell(subWindow, 0, 4), sub);
    EXPECT_EQ(Cell(mainWindow, 0, 4), Money(kernel->mainAccounts[0]->funds.equity));
    frame->Forward(kNotifySubAccount, 0, 0);
    EXPECT_EQ(Cell(subWindow, 0, 4), Money(kernel->subAccounts[0]->funds.equity));
    EXPECT_NE(Cell(subWindow, 0, 4), sub);
    // The clock re-sorts on multiples of ten seconds only.
    subWindow->SortBy(4);
    const int top = subWindow->Table().ItemOf(0);
    kernel->subAccounts[top == 0 ? 1 : 0]->funds.equity += 1e9;
    frame->Forward(kNotifySubAccount, top == 0 ? 1 : 0, 0);
    frame->Forward(kNotifyExchangeClock, 0, 93001);
    EXPECT_EQ(subWindow->Table().ItemOf(0), top);
    frame->Forward(kNotifyExchangeClock, 0, 93010);
    EXPECT_EQ(subWindow->Table().ItemOf(0), top == 0 ? 1 : 0);
}

}  // namespace

namespace {

// The sort column's cells in the green tints while ascending, the red ones
// while descending, by row parity; other cells in the plain row colours.
TEST_F(AccountWindows, TheSortColumnIsTinted) {
    SkinList& list = *subWindow->List();
    HWND handle = list.Handle();
    SetFocus(nullptr);
    const SkinColours& colours = CurrentSkin().colours;
    auto probe = [&](int row, int column) {
        RECT cell = {};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(handle, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        Rendering rendering(handle);
        // Near the left edge of the cell, where right-aligned numbers leave space.
        return rendering.Pixel(cell.left + 2, cell.bottom - 2);
    };
    ClickRow(subWindow, subWindow->Table().TotalsRow());  // nothing selected
    EXPECT_EQ(probe(0, 4), colours.listRow0);
    subWindow->SortBy(4);  // descending first
    EXPECT_EQ(probe(0, 4), colours.listRow0RedB);
    EXPECT_EQ(probe(1, 4), colours.listRow1RedB);
    EXPECT_EQ(probe(1, 2), colours.listRow1);
    subWindow->SortBy(4);
    EXPECT_EQ(probe(0, 4), colours.listRow0GreenB);
    EXPECT_EQ(probe(1, 4), colours.listRow1GreenB);
}

}  // namespace

namespace {

// A cut-off cell shows its whole text in the tip while the mouse is over it;
// a cell whose text fits shows none.
TEST_F(AccountWindows, ACutOffCellShowsItsTextInTheTip) {
    HWND list = subWindow->List()->Handle();
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, 24);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 4, 160);
    Pump([] { return false; }, 50);
    auto hover = [&](int row, int column) {
        RECT cell = {};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        PostMessageW(list, WM_MOUSEMOVE, 0,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        Pump([] { return false; }, 100);
    };
    hover(1, 2);
    ASSERT_TRUE(AccountWindow::CellTip().Visible());
    EXPECT_EQ(AccountWindow::CellTip().Text(), subWindow->List()->CellText(1, 2));
    hover(1, 4);
    EXPECT_FALSE(AccountWindow::CellTip().Visible());
}

}  // namespace
