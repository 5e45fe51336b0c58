#include "Faults.h"

namespace tradesim {

namespace {

struct FaultEntry {
    Fault fault;
    const char* name;
};

constexpr FaultEntry kFaults[] = {
    {Fault::kNone, "none"},
    {Fault::kWrongGreeting, "wrong-greeting"},
    {Fault::kSilent, "silent"},
    {Fault::kSplitFrames, "split-frames"},
    {Fault::kCoalesceFrames, "coalesce-frames"},
    {Fault::kOverlongHeader, "overlong-header"},
    {Fault::kEndSession, "end-session"},
    {Fault::kBadCompression, "bad-compression"},
    {Fault::kDropAfterGreeting, "drop-after-greeting"},
    {Fault::kGarbage, "garbage"},
};

}  // namespace

bool ParseFault(const std::string& name, Fault* fault) {
    for (const FaultEntry& entry : kFaults) {
        if (name == entry.name) {
            *fault = entry.fault;
            return true;
        }
    }
    return false;
}

const char* FaultName(Fault fault) {
    for (const FaultEntry& entry : kFaults) {
        if (entry.fault == fault) {
            return entry.name;
        }
    }
    return "?";
}

std::string FaultNames() {
    std::string names;
    for (const FaultEntry& entry : kFaults) {
        if (!names.empty()) {
            names += ", ";
        }
        names += entry.name;
    }
    return names;
}

}  // namespace tradesim
