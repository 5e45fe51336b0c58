// The API object against the simulator on loopback: connecting, the key
// exchange, front rotation, reconnection, heartbeats and Release.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EventSpi.h"
#include "SimServer.h"
#include "TestProcess.h"
#include "api/TraderApiImpl.h"

namespace {

using testsupport::EventSpi;
using testsupport::SimServer;
using tradesim::Fault;

constexpr int kReadFailed = 0x1001;
constexpr int kBadData = 0x2003;

// Waits until pred holds or the limit passes.
template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A port on which nothing listens (bound, never listening, then closed).
std::string DeadFront() {
    SimServer probe;
    std::string address = probe.Address();
    return address;  // the server stops when probe goes away
}

class Connection : public ::testing::Test {
  protected:
    void SetUp() override {
        api_ = new frontapi::TraderApiImpl(flow_.c_str());
        api_->RegisterSpi(&spi_);
        api_->SetRotationPauseMs(50);
    }
    void TearDown() override {
        if (api_) {
            api_->Release();
        }
    }
    void Register(const std::string& address) {
        std::string copy = address;
        api_->RegisterFront(&copy[0]);
    }

    std::string flow_ = ::testing::TempDir() + "conn_flow/";
    frontapi::TraderApiImpl* api_ = nullptr;
    EventSpi spi_;
};

TEST_F(Connection, ConnectsAndReportsOnce) {
    SimServer sim;
    ASSERT_TRUE(sim.Started());
    Register(sim.Address());
    api_->Init();
    api_->Init();  // a second Init starts nothing more
    ASSERT_TRUE(spi_.WaitConnected(1));
    EXPECT_TRUE(api_->IsConnected());
    EXPECT_TRUE(WaitFor([&] { return sim.server().SessionCount() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(spi_.Connected(), 1);
    EXPECT_TRUE(spi_.Reasons().empty());
    EXPECT_EQ(sim.server().AcceptedCount(), 1u);
}

TEST_F(Connection, RotatesPastDeadAndWrongGreetingFronts) {
    SimServer wrong(Fault::kWrongGreeting);
    SimServer good;
    ASSERT_TRUE(wrong.Started() && good.Started());
    std::string dead = DeadFront();
    // The rotation starts at a random front; several rounds see every start.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        EventSpi spi;
        frontapi::TraderApiImpl* api = new frontapi::TraderApiImpl(flow_.c_str());
        api->RegisterSpi(&spi);
        api->SetRotationPauseMs(50);
        for (std::string address : {dead, wrong.Address(), good.Address()}) {
            api->RegisterFront(&address[0]);
        }
        api->Init();
        ASSERT_TRUE(spi.WaitConnected(1));
        EXPECT_TRUE(WaitFor([&] { return good.server().SessionCount() == 1; }));
        // A refused greeting is passed over without any callback.
        EXPECT_TRUE(spi.Reasons().empty());
        EXPECT_EQ(spi.Connected(), 1);
        api->Release();
        EXPECT_TRUE(WaitFor([&] { return good.server().SessionCount() == 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // another tick, another start
    }
}

TEST_F(Connection, ReconnectsAfterTheServerDropsTheSession) {
    SimServer sim;
    Register(sim.Address());
    api_->Init();
    ASSERT_TRUE(spi_.WaitConnected(1));
    ASSERT_TRUE(WaitFor([&] { return sim.server().SessionCount() == 1; }));
    sim.server().DropAllSessions();
    ASSERT_TRUE(spi_.WaitDisconnected(1));
    EXPECT_EQ(spi_.Reasons()[0], kReadFailed);
    ASSERT_TRUE(spi_.WaitConnected(2));
    EXPECT_EQ(sim.server().AcceptedCount(), 2u);
}

// Broken data from the server ends the session with the bad-data reason, and
// the library connects again.
TEST_F(Connection, BadDataFromTheServerDisconnects) {
    const Fault faults[] = {Fault::kEndSession, Fault::kOverlongHeader, Fault::kBadCompression};
    for (Fault fault : faults) {
        SCOPED_TRACE(tradesim::FaultName(fault));
        EventSpi spi;
        SimServer sim(fault);
        frontapi::TraderApiImpl* api = new frontapi::TraderApiImpl(flow_.c_str());
        api->RegisterSpi(&spi);
        std::string address = sim.Address();
        api->RegisterFront(&address[0]);
        api->Init();
        ASSERT_TRUE(spi.WaitDisconnected(1));
        EXPECT_EQ(spi.Reasons()[0], kBadData);
        EXPECT_TRUE(spi.WaitConnected(2));  // reconnects every time
        api->Release();
    }
}

TEST_F(Connection, GarbageFromTheServerNeverCrashes) {
    SimServer sim(Fault::kGarbage);
    Register(sim.Address());
    api_->Init();
    ASSERT_TRUE(spi_.WaitConnected(1));
    // Whatever the bytes decode to, the client stays in one piece; if it gives
    // up on the connection it says why.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int reason : spi_.Reasons()) {
        EXPECT_TRUE(reason == kBadData || reason == kReadFailed) << reason;
    }
}

TEST_F(Connection, SendsHeartbeatFrames) {
    SimServer sim;
    Register(sim.Address());
    api_->SetHeartbeatIntervalMs(100);
    api_->Init();
    ASSERT_TRUE(spi_.WaitConnected(1));
    uint64_t beats = 0;
    EXPECT_TRUE(WaitFor([&] {
        beats = 0;
        sim.server().ForEachSession([&](tradesim::Session& s) { beats += s.HeartbeatsReceived(); });
        return beats >= 3;
    }));
    EXPECT_TRUE(spi_.Reasons().empty());
}

TEST_F(Connection, NoHeartbeatBeforeTheInterval) {
    SimServer sim;
    Register(sim.Address());
    api_->SetHeartbeatIntervalMs(60000);
    api_->Init();
    ASSERT_TRUE(spi_.WaitConnected(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uint64_t beats = 0;
    sim.server().ForEachSession([&](tradesim::Session& s) { beats += s.HeartbeatsReceived(); });
    EXPECT_EQ(beats, 0u);
}

TEST_F(Connection, ReleaseWhileConnectedEndsTheSession) {
    SimServer sim;
    Register(sim.Address());
    api_->Init();
    ASSERT_TRUE(spi_.WaitConnected(1));
    api_->Release();
    api_ = nullptr;
    EXPECT_TRUE(WaitFor([&] { return sim.server().SessionCount() == 0; }));
    EXPECT_TRUE(spi_.Reasons().empty());  // Release raises no callback
}

// Release from another thread while OnFrontConnected runs returns only after
// it; the callback holds on for a bound so that a Release that does not wait
// for it would be seen returning first.
TEST_F(Connection, ReleaseReturnsAfterTheCallbackUnderWay) {
    SimServer sim;
    Register(sim.Address());
    api_->SetReleaseWaitMs(0);
    std::mutex mutex;
    std::condition_variable changed;
    bool inCallback = false;
    bool released = false;
    bool releasedDuringCallback = false;
    spi_.onConnected = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        inCallback = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return released; });
        releasedDuringCallback = released;
    };
    const int othersLive = frontapi::TraderApiImpl::LiveObjects() - 1;  // all but api_
    api_->Init();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return inCallback; }));
    }
    api_->Release();
    api_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    EXPECT_TRUE(WaitFor([&] { return frontapi::TraderApiImpl::LiveObjects() == othersLive; }));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_FALSE(releasedDuringCallback);
}

// Release from inside OnFrontConnected returns at once; the socket thread
// ends the session, raises nothing more and frees the object.
TEST_F(Connection, ReleaseFromInsideTheConnectedCallback) {
    SimServer sim;
    Register(sim.Address());
    std::atomic<bool> returned{false};
    spi_.onConnected = [&] {
        api_->Release();
        returned = true;
    };
    const int othersLive = frontapi::TraderApiImpl::LiveObjects() - 1;  // all but api_
    api_->Init();
    ASSERT_TRUE(WaitFor([&] { return returned.load(); }, std::chrono::seconds(30)));
    api_ = nullptr;
    EXPECT_TRUE(WaitFor([&] { return frontapi::TraderApiImpl::LiveObjects() == othersLive; }));
    EXPECT_TRUE(WaitFor([&] { return sim.server().SessionCount() == 0; }));
    EXPECT_EQ(spi_.Connected(), 1);
    EXPECT_TRUE(spi_.Reasons().empty());
}

TEST_F(Connection, ReleaseWithoutInitReturnsAtOnce) {
    auto start = std::chrono::steady_clock::now();
    api_->Release();
    api_ = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(Connection, ReleaseWhileTheServerIsSilent) {
    SimServer sim(Fault::kSilent);
    Register(sim.Address());
    api_->Init();
    ASSERT_TRUE(WaitFor([&] { return sim.server().AcceptedCount() >= 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    api_->Release();  // interrupts the greeting wait
    api_ = nullptr;
    EXPECT_EQ(spi_.Connected(), 0);
}

TEST_F(Connection, WithoutFrontsStaysIdleUntilRelease) {
    api_->Init();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(api_->IsConnected());
    EXPECT_EQ(spi_.Connected(), 0);
}

TEST_F(Connection, RequestsBeforeConnectingAreRefused) {
    char text[] = "R||1|6038||1|||";
    EXPECT_EQ(api_->SendRequest(6038, text, sizeof text - 1), -1);  // not started
    api_->Init();
    EXPECT_EQ(api_->SendRequest(6038, text, sizeof text - 1), -1);  // no front
}

}  // namespace

namespace {

// Records the exchange answers (the simplest answer the server gives).
class ExchangeSpi : public EventSpi {
  public:
    void OnRspQryExchange(CThostFtdcExchangeField* p, CThostFtdcRspInfoField*, int nRequestID,
                          bool bIsLast) override {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_.push_back({p ? p->ExchangeID : "", nRequestID, bIsLast});
        cv_.notify_all();
    }
    struct Answer {
        std::string exchange;
        int requestId;
        bool last;
    };
    std::vector<Answer> WaitAnswers(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return answers_.size() >= count; });
        return answers_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Answer> answers_;
};

// Answers every request with two exchange records (P then A) in one body,
// carrying the request id.
void AnswerTwoExchanges(tradesim::Session& session, const std::string& record) {
    size_t a = record.find('|', 2);
    size_t b = record.find('|', a + 1);
    std::string id = record.substr(a + 1, b - a - 1);
    session.SendRecords({"P|6038|" + id + "|x|Y|SHFE|name|", "A|6038|" + id + "|x|Y|DCE|name|"});
}

}  // namespace

// Frames cut into pieces, and a heartbeat frame sharing a send with an answer,
// are decoded the same as whole frames.
TEST(Framing, SplitAndCoalescedFramesAreDecoded) {
    for (Fault fault : {Fault::kNone, Fault::kSplitFrames, Fault::kCoalesceFrames}) {
        SCOPED_TRACE(tradesim::FaultName(fault));
        SimServer sim(fault, AnswerTwoExchanges);
        ExchangeSpi spi;
        auto* api = new frontapi::TraderApiImpl((::testing::TempDir() + "framing/").c_str());
        api->RegisterSpi(&spi);
        std::string address = sim.Address();
        api->RegisterFront(&address[0]);
        api->Init();
        ASSERT_TRUE(spi.WaitConnected(1));
        CThostFtdcQryExchangeField query{};
        for (int id = 1; id <= 3; ++id) {
            ASSERT_EQ(api->ReqQryExchange(&query, id), 0);
        }
        std::vector<ExchangeSpi::Answer> answers = spi.WaitAnswers(6);
        ASSERT_EQ(answers.size(), 6u);
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].requestId, static_cast<int>(i / 2 + 1));
            EXPECT_EQ(answers[i].exchange, i % 2 == 0 ? "SHFE" : "DCE");
            EXPECT_EQ(answers[i].last, i % 2 == 1);
        }
        EXPECT_TRUE(spi.Reasons().empty());
        api->Release();
    }
}

// The whole path through a real SOCKS5 proxy: connect, key exchange, an answer.
TEST(ThroughProxy, Socks5WithUserReachesTheSimulator) {
    std::string microsocks = testsupport::FindProgram("microsocks");
    if (microsocks.empty()) {
        GTEST_SKIP() << "microsocks is not installed (scripts/setup installs it)";
    }
    testsupport::TempDir dir;
    std::uint16_t proxyPort = testsupport::FreeLoopbackPort();
    testsupport::TestProcess proxy;
    ASSERT_TRUE(testsupport::StartAndWaitForPort(
        proxy,
        {microsocks, "-i", "127.0.0.1", "-p", std::to_string(proxyPort), "-u", "trader", "-P",
         "s3cret"},
        dir.File("microsocks.out"), proxyPort, 5000));

    SimServer sim(Fault::kNone, AnswerTwoExchanges);
    ExchangeSpi spi;
    auto* api = new frontapi::TraderApiImpl(dir.File("flow/").c_str());
    api->RegisterSpi(&spi);
    std::string address = "socks5://127.0.0.1:" + std::to_string(sim.Port()) +
                          "/trader:s3cret@127.0.0.1:" + std::to_string(proxyPort);
    api->RegisterFront(&address[0]);
    api->Init();
    ASSERT_TRUE(spi.WaitConnected(1));
    CThostFtdcQryExchangeField query{};
    ASSERT_EQ(api->ReqQryExchange(&query, 9), 0);
    std::vector<ExchangeSpi::Answer> answers = spi.WaitAnswers(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].requestId, 9);
    api->Release();
    proxy.Stop();
}
