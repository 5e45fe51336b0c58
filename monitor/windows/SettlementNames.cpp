/*
 * Builds the settlement dialog's window-free texts from yyyymmdd and yyyymm numbers with swprintf,
 * and applies the ".txt" suffix rule to a chosen file name.
 */
#include "windows/SettlementNames.h"

#include <cwctype>

std::vector<std::wstring> StatementMonths(int tradeDate) {
    int year = tradeDate / 10000;
    int month = tradeDate / 100 % 100;
    std::vector<std::wstring> months;
    for (int i = 0; i < 12; ++i) {
        wchar_t text[16];
        swprintf(text, 16, L"%i%02i", year, month);
        months.push_back(text);
        // Stepping back past January wraps to December of the year before. Starting from yyyy02,
        // the list runs yyyy02, yyyy01, then December of yyyy-1.
        if (--month == 0) {
            month = 12;
            --year;
        }
    }
    return months;
}

std::wstring SuggestedStatementName(bool daily, int date, int month) {
    wchar_t text[64];
    if (daily) {
        swprintf(text, 64, L"日结单_%i%02i%02i.txt", date / 10000, date / 100 % 100, date % 100);
    } else if (month != 0) {
        swprintf(text, 64, L"月结单_%i.txt", month);
    } else {
        return L"月结单.txt";
    }
    return text;
}

std::wstring WithTxtExtension(const std::wstring& name) {
    // Only the last four characters are compared, lowered. A name shorter than four characters
    // always gets the suffix.
    if (name.size() >= 4) {
        std::wstring tail = name.substr(name.size() - 4);
        for (wchar_t& c : tail) {
            c = static_cast<wchar_t>(std::towlower(c));
        }
        if (tail == L".txt") {
            return name;
        }
    }
    return name + L".txt";
}
