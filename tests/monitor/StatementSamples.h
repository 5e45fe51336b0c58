#pragma once
// Statement texts for the tests.
#include <string>

#include "GbkBytes.h"

// A statement of the kind the service writes (type 0), many lines long.
inline std::string DailyStatement(const wchar_t* date) {
    std::wstring text = L"                交易结算单\r\n客户号：25  日期：";
    text += date;
    text += L"\r\n资金状况\r\n";
    for (int i = 0; i < 40; ++i) {
        text += L"rb2405  买  开  3650.000  1  手续费 3.65\r\n";
    }
    return GbkBytes(text.c_str());
}
