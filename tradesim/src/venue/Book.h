#pragma once
// What an order trades against: the displayed depth of the other side. The
// quote walk offers it; tests can offer a fixed book.
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

// One level an order can take: its price, its volume and, for a combination,
// the prices of the two legs that make it.
struct Offer {
    double price = 0;
    int volume = 0;
    double legPrice[2] = {0, 0};
};

class Book {
  public:
    virtual ~Book() = default;
    // The levels a taker of direction (kBuy takes asks, kSell takes bids) can
    // trade against, best first; empty when the instrument is unknown.
    virtual std::vector<Offer> Opposite(const std::string& instrument, char direction) const = 0;
    // volume of offer was traded by a taker of direction at tradePrice (the
    // offer's price for a taker, the resting order's own price otherwise).
    virtual void Take(const std::string& instrument, char direction, const Offer& offer, int volume,
                      double tradePrice, const std::string& time) = 0;
};

}  // namespace venue
}  // namespace tradesim
