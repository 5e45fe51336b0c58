#pragma once
// A TCP relay on 127.0.0.1 in front of the simulator, so that a test can cut
// the bridge's connection (as a broken network would) and let it reconnect,
// or play an HTTP proxy. Every socket is used and closed by one thread only,
// which waits with short time-outs, so that nothing blocks for good.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Relay {
  public:
    // httpProxy: each connection first asks "CONNECT host:port" (answered
    // with 200) before the bytes are relayed, as through an HTTP proxy.
    explicit Relay(uint16_t targetPort, bool httpProxy = false);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool Started() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    // Cuts every relayed connection and waits until they are closed; later
    // connections are relayed again.
    void DropAll();
    int Accepted() const { return accepted_.load(); }
    // The request head of the last proxied connection.
    std::string LastRequest();

  private:
    using Socket = uintptr_t;  // a SOCKET; winsock2.h stays out of this header
    struct Connection {
        Socket client;
        std::atomic<bool> dropped{false};
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    bool AnswerConnect(Socket client, const Connection& connection);

    uint16_t target_;
    bool httpProxy_;
    uint16_t port_ = 0;
    Socket listener_ = ~Socket{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::string lastRequest_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::thread acceptor_;
};
