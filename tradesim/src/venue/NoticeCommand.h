#pragma once
// The administration lines that make the venue push a notice on demand, for
// the notices no other command causes:
//   push order ORDER                      an order's notice (O) again, as it stands
//   push trade TRADE                      a trade's notice (T) again
//   push cancelfail ORDER [ERRORID [TEXT]]  a failed-cancel notice (F) about an
//                                         order, to the sessions of its account
//                                         (default 12, 委托已全部成交，不可撤单)
//   push transfer ACCOUNT CODE AMOUNT     a transfer notice (B) with any trade
//                                         code; moves no money
// ORDER is an order's system number, TRADE a trade number.
#include <string>

namespace tradesim {
namespace venue {

struct NoticeCommand {
    enum Kind { kOrder, kTrade, kCancelFail, kTransfer };
    Kind kind = kOrder;
    std::string target;  // order system number, trade number or sub-account
    int errorId = 12;    // kCancelFail
    std::string text;    // kCancelFail: UTF-8; empty: the all-traded refusal
    int tradeCode = 0;   // kTransfer
    double amount = 0;   // kTransfer
};

// True when the line's verb is push.
bool IsNoticeLine(const std::string& line);
// False with *error when the arguments are wrong.
bool ParseNotice(const std::string& line, NoticeCommand* command, std::string* error);

// The push lines' usages, one per line.
std::string NoticeHelp();

}  // namespace venue
}  // namespace tradesim
