// What the kernel can rely on from a session's answers, against the scripted
// simulator: every query ends with its end marker or its failure, a long
// answer is not cut off while it keeps coming, readiness for a refresh,
// order numbers that keep other sessions' orders apart, statements by kind,
// exchanges that open and close with all their products, and each main
// account once among the group accounts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BridgeAbi.h"
#include "EventQueue.h"
#include "ScriptServer.h"
#include "ScriptedSession.h"
#include "Texts.h"
#include "TraderSession.h"

namespace bridgetest {
namespace {

using Query = std::function<int(tradebridge::TraderSession&)>;

struct QueryCase {
    const char* name;
    int code;  // function code of the request
    int kind;  // event kind of the answers
    Query query;
};

// Every query the kernel sends to the service (the rates are answered by the
// library itself).
std::vector<QueryCase> ServiceQueries() {
    using tradebridge::TraderSession;
    return {
        {"groups", 4050, BRIDGE_EV_GROUP, [](TraderSession& s) { return s.QueryGroups(); }},
        {"group accounts", 4051, BRIDGE_EV_GROUP_ACCOUNT,
         [](TraderSession& s) { return s.QueryGroupAccounts(); }},
        {"main accounts", 4052, BRIDGE_EV_MAIN_ACCOUNT,
         [](TraderSession& s) { return s.QueryMainAccounts(); }},
        {"contracts", 6018, BRIDGE_EV_CONTRACT,
         [](TraderSession& s) { return s.QueryContract(1000023, "1000023"); }},
        {"quotes", 6017, BRIDGE_EV_QUOTE, [](TraderSession& s) { return s.QueryQuote(); }},
        {"orders", 6019, BRIDGE_EV_ORDER,
         [](TraderSession& s) { return s.QueryOrder(1000023, "1000023"); }},
        {"trades", 6013, BRIDGE_EV_TRADE,
         [](TraderSession& s) { return s.QueryTrade(1000023, "1000023"); }},
        {"positions", 6014, BRIDGE_EV_POSITION,
         [](TraderSession& s) { return s.QueryPosition(1000023, "1000023"); }},
        {"details", 6035, BRIDGE_EV_DETAIL,
         [](TraderSession& s) { return s.QueryDetail(1000023, "1000023"); }},
        {"combination details", 6036, BRIDGE_EV_COMBINED_DETAIL,
         [](TraderSession& s) { return s.QueryCombinedDetail(0, "M001"); }},
        {"funds", 6012, BRIDGE_EV_FUNDS,
         [](TraderSession& s) { return s.QueryFunds(1000023, "1000023"); }},
        {"trading parameters", 6026, BRIDGE_EV_TRADING_PARAMS,
         [](TraderSession& s) { return s.QueryTradingParams(); }},
        {"order limits", 6044, BRIDGE_EV_MAX_VOLUME,
         [](TraderSession& s) {
             return s.QueryMaxVolume(1000023, "cu2508", 78500, '0', '0', '1');
         }},
        {"one position", 6014, BRIDGE_EV_SINGLE_POSITION,
         [](TraderSession& s) {
             return s.QuerySinglePosition(1000023, "1000023", "cu2508", '2', '1');
         }},
        {"statement", 6072, BRIDGE_EV_SETTLEMENT,
         [](TraderSession& s) {
             return s.QuerySettlement(1000023, "1000023", "20250611", BRIDGE_STATEMENT_DAILY);
         }},
    };
}

// The answer of a query without any record: a blank record for the lists, the
// "no" status without an error number where the library has no blank form.
std::vector<std::string> RecordLess(const Request& request) {
    const std::string id = std::to_string(request.requestId);
    const std::string code = std::to_string(request.code);
    if (request.code == 6026) {
        return {Record({"A", code, id, request.Field(6), "N", "0", ""})};
    }
    return {Record({"A", code, id, request.Field(6), "Y"})};
}

TEST_F(ScriptedSession, EveryQueryAnsweredWithoutARecordEndsOrFails) {
    for (const QueryCase& c : ServiceQueries()) {
        if (c.kind == BRIDGE_EV_SINGLE_POSITION || c.kind == BRIDGE_EV_SETTLEMENT ||
            c.kind == BRIDGE_EV_MAX_VOLUME) {
            continue;  // not steps of the load chain; their answers always carry a record
        }
        server.On(c.code, RecordLess);
    }
    StartAndLogIn();
    for (const QueryCase& c : ServiceQueries()) {
        if (c.kind == BRIDGE_EV_SINGLE_POSITION || c.kind == BRIDGE_EV_SETTLEMENT ||
            c.kind == BRIDGE_EV_MAX_VOLUME) {
            continue;
        }
        ASSERT_EQ(c.query(*session), 0) << c.name;
        // The contracts end with a record of an empty instrument.
        std::vector<Event> step =
            c.kind == BRIDGE_EV_CONTRACT
                ? events.TakeUntil(
                      c.kind,
                      [](const Event& e) {
                          return e.channel != 0 || e.As<ContractEvent>().instrument[0] == '\0';
                      },
                      std::chrono::seconds(5))
                : events.TakeStep(c.kind, std::chrono::seconds(5));
        ASSERT_FALSE(step.empty()) << c.name << ": nothing came";
        const Event& last = step.back();
        if (c.kind == BRIDGE_EV_CONTRACT) {
            EXPECT_EQ(step.size(), 1u) << c.name;
            EXPECT_STREQ(last.As<ContractEvent>().instrument, "") << c.name;
        } else if (c.kind == BRIDGE_EV_TRADING_PARAMS) {
            EXPECT_NE(last.channel, 0) << c.name;
            EXPECT_STREQ(last.As<BridgeTextEvent>().text, tradebridge::texts::kNoRecordText);
        } else {
            EXPECT_TRUE(last.IsEnd()) << c.name;
        }
        EventQueue::Release(step);
    }
    EXPECT_TRUE(session->Ready());
}

TEST_F(ScriptedSession, EveryUnansweredQueryFailsAfterTheTimeOut) {
    tradebridge::SessionConfig config = Config();
    config.queryTimeoutMs = 200;
    StartAndLogIn(config);
    // The scripted server answers none of them.
    for (const QueryCase& c : ServiceQueries()) {
        ASSERT_EQ(c.query(*session), 0) << c.name;
        std::vector<Event> step = events.TakeStep(c.kind, std::chrono::seconds(5));
        ASSERT_EQ(step.size(), 1u) << c.name;
        EXPECT_NE(step[0].channel, 0) << c.name;
        ASSERT_NE(step[0].record, nullptr) << c.name;
        EXPECT_STREQ(c.kind == BRIDGE_EV_SETTLEMENT ? step[0].As<SettlementEvent>().text
                                                    : step[0].As<BridgeTextEvent>().text,
                     tradebridge::texts::kQueryTimeoutText)
            << c.name;
        EventQueue::Release(step);
    }
    EXPECT_TRUE(session->Ready());
}

// An order answer (6019) of 1000023.
std::string OrderAnswer(const char* letter, int requestId, const std::string& sequence,
                        const std::string& orderRef, const std::string& sessionId) {
    std::vector<std::string> f(27);
    f[0] = letter;
    f[1] = "6019";
    f[2] = std::to_string(requestId);
    f[3] = "1000023";
    f[4] = "Y";
    f[5] = "SHFE";
    f[6] = "cu2508";
    f[7] = sequence;
    f[8] = "1";
    f[10] = "0";
    f[11] = "0";
    f[12] = "1";
    f[13] = "2";
    f[14] = "2";
    f[15] = "78500";
    f[16] = "0";
    f[17] = "SYS" + sequence;
    f[18] = "09:30:00";
    f[20] = orderRef;
    f[22] = "20250612";
    f[23] = "20250612";
    f[24] = "3";  // front
    f[25] = sessionId;
    f[26] = "8001";
    return Record(f);
}

// A long answer keeps coming slower than the time-out allows for the whole
// answer, but each piece well within it.
TEST_F(ScriptedSession, AnswerThatKeepsComingIsNotCutOffByTheTimeOut) {
    tradebridge::SessionConfig config = Config();
    config.queryTimeoutMs = 600;
    StartAndLogIn(config);
    ASSERT_EQ(session->QueryOrder(1000023, "1000023"), 0);
    ASSERT_TRUE(server.WaitForRequests(6019, 1));
    const int requestId = server.RequestsOf(6019)[0].requestId;
    constexpr int kPieces = 12;
    for (int i = 1; i <= kPieces; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string sequence = std::to_string(i);
        ASSERT_TRUE(server.Push(
            {OrderAnswer(i == kPieces ? "A" : "P", requestId, sequence, sequence, "777")}));
    }
    std::vector<Event> step = events.TakeStep(BRIDGE_EV_ORDER);
    ASSERT_EQ(step.size(), static_cast<size_t>(kPieces) + 1);
    for (int i = 0; i < kPieces; ++i) {
        EXPECT_EQ(step[i].channel, 0) << i;
        EXPECT_EQ(step[i].As<OrderRecord>().orderNumber, i + 1);
    }
    EXPECT_TRUE(step.back().IsEnd());
    EventQueue::Release(step);
    // And an answer that stops coming still fails.
    ASSERT_EQ(session->QueryOrder(1000023, "1000023"), 0);
    ASSERT_TRUE(server.WaitForRequests(6019, 2));
    ASSERT_TRUE(
        server.Push({OrderAnswer("P", server.RequestsOf(6019)[1].requestId, "1", "1", "777")}));
    step = events.TakeStep(BRIDGE_EV_ORDER);
    ASSERT_EQ(step.size(), 2u);
    EXPECT_EQ(step[0].channel, 0);
    EXPECT_NE(step[1].channel, 0);
    EXPECT_STREQ(step[1].As<BridgeTextEvent>().text, tradebridge::texts::kQueryTimeoutText);
    EventQueue::Release(step);
}

// The kernel's clock re-queries positions every few seconds; a refresh must
// still be able to start meanwhile.
TEST_F(ScriptedSession, RefreshMayStartWhileThePositionReQueryRuns) {
    StartAndLogIn();
    // The scripted server answers none of these.
    ASSERT_EQ(session->QuerySinglePosition(1000023, "1000023", "cu2508", '2', '1'), 0);
    ASSERT_TRUE(server.WaitForRequests(6014, 1));
    EXPECT_TRUE(session->Ready());
    ASSERT_EQ(session->QueryMaxVolume(1000023, "cu2508", 78500, '0', '0', '1'), 0);
    ASSERT_EQ(session->QuerySettlement(1000023, "1000023", "20250611", BRIDGE_STATEMENT_DAILY), 0);
    EXPECT_TRUE(session->Ready());
    // A step of the chain still running holds a refresh back.
    ASSERT_EQ(session->QueryOrder(1000023, "1000023"), 0);
    EXPECT_FALSE(session->Ready());
}

TEST_F(ScriptedSession, StatementRequestCarriesTheDayOrTheMonth) {
    StartAndLogIn();
    struct Case {
        const char* text;
        int kind;
        const char* sent;  // null: refused
    } cases[] = {
        {"20250611", BRIDGE_STATEMENT_DAILY, "20250611"},
        {"202505", BRIDGE_STATEMENT_MONTHLY, "202505"},
        {"20250611", BRIDGE_STATEMENT_MONTHLY, "202506"},
        {"202505", BRIDGE_STATEMENT_DAILY, nullptr},
        {"", BRIDGE_STATEMENT_MONTHLY, nullptr},
        {"2025/05", BRIDGE_STATEMENT_MONTHLY, nullptr},
        {"202505", 9, nullptr},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        const int result = session->QuerySettlement(1000023, "1000023", c.text, c.kind);
        if (c.sent == nullptr) {
            EXPECT_EQ(result, BRIDGE_ERR_BAD_ARGUMENT) << c.text << " " << c.kind;
            continue;
        }
        ASSERT_EQ(result, 0) << c.text << " " << c.kind;
        ++sent;
        ASSERT_TRUE(server.WaitForRequests(6072, sent));
        EXPECT_EQ(server.RequestsOf(6072).back().Field(9), c.sent) << c.text << " " << c.kind;
    }
    EXPECT_EQ(server.RequestsOf(6072).size(), sent);
}

// An 'O' notification of 1000023 on front 3 (fields numbered from the letter).
std::string OrderPush(const std::string& sequence, const std::string& orderRef,
                      const std::string& sessionId) {
    std::vector<std::string> f(29);
    f[0] = "O";
    f[1] = "1000023";
    f[2] = sequence;
    f[3] = "SYS" + sequence;
    f[4] = "SHFE";
    f[5] = "cu2508";
    f[6] = "0";
    f[7] = "0";
    f[8] = "1";
    f[9] = "2";
    f[10] = "1";
    f[13] = "0";
    f[15] = "78500";
    f[16] = "2";
    f[18] = "09:30:01";
    f[20] = "20250612";
    f[21] = "20250612";
    f[22] = orderRef;
    f[25] = "3";
    f[26] = sessionId;
    f[27] = "8001";
    return Record(f);
}

// A 'T' notification of 1000023.
std::string TradePush(const std::string& sequence, const std::string& orderRef) {
    std::vector<std::string> t(31);
    t[0] = "T";
    t[1] = "1000023";
    t[2] = sequence;
    t[3] = "SYS" + sequence;
    t[4] = "SHFE";
    t[5] = "cu2508";
    t[6] = "0";
    t[7] = "0";
    t[8] = "1";
    t[11] = "78500";
    t[12] = "1";
    t[13] = "TRD" + sequence;
    t[18] = "09:30:02";
    t[19] = "20250612";
    t[20] = "20250612";
    t[21] = orderRef;
    t[30] = "0";
    return Record(t);
}

// The login answer gives front 3, session 12345; session 777 is another
// client's, which numbers its orders from the same reference.
TEST_F(ScriptedSession, AnotherSessionsOrderWithTheSameReferenceStaysItsOwnOrder) {
    StartAndLogIn();
    ASSERT_TRUE(server.Push({OrderPush("17", "5000001", "12345"), OrderPush("18", "5000001", "777"),
                             TradePush("17", "5000001"), TradePush("18", "5000001")}));
    std::vector<Event> orders = events.TakeUntil(BRIDGE_EV_ORDER_RETURN, [](const Event& e) {
        return e.As<OrderRecord>().orderNumber != 0 &&
               std::string(e.As<OrderRecord>().orderSysId) == "SYS18";
    });
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].As<OrderRecord>().orderNumber, 5000001);  // ours: by the reference
    EXPECT_EQ(orders[1].As<OrderRecord>().orderNumber, 18);       // theirs: by the sequence
    EventQueue::Release(orders);
    Event trade;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_TRADE_RETURN, &trade));
    EXPECT_EQ(trade.As<TradeRecord>().orderNumber, 5000001);
    EventQueue::Release(trade);
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_TRADE_RETURN, &trade));
    EXPECT_EQ(trade.As<TradeRecord>().orderNumber, 18);
    EventQueue::Release(trade);

    // The queries number them the same way.
    server.On(6019, [](const Request& request) {
        return std::vector<std::string>{
            OrderAnswer("P", request.requestId, "17", "5000001", "12345"),
            OrderAnswer("A", request.requestId, "18", "5000001", "777")};
    });
    server.On(6013, [](const Request& request) {
        const std::string id = std::to_string(request.requestId);
        auto trade = [&](const char* letter, const char* sequence) {
            return Record({letter,     "6013",
                           id,         "1000023",
                           "Y",        "SHFE",
                           "cu2508",   sequence,
                           "0",        "0",
                           "1",        "1",
                           "78500",    std::string("TRD") + sequence,
                           "09:30:02", std::string("SYS") + sequence,
                           "20250612", "20250612",
                           "5000001",  "0"});
        };
        return std::vector<std::string>{trade("P", "17"), trade("A", "18")};
    });
    ASSERT_EQ(session->QueryOrder(1000023, "1000023"), 0);
    orders = events.TakeStep(BRIDGE_EV_ORDER);
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].As<OrderRecord>().orderNumber, 5000001);
    EXPECT_EQ(orders[1].As<OrderRecord>().orderNumber, 18);
    EventQueue::Release(orders);
    ASSERT_EQ(session->QueryTrade(1000023, "1000023"), 0);
    std::vector<Event> trades = events.TakeStep(BRIDGE_EV_TRADE);
    ASSERT_EQ(trades.size(), 3u);
    EXPECT_EQ(trades[0].As<TradeRecord>().orderNumber, 5000001);
    EXPECT_EQ(trades[1].As<TradeRecord>().orderNumber, 18);
    EventQueue::Release(trades);
}

// Another session's order may carry the reference of an order of ours that
// the service is still checking; its refusal must still find our order.
TEST_F(ScriptedSession, AnotherSessionsOrderDoesNotTakeOurInsertionsPlace) {
    StartAndLogIn();
    int number = 0;
    char text[BRIDGE_TEXT_SIZE] = "manual";
    ASSERT_EQ(session->InsertOrder(1000023, "cu2508", "SHFE", 78500, 2, '0', '0', '1', '2', &number,
                                   text),
              0);
    ASSERT_TRUE(server.WaitForRequests(6021, 1));
    const Request insert = server.RequestsOf(6021)[0];
    // Failure layout: status N, ErrorID, ErrorMsg, one ignored field, then the payload.
    const std::string refusal = Record(
        {"A", "6021", std::to_string(insert.requestId), insert.Field(6), "N", "31", "no funds", "",
         insert.Field(11), insert.Field(12), insert.Field(13), insert.Field(14), insert.Field(15),
         insert.Field(17), insert.Field(16), insert.Field(18), insert.Field(9), insert.Field(8)});
    ASSERT_TRUE(server.Push({OrderPush("18", std::to_string(number), "777")}));
    Event theirs;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &theirs));
    EXPECT_EQ(theirs.As<OrderRecord>().orderNumber, 18);
    EventQueue::Release(theirs);
    ASSERT_TRUE(server.Push({refusal}));
    Event ours;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &ours));
    EXPECT_EQ(ours.As<OrderRecord>().orderNumber, number);
    EXPECT_EQ(ours.As<OrderRecord>().orderStatus, '5');
    EXPECT_STREQ(ours.As<OrderRecord>().account.key, "1000023");
    EXPECT_STREQ(ours.As<OrderRecord>().exchange, "SHFE");  // known only from our insertion
    EventQueue::Release(ours);
}

// The program started again on the same day: the orders of its earlier run
// are still its own and keep their references as numbers.
TEST_F(ScriptedSession, OrdersOfAnEarlierRunOfTheSameDayStayOurs) {
    StartAndLogIn();
    session->Stop();
    session.reset();
    server.On(6011, [](const Request& request) {
        return std::vector<std::string>{
            Record({"A", "6011", std::to_string(request.requestId), request.Field(6), "Y", "NAME",
                    "S01", "20250612", "x", "3", "12346", "90000", "90100", "90200", "91500"})};
    });
    StartAndLogIn();
    ASSERT_TRUE(
        server.Push({OrderPush("17", "5000001", "12345"), OrderPush("18", "5000002", "12346"),
                     OrderPush("19", "5000001", "777")}));
    const int expected[] = {5000001, 5000002, 19};
    for (const int number : expected) {
        Event order;
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &order));
        EXPECT_EQ(order.As<OrderRecord>().orderNumber, number);
        EventQueue::Release(order);
    }
}

// Status notices of two SHFE products; a trading notice after each shows
// when the bridge has handled it.
TEST_F(ScriptedSession, ExchangeOpensWithItsFirstProductAndClosesWithItsLast) {
    StartAndLogIn();
    struct Step {
        const char* product;
        const char* status;  // the service's: 2 continuous, 4 closed
        int reported;        // 0: nothing
    } steps[] = {
        {"cu2508", "2", BRIDGE_MARKET_OPEN},
        {"rb2510", "2", 0},
        {"cu2508", "4", 0},  // rb2510 still trades
        {"rb2510", "4", BRIDGE_MARKET_CLOSE},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(server.Push({Record({"S", "SHFE", step.status, "15:00:00", step.product, "1",
                                         step.product, "1", "1"}),
                                 Record({"M", "5", "1000023", "desk", "15:00:00", "", "marker"})}));
        Event marker;
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_RISK_NOTICE, &marker)) << step.product;
        EventQueue::Release(marker);
        Event status;
        if (step.reported == 0) {
            EXPECT_FALSE(events.Has(BRIDGE_EV_MARKET_STATUS)) << step.product << step.status;
            continue;
        }
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_MARKET_STATUS, &status, std::chrono::seconds(0)))
            << step.product << step.status;
        EXPECT_EQ(status.value & 0xffff, step.reported);
        EXPECT_EQ(status.value >> 16, 0);  // SHFE
    }
}

TEST_F(ScriptedSession, MainAccountListedAmongTheGroupAccountsComesOnce) {
    StartAndLogIn();
    server.On(4051, [](const Request& request) {
        const std::string id = std::to_string(request.requestId);
        return std::vector<std::string>{
            Record(
                {"P", "4051", id, "8001", "Y", "1000023", "sub one", "G01", "M001", "0", "", ""}),
            Record({"P", "4051", id, "8001", "Y", "M001", "main one", "G01", "", "1", "", ""}),
            Record({"P", "4051", id, "8001", "Y", "M001", "main one", "G02", "", "1", "", ""}),
            Record(
                {"A", "4051", id, "8001", "Y", "1000024", "sub two", "G01", "M001", "0", "", ""})};
    });
    ASSERT_EQ(session->QueryGroupAccounts(), 0);
    std::vector<Event> accounts = events.TakeStep(BRIDGE_EV_GROUP_ACCOUNT);
    ASSERT_EQ(accounts.size(), 4u);
    EXPECT_EQ(accounts[0].As<AccountEvent>().number, 1000023);
    EXPECT_EQ(accounts[1].As<AccountEvent>().number, 0);
    EXPECT_STREQ(accounts[1].As<AccountEvent>().code, "M001");
    EXPECT_STREQ(accounts[1].As<AccountEvent>().name, "main one");
    EXPECT_EQ(accounts[2].As<AccountEvent>().number, 1000024);
    EXPECT_TRUE(accounts[3].IsEnd());
    EventQueue::Release(accounts);
}

}  // namespace
}  // namespace bridgetest
