// Soak: a thousand connections that the server ends at random points (half-way
// through the greeting or its reply, inside a frame, right after a frame). Every
// drop after the handshake is reported once with the read-failure reason and
// followed by a new connection; a drop during the greeting raises nothing and
// is followed by a new attempt; Release always comes back within its bound;
// threads and sockets return to where they started.
#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "SimServer.h"
#include "api/TraderApiImpl.h"

namespace {

using namespace std::chrono_literals;
using tradesim::DropPlan;
using tradesim::Fault;

constexpr int kCycles = 1000;          // sessions the server drops
constexpr int kCyclesPerObject = 100;  // then the API object is released and replaced
constexpr auto kReleaseBound = 10s;    // Release waits this long for its threads at most
constexpr auto kEventWait = 10s;       // a connection attempt gives up after 10 s

// Entries of a /proc directory: the threads or the open descriptors of the process.
size_t CountEntries(const char* path) {
    size_t count = 0;
    if (DIR* dir = opendir(path)) {
        while (dirent* entry = readdir(dir)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        closedir(dir);
    }
    return count;
}
size_t Threads() {
    return CountEntries("/proc/self/task");
}
size_t Descriptors() {
    return CountEntries("/proc/self/fd");
}

template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// What the socket thread reported, in order.
struct Event {
    enum Kind { kConnected, kDisconnected, kAnswer };
    Kind kind;
    int value = 0;        // the reason, or the request id of an answer
    std::string session;  // an answer: the server session that sent it
};

class SoakSpi : public CThostFtdcTraderSpi {
  public:
    void OnFrontConnected() override { Push({Event::kConnected, 0, ""}); }
    void OnFrontDisconnected(int nReason) override { Push({Event::kDisconnected, nReason, ""}); }
    void OnRspQryExchange(CThostFtdcExchangeField* exchange, CThostFtdcRspInfoField*,
                          int nRequestID, bool) override {
        Push({Event::kAnswer, nRequestID, exchange ? exchange->ExchangeName : "?"});
    }

    // The next event, or false when none comes in time.
    bool Next(Event* event, std::chrono::milliseconds limit = kEventWait) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [&] { return !events_.empty(); })) {
            return false;
        }
        *event = events_.front();
        events_.pop_front();
        return true;
    }
    size_t Pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_.size();
    }

  private:
    void Push(Event event) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(event));
        arrived_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
};

// A simulator that ends every session at a point of its plan and otherwise
// answers each exchange query with its own session id as the exchange name.
testsupport::FunctionHandler::Fn AnswerWithSessionId() {
    return [](tradesim::Session& session, const std::string& record) {
        // R|mac|id|6038|...
        size_t a = record.find('|', 2);
        size_t b = record.find('|', a + 1);
        session.SendRecord("A|6038|" + record.substr(a + 1, b - a - 1) + "|x|Y|SHFE|" +
                           std::to_string(session.Id()) + "|");
    };
}

bool InGreeting(const DropPlan& plan) {
    return plan.point == DropPlan::Point::kReadingGreeting ||
           plan.point == DropPlan::Point::kSendingReply;
}

frontapi::TraderApiImpl* NewApi(SoakSpi& spi, const std::string& address) {
    auto* api = new frontapi::TraderApiImpl((::testing::TempDir() + "soak_flow/").c_str());
    api->RegisterSpi(&spi);
    api->SetRotationPauseMs(0);  // one front: try it again at once
    std::string copy = address;
    api->RegisterFront(&copy[0]);
    api->Init();
    return api;
}

int SendQuery(frontapi::TraderApiImpl* api, int requestId) {
    CThostFtdcQryExchangeField query{};
    std::strcpy(query.ExchangeID, "SHFE");
    return api->ReqQryExchange(&query, requestId);
}

TEST(Soak, ThousandDropsAtRandomPointsEachReportedAndReconnected) {
    testsupport::SimServer sim(Fault::kDropAnywhere, AnswerWithSessionId());
    ASSERT_TRUE(sim.Started());
    const size_t threadsAtStart = Threads();
    const size_t descriptorsAtStart = Descriptors();

    SoakSpi spi;
    frontapi::TraderApiImpl* api = NewApi(spi, sim.Address());
    int nextSession = 1;  // the server numbers its sessions in accept order
    int requestId = 0;
    int drops = 0;
    int dropsOfThisObject = 0;
    int byPoint[5] = {};
    int releases = 0;

    while (drops < kCycles) {
        const DropPlan plan = tradesim::PlanDrop(Fault::kDropAnywhere, nextSession);
        const int session = nextSession++;
        if (InGreeting(plan)) {
            // No callback: the library tries again. The next event must be the
            // connection to the next session that completes its greeting.
            ++byPoint[static_cast<int>(plan.point)];
            ++drops;
            ++dropsOfThisObject;
            continue;
        }
        SCOPED_TRACE("session " + std::to_string(session));
        Event event{};
        ASSERT_TRUE(spi.Next(&event)) << "no connection";
        ASSERT_EQ(event.kind, Event::kConnected);

        if (dropsOfThisObject >= kCyclesPerObject) {
            // Release while connected, a random number of answers into the session.
            const int answersBefore = static_cast<int>(session % plan.frame);
            for (int i = 0; i < answersBefore; ++i) {
                ASSERT_EQ(SendQuery(api, ++requestId), 0);
                ASSERT_TRUE(spi.Next(&event));
                ASSERT_EQ(event.kind, Event::kAnswer);
            }
            auto start = std::chrono::steady_clock::now();
            api->Release();
            EXPECT_LT(std::chrono::steady_clock::now() - start, kReleaseBound);
            ++releases;
            EXPECT_EQ(spi.Pending(), 0u) << "Release raised a callback";
            // Both threads of the object are gone, and the server's session too.
            EXPECT_TRUE(WaitUntil([&] { return Threads() == threadsAtStart; }, 5s))
                << Threads() << " threads, " << threadsAtStart << " at the start";
            api = NewApi(spi, sim.Address());
            dropsOfThisObject = 0;
            continue;
        }

        // Frame number plan.frame is cut (inside) or is the last (after).
        const int answersExpected =
            plan.point == DropPlan::Point::kAfterFrame ? plan.frame : plan.frame - 1;
        int answers = 0;
        int sent = 0;
        for (;;) {
            if (sent < static_cast<int>(plan.frame)) {
                ++sent;
                SendQuery(api, ++requestId);  // -1 once the connection is found gone
            }
            ASSERT_TRUE(spi.Next(&event)) << "neither answer nor disconnection";
            if (event.kind == Event::kDisconnected) {
                break;
            }
            ASSERT_EQ(event.kind, Event::kAnswer);
            EXPECT_EQ(event.value, requestId);
            EXPECT_EQ(event.session, std::to_string(session));
            ++answers;
        }
        EXPECT_EQ(event.value, frontapi::kReasonReadFailed);
        EXPECT_EQ(answers, answersExpected) << "frame " << plan.frame;
        ++byPoint[static_cast<int>(plan.point)];
        ++drops;
        ++dropsOfThisObject;
    }

    // The last drop is followed by one more connection (after any greeting drops).
    while (InGreeting(tradesim::PlanDrop(Fault::kDropAnywhere, nextSession))) {
        ++nextSession;
    }
    Event event{};
    ASSERT_TRUE(spi.Next(&event));
    EXPECT_EQ(event.kind, Event::kConnected);
    auto start = std::chrono::steady_clock::now();
    api->Release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, kReleaseBound);

    // Every attempt was one session: no attempt was lost or doubled.
    EXPECT_EQ(sim.server().AcceptedCount(), static_cast<size_t>(nextSession));
    EXPECT_EQ(spi.Pending(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return sim.server().SessionCount() == 0; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return Threads() == threadsAtStart; }, 5s))
        << Threads() << " threads, " << threadsAtStart << " at the start";
    // The server closes a session's socket when it reaps the thread (within a second).
    EXPECT_TRUE(WaitUntil([&] { return Descriptors() == descriptorsAtStart; }, 5s))
        << Descriptors() << " descriptors, " << descriptorsAtStart << " at the start";

    // Every kind of drop point came up often enough to mean something.
    for (DropPlan::Point point : {DropPlan::Point::kReadingGreeting, DropPlan::Point::kSendingReply,
                                  DropPlan::Point::kInsideFrame, DropPlan::Point::kAfterFrame}) {
        EXPECT_GE(byPoint[static_cast<int>(point)], kCycles / 8) << static_cast<int>(point);
    }
    EXPECT_GE(releases, kCycles / kCyclesPerObject / 2);
}

// Release at any moment of a connection's life (connecting, in the greeting,
// connected, being dropped) comes back within its bound and leaves nothing behind.
TEST(Soak, ReleaseAtRandomMomentsReturnsWithinItsBound) {
    testsupport::SimServer sim(Fault::kDropAnywhere, AnswerWithSessionId());
    ASSERT_TRUE(sim.Started());
    const size_t threadsAtStart = Threads();
    const size_t descriptorsAtStart = Descriptors();

    std::mt19937 random(20250612);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        SoakSpi spi;
        frontapi::TraderApiImpl* api = NewApi(spi, sim.Address());
        auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
        for (int id = 1; std::chrono::steady_clock::now() < until; ++id) {
            SendQuery(api, id);  // keeps the server's frames coming
            std::this_thread::sleep_for(200us);
        }
        auto start = std::chrono::steady_clock::now();
        api->Release();
        EXPECT_LT(std::chrono::steady_clock::now() - start, kReleaseBound);
    }
    EXPECT_TRUE(WaitUntil([&] { return sim.server().SessionCount() == 0; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return Threads() == threadsAtStart; }, 5s))
        << Threads() << " threads, " << threadsAtStart << " at the start";
    EXPECT_TRUE(WaitUntil([&] { return Descriptors() == descriptorsAtStart; }, 5s))
        << Descriptors() << " descriptors, " << descriptorsAtStart << " at the start";
}

}  // namespace
