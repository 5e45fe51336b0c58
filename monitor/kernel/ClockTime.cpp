/*
 * Moves an hhmmss time forward by seconds: the wrapping form works in seconds of a day modulo
 * 86400, the carrying form only carries seconds into minutes and minutes into hours.
 */
#include "kernel/ClockTime.h"

int32_t AdvanceClockWrapping(int32_t hhmmss, uint32_t seconds) {
    constexpr uint32_t kDay = 24 * 3600;
    const int32_t h = hhmmss / 10000;
    const int32_t m = hhmmss / 100 % 100;
    const int32_t s = hhmmss % 100;
    int64_t total = static_cast<int64_t>(h) * 3600 + m * 60 + s;
    // An input outside one day is folded in first, and seconds % kDay keeps the sum under two
    // days: 235959 + 1 gives 86400 % 86400 = 0, that is 000000.
    total = (total % kDay + kDay) % kDay;
    total = (total + seconds % kDay) % kDay;
    const int32_t value = static_cast<int32_t>(total);
    return value / 3600 * 10000 + value / 60 % 60 * 100 + value % 60;
}

int32_t AdvanceClockCarrying(int32_t hhmmss, int seconds) {
    int32_t h = hhmmss / 10000;
    int32_t m = hhmmss / 100 % 100;
    int32_t s = hhmmss % 100 + seconds;
    m += s / 60;
    s %= 60;
    h += m / 60;
    m %= 60;
    return h * 10000 + m * 100 + s;
}
