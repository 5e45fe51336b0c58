// The exchange timer: clocks advanced in whole seconds from the bridge's last
// synchronisation, handed back to the bridge, timed alarms, notification 36.
#include <gtest/gtest.h>

#include "KernelTestSupport.h"
#include "kernel/ClockTime.h"
#include "kernel/ExchangeClock.h"
#include "kernel/SoundTable.h"
#include "kernel/TradingKernel.h"

// Clocks are HHMMSS integers. 95959+1 carries seconds into minutes and minutes into hours to give
// 100000. 235958+3 wraps to 000001, which is 1. Whole days drop out: 120000 + 3 days + 5 s gives
// 120005.
TEST(ClockTime, AdvanceWrapsAtMidnight) {
    struct Case {
        int32_t start;
        uint32_t seconds;
        int32_t expected;
    };
    const Case cases[] = {
        {92959, 1, 93000},
        {95959, 1, 100000},
        {235959, 1, 0},
        {235958, 3, 1},
        {95959, 3601, 110000},
        {0, 86400, 0},
        {120000, 86400 * 3 + 5, 120005},
        {100000, 0, 100000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, AdvanceClockWrapping(c.start, c.seconds))
            << c.start << " + " << c.seconds;
    }
}

TEST(ClockTime, AdvanceCarryingDoesNotWrap) {
    // Unlike the wrapping form, the hour may pass 23: 235955 + 10 s gives 240005 rather than 5.
    EXPECT_EQ(240005, AdvanceClockCarrying(235955, 10));
    EXPECT_EQ(100005, AdvanceClockCarrying(95955, 10));
    EXPECT_EQ(93010, AdvanceClockCarrying(93000, 10));
}

class ExchangeTimerTest : public ::testing::Test {
  protected:
    // Exchange i last synchronised at 92958+i, all at tick 50000. Alarms 0 and 1 play the sounds
    // in paths 10 and 11, as the alarm tests show.
    void SetUp() override {
        api = MakeFakeBridgeApi();
        for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
            FakeBridge().exchanges[i].syncTime = 92958 + i;
            FakeBridge().exchanges[i].syncTick = 50000;
        }
        sounds.enabled = 1;
        std::snprintf(sounds.paths[10], kSoundPathSize, "alarm1.wav");
        std::snprintf(sounds.paths[11], kSoundPathSize, "alarm2.wav");
    }
    // One timer tick at the given tick count.
    void Tick(uint32_t now, const SoundTable* table) {
        // state carries the clocks and the last alarm clock from tick to tick. The bridge's
        // synchronisation data is read through api on every tick.
        RunExchangeTimer(state, api, now, table, sink);
    }

    TradeBridgeApi api;
    ExchangeClockState state;
    SoundTable sounds;
    RecordingSink sink;
};

// 50999 is only 999 ms after the synchronisation, so no whole second has passed. A syncTick of 0
// counts as not synchronised, and an absent exchange is skipped. None of these calls the bridge or
// sets clock 0.
TEST_F(ExchangeTimerTest, NothingBeforeAWholeSecondOrWithoutSynchronisation) {
    Tick(50999, &sounds);
    FakeBridge().exchanges[0].syncTick = 0;
    Tick(60000, &sounds);
    FakeBridge().exchanges[0].syncTick = 50000;
    FakeBridge().exchangePresent[0] = false;
    Tick(60000, &sounds);
    EXPECT_TRUE(FakeBridge().exchangeTimeCalls.empty());
    EXPECT_TRUE(sink.notifies.empty());
    EXPECT_EQ(0, state.exchangeClock[0]);
}

TEST_F(ExchangeTimerTest, AdvancesWholeSecondsAndReportsToTheBridge) {
    FakeBridge().exchangePresent[2] = false;
    state.exchangeClock[2] = 123456;
    Tick(50000 + 2999, &sounds);  // 2.999 s: two whole seconds
    EXPECT_EQ(93000, state.exchangeClock[0]);
    EXPECT_EQ(93001, state.exchangeClock[1]);
    // An exchange the bridge does not report has its clock set to 0 and gets no SetExchangeTime
    // call, which leaves three calls.
    EXPECT_EQ(0, state.exchangeClock[2]);  // exchange unknown
    EXPECT_EQ(93003, state.exchangeClock[3]);
    const auto& calls = FakeBridge().exchangeTimeCalls;
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(0, calls[0].index);
    EXPECT_EQ(93000, calls[0].hhmmss);
    EXPECT_EQ(52000u, calls[0].tick);  // the synchronisation moves by whole seconds only
    EXPECT_EQ(1, calls[1].index);
    EXPECT_EQ(3, calls[2].index);
    EXPECT_EQ(52000u, calls[2].tick);
    ASSERT_EQ(1u, sink.notifies.size());
    // One notification 36 per tick, carrying exchange 0's new clock, rather than one per exchange.
    EXPECT_EQ((Notify{false, 36, 0, 93000}), sink.notifies[0]);
    // The remaining 999 ms count towards the next second.
    Tick(53000, &sounds);
    // Tick 53000 is 1000 ms after the moved synchronisation at 52000, so one more whole second
    // gives 93001.
    EXPECT_EQ(93001, state.exchangeClock[0]);
}

TEST_F(ExchangeTimerTest, WrapsAtMidnightAndAroundTheTickCount) {
    FakeBridge().exchanges[0].syncTime = 235959;
    FakeBridge().exchanges[0].syncTick = 0xFFFFFC18u;  // 1000 ms before the tick count wraps
    // In unsigned arithmetic, tick 0 is 1000 ms after 0xFFFFFC18, so 235959 advances one second to
    // midnight, which is 0.
    Tick(0, &sounds);
    EXPECT_EQ(0, state.exchangeClock[0]);
    ASSERT_FALSE(FakeBridge().exchangeTimeCalls.empty());
    // syncTick + 1000 is 0, which would read as "not synchronised".
    EXPECT_EQ(0xFFFFFFFFu, FakeBridge().exchangeTimeCalls[0].tick);
}

TEST_F(ExchangeTimerTest, AlarmPlaysOnceWhenItsTimeIsReached) {
    // Traced: the first tick reaches 92959 and only remembers it. The second reaches 93000,
    // crosses the alarm and plays it. Later ticks do not play it again.
    sounds.alarms[0] = 93000;
    FakeBridge().exchanges[0].syncTime = 92958;
    Tick(51000, &sounds);  // 92959: first tick only remembers the time
    Tick(52000, &sounds);  // 93000
    Tick(53000, &sounds);  // 93001
    Tick(54000, &sounds);  // 93002
    ASSERT_EQ(1u, sink.sounds.size());
    EXPECT_EQ("alarm1.wav", sink.sounds[0]);
    // Next day: the clock passes midnight, then reaches 9:30 again.
    FakeBridge().exchanges[0].syncTime = 235959;
    FakeBridge().exchanges[0].syncTick = 60000;
    // 235959 + 2 s wraps to 000001, below the alarm time, which arms the alarm again.
    Tick(62000, &sounds);  // 00:00:01
    FakeBridge().exchanges[0].syncTime = 92955;
    FakeBridge().exchanges[0].syncTick = 70000;
    // 92955 + 10 s gives 93005. The alarm plays although 93000 itself was never seen, because the
    // clock passed it since the last tick.
    Tick(80000, &sounds);  // 93005: passed while the clock jumped
    EXPECT_EQ(2u, sink.sounds.size());
}

TEST_F(ExchangeTimerTest, NoAlarmOnTheFirstTickDisabledOrWithoutTable) {
    sounds.alarms[0] = 93000;
    sounds.alarms[1] = 93000;
    sounds.alarms[2] = 0;
    FakeBridge().exchanges[0].syncTime = 93000;
    Tick(51000, &sounds);  // lastAlarmClock was 0
    EXPECT_TRUE(sink.sounds.empty());
    // Setting lastAlarmClock just below the alarm time arms the alarm without needing an earlier
    // tick.
    state.lastAlarmClock = 92959;
    // With a null table no alarm is checked, and with enabled at 0 none plays.
    Tick(52000, nullptr);
    state.lastAlarmClock = 92959;
    sounds.enabled = 0;
    Tick(53000, &sounds);
    EXPECT_TRUE(sink.sounds.empty());
    sounds.enabled = 1;
    state.lastAlarmClock = 92959;
    Tick(54000, &sounds);
    ASSERT_EQ(2u, sink.sounds.size());  // t1 and t2 both ring
    EXPECT_EQ("alarm1.wav", sink.sounds[0]);
    EXPECT_EQ("alarm2.wav", sink.sounds[1]);
    // Each of the four ticks sends one notification 36, whether or not a sound played. An alarm of
    // 0 never rings.
    EXPECT_EQ(4u, sink.WithCode(36).size());
}

TEST(KernelTimers, ExchangeTimerUsesTheKernelsTickSource) {
    ScratchDir dir;
    ManualTime time;
    time.now = LocalTime{2024, 1, 31, 8, 0, 0};
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.userRoot = dir.Path();
    TradeBridgeApi api = MakeFakeBridgeApi();
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    // Before any synchronisation the clocks start from local time at construction: 08:00:00 gives
    // 80000.
    EXPECT_EQ(80000, kernel.Clocks().exchangeClock[0]);  // local time at construction
    ASSERT_TRUE(kernel.Create());
    ASSERT_TRUE(kernel.Start());
    FakeBridge().exchanges[0].syncTime = 145959;
    FakeBridge().exchanges[0].syncTick = 1000;
    time.tick = 2500;
    // OnTimer takes the tick from env.time: 2500 - 1000 is 1.5 s, one whole second, so 145959
    // becomes 150000.
    kernel.OnTimer(kExchangeTimerId);
    EXPECT_EQ(150000, kernel.Clocks().exchangeClock[0]);
    EXPECT_EQ((std::vector<Notify>{{false, 36, 0, 150000}}), sink.WithCode(36));
}
