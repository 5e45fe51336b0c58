/*
 * Computes the weekday of a date by a congruence formula, and tests yyyymmdd dates for a weekend.
 */
#include "kernel/Weekday.h"

int Weekday(int year, int month, int day) {
    // January and February count as months 13 and 14 of the previous year.
    const int y = month < 3 ? year - 1 : year;
    const int m = month < 3 ? month + 12 : month;
    const int yy = y % 100;
    const int century = y / 100;
    int weekday = (day + (13 * m - 27) / 5 + yy + yy / 4 + century / 4 - 2 * century) % 7;
    // % keeps the sign of a negative sum, so 7 is added: -2 becomes 5.
    if (weekday < 0) {
        weekday += 7;
    }
    return weekday;
}

bool IsWeekend(int yyyymmdd) {
    const int weekday = Weekday(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return weekday == 0 || weekday == 6;
}
