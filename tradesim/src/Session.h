#pragma once
// One client connection on the service side: the key exchange, then frames
// both ways. Requests are handed to the RequestHandler on the session's own
// thread; any thread may send to the session.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Crypto.h"
#include "Faults.h"
#include "Frame.h"

namespace tradesim {

class RequestHandler;
class ServerKeyExchange;

class Session {
  public:
    Session(int socket, int id, const ServerKeyExchange& keys, RequestHandler& handler,
            Fault fault);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs the session until the peer leaves or Drop is called.
    void Run();

    // Sends records (each without its NUL) packed into as few frames as the
    // frame limit allows. Returns false when the connection is gone.
    bool SendRecords(const std::vector<std::string>& records);
    bool SendRecord(const std::string& record) { return SendRecords({record}); }
    // Sends bytes as they are (tests of broken frames).
    bool SendRaw(const void* data, size_t length);
    // Ends the connection; Run returns soon after.
    void Drop();

    int Id() const { return id_; }
    bool Handshaken() const { return handshaken_.load(); }
    uint64_t HeartbeatsReceived() const { return heartbeats_.load(); }
    uint64_t RequestsReceived() const { return requests_.load(); }

    // Free-form per-session state of the request handler (the logged-in user).
    std::string user;
    std::string scope;

  private:
    bool Handshake();
    void InjectAfterHandshake();
    bool SendFrameBody(const std::string& body);
    bool SendLocked(const unsigned char* data, size_t length);

    int socket_;
    int id_;
    const ServerKeyExchange& keys_;
    RequestHandler& handler_;
    Fault fault_;
    DropPlan drop_;
    unsigned framesSent_ = 0;  // after the greeting reply; under sendMutex_
    frontwire::DesCbc key_;
    frontwire::FrameReader reader_;
    std::mutex sendMutex_;
    std::atomic<bool> handshaken_{false};
    std::atomic<bool> dropped_{false};
    std::atomic<uint64_t> heartbeats_{0};
    std::atomic<uint64_t> requests_{0};
};

}  // namespace tradesim
