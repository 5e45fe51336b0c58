#include "api/SpiGate.h"

namespace frontapi {

namespace {

// The gate whose callback the current thread is in, and how deep. Callbacks
// run on the API object's own threads, each of which serves one object.
thread_local const SpiGate* tlsGate = nullptr;
thread_local int tlsDepth = 0;

}  // namespace

void SpiGate::Register(CThostFtdcTraderSpi* spi) {
    std::lock_guard<std::mutex> lock(mutex_);
    spi_ = spi;
}

CThostFtdcTraderSpi* SpiGate::Enter() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_ || spi_ == nullptr) {
        return nullptr;
    }
    ++running_;
    if (tlsGate == this) {
        ++tlsDepth;
    } else {
        tlsGate = this;
        tlsDepth = 1;
    }
    return spi_;
}

void SpiGate::Leave() {
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    if (tlsGate == this && --tlsDepth == 0) {
        tlsGate = nullptr;
    }
    idle_.notify_all();
}

bool SpiGate::InsideCallback() const {
    return tlsGate == this && tlsDepth > 0;
}

void SpiGate::Close() {
    const int own = InsideCallback() ? tlsDepth : 0;
    std::unique_lock<std::mutex> lock(mutex_);
    closed_ = true;
    idle_.wait(lock, [&] { return running_ <= own; });
}

}  // namespace frontapi
