// The values of param.ini whatever numbers the file holds: the refresh
// interval, the trading codes and the market hours of a reconnect. Runs
// natively and under Wine.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "kernel/ParamValues.h"

TEST(ParamValues, QueryInterval) {
    EXPECT_EQ(QueryIntervalMs(INT_MIN), 1000u);
    EXPECT_EQ(QueryIntervalMs(0), 1000u);
    EXPECT_EQ(QueryIntervalMs(5), 5000u);
    EXPECT_EQ(QueryIntervalMs(INT_MAX), 0xFFFFFFFFu);
}

TEST(ParamValues, TradingCodesTheTextGives) {
    struct Case {
        const char* text;
        const char* codes;
    };
    const Case cases[] = {
        {"1,2,1", "121"}, {"", "420"}, {"3", "320"}, {"ab", "a20"}, {"5,", "520"}};
    for (const Case& c : cases) {
        char codes[3] = {};
        ParseTradingCodes(c.text, codes);
        EXPECT_EQ(std::string(codes, 3), c.codes) << c.text;
    }
}

// Hours far outside a day (hhmm x 100 beyond the int range) are compared as
// they are: they never wrap round into the day.
TEST(ParamValues, MarketHoursOutsideTheIntRange) {
    struct Case {
        int32_t open, close, clock;
        bool refreshes;
    };
    const Case cases[] = {
        {850, 1530, 100000, true},
        {850, 1530, 85000, false},
        {850, 1530, 153000, true},
        {850, 1530, 153001, false},
        {21474837, 1530, 100000, false},  // opens after any clock
        {INT32_MAX, INT32_MAX, INT32_MAX, false},
        {-21474837, 1530, 100000, true},  // opened before any clock
        {850, 21474837, 235959, true},    // closes after any clock
        {850, -21474837, 100000, false},  // closed before any clock
        {INT32_MIN, INT32_MAX, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReconnectRefreshes(MarketHours{c.open, c.close}, c.clock), c.refreshes)
            << c.open << " " << c.close << " " << c.clock;
    }
}
