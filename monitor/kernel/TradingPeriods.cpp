/*
 * Turns a comma list of clock values into an exchange's trading periods and finds the period that
 * holds a given clock. Each period is a half-open pair [start, end), and the search expects starts
 * in ascending order.
 */
#include "kernel/TradingPeriods.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "kernel/ClockTime.h"

void ParsePeriods(const char* text, ExchangePeriods& periods) {
    int32_t numbers[kPeriodsPerExchange * 2] = {};
    const char* p = text != nullptr ? text : "";
    for (int i = 0; i < kPeriodsPerExchange * 2; ++i) {
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(p, &end, 10);
        // Parsing stops at the first bad number or missing comma, and the remaining slots stay 0.
        // The bound keeps the multiplication by 100 from overflowing: "900, 1015,1030" gives
        // 90000, 101500, 103000.
        if (end == p || errno != 0 || value < 0 || value > INT32_MAX / 100) {
            break;
        }
        numbers[i] = static_cast<int32_t>(value) * 100;
        p = end;
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
        if (*p != ',') {
            break;
        }
        ++p;
    }
    for (int i = 0; i < kPeriodsPerExchange; ++i) {
        periods[i][0] = numbers[2 * i];
        periods[i][1] = numbers[2 * i + 1];
    }
}

// The search stops at the first start after the clock. Unused 0–0 pairs never match, since the
// clock would have to be below 0.
int FindPeriod(const ExchangePeriods& periods, int32_t clock) {
    for (int i = 0; i < kPeriodsPerExchange; ++i) {
        if (periods[i][0] > clock) {
            break;
        }
        if (clock < periods[i][1]) {
            return i;
        }
    }
    return -1;
}

bool PeriodEndsSoon(const ExchangePeriods& periods, int32_t clock) {
    const int index = FindPeriod(periods, clock);
    // The clock is moved 10 ahead through AdvanceClockCarrying, and the result is true when that
    // reaches the end of the current period.
    return index >= 0 && AdvanceClockCarrying(clock, 10) >= periods[index][1];
}
