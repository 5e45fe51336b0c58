// The kernel's live events through its window: order and trade returns with
// their sounds and notifications, rejections with their boxes, quotes, risk
// notices and records, transfers, market status, error texts and account data.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>

#include "KernelTestSupport.h"
#include "kernel/LiveEvents.h"
#include "kernel/TradingKernel.h"
#include "ledger/QuoteRules.h"

namespace {

class LiveEventsTest : public ::testing::Test {
  protected:
    // ProcessCloseToday is replaced to return 1 only for SHFE contracts. The trade test relies on
    // this to see an SHFE position kept as today's record (dateKind 2).
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        api.ProcessCloseToday = [](const ContractRecord* contract) {
            return contract != nullptr && std::strcmp(contract->exchange, "SHFE") == 0 ? 1 : 0;
        };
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
        // The sound table is written before LoadUserSettings reads it. s2 is absent, so the tests
        // below play only the keys listed here.
        WriteTextFile(dir.File("8001\\qoradmin.ini"),
                      "[Sound]\r\nEnabled=1\r\ns1=placed.wav\r\ns3=cancelled.wav\r\n"
                      "s4=refused.wav\r\ns5=traded.wav\r\ns6=open.wav\r\ns7=close.wav\r\n");
        kernel->LoadUserSettings();
        for (int id : {1001, 1002}) {
            AccountNode* node = new AccountNode;
            node->id = id;
            std::snprintf(node->name, sizeof node->name, "Account%d", id);
            // There is room for four contracts, but contractCount limits lookups to the two filled
            // in below.
            node->contracts.reset(new ContractRecord[4]());
            node->contractCount = 2;
            AddContract(node->contracts[0], "DCE", "m2605", 10);
            AddContract(node->contracts[1], "SHFE", "cu2601", 5);
            // The index is built after both contracts are filled, over contractCount entries only.
            node->contractIndex.Build(node->contracts.get(), node->contractCount);
            // previousEquity 100000 is the base of every funds figure checked below, e.g. equity
            // 104200 after transfers.
            node->funds.previousEquity = 100000;
            node->index = kernel->subAccounts.Append(node);
        }
        AccountNode* main = new AccountNode;
        std::snprintf(main->code, sizeof main->code, "M888");
        main->index = kernel->mainAccounts.Append(main);
        // The first sub-account is selected, which decides whether trade notifications are sent.
        // loaded is set so that boxes and sounds are produced.
        kernel->selectedAccount = kernel->subAccounts[0];
        kernel->loaded = 1;
        sink.Clear();
    }
    // Margin is 10 % by money on both sides, and commission is 1 per lot to open or close and 3 to
    // close today. Quote prices are held times 1000: preSettlement 3000 × 1000 is a price of 3000,
    // matching the trade price 3000 used in the margin test.
    static void AddContract(ContractRecord& c, const char* exchange, const char* instrument,
                            int multiple) {
        std::snprintf(c.exchange, sizeof c.exchange, "%s", exchange);
        std::snprintf(c.instrument, sizeof c.instrument, "%s", instrument);
        c.volumeMultiple = multiple;
        c.productClass = '1';
        c.accountMargins[0].longByMoney = c.accountMargins[0].shortByMoney = 0.1;
        c.commission.openPerLot = c.commission.closePerLot = 1;
        c.commission.closeTodayPerLot = 3;
        c.quote.preSettlement = 3000 * 1000;
        std::memcpy(c.quote.instrument, c.instrument, sizeof c.quote.instrument);
    }
    // The record pointer travels in LPARAM, so it must stay alive until SendMessageW returns.
    void Event(int kind, int channel, const void* record) {
        SendMessageW(kernel->window, kBridgeEventMessage,
                     MAKEWPARAM(static_cast<WORD>(kind), static_cast<WORD>(channel)),
                     reinterpret_cast<LPARAM>(record));
    }
    // The order is a buy ('0') opening ('0') 2 lots of m2605 at 3000 for the sub-account with the
    // given key. The order number and status vary per test.
    OrderRecord Order(const char* key, int number, char status, int traded) {
        OrderRecord order{};
        order.account.kind = '0';
        std::snprintf(order.account.key, sizeof order.account.key, "%s", key);
        std::snprintf(order.instrument, sizeof order.instrument, "m2605");
        order.direction = '0';
        order.offset = '0';
        order.hedge = '1';
        order.submitStatus = '3';
        order.orderStatus = status;
        order.orderNumber = number;
        order.totalVolume = 2;
        order.tradedVolume = traded;
        order.limitPrice = 3000;
        return order;
    }
    // An opening trade of the sub-account with that key.
    static TradeRecord Trade(const char* key, const char* instrument, char direction, int volume,
                             double price, const char* tradeId) {
        TradeRecord trade{};
        trade.account.kind = '0';
        std::snprintf(trade.account.key, sizeof trade.account.key, "%s", key);
        std::snprintf(trade.instrument, sizeof trade.instrument, "%s", instrument);
        trade.direction = direction;
        trade.offset = '0';
        trade.hedge = '1';
        trade.tradeType = '0';
        std::snprintf(trade.tradeId, sizeof trade.tradeId, "%s", tradeId);
        trade.volume = volume;
        trade.price = price;
        return trade;
    }
    AccountNode& First() { return *kernel->subAccounts[0]; }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
};

// The same order number is sent five times. A sound plays only when the status changes to a newer
// one. A repeat of status '3' is silent, and so is a stale '3' after the cancel. Every record is
// freed back to the bridge, whether or not it changed anything.
TEST_F(LiveEventsTest, OrderReturnsPlayTheirSoundsOnce) {
    struct Step {
        OrderRecord order;
        const char* sound;  // null: none
    } steps[] = {
        {Order("1001", 7, '3', 0), "placed.wav"},
        {Order("1001", 7, '3', 0), nullptr},  // queued again
        {Order("1001", 7, '1', 1), "traded.wav"},
        {Order("1001", 7, '5', 1), "cancelled.wav"},
        {Order("1001", 7, '3', 0), nullptr},  // stale
    };
    for (Step& step : steps) {
        sink.Clear();
        Event(BRIDGE_EV_ORDER_RETURN, 0, &step.order);
        if (step.sound == nullptr) {
            EXPECT_TRUE(sink.sounds.empty());
        } else {
            ASSERT_EQ(1u, sink.sounds.size());
            EXPECT_EQ(step.sound, sink.sounds[0]);
        }
        EXPECT_EQ(&step.order, FakeBridge().freed.back());
    }
    // All five returns share order number 7 and fold into one order that keeps its last accepted
    // state.
    ASSERT_EQ(1, First().orders.Size());
    EXPECT_EQ('5', First().orders[0].orderStatus);
    EXPECT_EQ(1, First().orders[0].tradedVolume);
}

// A fully traded order (status '0', 2 lots) is not overwritten by a later cancel with 0 traded.
// Its status and traded volume stay, and no sound plays.
TEST_F(LiveEventsTest, StaleCancelAfterTheTradeLeavesTheOrderTraded) {
    OrderRecord placed = Order("1001", 8, '3', 0);
    Event(BRIDGE_EV_ORDER_RETURN, 0, &placed);
    OrderRecord traded = Order("1001", 8, '0', 2);
    Event(BRIDGE_EV_ORDER_RETURN, 0, &traded);
    sink.Clear();
    OrderRecord cancel = Order("1001", 8, '5', 0);
    Event(BRIDGE_EV_ORDER_RETURN, 0, &cancel);
    EXPECT_EQ('0', First().orders[0].orderStatus);
    EXPECT_EQ(2, First().orders[0].tradedVolume);
    EXPECT_TRUE(sink.sounds.empty());
}

// A key with no matching sub-account adds nothing and plays nothing. The record is still handed
// back to be freed.
TEST_F(LiveEventsTest, OrderOfAnUnknownAccountIsIgnored) {
    OrderRecord order = Order("4242", 9, '3', 0);
    Event(BRIDGE_EV_ORDER_RETURN, 0, &order);
    EXPECT_TRUE(sink.WithCode(kNotifyOrders).empty());
    EXPECT_TRUE(sink.sounds.empty());
    EXPECT_EQ(&order, FakeBridge().freed.back());
}

// The instrument is sent as "CU2601" but stored as "cu2601", the contract's own spelling.
// Commission 2 is 2 lots at 1 per lot to open. The new position is today's because SHFE is a
// close-today exchange here.
TEST_F(LiveEventsTest, TradeReturnOfTheSecondAccountUpdatesItsFundsOnly) {
    TradeRecord trade = Trade("1002", "CU2601", '0', 2, 70000, "1");
    Event(BRIDGE_EV_TRADE_RETURN, 0, &trade);
    AccountNode& second = *kernel->subAccounts[1];
    ASSERT_EQ(1, second.trades.Size());
    EXPECT_STREQ("cu2601", second.trades[0].instrument);
    EXPECT_DOUBLE_EQ(2, second.funds.commission);
    ASSERT_EQ(1, second.positions.Size());
    EXPECT_EQ(2, second.positions[0].dateKind);         // today's, SHFE
    EXPECT_TRUE(sink.WithCode(kNotifyTrades).empty());  // not the selected account
    const auto funds = sink.WithCode(kNotifySubAccount);
    ASSERT_FALSE(funds.empty());
    // The posted funds notice carries the sub-account's index 1.
    EXPECT_EQ((Notify{true, kNotifySubAccount, 1, 0}), funds.back());
    EXPECT_EQ(0, First().trades.Size());
}

// Only channel 1 shows insert rejections. The marker text and everything after it are dropped, and
// a fixed hint block is added after blank lines. Text without the marker is shown unchanged. A
// null record on channel 1 shows a fixed out-of-memory box instead.
TEST_F(LiveEventsTest, InsertRejectionShowsTheTextWithTheHint) {
    BridgeTextEvent text{};
    const std::string gbk = GbkBytes(L"平仓数量超过可平仓数量Server message: code 30");
    std::snprintf(text.text, sizeof text.text, "%s", gbk.c_str());
    Event(BRIDGE_EV_INSERT_REJECTED, 1, &text);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(BoxKind::Error, sink.boxes[0].kind);
    EXPECT_EQ(std::wstring(L"平仓数量超过可平仓数量\r\n\r\n\r\n提示：\r\n1. "
                           L"如持仓数量显示不正确，请点击“刷新”按钮；\r\n2. "
                           L"登录交易时，请选择网络类型相同、地理位置接近的站点。"),
              sink.boxes[0].text);
    sink.Clear();
    const std::string plain = GbkBytes(L"资金不足");
    std::snprintf(text.text, sizeof text.text, "%s", plain.c_str());
    Event(BRIDGE_EV_INSERT_REJECTED, 1, &text);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(std::wstring(L"资金不足"), sink.boxes[0].text);
    sink.Clear();
    Event(BRIDGE_EV_INSERT_REJECTED, 0, &text);  // not the failure channel
    EXPECT_TRUE(sink.boxes.empty());
    Event(BRIDGE_EV_INSERT_REJECTED, 1, nullptr);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(std::wstring(L"系统内存不足。"), sink.boxes[0].text);
}

// A cancel rejection plays refused.wav and shows its text. Once the claim callback returns true
// for order 7, the sound still plays but the box is left to the claimer.
TEST_F(LiveEventsTest, CancelRejectionPlaysAndShowsUnlessATaskClaimsIt) {
    CancelRejectEvent event{};
    event.orderNumber = 7;
    const std::string gbk = GbkBytes(L"已成交，不能撤单");
    std::snprintf(event.text, sizeof event.text, "%s", gbk.c_str());
    Event(BRIDGE_EV_CANCEL_REJECTED, 1, &event);
    ASSERT_EQ(1u, sink.sounds.size());
    EXPECT_EQ("refused.wav", sink.sounds[0]);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(std::wstring(L"已成交，不能撤单"), sink.boxes[0].text);
    sink.Clear();
    kernel->Live().SetCancelRejectClaim(
        [](const CancelRejectEvent* e) { return e != nullptr && e->orderNumber == 7; });
    Event(BRIDGE_EV_CANCEL_REJECTED, 1, &event);
    EXPECT_EQ(1u, sink.sounds.size());
    EXPECT_TRUE(sink.boxes.empty());
}

// A leading "[hh:mm:ss] " is split into the record's time and text, and the name is taken from the
// matching sub-account. With no shower set, no sound plays.
TEST_F(LiveEventsTest, RiskNoticeBecomesARecordWithItsTime) {
    RiskNoticeEvent notice{};
    std::snprintf(notice.subAccount, sizeof notice.subAccount, "1002");
    std::snprintf(notice.text, sizeof notice.text, "[09:31:05] over the line");
    Event(BRIDGE_EV_RISK_NOTICE, 0, &notice);
    ASSERT_EQ(1, kernel->riskRecords.Size());
    const RiskRecord& record = kernel->riskRecords[0];
    EXPECT_STREQ("09:31:05", record.time);
    EXPECT_STREQ("1002", record.accountKey);
    EXPECT_STREQ("Account1002", record.accountName);
    EXPECT_STREQ("over the line", record.text);
    EXPECT_EQ((std::vector<Notify>{{true, kNotifyRiskRecord, 0, 0}}),
              sink.WithCode(kNotifyRiskRecord));
    EXPECT_TRUE(sink.sounds.empty());  // no pop-up set

    RiskRecord shown{};
    kernel->Live().SetRiskNoticeShower([&](const RiskRecord& r) { shown = r; });
    // Text without a leading time takes the current clock. An empty sub-account falls back to the
    // main-account code as the key. With a shower set, default.wav plays, a sound not taken from
    // the settings file.
    time.now = LocalTime{2024, 1, 31, 14, 2, 3};
    std::snprintf(notice.subAccount, sizeof notice.subAccount, "%s", "");
    std::snprintf(notice.mainAccount, sizeof notice.mainAccount, "M888");
    std::snprintf(notice.text, sizeof notice.text, "no time");
    Event(BRIDGE_EV_RISK_NOTICE, 0, &notice);
    ASSERT_EQ(2, kernel->riskRecords.Size());
    EXPECT_STREQ("14:02:03", shown.time);
    EXPECT_STREQ("M888", shown.accountKey);
    ASSERT_EQ(1u, sink.sounds.size());
    EXPECT_EQ("default.wav", sink.sounds[0]);
    // A main account that is not managed here is ignored.
    std::snprintf(notice.mainAccount, sizeof notice.mainAccount, "M999");
    Event(BRIDGE_EV_RISK_NOTICE, 0, &notice);
    EXPECT_EQ(2, kernel->riskRecords.Size());
}

// Records whose key matches a known sub-account are stored with its name, and unknown key "77" is
// dropped. A null record shows a fixed box about records that could not be kept.
TEST_F(LiveEventsTest, RiskRecordsOfKnownSubAccountsGetTheirNames) {
    RiskRecord record{};
    std::snprintf(record.accountKey, sizeof record.accountKey, "1001");
    std::snprintf(record.text, sizeof record.text, "closed by risk control");
    Event(BRIDGE_EV_RISK_RECORD, 0, &record);
    ASSERT_EQ(1, kernel->riskRecords.Size());
    EXPECT_STREQ("Account1001", kernel->riskRecords[0].accountName);
    std::snprintf(record.accountKey, sizeof record.accountKey, "77");
    Event(BRIDGE_EV_RISK_RECORD, 0, &record);
    EXPECT_EQ(1, kernel->riskRecords.Size());
    Event(BRIDGE_EV_RISK_RECORD, 0, nullptr);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(std::wstring(L"内存不足，部分风控记录未能保存。"), sink.boxes[0].text);
}

// A deposit of 5000 and a withdrawal of 800 give 4200 net. Equity is 100000 + 4200 = 104200.
// initialInvestment is copied from the event.
TEST_F(LiveEventsTest, TransfersMoveTheFunds) {
    TransferEvent transfer{};
    transfer.account.kind = '0';
    std::snprintf(transfer.account.key, sizeof transfer.account.key, "1001");
    transfer.amount = 5000;
    transfer.priorityCapital = 1;
    transfer.initialInvestment = 2;
    Event(BRIDGE_EV_DEPOSIT, 0, &transfer);
    transfer.amount = 800;
    Event(BRIDGE_EV_WITHDRAWAL, 0, &transfer);
    EXPECT_DOUBLE_EQ(4200, First().funds.depositsMinusWithdrawals);
    EXPECT_DOUBLE_EQ(104200, First().funds.equity);
    EXPECT_DOUBLE_EQ(2, First().funds.initialInvestment);
}

// Rates that arrive after the records they price (the load's rate completion,
// or order entry asking for them): the funds follow with the answer, not at the
// next order or trade return.
TEST_F(LiveEventsTest, RateAnswersRechargeTheRecordsAndTheFundsAtOnce) {
    // The rates are zeroed first, so the trade and the pending order are charged nothing until the
    // answers arrive.
    ContractRecord& m = First().contracts[0];
    m.commission = CommissionBlock{};
    m.accountMargins[0] = RateBlock{};
    TradeRecord trade = Trade("1001", "m2605", '0', 2, 3000, "1");
    Event(BRIDGE_EV_TRADE_RETURN, 0, &trade);
    OrderRecord pending = Order("1001", 3, '3', 0);
    Event(BRIDGE_EV_ORDER_RETURN, 0, &pending);
    ASSERT_DOUBLE_EQ(0, First().funds.commission);
    ASSERT_DOUBLE_EQ(0, First().funds.margin);
    ASSERT_DOUBLE_EQ(0, First().funds.frozen);

    sink.Clear();
    CommissionRateEvent commission{};
    commission.account.kind = '0';
    std::snprintf(commission.account.key, sizeof commission.account.key, "1001");
    std::snprintf(commission.instrument, sizeof commission.instrument, "M2605");
    commission.openPerLot = commission.closePerLot = 1.5;
    // "M2605" matches the contract m2605 regardless of case. At 1.5 per lot, the trade's 2 lots
    // cost 3, and the pending 2 lots freeze another 3. Available is 100000 - 3 - 3.
    Event(BRIDGE_EV_COMMISSION_RATE, 0, &commission);
    EXPECT_DOUBLE_EQ(3, First().trades[0].commission);
    EXPECT_DOUBLE_EQ(3, First().funds.commission);
    EXPECT_DOUBLE_EQ(3, First().funds.frozen);  // the pending order's 2 lots
    EXPECT_DOUBLE_EQ(100000 - 3 - 3, First().funds.available);
    EXPECT_EQ((Notify{true, kNotifySubAccount, 0, 0}), sink.WithCode(kNotifySubAccount).back());

    sink.Clear();
    MarginRateEvent margin{};
    margin.account = commission.account;
    std::snprintf(margin.instrument, sizeof margin.instrument, "m2605");
    margin.hedge = '1';
    margin.longByMoney = margin.shortByMoney = 0.1;
    // Each lot's margin is 3000 × 10 × 0.1 = 3000, so 2 held lots give 6000. The pending 2 lots
    // freeze 6000 more plus the 3 commission, 6003 in all. Available is 100000 - 3 - 6000 - 6003.
    Event(BRIDGE_EV_MARGIN_RATE, 0, &margin);
    // 2 lots held and 2 pending at the pre-settlement price 3000 x 10 x 10 %.
    EXPECT_DOUBLE_EQ(6000, First().details[0].margin);
    EXPECT_DOUBLE_EQ(6000, First().positions[0].margin);
    EXPECT_DOUBLE_EQ(6000, First().funds.margin);
    EXPECT_DOUBLE_EQ(6000 + 3, First().funds.frozen);
    EXPECT_DOUBLE_EQ(100000 - 3 - 6000 - 6003, First().funds.available);
    EXPECT_FALSE(sink.WithCode(kNotifySubAccount).empty());
    EXPECT_FALSE(sink.WithCode(kNotifyPositions).empty());
    // The other account's records are not touched.
    EXPECT_TRUE(kernel->subAccounts[1]->trades.Empty());
}

// LPARAM packs the market state in its low word and the exchange index in its high word. Exchange
// 1 plays open.wav and close.wav from the settings. Exchange 2, marked absent, plays nothing.
TEST_F(LiveEventsTest, MarketOpenAndClosePlayTheirSounds) {
    std::snprintf(FakeBridge().exchanges[1].name, sizeof FakeBridge().exchanges[1].name, "DCE");
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_MARKET_STATUS, 0),
                 MAKELPARAM(BRIDGE_MARKET_OPEN, 1));
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_MARKET_STATUS, 0),
                 MAKELPARAM(BRIDGE_MARKET_CLOSE, 1));
    EXPECT_EQ((std::vector<std::string>{"open.wav", "close.wav"}), sink.sounds);
    sink.Clear();
    FakeBridge().exchangePresent[2] = false;
    SendMessageW(kernel->window, kBridgeEventMessage, MAKEWPARAM(BRIDGE_EV_MARKET_STATUS, 0),
                 MAKELPARAM(BRIDGE_MARKET_OPEN, 2));
    EXPECT_TRUE(sink.sounds.empty());
}

// Once loaded, error text on channel 0 is ignored, and on channel 1 it is shown in a box.
TEST_F(LiveEventsTest, ErrorTextOnlyFromTheFailureChannel) {
    BridgeTextEvent text{};
    std::snprintf(text.text, sizeof text.text, "bad");
    Event(BRIDGE_EV_ERROR_TEXT, 0, &text);
    EXPECT_TRUE(sink.boxes.empty());
    Event(BRIDGE_EV_ERROR_TEXT, 1, &text);
    ASSERT_EQ(1u, sink.boxes.size());
    EXPECT_EQ(std::wstring(L"bad"), sink.boxes[0].text);
}

// Before the load has finished the login dialog is the top window: the
// service's words (a refused password) go to its hint line, and no box
// disables the dialog.
TEST_F(LiveEventsTest, ErrorTextBeforeTheLoadGoesToTheHintLine) {
    // With loaded cleared, channel 0 error text produces nothing. Channel 1 text is sent, not
    // posted, as a progress notice carrying the text.
    kernel->loaded = 0;
    BridgeTextEvent text{};
    std::snprintf(text.text, sizeof text.text, "wrong password");
    Event(BRIDGE_EV_ERROR_TEXT, 0, &text);
    EXPECT_TRUE(sink.notifies.empty());
    Event(BRIDGE_EV_ERROR_TEXT, 1, &text);
    EXPECT_TRUE(sink.boxes.empty());
    const std::vector<Notify> hints = sink.WithCode(kNotifyProgress);
    ASSERT_EQ(1u, hints.size());
    EXPECT_FALSE(hints[0].posted);  // sent: the text lives only during the call
    EXPECT_EQ("wrong password", hints[0].text);
}

// The sub-account is found by number 1002, and its name, main code and remark are replaced. A
// posted notice with index 1 and value 1 announces the change.
TEST_F(LiveEventsTest, AccountDataRenamesTheSubAccount) {
    AccountEvent event{};
    event.number = 1002;
    std::snprintf(event.name, sizeof event.name, "Renamed");
    std::snprintf(event.mainCode, sizeof event.mainCode, "M888");
    std::snprintf(event.remark, sizeof event.remark, "watch");
    Event(BRIDGE_EV_ACCOUNT_DATA, 0, &event);
    EXPECT_STREQ("Renamed", kernel->subAccounts[1]->name);
    EXPECT_STREQ("M888", kernel->subAccounts[1]->mainCode);
    EXPECT_STREQ("watch", kernel->subAccounts[1]->remark);
    EXPECT_EQ((std::vector<Notify>{{true, kNotifySubAccount, 1, 1}}),
              sink.WithCode(kNotifySubAccount));
}

TEST_F(LiveEventsTest, PushedQuoteReachesTheHoldersAndTheWindows) {
    // The sub-account sells ('1') and opens 1 lot at 3000 of a multiple-10 contract.
    TradeRecord trade = Trade("1001", "m2605", '1', 1, 3000, "5");
    Event(BRIDGE_EV_TRADE_RETURN, 0, &trade);
    sink.Clear();
    QuoteRecord quote = First().contracts[0].quote;
    quote.last = 2990 * 1000;
    quote.volume = 10;
    Event(BRIDGE_EV_QUOTE_PUSH, 0, &quote);
    // The position profit is (3000 - 2990) × 10 × 1 lot = 100.
    EXPECT_DOUBLE_EQ(100, First().funds.positionProfit);
    const auto quotes = sink.WithCode(kNotifyQuote);
    ASSERT_EQ(1u, quotes.size());
    EXPECT_EQ(kQuoteLastChanged, quotes[0].hi);
    // The notice's data field points at the contract record whose quote was updated.
    EXPECT_EQ(reinterpret_cast<intptr_t>(&First().contracts[0]), quotes[0].data);
    // Channel 4 is not a quote source of the kernel; channel 1 only with QuoteFromTarn.
    quote.last = 2980 * 1000;
    Event(BRIDGE_EV_QUOTE_PUSH, 4, &quote);
    Event(BRIDGE_EV_QUOTE_PUSH, 1, &quote);
    // Neither the channel 4 push nor the channel 1 push is applied here, so the last price stays
    // at 2990 × 1000.
    EXPECT_EQ(2990 * 1000, First().contracts[0].quote.last);
}

}  // namespace
