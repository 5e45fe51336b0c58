// Trading periods, the weekday rule and the kernel's period tests.
#include <gtest/gtest.h>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"
#include "kernel/TradingPeriods.h"
#include "kernel/Weekday.h"

// ParsePeriods reads the comma-separated hhmm numbers in pairs and multiplies each by 100 into
// hhmmss. Every slot it does not fill ends at zero, so a shorter text also clears what an earlier
// call left.
TEST(TradingPeriods, ParsesHhmmPairsIntoHhmmss) {
    ExchangePeriods periods;
    ParsePeriods("2100,2330", periods);
    EXPECT_EQ(210000, periods[0][0]);
    EXPECT_EQ(233000, periods[0][1]);
    for (int i = 1; i < kPeriodsPerExchange; ++i) {
        EXPECT_EQ(0, periods[i][0]);
        EXPECT_EQ(0, periods[i][1]);
    }
    ParsePeriods("900,1015,1030,1130,1330,1500,2100,2300,0,0,1,2,3,4", periods);
    EXPECT_EQ(90000, periods[0][0]);
    EXPECT_EQ(150000, periods[2][1]);
    EXPECT_EQ(230000, periods[3][1]);
    // The pairs "0,0" and "1,2" fill slots 4 and 5 (1 x 100 = 100, 2 x 100 = 200), so six pairs
    // are read and the rest of the text is ignored.
    EXPECT_EQ(100, periods[5][0]);
    EXPECT_EQ(200, periods[5][1]);  // the 13th and 14th numbers are not read
    ParsePeriods("900,1015,x,1130", periods);
    EXPECT_EQ(101500, periods[0][1]);
    EXPECT_EQ(0, periods[1][0]);  // parsing stops at the first non-number
    EXPECT_EQ(0, periods[1][1]);
    ParsePeriods("", periods);
    EXPECT_EQ(0, periods[0][0]);
    ParsePeriods(nullptr, periods);
    EXPECT_EQ(0, periods[0][1]);
}

// Each pair is a half-open range [start, end): with 210000..233000, the clock 232959 is in period
// 0, 233000 is in none, and 0 matches no period.
TEST(TradingPeriods, ClockInsideStartInclusiveEndExclusive) {
    ExchangePeriods periods;
    ParsePeriods("2100,2330", periods);
    struct Case {
        int32_t clock;
        int period;
    };
    const Case cases[] = {{232959, 0}, {233000, -1}, {210000, 0}, {205959, -1}, {0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.period, FindPeriod(periods, c.clock)) << c.clock;
    }
}

// FindPeriod walks the slots in order and gives up at the first start later than the clock, so
// periods must be listed by rising start. For 110000, slot 1 starts at 133000, so slot 2
// (1030..1130) is never reached.
TEST(TradingPeriods, ScanStopsAtTheFirstLaterStart) {
    ExchangePeriods periods;
    ParsePeriods("900,1015,1330,1500,1030,1130", periods);
    EXPECT_EQ(0, FindPeriod(periods, 100000));
    EXPECT_EQ(1, FindPeriod(periods, 140000));
    EXPECT_EQ(-1, FindPeriod(periods, 110000));  // (1030,1130) comes after (1330,1500)
}

// The ten seconds are clock seconds, not hhmmss digits. Against the end 240000 (from 2400), 235955
// is five seconds before it and counts, while 235949 is eleven seconds before it and does not.
TEST(TradingPeriods, EndsSoonWithinTenSeconds) {
    ExchangePeriods periods;
    ParsePeriods("2100,2330,2330,2400", periods);
    struct Case {
        int32_t clock;
        bool soon;
    };
    const Case cases[] = {{232949, false}, {232950, true}, {232959, true}, {233000, false},
                          {235949, false}, {235955, true}, {210000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.soon, PeriodEndsSoon(periods, c.clock)) << c.clock;
    }
}

// Weekday returns 0 for Sunday through 6 for Saturday. The cases cover a leap day and the century
// years 1900, 2000 and 2100. IsWeekend takes a yyyymmdd number.
TEST(Weekday, ZeroIsSunday) {
    struct Case {
        int y, m, d, weekday;
    };
    const Case cases[] = {{2024, 1, 31, 3}, {2024, 2, 3, 6}, {2024, 2, 4, 0},   {2000, 2, 29, 2},
                          {2023, 1, 1, 0},  {1900, 3, 1, 4}, {2100, 12, 31, 5}, {2024, 3, 1, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.weekday, Weekday(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_TRUE(IsWeekend(20240203));
    EXPECT_TRUE(IsWeekend(20240204));
    EXPECT_FALSE(IsWeekend(20240205));
}

TEST(KernelPeriods, TradingPeriodOfTheExchangeClockAndWeekend) {
    ScratchDir dir;
    WriteTextFile(dir.File("param.ini"), "[Time]\r\nExchange2=2100,2330\r\n");
    ManualTime time;
    time.now = LocalTime{2024, 2, 3, 23, 29, 55};
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    TradeBridgeApi api = MakeFakeBridgeApi();
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    ASSERT_TRUE(kernel.Create());
    ASSERT_TRUE(kernel.Start());
    // The weekend test uses the bridge's trade date, not the local date: the local clock is on a
    // Saturday but a Monday trade date still counts as trading. The second argument turns the
    // weekend test on or off.
    FakeBridge().tradeDate = 20240205;  // Monday
    EXPECT_TRUE(kernel.IsInTradingPeriod(1, true));
    EXPECT_TRUE(kernel.IsInTradingPeriod(1, false));
    EXPECT_FALSE(kernel.IsInTradingPeriod(0, false));  // no periods
    EXPECT_FALSE(kernel.IsInTradingPeriod(4, false));
    EXPECT_FALSE(kernel.IsInTradingPeriod(-1, false));
    EXPECT_TRUE(kernel.PeriodEndsSoon(1));
    EXPECT_FALSE(kernel.PeriodEndsSoon(0));
    FakeBridge().tradeDate = 20240203;  // Saturday
    EXPECT_FALSE(kernel.IsInTradingPeriod(1, true));
    EXPECT_TRUE(kernel.IsInTradingPeriod(1, false));
}
