#pragma once
// The values of the program directory's param.ini as the kernel takes them,
// with no file access: whatever numbers and texts the file gives.
#include <cstdint>

struct MarketHours {
    int32_t open = 850;    // hhmm
    int32_t close = 1530;  // hhmm
};

// [Param] QueryInterval seconds as milliseconds: at least 1000, at most the
// longest interval a tick count can measure.
uint32_t QueryIntervalMs(int seconds);

// [Param] Trading "%c,%c,%c" into three codes; codes the text does not give
// keep "4,2,0".
void ParseTradingCodes(const char* text, char codes[3]);

// Whether a reconnect of the trading connection at this exchange time
// (hhmmss) starts a refresh: open x 100 < clock <= close x 100.
bool ReconnectRefreshes(const MarketHours& hours, int32_t clock);
