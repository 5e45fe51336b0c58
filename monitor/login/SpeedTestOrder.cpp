/*
 * Formats a speed-test time, where kSpeedTestFailedMs or more shows as failure, and orders servers
 * by their last measured time.
 */
#include "login/SpeedTestOrder.h"

#include <algorithm>

std::wstring SpeedTestText(int timeMs) {
    if (timeMs < kSpeedTestFailedMs) {
        return std::to_wstring(timeMs) + L"ms";
    }
    return L"测试失败";
}

void SortBySpeed(std::vector<ServerEntry>* servers) {
    std::stable_sort(
        servers->begin(), servers->end(),
        [](const ServerEntry& a, const ServerEntry& b) { return a.timeMs < b.timeMs; });
}
