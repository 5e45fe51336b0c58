#pragma once
// Times of day as hhmmss integers (hour x 10000 + minute x 100 + second).
#include <cstdint>

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

inline int32_t ClockOf(const LocalTime& t) {
    return t.hour * 10000 + t.minute * 100 + t.second;
}
inline int32_t DateOf(const LocalTime& t) {
    return t.year * 10000 + t.month * 100 + t.day;
}

// hhmmss advanced by whole seconds; 23:59:59 wraps to 00:00:00.
int32_t AdvanceClockWrapping(int32_t hhmmss, uint32_t seconds);
// hhmmss advanced by seconds with minute and hour carry but no wrap, so that
// 23:59:55 + 10 gives 24:00:05 (comparable with a period ending at 240000).
int32_t AdvanceClockCarrying(int32_t hhmmss, int seconds);
