#include "WindowSink.h"

#include "BridgeAbi.h"

namespace tradebridge {

namespace {

// A full message queue (10000 posted messages) clears as the window works
// through it; wait for it a while instead of dropping the event.
constexpr int kQueueFullRetries = 400;
constexpr DWORD kQueueFullWaitMs = 5;

}  // namespace

bool WindowSink::PostRaw(int kind, int channel, LPARAM value) {
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(kind), static_cast<WORD>(channel));
    for (int attempt = 0; attempt <= kQueueFullRetries; ++attempt) {
        if (PostMessageA(window_, message_, wParam, value)) {
            return true;
        }
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA || !IsWindow(window_)) {
            return false;
        }
        Sleep(kQueueFullWaitMs);
    }
    return false;
}

bool WindowSink::Deliver(int kind, int channel, LPARAM value) {
    if (queue_ == nullptr) {
        return PostRaw(kind, channel, value);
    }
    // The kind and channel exactly as the receiver reads them from wParam.
    DeliveryQueue::Entry entry;
    entry.kind = static_cast<WORD>(kind);
    entry.channel = static_cast<short>(static_cast<WORD>(channel));
    entry.value = value;
    if (queue_->Push(entry) && !PostRaw(BRIDGE_EV_QUEUED, 0, 0)) {
        queue_->Rearm();  // the next event tries again
    }
    return true;  // the event is the receiver's now, like a posted one
}

bool WindowSink::Post(int kind, int channel, void* record) {
    return Deliver(kind, channel, reinterpret_cast<LPARAM>(record));
}

bool WindowSink::PostValue(int kind, int channel, intptr_t value) {
    return Deliver(kind, channel, static_cast<LPARAM>(value));
}

}  // namespace tradebridge
