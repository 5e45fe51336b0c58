#pragma once
// Calendar arithmetic on dates written as yyyymmdd numbers.
#include <cstdint>

// The date `days` days after (or before, when negative) yyyymmdd, with the
// month lengths and leap years of the Gregorian calendar. A day or month out
// of its range is carried over (20240132 is 20240201).
int32_t AddDays(int32_t yyyymmdd, int32_t days);
