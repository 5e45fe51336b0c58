#pragma once
// The exchange timer's work (every 200 ms): advance the four exchange clocks
// in whole seconds from the bridge's last synchronisation, hand the new times
// back to the bridge, ring the timed alarms and tell the windows the time.
#include <cstdint>

#include "kernel/TradingPeriods.h"

struct TradeBridgeApi;
struct SoundTable;
class MessageSink;

struct ExchangeClockState {
    int32_t exchangeClock[kClockExchanges] = {};  // hhmmss, 0 = exchange unknown
    int32_t lastAlarmClock = 0;                   // exchangeClock[0] at the previous tick
};

// sounds is null while no sound table has been loaded.
void RunExchangeTimer(ExchangeClockState& state, const TradeBridgeApi& bridge, uint32_t now,
                      const SoundTable* sounds, MessageSink& sink);
