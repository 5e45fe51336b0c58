#pragma once
// What the window benches share: the start in the program directory, the
// clock and the process's CPU time in milliseconds, a message pump, and a
// sink that drops the kernel's notices.
#include <windows.h>
// after windows.h
#include <commctrl.h>

#include <cstdint>
#include <cstdio>

#include "model/MessageSink.h"
#include "shell/skin/Skin.h"

namespace windowbench {

// Into the program directory (the first argument) with the common controls
// and the skin loaded; false, after the usage line, without it.
inline bool StartInProgramDirectory(int argc, wchar_t** argv, const char* usage) {
    if (argc < 2 || !SetCurrentDirectoryW(argv[1])) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return false;
    }
    InitCommonControls();
    LoadSkin(nullptr, ".\\");
    return true;
}

inline double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The process's user and kernel time so far, in milliseconds.
inline double ProcessCpuMs() {
    FILETIME created, exited, kernelTime, userTime;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernelTime, &userTime);
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               10000.0;
    };
    return ms(kernelTime) + ms(userTime);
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
