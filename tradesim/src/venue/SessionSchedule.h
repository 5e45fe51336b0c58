#pragma once
// The trading sessions of the exchanges: at given clock times an exchange's
// instruments change status (auction, continuous trading, break, closed).
// The owner asks, as its clock moves on, which changes fell due. Not thread-safe.
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

struct SessionChange {
    std::string time;  // hh:mm:ss
    std::string exchange;
    char status = '2';  // '1' auction, '2' continuous, '3' break, '4' closed
};

class SessionSchedule {
  public:
    SessionSchedule() = default;
    explicit SessionSchedule(std::vector<SessionChange> changes);

    // The changes after the previous call's time up to and including now, in
    // clock order (across midnight when the clock wrapped). The first call
    // only sets the clock.
    std::vector<SessionChange> Due(const std::string& now);
    // The status of an exchange at a time: its last change at or before it
    // (of the previous day when none), '4' for an exchange without sessions.
    char StatusAt(const std::string& exchange, const std::string& time) const;
    const std::vector<SessionChange>& Changes() const { return changes_; }

  private:
    std::vector<SessionChange> changes_;  // by time
    std::string last_;
    bool started_ = false;
};

// "hh:mm:ss" when text is a valid time of day in that form or in h:mm / hh:mm.
bool NormalizeTime(const std::string& text, std::string* time);

}  // namespace venue
}  // namespace tradesim
