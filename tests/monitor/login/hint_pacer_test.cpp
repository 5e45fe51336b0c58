// The pacing of the login's hint line during the load: which texts are shown
// at once, which wait for the timer's tick, when the timer starts and stops,
// and that the newest text is on the line whenever pacing ends.
#include <gtest/gtest.h>

#include <vector>

#include "login/HintPacer.h"

namespace {

// The dialog as the pacer sees it: the newest text given, the text on the
// line, and the timer.
class Line {
  public:
    void Text(int number) {
        newest_ = number;
        Apply(pacer_.OnText());
    }
    void Tick() {
        if (timer_) {
            Apply(pacer_.OnTick());
        }
    }
    void Flush() { Apply(pacer_.Flush()); }
    void Stop() { Apply(pacer_.Stop()); }
    void ShownAtOnce(int number) {
        newest_ = number;
        pacer_.Shown();
        shown_ = number;
        ++shows_;
    }

    int newest() const { return newest_; }
    int shown() const { return shown_; }
    int shows() const { return shows_; }
    bool timer() const { return timer_; }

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
        {"the first text is shown at once and starts the timer", {{'T', 1, 1, 0}}},
        {"texts before the tick wait", {{'T', 1, 1, 0}, {'T', 0, 0, 0}, {'T', 0, 0, 0}}},
        {"the tick shows what waits", {{'T', 1, 1, 0}, {'T', 0, 0, 0}, {'k', 1, 0, 0}}},
        {"a tick without a new text stops the timer",
         {{'T', 1, 1, 0}, {'k', 0, 0, 1}, {'T', 1, 1, 0}}},
        {"texts keep the timer running",
         {{'T', 1, 1, 0},
          {'T', 0, 0, 0},
          {'k', 1, 0, 0},
          {'T', 0, 0, 0},
          {'k', 1, 0, 0},
          {'k', 0, 0, 1}}},
        {"stop shows what waits and stops the timer",
         {{'T', 1, 1, 0}, {'T', 0, 0, 0}, {'s', 1, 0, 1}}},
        {"stop with nothing waiting only stops", {{'T', 1, 1, 0}, {'s', 0, 0, 1}}},
        {"stop while idle does nothing", {{'s', 0, 0, 0}}},
        {"a tick after the stop does nothing", {{'T', 1, 1, 0}, {'s', 0, 0, 1}, {'k', 0, 0, 0}}},
        {"flush shows what waits, the timer goes on",
         {{'T', 1, 1, 0}, {'T', 0, 0, 0}, {'f', 1, 0, 0}, {'k', 0, 0, 1}}},
        {"flush with nothing waiting does nothing", {{'f', 0, 0, 0}}},
        {"a text shown at once leaves nothing waiting",
         {{'T', 1, 1, 0}, {'T', 0, 0, 0}, {'n', 0, 0, 0}, {'k', 0, 0, 1}}},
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
                    steps = pacer.OnText();
                    break;
                case 'k':
                    steps = pacer.OnTick();
                    break;
                case 'f':
                    steps = pacer.Flush();
                    break;
                case 's':
                    steps = pacer.Stop();
                    break;
                default:
                    pacer.Shown();
                    break;
            }
            EXPECT_EQ(event.show, steps.show);
            EXPECT_EQ(event.startTimer, steps.startTimer);
            EXPECT_EQ(event.stopTimer, steps.stopTimer);
        }
    }
}

// A load of 20,000 texts, one every 0.1 ms of the timer's clock, ticking every
// 50 ms: the line is repainted about once per tick, never lags the newest
// text by more than one tick, and shows the last text when the load ends.
TEST(HintPacer, ALongLoadShowsOncePerTickAndEndsOnTheLastText) {
    Line line;
    const int texts = 20000;
    const int textsPerTick = 500;
    for (int number = 0; number < texts; ++number) {
        line.Text(number);
        if ((number + 1) % textsPerTick == 0) {
            line.Tick();
            EXPECT_EQ(line.newest(), line.shown());
        }
    }
    line.Text(texts);  // after the last tick
    EXPECT_NE(line.newest(), line.shown());
    line.Stop();
    EXPECT_EQ(texts, line.shown());
    EXPECT_FALSE(line.timer());
    EXPECT_LE(line.shows(), texts / textsPerTick + 2);
}

// Texts far apart (a slow step of the load) are each shown as they come.
TEST(HintPacer, TextsAfterQuietTicksAreShownAtOnce) {
    Line line;
    for (int number = 0; number < 5; ++number) {
        line.Text(number);
        EXPECT_EQ(number, line.shown());
        line.Tick();  // nothing new: the timer stops
        EXPECT_FALSE(line.timer());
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
    line.Tick();
    line.Stop();
    EXPECT_EQ(99, line.shown());
    EXPECT_FALSE(line.timer());
}

// A box over the dialog (a statement to confirm) finds the newest text on the
// line; the load goes on after it with the timer still paced.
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
    line.Tick();
    EXPECT_EQ(4, line.shown());
}
