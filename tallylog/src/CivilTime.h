#pragma once
// Calendar arithmetic without the C library's time zone state.
#include <cstdint>

namespace tallylog {

// Days from 1970-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second, millisecond;
};

// The writer's local time of a record: UTC milliseconds shifted by the offset.
CivilTime LocalCivilTime(std::int64_t utcMs, int utcOffsetMinutes);

}  // namespace tallylog
