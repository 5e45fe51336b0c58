#pragma once
// The service's one-character codes as they travel in the records, and the
// fixed GBK texts the venue sends.
namespace tradesim {
namespace venue {

// Direction.
constexpr char kBuy = '0';
constexpr char kSell = '1';
// Offset.
constexpr char kOpen = '0';
constexpr char kClose = '1';
constexpr char kCloseToday = '2';
// Price type.
constexpr char kAnyPrice = '1';
constexpr char kLimitPrice = '2';
// Hedge.
constexpr char kSpeculation = '1';
// Time condition: immediate or cancel; volume condition: all or nothing.
constexpr char kImmediateOrCancel = '1';
constexpr char kAllVolume = '3';
// Order status.
constexpr char kStatusQueued = '1';
constexpr char kStatusPartlyTraded = '2';
constexpr char kStatusTraded = '3';
constexpr char kStatusCancelled = '5';
constexpr char kStatusRefused = 'e';  // refused by the exchange
// Trade type of a leg booked for a combination.
constexpr char kTradeCommon = '0';
constexpr char kTradeCombinationLeg = '4';
// Position date of a position record.
constexpr char kHistoryPosition = '1';
constexpr char kTodayPosition = '2';

inline char Opposite(char direction) {
    return direction == kBuy ? kSell : kBuy;
}

// GBK texts (the UTF-8 form in the comment).
constexpr const char* kTextQueued = "\xCE\xB4\xB3\xC9\xBD\xBB";                // 未成交
constexpr const char* kTextPartlyTraded = "\xB2\xBF\xB7\xD6\xB3\xC9\xBD\xBB";  // 部分成交
constexpr const char* kTextTraded = "\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB";        // 全部成交
constexpr const char* kTextCancelled = "\xD2\xD1\xB3\xB7\xB5\xA5";             // 已撤单
// 市价委托无对手盘
constexpr const char* kTextNoCounterpart =
    "\xCA\xD0\xBC\xDB\xCE\xAF\xCD\xD0\xCE\xDE\xB6\xD4\xCA\xD6\xC5\xCC";
// 委托已全部成交，不可撤单
constexpr const char* kTextCancelTraded =
    "\xCE\xAF\xCD\xD0\xD2\xD1\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB\xA3\xAC\xB2\xBB\xBF\xC9\xB3\xB7\xB5"
    "\xA5";
// 报单已全部成交或已撤销，不能撤单
constexpr const char* kTextCancelCancelled =
    "\xB1\xA8\xB5\xA5\xD2\xD1\xC8\xAB\xB2\xBF\xB3\xC9\xBD\xBB\xBB\xF2\xD2\xD1\xB3\xB7\xCF"
    "\xFA\xA3\xAC\xB2\xBB\xC4\xDC\xB3\xB7\xB5\xA5";
// 撤单找不到相应报单
constexpr const char* kTextOrderNotFound =
    "\xB3\xB7\xB5\xA5\xD5\xD2\xB2\xBB\xB5\xBD\xCF\xE0\xD3\xA6\xB1\xA8\xB5\xA5";
// 可用资金不足
constexpr const char* kTextNoFunds = "\xBF\xC9\xD3\xC3\xD7\xCA\xBD\xF0\xB2\xBB\xD7\xE3";
// 可取资金不足
constexpr const char* kTextNoWithdrawable = "\xBF\xC9\xC8\xA1\xD7\xCA\xBD\xF0\xB2\xBB\xD7\xE3";
// 超过可平仓数量
constexpr const char* kTextOverClose = "\xB3\xAC\xB9\xFD\xBF\xC9\xC6\xBD\xB2\xD6\xCA\xFD\xC1\xBF";
// 超过可平今数量
constexpr const char* kTextOverCloseToday =
    "\xB3\xAC\xB9\xFD\xBF\xC9\xC6\xBD\xBD\xF1\xCA\xFD\xC1\xBF";
// 报单价格超出涨跌停板
constexpr const char* kTextOutsideLimits =
    "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB3\xAC\xB3\xF6\xD5\xC7\xB5\xF8\xCD\xA3\xB0\xE5";
// 合约不存在
constexpr const char* kTextNotTradable = "\xBA\xCF\xD4\xBC\xB2\xBB\xB4\xE6\xD4\xDA";
// 报单数量不正确
constexpr const char* kTextBadVolume = "\xB1\xA8\xB5\xA5\xCA\xFD\xC1\xBF\xB2\xBB\xD5\xFD\xC8\xB7";
// 报单价格不正确
constexpr const char* kTextBadPrice = "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB2\xBB\xD5\xFD\xC8\xB7";
// 报单价格不是最小变动价位的整数倍
constexpr const char* kTextOffTick =
    "\xB1\xA8\xB5\xA5\xBC\xDB\xB8\xF1\xB2\xBB\xCA\xC7\xD7\xEE\xD0\xA1\xB1\xE4\xB6\xAF"
    "\xBC\xDB\xCE\xBB\xB5\xC4\xD5\xFB\xCA\xFD\xB1\xB6";
// 资金账号不存在
constexpr const char* kTextNoAccount = "\xD7\xCA\xBD\xF0\xD5\xCB\xBA\xC5\xB2\xBB\xB4\xE6\xD4\xDA";
constexpr const char* kTextCancelRefused =
    "\xB3\xB7\xB5\xA5\xB1\xBB\xBE\xDC\xBE\xF8";                       // 撤单被拒绝
constexpr const char* kTextRiskDegree = "\xB7\xE7\xCF\xD5\xB6\xC8";   // 风险度
constexpr const char* kTextWarningLine = "\xBE\xAF\xBD\xE4\xCF\xDF";  // 警戒线

// Error numbers of the refusals (the desk's numbering).
constexpr int kErrorNoAccount = 2;
constexpr int kErrorNotTradable = 4;
constexpr int kErrorBadVolume = 5;
constexpr int kErrorOutsideLimits = 6;
constexpr int kErrorOffTick = 7;
constexpr int kErrorOverClose = 8;
constexpr int kErrorOverCloseToday = 9;
constexpr int kErrorNoFunds = 10;
constexpr int kErrorOrderNotFound = 11;
constexpr int kErrorCancelCancelled = 12;
constexpr int kErrorCancelTraded = 12;
constexpr int kErrorBadPrice = 19;
constexpr int kErrorNoWithdrawable = 22;
constexpr int kErrorCancelRefused = 26;  // a refusal put by the administration interface

}  // namespace venue
}  // namespace tradesim
