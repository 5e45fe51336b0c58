#pragma once
// The administration lines that trade for a sub-account as its own trader
// would from another program, while the desktop program watches:
//   order ACCOUNT INSTRUMENT buy|sell open|close|closetoday LOTS PRICE|upper|lower
//                        a limit order (upper, lower: the instrument's daily
//                        limits); replies the order's system number
//   cancel ORDER         cancel a working order (its system number)
// A combination's name may take two words (order 1000004 SP m2509&m2601 ...).
// Lots and prices are only read here; the desk judges them as it judges a
// session's order, so that the replies carry the service's refusals.
#include <string>

namespace tradesim {
namespace venue {

struct TradingCommand {
    enum Verb { kOrder, kCancel };
    enum PriceKind { kGivenPrice, kUpperLimit, kLowerLimit };
    Verb verb = kOrder;
    std::string account;     // kOrder: sub-account number
    std::string instrument;  // kOrder
    char direction = '0';    // kOrder: service codes
    char offset = '0';
    int lots = 0;
    PriceKind priceKind = kGivenPrice;
    double price = 0;   // kGivenPrice
    std::string order;  // kCancel: the order's system number
};

// True when the line's verb is order or cancel.
bool IsTradingLine(const std::string& line);
// False with *error when the arguments are wrong.
bool ParseTrading(const std::string& line, TradingCommand* command, std::string* error);

// The trading lines' usages, one per line.
std::string TradingHelp();

}  // namespace venue
}  // namespace tradesim
