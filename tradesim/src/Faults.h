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
};

// Names as given on the command line ("wrong-greeting", ...). Returns false for
// an unknown name.
bool ParseFault(const std::string& name, Fault* fault);
const char* FaultName(Fault fault);
// All names, for the usage text.
std::string FaultNames();

}  // namespace tradesim
