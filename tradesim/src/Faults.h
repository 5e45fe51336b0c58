#pragma once
// Ways the simulator can misbehave on purpose, so that every failure path of a
// client can be tested against a real peer.
#include <string>

namespace tradesim {

enum class Fault {
    kNone,
    kWrongGreeting,      // answer the greeting with a body other than "ZKTS"
    kSilent,             // take the greeting and never answer anything
    kSplitFrames,        // send every frame in two parts, a moment apart
    kCoalesceFrames,     // send a heartbeat frame and the frame in one send
    kOverlongHeader,     // after the handshake, announce a body of 4089 bytes
    kEndSession,         // after the handshake, send an "E" record
    kBadCompression,     // after the handshake, a flagged body that is not zlib
    kDropAfterGreeting,  // close the connection right after the greeting reply
    kGarbage,            // after the handshake, send bytes that are no frame
    kDropInGreeting,     // end the connection at a random byte of the greeting or its reply
    kDropInFrame,        // cut the connection inside one of the first three frames sent
    kDropBetweenFrames,  // end the connection right after one of the first three frames
    kDropAnywhere,       // one of the three drops above, chosen per session
};

// Where a session with one of the drop faults ends its connection. The point
// is drawn from the session id, so a run can be repeated and a test can tell
// what every session will do.
struct DropPlan {
    enum class Point {
        kNone,
        kReadingGreeting,  // after cut % 133 bytes of the client's greeting
        kSendingReply,     // after cut % n bytes of the n-byte greeting reply
        kInsideFrame,      // after 1 + cut % (n - 1) bytes of the n-byte frame number `frame`
        kAfterFrame,       // right after the whole frame number `frame`
    };
    Point point = Point::kNone;
    unsigned frame = 0;  // 1-based, counted from the first frame after the greeting reply
    unsigned cut = 0;
};

// The plan of session sessionId under fault; Point::kNone for the other faults.
DropPlan PlanDrop(Fault fault, int sessionId);

// Names as given on the command line ("wrong-greeting", ...). Returns false for
// an unknown name.
bool ParseFault(const std::string& name, Fault* fault);
const char* FaultName(Fault fault);
// All names, for the usage text.
std::string FaultNames();

}  // namespace tradesim
