#pragma once
// Quotes of every instrument: a seeded random walk of the last price in whole
// ticks within the daily limits, five levels of bids and asks around it, the
// day's volume, turnover and open interest. A combination quotes from its legs.
// Not thread-safe: the owner serialises the calls.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "venue/Book.h"
#include "venue/Contract.h"

namespace tradesim {
namespace venue {

constexpr int kQuoteLevels = 5;

struct Level {
    double price = 0;
    int volume = 0;  // 0: no level
};

struct Quote {
    std::string exchange;
    std::string instrument;
    double last = 0;
    double preSettlement = 0;
    double preClose = 0;
    double preOpenInterest = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    int volume = 0;
    double turnover = 0;
    double openInterest = 0;
    double upperLimit = 0;
    double lowerLimit = 0;
    double average = 0;  // turnover per lot and unit of the multiplier
    std::string updateTime;
    int updateMillisec = 0;
    Level bid[kQuoteLevels];  // best first
    Level ask[kQuoteLevels];
};

// A quote put by the administration interface (prices; 0: not given).
struct SteeredQuote {
    double bid = 0;
    double ask = 0;
    double last = 0;  // 0: the bid, else the ask
    double upperLimit = 0;
    double lowerLimit = 0;
};

constexpr int kSteeredLevelVolume = 10;

class QuoteWalk : public Book {
  public:
    explicit QuoteWalk(uint32_t seed);

    // Futures start at their pre-settlement price. A combination needs its
    // legs added first; false when they are missing.
    bool Add(const Contract& contract);

    // One move of every futures instrument: the last price steps by up to two
    // ticks, the book is rebuilt, volume and open interest grow.
    void Step(const std::string& time);
    // Puts the last price of a futures instrument at price (snapped to the
    // tick) and rebuilds its book. False with *error when the instrument is
    // unknown, a combination, or the price lies outside the limits.
    bool SetPrice(const std::string& instrument, double price, const std::string& time,
                  std::string* error);
    // Replaces the displayed depth of a futures instrument (tests and demos);
    // levels must lie within the limits, on ticks, bids below asks.
    bool SetDepth(const std::string& instrument, const std::vector<Level>& bids,
                  const std::vector<Level>& asks, std::string* error);
    // Puts a futures instrument's whole quote for a test: best bid and ask (0:
    // that side is empty; five levels of kSteeredLevelVolume lots a tick apart
    // outwards), last price and, when upper > 0, new daily limits. The
    // instrument is held still afterwards. False with *error when a price is
    // off the tick or outside the limits, or the bid is not below the ask.
    bool SetQuote(const std::string& instrument, const SteeredQuote& quote, const std::string& time,
                  std::string* error);
    // A held instrument keeps its quote while the clock steps.
    bool Hold(const std::string& instrument, bool held, std::string* error);

    // The current quote (a combination's is derived from its legs).
    bool Get(const std::string& instrument, Quote* quote) const;
    // Instruments in the order they were added.
    const std::vector<std::string>& Instruments() const { return order_; }

    std::vector<Offer> Opposite(const std::string& instrument, char direction) const override;
    void Take(const std::string& instrument, char direction, const Offer& offer, int volume,
              double tradePrice, const std::string& time) override;

  private:
    struct Walker {
        Contract contract;
        long long lastTicks = 0;
        long long upperTicks = 0;
        long long lowerTicks = 0;
        bool held = false;
        Quote quote;
    };

    uint32_t Next(uint32_t bound);  // uniform in [0, bound)
    void Rebuild(Walker& walker);
    void Print(Walker& walker, double price, int volume, const std::string& time);
    Quote Combined(const Contract& combination) const;
    const Walker* FindWalker(const std::string& instrument) const;
    Walker* FindWalker(const std::string& instrument);

    std::mt19937 random_;
    std::map<std::string, Walker> walkers_;  // futures
    std::map<std::string, Contract> combinations_;
    std::vector<std::string> order_;
};

}  // namespace venue
}  // namespace tradesim
