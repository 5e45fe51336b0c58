#pragma once
// End-of-day records of the past trading days, the figures their settlement
// statements show. A past day's record is built from that day's own bookings:
// the opening trades of the positions carried into the trading day (on their
// open dates) and the entries of history.tsv. The equity runs back from the
// pre-balance the trading day starts with, so that each day ends where the
// next begins; nothing of the trading day changes an earlier day's record.
#include <string>
#include <vector>

#include "DemoData.h"
#include "venue/Ledger.h"

namespace tradesim {

struct PastTrade {
    std::string instrument;
    char direction = '0';  // '0' buy, '1' sell
    char offset = '0';     // '0' open, '1' close, '2' close today
    double price = 0;
    int volume = 0;
    double commission = 0;  // at the instrument's rates, to the cent
};

struct DayRecord {
    std::string date;  // yyyymmdd
    double preBalance = 0;
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double commission = 0;
    double balance = 0;  // equity at the end of the day
    std::vector<PastTrade> trades;
};

// The past trading days that have a statement, oldest first: the data's
// past_days before the trading day, or the five weekdays before it when the
// data names none.
std::vector<std::string> PastTradingDays(const DemoData& data, const std::string& tradingDay);

// The records of one sub-account for days (oldest first, all before the
// trading day), one per day in the same order.
std::vector<DayRecord> PastRecords(const DemoData& data, const SubAccount& account,
                                   const std::vector<std::string>& days);

// The positions the accounts held at the end of a past day: those carried
// into the trading day that were open by then, margined by the ledger's rules
// at the pre-settlement prices (a combination on its larger leg, a single-side
// product on its larger side). Details in the accounts' order; margin: the
// accounts' total.
struct HeldPositions {
    std::vector<venue::Detail> details;
    double margin = 0;
};
HeldPositions PositionsHeld(const DemoData& data, const std::vector<const SubAccount*>& accounts,
                            const std::string& day, const std::string& tradingDay);

}  // namespace tradesim
