#pragma once
// Peers on 127.0.0.1 for network tests: an echo server and a scripted peer
// that records what it receives and plays back canned bytes. Every wait is
// bounded; Stop (or the destructor) ends the thread. Linux only.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Echoes every byte back, on any number of connections.
class EchoServer {
  public:
    EchoServer() = default;
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    // Listens on a free loopback port and starts serving.
    bool Start();
    void Stop();
    std::uint16_t Port() const { return port_; }
    // Connections accepted so far.
    int Accepted() const { return accepted_.load(); }

  private:
    void Run();

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

// Accepts one connection and runs a script on it, step by step:
//   Read(n)          read exactly n bytes
//   ReadUntil(text)  read until the received bytes end with text
//   Send(bytes)      send bytes
//   Close()          close the connection (the script ends)
// Each read waits at most the step time-out; a read that fails (time-out or
// close) ends the script and Failed() tells; a send that fails ends it quietly
// (the other side may rightly have hung up). A script that does not Close keeps the connection
// open until Stop. Received() gives every byte read, in order.
class ScriptedPeer {
  public:
    explicit ScriptedPeer(int stepTimeoutMs = 5000) : stepTimeoutMs_(stepTimeoutMs) {}
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    ScriptedPeer& Read(std::size_t count);
    ScriptedPeer& ReadUntil(const std::string& terminator);
    ScriptedPeer& Send(const std::string& bytes);
    ScriptedPeer& Send(const std::vector<std::uint8_t>& bytes);
    ScriptedPeer& Close();

    // Listens on a free loopback port and runs the script in a thread.
    bool Start();
    std::uint16_t Port() const { return port_; }
    // Waits up to timeoutMs for the script to reach its end (or fail).
    bool WaitDone(int timeoutMs);
    void Stop();

    int Accepted() const { return accepted_.load(); }
    bool Failed() const { return failed_.load(); }
    std::string Received() const;
    std::vector<std::uint8_t> ReceivedBytes() const;

  private:
    enum class StepKind { kRead, kReadUntil, kSend, kClose };
    struct Step {
        StepKind kind;
        std::size_t count;
        std::string bytes;
    };

    void Run();
    bool RunStep(int fd, const Step& step);
    bool ReadSome(int fd, char* buffer, std::size_t capacity, std::size_t* got);

    int stepTimeoutMs_;
    std::vector<Step> steps_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> accepted_{0};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace testsupport
