#pragma once
// The settlement dialog's texts that need no window: the months offered, the
// suggested file names and the ".txt" rule of a chosen name.
#include <string>
#include <vector>

// Twelve months "yyyymm" from the trade date's month (yyyymmdd) backwards.
std::vector<std::wstring> StatementMonths(int tradeDate);

// "日结单_yyyymmdd.txt" for a daily statement; "月结单_yyyymm.txt" for a monthly
// one, or "月结单.txt" when the month is 0.
std::wstring SuggestedStatementName(bool daily, int date, int month);

// The chosen name with ".txt" appended unless it ends so (in any case).
std::wstring WithTxtExtension(const std::wstring& name);
