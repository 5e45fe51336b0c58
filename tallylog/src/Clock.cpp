/*
 * Reads the system clock as UTC milliseconds. It derives the local offset by breaking the same
 * whole second into both local and UTC fields with the reentrant C functions. It then turns each
 * set of fields into seconds through DaysFromCivil and takes the difference. Example: local 09:00
 * against UTC 01:00 on the same date gives an offset of 480 minutes.
 */
#include "Clock.h"

#include <chrono>
#include <ctime>

#include "CivilTime.h"

namespace tallylog {
namespace {

bool BreakDown(std::time_t seconds, bool local, std::tm* out) {
#ifdef _WIN32
    return (local ? localtime_s(out, &seconds) : gmtime_s(out, &seconds)) == 0;
#else
    return (local ? localtime_r(&seconds, out) : gmtime_r(&seconds, out)) != nullptr;
#endif
}

std::int64_t SecondsOf(const std::tm& fields) {
    return DaysFromCivil(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday) * 86400 +
           fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec;
}

}  // namespace

void CurrentTime(std::int64_t* utcMs, std::int16_t* utcOffsetMinutes) {
    using namespace std::chrono;
    *utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(*utcMs / 1000);
    std::tm local = {};
    std::tm utc = {};
    *utcOffsetMinutes = 0;
    // If either breakdown fails, the offset stays 0 and the record's local time equals UTC.
    if (BreakDown(seconds, true, &local) && BreakDown(seconds, false, &utc)) {
        *utcOffsetMinutes = static_cast<std::int16_t>((SecondsOf(local) - SecondsOf(utc)) / 60);
    }
}

}  // namespace tallylog
