#include "kernel/ParamValues.h"

#include <cstdio>

uint32_t QueryIntervalMs(int seconds) {
    if (seconds < 1) {
        return 1000;
    }
    const uint64_t ms = static_cast<uint64_t>(seconds) * 1000;
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

void ParseTradingCodes(const char* text, char codes[3]) {
    codes[0] = '4';
    codes[1] = '2';
    codes[2] = '0';
    std::sscanf(text, "%c,%c,%c", &codes[0], &codes[1], &codes[2]);
}

bool ReconnectRefreshes(const MarketHours& hours, int32_t clock) {
    // The hours are whatever the file holds: hhmm x 100 is taken in 64 bits.
    return static_cast<int64_t>(hours.open) * 100 < clock &&
           clock <= static_cast<int64_t>(hours.close) * 100;
}
