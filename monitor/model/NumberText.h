#pragma once
// Numbers as the lists show them: fixed decimals with the trailing zeros (and
// a bare decimal point) removed, so "3500.000" reads "3500" and "0.500" reads
// "0.5". A value that rounds to zero never shows as "-0".
#include <string>

std::wstring TrimmedNumber(double value, int decimals);
// A whole number as the lists show it ("%lld").
std::wstring IntegerText(long long value);
