#pragma once
// The date of a settlement statement as the statement text itself states it.
// Where the date stands depends on the trade system that wrote the text (the
// bridge's GetShortNameOfTradeSystem).
#include <cstdint>
#include <string_view>

// The statement date (yyyymmdd) found in the GBK text, or 0 when the text has
// none for that trade-system type:
//   0: the integer after the first "日期：";
//   1: the integer after the first "日  期:";
//   2: the text holds "资金清单" followed by a number before "成交记录"; after
//      the first "结束时间" the second and third numbers are equal and give the date;
//   other types have no date. A negative or overflowing number is no date.
int32_t StatementDate(std::string_view text, int tradeSystemType);
