// The administration interface: its line syntax, what each verb does to the
// desk, the loopback port that carries the lines, and the quote timer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ApiSession.h"
#include "DeskHarness.h"
#include "DeskServer.h"
#include "UniqueTempPath.h"
#include "venue/ControlCommand.h"
#include "venue/ControlPort.h"
#include "venue/Ticker.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using tradesim::venue::ControlCommand;
using tradesim::venue::ControlPort;
using tradesim::venue::ParseControl;

// Each row gives a line, whether ParseControl accepts it, and on success the verb, the fixed words
// and the trailing free text it should yield. The rows show the rules: spaces and tabs around
// words collapse, verbs are matched in lower case only, counts of fixed words are exact, numbers
// must parse, and deposit or withdraw amounts must be above zero.
TEST(VenueControlSyntax, Lines) {
    // words holds the fixed arguments in order; text is whatever follows them, kept with its inner
    // spaces, and is empty for verbs that take none.
    struct Case {
        const char* line;
        bool ok;
        ControlCommand::Verb verb;
        std::vector<std::string> words;
        std::string text;
    };
    // For example "subaccount 1000009 G02 郑爽 新 备注" takes three fixed words and leaves "新 备注" as
    // text, while "status SHFE lunch" fails because lunch is not one of the status names the
    // parser accepts.
    const Case cases[] = {
        {"price cu2508 78600", true, ControlCommand::kPrice, {"cu2508", "78600"}, ""},
        {"  price   cu2508\t78600  ", true, ControlCommand::kPrice, {"cu2508", "78600"}, ""},
        {"price cu2508", false, ControlCommand::kHelp, {}, ""},
        {"price cu2508 abc", false, ControlCommand::kHelp, {}, ""},
        {"price cu2508 1 2", false, ControlCommand::kHelp, {}, ""},
        {"tick", true, ControlCommand::kTick, {}, ""},
        {"tick 09:00", true, ControlCommand::kTick, {"09:00"}, ""},
        {"risk 1000001 风险度 超过 80%",
         true,
         ControlCommand::kRisk,
         {"1000001"},
         "风险度 超过 80%"},
        {"risk 1000001", false, ControlCommand::kHelp, {}, ""},
        {"deposit 1000001 5000.5", true, ControlCommand::kDeposit, {"1000001", "5000.5"}, ""},
        {"deposit 1000001 -5", false, ControlCommand::kHelp, {}, ""},
        {"withdraw 1000001 0", false, ControlCommand::kHelp, {}, ""},
        {"notice 明日 停市", true, ControlCommand::kNotice, {}, "明日 停市"},
        {"notice   ", false, ControlCommand::kHelp, {}, ""},
        {"alert M001 保证金 不足", true, ControlCommand::kAlert, {"M001"}, "保证金 不足"},
        {"alert 1000001", false, ControlCommand::kHelp, {}, ""},
        {"status SHFE closed", true, ControlCommand::kStatus, {"SHFE", "closed"}, ""},
        {"status cu2508 2", true, ControlCommand::kStatus, {"cu2508", "2"}, ""},
        {"status SHFE lunch", false, ControlCommand::kHelp, {}, ""},
        {"subaccount 1000009 G02 郑爽",
         true,
         ControlCommand::kSubAccount,
         {"1000009", "G02", "郑爽"},
         ""},
        {"subaccount 1000009 G02 郑爽 新 备注",
         true,
         ControlCommand::kSubAccount,
         {"1000009", "G02", "郑爽"},
         "新 备注"},
        {"subaccount 1000009 G02", false, ControlCommand::kHelp, {}, ""},
        {"funds M001", true, ControlCommand::kFunds, {"M001"}, ""},
        {"funds", false, ControlCommand::kHelp, {}, ""},
        {"funds M001 1000001", false, ControlCommand::kHelp, {}, ""},
        {"book rb2510", true, ControlCommand::kBook, {"rb2510"}, ""},
        {"book", false, ControlCommand::kHelp, {}, ""},
        {"sessions", true, ControlCommand::kSessions, {}, ""},
        {"drop all", true, ControlCommand::kDrop, {"all"}, ""},
        {"drop", false, ControlCommand::kHelp, {}, ""},
        {"help", true, ControlCommand::kHelp, {}, ""},
        {"", false, ControlCommand::kHelp, {}, ""},
        {"PRICE cu2508 1", false, ControlCommand::kHelp, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ControlCommand command;
        std::string error;
        EXPECT_EQ(ParseControl(c.line, &command, &error), c.ok);
        // For refused lines only the presence of an error message is checked; the verb, words and
        // text in those rows are not compared.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(command.verb, c.verb);
        EXPECT_EQ(command.words, c.words);
        EXPECT_EQ(command.text, c.text);
    }
    // Besides words, the parser fills typed fields: a status name becomes a one-character code
    // ("auction" gives '1') and an amount is parsed into number.
    ControlCommand command;
    std::string error;
    ASSERT_TRUE(ParseControl("status SHFE auction", &command, &error));
    EXPECT_EQ(command.status, '1');
    ASSERT_TRUE(ParseControl("withdraw 1000001 12.5", &command, &error));
    EXPECT_DOUBLE_EQ(command.number, 12.5);
}

// Every test starts logged in as user 8001; the ASSERT in SetUp stops the test if the login fails.
class VenueControlDesk : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }

    // Quote query 6017 with flag '1'. The tests read Field(9) as the last price, Field(16) as the
    // traded volume and Field(26) as the quote time.
    Answer QuoteOf(const char* instrument) {
        return h.AskOne(6017, '1', {"8001", "", "", instrument});
    }
    // Order query 6019 for one account; the tests read Field(9) as the order's status, "1" while
    // it rests and "3" once traded.
    std::vector<Answer> OrdersOf(const char* account) {
        return h.Ask(6019, '0', {account, "", "", "", "", "", ""});
    }

    DeskHarness h;
};

// A buy at 3000 rests while the price is 3040. Moving the price to 2990, below the order's limit,
// fills it at 3000 rather than at 2990, leaving one trade (6013, Field(13)) and a position of one
// lot (6014, Field(10)).
TEST_F(VenueControlDesk, APriceMoveTradesAQueuedOrder) {
    EXPECT_EQ(h.desk().Control("price rb2510 3040"), "ok");
    EXPECT_EQ(QuoteOf("rb2510").Field(9), "3040.000");
    desktest::OrderRequest order;
    order.account = "1000004";
    order.instrument = "rb2510";
    order.volume = 1;
    order.price = 3000;
    ASSERT_TRUE(h.Order(order).Ok());
    ASSERT_EQ(OrdersOf("1000004")[0].Field(9), "1");  // queued

    EXPECT_EQ(h.desk().Control("price rb2510 2990"), "ok");
    const std::vector<Answer> orders = OrdersOf("1000004");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].Field(9), "3");  // traded at its own price
    const std::vector<Answer> trades = h.Ask(6013, '0', {"1000004", "", "", "", "", "", ""});
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].Field(13), "3000.000");
    EXPECT_EQ(h.Ask(6014, '0', {"1000004", "", "", ""}).at(0).Field(10), "1");

    // rfind("error", 0) == 0 tests that the reply begins with "error"; a price of 9999 for rb2510
    // and a negative price for the spread instrument are both refused.
    EXPECT_EQ(h.desk().Control("price rb2510 9999").rfind("error", 0), 0u);
    EXPECT_EQ(h.desk().Control("price SP m2509&m2601 -10").rfind("error", 0), 0u);
}

// The control verbs change the same ledger that query 6012 reads: Field(18) is the day's deposits,
// Field(19) the withdrawals, Field(7) the balance.
TEST_F(VenueControlDesk, MoneyRiskNoticesAndStatus) {
    EXPECT_EQ(h.desk().Control("deposit 1000004 5000"), "ok");
    EXPECT_EQ(h.desk().Control("withdraw 1000004 2000"), "ok");
    const Answer funds = h.AskOne(6012, '0', {"1000004", ""});
    EXPECT_EQ(funds.Field(18), "5000.00");
    EXPECT_EQ(funds.Field(19), "2000.00");
    // The 5000 in and 2000 out add a net 3000, so the account's other figures sum to 1500000.00
    // here.
    EXPECT_EQ(funds.Field(7), "1503000.00");
    // Refusals about money or accounts carry the desk's own message text after "error ".
    EXPECT_EQ(h.desk().Control("withdraw 1000004 99999999"), "error 可取资金不足");
    EXPECT_EQ(h.desk().Control("deposit 1999999 1"), "error 资金账号不存在");
    EXPECT_EQ(h.desk().Control("risk 1000004 请注意风险"), "ok");
    EXPECT_EQ(h.desk().Control("risk 1999999 x"), "error 资金账号不存在");
    EXPECT_EQ(h.desk().Control("notice 今日交易正常"), "ok");
    EXPECT_EQ(h.desk().Control("status SHFE closed"), "ok");
    EXPECT_EQ(h.desk().Control("status cu2508 continuous"), "ok");
    EXPECT_EQ(h.desk().Control("status NOPE closed").rfind("error", 0), 0u);
    // Tick accepts a clock time and stamps the quotes with it; an hour of 25 is refused.
    EXPECT_EQ(h.desk().Control("tick 10:00:00"), "ok");
    EXPECT_EQ(QuoteOf("cu2508").Field(26), "10:00:00");
    EXPECT_EQ(h.desk().Control("tick 25:00").rfind("error", 0), 0u);
    // The harness opens no network connections, so naming session 7 fails and dropping all reports
    // a count of 0.
    EXPECT_EQ(h.desk().Control("sessions"), "ok");  // the harness has no connections
    EXPECT_EQ(h.desk().Control("drop 7"), "error no such session");
    EXPECT_EQ(h.desk().Control("drop all"), "ok 0");
    // The help reply starts with the usage of the price verb, its words in capitals.
    EXPECT_EQ(h.desk().Control("help").rfind("ok price INSTRUMENT PRICE;", 0), 0u);
    EXPECT_EQ(h.desk().Control("frobnicate").rfind("error unknown command", 0), 0u);
}

// The book command reads a quote as it stands: a put quote with its levels
// (an instrument no order rests on), an emptied side as dashes, and the book
// after resting sells met the bids.
TEST_F(VenueControlDesk, BookOfAPutQuote) {
    // The quote verb puts a quote on an instrument no order rests on; the book then lists five
    // levels a side, one tick apart from the given best prices, with 10 lots each.
    ASSERT_EQ(h.desk().Control("quote ag2512 8800 8801 8800 9000 8600"), "ok");
    EXPECT_EQ(h.desk().Control("book ag2512"),
              "ok last=8800 upper=9000 lower=8600 "
              "bids=8800@10,8799@10,8798@10,8797@10,8796@10 "
              "asks=8801@10,8802@10,8803@10,8804@10,8805@10");
    // With the second price 0 the ask side is emptied, and the book prints each of its five levels
    // as a dash.
    ASSERT_EQ(h.desk().Control("quote ag2512 8800 0"), "ok");
    const std::string emptied = h.desk().Control("book ag2512");
    EXPECT_NE(emptied.find(" asks=-,-,-,-,-"), std::string::npos) << emptied;
    EXPECT_EQ(h.desk().Control("book nope9999").rfind("error", 0), 0u);
}

// The funds command reads the ledger as the funds answer gives it: a
// sub-account's own, a main account's the sum of its sub-accounts'.
TEST_F(VenueControlDesk, FundsOfASubAccountAndAMainAccount) {
    // The deposit and the queued order make the frozen margin and frozen commission nonzero, so
    // the comparison covers more than zeros.
    ASSERT_EQ(h.desk().Control("deposit 1000004 5000"), "ok");
    desktest::OrderRequest order;
    order.account = "1000004";
    order.instrument = "rb2510";
    order.volume = 2;
    order.price = 3000;  // queued: frozen margin and commission
    ASSERT_TRUE(h.Order(order).Ok());
    struct Case {
        const char* account;
        char flag;
    };
    // The same check runs for the sub-account with flag '0' and for its main account with flag
    // '1'.
    for (const Case& c : {Case{"1000004", '0'}, Case{"M001", '1'}}) {
        SCOPED_TRACE(c.account);
        const Answer funds = h.AskOne(6012, c.flag, {c.account, ""});
        // The funds reply lists the 6012 fields in a fixed order, each with two decimals; only the
        // text up to "risk=" is compared with the query's fields.
        const std::string expected =
            "ok prebalance=" + funds.Field(8) + " deposit=" + funds.Field(18) +
            " withdraw=" + funds.Field(19) + " closeprofit=" + funds.Field(17) +
            " positionprofit=" + funds.Field(16) + " commission=" + funds.Field(15) +
            " margin=" + funds.Field(10) + " frozenmargin=" + funds.Field(11) +
            " frozencommission=" + funds.Field(12) + " balance=" + funds.Field(7) +
            " available=" + funds.Field(9) + " risk=";
        const std::string reply = h.desk().Control(std::string("funds ") + c.account);
        EXPECT_EQ(reply.substr(0, expected.size()), expected);
        EXPECT_NE(funds.Field(11), "0.00");  // the queued order is in both
    }
    // Each figure ends with a space, so "deposit=5000.00 " cannot match a longer number.
    EXPECT_NE(h.desk().Control("funds 1000004").find("deposit=5000.00 "), std::string::npos);
    EXPECT_EQ(h.desk().Control("funds 1999999"), "error no account 1999999");
    EXPECT_EQ(h.desk().Control("funds M009"), "error no account M009");
}

// One subaccount line moves 1000009 to group G03 and sets its name and remark. Query 4051 with
// flag '1' lists sub-accounts: Field(6) account, Field(7) name, Field(8) group, Field(11) remark,
// with name and remark converted to UTF-8 for comparison.
TEST_F(VenueControlDesk, SubAccountChanges) {
    EXPECT_EQ(h.desk().Control("subaccount 1000009 G03 郑爽爽 转入套利组"), "ok");
    bool found = false;
    for (const Answer& a : h.Ask(4051, '1', {"8001", "", "S01"})) {
        if (a.Field(6) == "1000009") {
            found = true;
            EXPECT_EQ(tradesim::Utf8(a.Field(7)), "郑爽爽");
            EXPECT_EQ(a.Field(8), "G03");
            EXPECT_EQ(tradesim::Utf8(a.Field(11)), "转入套利组");
        }
    }
    EXPECT_TRUE(found);
    // An unknown group or an unknown sub-account is refused, and each error names it.
    EXPECT_EQ(h.desk().Control("subaccount 1000009 G99 x"), "error no group G99");
    EXPECT_EQ(h.desk().Control("subaccount 1999999 G01 x"), "error no sub-account 1999999");
}

// Thirty ticks with zero-padded seconds, so second 5 gives "10:00:05"; the last sets the quote
// time to 10:00:29 and the market's own trading raises the volume.
TEST_F(VenueControlDesk, TicksMoveTheQuotes) {
    const Answer before = QuoteOf("cu2508");
    for (int second = 0; second < 30; ++second) {
        h.desk().Tick("10:00:" + std::string(second < 10 ? "0" : "") + std::to_string(second));
    }
    const Answer after = QuoteOf("cu2508");
    EXPECT_EQ(after.Field(26), "10:00:29");
    EXPECT_GT(after.Number(16), before.Number(16));  // volume traded by the market
}

// A client of the control port: writes text, reads reply lines.
class ControlClient {
  public:
    explicit ControlClient(uint16_t port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval timeout{};
        timeout.tv_sec = 10;
        setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~ControlClient() { close(socket_); }

    bool Connected() const { return connected_; }
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE;
    // success means every byte went out in this one call.
    bool Send(const std::string& text) {
        return send(socket_, text.data(), text.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(text.size());
    }
    // The next line without its LF; empty when the connection ended.
    std::string Line() {
        // Bytes are buffered across recv calls, so a line split over reads is joined and whatever
        // follows the LF stays for the next call. End of stream, an error and the timeout all
        // return an empty string.
        while (true) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[512];
            const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
            if (got <= 0) {
                return std::string();
            }
            buffer_.append(chunk, static_cast<size_t>(got));
        }
    }

  private:
    int socket_ = -1;
    bool connected_ = false;
    std::string buffer_;
};

// The handler's reply has an embedded newline, yet each request must come back as exactly one line
// with that newline turned into a space. Port 0 lets the system choose a port, which Port() then
// reports.
TEST(VenueControlPort, OneReplyPerLine) {
    std::atomic<int> calls{0};
    ControlPort port([&calls](const std::string& line) {
        ++calls;
        return "ok [" + line + "]\nsecond line";
    });
    std::string error;
    ASSERT_TRUE(port.Start("127.0.0.1", 0, &error)) << error;
    ASSERT_GT(port.Port(), 0);
    ControlClient client(port.Port());
    ASSERT_TRUE(client.Connected());
    // Two lines in one write, one of them with CR LF, and a blank line between.
    ASSERT_TRUE(client.Send("price cu2508 1\r\n\nhelp\n"));
    EXPECT_EQ(client.Line(), "ok [price cu2508 1] second line");  // one reply, one line
    EXPECT_EQ(client.Line(), "ok [help] second line");
    // A line split over writes.
    ASSERT_TRUE(client.Send("ses"));
    ASSERT_TRUE(client.Send("sions\n"));
    EXPECT_EQ(client.Line(), "ok [sessions] second line");
    // An over-long line is refused as a whole; the next one is served.
    ASSERT_TRUE(client.Send(std::string(ControlPort::kMaxLine + 100, 'x') + "\nnext\n"));
    EXPECT_EQ(client.Line(), "error line too long");
    EXPECT_EQ(client.Line(), "ok [next] second line");
    EXPECT_EQ(calls.load(), 4);
    // A second client is served while the first is still connected.
    ControlClient other(port.Port());
    ASSERT_TRUE(other.Send("two\n"));
    EXPECT_EQ(other.Line(), "ok [two] second line");
    // Stop also closes open connections, so the first client's read sees the end and returns an
    // empty string.
    port.Stop();
    EXPECT_EQ(client.Line(), "");  // the connection ends with the port
}

TEST(VenueControlPort, LoopbackOnly) {
    ControlPort port([](const std::string&) { return std::string("ok"); });
    std::string error;
    EXPECT_FALSE(port.Start("0.0.0.0", 0, &error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
    EXPECT_FALSE(port.Start("localhost", 0, &error));
    EXPECT_TRUE(port.Start("127.0.0.2", 0, &error)) << error;
}

// Each client sends a line and waits for its reply, so the port has counted it before the next one
// connects; the client beyond kMaxClients gets one error line and then the connection ends.
TEST(VenueControlPort, RefusesClientsBeyondItsLimit) {
    ControlPort port([](const std::string&) { return std::string("ok"); });
    std::string error;
    ASSERT_TRUE(port.Start("127.0.0.1", 0, &error)) << error;
    std::vector<std::unique_ptr<ControlClient>> clients;
    for (size_t i = 0; i < ControlPort::kMaxClients; ++i) {
        clients.push_back(std::make_unique<ControlClient>(port.Port()));
        ASSERT_TRUE(clients.back()->Send("x\n"));
        ASSERT_EQ(clients.back()->Line(), "ok");  // served: it counts
    }
    ControlClient extra(port.Port());
    EXPECT_EQ(extra.Line(), "error too many control connections");
    EXPECT_EQ(extra.Line(), "");
}

// A desktop program's session on a simulator over loopback: it logs in as an
// administrator and records every callback. The API object goes first.
class LoggedInSession {
  public:
    // API files go to a fresh temporary directory, passed with a trailing slash. The spi is
    // registered before Init starts connecting, and the login is sent from the connect callback,
    // which captures user and password by copy because the constructor's references do not outlive
    // it.
    LoggedInSession(testsupport::DeskServer& server, const std::string& user,
                    const std::string& password)
        : flow_(testsupport::UniqueTempPath("control_flow_")),
          api_(new frontapi::TraderApiImpl((flow_.string() + "/").c_str())) {
        api_->RegisterSpi(&spi);
        std::string front = server.Address();
        api_->RegisterFront(&front[0]);
        spi.onConnected = [this, user, password] {
            CThostFtdcReqUserLoginField login{};
            testsupport::CopyText(login.UserID, user);
            testsupport::CopyText(login.Password, password);
            api_->ReqUserLogin(&login, 1);
        };
        api_->Init();
    }
    // The flow directory is removed only after the API object is gone; the error_code overload
    // keeps a failed removal from throwing in a destructor.
    ~LoggedInSession() {
        api_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(flow_, ignored);
    }

    // The session number the login gave; 0 when the login failed.
    int LoggedIn() {
        // Waits up to 10 seconds for the first login response and takes SessionID only when the
        // response carried a record.
        if (!spi.WaitFor("OnRspUserLogin", 1, std::chrono::seconds(10))) {
            return 0;
        }
        const testsupport::RecordedCall login = spi.CallsOf("OnRspUserLogin")[0];
        return login.hasRecord ? login.As<CThostFtdcRspUserLoginField>().SessionID : 0;
    }

    testsupport::ConnectHookSpi spi;

  private:
    std::filesystem::path flow_;
    testsupport::ApiPtr api_;
};

// The order and trade notices of one account flag ('0' the sub-account's,
// '1' the main account's copy), in arrival order, as "O<status>" and
// "T<lots>@<price>".
std::vector<std::string> Story(const testsupport::RecordingSpi& spi, char flag) {
    // OrderStatus is a single character appended after "O"; the trade price is rounded to a whole
    // number, so 3041.0 prints as 3041.
    std::vector<std::string> story;
    for (const testsupport::RecordedCall& call : spi.Calls()) {
        if (call.name == "OnRtnOrder" && call.As<CThostFtdcOrderField>().AccountFlag == flag) {
            story.push_back(std::string("O") + call.As<CThostFtdcOrderField>().OrderStatus);
        } else if (call.name == "OnRtnTrade" &&
                   call.As<CThostFtdcTradeField>().AccountFlag == flag) {
            const auto trade = call.As<CThostFtdcTradeField>();
            story.push_back("T" + std::to_string(trade.Volume) + "@" +
                            std::to_string(std::lround(trade.Price)));
        }
    }
    return story;
}

// The port trades for a sub-account as its own trader would from another
// program: the desktop program's session that manages it hears the order's
// and the trades' notices, each with the main account's copy under the same
// system number, and the ledger moves; a queued order's cancel is heard too.
// Another administrator's session hears none of it.
TEST(VenueControlTrading, PortOrdersReachTheSessionsThatManageTheAccount) {
    testsupport::DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    tradesim::Desk& desk = server.desk();
    LoggedInSession desktop(server, "8001", "123456");
    LoggedInSession other(server, "8002", "654321");  // manages G04 only
    const int desktopSession = desktop.LoggedIn();
    ASSERT_NE(desktopSession, 0);
    ASSERT_NE(other.LoggedIn(), 0);
    // With the best ask at 3041, the buy at 3041 below trades at once.
    ASSERT_EQ(desk.Control("quote rb2510 3040 3041"), "ok");
    const std::string before = desk.Control("funds 1000004");  // no positions, no orders
    ASSERT_NE(before.find(" margin=0.00 "), std::string::npos) << before;
    desktop.spi.Clear();

    // A successful order reply is "ok " followed by the system number; substr(3) keeps only the
    // number.
    const std::string traded = desk.Control("order 1000004 rb2510 buy open 2 3041");
    ASSERT_EQ(traded.rfind("ok ", 0), 0u) << traded;
    const std::string sysId = traded.substr(3);
    // Two trade notices are awaited, one per account flag, since each notice also arrives as the
    // main account's copy.
    ASSERT_TRUE(desktop.spi.WaitFor("OnRtnTrade", 2, std::chrono::seconds(10)));
    const std::vector<std::string> story = {"O3", "O0", "T2@3041"};
    EXPECT_EQ(Story(desktop.spi, '0'), story);
    EXPECT_EQ(Story(desktop.spi, '1'), story);
    for (const testsupport::RecordedCall& call : desktop.spi.CallsOf("OnRtnOrder")) {
        const auto order = call.As<CThostFtdcOrderField>();
        EXPECT_STREQ(order.OrderSysID, sysId.c_str());
        EXPECT_STREQ(order.InvestorID, order.AccountFlag == '0' ? "1000004" : "M001");
        EXPECT_EQ(order.LimitPrice, 3041);
        EXPECT_NE(order.SessionID, desktopSession);  // not the desktop program's order
    }
    for (const testsupport::RecordedCall& call : desktop.spi.CallsOf("OnRtnTrade")) {
        const auto trade = call.As<CThostFtdcTradeField>();
        EXPECT_STREQ(trade.OrderSysID, sysId.c_str());
        EXPECT_STREQ(trade.InvestorID, trade.AccountFlag == '0' ? "1000004" : "M001");
    }
    // The desktop session placed no order itself, so it receives no insert response, only the
    // pushed notices.
    EXPECT_EQ(desktop.spi.CountOf("OnRspOrderInsert"), 0u);
    // 2 lots: margin 3050 × 10 × 9 % each (pre-settlement price), commission
    // 3041 × 10 × 0.0001 each, to the cent.
    const std::string after = desk.Control("funds 1000004");
    // Per lot 3050 × 10 × 0.09 = 2745.00 and 3041 × 10 × 0.0001 = 3.041, so two lots give 5490.00
    // and 6.082, printed as 6.08.
    EXPECT_NE(after.find(" margin=5490.00 "), std::string::npos) << after;
    EXPECT_NE(after.find(" commission=6.08 "), std::string::npos) << after;

    // Held queued, then cancelled: accepted, then cancelled, for both.
    ASSERT_EQ(desk.Control("queue rb2510 on"), "ok");
    desktop.spi.Clear();
    const std::string queued = desk.Control("order 1000004 rb2510 buy open 1 3041");
    ASSERT_EQ(queued.rfind("ok ", 0), 0u) << queued;
    // Two order notices are the accepted one for each flag; 2745.00 frozen is one lot's margin, as
    // in the trade above.
    ASSERT_TRUE(desktop.spi.WaitFor("OnRtnOrder", 2, std::chrono::seconds(10)));
    EXPECT_NE(desk.Control("funds 1000004").find(" frozenmargin=2745.00 "), std::string::npos);
    ASSERT_EQ(desk.Control("cancel " + queued.substr(3)), "ok");
    // Four notices in all: the cancellation adds one per flag to the two accepted ones.
    ASSERT_TRUE(desktop.spi.WaitFor("OnRtnOrder", 4, std::chrono::seconds(10)));
    EXPECT_EQ(Story(desktop.spi, '0'), (std::vector<std::string>{"O3", "O5"}));
    EXPECT_EQ(Story(desktop.spi, '1'), (std::vector<std::string>{"O3", "O5"}));
    const auto cancelled = desktop.spi.CallsOf("OnRtnOrder").back().As<CThostFtdcOrderField>();
    EXPECT_STREQ(cancelled.OrderSysID, queued.substr(3).c_str());
    EXPECT_EQ(desk.Control("funds 1000004"), after);  // nothing frozen any more

    // Pushes leave in order: once the notice is in, nothing else is coming.
    ASSERT_EQ(desk.Control("notice end"), "ok");
    ASSERT_TRUE(other.spi.WaitFor("OnRtnTradingNotice", 1, std::chrono::seconds(10)));
    EXPECT_EQ(other.spi.CountOf("OnRtnOrder"), 0u);
    EXPECT_EQ(other.spi.CountOf("OnRtnTrade"), 0u);
}

// A zero interval is refused, and so is a second Start while one is running. The test waits up to
// 10 seconds for three calls, then checks that 30 ms after Stop, about six periods of 5 ms, the
// count has not moved, and that the ticker can start again.
TEST(VenueTicker, CallsUntilStopped) {
    std::atomic<int> calls{0};  // outlives the ticker that counts it
    tradesim::venue::Ticker ticker;
    EXPECT_FALSE(ticker.Start(std::chrono::milliseconds(0), [] {}));
    ASSERT_TRUE(ticker.Start(std::chrono::milliseconds(5), [&calls] { ++calls; }));
    EXPECT_FALSE(ticker.Start(std::chrono::milliseconds(5), [] {}));  // already running
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls.load() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(calls.load(), 3);
    ticker.Stop();
    const int stopped = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), stopped);
    ticker.Stop();  // twice is harmless
    ASSERT_TRUE(ticker.Start(std::chrono::milliseconds(5), [&calls] { ++calls; }));  // again
}

}  // namespace
