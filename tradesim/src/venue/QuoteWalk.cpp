/*
 * Simulates a thin order book for each futures contract as a random walk on whole ticks, and
 * derives quotes for two-leg combinations from their legs. Add registers contracts in order_, and
 * legs must be added before any combination that uses them. Step moves each walker that is not
 * held, printing a random trade and redrawing depth with Rebuild. SetPrice, SetDepth, SetQuote and
 * Hold steer a walker by hand, and SetQuote also freezes it. Opposite and Take let the venue trade
 * against the displayed levels. All randomness comes from random_, so one seed and one call
 * sequence reproduce the same quotes.
 */
#include "venue/QuoteWalk.h"

#include <algorithm>
#include <cmath>

#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

constexpr int kMaxLevelVolume = 30;  // displayed lots per level: a thin book
constexpr int kMaxStepVolume = 20;   // lots traded by the market per step

// Prices within half a tick count as the same level, which absorbs floating-point error from
// multiplying ticks.
bool SamePrice(double a, double b, double tick) {
    return std::fabs(a - b) < tick / 2;
}

}  // namespace

QuoteWalk::QuoteWalk(uint32_t seed) : random_(seed) {}

// Returns a value in [0, bound); a bound of 0 returns 0 instead of taking a modulo by zero.
uint32_t QuoteWalk::Next(uint32_t bound) {
    return bound == 0 ? 0 : static_cast<uint32_t>(random_() % bound);
}

bool QuoteWalk::Add(const Contract& contract) {
    // A code may exist only once across both maps, so a combination and a futures contract can
    // never share one.
    if (walkers_.count(contract.code) != 0 || combinations_.count(contract.code) != 0) {
        return false;
    }
    if (contract.IsCombination()) {
        // Legs must already be walkers, so every leg has to be added before its combination.
        // Combined and Opposite rely on this when they dereference FindWalker without a check.
        if (walkers_.count(contract.leg1) == 0 || walkers_.count(contract.leg2) == 0) {
            return false;
        }
        combinations_[contract.code] = contract;
        order_.push_back(contract.code);
        return true;
    }
    if (contract.tick <= 0 || contract.upperLimit < contract.lowerLimit) {
        return false;
    }
    Walker walker;
    walker.contract = contract;
    // Limits become tick counts rounded inward, and 1e-6 absorbs division error: a quotient that
    // lands just below 15000 still floors to 15000 rather than 14999.
    walker.upperTicks =
        static_cast<long long>(std::floor(contract.upperLimit / contract.tick + 1e-6));
    walker.lowerTicks =
        static_cast<long long>(std::ceil(contract.lowerLimit / contract.tick - 1e-6));
    // The walk starts at the previous settlement, clamped into the limit band.
    walker.lastTicks = std::llround(contract.preSettlement / contract.tick);
    walker.lastTicks = std::min(std::max(walker.lastTicks, walker.lowerTicks), walker.upperTicks);
    Quote& quote = walker.quote;
    quote.exchange = contract.exchange;
    quote.instrument = contract.code;
    quote.preSettlement = contract.preSettlement;
    quote.preClose = contract.preSettlement;
    quote.preOpenInterest = 20000 + Next(80000);
    quote.openInterest = quote.preOpenInterest;
    quote.upperLimit = contract.upperLimit;
    quote.lowerLimit = contract.lowerLimit;
    quote.last = walker.lastTicks * contract.tick;
    quote.open = quote.high = quote.low = quote.last;
    Rebuild(walker);
    walkers_[contract.code] = walker;
    order_.push_back(contract.code);
    return true;
}

void QuoteWalk::Rebuild(Walker& walker) {
    Quote& quote = walker.quote;
    const double tick = walker.contract.tick;
    for (int k = 0; k < kQuoteLevels; ++k) {
        quote.bid[k] = Level{};
        quote.ask[k] = Level{};
    }
    // At a limit only one side is left; elsewhere the last price is the best
    // bid or the best ask and the spread is one tick.
    long long bid1 = walker.lastTicks;
    long long ask1 = walker.lastTicks;
    // Placing ask1 one tick above the upper limit makes the ask loop stop at once, leaving no asks
    // at limit-up; bid1 below the lower limit does the same to the bids.
    if (walker.lastTicks >= walker.upperTicks) {
        ask1 = walker.upperTicks + 1;
    } else if (walker.lastTicks <= walker.lowerTicks) {
        bid1 = walker.lowerTicks - 1;
    } else {
        // With last at 15000 ticks, the best pair is 15000/15001 or 14999/15000, chosen at random.
        bid1 = walker.lastTicks - static_cast<long long>(Next(2));
        ask1 = bid1 + 1;
    }
    for (int k = 0; k < kQuoteLevels; ++k) {
        const long long ticks = bid1 - k;
        if (ticks < walker.lowerTicks) {
            break;
        }
        // Volumes run from 1 to kMaxLevelVolume, so a drawn level is never empty.
        quote.bid[k] = Level{ticks * tick, 1 + static_cast<int>(Next(kMaxLevelVolume))};
    }
    for (int k = 0; k < kQuoteLevels; ++k) {
        const long long ticks = ask1 + k;
        if (ticks > walker.upperTicks) {
            break;
        }
        quote.ask[k] = Level{ticks * tick, 1 + static_cast<int>(Next(kMaxLevelVolume))};
    }
}

void QuoteWalk::Print(Walker& walker, double price, int volume, const std::string& time) {
    Quote& quote = walker.quote;
    const Contract& contract = walker.contract;
    // The price is snapped to the nearest tick, so last always lies on a tick whatever the caller
    // passes.
    walker.lastTicks = std::llround(price / contract.tick);
    quote.last = walker.lastTicks * contract.tick;
    // Volume 0 moves the last price without touching volume or turnover, as SetPrice and SetQuote
    // need. The average divides turnover back by the multiplier, so it is a price.
    if (volume > 0) {
        quote.volume += volume;
        quote.turnover += quote.last * volume * contract.multiplier;
        quote.average = quote.turnover / quote.volume / contract.multiplier;
    }
    quote.high = std::max(quote.high, quote.last);
    // A low of 0 counts as not yet set.
    quote.low = quote.low == 0 ? quote.last : std::min(quote.low, quote.last);
    if (!time.empty()) {
        quote.updateTime = time;
    }
}

void QuoteWalk::Step(const std::string& time) {
    for (const std::string& code : order_) {
        auto found = walkers_.find(code);
        if (found == walkers_.end()) {
            continue;
        }
        Walker& walker = found->second;
        // Held walkers keep whatever a caller set until Hold releases them.
        if (walker.held) {
            continue;
        }
        long long move = static_cast<long long>(Next(5)) - 2;
        // Far from the settlement price the walk leans back towards it.
        const long long anchor = std::llround(walker.contract.preSettlement / walker.contract.tick);
        // Reach is a sixth of the limit band in ticks, and at least 2. With limits at 14000 and
        // 16000 ticks it is 333; beyond it, half the steps are nudged one tick back towards
        // settlement.
        const long long reach = std::max<long long>(2, (walker.upperTicks - walker.lowerTicks) / 6);
        if (walker.lastTicks - anchor > reach && Next(2) == 0) {
            move -= 1;
        } else if (anchor - walker.lastTicks > reach && Next(2) == 0) {
            move += 1;
        }
        const long long ticks =
            std::min(std::max(walker.lastTicks + move, walker.lowerTicks), walker.upperTicks);
        // The random trade is 0 to 19 lots; zero lots still moves the price.
        Print(walker, ticks * walker.contract.tick, static_cast<int>(Next(kMaxStepVolume)), time);
        Quote& quote = walker.quote;
        // Open interest drifts by -5 to +5 and never drops below 0; the milliseconds then
        // alternate between 500 and 0.
        quote.openInterest = std::max(0.0, quote.openInterest + static_cast<int>(Next(11)) - 5);
        quote.updateMillisec = quote.updateMillisec == 0 ? 500 : 0;
        // Redrawing depth here discards any SetDepth levels, and any volume Take consumed, on this
        // walker.
        Rebuild(walker);
    }
}

bool QuoteWalk::SetPrice(const std::string& instrument, double price, const std::string& time,
                         std::string* error) {
    Walker* walker = FindWalker(instrument);
    if (walker == nullptr) {
        *error = combinations_.count(instrument) != 0
                     ? "a combination quotes from its legs; move a leg"
                     : "unknown instrument " + instrument;
        return false;
    }
    // The price is rounded to the nearest tick before the limit check, so an off-tick price is
    // accepted at its rounded value.
    const long long ticks = std::llround(price / walker->contract.tick);
    if (ticks > walker->upperTicks || ticks < walker->lowerTicks) {
        *error = "price outside the daily limits";
        return false;
    }
    // Depth is redrawn at random around the new price. Held state is untouched, so an unheld
    // walker keeps walking from here.
    Print(*walker, ticks * walker->contract.tick, 0, time);
    Rebuild(*walker);
    return true;
}

bool QuoteWalk::SetDepth(const std::string& instrument, const std::vector<Level>& bids,
                         const std::vector<Level>& asks, std::string* error) {
    Walker* walker = FindWalker(instrument);
    if (walker == nullptr) {
        *error = "unknown futures instrument " + instrument;
        return false;
    }
    const Contract& contract = walker->contract;
    if (bids.size() > kQuoteLevels || asks.size() > kQuoteLevels) {
        *error = "at most five levels a side";
        return false;
    }
    // order -1 makes bid prices fall by more than half a tick per level, and +1 makes ask prices
    // rise; the limits get a half-tick tolerance.
    auto valid = [&](const std::vector<Level>& levels, int order) {
        for (size_t k = 0; k < levels.size(); ++k) {
            const Level& level = levels[k];
            if (level.volume <= 0 || !IsOnTick(contract, level.price) ||
                level.price > contract.upperLimit + contract.tick / 2 ||
                level.price < contract.lowerLimit - contract.tick / 2) {
                return false;
            }
            if (k > 0 && (level.price - levels[k - 1].price) * order <= contract.tick / 2) {
                return false;
            }
        }
        return true;
    };
    // Either side may be empty, which clears it; the best bid is checked against the best ask only
    // when both sides exist.
    if (!valid(bids, -1) || !valid(asks, 1) ||
        (!bids.empty() && !asks.empty() && bids[0].price >= asks[0].price)) {
        *error = "levels must be on ticks within the limits, ordered, bids below asks";
        return false;
    }
    // Only depth changes. Last price and held stay as they were, so the next Step of an unheld
    // walker overwrites these levels.
    Quote& quote = walker->quote;
    for (int k = 0; k < kQuoteLevels; ++k) {
        quote.bid[k] = k < static_cast<int>(bids.size()) ? bids[k] : Level{};
        quote.ask[k] = k < static_cast<int>(asks.size()) ? asks[k] : Level{};
    }
    return true;
}

bool QuoteWalk::SetQuote(const std::string& instrument, const SteeredQuote& steered,
                         const std::string& time, std::string* error) {
    Walker* walker = FindWalker(instrument);
    if (walker == nullptr) {
        *error = "unknown futures instrument " + instrument;
        return false;
    }
    const Contract& contract = walker->contract;
    const double tick = contract.tick;
    // New limits are taken only when upperLimit is set, and lowerLimit is then read along with it;
    // otherwise the current limits stay.
    const double upper = steered.upperLimit > 0 ? steered.upperLimit : walker->quote.upperLimit;
    const double lower = steered.upperLimit > 0 ? steered.lowerLimit : walker->quote.lowerLimit;
    // A zero price means absent: last falls back to the bid, then to the ask.
    const double last = steered.last > 0  ? steered.last
                        : steered.bid > 0 ? steered.bid
                                          : steered.ask;
    const double prices[] = {steered.bid, steered.ask, last, upper, lower};
    // Negative prices are refused, as are non-zero prices off the tick; zeros pass as absent.
    for (double price : prices) {
        if (price < 0 || (price > 0 && !IsOnTick(contract, price))) {
            *error = "prices must be on the tick";
            return false;
        }
    }
    if (!(lower > 0) || upper < lower) {
        *error = "the lower limit must be above 0 and not above the upper limit";
        return false;
    }
    for (double price : {steered.bid, steered.ask, last}) {
        if (price > 0 && (price > upper + tick / 2 || price < lower - tick / 2)) {
            *error = "price outside the daily limits";
            return false;
        }
    }
    if (!(last > 0) || (steered.bid > 0 && steered.ask > 0 && steered.bid >= steered.ask)) {
        *error = "a quote needs a last price and a bid below the ask";
        return false;
    }
    // Limits are stored as the nearest tick counts, which the on-tick check above makes exact.
    walker->upperTicks = std::llround(upper / tick);
    walker->lowerTicks = std::llround(lower / tick);
    Quote& quote = walker->quote;
    quote.upperLimit = walker->upperTicks * tick;
    quote.lowerLimit = walker->lowerTicks * tick;
    Print(*walker, last, 0, time);
    const long long bid1 = std::llround(steered.bid / tick);
    const long long ask1 = std::llround(steered.ask / tick);
    for (int k = 0; k < kQuoteLevels; ++k) {
        quote.bid[k] = Level{};
        quote.ask[k] = Level{};
        // Each side steps one tick per level away from its best price with kSteeredLevelVolume
        // lots and stops at the limits. Bid 3000 and ask 3001 on a tick of 1 give bids 3000, 2999…
        // and asks 3001, 3002…
        if (steered.bid > 0 && bid1 - k >= walker->lowerTicks) {
            quote.bid[k] = Level{(bid1 - k) * tick, kSteeredLevelVolume};
        }
        if (steered.ask > 0 && ask1 + k <= walker->upperTicks) {
            quote.ask[k] = Level{(ask1 + k) * tick, kSteeredLevelVolume};
        }
    }
    // Holding stops Step from overwriting the steered quote until Hold releases it.
    walker->held = true;
    return true;
}

bool QuoteWalk::Hold(const std::string& instrument, bool held, std::string* error) {
    Walker* walker = FindWalker(instrument);
    if (walker == nullptr) {
        *error = "unknown futures instrument " + instrument;
        return false;
    }
    walker->held = held;
    return true;
}

const QuoteWalk::Walker* QuoteWalk::FindWalker(const std::string& instrument) const {
    auto found = walkers_.find(instrument);
    return found == walkers_.end() ? nullptr : &found->second;
}

QuoteWalk::Walker* QuoteWalk::FindWalker(const std::string& instrument) {
    auto found = walkers_.find(instrument);
    return found == walkers_.end() ? nullptr : &found->second;
}

Quote QuoteWalk::Combined(const Contract& combination) const {
    // Recomputed on every call from the legs' current quotes; volume, turnover and open interest
    // keep their defaults.
    const Quote& a = FindWalker(combination.leg1)->quote;
    const Quote& b = FindWalker(combination.leg2)->quote;
    Quote quote;
    quote.exchange = combination.exchange;
    quote.instrument = combination.code;
    quote.last = a.last - b.last;
    quote.preSettlement = a.preSettlement - b.preSettlement;
    quote.preClose = a.preClose - b.preClose;
    quote.open = a.open - b.open;
    quote.high = quote.low = quote.last;
    // The widest spread pairs leg1's upper limit with leg2's lower limit, and the narrowest pairs
    // them the other way round.
    quote.upperLimit = a.upperLimit - b.lowerLimit;
    quote.lowerLimit = a.lowerLimit - b.upperLimit;
    // Compared as strings, which orders times of the same format correctly.
    quote.updateTime = std::max(a.updateTime, b.updateTime);
    // Buying the spread buys the first leg at its ask and sells the second at its bid.
    for (int k = 0; k < kQuoteLevels; ++k) {
        // Levels pair by index only, so level k of the spread uses level k of each leg. Bids of
        // 3000×5 against asks of 2950×3 give a spread bid of 50 for 3 lots.
        if (a.bid[k].volume > 0 && b.ask[k].volume > 0) {
            quote.bid[k] =
                Level{a.bid[k].price - b.ask[k].price, std::min(a.bid[k].volume, b.ask[k].volume)};
        }
        if (a.ask[k].volume > 0 && b.bid[k].volume > 0) {
            quote.ask[k] =
                Level{a.ask[k].price - b.bid[k].price, std::min(a.ask[k].volume, b.bid[k].volume)};
        }
    }
    return quote;
}

bool QuoteWalk::Get(const std::string& instrument, Quote* quote) const {
    if (const Walker* walker = FindWalker(instrument)) {
        *quote = walker->quote;
        return true;
    }
    auto found = combinations_.find(instrument);
    if (found == combinations_.end()) {
        return false;
    }
    *quote = Combined(found->second);
    return true;
}

std::vector<Offer> QuoteWalk::Opposite(const std::string& instrument, char direction) const {
    std::vector<Offer> offers;
    if (const Walker* walker = FindWalker(instrument)) {
        // A buyer trades against the asks and a seller against the bids; levels are read until the
        // first empty one.
        const Level* side = direction == kBuy ? walker->quote.ask : walker->quote.bid;
        for (int k = 0; k < kQuoteLevels && side[k].volume > 0; ++k) {
            Offer offer;
            offer.price = side[k].price;
            offer.volume = side[k].volume;
            offers.push_back(offer);
        }
        return offers;
    }
    auto found = combinations_.find(instrument);
    if (found == combinations_.end()) {
        return offers;
    }
    const Quote& a = FindWalker(found->second.leg1)->quote;
    const Quote& b = FindWalker(found->second.leg2)->quote;
    const Level* first = direction == kBuy ? a.ask : a.bid;
    const Level* second = direction == kBuy ? b.bid : b.ask;
    // Each leg's price is kept in legPrice so Take can strike each leg at its own price.
    for (int k = 0; k < kQuoteLevels && first[k].volume > 0 && second[k].volume > 0; ++k) {
        Offer offer;
        offer.price = first[k].price - second[k].price;
        offer.volume = std::min(first[k].volume, second[k].volume);
        offer.legPrice[0] = first[k].price;
        offer.legPrice[1] = second[k].price;
        offers.push_back(offer);
    }
    return offers;
}

void QuoteWalk::Take(const std::string& instrument, char direction, const Offer& offer, int volume,
                     double tradePrice, const std::string& time) {
    auto combination = combinations_.find(instrument);
    if (combination != combinations_.end()) {
        Offer first;
        first.price = offer.legPrice[0];
        first.volume = offer.volume;
        Offer second;
        second.price = offer.legPrice[1];
        second.volume = offer.volume;
        // The spread's volume is taken from each leg: leg1 in the spread's direction and leg2 in
        // the opposite one, each at its own leg price rather than at tradePrice.
        Take(combination->second.leg1, direction, first, volume, first.price, time);
        Take(combination->second.leg2, venue::Opposite(direction), second, volume, second.price,
             time);
        return;
    }
    Walker* walker = FindWalker(instrument);
    if (walker == nullptr || volume <= 0) {
        return;
    }
    Level* side = direction == kBuy ? walker->quote.ask : walker->quote.bid;
    for (int k = 0; k < kQuoteLevels; ++k) {
        // Only the first level whose price matches the offer's within half a tick is reduced.
        if (side[k].volume > 0 && SamePrice(side[k].price, offer.price, walker->contract.tick)) {
            side[k].volume -= std::min(side[k].volume, volume);
            if (side[k].volume == 0) {
                // An emptied level is removed by shifting the deeper levels up and clearing the
                // last one.
                for (int j = k; j + 1 < kQuoteLevels; ++j) {
                    side[j] = side[j + 1];
                }
                side[kQuoteLevels - 1] = Level{};
            }
            break;
        }
    }
    // The trade prints even if no level matched. Depth is not redrawn, so the consumed volume
    // stays visible until the next Rebuild.
    Print(*walker, tradePrice, volume, time);
}

}  // namespace venue
}  // namespace tradesim
