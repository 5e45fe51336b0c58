/*
 * Runs fn on one worker thread: Run sleeps on the condition variable until the next due time or
 * until Stop sets stopping_ under the mutex. fn runs with the mutex released, so Stop can take the
 * lock during a call.
 */
#include "venue/Ticker.h"

#include <system_error>

namespace tradesim {
namespace venue {

bool Ticker::Start(std::chrono::milliseconds interval, std::function<void()> fn) {
    if (thread_.joinable() || !fn || interval.count() <= 0) {
        return false;
    }
    interval_ = interval;
    fn_ = std::move(fn);
    stopping_ = false;
    try {
        thread_ = std::thread(&Ticker::Run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void Ticker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Ticker::Run() {
    auto next = std::chrono::steady_clock::now() + interval_;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
        lock.unlock();
        fn_();
        lock.lock();
        next += interval_;
        const auto now = std::chrono::steady_clock::now();
        // With a 1000 ms interval and a call running from 1000 to 3500 ms, next becomes 2000,
        // already past, so the following call is due at 4500.
        if (next < now) {
            next = now + interval_;  // a slow call does not cause a burst
        }
    }
}

}  // namespace venue
}  // namespace tradesim
