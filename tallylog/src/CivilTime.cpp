/*
 * Converts between counts of days since 1970-01-01 and proleptic Gregorian dates using integer
 * arithmetic only. The calculation works in 400-year eras of 146097 days, with years starting in
 * March so that the leap day falls at the end of the year. LocalCivilTime adds the UTC offset,
 * splits the result into a day number and milliseconds within the day, then runs the inverse of
 * DaysFromCivil. Worked example: DaysFromCivil(1970, 1, 1) gives era 4, year of era 369 and day of
 * year 306, which yields 719468 - 719468 = 0.
 */
#include "CivilTime.h"

namespace tallylog {

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as the last months of the previous year. Example: 2024-02-29 is
    // computed as year 2023.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

CivilTime LocalCivilTime(std::int64_t utcMs, int utcOffsetMinutes) {
    std::int64_t ms = utcMs + static_cast<std::int64_t>(utcOffsetMinutes) * 60000;
    // Floor division, so times before 1970 land on the earlier day. Example: ms = -1 gives days -1
    // and inDay 86399999.
    std::int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    std::int64_t inDay = ms - days * 86400000;

    CivilTime time;
    time.millisecond = static_cast<unsigned>(inDay % 1000);
    time.second = static_cast<unsigned>(inDay / 1000 % 60);
    time.minute = static_cast<unsigned>(inDay / 60000 % 60);
    time.hour = static_cast<unsigned>(inDay / 3600000);

    // Shifts the day count from 1970-01-01 to the March-based epoch that DaysFromCivil subtracted.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    time.day = dayOfYear - (153 * mp + 2) / 5 + 1;
    time.month = mp < 10 ? mp + 3 : mp - 9;
    time.year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (time.month <= 2);
    return time;
}

}  // namespace tallylog
