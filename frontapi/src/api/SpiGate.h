// The callback target and the callbacks under way. Release closes the gate:
// no callback starts after that, and Release waits for the ones running on
// other threads, so that the caller may free its target once Release returns.
#pragma once

#include <condition_variable>
#include <mutex>

#include "ThostFtdcTraderApi.h"

namespace frontapi {

class SpiGate {
  public:
    void Register(CThostFtdcTraderSpi* spi);

    // The target for one callback, or null when none is registered or the
    // gate is closed. A target handed out is given back with Leave.
    CThostFtdcTraderSpi* Enter();
    void Leave();

    // True on a thread that is inside a callback of this gate.
    bool InsideCallback() const;

    // Lets no callback start any more and waits until the callbacks of other
    // threads have returned (the calling thread's own are not waited for).
    void Close();

  private:
    std::mutex mutex_;
    std::condition_variable idle_;
    CThostFtdcTraderSpi* spi_ = nullptr;
    int running_ = 0;  // callbacks under way, on all threads
    bool closed_ = false;
};

// One callback's hold on the gate, given back when it goes out of scope.
class SpiCall {
  public:
    explicit SpiCall(SpiGate& gate) : gate_(gate), spi_(gate.Enter()) {}
    ~SpiCall() {
        if (spi_ != nullptr) {
            gate_.Leave();
        }
    }
    SpiCall(const SpiCall&) = delete;
    SpiCall& operator=(const SpiCall&) = delete;

    CThostFtdcTraderSpi* Spi() const { return spi_; }

  private:
    SpiGate& gate_;
    CThostFtdcTraderSpi* spi_;
};

}  // namespace frontapi
