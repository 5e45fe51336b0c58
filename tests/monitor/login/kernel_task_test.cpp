// The task engine through the kernel with the real tradebridge.dll against
// the simulator, steered through its administration port: a chasing order
// whose quote moves away is cancelled after its time-out and entered again at
// the new price until it trades; a continuous close first cancels the
// pending close orders; and the batch window itself, whose continuous close
// fails when the service refuses the cancel, with the dependent close removed.
// The batch lines and the trade log's records word for word.
// Run by tests/support/with_tradesim.sh with --control (QOR_TRADESIM_CONTROL).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "SimulatorSteering.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"
#include "windows/BatchTaskWindow.h"

namespace {

class AnswerYes : public OrderPrompt {
  public:
    bool Confirm(const std::wstring& text) override {
        questions.push_back(text);
        return true;
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    std::vector<std::wstring> questions;
    std::vector<std::wstring> errors;
};

// The batch window's lines as the engine gives them (the window adds the time).
class RecordedBatchLog : public BatchLog {
  public:
    void AddLine(const std::wstring& text) override { lines.push_back(text); }
    void TasksEnded(bool close) override { ended.push_back(close); }
    std::vector<std::wstring> lines;
    std::vector<bool> ended;
};

std::string Utf8(const std::wstring& text) {
    std::string bytes(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      &bytes[0], static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

// What the batch window showed once its button read "确定"; it is then pressed.
struct WindowSeen {
    bool found = false;
    std::wstring log;
};
WindowSeen g_window;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

void CALLBACK ReadWhenEnded(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(nullptr, L"批量任务");
    if (window == nullptr || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() ||
        TextOf(GetDlgItem(window, kBatchButtonId)) != L"确定") {
        return;
    }
    KillTimer(nullptr, timer);
    g_window.found = true;
    g_window.log = TextOf(GetDlgItem(window, kBatchLogId));
    PostMessageW(window, WM_COMMAND, kBatchButtonId, 0);
}

// The lines of the window's log without their time stamps ("<...> ").
std::vector<std::string> WindowLines(const std::wstring& log) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= log.size()) {
        size_t end = log.find(L"\r\n", from);
        if (end == std::wstring::npos)
            end = log.size();
        std::wstring line = log.substr(from, end - from);
        const size_t stamp = line.find(L"> ");
        if (!line.empty() && line[0] == L'<' && stamp != std::wstring::npos)
            line = line.substr(stamp + 2);
        lines.push_back(Utf8(line));
        from = end + 2;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class KernelTasks : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        const char* control = std::getenv("QOR_TRADESIM_CONTROL");
        ASSERT_TRUE(port != nullptr && control != nullptr && control[0] != '\0')
            << "run through tests/support/with_tradesim.sh with --control";
        ASSERT_TRUE(simulator.Connect(std::atoi(control)));
        ASSERT_TRUE(WriteSimulatorServers(dir));
        // Chasing: three seconds, then the rest again at the new price; pending
        // close orders in the way are cancelled first.
        WriteTextFile(
            dir.File("8001\\qoradmin.ini"),
            "[param]\r\nNoConfirm=1\r\nTimeOutM=3\r\nReInputOrderM=1\r\nAutoCancel=1\r\n");
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        ASSERT_TRUE(LogInAsAdministrator(*kernel, sink, dir, 60000));
        ASSERT_TRUE(sink.WithCode(1).empty());
        ASSERT_EQ(3, kernel->Settings().timeOutM);
        desk = std::make_unique<OrderDesk>(*kernel, prompt);
        desk->Install();
        desk->SetBatchLog(&batch);
        char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
        ASSERT_GT(kernel->Bridge().GetTradeDate(tradeDate), 20000000);
        logPath = dir.Path() + "8001\\tradelog\\" + tradeDate + ".qhl";
    }
    void TearDown() override {
        desk.reset();
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        return PumpMessagesUntil(done, limitMs);
    }
    // Quotes of the instrument polled by the bridge from now on.
    void Subscribe(const char* instrument, const char* exchange) {
        SubscriptionEntry entry{};
        std::snprintf(entry.instrument, sizeof entry.instrument, "%s", instrument);
        std::snprintf(entry.exchange, sizeof entry.exchange, "%s", exchange);
        ASSERT_EQ(1, kernel->Bridge().SubscribeQuote(&entry, 1));
    }
    // The desk's view of the best bid reached price.
    bool SeesBid(const char* instrument, int price) {
        return Pump(
            [&] {
                const ContractRecord* c = FindContract(*kernel->subAccounts[0], instrument);
                return c != nullptr && c->quote.bids[0].price == price * 1000;
            },
            10000);
    }
    // The task engine's records (codes 3011 to 3015) written since the test began.
    std::vector<std::string> TaskRecords() {
        std::vector<std::string> lines;
        std::vector<std::string> records;
        EXPECT_TRUE(ReadTradeLog(logPath, &lines));
        for (size_t i = logStart; i < lines.size(); ++i) {
            const int code = std::atoi(lines[i].c_str());
            if (code >= 3011 && code <= 3015)
                records.push_back(lines[i]);
        }
        return records;
    }
    // Two lots bought today at the ask, and a sell to close them today
    // queued above the market: its order number.
    int HoldTwoLotsWithAPendingClose(AccountNode* account) {
        EXPECT_EQ("ok", simulator.Command("quote rb2510 3040 3041 3041"));
        EXPECT_TRUE(SeesBid("rb2510", 3040));
        EXPECT_EQ(1, desk->PlaceOrder(account, "rb2510", '0', '0', L"3041", 2, '1'));
        EXPECT_TRUE(
            Pump([&] { return CountClosable(*account, "rb2510", '1', '1').todayAvailable == 2; },
                 10000));
        const int before = account->orders.Size();
        EXPECT_EQ(1, desk->PlaceOrder(account, "rb2510", '1', '3', L"3050", 2, '1'));
        EXPECT_TRUE(Pump(
            [&] {
                return account->orders.Size() > before &&
                       CountClosable(*account, "rb2510", '1', '1').todayAvailable == 0;
            },
            10000));
        EXPECT_TRUE(prompt.errors.empty());
        return account->orders.Size() > before ? account->orders[before].orderNumber : 0;
    }
    void MarkLogStart() {
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTradeLog(logPath, &lines));
        logStart = lines.size();
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    AnswerYes prompt;
    RecordedBatchLog batch;
    SimulatorControl simulator;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<OrderDesk> desk;
    std::string logPath;
    size_t logStart = 0;
};

}  // namespace

TEST_F(KernelTasks, AChasingOrderFollowsTheQuoteUntilItTrades) {
    ASSERT_FALSE(kernel->subAccounts.Empty());
    AccountNode* account = kernel->subAccounts[0];
    ASSERT_NE(nullptr, FindContract(*account, "rb2510"));
    Subscribe("rb2510", "SHFE");
    ASSERT_EQ("ok", simulator.Command("quote rb2510 3040 3041 3041"));
    ASSERT_TRUE(SeesBid("rb2510", 3040));
    MarkLogStart();
    const int before = account->orders.Size();

    // A buy at the queue price: one task that chases.
    ASSERT_EQ(1, desk->PlaceOrder(account, "rb2510", '0', '0', L"挂单价", 1, '1'));
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_TRUE(prompt.errors.empty());
    ASSERT_EQ(1u, desk->Tasks().Tasks().size());
    const int sequence = desk->Tasks().Tasks()[0].sequence;
    const int first = desk->Tasks().Tasks()[0].orderNumber;
    ASSERT_GT(first, 0);
    ASSERT_TRUE(Pump([&] { return account->orders.Size() > before; }, 10000));

    // The market moves away before the time-out: the order is cancelled and
    // the rest entered again at the new queue price.
    ASSERT_EQ("ok", simulator.Command("quote rb2510 3043 3044 3044"));
    ASSERT_TRUE(SeesBid("rb2510", 3043));
    int second = 0;
    ASSERT_TRUE(Pump(
        [&] {
            const auto& tasks = desk->Tasks().Tasks();
            second = tasks.empty() ? 0 : tasks[0].orderNumber;
            return second != 0 && second != first;
        },
        15000))
        << Utf8(batch.lines.empty() ? L"" : batch.lines.back());
    // Sellers come down to it: it trades and the task ends.
    ASSERT_EQ("ok", simulator.Command("quote rb2510 3042 3043 3043"));
    ASSERT_TRUE(Pump([&] { return desk->Tasks().Tasks().empty(); }, 15000));
    ASSERT_EQ(std::vector<bool>{true}, batch.ended);

    std::vector<std::string> lines;
    for (const std::wstring& line : batch.lines)
        lines.push_back(Utf8(line));
    const std::string n1 = std::to_string(first);
    const std::string n2 = std::to_string(second);
    const std::vector<std::string> expectedLines = {
        "",
        "手动下单。",
        "自动下单: rb2510 买入 开仓 1手 价格: 3040.000，投。",
        "下单完毕，委托号-" + n1 + "。",
        "3 秒内未全部成交，撤单。",
        "委托 " + n1 + " 撤单成功。",
        "",
        "手动下单。",
        "自动下单: rb2510 买入 开仓 1手 价格: 3043.000，投。",
        "下单完毕，委托号-" + n2 + "。",
        "委托 " + n2 + " 已全部成交。",
    };
    EXPECT_EQ(Joined(expectedLines), Joined(lines));

    const std::string s = std::to_string(sequence);
    const std::vector<std::string> expectedRecords = {
        "3015\t" + s + "|0|0|手动下单",
        "3011\trb2510|0|0|1|3040.000|1|自动",
        "3012\t0|" + n1,
        "3015\t" + s + "|0|0|3秒内未全部成交，撤单",
        "3013\t" + n1 + "|自动",
        "3015\t" + s + "|0|0|撤单成功",
        "3015\t" + s + "|0|0|手动下单",
        "3011\trb2510|0|0|1|3043.000|1|自动",
        "3012\t0|" + n2,
        "3015\t" + s + "|0|0|全部成交",
        "3015\t0||0|所有任务均已结束",
    };
    EXPECT_EQ(Joined(expectedRecords), Joined(TaskRecords()));

    // The first order ended cancelled, the second traded at its own price.
    const OrderRecord* cancelled = nullptr;
    const OrderRecord* traded = nullptr;
    for (const OrderRecord& order : account->orders) {
        if (order.orderNumber == first)
            cancelled = &order;
        if (order.orderNumber == second)
            traded = &order;
    }
    ASSERT_TRUE(cancelled != nullptr && traded != nullptr);
    EXPECT_EQ('5', cancelled->orderStatus);
    EXPECT_EQ('0', traded->orderStatus);
    EXPECT_EQ(1, traded->tradedVolume);
}

TEST_F(KernelTasks, AContinuousCloseCancelsThePendingCloseFirst) {
    ASSERT_GE(kernel->subAccounts.Size(), 2);
    AccountNode* account = kernel->subAccounts[1];
    ASSERT_NE(nullptr, FindContract(*account, "rb2510"));
    Subscribe("rb2510", "SHFE");
    const int pending = HoldTwoLotsWithAPendingClose(account);
    ASSERT_GT(pending, 0);
    MarkLogStart();

    // Selling the two lots again at the bid: the pending close is in the way.
    ASSERT_EQ(1, desk->PlaceOrder(account, "rb2510", '1', '3', L"3040", 2, '1'));
    ASSERT_TRUE(Pump([&] { return desk->Tasks().Tasks().empty(); }, 15000));
    ASSERT_EQ(std::vector<bool>{true}, batch.ended);
    ASSERT_TRUE(Pump(
        [&] {
            const ClosableVolumes left = CountClosable(*account, "rb2510", '1', '1');
            return left.todayTotal + left.historyTotal == 0;
        },
        10000));
    const OrderRecord& close = account->orders[account->orders.Size() - 1];
    const std::string n0 = std::to_string(pending);
    const std::string n1 = std::to_string(close.orderNumber);
    EXPECT_EQ('3', close.offset);

    std::vector<std::string> lines;
    for (const std::wstring& line : batch.lines)
        lines.push_back(Utf8(line));
    const std::vector<std::string> expectedLines = {
        "",
        "连续平仓，撤销委托 " + n0 + "。",
        "委托 " + n0 + " 撤单成功，任务完成。",
        "",
        "连续平仓。",
        "自动下单: rb2510 卖出 平今 2手 价格: 3040.000，投。",
        "下单完毕，委托号-" + n1 + "。",
    };
    EXPECT_EQ(Joined(expectedLines), Joined(lines));
    const std::vector<std::string> records = TaskRecords();
    ASSERT_FALSE(records.empty());
    const std::string s1 = records[0].substr(5, records[0].find('|') - 5);
    const std::string s2 = std::to_string(std::atoi(s1.c_str()) + 1);
    const std::vector<std::string> expectedRecords = {
        "3015\t" + s1 + "|4|0|连续平仓，撤销委托 " + n0,
        "3013\t" + n0 + "|自动",
        "3015\t" + s1 + "|4|0|撤单成功",
        "3015\t" + s2 + "|0|0|连续平仓，下单数量2，可用数量2",
        "3015\t" + s2 + "|0|0|连续平仓",
        "3011\trb2510|1|3|1|3040.000|2|自动",
        "3012\t0|" + n1,
        "3015\t0||0|所有任务均已结束",
    };
    EXPECT_EQ(Joined(expectedRecords), Joined(records));
}

TEST_F(KernelTasks, TheBatchWindowShowsARefusedCancelAndTheRemovedClose) {
    ASSERT_GE(kernel->subAccounts.Size(), 3);
    AccountNode* account = kernel->subAccounts[2];
    ASSERT_NE(nullptr, FindContract(*account, "rb2510"));
    Subscribe("rb2510", "SHFE");
    const int pending = HoldTwoLotsWithAPendingClose(account);
    ASSERT_GT(pending, 0);
    MarkLogStart();
    desk->SetBatchLog(nullptr);
    UseBatchTaskWindow(*desk, nullptr);
    g_window = WindowSeen{};
    ASSERT_EQ("ok", simulator.Command("refusecancel next 1"));

    // Modal until the failure is shown and the test presses "确定".
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, ReadWhenEnded);
    ASSERT_EQ(1, desk->PlaceOrder(account, "rb2510", '1', '3', L"3040", 2, '1'));
    KillTimer(nullptr, timer);
    EXPECT_EQ("ok", simulator.Command("refusecancel off"));
    ASSERT_TRUE(g_window.found);
    EXPECT_TRUE(desk->Tasks().Tasks().empty());

    const std::string n0 = std::to_string(pending);
    const std::vector<std::string> expectedLines = {
        "",
        "",
        "连续平仓，撤销委托 " + n0 + "。",
        "错误: 撤单出错，撤单被拒绝，[连续平仓，撤销委托 " + n0 + "]无法完成。",
        "由于前置任务未能完成，[连续平仓]已被撤销。",
        "",
        "所有任务均已结束，其中 1 个任务失败。",
    };
    EXPECT_EQ(Joined(expectedLines), Joined(WindowLines(g_window.log)));
    const std::vector<std::string> records = TaskRecords();
    ASSERT_FALSE(records.empty());
    const std::string s1 = records[0].substr(5, records[0].find('|') - 5);
    const std::string s2 = std::to_string(std::atoi(s1.c_str()) + 1);
    const std::vector<std::string> expectedRecords = {
        "3015\t" + s1 + "|4|0|连续平仓，撤销委托 " + n0,
        "3013\t" + n0 + "|自动",
        "3014\t1|撤单被拒绝",
        "3015\t" + s1 + "|4|2|撤单出错，撤单被拒绝",
        "3015\t" + s2 + "|0|0|连续平仓",
        "3015\t" + s2 + "|0|2|因前置任务未完成而撤销",
        "3015\t0||1|所有任务均已结束，其中1个任务失败",
    };
    EXPECT_EQ(Joined(expectedRecords), Joined(records));
    // The pending close still stands: nothing was closed.
    EXPECT_EQ(2, CountClosable(*account, "rb2510", '1', '1').todayTotal);
}
