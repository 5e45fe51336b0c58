#include "login/HintPacer.h"

HintPacer::Steps HintPacer::OnText() {
    Steps steps;
    if (timerRunning_) {
        waiting_ = true;
        return steps;
    }
    timerRunning_ = true;
    waiting_ = false;
    steps.show = true;
    steps.startTimer = true;
    return steps;
}

HintPacer::Steps HintPacer::OnTick() {
    Steps steps;
    if (!timerRunning_) {
        return steps;  // a tick already on its way when the timer stopped
    }
    if (waiting_) {
        waiting_ = false;
        steps.show = true;
        return steps;
    }
    timerRunning_ = false;
    steps.stopTimer = true;
    return steps;
}

HintPacer::Steps HintPacer::Flush() {
    Steps steps;
    steps.show = waiting_;
    waiting_ = false;
    return steps;
}

HintPacer::Steps HintPacer::Stop() {
    Steps steps = Flush();
    steps.stopTimer = timerRunning_;
    timerRunning_ = false;
    return steps;
}
