#pragma once
// The desk's view of the local clock.
#include <string>

namespace tradesim {

std::string CurrentDate();  // yyyymmdd
std::string CurrentTime();  // hh:mm:ss
int CurrentHhmmss();        // hhmmss as an integer, as the login answer carries it
// The weekday before a yyyymmdd date (Friday for a Monday); empty for a bad date.
std::string PreviousWeekday(const std::string& date);

}  // namespace tradesim
