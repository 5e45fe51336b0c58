#pragma once
// Where the kernel takes the time from: the millisecond tick count and the
// local date and time. Replaced in tests so the timers run without waiting.
#include <cstdint>

#include "kernel/ClockTime.h"

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual uint32_t TickCount() = 0;
    virtual LocalTime Now() = 0;
};

// The system's tick count and local time.
class SystemTimeSource : public TimeSource {
  public:
    uint32_t TickCount() override;
    LocalTime Now() override;
};
