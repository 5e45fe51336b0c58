#pragma once
// Paces the login dialog's hint line during the load. The kernel gives a
// progress text for almost every record it loads (tens of thousands for a
// large desk) and every repaint of the line costs round trips to the window
// system, so the dialog keeps the newest text on each notification and shows
// it at most once per tick of 50 ms. A text that comes a tick or more after
// the last one shown is shown at once (painted there and then: while the
// bridge's answers keep the queue busy, neither a timer nor a paint message
// would come); the newest of the texts that came sooner is shown by the next
// such text or by a timer that runs only while texts come.
#include <cstdint>

class HintPacer {
  public:
    static constexpr uint32_t kTickMs = 50;

    // What the dialog does next.
    struct Steps {
        bool show = false;  // put the newest text on the line and paint it now
        bool startTimer = false;
        bool stopTimer = false;
    };

    // A progress text arrived at the tick count now (ms); the caller keeps it
    // as the newest.
    Steps OnText(uint32_t now);
    // The timer ticked.
    Steps OnTick(uint32_t now);
    // The newest text waiting, if any, is to be shown now (before a box opens
    // over the dialog); the timer goes on.
    Steps Flush(uint32_t now);
    // Pacing ends (the load finished or failed): the newest text waiting is
    // shown, the timer stops.
    Steps Stop(uint32_t now);
    // The line was given a text that is shown at once: nothing waits.
    void Shown(uint32_t now);

    bool Waiting() const { return waiting_; }
    bool TimerRunning() const { return timerRunning_; }

  private:
    Steps ShowNow(uint32_t now);

    bool timerRunning_ = false;
    bool waiting_ = false;  // a text arrived since the line was last shown
    bool everShown_ = false;
    uint32_t lastShown_ = 0;
};
