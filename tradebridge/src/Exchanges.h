// The exchanges the bridge knows, their clocks (synchronised at login from
// the times of the login answer, then moved by the kernel's SetExchangeTime)
// and the close-today rule.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "BridgeAbi.h"

namespace tradebridge {

class Exchanges {
  public:
    Exchanges();

    // Index 0..4 (SHFE, DCE, CZCE, CFFEX, INE); -1 when unknown. Letter case is ignored.
    static int IndexOf(std::string_view exchange);
    // Non-zero for exchanges whose close-today differs from close.
    static bool DistinguishesCloseToday(std::string_view exchange);

    // Clock of exchange index at tick; hhmmss < 0 leaves it unsynchronised.
    void Synchronise(int index, int32_t hhmmss, uint32_t tick);
    // The kernel's advanced clock; false for an unknown index or a bad time.
    bool SetTime(int index, int32_t hhmmss, uint32_t tick);
    // Stable pointer (valid as long as this object); null for an unknown index
    // and for an exchange whose clock was never synchronised (none to report).
    const BridgeExchange* Get(int index) const;
    // Forget all clocks (logout).
    void Reset();

  private:
    mutable std::mutex mutex_;
    BridgeExchange table_[BRIDGE_EXCHANGE_COUNT];
};

}  // namespace tradebridge
