/*
 * Keeps the day's session changes in time order and answers two questions: which changes the
 * moving clock has passed since the previous call, and which status an exchange has at a given
 * time. Times compare as strings, so they order correctly only in the zero-padded hh:mm:ss form
 * that NormalizeTime produces.
 */
#include "venue/SessionSchedule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tradesim {
namespace venue {

SessionSchedule::SessionSchedule(std::vector<SessionChange> changes)
    : changes_(std::move(changes)) {
    // Stable, so changes at the same time keep the order they were given in.
    std::stable_sort(
        changes_.begin(), changes_.end(),
        [](const SessionChange& a, const SessionChange& b) { return a.time < b.time; });
}

std::vector<SessionChange> SessionSchedule::Due(const std::string& now) {
    std::vector<SessionChange> due;
    if (!started_) {
        started_ = true;
        last_ = now;
        return due;
    }
    if (now == last_) {
        return due;
    }
    if (now > last_) {
        for (const SessionChange& change : changes_) {
            if (change.time > last_ && change.time <= now) {
                due.push_back(change);
            }
        }
    } else {
        // The clock passed midnight.
        for (const SessionChange& change : changes_) {
            // Wrapping from 23:59:58 to 00:00:02 gives first the changes after 23:59:58, then
            // those up to 00:00:02, keeping clock order across midnight.
            if (change.time > last_) {
                due.push_back(change);
            }
        }
        for (const SessionChange& change : changes_) {
            if (change.time <= now) {
                due.push_back(change);
            }
        }
    }
    last_ = now;
    return due;
}

char SessionSchedule::StatusAt(const std::string& exchange, const std::string& time) const {
    char status = '\0';
    char latest = '\0';  // the day's last change, in force before its first
    for (const SessionChange& change : changes_) {
        if (change.exchange != exchange) {
            continue;
        }
        // The changes are sorted, so the last one seen for the exchange is its latest of the day.
        // With 09:00 continuous and 15:00 closed, 08:00 gets '4' from the day before and 10:00
        // gets '2'.
        latest = change.status;
        if (change.time <= time) {
            status = change.status;
        }
    }
    if (status != '\0') {
        return status;
    }
    return latest != '\0' ? latest : '4';
}

bool NormalizeTime(const std::string& text, std::string* time) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    size_t start = 0;
    // A trailing colon leaves start at the end, so the empty part after it is refused; "9:5" gives
    // 09:05:00, with seconds defaulting to zero.
    while (start <= text.size() && count < 3) {
        const size_t colon = text.find(':', start);
        const std::string part =
            text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (part.empty() || part.size() > 2 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        parts[count++] = std::atoi(part.c_str());
        if (colon == std::string::npos) {
            break;
        }
        start = colon + 1;
        if (count == 3) {
            return false;  // a fourth part
        }
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
        return false;
    }
    char buffer[40];  // room for any int, so that the compiler sees no truncation
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
    *time = buffer;
    return true;
}

}  // namespace venue
}  // namespace tradesim
