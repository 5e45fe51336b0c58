#pragma once
// Calls a function at a fixed interval on its own thread until stopped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tradesim {
namespace venue {

class Ticker {
  public:
    Ticker() = default;
    ~Ticker() { Stop(); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    // Starts calling fn every interval (the first call after one interval).
    // False when already running or the thread cannot be started.
    bool Start(std::chrono::milliseconds interval, std::function<void()> fn);
    // Returns once the thread has ended; a call of fn under way finishes first.
    void Stop();

  private:
    void Run();

    std::chrono::milliseconds interval_{1000};
    std::function<void()> fn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace venue
}  // namespace tradesim
