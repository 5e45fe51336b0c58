/*
 * Holds the hint line's pacing state and tells the dialog what to do. OnText shows a text at once
 * when none was shown yet or a tick has passed; otherwise it marks the text waiting, and it starts
 * the timer with the first text. OnTick shows what waits, or stops the timer once nothing arrived.
 */
#include "login/HintPacer.h"

HintPacer::Steps HintPacer::ShowNow(uint32_t now) {
    Steps steps;
    steps.show = true;
    waiting_ = false;
    everShown_ = true;
    lastShown_ = now;
    return steps;
}

HintPacer::Steps HintPacer::OnText(uint32_t now) {
    Steps steps;
    // Unsigned subtraction stays correct when the tick count wraps.
    if (!everShown_ || now - lastShown_ >= kTickMs) {
        steps = ShowNow(now);
    } else {
        waiting_ = true;
    }
    steps.startTimer = !timerRunning_;
    timerRunning_ = true;
    return steps;
}

HintPacer::Steps HintPacer::OnTick(uint32_t now) {
    Steps steps;
    if (!timerRunning_) {
        return steps;  // a tick already on its way when the timer stopped
    }
    if (waiting_) {
        return ShowNow(now);
    }
    timerRunning_ = false;
    steps.stopTimer = true;
    return steps;
}

HintPacer::Steps HintPacer::Flush(uint32_t now) {
    return waiting_ ? ShowNow(now) : Steps();
}

HintPacer::Steps HintPacer::Stop(uint32_t now) {
    Steps steps = Flush(now);
    steps.stopTimer = timerRunning_;
    timerRunning_ = false;
    return steps;
}

void HintPacer::Shown(uint32_t now) {
    waiting_ = false;
    everShown_ = true;
    lastShown_ = now;
}
