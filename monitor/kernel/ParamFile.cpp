#include "ParamFile.h"

#include <windows.h>

#include <cstdio>

uint32_t ParamFile::MinQueryIntervalMs() const {
    const int seconds =
        static_cast<int>(GetPrivateProfileIntA("Param", "QueryInterval", 1, path_.c_str()));
    if (seconds < 1) {
        return 1000;
    }
    // Large values are kept as the longest interval a tick count can measure.
    const uint64_t ms = static_cast<uint64_t>(seconds) * 1000;
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
}

MarketHours ParamFile::Hours() const {
    MarketHours hours;
    hours.open = static_cast<int32_t>(GetPrivateProfileIntA("Time", "Open", 850, path_.c_str()));
    hours.close = static_cast<int32_t>(GetPrivateProfileIntA("Time", "Close", 1530, path_.c_str()));
    return hours;
}

void ParamFile::Periods(ExchangePeriods (&periods)[kClockExchanges]) const {
    for (int i = 0; i < kClockExchanges; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Exchange%d", i + 1);
        char text[256] = {};
        GetPrivateProfileStringA("Time", key, "", text, sizeof text, path_.c_str());
        ParsePeriods(text, periods[i]);
    }
}

void ParamFile::TradingCodes(char codes[3]) const {
    char text[64] = {};
    GetPrivateProfileStringA("Param", "Trading", "4,2,0", text, sizeof text, path_.c_str());
    codes[0] = '4';
    codes[1] = '2';
    codes[2] = '0';
    // Codes the text does not give keep their defaults.
    std::sscanf(text, "%c,%c,%c", &codes[0], &codes[1], &codes[2]);
}

int ParamFile::RiskMethod() const {
    return static_cast<int>(GetPrivateProfileIntA("param", "RiskMethod", 1, path_.c_str()));
}

bool ReconnectRefreshes(const MarketHours& hours, int32_t clock) {
    return hours.open * 100 < clock && clock <= hours.close * 100;
}
