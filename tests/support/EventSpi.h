#pragma once
// A callback target that records the connection events and lets a test wait
// for them with a deadline.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace testsupport {

class EventSpi : public CThostFtdcTraderSpi {
  public:
    void OnFrontConnected() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++connected_;
            changed_.notify_all();
        }
        if (onConnected) {
            onConnected();
        }
    }
    void OnFrontDisconnected(int nReason) override {
        std::lock_guard<std::mutex> lock(mutex_);
        reasons_.push_back(nReason);
        changed_.notify_all();
    }

    int Connected() {
        std::lock_guard<std::mutex> lock(mutex_);
        return connected_;
    }
    std::vector<int> Reasons() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reasons_;
    }

    // Waits until at least count connections were reported.
    bool WaitConnected(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return connected_ >= count; });
    }
    // Waits until at least count disconnections were reported.
    bool WaitDisconnected(size_t count,
                          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return reasons_.size() >= count; });
    }

    // Called on the socket thread after a connection is reported.
    std::function<void()> onConnected;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int connected_ = 0;
    std::vector<int> reasons_;
};

}  // namespace testsupport
