/*
 * Reads param.ini through the Windows profile API on every call, with nothing cached, and hands
 * the raw numbers and texts to the parsers of ParamValues, which apply the limits and fallbacks.
 * Each getter stands alone, so they may be called in any order.
 */
#include "kernel/ParamFile.h"

#include <windows.h>

#include <cstdio>

// A missing key gives 1 second; QueryIntervalMs then raises anything under 1 to 1000 ms, so 0
// gives 1000 and 5 gives 5000.
uint32_t ParamFile::MinQueryIntervalMs() const {
    return QueryIntervalMs(
        static_cast<int>(GetPrivateProfileIntA("Param", "QueryInterval", 1, path_.c_str())));
}

MarketHours ParamFile::Hours() const {
    MarketHours hours;
    hours.open = static_cast<int32_t>(GetPrivateProfileIntA("Time", "Open", 850, path_.c_str()));
    hours.close = static_cast<int32_t>(GetPrivateProfileIntA("Time", "Close", 1530, path_.c_str()));
    return hours;
}

// Keys are 1-based, so Exchange1 fills periods[0]; a missing key hands an empty text to
// ParsePeriods.
void ParamFile::Periods(ExchangePeriods (&periods)[kClockExchanges]) const {
    for (int i = 0; i < kClockExchanges; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Exchange%d", i + 1);
        char text[256] = {};
        GetPrivateProfileStringA("Time", key, "", text, sizeof text, path_.c_str());
        ParsePeriods(text, periods[i]);
    }
}

// ParseTradingCodes resets all three codes first, so a partly filled text keeps the remaining
// defaults.
void ParamFile::TradingCodes(char codes[3]) const {
    char text[64] = {};
    GetPrivateProfileStringA("Param", "Trading", "4,2,0", text, sizeof text, path_.c_str());
    ParseTradingCodes(text, codes);
}

int ParamFile::RiskMethod() const {
    return static_cast<int>(GetPrivateProfileIntA("param", "RiskMethod", 1, path_.c_str()));
}
