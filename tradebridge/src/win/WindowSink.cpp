#include "WindowSink.h"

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

bool WindowSink::Post(int kind, int channel, void* record) {
    return PostRaw(kind, channel, reinterpret_cast<LPARAM>(record));
}

bool WindowSink::PostValue(int kind, int channel, intptr_t value) {
    return PostRaw(kind, channel, static_cast<LPARAM>(value));
}

}  // namespace tradebridge
