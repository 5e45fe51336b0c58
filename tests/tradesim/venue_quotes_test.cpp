// The quote walk: whatever the seed and however long it runs, prices stay
// within the daily limits on whole ticks, bids stay below asks and the levels
// stay ordered; volume and turnover only grow; a combination quotes from its
// legs. Also the session schedule and the risk thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "venue/QuoteWalk.h"
#include "venue/RiskWatch.h"
#include "venue/SessionSchedule.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {
namespace {

// Checks the venue's market-data side. QuoteWalk steps prices for the contracts added to it from a
// seed, takes price and depth overrides, and derives a combination's quote from its legs.
// SessionSchedule releases status changes as a clock passes them, and RiskWatch warns when an
// account crosses a threshold. Futures and Sample build the contracts. ExpectSound checks each
// quote against the walk's invariants: the last price and every level within the limits and on the
// tick grid, levels contiguous and strictly ordered, and the best bid below the best ask.
// Contracts must be added before the walk is stepped or read, and a combination's legs must be
// added before the combination itself.
Contract Futures(const char* exchange, const char* code, int multiplier, double tick, double pre,
                 double upper, double lower) {
    Contract contract;
    contract.exchange = exchange;
    contract.code = code;
    contract.multiplier = multiplier;
    contract.tick = tick;
    contract.preSettlement = pre;
    contract.upperLimit = upper;
    contract.lowerLimit = lower;
    return contract;
}

// The spread has product class '3' and tick 1 but no prices or limits of its own. It is listed
// last so that both legs are already in the walk when Add reaches it, because Add refuses a
// combination whose legs are missing.
std::vector<Contract> Sample() {
    Contract spread;
    spread.exchange = "DCE";
    spread.code = "SP m2509&m2601";
    spread.productClass = '3';
    spread.tick = 1;
    spread.leg1 = "m2509";
    spread.leg2 = "m2601";
    return {
        Futures("SHFE", "cu2508", 5, 10, 78500, 83990, 73010),
        Futures("SHFE", "au2512", 1000, 0.02, 780.00, 842.40, 717.60),
        Futures("DCE", "i2509", 100, 0.5, 720.0, 784.5, 655.5),
        Futures("CFFEX", "IF2506", 300, 0.2, 3880.0, 4268.0, 3492.0),
        Futures("CFFEX", "T2509", 10000, 0.005, 108.900, 111.075, 106.725),
        // Limits three ticks away: the walk keeps running into them.
        Futures("CZCE", "SR509", 10, 1, 5700, 5703, 5697),
        Futures("DCE", "m2509", 10, 1, 3000, 3180, 2820),
        Futures("DCE", "m2601", 10, 1, 3050, 3233, 2867),
        spread,
    };
}

// Divides by the tick and requires the quotient to lie within 1e-6 of a whole number. For example,
// 78510 with tick 10 gives 7851 and passes, while 2999.5 with tick 1 is half a step off and fails.
// The tolerance absorbs binary rounding for ticks such as 0.02 or 0.005.
bool OnGrid(double price, double tick) {
    const double steps = price / tick;
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

// Checks one quote; tick 0 skips the grid (a spread's levels are on its legs' grid).
void ExpectSound(const Quote& q, double tick) {
    SCOPED_TRACE(q.instrument + " at " + q.updateTime);
    // The slack keeps float rounding from failing comparisons at the limits, for example T2509's
    // 111.075.
    const double slack = 1e-6;
    EXPECT_LE(q.last, q.upperLimit + slack);
    EXPECT_GE(q.last, q.lowerLimit - slack);
    EXPECT_TRUE(OnGrid(q.last, tick));
    EXPECT_GE(q.high + slack, q.last);
    EXPECT_LE(q.low - slack, q.last);
    EXPECT_GE(q.openInterest, 0);
    // Each flag records that an empty level has been seen on its side. Any filled level after that
    // means the book has a hole.
    bool bidGap = false;
    bool askGap = false;
    for (int k = 0; k < kQuoteLevels; ++k) {
        for (const Level* level : {&q.bid[k], &q.ask[k]}) {
            // Zero volume marks an empty level, whose price is meaningless and is not checked.
            if (level->volume == 0) {
                continue;
            }
            EXPECT_GT(level->volume, 0);
            EXPECT_LE(level->price, q.upperLimit + slack);
            EXPECT_GE(level->price, q.lowerLimit - slack);
            EXPECT_TRUE(OnGrid(level->price, tick));
        }
        // Levels are contiguous from the best one.
        EXPECT_FALSE(bidGap && q.bid[k].volume > 0);
        EXPECT_FALSE(askGap && q.ask[k].volume > 0);
        bidGap = bidGap || q.bid[k].volume == 0;
        askGap = askGap || q.ask[k].volume == 0;
        // Bids must fall and asks must rise level by level away from the best. Equal prices on
        // adjacent levels fail.
        if (k > 0 && q.bid[k].volume > 0) {
            EXPECT_LT(q.bid[k].price, q.bid[k - 1].price);
        }
        if (k > 0 && q.ask[k].volume > 0) {
            EXPECT_GT(q.ask[k].price, q.ask[k - 1].price);
        }
    }
    // Crossing is checked only when both sides have a best level. At a limit one side is empty.
    if (q.bid[0].volume > 0 && q.ask[0].volume > 0) {
        EXPECT_LT(q.bid[0].price, q.ask[0].price);
    }
}

TEST(VenueQuotes, WalkStaysWithinLimitsOnTicksWithOrderedLevels) {
    // Three seeds, each walked 400 steps with all nine contracts, so the invariants are checked on
    // 3600 quotes per seed.
    for (uint32_t seed : {1u, 2u, 97u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        QuoteWalk walk(seed);
        const std::vector<Contract> contracts = Sample();
        for (const Contract& contract : contracts) {
            ASSERT_TRUE(walk.Add(contract)) << contract.code;
        }
        // Holds each contract's quote from the step before, so that volume and turnover can be
        // shown never to fall.
        std::vector<Quote> previous(contracts.size());
        bool sawUpper = false;
        bool sawLower = false;
        for (int step = 0; step < 400; ++step) {
            char time[16];
            // Minutes are step/60 and seconds step%60. For example, step 125 gives "10:02:05", and
            // 400 steps end at 10:06:39.
            std::snprintf(time, sizeof time, "10:%02d:%02d", step / 60 % 60, step % 60);
            walk.Step(time);
            for (size_t i = 0; i < contracts.size(); ++i) {
                Quote q;
                ASSERT_TRUE(walk.Get(contracts[i].code, &q));
                ExpectSound(q, contracts[i].tick);
                // The combination is skipped here: its quote is derived from its legs rather than
                // traded and stamped by the walk.
                if (!contracts[i].IsCombination()) {
                    // One side is empty only at a limit.
                    EXPECT_TRUE(q.bid[0].volume > 0 || q.last == q.lowerLimit);
                    EXPECT_TRUE(q.ask[0].volume > 0 || q.last == q.upperLimit);
                    // Every outright quote carries the time of the step that just ran.
                    EXPECT_EQ(q.updateTime, time);
                    EXPECT_GE(q.volume, previous[i].volume);
                    EXPECT_GE(q.turnover, previous[i].turnover);
                    if (q.volume > 0) {
                        // The average traded price must lie between the day's low and high once
                        // anything has traded.
                        EXPECT_GE(q.average, q.low - 1e-6);
                        EXPECT_LE(q.average, q.high + 1e-6);
                    }
                }
                // SR509 sits three ticks from both limits, so within 400 steps the walk must reach
                // 5703 and 5697 for every seed.
                if (contracts[i].code == "SR509") {
                    sawUpper = sawUpper || q.last == 5703;
                    sawLower = sawLower || q.last == 5697;
                }
                previous[i] = q;
            }
        }
        EXPECT_TRUE(sawUpper);
        EXPECT_TRUE(sawLower);
        // previous[0] is cu2508. Some volume must have traded by the end of each run.
        EXPECT_GT(previous[0].volume, 0);
    }
}

// A walk is fully determined by its seed. Same-seed walks match on price, depth and volume at
// every step, and a different seed must diverge at least once in 50 steps.
TEST(VenueQuotes, TheSameSeedWalksTheSameWay) {
    QuoteWalk a(5);
    QuoteWalk b(5);
    QuoteWalk c(6);
    for (const Contract& contract : Sample()) {
        a.Add(contract);
        b.Add(contract);
        c.Add(contract);
    }
    bool differs = false;
    for (int step = 0; step < 50; ++step) {
        a.Step("10:00:00");
        b.Step("10:00:00");
        c.Step("10:00:00");
        Quote qa, qb, qc;
        a.Get("cu2508", &qa);
        b.Get("cu2508", &qb);
        c.Get("cu2508", &qc);
        EXPECT_EQ(qa.last, qb.last);
        EXPECT_EQ(qa.bid[2].volume, qb.bid[2].volume);
        EXPECT_EQ(qa.volume, qb.volume);
        differs = differs || qa.last != qc.last || qa.volume != qc.volume;
    }
    EXPECT_TRUE(differs);
}

// A freshly added contract starts at its previous settlement with no volume traded.
TEST(VenueQuotes, StartsAtTheSettlementPrice) {
    QuoteWalk walk(1);
    ASSERT_TRUE(walk.Add(Futures("SHFE", "cu2508", 5, 10, 78500, 83990, 73010)));
    Quote q;
    ASSERT_TRUE(walk.Get("cu2508", &q));
    EXPECT_EQ(q.last, 78500);
    EXPECT_EQ(q.preSettlement, 78500);
    EXPECT_EQ(q.exchange, "SHFE");
    EXPECT_EQ(q.volume, 0);
    EXPECT_GT(q.preOpenInterest, 0);
    // The opening book is one tick wide around the settlement price, with the settlement on one
    // side: either 78490/78500 or 78500/78510 for cu2508.
    EXPECT_TRUE(q.bid[0].price == 78500 || q.ask[0].price == 78500);
    EXPECT_EQ(q.ask[0].price - q.bid[0].price, 10);
    ExpectSound(q, 10);
    EXPECT_FALSE(walk.Get("zz0000", &q));
}

TEST(VenueQuotes, SetPriceSnapsToTheTickAndKeepsToTheLimits) {
    QuoteWalk walk(1);
    for (const Contract& contract : Sample()) {
        walk.Add(contract);
    }
    std::string error;
    // 78504 is not on the 10 grid. It lands on 78500, and the call still succeeds.
    ASSERT_TRUE(walk.SetPrice("cu2508", 78504, "11:00:00", &error)) << error;
    Quote q;
    walk.Get("cu2508", &q);
    EXPECT_EQ(q.last, 78500);
    EXPECT_EQ(q.updateTime, "11:00:00");
    ExpectSound(q, 10);

    ASSERT_TRUE(walk.SetPrice("cu2508", 83990, "11:00:01", &error));
    walk.Get("cu2508", &q);
    EXPECT_EQ(q.bid[0].price, 83990);
    // At the upper limit the ask side empties, the bid sits at the limit, and the day's high
    // follows.
    EXPECT_EQ(q.ask[0].volume, 0);  // limit up: nobody sells
    EXPECT_EQ(q.high, 83990);
    ASSERT_TRUE(walk.SetPrice("cu2508", 73010, "11:00:02", &error));
    walk.Get("cu2508", &q);
    EXPECT_EQ(q.ask[0].price, 73010);
    EXPECT_EQ(q.bid[0].volume, 0);  // limit down: nobody buys
    EXPECT_EQ(q.low, 73010);

    // A price beyond a limit is refused with an error instead of being pulled back inside. A
    // combination, whose price comes from its legs, and an unknown instrument are refused as well.
    EXPECT_FALSE(walk.SetPrice("cu2508", 84000, "11:00:03", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(walk.SetPrice("cu2508", 73000, "11:00:03", &error));
    EXPECT_FALSE(walk.SetPrice("SP m2509&m2601", -50, "11:00:03", &error));
    EXPECT_FALSE(walk.SetPrice("zz0000", 1, "11:00:03", &error));
}

TEST(VenueQuotes, SetDepthChecksItsLevels) {
    QuoteWalk walk(1);
    walk.Add(Futures("DCE", "m2509", 10, 1, 3000, 3180, 2820));
    std::string error;
    // Depth is set per side as a best-first list. Two empty lists are accepted and leave an empty
    // book.
    EXPECT_TRUE(walk.SetDepth("m2509", {Level{2999, 1}, Level{2998, 2}}, {Level{3001, 3}}, &error));
    EXPECT_TRUE(walk.SetDepth("m2509", {}, {}, &error));
    // The rejected books fail, in order, on: bids rising away from the best, a bid equal to the
    // best ask, an off-tick price, a price above the upper limit, and zero volume. m2601 was never
    // added.
    EXPECT_FALSE(walk.SetDepth("m2509", {Level{2998, 1}, Level{2999, 2}}, {}, &error));  // order
    EXPECT_FALSE(walk.SetDepth("m2509", {Level{3001, 1}}, {Level{3001, 1}}, &error));    // crossed
    EXPECT_FALSE(walk.SetDepth("m2509", {Level{2999.5, 1}}, {}, &error));                // tick
    EXPECT_FALSE(walk.SetDepth("m2509", {}, {Level{3181, 1}}, &error));                  // limit
    EXPECT_FALSE(walk.SetDepth("m2509", {Level{2999, 0}}, {}, &error));                  // volume
    EXPECT_FALSE(walk.SetDepth("m2601", {}, {}, &error));
}

TEST(VenueQuotes, CombinationQuotesFromItsLegs) {
    QuoteWalk walk(3);
    for (const Contract& contract : Sample()) {
        walk.Add(contract);
    }
    std::string error;
    ASSERT_TRUE(walk.SetDepth("m2509", {Level{2999, 4}, Level{2998, 6}},
                              {Level{3001, 5}, Level{3002, 1}}, &error));
    ASSERT_TRUE(walk.SetDepth("m2601", {Level{3049, 2}, Level{3048, 8}}, {Level{3052, 3}}, &error));
    Quote spread;
    ASSERT_TRUE(walk.Get("SP m2509&m2601", &spread));
    EXPECT_EQ(spread.exchange, "DCE");
    // Last is the near leg's last less the far leg's: 3000 − 3050 = −50. The upper limit is near
    // upper less far lower, 3180 − 2867 = 313. The lower limit is near lower less far upper, 2820
    // − 3233 = −413.
    EXPECT_DOUBLE_EQ(spread.last, 3000 - 3050);
    EXPECT_DOUBLE_EQ(spread.preSettlement, -50);
    EXPECT_DOUBLE_EQ(spread.upperLimit, 3180 - 2867);
    EXPECT_DOUBLE_EQ(spread.lowerLimit, 2820 - 3233);
    // Selling the spread: the near leg's bid less the far leg's ask.
    EXPECT_DOUBLE_EQ(spread.bid[0].price, 2999 - 3052);
    // The volume is the smaller of the two legs: min(4 at 2999, 3 at 3052) = 3. There is no second
    // level because the far leg has only one ask.
    EXPECT_EQ(spread.bid[0].volume, 3);
    EXPECT_EQ(spread.bid[1].volume, 0);
    // Buying it: the near leg's ask less the far leg's bid.
    EXPECT_DOUBLE_EQ(spread.ask[0].price, 3001 - 3049);
    // Levels pair by index. The first is 3001 − 3049 = −48 with min(5, 2) = 2 lots, and the second
    // is 3002 − 3048 = −46 with min(1, 8) = 1 lot.
    EXPECT_EQ(spread.ask[0].volume, 2);
    EXPECT_DOUBLE_EQ(spread.ask[1].price, 3002 - 3048);
    EXPECT_EQ(spread.ask[1].volume, 1);

    // A buy is matched against the combination's ask side, so two offers come back. Each carries
    // the leg prices it was built from.
    const std::vector<Offer> offers = walk.Opposite("SP m2509&m2601", kBuy);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_DOUBLE_EQ(offers[0].legPrice[0], 3001);
    EXPECT_DOUBLE_EQ(offers[0].legPrice[1], 3049);
    // Taking the spread takes both legs.
    walk.Take("SP m2509&m2601", kBuy, offers[0], 2, offers[0].price, "11:00:00");
    Quote near, far;
    walk.Get("m2509", &near);
    walk.Get("m2601", &far);
    EXPECT_EQ(near.ask[0].volume, 3);
    EXPECT_EQ(near.last, 3001);
    EXPECT_EQ(far.bid[0].price, 3048);  // the 3049 level is gone
    EXPECT_EQ(far.last, 3049);
    EXPECT_EQ(far.volume, 2);
}

TEST(VenueQuotes, CombinationsNeedTheirLegsFirst) {
    QuoteWalk walk(1);
    Contract spread;
    spread.exchange = "DCE";
    spread.code = "SP m2509&m2601";
    spread.leg1 = "m2509";
    spread.leg2 = "m2601";
    // Adding a combination before its legs is refused, and the refused contract is not kept.
    EXPECT_FALSE(walk.Add(spread));
    ASSERT_TRUE(walk.Add(Futures("DCE", "m2509", 10, 1, 3000, 3180, 2820)));
    EXPECT_FALSE(walk.Add(Futures("DCE", "m2509", 10, 1, 3000, 3180, 2820)));  // twice
    EXPECT_FALSE(walk.Add(Futures("DCE", "bad", 10, 0, 3000, 3180, 2820)));    // no tick
    // Only accepted contracts are listed: the duplicate and the zero-tick contract left no trace.
    EXPECT_EQ(walk.Instruments(), std::vector<std::string>{"m2509"});
}

TEST(VenueSchedule, ChangesFallDueAsTheClockPassesThem) {
    // Changes may be given in any order. Due returns, sorted by time, the changes passed since the
    // clock was last set, excluding the old time and including the new one.
    SessionSchedule schedule({{"09:00:00", "SHFE", '2'},
                              {"08:55:00", "SHFE", '1'},
                              {"09:30:00", "CFFEX", '2'},
                              {"15:00:00", "SHFE", '4'},
                              {"21:00:00", "SHFE", '2'},
                              {"02:30:00", "SHFE", '4'}});
    EXPECT_TRUE(schedule.Due("08:50:00").empty());  // the first call sets the clock
    // From 08:50 to 09:00 both the 08:55 and the 09:00 changes fall due, earliest first.
    std::vector<SessionChange> due = schedule.Due("09:00:00");
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].status, '1');
    EXPECT_EQ(due[1].status, '2');
    EXPECT_TRUE(schedule.Due("09:00:00").empty());
    due = schedule.Due("09:30:00");
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].exchange, "CFFEX");
    schedule.Due("23:00:00");
    // 23:00 passed 15:00 and 21:00. Moving on to 03:00 wraps past midnight and picks up only
    // 02:30.
    due = schedule.Due("03:00:00");  // across midnight
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].time, "02:30:00");

    // StatusAt gives the latest change at or before the time, wrapping round to the previous
    // evening. 01:00 falls after 21:00 and before 02:30, so '2'. CFFEX at 09:00 wraps to its only
    // change, '2' at 09:30. An exchange with no changes reads '4'.
    EXPECT_EQ(schedule.StatusAt("SHFE", "10:00:00"), '2');
    EXPECT_EQ(schedule.StatusAt("SHFE", "16:00:00"), '4');
    EXPECT_EQ(schedule.StatusAt("SHFE", "01:00:00"), '2');  // the night session
    EXPECT_EQ(schedule.StatusAt("CFFEX", "09:00:00"), '2');
    EXPECT_EQ(schedule.StatusAt("DCE", "10:00:00"), '4');
}

TEST(VenueSchedule, NormalizesTimes) {
    struct Case {
        const char* in;
        const char* out;  // null: refused
    };
    // Seconds are optional and are padded to "HH:MM:SS". Hours must be 0–23 and minutes below 60.
    // A single number, non-digits, four parts and an empty string are refused.
    const Case cases[] = {{"9:00", "09:00:00"}, {"09:05:30", "09:05:30"}, {"23:59:59", "23:59:59"},
                          {"24:00", nullptr},   {"9", nullptr},           {"9:60", nullptr},
                          {"a:b", nullptr},     {"1:2:3:4", nullptr},     {"", nullptr}};
    for (const Case& c : cases) {
        std::string time;
        EXPECT_EQ(NormalizeTime(c.in, &time), c.out != nullptr) << c.in;
        if (c.out != nullptr) {
            EXPECT_EQ(time, c.out) << c.in;
        }
    }
}

TEST(VenueRiskWatch, WarnsOnceOnTheWayUpAndRearmsBelow) {
    // Thresholds are kept per account. A check reports true only when the value reaches a
    // threshold that has not yet fired, and it sets the highest threshold reached. A fired
    // threshold stays quiet until the value falls below it.
    RiskWatch watch({1.0, 0.8});
    double threshold = 0;
    EXPECT_FALSE(watch.Check("a", 0.5, &threshold));
    EXPECT_TRUE(watch.Check("a", 0.85, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 0.8);
    EXPECT_FALSE(watch.Check("a", 0.9, &threshold));  // still above 0.8 only
    EXPECT_TRUE(watch.Check("a", 1.2, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 1.0);
    EXPECT_FALSE(watch.Check("a", 1.1, &threshold));
    // 0.7 lies under both 0.8 and 1.0, which re-arms both, so the jump to 1.5 fires again and
    // reports the higher one.
    EXPECT_FALSE(watch.Check("a", 0.7, &threshold));  // back below both
    EXPECT_TRUE(watch.Check("a", 1.5, &threshold));   // both at once: the higher
    EXPECT_DOUBLE_EQ(threshold, 1.0);
    // A new account starts with nothing fired. 0.8 exactly counts as reaching the threshold, and
    // an empty threshold list never warns.
    EXPECT_TRUE(watch.Check("b", 0.8, &threshold));  // accounts apart; the threshold counts
    EXPECT_FALSE(RiskWatch({}).Check("c", 5, &threshold));
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
