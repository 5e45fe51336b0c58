#pragma once
// The administration interface on a loopback TCP port: one command per line
// (UTF-8, LF or CR LF), one reply line per command. It has no password, so it
// listens on loopback addresses only. One thread serves every connection.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tradesim {
namespace venue {

class ControlPort {
  public:
    using Handler = std::function<std::string(const std::string& line)>;

    explicit ControlPort(Handler handler) : handler_(std::move(handler)) {}
    ~ControlPort() { Stop(); }
    ControlPort(const ControlPort&) = delete;
    ControlPort& operator=(const ControlPort&) = delete;

    // Listens on host:port (a 127.x.x.x address; port 0 picks a free one).
    bool Start(const std::string& host, uint16_t port, std::string* error);
    void Stop();
    uint16_t Port() const { return port_; }

    static constexpr size_t kMaxLine = 4096;
    static constexpr size_t kMaxClients = 8;

  private:
    struct Client {
        int socket = -1;
        std::string pending;
        bool overlong = false;  // the current line is being skipped
    };

    void Run();
    // Reads what arrived; false when the client is gone.
    bool Serve(Client& client);
    bool Reply(Client& client, const std::string& text);

    Handler handler_;
    int listenSocket_ = -1;
    int wakePipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::vector<Client> clients_;
};

}  // namespace venue
}  // namespace tradesim
