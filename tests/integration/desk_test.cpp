// The library against the simulator's desk on loopback: login and its
// refusals (with the move to the next front), the administrator's queries, a
// password change, a settlement statement in pieces and refused orders.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "ApiSession.h"
#include "DeskServer.h"
#include "Gbk.h"
#include "RecordingSpi.h"
#include "Session.h"
#include "TestProcess.h"
#include "api/TraderApiImpl.h"

namespace {

using testsupport::CopyText;
using testsupport::DeskServer;
using LoginSpi = testsupport::ConnectHookSpi;
using testsupport::RecordedCall;
using tradesim::Gbk;

// Every wait in this file is bounded by this limit.
constexpr auto kWait = std::chrono::seconds(10);
// This is the value the disconnect callback must report when the library leaves a refusing front
// for the next one.
constexpr int kMoveToNextFront = 0x2003;

using Api = testsupport::ApiPtr;

// Each test builds its own servers. The fixture supplies the shared flow directory and a request
// counter for the login hooks.
class Desk : public ::testing::Test {
  protected:
    // An API object on the given fronts that logs in with user and password
    // whenever a connection is reported.
    Api Connect(LoginSpi& spi, const std::vector<std::string>& fronts, const std::string& user,
                const std::string& password) {
        // Every API object of a test uses the same flow directory.
        Api api(new frontapi::TraderApiImpl(flow_.c_str()));
        api->SetRotationPauseMs(50);
        api->RegisterSpi(&spi);
        // The front is copied by value because RegisterFront takes a mutable char pointer.
        for (std::string front : fronts) {
            api->RegisterFront(&front[0]);
        }
        // The hook captures a raw pointer plus user and password by value. It fires on every
        // reported connection, so after a move to the next front the login is sent again, and the
        // refusal test relies on this.
        spi.onConnected = [api = api.get(), user, password, this] {
            CThostFtdcReqUserLoginField login{};
            CopyText(login.UserID, user);
            CopyText(login.Password, password);
            CopyText(login.UserProductInfo, "desktest");
            api->ReqUserLogin(&login, ++requestId_);
        };
        api->Init();
        return api;
    }

    // Logs in as the demo administrator on one front; null when that fails.
    Api LoggedIn(LoginSpi& spi, DeskServer& server) {
        Api api = Connect(spi, {server.Address()}, "8001", "123456");
        // No login answer within the limit gives null, and so does an answer without a record,
        // such as a refusal.
        if (!spi.WaitFor("OnRspUserLogin", 1, kWait)) {
            return nullptr;
        }
        RecordedCall login = spi.CallsOf("OnRspUserLogin")[0];
        return login.hasRecord ? std::move(api) : nullptr;
    }

    std::string flow_ = ::testing::TempDir() + "desk_flow/";
    // Atomic, because the hooks of several API objects, as in the concurrent test, may increment
    // it at the same time.
    std::atomic<int> requestId_{0};
};

TEST_F(Desk, LoginSucceeds) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = Connect(spi, {server.Address()}, "8001", "123456");
    ASSERT_TRUE(spi.WaitFor("OnRspUserLogin", 1, kWait));
    RecordedCall call = spi.CallsOf("OnRspUserLogin")[0];
    ASSERT_TRUE(call.Holds<CThostFtdcRspUserLoginField>());
    ASSERT_TRUE(call.hasRspInfo);
    EXPECT_EQ(call.rspInfo.ErrorID, 0);
    EXPECT_TRUE(call.isLast);
    const auto login = call.As<CThostFtdcRspUserLoginField>();
    // This is the demo data's trading day, and GetTradingDay must agree with it after login.
    EXPECT_STREQ(login.TradingDay, "20250612");
    EXPECT_STREQ(login.UserID, "8001");
    // A server built with default options has front id 1; the rotation test gives its second
    // server id 2.
    EXPECT_EQ(login.FrontID, 1);
    EXPECT_GT(login.SessionID, 0);
    EXPECT_EQ(std::strlen(login.SHFETime), 8u);
    EXPECT_STREQ(api->GetTradingDay(), "20250612");
}

TEST_F(Desk, WrongPasswordOnTheOnlyFront) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = Connect(spi, {server.Address()}, "8001", "000000");
    ASSERT_TRUE(spi.WaitFor("OnRspUserLogin", 1, kWait));
    RecordedCall call = spi.CallsOf("OnRspUserLogin")[0];
    // A refusal on the only front comes as an error with no record. The connection stays up, since
    // no disconnect is reported.
    EXPECT_FALSE(call.hasRecord);
    ASSERT_TRUE(call.hasRspInfo);
    EXPECT_EQ(call.rspInfo.ErrorID, -1);
    EXPECT_EQ(call.ErrorMsg(), Gbk("密码错误"));
    EXPECT_EQ(spi.CountOf("OnFrontDisconnected"), 0u);
}

// The library starts its rotation at a random front, so attempts are repeated
// (a bounded number of times) until one starts at the refusing front.
TEST_F(Desk, RefusalOnTheFirstFrontMovesToTheSecond) {
    tradesim::DeskOptions refusing;
    // This server refuses every login with the given reason. The second server accepts and reports
    // front id 2.
    refusing.refuseLogins = Gbk("禁止登录");
    DeskServer first(refusing);
    tradesim::DeskOptions second;
    second.frontId = 2;
    DeskServer good(second);
    ASSERT_TRUE(first.Started() && good.Started());
    bool passedTheRefusal = false;
    // Attempts stop at the first one that reached the refusing server, or after twenty.
    for (int attempt = 0; attempt < 20 && !passedTheRefusal; ++attempt) {
        SCOPED_TRACE(attempt);
        // A rise in the refusing server's accepted connections during the attempt shows that the
        // attempt started there.
        const size_t refusedBefore = first.sim().server().AcceptedCount();
        LoginSpi spi;
        Api api = Connect(spi, {first.Address(), good.Address()}, "8001", "123456");
        ASSERT_TRUE(spi.WaitFor("OnRspUserLogin", 1, kWait));
        RecordedCall call = spi.CallsOf("OnRspUserLogin")[0];
        ASSERT_TRUE(call.Holds<CThostFtdcRspUserLoginField>()) << call.ErrorMsg();
        // Whichever front the rotation starts on, the successful login comes from the second
        // server.
        EXPECT_EQ(call.As<CThostFtdcRspUserLoginField>().FrontID, 2);
        // Even when the refusal happened, the caller sees exactly one login answer.
        EXPECT_EQ(spi.CountOf("OnRspUserLogin"), 1u);
        std::vector<RecordedCall> drops = spi.CallsOf("OnFrontDisconnected");
        passedTheRefusal = first.sim().server().AcceptedCount() > refusedBefore;
        if (passedTheRefusal) {
            // The refusal raised no login callback, only the move to the next
            // front, where the caller logged in again.
            ASSERT_EQ(drops.size(), 1u);
            EXPECT_EQ(drops[0].value, kMoveToNextFront);
            EXPECT_EQ(spi.CountOf("OnFrontConnected"), 2u);
        } else {
            // This attempt started at the good front: there is no disconnect and only one
            // connection.
            EXPECT_TRUE(drops.empty());
            EXPECT_EQ(spi.CountOf("OnFrontConnected"), 1u);
        }
    }
    EXPECT_TRUE(passedTheRefusal);
}

TEST_F(Desk, AdministratorQueriesMatchTheData) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = LoggedIn(spi, server);
    ASSERT_NE(api, nullptr);

    tradesim::DemoData data;
    std::string error;
    ASSERT_TRUE(tradesim::LoadDemoData(QOR_TRADESIM_DATA, &data, &error)) << error;
    const tradesim::Administrator* admin = data.FindAdministrator("8001");
    ASSERT_NE(admin, nullptr);

    // One callback arrives per group the administrator manages, and only the final one carries the
    // last flag.
    ASSERT_EQ(api->ReqQryGroups(101), 0);
    ASSERT_TRUE(spi.WaitFor("OnRspQryGroups", admin->groups.size(), kWait));
    std::vector<RecordedCall> groups = spi.CallsOf("OnRspQryGroups");
    ASSERT_EQ(groups.size(), admin->groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto g = groups[i].As<CThostFtdcGroupField>();
        const tradesim::Group* expected = data.FindGroup(g.GroupID);
        ASSERT_NE(expected, nullptr) << g.GroupID;
        EXPECT_EQ(std::string(g.GroupName), expected->name);
        EXPECT_EQ(groups[i].requestID, 101);
        EXPECT_EQ(groups[i].isLast, i + 1 == groups.size());
    }

    // Each sub-account is counted once per matching entry in the administrator's groups, which
    // gives the number of account records expected.
    size_t managed = 0;
    for (const tradesim::SubAccount& s : data.subAccounts) {
        for (const std::string& g : admin->groups) {
            managed += s.group == g ? 1 : 0;
        }
    }
    ASSERT_EQ(api->ReqQryGroupAccounts(102), 0);
    ASSERT_TRUE(spi.WaitFor("OnRspQryGroupAccounts", managed, kWait));
    std::vector<RecordedCall> accounts = spi.CallsOf("OnRspQryGroupAccounts");
    ASSERT_EQ(accounts.size(), managed);
    EXPECT_TRUE(accounts.back().isLast);
    for (const RecordedCall& call : accounts) {
        const auto a = call.As<CThostFtdcGroupAccountField>();
        const tradesim::SubAccount* expected = data.FindSubAccount(a.InvestorID);
        ASSERT_NE(expected, nullptr) << a.InvestorID;
        EXPECT_EQ(a.AccountFlag, '0');
        EXPECT_EQ(std::string(a.InvestorName), expected->name);
        EXPECT_EQ(std::string(a.GroupID), expected->group);
        EXPECT_EQ(std::string(a.MainAccountID), expected->mainAccount);
        EXPECT_EQ(std::string(a.Remark), expected->remark);
    }

    ASSERT_EQ(api->ReqQryMainAccounts(103), 0);
    // The demo data has two main accounts: the first must be M001 and the second must carry flag
    // '1'.
    ASSERT_TRUE(spi.WaitFor("OnRspQryMainAccounts", 2, kWait));
    std::vector<RecordedCall> mains = spi.CallsOf("OnRspQryMainAccounts");
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_STREQ(mains[0].As<CThostFtdcMainAccountField>().AccountID, "M001");
    EXPECT_EQ(std::string(mains[0].As<CThostFtdcMainAccountField>().AccountName),
              data.FindMainAccount("M001")->name);
    EXPECT_EQ(mains[1].As<CThostFtdcMainAccountField>().AccountFlag, '1');
    EXPECT_TRUE(mains[1].isLast);
}

TEST_F(Desk, PasswordChangeThenLoginWithTheNewPassword) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = LoggedIn(spi, server);
    ASSERT_NE(api, nullptr);

    CThostFtdcUserPasswordUpdateField change{};
    // The request changes the logged-in administrator's own password.
    change.AccountFlag = '1';
    CopyText(change.UserID, "8001");
    CopyText(change.OldPassword, "123456");
    CopyText(change.NewPassword, "k7e5t9");
    ASSERT_EQ(api->ReqUserPasswordUpdate(&change, 201), 0);
    ASSERT_TRUE(spi.WaitFor("OnRspUserPasswordUpdate", 1, kWait));
    RecordedCall changed = spi.CallsOf("OnRspUserPasswordUpdate")[0];
    // The change passes when no error info came, or when its error id is zero.
    EXPECT_FALSE(changed.hasRspInfo && changed.rspInfo.ErrorID != 0) << changed.ErrorMsg();
    EXPECT_STREQ(changed.As<CThostFtdcUserPasswordUpdateField>().NewPassword, "k7e5t9");

    LoginSpi oldSpi;
    // A fresh login with the old password must now fail with the same message as the
    // wrong-password test, so the change outlives the session that made it.
    Api oldApi = Connect(oldSpi, {server.Address()}, "8001", "123456");
    ASSERT_TRUE(oldSpi.WaitFor("OnRspUserLogin", 1, kWait));
    EXPECT_EQ(oldSpi.CallsOf("OnRspUserLogin")[0].ErrorMsg(), Gbk("密码错误"));

    LoginSpi newSpi;
    // The new password must log in, which completes the check on both sides.
    Api newApi = Connect(newSpi, {server.Address()}, "8001", "k7e5t9");
    ASSERT_TRUE(newSpi.WaitFor("OnRspUserLogin", 1, kWait));
    EXPECT_TRUE(newSpi.CallsOf("OnRspUserLogin")[0].Holds<CThostFtdcRspUserLoginField>());
}

TEST_F(Desk, SettlementStatementInPieces) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = LoggedIn(spi, server);
    ASSERT_NE(api, nullptr);

    CThostFtdcQrySettlementInfoField query{};
    query.AccountFlag = '0';
    // This asks for one managed sub-account's statement on the day before the demo trading day.
    CopyText(query.InvestorID, "1000023");
    CopyText(query.TradingDay, "20250611");
    ASSERT_EQ(api->ReqQrySettlementInfo(&query, 301), 0);
    // Pieces arrive until the one marked last.
    std::string text;
    size_t pieces = 0;
    // Pieces are read in order, waiting each time for one more call, until a piece carries the
    // last flag. A timeout at any step fails the test.
    for (bool last = false; !last;) {
        ASSERT_TRUE(spi.WaitFor("OnRspQrySettlementInfo", pieces + 1, kWait));
        RecordedCall call = spi.CallsOf("OnRspQrySettlementInfo")[pieces++];
        ASSERT_TRUE(call.hasRecord);
        EXPECT_FALSE(call.hasRspInfo && call.rspInfo.ErrorID != 0) << call.ErrorMsg();
        const auto piece = call.As<CThostFtdcSettlementInfoField>();
        EXPECT_STREQ(piece.InvestorID, "1000023");
        EXPECT_EQ(piece.AccountFlag, '0');
        // The pieces are parts of one text, so searches on the joined text can match across piece
        // boundaries.
        text += piece.Content;
        last = call.isLast;
    }
    // More than one piece shows the statement was really split.
    EXPECT_GT(pieces, 1u);
    EXPECT_NE(text.find(Gbk("日期：20250611")), std::string::npos);
    tradesim::DemoData data;
    std::string error;
    ASSERT_TRUE(tradesim::LoadDemoData(QOR_TRADESIM_DATA, &data, &error)) << error;
    EXPECT_NE(text.find(Gbk("客户名称：") + data.FindSubAccount("1000023")->name),
              std::string::npos);
}

// A day without a statement (here a holiday) comes as one last piece without
// text: the empty statement the desktop program shows as its notice.
TEST_F(Desk, DayWithoutStatementIsOneEmptyPiece) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = LoggedIn(spi, server);
    ASSERT_NE(api, nullptr);

    CThostFtdcQrySettlementInfoField query{};
    query.AccountFlag = '0';
    CopyText(query.InvestorID, "1000023");
    CopyText(query.TradingDay, "20250602");
    ASSERT_EQ(api->ReqQrySettlementInfo(&query, 302), 0);
    // The answer must be exactly this one piece, marked last and carrying the request id.
    ASSERT_TRUE(spi.WaitFor("OnRspQrySettlementInfo", 1, kWait));
    RecordedCall call = spi.CallsOf("OnRspQrySettlementInfo")[0];
    ASSERT_TRUE(call.hasRecord);
    EXPECT_FALSE(call.hasRspInfo && call.rspInfo.ErrorID != 0) << call.ErrorMsg();
    EXPECT_TRUE(call.isLast);
    EXPECT_EQ(call.requestID, 302);
    const auto piece = call.As<CThostFtdcSettlementInfoField>();
    EXPECT_STREQ(piece.InvestorID, "1000023");
    EXPECT_STREQ(piece.Content, "");
}

TEST_F(Desk, RefusedOrdersReportTheReason) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    LoginSpi spi;
    Api api = LoggedIn(spi, server);
    ASSERT_NE(api, nullptr);

    // The lambda builds a limit order for sub-account 1000001 with a fixed order ref and hedge
    // flag. Only instrument, side, offset, volume and price vary.
    auto order = [](const char* instrument, char direction, char offset, int volume, double price) {
        CThostFtdcInputOrderField o{};
        CopyText(o.InvestorID, "1000001");
        CopyText(o.UserID, "1000001");
        CopyText(o.InstrumentID, instrument);
        CopyText(o.OrderRef, "5");
        o.Direction = direction;
        o.CombOffsetFlag[0] = offset;
        o.CombHedgeFlag[0] = '1';
        o.OrderPriceType = '2';
        o.LimitPrice = price;
        o.VolumeTotalOriginal = volume;
        return o;
    };
    // Accepted orders raise no answer callback; the refusals after it arrive in order.
    CThostFtdcInputOrderField accepted = order("rb2510", '0', '0', 1, 3050);
    // The instrument is unknown to the desk.
    CThostFtdcInputOrderField unknown = order("zz9999", '0', '0', 1, 100);
    // This tries to close 5 lots of cu2508, which is refused as more than can be closed.
    CThostFtdcInputOrderField overClose = order("cu2508", '1', '1', 5, 78500);
    ASSERT_EQ(api->ReqOrderInsert(&accepted, 401), 0);
    ASSERT_EQ(api->ReqOrderInsert(&unknown, 402), 0);
    ASSERT_EQ(api->ReqOrderInsert(&overClose, 403), 0);
    // The accepted order gives no answer, so exactly two answers are expected. Their order shows
    // the refusals are reported in request order.
    ASSERT_TRUE(spi.WaitFor("OnRspOrderInsert", 2, kWait));
    std::vector<RecordedCall> answers = spi.CallsOf("OnRspOrderInsert");
    ASSERT_EQ(answers.size(), 2u);

    EXPECT_EQ(answers[0].requestID, 402);
    // Only a non-zero error id is required here, not a particular value.
    EXPECT_NE(answers[0].rspInfo.ErrorID, 0);
    EXPECT_EQ(answers[0].ErrorMsg(), Gbk("合约不存在"));
    EXPECT_STREQ(answers[0].As<CThostFtdcInputOrderField>().InstrumentID, "zz9999");

    EXPECT_EQ(answers[1].requestID, 403);
    EXPECT_EQ(answers[1].ErrorMsg(), Gbk("超过可平仓数量"));
    // The refused answer echoes the submitted order's fields.
    const auto refused = answers[1].As<CThostFtdcInputOrderField>();
    EXPECT_STREQ(refused.InstrumentID, "cu2508");
    EXPECT_EQ(refused.Direction, '1');
    EXPECT_EQ(refused.CombOffsetFlag[0], '1');
    EXPECT_EQ(refused.VolumeTotalOriginal, 5);
}

// The simulator program itself: it serves the desk from its data directory,
// and stops with a clear message when the data cannot be loaded.
TEST_F(Desk, ProgramServesTheDemoDesk) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const std::uint16_t port = testsupport::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    testsupport::TestProcess program;
    // The real program is started on a free loopback port with front id 9 and its log in a
    // temporary directory. The test waits until that port is listening.
    ASSERT_TRUE(testsupport::StartAndWaitForPort(
        program,
        {QOR_TRADESIM_BIN, "--listen", "127.0.0.1:" + std::to_string(port), "--data",
         QOR_TRADESIM_DATA, "--key", QOR_SERVICE_PRIVATE_KEY, "--front-id", "9", "--quiet"},
        dir.File("tradesim.log"), port, 10000));
    LoginSpi spi;
    Api api = Connect(spi, {"tcp://127.0.0.1:" + std::to_string(port)}, "8001", "123456");
    ASSERT_TRUE(spi.WaitFor("OnRspUserLogin", 1, kWait));
    RecordedCall call = spi.CallsOf("OnRspUserLogin")[0];
    ASSERT_TRUE(call.Holds<CThostFtdcRspUserLoginField>()) << call.ErrorMsg();
    // The front id given on the command line must reach the login answer.
    EXPECT_EQ(call.As<CThostFtdcRspUserLoginField>().FrontID, 9);
}

TEST_F(Desk, ProgramRefusesDataItCannotLoad) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.Valid());
    const std::string log = dir.File("tradesim.log");
    testsupport::TestProcess program;
    // The data directory is the empty temporary directory, so loading the demo data must fail.
    ASSERT_TRUE(program.Start({QOR_TRADESIM_BIN, "--listen", "127.0.0.1:0", "--data", dir.Path(),
                               "--key", QOR_SERVICE_PRIVATE_KEY, "--quiet"},
                              log));
    // Bounded wait for the program to end by itself.
    for (int i = 0; i < 1000 && program.Running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(program.Running());
    // The program must have exited on its own, not been killed by a signal, and with status 1.
    ASSERT_TRUE(WIFEXITED(program.Status()));
    EXPECT_EQ(WEXITSTATUS(program.Status()), 1);
    const std::string output = testsupport::ReadTextFile(log);
    EXPECT_NE(output.find("cannot load the demo data"), std::string::npos) << output;
    // The log must name settings.tsv, which the empty directory lacks.
    EXPECT_NE(output.find("settings.tsv"), std::string::npos) << output;
}

// Waits until pred holds; false when the limit passes first.
template <typename Pred>
bool WaitUntil(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // The predicate is checked before the deadline, so one that already holds returns at once.
    // Once the deadline passes, it returns false without checking again.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Logged-in sessions are found by administrator and by managed account, so
// that notifications can be pushed to them, and leave when they close.
TEST_F(Desk, SessionsAreFoundByAdministratorAndAccount) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    // The registry is read from the server's desk, so the test sees the server side of the
    // logged-in session.
    tradesim::SessionRegistry& sessions = server.desk().Sessions();
    // This counts the sessions that the registry reaches for one account.
    auto count = [&sessions](const std::string& account) {
        size_t n = 0;
        sessions.ForAccount(account, [&n](tradesim::Session&) { ++n; });
        return n;
    };
    {
        LoginSpi spi;
        Api api = LoggedIn(spi, server);
        ASSERT_NE(api, nullptr);
        EXPECT_EQ(sessions.Count(), 1u);
        // The single administrator session is found through a managed sub-account and through main
        // account M002.
        EXPECT_EQ(count("1000001"), 1u);
        EXPECT_EQ(count("M002"), 1u);
        EXPECT_EQ(count("1000031"), 0u);  // another administrator's
        size_t admins = 0;
        sessions.ForAdministrator("8001", [&admins](tradesim::Session&) { ++admins; });
        EXPECT_EQ(admins, 1u);

        sessions.ForAccount("1000001", [](tradesim::Session& session) {
            // The pipe-separated record pushed to the session must reach the client as
            // OnRtnGroupAccount, carrying the account and its new group.
            session.SendRecord("I|1000001|G02|" + Gbk("陈晨") + "|" + Gbk("转组") + "|");
        });
        ASSERT_TRUE(spi.WaitFor("OnRtnGroupAccount", 1, kWait));
        const auto moved = spi.CallsOf("OnRtnGroupAccount")[0].As<CThostFtdcGroupAccountField>();
        EXPECT_STREQ(moved.InvestorID, "1000001");
        EXPECT_STREQ(moved.GroupID, "G02");
    }
    // The API object is destroyed when the block ends. The registry is polled, since the session
    // need not have left at that moment.
    EXPECT_TRUE(WaitUntil([&sessions] { return sessions.Count() == 0; }));
}

// Several clients at once, each logging in and asking for its accounts' funds
// while the others do the same.
TEST_F(Desk, SeveralSessionsAtOnce) {
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();
    constexpr int kClients = 6;
    std::vector<std::unique_ptr<LoginSpi>> spis;
    std::vector<Api> apis;
    // All six clients connect before any test waits, so their logins and queries overlap.
    for (int i = 0; i < kClients; ++i) {
        spis.push_back(std::make_unique<LoginSpi>());
        apis.push_back(Connect(*spis.back(), {server.Address()}, "8001", "123456"));
    }
    // Distinct session ids show that each client got its own session.
    std::set<int> sessionIds;
    for (int i = 0; i < kClients; ++i) {
        ASSERT_TRUE(spis[i]->WaitFor("OnRspUserLogin", 1, kWait));
        RecordedCall login = spis[i]->CallsOf("OnRspUserLogin")[0];
        ASSERT_TRUE(login.Holds<CThostFtdcRspUserLoginField>());
        sessionIds.insert(login.As<CThostFtdcRspUserLoginField>().SessionID);
        CThostFtdcQryTradingAccountField query{};
        query.AccountFlag = '0';
        // Client i asks for account 100000 followed by i+1, so client 0 asks for 1000001 and
        // client 5 for 1000006.
        CopyText(query.InvestorID, "100000" + std::to_string(i + 1));
        // Request id 500+i lets each answer be matched to its client.
        ASSERT_EQ(apis[i]->ReqQryTradingAccount(&query, 500 + i), 0);
    }
    EXPECT_EQ(sessionIds.size(), static_cast<size_t>(kClients));
    for (int i = 0; i < kClients; ++i) {
        ASSERT_TRUE(spis[i]->WaitFor("OnRspQryTradingAccount", 1, kWait));
        RecordedCall funds = spis[i]->CallsOf("OnRspQryTradingAccount")[0];
        // Each client must get its own request id and its own account back, with no mix-up between
        // concurrent sessions.
        EXPECT_EQ(funds.requestID, 500 + i);
        EXPECT_STREQ(funds.As<CThostFtdcTradingAccountField>().AccountID,
                     ("100000" + std::to_string(i + 1)).c_str());
    }
    apis.clear();  // before their callback targets
}

}  // namespace
