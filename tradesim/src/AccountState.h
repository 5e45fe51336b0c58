#pragma once
// The live state of one sub-account on the desk: its position details, orders
// and trades of the day. Guarded by the desk's lock.
#include <string>
#include <vector>

#include "DemoData.h"

namespace tradesim {

struct PositionDetail {
    std::string instrument;
    char direction = '0';  // '0' bought (long), '1' sold (short)
    char hedge = '1';
    int volume = 0;
    double openPrice = 0;
    std::string openDate;  // yyyymmdd
    std::string tradeId;
    std::string combination;  // combination this detail is a leg of, or empty
    std::string combTradeId;
    int legId = 0;  // 0 first leg, 1 second leg
    int closeVolume = 0;
    double closeProfitByTrade = 0;
    double closeProfitByDate = 0;
    double closeAmount = 0;
};

// Service order status: '1' queueing, '2' partly traded, '3' all traded,
// '5' cancelled.
struct OrderEntry {
    std::string account;
    std::string orderSysId;
    int brokerOrderSeq = 0;
    std::string exchange;
    std::string instrument;
    char status = '1';
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    char priceType = '2';
    int volume = 0;
    int volumeTraded = 0;
    double limitPrice = 0;
    std::string insertDate;
    std::string insertTime;
    std::string cancelTime;
    std::string orderRef;
    std::string userId;
    int requestId = 0;
    int frontId = 0;
    int sessionId = 0;
    char forceCloseReason = '0';
    char timeCondition = '3';
    std::string gtdDate;
    char volumeCondition = '1';
    int minVolume = 0;
    char contingentCondition = '1';
    double stopPrice = 0;
    int isSwapOrder = 0;

    bool Pending() const { return status == '1' || status == '2'; }
    int Remaining() const { return volume - volumeTraded; }
};

struct TradeEntry {
    std::string account;
    std::string tradeId;
    std::string orderSysId;
    int brokerOrderSeq = 0;
    std::string exchange;
    std::string instrument;
    char direction = '0';
    char offset = '0';
    char hedge = '1';
    int volume = 0;
    double price = 0;
    std::string tradeDate;
    std::string tradeTime;
    std::string orderRef;
    double commission = 0;
};

struct AccountState {
    SubAccount* info = nullptr;
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    std::vector<PositionDetail> details;
    std::vector<OrderEntry> orders;
    std::vector<TradeEntry> trades;
};

}  // namespace tradesim
