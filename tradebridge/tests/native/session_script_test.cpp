// A bridge session against a scripted simulator: login and its refusal, a
// dropped connection, pushed notifications, a statement in pieces, refusals
// and the quote poller. Every record is checked field by field.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BridgeAbi.h"
#include "EventQueue.h"
#include "Exchanges.h"
#include "QuoteBook.h"
#include "RecordMemory.h"
#include "ScriptServer.h"
#include "ScriptedSession.h"
#include "TestProcess.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace bridgetest {
namespace {

using tradebridge::FieldText;

// "密码错误" and "部分成交" in GBK.
const char kWrongPassword[] = "\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3";
const char kPartlyTraded[] = "\xb2\xbf\xb7\xd6\xb3\xc9\xbd\xbb";

// A successful login is expected to post CONNECTING, then CONNECTION, then INVESTOR. The test then
// checks the login request's fields and the values the session serves from what it learned.
TEST_F(ScriptedSession, LoginReportsConnectingStateAndInvestor) {
    Start(Config());
    Event connecting;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CONNECTING, &connecting));
    EXPECT_TRUE(connecting.isValue);
    EXPECT_EQ(connecting.channel, 2);  // the server index

    Event state;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CONNECTION, &state));
    EXPECT_EQ(state.value, BRIDGE_STATE_CONNECTED);
    Event investor;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    // Channel 0 marks a successful INVESTOR record. A refused or timed-out login posts the same
    // kind with a nonzero channel and a text record instead of an InvestorEvent.
    ASSERT_EQ(investor.channel, 0);
    const InvestorEvent& record = investor.As<InvestorEvent>();
    EXPECT_STREQ(record.investorId, "8001");
    EXPECT_STREQ(record.tradeDate, "20250612");
    // The investor record names a temporary summary file. The test reads it, deletes it and
    // releases the event, so neither the file nor the record outlives the test.
    const std::string summary = ReadFile(record.tempPath);
    EXPECT_NE(summary.find("8001"), std::string::npos);
    EXPECT_NE(summary.find("20250612"), std::string::npos);
    std::remove(record.tempPath);
    // Release frees the record the event owns. EventsThatCannotBePostedAreFreed depends on every
    // record being allocated and freed through the same counters.
    EventQueue::Release(investor);

    // The login request carried the account, password and client version.
    const std::vector<Request> logins = server.RequestsOf(6011);
    // Exactly one 6011 request reached the server. Field positions are counted in the request as
    // the server parsed it, so fields 6 to 8 are the account, the password and the version.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].Field(6), "8001");
    EXPECT_EQ(logins[0].Field(7), "123456");
    EXPECT_EQ(logins[0].Field(8), "1.4A");

    char date[BRIDGE_TRADE_DATE_SIZE];
    // TradeDate gives the date twice: as the integer it returns and as text written into the
    // buffer.
    EXPECT_EQ(session->TradeDate(date), 20250612);
    EXPECT_STREQ(date, "20250612");
    char name[BRIDGE_INVESTOR_NAME_SIZE];
    char id[BRIDGE_INVESTOR_ID_SIZE];
    // Investor returns 0 and fills both buffers; the expected name is the one the scripted login
    // answer carries.
    EXPECT_EQ(session->Investor(name, id), 0);
    EXPECT_STREQ(id, "8001");
    EXPECT_STREQ(name, "NAME");
    EXPECT_TRUE(session->Ready());

    // Exchange clocks from the login answer (INE follows SHFE).
    const int32_t times[] = {90000, 90100, 90200, 91500, 90000};
    // Clocks are HHMMSS integers, so 91500 is 09:15:00. Index 0 is SHFE (the market-status check
    // below decodes exchange 0 as SHFE), and the last entry repeats its 90000. A nonzero syncTick
    // shows a local tick was stored together with each clock.
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        ASSERT_NE(exchanges.Get(i), nullptr);
        EXPECT_EQ(exchanges.Get(i)->syncTime, times[i]) << i;
        EXPECT_NE(exchanges.Get(i)->syncTick, 0u) << i;
    }
}

TEST_F(ScriptedSession, RefusedLoginIsAFailureWithTheServersText) {
    // This handler replaces the default login answer with a failure record: status "N", error id
    // -1 and the message as its last field.
    server.On(6011, [](const Request& request) {
        return std::vector<std::string>{Record(
            {"A", "6011", std::to_string(request.requestId), "8001", "N", "-1", kWrongPassword})};
    });
    Start(Config());
    Event error;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ERROR_TEXT, &error));
    // Channel 1 marks a failure, and the text is compared byte for byte, so the server's GBK bytes
    // must pass through unconverted.
    EXPECT_EQ(error.channel, 1);
    EXPECT_STREQ(error.As<BridgeTextEvent>().text, kWrongPassword);
    EventQueue::Release(error);
    Event investor;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    // Same event kind as on success, but the nonzero channel means the record is read as a
    // BridgeTextEvent, not an InvestorEvent.
    EXPECT_NE(investor.channel, 0);
    ASSERT_NE(investor.record, nullptr);
    EXPECT_STREQ(investor.As<BridgeTextEvent>().text, kWrongPassword);
    EventQueue::Release(investor);
    EXPECT_FALSE(session->LoggedIn());
    // Because the login never completed, later queries are refused at once and no CONNECTION state
    // is ever posted.
    EXPECT_EQ(session->QueryGroups(), BRIDGE_ERR_NOT_CONNECTED);
    EXPECT_FALSE(events.Has(BRIDGE_EV_CONNECTION));
}

TEST_F(ScriptedSession, UnansweredLoginTimesOut) {
    // An empty answer list means the server stays silent. With loginTimeoutMs at 300 the failure
    // arrives quickly, as an INVESTOR event carrying kConnectTimeoutText.
    server.On(6011, [](const Request&) { return std::vector<std::string>(); });
    tradebridge::SessionConfig config = Config();
    config.loginTimeoutMs = 300;
    Start(config);
    Event investor;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    EXPECT_NE(investor.channel, 0);
    EXPECT_STREQ(investor.As<BridgeTextEvent>().text, tradebridge::texts::kConnectTimeoutText);
    EventQueue::Release(investor);
}

TEST_F(ScriptedSession, DroppedConnectionIsReportedAndLoginRepeatedWithoutANewInvestor) {
    StartAndLogIn();
    // A query in flight when the connection drops ends with a failure.
    ASSERT_EQ(session->QueryOrder(1000023, "1000023"), 0);
    // Waiting until the server has seen the 6019 request makes sure the drop hits a query that is
    // in flight.
    ASSERT_TRUE(server.WaitForRequests(6019, 1));
    // The session is not Ready while a query waits for its answer.
    EXPECT_FALSE(session->Ready());
    server.Drop();

    Event broken;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CONNECTION, &broken));
    EXPECT_EQ(broken.value, BRIDGE_STATE_BROKEN);
    // The pending order query ends with one failure record on channel 1 rather than being left
    // open.
    std::vector<Event> orders = events.TakeStep(BRIDGE_EV_ORDER);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].channel, 1);
    EXPECT_STREQ(orders[0].As<BridgeTextEvent>().text, tradebridge::texts::kDisconnectedText);
    EventQueue::Release(orders);

    Event restored;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CONNECTION, &restored));
    EXPECT_EQ(restored.value, BRIDGE_STATE_CONNECTED);
    // A second 6011 request shows the session logged in again by itself. No second INVESTOR event
    // follows, and Ready returns once nothing is pending.
    EXPECT_EQ(server.RequestsOf(6011).size(), 2u);
    EXPECT_FALSE(events.Has(BRIDGE_EV_INVESTOR));
    EXPECT_TRUE(session->Ready());
}

TEST_F(ScriptedSession, UnansweredQueryFailsAfterTheQueryTimeOut) {
    tradebridge::SessionConfig config = Config();
    // A short query timeout turns the missing trade answer into a failure within the test's wait.
    config.queryTimeoutMs = 300;
    Start(config);
    Event investor;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    // The summary file must be removed by whoever takes the INVESTOR event, as in the first test.
    std::remove(investor.As<InvestorEvent>().tempPath);
    EventQueue::Release(investor);
    // The scripted server answers no trade query.
    ASSERT_EQ(session->QueryTrade(1000023, "1000023"), 0);
    std::vector<Event> trades = events.TakeStep(BRIDGE_EV_TRADE);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].channel, 1);
    EXPECT_STREQ(trades[0].As<BridgeTextEvent>().text, tradebridge::texts::kQueryTimeoutText);
    EventQueue::Release(trades);
    // The timed-out query no longer counts as pending, so the session is Ready again.
    EXPECT_TRUE(session->Ready());
}

TEST_F(ScriptedSession, StatementInPiecesIsJoinedIntoAShortTemporaryPath) {
    StartAndLogIn();
    // 'P' records are pieces and the closing 'A' record is the last one. The second piece contains
    // a '|', which checks that everything after the fifth field is taken whole rather than split
    // at each bar.
    server.On(6072, [](const Request& request) {
        const std::string id = std::to_string(request.requestId);
        return std::vector<std::string>{
            "P|6072|" + id + "|1000023|Y|first piece\r\n",
            "P|6072|" + id + "|1000023|Y|second | piece\r\n",
            "A|6072|" + id + "|1000023|Y|last piece",
        };
    });
    ASSERT_EQ(session->QuerySettlement(1000023, "1000023", "20250611", BRIDGE_STATEMENT_DAILY), 0);
    Event statement;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_SETTLEMENT, &statement));
    ASSERT_EQ(statement.channel, 0);
    const SettlementEvent& record = statement.As<SettlementEvent>();
    EXPECT_EQ(record.accountId, 1000023);
    // text holds a file path that must fit inside the fixed field together with its terminator.
    EXPECT_LT(std::strlen(record.text), sizeof record.text);
    // Pieces are joined with nothing between them; the "\r\n" sequences belong to the piece texts
    // themselves.
    EXPECT_EQ(ReadFile(record.text), "first piece\r\nsecond | piece\r\nlast piece");
    std::remove(record.text);
    EventQueue::Release(statement);
    const std::vector<Request> requests = server.RequestsOf(6072);
    ASSERT_EQ(requests.size(), 1u);
    // Field 5 is "0" for a numbered account. The next test shows "1" when a main-account code is
    // passed with account 0.
    EXPECT_EQ(requests[0].Field(5), "0");
    EXPECT_EQ(requests[0].Field(6), "1000023");
    EXPECT_EQ(requests[0].Field(9), "20250611");
}

TEST_F(ScriptedSession, StatementFailureCarriesTheTextAndTheAccount) {
    StartAndLogIn();
    server.On(6072, [](const Request& request) {
        return std::vector<std::string>{Record(
            {"A", "6072", std::to_string(request.requestId), "M001", "N", "-3", "no statement"})};
    });
    // Account 0 with a code selects the main-account form of the request. The failure record then
    // reports that same account 0.
    ASSERT_EQ(session->QuerySettlement(0, "M001", "20250611", BRIDGE_STATEMENT_DAILY), 0);
    Event failure;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_SETTLEMENT, &failure));
    EXPECT_NE(failure.channel, 0);
    EXPECT_STREQ(failure.As<SettlementEvent>().text, "no statement");
    EXPECT_EQ(failure.As<SettlementEvent>().accountId, 0);
    EventQueue::Release(failure);
    EXPECT_EQ(server.RequestsOf(6072)[0].Field(5), "1");  // main-account flag
}

// An 'O' notification (fields numbered from the letter).
std::string OrderPush(const std::string& status, const std::string& traded) {
    // The 40 fields default to empty strings; indexes are positions after the letter.
    // PushedOrderAndTradeBecomeReturns traces where each value lands in OrderRecord.
    std::vector<std::string> f(40);
    f[0] = "O";
    f[1] = "1000023";
    f[2] = "17";
    f[3] = "  SYS001";
    f[4] = "SHFE";
    f[5] = "cu2508";
    f[6] = "1";  // sell
    f[7] = "2";  // close today
    f[8] = "1";
    f[9] = "3";
    f[10] = status;
    f[13] = traded;
    f[15] = "78500.000";
    f[16] = "2";
    f[17] = kPartlyTraded;
    f[18] = "09:30:01";
    f[20] = "20250612";
    f[21] = "20250612";
    f[22] = "5000001";
    f[24] = "7";
    f[25] = "3";
    // Field 27 holds the user code that MainAccountOrderNotificationUsesTheMainAccountHeader
    // replaces.
    f[26] = "12345";
    f[27] = "8001";
    return Record(f);
}

TEST_F(ScriptedSession, PushedOrderAndTradeBecomeReturns) {
    StartAndLogIn();
    // A trade push has 31 fields laid out like the order's header: account, order id, exchange,
    // instrument, then direction, offset and hedge.
    std::vector<std::string> t(31);
    t[0] = "T";
    t[1] = "1000023";
    t[2] = "17";
    t[3] = "  SYS001";
    t[4] = "SHFE";
    t[5] = "cu2508";
    t[6] = "1";
    t[7] = "2";
    t[8] = "1";
    t[11] = "78510.000";
    t[12] = "1";
    t[13] = "TRD001";
    t[18] = "09:30:02";
    t[19] = "20250612";
    t[20] = "20250612";
    t[21] = "5000001";
    t[30] = "0";
    // Both records go in one push; TakeOne below picks each by its kind.
    ASSERT_TRUE(server.Push({OrderPush("2", "1"), Record(t)}));

    Event orderEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &orderEvent));
    const OrderRecord& order = orderEvent.As<OrderRecord>();
    // An account number in field 1 gives kind '0', with the number as text in key.
    EXPECT_EQ(order.account.kind, '0');
    EXPECT_STREQ(order.account.key, "1000023");
    EXPECT_STREQ(order.exchange, "SHFE");
    EXPECT_STREQ(order.instrument, "cu2508");
    EXPECT_STREQ(order.statusMessage, kPartlyTraded);
    EXPECT_EQ(order.direction, '1');
    // The push sent offset "2", and the record reads '3', so the bridge translates the pushed
    // offset codes.
    EXPECT_EQ(order.offset, '3');
    EXPECT_EQ(order.hedge, '1');
    EXPECT_EQ(order.submitStatus, '3');
    EXPECT_EQ(order.orderStatus, '1');
    EXPECT_EQ(order.priceType, '2');
    EXPECT_STREQ(order.insertTime, "09:30:01");
    // The leading spaces are kept verbatim because a cancel sends this id back as it came (see
    // RefusedCancelNamesTheOrder).
    EXPECT_STREQ(order.orderSysId, "  SYS001");
    // Field 22 is stored twice: as text in reserved2 and as the integer orderNumber.
    EXPECT_STREQ(order.reserved2, "5000001");
    EXPECT_EQ(order.orderNumber, 5000001);
    EXPECT_EQ(order.totalVolume, 3);
    EXPECT_EQ(order.tradedVolume, 1);
    EXPECT_EQ(order.remainingAfterFill, 0);
    EXPECT_EQ(order.reserved5, 3);
    EXPECT_EQ(order.reserved6, 12345);
    EXPECT_DOUBLE_EQ(order.limitPrice, 78500.0);
    EventQueue::Release(orderEvent);

    Event tradeEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_TRADE_RETURN, &tradeEvent));
    const TradeRecord& trade = tradeEvent.As<TradeRecord>();
    EXPECT_EQ(trade.account.kind, '0');
    EXPECT_STREQ(trade.account.key, "1000023");
    EXPECT_STREQ(trade.instrument, "cu2508");
    EXPECT_EQ(trade.direction, '1');
    EXPECT_EQ(trade.offset, '3');
    EXPECT_EQ(trade.hedge, '1');
    EXPECT_EQ(trade.tradeType, '0');
    EXPECT_STREQ(trade.tradeTime, "09:30:02");
    EXPECT_STREQ(trade.orderSysId, "  SYS001");
    EXPECT_STREQ(trade.tradeId, "TRD001");
    EXPECT_EQ(trade.orderNumber, 5000001);
    EXPECT_EQ(trade.volume, 1);
    EXPECT_GT(trade.sequence, 0);
    EXPECT_DOUBLE_EQ(trade.price, 78510.0);
    EXPECT_DOUBLE_EQ(trade.commission, 0.0);
    EventQueue::Release(tradeEvent);
}

TEST_F(ScriptedSession, MainAccountOrderNotificationUsesTheMainAccountHeader) {
    StartAndLogIn();
    std::string record = OrderPush("1", "0");
    // Field 2 "0" marks a main account whose code travels in field 28.
    record.replace(record.find("|1000023|"), 9, "|0|");
    // The first "|8001|" is field 27, since no earlier field holds that value.
    record.replace(record.find("|8001|"), 6, "|M001|");
    ASSERT_TRUE(server.Push({record}));
    Event event;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &event));
    EXPECT_EQ(event.As<OrderRecord>().account.kind, '1');
    EXPECT_STREQ(event.As<OrderRecord>().account.key, "M001");
    // Pushed status "1" reads as '3' here, while "2" read as '1' above; the status codes are
    // translated too.
    EXPECT_EQ(event.As<OrderRecord>().orderStatus, '3');
    EventQueue::Release(event);
}

TEST_F(ScriptedSession, RefusedInsertGivesARejectedOrderAndTheText) {
    StartAndLogIn();
    const char kRefusal[] =
        "\xb3\xac\xb9\xfd\xbf\xc9\xc6\xbd\xb2\xd6\xca\xfd\xc1\xbf";  // 超过可平仓数量
    // The handler echoes request fields back in the failure layout, so the rejected order is
    // rebuilt from what was actually sent.
    server.On(6021, [kRefusal](const Request& request) {
        // Failure layout: status N, ErrorID, ErrorMsg, one ignored field, then the payload.
        return std::vector<std::string>{
            Record({"A", "6021", std::to_string(request.requestId), request.Field(6), "N", "30",
                    kRefusal, "", request.Field(11), request.Field(12), request.Field(13),
                    request.Field(14), request.Field(15), request.Field(17), request.Field(16),
                    request.Field(18), request.Field(9), request.Field(8)})};
    });
    int number = 0;
    char text[BRIDGE_TEXT_SIZE] = "manual";
    // A return of 0 means the insert was sent and the order reference written to number. The
    // refusal arrives later as events, not as this return value.
    ASSERT_EQ(session->InsertOrder(1000023, "cu2508", "SHFE", 78500, 2, '1', '1', '1', '2', &number,
                                   text),
              0);
    EXPECT_GT(number, 0);
    ASSERT_TRUE(server.WaitForRequests(6021, 1));
    const std::vector<Request> inserts = server.RequestsOf(6021);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].Field(6), "1000023");
    EXPECT_EQ(inserts[0].Field(8), "8001");                  // UserID differs from InvestorID
    EXPECT_EQ(inserts[0].Field(9), std::to_string(number));  // OrderRef
    EXPECT_EQ(inserts[0].Field(11), "cu2508");
    EXPECT_EQ(inserts[0].Field(12), "1");  // sell
    EXPECT_EQ(inserts[0].Field(13), "1");  // close
    EXPECT_EQ(inserts[0].Field(14), "1");  // speculation
    EXPECT_EQ(inserts[0].Field(15), "2");
    EXPECT_EQ(inserts[0].Field(16), "2");  // limit
    EXPECT_EQ(inserts[0].Field(17), "78500.000");

    Event rejected;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &rejected));
    const OrderRecord& order = rejected.As<OrderRecord>();
    EXPECT_STREQ(order.account.key, "1000023");
    EXPECT_STREQ(order.exchange, "SHFE");
    EXPECT_STREQ(order.instrument, "cu2508");
    EXPECT_EQ(order.orderNumber, number);
    // Status '5' and submit status '4' come from the failure answer. totalVolume 2 is the volume
    // echoed from request field 15.
    EXPECT_EQ(order.orderStatus, '5');
    EXPECT_EQ(order.submitStatus, '4');
    EXPECT_EQ(order.totalVolume, 2);
    EXPECT_STREQ(order.statusMessage, kRefusal);
    EventQueue::Release(rejected);
    Event refusal;
    // Besides the rejected order, a separate INSERT_REJECTED event on channel 1 carries the same
    // text.
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INSERT_REJECTED, &refusal));
    EXPECT_EQ(refusal.channel, 1);
    EXPECT_STREQ(refusal.As<BridgeTextEvent>().text, kRefusal);
    EventQueue::Release(refusal);
}

TEST_F(ScriptedSession, InsertArgumentsAreCheckedBeforeSending) {
    StartAndLogIn();
    struct Case {
        int account;
        const char* instrument;
        int volume;
        char direction;
        char offset;
    } cases[] = {
        {0, "cu2508", 1, '0', '0'},       {1000023, "", 1, '0', '0'},
        {1000023, "cu2508", 0, '0', '0'}, {1000023, "cu2508", 1, '2', '0'},
        {1000023, "cu2508", 1, '0', 'x'},
    };
    for (const Case& c : cases) {
        int number = -1;
        char text[BRIDGE_TEXT_SIZE] = "";
        EXPECT_EQ(session->InsertOrder(c.account, c.instrument, "SHFE", 78500, c.volume,
                                       c.direction, c.offset, '1', '2', &number, text),
                  BRIDGE_ERR_BAD_ARGUMENT);
        // On a bad argument number stays untouched and text receives kBadOrderText.
        EXPECT_EQ(number, -1);
        EXPECT_STREQ(text, tradebridge::texts::kBadOrderText);
    }
    // No case reached the server.
    EXPECT_TRUE(server.RequestsOf(6021).empty());
}

TEST_F(ScriptedSession, RefusedCancelNamesTheOrder) {
    StartAndLogIn();
    server.On(6022, [](const Request& request) {
        // Failure: ErrorID, ErrorMsg, then ExchangeID, InstrumentID, VolumeChange,
        // LimitPrice, RequestID, OrderRef, UserID, OrderActionRef, FrontID, SessionID,
        // OrderSysID, ActionFlag.
        return std::vector<std::string>{
            Record({"A", "6022", std::to_string(request.requestId), request.Field(6), "N", "22",
                    "already traded", request.Field(14), request.Field(18), request.Field(16),
                    request.Field(17), request.Field(19), request.Field(13), request.Field(8),
                    request.Field(20), request.Field(11), request.Field(12), request.Field(15),
                    request.Field(9)})};
    });
    OrderRecord order;
    // Zeroing the record makes every unset field an empty string or zero, so only the fields set
    // below shape the cancel request.
    std::memset(&order, 0, sizeof order);
    order.account.kind = '0';
    std::strcpy(order.account.key, "1000023");
    std::strcpy(order.exchange, "SHFE");
    std::strcpy(order.instrument, "cu2508");
    std::strcpy(order.orderSysId, "  SYS001");
    std::strcpy(order.reserved2, "5000001");
    order.orderNumber = 5000001;
    order.reserved5 = 3;
    order.reserved6 = 12345;
    ASSERT_EQ(session->CancelOrder(order), 0);
    ASSERT_TRUE(server.WaitForRequests(6022, 1));
    const std::vector<Request> cancels = server.RequestsOf(6022);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].Field(6), "1000023");
    EXPECT_EQ(cancels[0].Field(9), "0");  // delete
    // reserved5, reserved6 and the order number go out in fields 11 to 13, the values the order
    // push delivered.
    EXPECT_EQ(cancels[0].Field(11), "3");
    EXPECT_EQ(cancels[0].Field(12), "12345");
    EXPECT_EQ(cancels[0].Field(13), "5000001");
    EXPECT_EQ(cancels[0].Field(14), "SHFE");
    EXPECT_EQ(cancels[0].Field(15), "  SYS001");
    EXPECT_EQ(cancels[0].Field(18), "cu2508");

    Event refusal;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CANCEL_REJECTED, &refusal));
    EXPECT_EQ(refusal.channel, 1);
    // The refusal names the order by orderNumber, taken from the echoed request.
    EXPECT_EQ(refusal.As<CancelRejectEvent>().orderNumber, 5000001);
    EXPECT_STREQ(refusal.As<CancelRejectEvent>().text, "already traded");
    EventQueue::Release(refusal);
}

TEST_F(ScriptedSession, PositionsOfTodayAndEarlierAreMergedIntoOneEvent) {
    StartAndLogIn();
    server.On(6014, [](const Request& request) {
        const std::string id = std::to_string(request.requestId);
        // 6 exchange, 7 instrument, 8 direction, 9 hedge, 10 volume, 11 open price,
        // 12 position price, 13 margin, 14 multiple, 15 frozen, ..., 23 position date.
        auto position = [&](const char* letter, const char* volume, const char* open,
                            const char* date) {
            // The three answers carry direction "0" or "1", and the events read '2' and '3'. Field
            // 14 is the multiple; the last field is the position date, "1" or "2", marking the two
            // cu2508 records that get merged.
            return Record({letter,  "6014", id,         "1000023", "Y",    "SHFE", "cu2508", "0",
                           "1",     volume, open,       open,      "1000", "5",    "0",      "0",
                           "78000", "0",    "20250612", "0",       "0.1",  "0",    date});
        };
        // Two 'P' pieces for the same cu2508 side, then the closing 'A' record for rb2510.
        return std::vector<std::string>{
            position("P", "2", "78000", "1"), position("P", "1", "78400", "2"),
            Record({"A",    "6014", id,         "1000023", "Y",    "SHFE", "rb2510", "1",
                    "1",    "10",   "3080",     "3050",    "1000", "10",   "0",      "0",
                    "3050", "0",    "20250612", "0",       "0.1",  "0",    "2"})};
    });
    ASSERT_EQ(session->QueryPosition(1000023, "1000023"), 0);
    std::vector<Event> step = events.TakeStep(BRIDGE_EV_POSITION);
    ASSERT_EQ(step.size(), 3u);
    const PositionEvent& cu = step[0].As<PositionEvent>();
    EXPECT_STREQ(cu.account.key, "1000023");
    EXPECT_STREQ(cu.instrument, "cu2508");
    EXPECT_EQ(cu.direction, '2');
    EXPECT_EQ(cu.hedge, '1');
    EXPECT_EQ(cu.valueKind, 1);
    // The two cu2508 records are merged: 2 + 1 gives volume 3.
    EXPECT_EQ(cu.volume, 3);
    // Open cost is the volume-weighted open prices times the multiple: (156000 + 78400) × 5 =
    // 1172000. value64 uses the position price, equal here to the open price.
    EXPECT_DOUBLE_EQ(cu.value56, (2 * 78000.0 + 78400.0) * 5);  // open cost
    EXPECT_DOUBLE_EQ(cu.value64, (2 * 78000.0 + 78400.0) * 5);
    const PositionEvent& rb = step[1].As<PositionEvent>();
    EXPECT_STREQ(rb.instrument, "rb2510");
    EXPECT_EQ(rb.direction, '3');
    EXPECT_EQ(rb.volume, 10);
    // rb2510 keeps the two prices apart: 3080 × 10 × 10 = 308000 against 3050 × 10 × 10 = 305000.
    EXPECT_DOUBLE_EQ(rb.value56, 3080.0 * 10 * 10);
    EXPECT_DOUBLE_EQ(rb.value64, 3050.0 * 10 * 10);
    // The third event is the end marker that closes the step.
    EXPECT_TRUE(step[2].IsEnd());
    EventQueue::Release(step);

    // The single-position query answers only the side asked for, without an end marker.
    ASSERT_EQ(session->QuerySinglePosition(1000023, "1000023", "rb2510", '3', '1'), 0);
    Event single;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_SINGLE_POSITION, &single));
    EXPECT_STREQ(single.As<PositionEvent>().instrument, "rb2510");
    EventQueue::Release(single);
    // The single query sends the instrument in field 9.
    EXPECT_EQ(server.RequestsOf(6014).back().Field(9), "rb2510");
}

// A main account's code may be all digits: the codes learned from the group
// accounts place each notice; an unknown code goes by its form.
TEST_F(ScriptedSession, RiskNoticeGoesToTheAccountTheCodeBelongsTo) {
    StartAndLogIn();
    server.On(4051, [](const Request& request) {
        return std::vector<std::string>{
            Record({"A", "4051", std::to_string(request.requestId), "8001", "Y", "1000023", "sub",
                    "G03", "8800123", "0", "", ""})};
    });
    // The group-accounts answer teaches the bridge that 8800123 is the main code above sub-account
    // 1000023. The step is released unchecked because only that knowledge matters here.
    ASSERT_EQ(session->QueryGroupAccounts(), 0);
    std::vector<Event> accounts = events.TakeStep(BRIDGE_EV_GROUP_ACCOUNT);
    EventQueue::Release(accounts);
    struct Case {
        const char* code;
        const char* mainAccount;
        const char* subAccount;
    } cases[] = {
        {"8800123", "8800123", ""},  // numeric main-account code
        {"1000023", "", "1000023"},
        {"9900001", "", "9900001"},  // unknown: by its form
        {"MX01", "MX01", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.Push({Record({"M", "5", c.code, "desk", "10:20:30", "", "call"})}));
        Event notice;
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_RISK_NOTICE, &notice)) << c.code;
        EXPECT_STREQ(notice.As<RiskNoticeEvent>().mainAccount, c.mainAccount) << c.code;
        EXPECT_STREQ(notice.As<RiskNoticeEvent>().subAccount, c.subAccount) << c.code;
        EventQueue::Release(notice);
    }
}

TEST_F(ScriptedSession, PushedRiskNoticeStatusAndTransfers) {
    StartAndLogIn();
    // The group accounts tell the bridge which main account carries 1000023.
    server.On(4051, [](const Request& request) {
        return std::vector<std::string>{
            Record({"A", "4051", std::to_string(request.requestId), "8001", "Y", "1000023",
                    "old name", "G03", "M001", "0", "remark", ""})};
    });
    ASSERT_EQ(session->QueryGroupAccounts(), 0);
    std::vector<Event> accounts = events.TakeStep(BRIDGE_EV_GROUP_ACCOUNT);
    // One answer record gives three events: the sub-account, a node for its main account with
    // number 0 and code M001, and the end marker.
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].As<AccountEvent>().number, 1000023);
    EXPECT_EQ(accounts[1].As<AccountEvent>().number, 0);  // the main account's node
    EXPECT_STREQ(accounts[1].As<AccountEvent>().code, "M001");
    EXPECT_TRUE(accounts[2].IsEnd());
    EventQueue::Release(accounts);
    std::vector<std::string> risk(15);
    risk[0] = "R";
    risk[1] = "1000023";
    risk[2] = "SHFE";
    risk[3] = "cu2508";
    risk[4] = "0";
    risk[5] = "0";
    risk[6] = "1";
    risk[7] = "2";
    risk[8] = "78500";
    risk[9] = "2";
    risk[10] = "risk degree 95%";
    risk[11] = "x";
    risk[12] = "y";
    risk[13] = "10:11:12";
    // The same status record is pushed twice; only one MARKET_STATUS is expected.
    std::vector<std::string> status = {"S", "SHFE",   "2", "09:00:00", "cu2508",
                                       "1", "cu2508", "1", "1"};
    std::vector<std::string> notice = {"M", "5", "1000023", "desk", "10:20:30", "", "margin call"};
    // A deposit names its account by number in field 1. The withdrawal has "0" there with the code
    // M001 in field 2, so it comes out as kind '1'.
    std::vector<std::string> deposit = {"B", "1000023", "",    "",     "202001", "a",
                                        "b", "c",       "CNY", "5000", "300000", "1200000"};
    std::vector<std::string> withdrawal = {"B", "0", "M001", "",    "202002", "",
                                           "",  "",  "CNY",  "700", "0",      "0"};
    // A sub-account's new name; the notification leaves its main account out.
    std::vector<std::string> renamed = {"I", "1000023", "G03", "new name", "remark"};
    ASSERT_TRUE(server.Push({Record(risk), Record(status), Record(status), Record(notice),
                             Record(deposit), Record(withdrawal), Record(renamed)}));

    Event riskEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_RISK_RECORD, &riskEvent));
    const RiskRecord& r = riskEvent.As<RiskRecord>();
    EXPECT_STREQ(r.time, "10:11:12");
    EXPECT_STREQ(r.accountKey, "1000023");
    EXPECT_STREQ(r.accountName, "");
    EXPECT_STREQ(r.text, "risk degree 95%");
    EXPECT_STREQ(r.instrument, "cu2508");
    EXPECT_EQ(r.direction, '0');
    EXPECT_EQ(r.offset, '0');
    EXPECT_EQ(r.hedge, '1');
    EXPECT_EQ(r.priceType, '2');
    EXPECT_EQ(r.volume, 2);
    EXPECT_DOUBLE_EQ(r.limitPrice, 78500.0);
    EventQueue::Release(riskEvent);

    Event open;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_MARKET_STATUS, &open));
    // value packs the status into its low 16 bits and the exchange index above them; index 0 is
    // SHFE.
    EXPECT_EQ(open.value & 0xffff, BRIDGE_MARKET_OPEN);
    EXPECT_EQ(open.value >> 16, 0);  // SHFE
    Event noticeEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_RISK_NOTICE, &noticeEvent));
    EXPECT_STREQ(noticeEvent.As<RiskNoticeEvent>().mainAccount, "");
    EXPECT_STREQ(noticeEvent.As<RiskNoticeEvent>().subAccount, "1000023");
    // The notice text becomes "[time] text" from fields 4 and 6.
    EXPECT_STREQ(noticeEvent.As<RiskNoticeEvent>().text, "[10:20:30] margin call");
    EventQueue::Release(noticeEvent);
    Event depositEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_DEPOSIT, &depositEvent));
    const TransferEvent& d = depositEvent.As<TransferEvent>();
    EXPECT_EQ(d.account.kind, '0');
    EXPECT_STREQ(d.account.key, "1000023");
    EXPECT_DOUBLE_EQ(d.amount, 5000.0);
    EXPECT_DOUBLE_EQ(d.priorityCapital, 300000.0);
    EXPECT_DOUBLE_EQ(d.initialInvestment, 1200000.0);
    EventQueue::Release(depositEvent);
    Event withdrawalEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_WITHDRAWAL, &withdrawalEvent));
    EXPECT_EQ(withdrawalEvent.As<TransferEvent>().account.kind, '1');
    EXPECT_STREQ(withdrawalEvent.As<TransferEvent>().account.key, "M001");
    EXPECT_DOUBLE_EQ(withdrawalEvent.As<TransferEvent>().amount, 700.0);
    EventQueue::Release(withdrawalEvent);
    Event renamedEvent;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ACCOUNT_DATA, &renamedEvent));
    // mainCode M001 comes from the group accounts learned earlier.
    EXPECT_EQ(renamedEvent.As<AccountEvent>().number, 1000023);
    EXPECT_STREQ(renamedEvent.As<AccountEvent>().name, "new name");
    EXPECT_STREQ(renamedEvent.As<AccountEvent>().groupId, "G03");
    EXPECT_STREQ(renamedEvent.As<AccountEvent>().mainCode, "M001");
    EventQueue::Release(renamedEvent);
    // The repeated status of the same exchange was not reported again.
    EXPECT_FALSE(events.Has(BRIDGE_EV_MARKET_STATUS));
}

// A quote answer (6017) for instrument with a last price.
std::string QuoteAnswer(const Request& request, const std::string& last, const std::string& time) {
    // The last price fills fields 8 and 12 to 14. Field 7 echoes the instrument from request field
    // 9, so one handler can answer for both instruments.
    std::vector<std::string> f = {"A",
                                  "6017",
                                  std::to_string(request.requestId),
                                  "8001",
                                  "Y",
                                  "20250612",
                                  "SHFE",
                                  request.Field(9),
                                  last,
                                  "78500",
                                  "78400",
                                  "100",
                                  last,
                                  last,
                                  last,
                                  "10",
                                  "7850000",
                                  "120",
                                  "",
                                  "",
                                  "83990",
                                  "73010",
                                  "",
                                  "",
                                  "78500",
                                  time,
                                  "500"};
    // Level n bids 78500 − 10n for n lots and asks 78500 + 10n for n + 1 lots. Level 1 bid is
    // therefore 78490 × 1, and level 5 ask is 78550 × 6.
    for (int level = 1; level <= 5; ++level) {
        f.push_back(std::to_string(78500 - level * 10));
        f.push_back(std::to_string(level));
        f.push_back(std::to_string(78500 + level * 10));
        f.push_back(std::to_string(level + 1));
    }
    return Record(f);
}

TEST_F(ScriptedSession, PollerPostsOnlyQuotesThatChanged) {
    // The poller keeps asking until the fixture ends the session, after this
    // body has returned: the handler owns its counter.
    auto polls = std::make_shared<std::atomic<int>>(0);
    server.On(6017, [polls](const Request& request) {
        // cu2508 moves once (second poll); rb2510 never changes but its time does.
        const int round = ++*polls;
        char time[16];
        std::snprintf(time, sizeof time, "09:%02d:%02d", round / 60 % 60, round % 60);
        if (request.Field(9) == "cu2508") {
            return std::vector<std::string>{
                QuoteAnswer(request, round >= 3 ? "78510" : "78500", time)};
        }
        return std::vector<std::string>{QuoteAnswer(request, "3050", time)};
    });
    StartAndLogIn();
    SubscriptionEntry entries[3];
    std::memset(entries, 0, sizeof entries);
    std::strcpy(entries[0].instrument, "cu2508");
    std::strcpy(entries[1].instrument, "rb2510");
    std::strcpy(entries[2].instrument, "cu2508");  // repeated: kept once
    // The repeated cu2508 entry is dropped, so 2 subscriptions remain.
    EXPECT_EQ(quotes.Subscribe(entries, 3), 2);

    // First sight of each instrument, then the one change of cu2508.
    std::vector<Event> posted = events.TakeUntil(
        BRIDGE_EV_QUOTE_PUSH, [](const Event& e) { return e.As<QuoteRecord>().last == 78510000; });
    ASSERT_EQ(posted.size(), 3u);
    int cuCount = 0;
    for (const Event& e : posted) {
        const QuoteRecord& q = e.As<QuoteRecord>();
        cuCount += std::strcmp(q.instrument, "cu2508") == 0 ? 1 : 0;
    }
    EXPECT_EQ(cuCount, 2);
    const QuoteRecord& moved = posted.back().As<QuoteRecord>();
    EXPECT_EQ(moved.preSettlement, 78500000);
    EXPECT_EQ(moved.preClose, 78400000);
    EXPECT_EQ(moved.upperLimit, 83990000);
    EXPECT_EQ(moved.lowerLimit, 73010000);
    EXPECT_EQ(moved.volume, 10u);
    EXPECT_DOUBLE_EQ(moved.turnover, 7850000.0);
    EXPECT_EQ(moved.openInterest, 120u);
    EXPECT_EQ(moved.bids[0].price, 78490000);
    EXPECT_EQ(moved.bids[0].volume, 1);
    EXPECT_EQ(moved.asks[4].price, 78550000);
    EXPECT_EQ(moved.asks[4].volume, 6);
    EventQueue::Release(posted);
    // More polls come, none of them posting an unchanged quote.
    const int seen = polls->load();
    // Four more polls past those already counted give the poller room to post, had a time-only
    // change counted as a change.
    ASSERT_TRUE(server.WaitForRequests(6017, static_cast<size_t>(seen) + 4));
    EXPECT_FALSE(events.Has(BRIDGE_EV_QUOTE_PUSH));
}

TEST_F(ScriptedSession, EventsThatCannotBePostedAreFreed) {
    StartAndLogIn();
    const BridgeAllocStats before = tradebridge::RecordStats();
    // While refused, every post fails and the poster must free the record itself.
    events.Refuse(true);
    ASSERT_TRUE(server.Push({OrderPush("1", "0"), OrderPush("2", "1")}));
    // This returns at once because the login request was already seen; the loop below does the
    // actual waiting.
    ASSERT_TRUE(server.WaitForRequests(6011, 1));
    // Both returns were made and freed again: nothing stays allocated.
    for (int i = 0; i < 100; ++i) {
        const BridgeAllocStats now = tradebridge::RecordStats();
        // Two allocations, one per pushed order, show both notifications were turned into records;
        // the loop tries for up to about two seconds.
        if (now.allocations - before.allocations >= 2) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const BridgeAllocStats after = tradebridge::RecordStats();
    EXPECT_EQ(after.allocations - before.allocations, 2);
    // Live allocations back at their earlier count shows both refused records were freed.
    EXPECT_EQ(after.live, before.live);
    events.Refuse(false);
}

}  // namespace
}  // namespace bridgetest
