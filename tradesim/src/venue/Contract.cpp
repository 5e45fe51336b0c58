/*
 * Keeps contracts by code and derives the money figures of trading from a contract's rates: margin
 * per lot, commission rounded to the cent, and prices snapped to or checked against the tick.
 */
#include "venue/Contract.h"

#include <cmath>

#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

// A repeated code replaces the stored contract in place. A new code is appended, which can
// reallocate the vector and so invalidate pointers that Find returned earlier.
void ContractTable::Add(const Contract& contract) {
    auto found = index_.find(contract.code);
    if (found != index_.end()) {
        contracts_[found->second] = contract;
        return;
    }
    index_[contract.code] = contracts_.size();
    contracts_.push_back(contract);
}

const Contract* ContractTable::Find(const std::string& code) const {
    auto found = index_.find(code);
    return found == index_.end() ? nullptr : &contracts_[found->second];
}

// Rounds half away from zero at the cent: 0.125 becomes 12.5, then 13, then 0.13.
double Cents(double amount) {
    return std::round(amount * 100.0) / 100.0;
}

namespace {

// A money part plus a fixed part per lot; any side but kBuy uses the short rates.
double PerLot(const MarginRates& rates, int multiplier, char side, double price) {
    if (side == kBuy) {
        return price * multiplier * rates.longByMoney + rates.longByVolume;
    }
    return price * multiplier * rates.shortByMoney + rates.shortByVolume;
}

}  // namespace

double MarginPerLot(const Contract& contract, char side, double price) {
    return PerLot(contract.accountMargin, contract.multiplier, side, price);
}

double ExchangeMarginPerLot(const Contract& contract, char side, double price) {
    return PerLot(contract.exchangeMargin, contract.multiplier, side, price);
}

double TradeCommission(const Contract& contract, char offset, double price, int volume) {
    const CommissionRates& rates = contract.commission;
    double byMoney = rates.openByMoney;
    double byVolume = rates.openByVolume;
    // Offsets other than kClose and kCloseToday are charged at the open rates.
    switch (offset) {
        case kClose:
            byMoney = rates.closeByMoney;
            byVolume = rates.closeByVolume;
            break;
        case kCloseToday:
            byMoney = rates.closeTodayByMoney;
            byVolume = rates.closeTodayByVolume;
            break;
        default:
            break;
    }
    return Cents((byVolume + contract.multiplier * price * byMoney) * volume);
}

double OnTick(const Contract& contract, double price) {
    if (contract.tick <= 0) {
        return price;
    }
    // Snaps to the nearest tick: with tick 0.2, 10.33 is 51.65 ticks, which rounds to 52, giving
    // 10.4.
    return std::llround(price / contract.tick) * contract.tick;
}

bool IsOnTick(const Contract& contract, double price) {
    if (contract.tick <= 0) {
        return true;
    }
    const double ticks = price / contract.tick;
    // The tolerance of 1e-6 ticks absorbs floating error in price / tick.
    return std::fabs(ticks - std::llround(ticks)) < 1e-6;
}

}  // namespace venue
}  // namespace tradesim
