#pragma once
// Money figures of the desk: margins, commissions, funds and the volume an
// order may close. Quotes are static for now: the last price is the
// pre-settlement price.
#include <string>
#include <vector>

#include "AccountState.h"
#include "DemoData.h"

namespace tradesim {

// The price positions are marked to.
double LastPrice(const Instrument& instrument);

// Margin of one lot held long (side '0') or short (side '1') at price, at the
// sub-account rates. A combination is charged the margins of its legs at their
// pre-settlement prices (the first leg on side, the second on the other side).
double MarginPerLot(const DemoData& data, const Instrument& instrument, char side, double price);
// Commission of one lot traded at price with the service offset ('0' open,
// '1' close, '2' close today). A combination pays for both legs.
double CommissionPerLot(const DemoData& data, const Instrument& instrument, char offset,
                        double price);
// Margin of a position detail, at the pre-settlement price.
double DetailMargin(const DemoData& data, const PositionDetail& detail);
// Position profit of a detail against the last price: from the open price for
// today's details, from the pre-settlement price for earlier ones.
double DetailProfit(const DemoData& data, const PositionDetail& detail,
                    const std::string& tradingDay);

struct Funds {
    double preBalance = 0;
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double commission = 0;
    double margin = 0;
    double frozenMargin = 0;
    double frozenCommission = 0;
    double balance = 0;
    double available = 0;
};

// The funds of one account or the sum over several (a main account).
Funds ComputeFunds(const DemoData& data, const std::vector<const AccountState*>& accounts,
                   const std::string& tradingDay);

// What an open order of volume lots at price would take from the available funds.
double OpenCost(const DemoData& data, const Instrument& instrument, char direction, double price,
                int volume);

// Lots that an order of the given direction ('0' buy, '1' sell), hedge and
// service offset ('1' close, '2' close today) may still close: the opposite
// side's positions, less what pending close orders already claim. SHFE keeps
// today's and earlier positions apart ('2' closes today's, '1' earlier ones);
// elsewhere both offsets close any position.
int ClosableVolume(const AccountState& account, const Instrument& instrument, char direction,
                   char hedge, char offset, const std::string& tradingDay);

}  // namespace tradesim
