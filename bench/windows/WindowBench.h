#pragma once
// What the window benches share: the clock in milliseconds, a message pump,
// and a sink that drops the kernel's notices.
#include <windows.h>

#include "model/MessageSink.h"

namespace windowbench {

inline double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Dispatches every message waiting.
inline void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class QuietSink : public MessageSink {
  public:
    void SendNotify(int, int, intptr_t) override {}
    void PostNotify(int, int, intptr_t) override {}
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
};

}  // namespace windowbench
