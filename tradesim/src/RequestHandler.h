#pragma once
// What the simulator does with the request records of a session.
#include <cstddef>

namespace tradesim {

class Session;

class RequestHandler {
  public:
    virtual ~RequestHandler() = default;
    // One request record (NUL-terminated, length without the NUL). Called on
    // the session's own thread.
    virtual void OnRequest(Session& session, const char* record, size_t length) = 0;
    // The session ends; called on its thread before it goes away.
    virtual void OnSessionClosed(Session& /*session*/) {}
};

// Answers nothing; a bare protocol peer.
class SilentHandler : public RequestHandler {
  public:
    void OnRequest(Session&, const char*, size_t) override {}
};

}  // namespace tradesim
