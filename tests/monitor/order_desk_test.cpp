// Order entry through the kernel with a scripted bridge and prompt: orders
// sent at once, close-today replaced where the exchange has none, refusals,
// the order sources file, split orders run by the task engine, and cancel
// rejections claimed by a task.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "kernel/LiveEvents.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"

namespace {

// One recorded OrderInsert call. Its text is what the kernel passed in, captured before a refusal
// overwrites the buffer.
struct InsertCall {
    int account;
    std::string instrument;
    double price;
    int volume;
    char direction;
    char offset;
    char hedge;
    char priceType;
    std::string text;
};

// Shared script for the bridge callbacks, which are plain function pointers and cannot capture
// test state. SetUp resets it before each test.
struct ScriptedBridgeOrders {
    std::vector<InsertCall> inserts;
    std::deque<std::string> refusals;  // the next OrderInsert refuses with this text
    // Accepted inserts get numbers from 701 upward, and the tests look these numbers up in the
    // order sources file.
    int nextOrder = 701;
    std::vector<int> cancels;
    std::vector<std::string> cancelReasons;
    int actionResult = 0;  // what OrderAction answers
};
ScriptedBridgeOrders g_orders;

// Records the call, then either refuses with the next queued text and returns -1, or hands out the
// next order number and returns 0.
int QOR_BRIDGE_CALL ScriptedInsert(int accountId, const char* instrument, const ContractRecord*,
                                   double price, int volume, char direction, char offset,
                                   char hedge, char priceType, int* orderNumber, char* text) {
    g_orders.inserts.push_back(
        {accountId, instrument, price, volume, direction, offset, hedge, priceType, text});
    if (!g_orders.refusals.empty()) {
        std::snprintf(text, BRIDGE_TEXT_SIZE, "%s", g_orders.refusals.front().c_str());
        g_orders.refusals.pop_front();
        return -1;
    }
    *orderNumber = g_orders.nextOrder++;
    return 0;
}

// Records the cancelled order's number and reason and answers with actionResult, which the
// cancel-by-hand test sets to 17 to make the bridge refuse.
int QOR_BRIDGE_CALL ScriptedAction(const OrderRecord* order, const char* reason) {
    g_orders.cancels.push_back(order->orderNumber);
    g_orders.cancelReasons.push_back(reason);
    return g_orders.actionResult;
}

// Answers every confirmation with answer and records questions and errors, so tests can check the
// exact wording.
class ScriptedPrompt : public OrderPrompt {
  public:
    bool Confirm(const std::wstring& text) override {
        questions.push_back(text);
        return answer;
    }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    bool answer = true;
    std::vector<std::wstring> questions;
    std::vector<std::wstring> errors;
};

class OrderDeskTest : public ::testing::Test {
  protected:
    // The steps run in a fixed order. The bridge table is built and patched, including by
    // AdjustBridge, before the kernel is created with it. The user settings file is written after
    // Start but before LoadUserSettings, so a subclass's settings take effect.
    void SetUp() override {
        g_orders = ScriptedBridgeOrders{};
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        // Only contracts on the "SHFE" exchange support close-today, so cu2601 keeps it and m2605
        // does not.
        api.ProcessCloseToday = [](const ContractRecord* contract) {
            return contract != nullptr && std::strcmp(contract->exchange, "SHFE") == 0 ? 1 : 0;
        };
        api.OrderInsert = ScriptedInsert;
        api.OrderAction = ScriptedAction;
        AdjustBridge();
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
        WriteTextFile(dir.File("8001\\qoradmin.ini"), userSettings);
        kernel->LoadUserSettings();
        // Builds sub-account 1001 with room for four contracts, two of them in use, and indexes
        // those two. The node is then selected and the kernel marked loaded, so the desk treats
        // the account as ready.
        AccountNode* node = new AccountNode;
        node->id = 1001;
        node->contracts.reset(new ContractRecord[4]());
        node->contractCount = 2;
        AddContract(node->contracts[0], "DCE", "m2605");
        AddContract(node->contracts[1], "SHFE", "cu2601");
        node->contractIndex.Build(node->contracts.get(), node->contractCount);
        node->index = kernel->subAccounts.Append(node);
        kernel->selectedAccount = node;
        kernel->loaded = 1;
        // The desk is created and installed last, once the account exists.
        desk = std::make_unique<OrderDesk>(*kernel, prompt);
        desk->Install();
    }
    virtual void AdjustBridge() {}
    static void AddContract(ContractRecord& c, const char* exchange, const char* instrument) {
        std::snprintf(c.exchange, sizeof c.exchange, "%s", exchange);
        std::snprintf(c.instrument, sizeof c.instrument, "%s", instrument);
        // Quote prices are set as whole prices times 1000, while the limit tests see 3001 as a
        // plain price.
        c.volumeMultiple = 10;
        c.productClass = '1';
        c.priceTick = 1;
        c.quote.last = 3000 * 1000;
        c.quote.bids[0].price = 2999 * 1000;
        c.quote.asks[0].price = 3001 * 1000;
    }
    // Adds a long position to the first sub-account, with frozen lots held by pending closes. In
    // the split test, dateKind 2 lots are closed with '3' and dateKind 1 lots with '1'.
    void AddLong(const char* instrument, char dateKind, int volume, char hedge = '1',
                 int frozen = 0) {
        PositionRecord position{};
        std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
        position.direction = '2';
        position.hedge = hedge;
        position.dateKind = dateKind;
        position.volume = volume;
        position.frozen = frozen;
        First().positions.Append(position);
    }
    // Returns the source text stored for an order number in the account's scriptorder.ini, or
    // empty when it is absent.
    std::string OrderSource(int number) {
        char value[64] = {};
        GetPrivateProfileStringA("OrderSrc", std::to_string(number).c_str(), "", value,
                                 sizeof value, dir.File("8001\\scriptorder.ini").c_str());
        return value;
    }
    AccountNode& First() { return *kernel->subAccounts[0]; }

    // SetUp writes this to 8001\qoradmin.ini. Subclasses replace it in their constructors, which
    // run before SetUp.
    std::string userSettings = "[param]\r\n";
    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    ScriptedPrompt prompt;
    std::unique_ptr<TradingKernel> kernel;
    std::unique_ptr<OrderDesk> desk;
};

// The operations log's entries as (type, order number or -1 without an order).
std::vector<std::pair<std::wstring, int>> Operations(const TradingKernel& kernel) {
    std::vector<std::pair<std::wstring, int>> entries;
    for (int i = 0; i < kernel.operations.Size(); ++i) {
        const OperationLogEntry& entry = kernel.operations[i];
        entries.emplace_back(WideFromGbk(entry.type),
                             entry.hasOrder ? entry.order.orderNumber : -1);
    }
    return entries;
}

// Orders at the opposite price chase it for 3 seconds.
class ChasingOrderDeskTest : public OrderDeskTest {
  protected:
    ChasingOrderDeskTest() { userSettings = "[param]\r\nTimeOutM=3\r\n"; }
};

// Closes first cancel the pending closes that hold the position.
class AutoCancelOrderDeskTest : public OrderDeskTest {
  protected:
    AutoCancelOrderDeskTest() { userSettings = "[param]\r\nAutoCancel=1\r\n"; }
};

// Set by the max-volume callback, which as a plain function pointer can only report through a
// global.
double g_maxVolumePrice = -1;

// A bridge without the margin-rate query: the order panels ask it for the
// maximum volume.
class NoRateQueryOrderDeskTest : public OrderDeskTest {
  protected:
    // Without QueryMarginRate, RequestOrderLimits takes the maximum-volume path instead of the
    // rate queries.
    void AdjustBridge() override {
        api.QueryMarginRate = nullptr;
        api.QueryMaxOrderVolume = [](int, const char*, const ContractRecord*, double price, char,
                                     char, char) {
            g_maxVolumePrice = price;
            return 0;
        };
    }
};

}  // namespace

// Trace: buy open 2 at "3002" is confirmed once and sent with price type '2' and the 手动下单 text. It
// gets number 701, and that number's source is written. The question text ends with two spaces.
TEST_F(OrderDeskTest, SingleOrderGoesOutAtOnceAndItsSourceIsKept) {
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '0', '0', L"3002", 2, '1'), 1);
    ASSERT_EQ(g_orders.inserts.size(), 1u);
    const InsertCall& call = g_orders.inserts[0];
    EXPECT_EQ(call.account, 1001);
    EXPECT_EQ(call.instrument, "m2605");
    EXPECT_DOUBLE_EQ(call.price, 3002);
    EXPECT_EQ(call.volume, 2);
    EXPECT_EQ(call.offset, '0');
    EXPECT_EQ(call.priceType, '2');
    EXPECT_EQ(call.text, ToGbk(L"手动下单"));
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], L"m2605 买入 开仓 2手 价格: 3002，投，确认吗？  ");
    EXPECT_EQ(OrderSource(701), ToGbk(L"手动下单"));
}

// A declined confirmation sends nothing. A default AccountNode is refused as the main account with
// an error text.
TEST_F(OrderDeskTest, DeclinedOrMainAccountOrdersSendNothing) {
    prompt.answer = false;
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '0', '0', L"3002", 2, '1'), 0);
    AccountNode main;
    EXPECT_EQ(desk->PlaceOrder(&main, "m2605", '0', '0', L"3002", 2, '1'), 0);
    EXPECT_EQ(prompt.errors, std::vector<std::wstring>{L"不允许直接使用主账号下单。  "});
    EXPECT_TRUE(g_orders.inserts.empty());
}

// m2605's exchange has no close-today, so offset '3' goes out as '1', and the 市价 text gives price
// type '1'. cu2601 keeps offset '3'.
TEST_F(OrderDeskTest, CloseTodayBecomesCloseWhereTheExchangeHasNone) {
    AddLong("m2605", 2, 3);
    AddLong("cu2601", 2, 3);
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '1', '3', L"市价", 1, '1'), 1);
    EXPECT_EQ(desk->PlaceOrder(&First(), "cu2601", '1', '3', L"3000", 1, '1'), 1);
    ASSERT_EQ(g_orders.inserts.size(), 2u);
    EXPECT_EQ(g_orders.inserts[0].offset, '1');
    EXPECT_EQ(g_orders.inserts[0].priceType, '1');
    EXPECT_EQ(g_orders.inserts[1].offset, '3');
}

// A close refusal is shown without its "Server message" part and with a hint added; an open
// refusal is shown as is. Refused orders get no number, so no source is written.
TEST_F(OrderDeskTest, RefusalIsShownWithTheHintForClosesOnly) {
    g_orders.refusals.push_back(ToGbk(L"仓位不足Server message: 30"));
    g_orders.refusals.push_back(ToGbk(L"资金不足"));
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '1', '1', L"3000", 1, '1'), 0);
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '0', '0', L"3000", 1, '1'), 0);
    ASSERT_EQ(prompt.errors.size(), 2u);
    EXPECT_EQ(prompt.errors[0].rfind(L"仓位不足\r\n\r\n\r\n提示：", 0), 0u);
    EXPECT_EQ(prompt.errors[1], L"资金不足");
    EXPECT_TRUE(OrderSource(701).empty());
}

// Offset 'a' splits 10 sold lots into 3 today lots closed with '3', 4 older lots closed with '1',
// and 3 new lots opened. One question lists all three parts. Each part carries the 自动拆单 text, but
// its source stays 手动下单, and no task remains afterwards.
TEST_F(OrderDeskTest, AutomaticOrderIsPlacedAsThreeTasks) {
    AddLong("cu2601", 2, 3);
    AddLong("cu2601", 1, 4);
    EXPECT_EQ(desk->PlaceOrder(&First(), "cu2601", '1', 'a', L"3000", 10, '1'), 1);
    ASSERT_EQ(g_orders.inserts.size(), 3u);
    const char offsets[] = {'3', '1', '0'};
    const int volumes[] = {3, 4, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_orders.inserts[i].offset, offsets[i]);
        EXPECT_EQ(g_orders.inserts[i].volume, volumes[i]);
        EXPECT_EQ(g_orders.inserts[i].text, ToGbk(L"自动拆单"));
        EXPECT_EQ(OrderSource(701 + i), ToGbk(L"手动下单"));
    }
    EXPECT_EQ(prompt.questions[0], L"cu2601 卖平今3手 卖平4手 卖开3手 价格: 3000，投，确认吗？  ");
    EXPECT_TRUE(desk->Tasks().Tasks().empty());
}

// With TimeOutM=3, an opposite-price order stays as a task. A cancel rejection for 701 arrives as
// a bridge event message, and the task takes it, so no message box reaches the sink.
TEST_F(ChasingOrderDeskTest, TaskClaimsTheRejectionOfACancelOfATradedOrder) {
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '0', '0', L"对手价", 2, '1'), 1);
    ASSERT_EQ(g_orders.inserts.size(), 1u);
    EXPECT_EQ(g_orders.inserts[0].text, ToGbk(L"手动下单"));
    ASSERT_EQ(desk->Tasks().Tasks().size(), 1u);
    CancelRejectEvent rejection{};
    rejection.orderNumber = 701;
    std::snprintf(rejection.text, sizeof rejection.text, "%s",
                  ToGbk(L"委托已全部成交，不可撤单").c_str());
    sink.Clear();
    // SendMessageW runs the kernel window's handler before it returns, so the stack-held rejection
    // is still valid and the checks below see the effect.
    SendMessageW(kernel->window, kBridgeEventMessage,
                 MAKEWPARAM(static_cast<WORD>(BRIDGE_EV_CANCEL_REJECTED), 1),
                 reinterpret_cast<LPARAM>(&rejection));
    EXPECT_TRUE(sink.boxes.empty());  // the task owns it
    EXPECT_EQ(desk->Tasks().Tasks().size(), 1u);
}

// Rates are requested one at a time: the margin rate while accountMargins is zero, then the
// commission rate once the margin is set. When both are known, kNotifyRatesComplete is sent once.
// An unknown instrument returns 0.
TEST_F(OrderDeskTest, OrderLimitsAskForMissingRatesFirst) {
    FakeBridge().queries.clear();
    ContractRecord& m = First().contracts[0];
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"对手价", false), 1);
    m.accountMargins[0].longByMoney = 0.1;
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"对手价", false), 1);
    ASSERT_EQ(FakeBridge().queries.size(), 2u);
    EXPECT_EQ(FakeBridge().queries[0].rfind("QueryMarginRate", 0), 0u);
    EXPECT_EQ(FakeBridge().queries[1].rfind("QueryCommissionRate", 0), 0u);
    // Everything known: the selected account's windows recompute.
    m.commission.openPerLot = 1;
    sink.Clear();
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"对手价", false), 1);
    EXPECT_EQ(sink.WithCode(kNotifyRatesComplete).size(), 1u);
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "zz0000", '1', L"对手价", false), 0);
}

// Without the margin query, the call returns 0 unless its last argument is true. In that case the
// price text is resolved, 对手价 giving 3001 here, and passed to QueryMaxOrderVolume.
TEST_F(NoRateQueryOrderDeskTest, WithoutRateQueriesTheBridgeGivesTheMaximumVolume) {
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"对手价", false), 0);
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"对手价", true), 1);
    EXPECT_DOUBLE_EQ(g_maxVolumePrice, 3001);
    // 3000.5 is off the tick of 1, and the call returns 0.
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"3000.5", true), 0);
    EXPECT_EQ(desk->RequestOrderLimits(&First(), "m2605", '1', L"3002", true), 1);
    EXPECT_DOUBLE_EQ(g_maxVolumePrice, 3002);
}

TEST_F(AutoCancelOrderDeskTest, CloseOfAHedgePositionIsSentAsHedgeAfterItsCancels) {
    // 3 hedge lots, 2 of them held by a pending hedge close; the default hedge is speculation.
    AddLong("m2605", 1, 3, '3', 2);
    // A pending hedge sell-close of 2 lots, matching the 2 frozen lots above.
    OrderRecord pending{};
    std::snprintf(pending.instrument, sizeof pending.instrument, "m2605");
    std::snprintf(pending.orderSysId, sizeof pending.orderSysId, "  55");
    pending.orderNumber = 55;
    pending.direction = '1';
    pending.offset = '1';
    pending.hedge = '3';
    pending.orderStatus = '3';
    pending.submitStatus = '3';
    pending.totalVolume = 2;
    pending.limitPrice = 3005;
    First().orders.Append(pending);
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '1', '1', L"3000", 3, '3'), 1);
    EXPECT_EQ(g_orders.cancels, std::vector<int>{55});
    EXPECT_TRUE(g_orders.inserts.empty());
    // The cancel confirmed: its lots are free again and the whole close goes out as hedge.
    First().positions[0].frozen = 0;
    pending.orderStatus = '5';
    // The order return is fed straight to the task engine, which then sends the close.
    desk->Tasks().OnTaskOrderReturn(pending);
    ASSERT_EQ(g_orders.inserts.size(), 1u);
    EXPECT_EQ(g_orders.inserts[0].volume, 3);
    EXPECT_EQ(g_orders.inserts[0].hedge, '3');
    EXPECT_EQ(g_orders.inserts[0].offset, '1');
    EXPECT_TRUE(desk->Tasks().Tasks().empty());
}

// A cancel asked for in a window: the request goes out with the reason
// "手动撤单"; the trade log holds it as manual and, when the bridge refuses,
// the error; the operations log holds the cancel and its outcome, and the
// windows are told of each entry.
TEST_F(OrderDeskTest, CancelByHandIsLoggedWithItsOutcome) {
    // The trade log is opened before the cancels so both write their lines, and it is closed
    // before the file is read back.
    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    OrderRecord order{};
    std::snprintf(order.instrument, sizeof order.instrument, "m2605");
    std::snprintf(order.account.key, sizeof order.account.key, "1001");
    order.orderNumber = 55;
    EXPECT_EQ(desk->CancelByHand(order), 0);
    // actionResult 17 makes the bridge refuse the second cancel, and CancelByHand returns that
    // answer.
    g_orders.actionResult = 17;
    order.orderNumber = 56;
    EXPECT_EQ(desk->CancelByHand(order), 17);
    kernel->CloseTradeLog();

    EXPECT_EQ(g_orders.cancels, (std::vector<int>{55, 56}));
    EXPECT_EQ(g_orders.cancelReasons, (std::vector<std::string>(2, ToGbk(L"手动撤单"))));
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTradeLog(dir.Path() + "8001\\tradelog\\20240131.qhl", &lines));
    // Each cancel logs a 3013 line with its number and 手动. The refusal adds one 3014 line carrying
    // the 17.
    EXPECT_EQ(lines, (std::vector<std::string>{"3013\t55|手动", "3013\t56|手动", "3014\t1|17"}));
    EXPECT_EQ(Operations(*kernel),
              (std::vector<std::pair<std::wstring, int>>{{L"撤单", 55}, {L"撤单错", 56}}));
    // Each logged operation is announced with the address of its entry in kernel->operations.
    const auto told = sink.WithCode(kNotifyOperationLogged);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].data, reinterpret_cast<intptr_t>(&kernel->operations[1]));
    EXPECT_EQ(std::string(kernel->operations[1].order.instrument), "m2605");
}

// Orders entered by hand are logged as placed, or refused, with the order as asked.
TEST_F(OrderDeskTest, ManualOrdersAreLoggedWithTheirOutcome) {
    // The placed order logs 下单 with number 701. The refused one logs 下单错 with 0, since no number
    // was handed out. Both entries keep the order as asked, including its direction.
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '0', '0', L"3002", 2, '1'), 1);
    g_orders.refusals.push_back(ToGbk(L"资金不足"));
    EXPECT_EQ(desk->PlaceOrder(&First(), "m2605", '1', '0', L"3003", 1, '1'), 0);
    EXPECT_EQ(Operations(*kernel),
              (std::vector<std::pair<std::wstring, int>>{{L"下单", 701}, {L"下单错", 0}}));
    const OrderRecord& placed = kernel->operations[0].order;
    EXPECT_EQ(std::string(placed.account.key), "1001");
    EXPECT_EQ(placed.direction, '0');
    EXPECT_EQ(placed.totalVolume, 2);
    EXPECT_DOUBLE_EQ(placed.limitPrice, 3002);
    EXPECT_EQ(kernel->operations[1].order.direction, '1');
}
