/*
 * Reads the local wall clock and formats it as the yyyymmdd date, hh:mm:ss time and hhmmss integer
 * that the desk's answers carry. It also steps a yyyymmdd date back to the weekday before it. Each
 * call reads the clock afresh, so a date and a time taken by two calls may fall on either side of
 * midnight.
 */
#include "Clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tradesim {

namespace {

std::tm Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a tm owned by this call, so callers on different threads never share the
    // static buffer that plain localtime returns.
    localtime_r(&now, &local);
    return local;
}

}  // namespace

std::string CurrentDate() {
    std::tm t = Now();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buffer;
}

std::string CurrentTime() {
    std::tm t = Now();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return buffer;
}

int CurrentHhmmss() {
    std::tm t = Now();
    // Packing drops the leading zero, so 09:05:07 becomes 90507.
    return t.tm_hour * 10000 + t.tm_min * 100 + t.tm_sec;
}

std::string PreviousWeekday(const std::string& date) {
    // Anything but exactly eight digits is refused here, so atoi below only ever sees a plain
    // number.
    if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos) {
        return std::string();
    }
    const int value = std::atoi(date.c_str());
    std::tm t{};
    t.tm_year = value / 10000 - 1900;
    t.tm_mon = value / 100 % 100 - 1;
    t.tm_mday = value % 100;
    t.tm_hour = 12;  // away from any daylight-saving edge
    t.tm_isdst = -1;
    // The loop always steps back at least one day. It skips Sunday (0) and Saturday (6), so a
    // Monday walks back three days to Friday.
    do {
        t.tm_mday -= 1;
        // A day of the month that drops to 0 is turned into the last day of the month before.
        std::mktime(&t);  // normalises the date and sets the weekday
    } while (t.tm_wday == 0 || t.tm_wday == 6);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buffer;
}

}  // namespace tradesim
