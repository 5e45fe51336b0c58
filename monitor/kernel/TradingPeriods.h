#pragma once
// Trading periods of the four exchanges: six (start, end) pairs each, hhmmss.
#include <cstdint>

constexpr int kClockExchanges = 4;
constexpr int kPeriodsPerExchange = 6;

using ExchangePeriods = int32_t[kPeriodsPerExchange][2];

// "hhmm,hhmm,..." (up to 12 numbers: start, end, start, end, ...) into periods
// as hhmmss; missing numbers are 0. Parsing stops at the first non-number.
void ParsePeriods(const char* text, ExchangePeriods& periods);

// Index of the period containing clock (start <= clock < end), or -1. Periods
// are scanned in order and the scan stops at the first one starting later
// than clock.
int FindPeriod(const ExchangePeriods& periods, int32_t clock);

// Inside a period, and clock + 10 s (carried, not wrapped) at or past its end.
bool PeriodEndsSoon(const ExchangePeriods& periods, int32_t clock);
