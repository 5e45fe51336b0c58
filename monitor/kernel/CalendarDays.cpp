/*
 * Adds days to a yyyymmdd date by turning it into a day count since 1970-01-01 and back. A month
 * outside 1..12 is first folded into the year. A day outside its month is carried by the day-count
 * arithmetic itself.
 */
#include "kernel/CalendarDays.h"

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, so a leap day ends its year: 2024-02-29 becomes year 2023,
    // dayOfYear (153×11+2)/5+28 = 365.
    year -= month <= 2 ? 1 : 0;
    // Floor division, so a year before 0 still falls in the right 400-year era.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int32_t DateOfDayNumber(int64_t days) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return static_cast<int32_t>(year * 10000 + month * 100 + day);
}

}  // namespace

int32_t AddDays(int32_t yyyymmdd, int32_t days) {
    int64_t year = yyyymmdd / 10000;
    int64_t month = yyyymmdd / 100 % 100;
    const int64_t day = yyyymmdd % 100;
    // Month 0 is December of the year before, 13 January of the next.
    year += (month - 1) / 12 - (month < 1 ? 1 : 0);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    return DateOfDayNumber(DayNumber(year, month, day) + days);
}
