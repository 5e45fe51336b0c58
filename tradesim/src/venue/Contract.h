#pragma once
// What the venue knows of an instrument: its exchange, size, tick, daily
// limits and the rates it charges a sub-account. Money helpers round to the cent.
#include <map>
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

// Per-lot margin: by money (a ratio of the contract value) plus by volume (an
// amount per lot), each for long and short positions.
struct MarginRates {
    double longByMoney = 0;
    double longByVolume = 0;
    double shortByMoney = 0;
    double shortByVolume = 0;
};

// Commission: by money (a ratio of the traded amount) plus per lot.
struct CommissionRates {
    double openByMoney = 0;
    double openByVolume = 0;
    double closeByMoney = 0;
    double closeByVolume = 0;
    double closeTodayByMoney = 0;
    double closeTodayByVolume = 0;
};

// SHFE and INE keep today's positions apart from earlier ones (a close takes
// earlier lots, a close-today today's); the other exchanges do not.
inline bool ExchangeSplitsToday(const std::string& exchange) {
    return exchange == "SHFE" || exchange == "INE";
}

struct Contract {
    std::string exchange;
    std::string code;
    std::string name;  // GBK
    std::string product;
    char productClass = '1';  // '1' futures, '3' combination
    int multiplier = 1;
    double tick = 1;
    int delivery = 0;  // yyyymm
    double preSettlement = 0;
    double upperLimit = 0;
    double lowerLimit = 0;
    int maxLimitVolume = 500;
    int maxMarketVolume = 250;
    bool singleSide = false;
    MarginRates exchangeMargin;  // decides which combination leg bears the margin
    MarginRates accountMargin;   // what a sub-account is charged
    CommissionRates commission;
    std::string leg1, leg2;  // a combination is bought by buying leg1 and selling leg2

    bool IsCombination() const { return !leg1.empty() && !leg2.empty(); }
    bool DistinguishesCloseToday() const { return ExchangeSplitsToday(exchange); }
};

class ContractTable {
  public:
    // Adds or replaces the contract with the same code.
    void Add(const Contract& contract);
    const Contract* Find(const std::string& code) const;
    const std::vector<Contract>& All() const { return contracts_; }

  private:
    std::vector<Contract> contracts_;
    std::map<std::string, size_t> index_;
};

// Rounds an amount of money to the cent.
double Cents(double amount);

// Margin of one lot of a position of the given side (kBuy long, kSell short)
// valued at price, with the sub-account's rates or the exchange's.
double MarginPerLot(const Contract& contract, char side, double price);
double ExchangeMarginPerLot(const Contract& contract, char side, double price);

// Commission of a trade of volume lots at price, to the cent, with the rates of
// the offset: open, close (earlier positions) or close today (today's
// positions, on every exchange that charges a close-today rate).
double TradeCommission(const Contract& contract, char offset, double price, int volume);

// Snaps price to the contract's tick grid (nearest tick).
double OnTick(const Contract& contract, double price);
bool IsOnTick(const Contract& contract, double price);

}  // namespace venue
}  // namespace tradesim
