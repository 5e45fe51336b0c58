#pragma once
// The simulator's listening side: accepts connections on one address and runs
// each session on its own thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Faults.h"
#include "ServerKeyExchange.h"
#include "Session.h"

namespace tradesim {

class RequestHandler;

struct ServerOptions {
    std::string host = "127.0.0.1";
    uint16_t port = 41205;  // 0 picks a free port
    std::string privateKeyPath;
    Fault fault = Fault::kNone;
    bool logSessions = true;     // one line per session on stderr
    int receiveBufferBytes = 0;  // SO_RCVBUF of accepted sockets; 0 keeps the default
};

class Server {
  public:
    Server(ServerOptions options, RequestHandler& handler);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the key, binds and starts accepting. False with a message in
    // LastError() when that fails.
    bool Start();
    // Stops accepting, drops every session and waits for their threads.
    void Stop();

    uint16_t Port() const { return boundPort_; }
    const std::string& LastError() const { return lastError_; }

    // The fault applies to sessions accepted from now on.
    void SetFault(Fault fault) { fault_.store(fault); }
    size_t SessionCount();
    size_t AcceptedCount() const { return accepted_.load(); }
    void DropAllSessions();
    // Calls fn for every live session (under the session-list lock: keep it short).
    void ForEachSession(const std::function<void(Session&)>& fn);

  private:
    struct Live {
        std::unique_ptr<Session> session;
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void AcceptLoop();
    void ReapFinished();

    ServerOptions options_;
    RequestHandler& handler_;
    ServerKeyExchange keys_;
    std::atomic<Fault> fault_;
    int listenSocket_ = -1;
    int wakePipe_[2] = {-1, -1};
    uint16_t boundPort_ = 0;
    std::string lastError_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> accepted_{0};
    std::mutex sessionsMutex_;
    std::list<Live> sessions_;
    int nextId_ = 1;
};

}  // namespace tradesim
