#pragma once
// The administration lines that steer the venue for tests:
//   quote INSTRUMENT BID ASK [LAST [UPPER LOWER]]
//                        put a futures instrument's quote (0: that side empty)
//                        and hold it still
//   hold INSTRUMENT on|off          hold the quote still, or let it walk again
//   queue INSTRUMENT on|off         limit orders of the instrument stay queued
//                                   untraded (until fill), or trade again
//   fill ORDER [LOTS]               trade a working order (system number), all
//                                   of its rest or LOTS, at its own price
//   refusecancel next N [TEXT]      refuse the next N cancels
//   refusecancel order ORDER [TEXT] refuse every cancel of one order
//   refusecancel off                refuse no more cancels
#include <string>

#include "venue/QuoteWalk.h"

namespace tradesim {
namespace venue {

struct SteeringCommand {
    enum Verb { kQuote, kHold, kQueue, kFill, kRefuseCancel };
    Verb verb = kQuote;
    std::string target;  // instrument or order system number
    SteeredQuote quote;  // kQuote
    bool on = false;     // kHold, kQueue
    int lots = 0;        // kFill (0: the rest); kRefuseCancel: the count
    std::string text;    // kRefuseCancel: the refusal (UTF-8; empty: the default)
};

// True when the line's verb is one of the steering verbs.
bool IsSteeringLine(const std::string& line);
// False with *error when the arguments are wrong.
bool ParseSteering(const std::string& line, SteeringCommand* command, std::string* error);

// The steering verbs' usages, one per line.
std::string SteeringHelp();

}  // namespace venue
}  // namespace tradesim
