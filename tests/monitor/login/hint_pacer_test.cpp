// The pacing of the login's hint line during the load: which texts are shown
// at once, which wait for a later text or the timer's tick, when the timer
// starts and stops, and that the newest text is on the line whenever pacing
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "login/HintPacer.h"

namespace {

// The dialog as the pacer sees it: the newest text given, the text on the
// line, the timer, and the tick count.
class Line {
  public:
    void Text(int number) {
        newest_ = number;
        Apply(pacer_.OnText(now));
    }
    void Tick() {
        if (timer_) {
            Apply(pacer_.OnTick(now));
        }
    }
    void Flush() { Apply(pacer_.Flush(now)); }
    void Stop() { Apply(pacer_.Stop(now)); }
    void ShownAtOnce(int number) {
        newest_ = number;
        pacer_.Shown(now);
        shown_ = number;
        ++shows_;
    }

    int newest() const { return newest_; }
    int shown() const { return shown_; }
    int shows() const { return shows_; }
    bool timer() const { return timer_; }

    uint32_t now = 1000;

  private:
    void Apply(HintPacer::Steps steps) {
        if (steps.show) {
            shown_ = newest_;
            ++shows_;
        }
        if (steps.startTimer) {
            ASSERT_FALSE(timer_) << "the timer was started twice";
            timer_ = true;
        }
        if (steps.stopTimer) {
            ASSERT_TRUE(timer_) << "a timer that does not run was stopped";
            timer_ = false;
        }
        EXPECT_EQ(timer_, pacer_.TimerRunning());
    }

    HintPacer pacer_;
    int newest_ = -1;
    int shown_ = -1;
    int shows_ = 0;
    bool timer_ = false;
};

struct Event {
    char what;  // 'T' text, 'k' tick, 'f' flush, 's' stop, 'n' a text shown at once
    uint32_t at;
    bool show;
    bool startTimer;
    bool stopTimer;
};

struct Case {
    const char* name;
    std::vector<Event> events;
};

}  // namespace

TEST(HintPacer, StepsOfEachEvent) {
    const Case cases[] = {
        {"the first text is shown at once and starts the timer", {{'T', 0, 1, 1, 0}}},
        {"texts within a tick of the last shown wait",
         {{'T', 0, 1, 1, 0}, {'T', 10, 0, 0, 0}, {'T', 49, 0, 0, 0}}},
        {"a text a tick after the last shown is shown at once, without the timer",
         {{'T', 0, 1, 1, 0},
          {'T', 10, 0, 0, 0},
          {'T', 50, 1, 0, 0},
          {'T', 60, 0, 0, 0},
          {'T', 100, 1, 0, 0}}},
        {"the tick shows what waits",
         {{'T', 0, 1, 1, 0},
          {'T', 10, 0, 0, 0},
          {'k', 50, 1, 0, 0},
          {'T', 60, 0, 0, 0},
          {'k', 100, 1, 0, 0},
          {'k', 150, 0, 0, 1}}},
        {"a tick without a new text stops the timer",
         {{'T', 0, 1, 1, 0}, {'k', 50, 0, 0, 1}, {'T', 70, 1, 1, 0}}},
        {"a text soon after a shown one waits and starts the stopped timer",
         {{'T', 0, 1, 1, 0},
          {'k', 50, 0, 0, 1},
          {'n', 90, 0, 0, 0},
          {'T', 110, 0, 1, 0},
          {'k', 160, 1, 0, 0}}},
        {"stop shows what waits and stops the timer",
         {{'T', 0, 1, 1, 0}, {'T', 10, 0, 0, 0}, {'s', 20, 1, 0, 1}}},
        {"stop with nothing waiting only stops", {{'T', 0, 1, 1, 0}, {'s', 20, 0, 0, 1}}},
        {"stop while idle does nothing", {{'s', 0, 0, 0, 0}}},
        {"a tick after the stop does nothing",
         {{'T', 0, 1, 1, 0}, {'s', 10, 0, 0, 1}, {'k', 50, 0, 0, 0}}},
        {"flush shows what waits, the timer goes on",
         {{'T', 0, 1, 1, 0}, {'T', 10, 0, 0, 0}, {'f', 20, 1, 0, 0}, {'k', 50, 0, 0, 1}}},
        {"flush with nothing waiting does nothing", {{'f', 0, 0, 0, 0}}},
        {"a text shown at once leaves nothing waiting",
         {{'T', 0, 1, 1, 0}, {'T', 10, 0, 0, 0}, {'n', 20, 0, 0, 0}, {'k', 50, 0, 0, 1}}},
        {"the tick count wraps",
         {{'T', 0xFFFFFFF0u, 1, 1, 0}, {'T', 0x10, 0, 0, 0}, {'T', 0x30, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintPacer pacer;
        int step = 0;
        for (const Event& event : c.events) {
            SCOPED_TRACE(step++);
            HintPacer::Steps steps;
            switch (event.what) {
                case 'T':
                    steps = pacer.OnText(event.at);
                    break;
                case 'k':
                    steps = pacer.OnTick(event.at);
                    break;
                case 'f':
                    steps = pacer.Flush(event.at);
                    break;
                case 's':
                    steps = pacer.Stop(event.at);
                    break;
                default:
                    pacer.Shown(event.at);
                    break;
            }
            EXPECT_EQ(event.show, steps.show);
            EXPECT_EQ(event.startTimer, steps.startTimer);
            EXPECT_EQ(event.stopTimer, steps.stopTimer);
        }
    }
}

// A load that keeps the queue busy: a text every millisecond for 10 s and not
// one tick of the timer. The line still moves once per 50 ms, never lags the
// newest text by more than that, and shows the last text when the load ends.
TEST(HintPacer, ABusyLoadShowsOncePerTickWithoutTheTimer) {
    Line line;
    const int texts = 10000;
    int lag = 0;
    for (int number = 0; number < texts; ++number, ++line.now) {
        line.Text(number);
        lag = std::max(lag, number - line.shown());
    }
    EXPECT_EQ(texts / static_cast<int>(HintPacer::kTickMs), line.shows());
    EXPECT_LT(lag, static_cast<int>(HintPacer::kTickMs));
    line.Stop();
    EXPECT_EQ(texts - 1, line.shown());
    EXPECT_FALSE(line.timer());
}

// Texts in bursts between quiet spells (an account's answers, then the wait
// for the next account's): the tick of each spell shows the burst's last text.
TEST(HintPacer, EachQuietSpellShowsTheLastTextOfTheBurst) {
    Line line;
    int number = 0;
    for (int burst = 0; burst < 20; ++burst) {
        for (int i = 0; i < 18; ++i) {
            line.Text(number++);
        }
        line.now += HintPacer::kTickMs;
        line.Tick();
        EXPECT_EQ(number - 1, line.shown());
    }
    EXPECT_LE(line.shows(), 2 * 20);
}

// Texts far apart (a slow step of the load) are each shown as they come.
TEST(HintPacer, TextsAfterQuietTicksAreShownAtOnce) {
    Line line;
    for (int number = 0; number < 5; ++number) {
        line.Text(number);
        EXPECT_EQ(number, line.shown());
        line.now += HintPacer::kTickMs;
        line.Tick();  // nothing new: the timer stops
        EXPECT_FALSE(line.timer());
        line.now += 2 * HintPacer::kTickMs;
    }
    EXPECT_EQ(5, line.shows());
}

// A failure text is shown at once; the progress texts before it do not come
// back over it, neither with the next tick nor when pacing stops.
TEST(HintPacer, AFailureTextStaysOnTheLine) {
    Line line;
    line.Text(1);
    line.Text(2);
    line.ShownAtOnce(99);
    line.now += HintPacer::kTickMs;
    line.Tick();
    line.Stop();
    EXPECT_EQ(99, line.shown());
    EXPECT_FALSE(line.timer());
}

// A box over the dialog (a statement to confirm) finds the newest text on the
// line; the load goes on after it with the timer still running.
TEST(HintPacer, FlushBeforeABoxShowsTheNewestText) {
    Line line;
    line.Text(1);
    line.Text(2);
    line.Text(3);
    line.Flush();
    EXPECT_EQ(3, line.shown());
    EXPECT_TRUE(line.timer());
    line.Text(4);
    EXPECT_EQ(3, line.shown());
    line.now += HintPacer::kTickMs;
    line.Tick();
    EXPECT_EQ(4, line.shown());
}
