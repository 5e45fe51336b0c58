#pragma once
#include <cstdint>

namespace tallylog {

// The current time in milliseconds since 1970-01-01 UTC, and the local time's
// offset from UTC in minutes at that moment.
void CurrentTime(std::int64_t* utcMs, std::int16_t* utcOffsetMinutes);

}  // namespace tallylog
