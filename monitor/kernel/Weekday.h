#pragma once
// Day of the week of a calendar date, and the weekend test of trading periods.

// 0 = Sunday .. 6 = Saturday; month 1..12.
int Weekday(int year, int month, int day);
// True for a Saturday or Sunday given as yyyymmdd.
bool IsWeekend(int yyyymmdd);
