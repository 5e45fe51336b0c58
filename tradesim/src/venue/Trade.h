#pragma once
// One trade of a sub-account as the venue reports it.
#include <string>

namespace tradesim {
namespace venue {

struct Trade {
    std::string account;  // sub-account number
    int orderSequence = 0;
    std::string orderSysId;
    std::string orderRef;
    std::string exchange;
    std::string instrument;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    double price = 0;
    int volume = 0;
    std::string tradeId;
    std::string time;  // hh:mm:ss
    std::string date;  // yyyymmdd
    std::string tradingDay;
    char tradeType = '0';
    double commission = 0;
};

}  // namespace venue
}  // namespace tradesim
