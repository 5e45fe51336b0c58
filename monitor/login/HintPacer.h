#pragma once
// Paces the login dialog's hint line during the load. The kernel gives a
// progress text for almost every record it loads (tens of thousands for a
// large desk) and every repaint of the line costs round trips to the window
// system, so the dialog keeps the newest text on each notification and shows
// it at most once per tick of a short timer. The timer runs only while texts
// keep coming: the first text after a quiet tick is shown at once, and a tick
// without a new text stops the timer.
class HintPacer {
  public:
    static constexpr unsigned kTickMs = 50;

    // What the dialog does next.
    struct Steps {
        bool show = false;  // put the newest text on the line now
        bool startTimer = false;
        bool stopTimer = false;
    };

    // A progress text arrived; the caller keeps it as the newest.
    Steps OnText();
    // The timer ticked.
    Steps OnTick();
    // The newest text waiting, if any, is to be shown now (before a box opens
    // over the dialog); the timer goes on.
    Steps Flush();
    // Pacing ends (the load finished or failed): the newest text waiting is
    // shown, the timer stops.
    Steps Stop();
    // The line was given a text that is shown at once: nothing waits.
    void Shown() { waiting_ = false; }

    bool Waiting() const { return waiting_; }
    bool TimerRunning() const { return timerRunning_; }

  private:
    bool timerRunning_ = false;
    bool waiting_ = false;  // a text arrived since the line was last shown
};
