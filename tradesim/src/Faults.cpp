/*
 * Maps fault names to values and back for the command line, and plans where a dropping session
 * cuts its connection. The name table is the single list behind ParseFault, FaultName and
 * FaultNames. A plan is computed only from a splitmix64 hash of the session id, so a run repeats
 * exactly. Different bits of that hash pick the drop point, the frame and the cut offset.
 */
#include "Faults.h"

#include <cstdint>

namespace tradesim {

namespace {

struct FaultEntry {
    Fault fault;
    const char* name;
};

// Its order is the order that FaultNames lists, and the first matching entry wins in both lookups.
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
    {Fault::kDropInGreeting, "drop-in-greeting"},
    {Fault::kDropInFrame, "drop-in-frame"},
    {Fault::kDropBetweenFrames, "drop-between-frames"},
    {Fault::kDropAnywhere, "drop-anywhere"},
};

// splitmix64: a well-mixed number from a counter, the same on every platform.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

DropPlan PlanDrop(Fault fault, int sessionId) {
    DropPlan plan;
    const uint64_t r = Mix(static_cast<uint64_t>(sessionId));
    // The low byte picks the point, bits 8 and up pick the frame, and the upper 32 bits are the
    // cut, so these choices come from separate parts of the hash.
    const unsigned choice = static_cast<unsigned>(r & 0xFF);
    // Gives a frame from 1 to 3.
    plan.frame = 1 + static_cast<unsigned>((r >> 8) % 3);
    plan.cut = static_cast<unsigned>(r >> 32);
    switch (fault) {
        case Fault::kDropInGreeting:
            // An even choice cuts while reading the greeting, and an odd one cuts while sending
            // the reply.
            plan.point = choice % 2 == 0 ? DropPlan::Point::kReadingGreeting
                                         : DropPlan::Point::kSendingReply;
            break;
        case Fault::kDropInFrame:
            plan.point = DropPlan::Point::kInsideFrame;
            break;
        case Fault::kDropBetweenFrames:
            plan.point = DropPlan::Point::kAfterFrame;
            break;
        case Fault::kDropAnywhere: {
            static constexpr DropPlan::Point kPoints[] = {
                DropPlan::Point::kReadingGreeting, DropPlan::Point::kSendingReply,
                DropPlan::Point::kInsideFrame, DropPlan::Point::kAfterFrame};
            plan.point = kPoints[choice % 4];
            break;
        }
        default:
            // For a fault that does not drop, the result is a fresh plan with point kNone, frame 0
            // and cut 0, not the frame and cut drawn above.
            return DropPlan();
    }
    return plan;
}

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
    // Returned for a value that is not in the table.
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
