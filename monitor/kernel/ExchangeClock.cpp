/*
 * Advances the exchange clocks from the sync tick of the bridge's first exchange. The whole
 * seconds since that tick are added to each exchange's syncTime, and the results are stored and
 * handed back with a reference tick. Alarms crossed since the previous tick then ring, and the
 * windows get exchange 0's time.
 */
#include "kernel/ExchangeClock.h"

#include "TradeBridgeApi.h"
#include "kernel/ClockTime.h"
#include "kernel/SoundTable.h"
#include "model/MessageSink.h"

void RunExchangeTimer(ExchangeClockState& state, const TradeBridgeApi& bridge, uint32_t now,
                      const SoundTable* sounds, MessageSink& sink) {
    if (bridge.GetExchange == nullptr) {
        return;
    }
    const BridgeExchange* first = bridge.GetExchange(0);
    if (first == nullptr || first->syncTick == 0) {
        return;
    }
    const uint32_t syncTick = first->syncTick;
    const uint32_t elapsed = now - syncTick;  // unsigned: survives the tick count wrapping
    if (elapsed < 1000) {
        return;
    }
    const uint32_t seconds = elapsed / 1000;
    // Example: syncTick 5000 and now 7600 give 2 seconds and a reference of 7000, so the 600 ms
    // remainder carries into the next tick.
    uint32_t reference = syncTick + seconds * 1000;
    if (reference == 0) {
        reference = 0xFFFFFFFFu;  // 0 would read as "never synchronised"
    }
    for (int i = 0; i < kClockExchanges; ++i) {
        const BridgeExchange* exchange = i == 0 ? first : bridge.GetExchange(i);
        if (exchange == nullptr) {
            state.exchangeClock[i] = 0;
            continue;
        }
        const int32_t clock = AdvanceClockWrapping(exchange->syncTime, seconds);
        state.exchangeClock[i] = clock;
        if (bridge.SetExchangeTime != nullptr) {
            bridge.SetExchangeTime(i, clock, reference);
        }
    }
    const int32_t clock = state.exchangeClock[0];
    if (state.lastAlarmClock != 0 && sounds != nullptr && sounds->enabled != 0) {
        for (int i = 0; i < kAlarmCount; ++i) {
            const int32_t alarm = sounds->alarms[i];
            // An alarm rings once, on the tick where exchange 0's clock first reaches it. While
            // lastAlarmClock is 0, as on the first tick, none ring.
            if (alarm != 0 && state.lastAlarmClock < alarm && clock >= alarm) {
                PlaySound(*sounds, kSoundFirstAlarm + i, sink);
            }
        }
    }
    state.lastAlarmClock = clock;
    sink.SendNotify(kNotifyExchangeClock, 0, clock);
}
