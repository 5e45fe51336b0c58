// Release of the API object while locally answered requests are still queued:
// no callback reaches the callback target once Release has returned, whether
// Release is called from another thread or from inside a callback, and the
// object ends in both cases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "UniqueTempPath.h"
#include "api/TraderApiImpl.h"

namespace {

using namespace std::chrono_literals;

constexpr int kQueued = 2000;

// A one-way signal between threads.
class Signal {
  public:
    void Set() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            set_ = true;
        }
        changed_.notify_all();
    }
    bool Wait(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return set_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};

// Counts the commission-rate answers and those that come after Release has
// returned; the first answer runs `first` before it returns.
class CommissionSpi : public CThostFtdcTraderSpi {
  public:
    void OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField*,
                                          CThostFtdcRspInfoField*, int, bool) override {
        if (released.load()) {
            ++late;
        }
        if (answers.fetch_add(1) == 0) {
            entered.Set();
            first();
        }
    }

    std::function<void()> first = [] {};
    Signal entered;
    std::atomic<bool> released{false};
    std::atomic<int> answers{0};
    std::atomic<int> late{0};
};

class ApiRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // Every answer reads the parameter file, as in a real session.
        std::ofstream params(dir / "param.dat");
        for (int i = 0; i < 200; ++i) {
            params << "[c08" << 1000 + i << "]\nrb2405=" << std::string(120, '1') << "\n";
        }
        liveBefore = frontapi::TraderApiImpl::LiveObjects();
        api = new frontapi::TraderApiImpl((dir.string() + "/").c_str());
        api->RegisterSpi(&spi);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Queues commission-rate queries before Init, so that they are all
    // waiting when the first answer comes.
    void QueueAndStart() {
        CThostFtdcQryInstrumentCommissionRateField query{};
        std::strcpy(query.InvestorID, "81000");
        std::strcpy(query.InstrumentID, "rb2405");
        for (int i = 0; i < kQueued; ++i) {
            ASSERT_EQ(api->ReqQryInstrumentCommissionRate(&query, i + 1), 0);
        }
        api->Init();
        ASSERT_TRUE(spi.entered.Wait(10s));
    }

    // True once the object is destroyed (bounded, so that a leak fails).
    bool ObjectEnds() {
        for (int i = 0; i < 2000; ++i) {
            if (frontapi::TraderApiImpl::LiveObjects() == liveBefore) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    std::filesystem::path dir = testsupport::UniqueTempPath("api_release_");
    CommissionSpi spi;
    frontapi::TraderApiImpl* api = nullptr;
    int liveBefore = 0;
};

// Release on another thread while an answer is running and many wait in the
// queue; the threads take longer than the wait Release allows them.
TEST_F(ApiRelease, NoAnswerAfterReleaseFromAnotherThread) {
    api->SetReleaseWaitMs(0);
    Signal releaseReturned;
    // The answer in progress gives a Release that does not wait for it the
    // time to return; a Release that waits holds it for this bound only.
    spi.first = [&] { releaseReturned.Wait(500ms); };
    QueueAndStart();
    std::thread releaser([&] {
        api->Release();
        spi.released = true;
        releaseReturned.Set();
    });
    releaser.join();
    // Once the object is gone no thread of it is left to answer.
    EXPECT_TRUE(ObjectEnds());
    EXPECT_EQ(spi.late.load(), 0);
}

// Release from inside an answer on the local task thread returns without
// waiting for that thread; the answers still queued are dropped, and the
// object is freed when its threads have ended.
TEST_F(ApiRelease, ReleaseFromInsideAnAnswerReturnsAndDropsTheRest) {
    Signal releaseReturned;
    spi.first = [&] {
        api->Release();
        spi.released = true;
        releaseReturned.Set();
    };
    QueueAndStart();
    ASSERT_TRUE(releaseReturned.Wait(30s));
    EXPECT_TRUE(ObjectEnds());
    EXPECT_EQ(spi.answers.load(), 1);
    EXPECT_EQ(spi.late.load(), 0);
}

}  // namespace
