// The batch window "批量任务" over the kernel with a scripted bridge: it opens
// modally when an order needs tasks, runs them, closes by itself when all
// ended well, and after a failure keeps its log with the button "确定".
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "windows/BatchTaskWindow.h"

namespace {

// Counts OrderInsert calls. ScriptedInsert tests the count before raising it, and SetUp resets it
// for each test.
int g_inserts = 0;
bool g_refuseFirst = false;

// When g_refuseFirst is set, the first call fails with -1 and the GBK text "资金不足". Otherwise it
// returns order number 700 plus the count, so the second call gives 702, as the log line "委托号-702"
// expects.
int QOR_BRIDGE_CALL ScriptedInsert(int, const char*, const ContractRecord*, double, int, char, char,
                                   char, char, int* orderNumber, char* text) {
    if (g_inserts++ == 0 && g_refuseFirst) {
        std::snprintf(text, BRIDGE_TEXT_SIZE, "%s", ToGbk(L"资金不足").c_str());
        return -1;
    }
    *orderNumber = 700 + g_inserts;
    return 0;
}

// What the window showed when the test looked, before pressing its button.
struct Seen {
    bool found = false;
    std::wstring log;
    std::wstring button;
};
Seen g_seen;

// The buffer holds the length plus a terminator, which is dropped afterwards.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

// Used only for gtest messages. Three bytes per UTF-16 unit is enough, and a failed conversion
// yields an empty string.
std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      &bytes[0], static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

// Runs inside the modal window's message loop and waits for a "批量任务" window of this thread. It
// kills its timer first so it acts once, reads the log and the button, then posts the button press
// so the modal loop ends and PlaceOrder can return.
void CALLBACK LookAndPress(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(nullptr, L"批量任务");
    if (window == nullptr || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        return;
    }
    KillTimer(nullptr, timer);
    g_seen.found = true;
    g_seen.log = TextOf(GetDlgItem(window, kBatchLogId));
    g_seen.button = TextOf(GetDlgItem(window, kBatchButtonId));
    PostMessageW(window, WM_COMMAND, kBatchButtonId, 0);
}

// Confirms every prompt and collects error texts instead of showing them.
class AnswerYes : public OrderPrompt {
  public:
    bool Confirm(const std::wstring&) override { return true; }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    std::vector<std::wstring> errors;
};

class BatchWindowTest : public ::testing::Test {
  protected:
    // The account has two short positions (direction '2') of 2 lots each, one per date kind.
    // Selling 5 therefore splits into a close-today of 2, a close of 2 and an open of 1.
    // NoConfirm=1 in the user settings file is loaded before the desk is installed.
    void SetUp() override {
        g_inserts = 0;
        g_refuseFirst = false;
        g_seen = Seen{};
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        api.ProcessCloseToday = [](const ContractRecord*) { return 1; };
        api.OrderInsert = ScriptedInsert;
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        env.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        CreateDirectoryA((dir.Path() + "8001").c_str(), nullptr);
        WriteTextFile(dir.File("8001\\qoradmin.ini"), "[param]\r\nNoConfirm=1\r\n");
        kernel->LoadUserSettings();
        AccountNode* node = new AccountNode;
        node->id = 1001;
        // Room for two contracts but only one counted, and the index is built over that one.
        node->contracts.reset(new ContractRecord[2]());
        node->contractCount = 1;
        ContractRecord& c = node->contracts[0];
        std::snprintf(c.exchange, sizeof c.exchange, "SHFE");
        std::snprintf(c.instrument, sizeof c.instrument, "cu2601");
        c.volumeMultiple = 5;
        c.priceTick = 10;
        c.quote.last = 60000 * 1000;
        node->contractIndex.Build(node->contracts.get(), node->contractCount);
        for (char dateKind : {'\2', '\1'}) {
            PositionRecord position{};
            std::snprintf(position.instrument, sizeof position.instrument, "cu2601");
            position.direction = '2';
            position.hedge = '1';
            position.dateKind = dateKind;
            position.volume = 2;
            node->positions.Append(position);
        }
        node->index = kernel->subAccounts.Append(node);
        desk = std::make_unique<OrderDesk>(*kernel, prompt);
        desk->Install();
        UseBatchTaskWindow(*desk, nullptr);
    }
    // Kills the timer in case it never found the window.
    void TearDown() override { KillTimer(nullptr, timer); }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    AnswerYes prompt;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<OrderDesk> desk;
    UINT_PTR timer = 0;
};

}  // namespace

// The timer fires only if the window is still open after 2 seconds. Because the window closes by
// itself, nothing is seen, all three parts (2, 2 and 1 lots) are inserted, and no task is left.
TEST_F(BatchWindowTest, ClosesByItselfWhenEveryTaskEnded) {
    timer = SetTimer(nullptr, 0, 2000, LookAndPress);  // only if it stayed open
    EXPECT_EQ(desk->PlaceOrder(kernel->subAccounts[0], "cu2601", '1', 'a', L"60000", 5, '1'), 1);
    EXPECT_EQ(g_inserts, 3);
    EXPECT_FALSE(g_seen.found);
    EXPECT_TRUE(desk->Tasks().Tasks().empty());
}

TEST_F(BatchWindowTest, AfterAFailureTheLogStaysWithTheButtonOk) {
    g_refuseFirst = true;
    // After a failure the window stays open, so the 300 ms timer finds it and presses "确定".
    timer = SetTimer(nullptr, 0, 300, LookAndPress);
    EXPECT_EQ(desk->PlaceOrder(kernel->subAccounts[0], "cu2601", '1', 'a', L"60000", 5, '1'), 1);
    ASSERT_TRUE(g_seen.found);
    EXPECT_EQ(g_seen.button, L"确定");
    // Every line starts on its own line with its time.
    EXPECT_EQ(g_seen.log.rfind(L"\r\n\r\n<", 0), 0u) << g_seen.log.substr(0, 40);
    const std::wstring expected[] = {
        L"> 自动拆单。",
        L"> 自动下单: cu2601 卖出 平今 2手 价格: 60000.000，投。",
        L"> 错误: 下单出错，任务无法完成。资金不足",
        L"> 由于前置任务未能完成，[自动拆单]已被撤销。",
        L"> 自动下单: cu2601 卖出 平仓 2手 价格: 60000.000，投。",
        L"> 下单完毕，委托号-702。",
        L"> 所有任务均已结束，其中 1 个任务失败。",
    };
    // Each search starts where the previous line was found, so the lines must appear in this
    // order.
    size_t from = 0;
    for (const std::wstring& line : expected) {
        const size_t at = g_seen.log.find(line, from);
        ASSERT_NE(at, std::wstring::npos) << Utf8(line) << "\nin\n" << Utf8(g_seen.log);
        from = at;
    }
    // The refused close-today counts as one call and the close as the second (702). The open part
    // is cancelled without an insert.
    EXPECT_EQ(g_inserts, 2);  // the open part depended on the failed one
}
