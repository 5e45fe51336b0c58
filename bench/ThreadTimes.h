#pragma once
// The CPU time of the calling thread, for the Windows benches.
#include <windows.h>

// CPU time (user + kernel) of the calling thread, in seconds.
inline double ThreadCpuSeconds() {
    FILETIME created, exited, kernelTime, userTime;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernelTime, &userTime);
    auto value = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(value(kernelTime) + value(userTime)) / 1e7;
}
