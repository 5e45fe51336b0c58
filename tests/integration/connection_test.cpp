// The API object against the simulator on loopback: connecting, the key
// exchange, front rotation, reconnection, heartbeats and Release.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "EventSpi.h"
#include "SimServer.h"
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
