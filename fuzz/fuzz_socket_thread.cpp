// The real socket thread of an API object. The fuzzer plays the server on a
// loopback port: it accepts the object's connection, answers its key exchange
// as the simulator does, sends the input's frame stream (see FrameStream.h;
// the first input byte is ignored, so the seeds of fuzz_frames fit) and hangs
// up. The object, with two fronts on that port so that the rotation moves,
// must report exactly one connection and one disconnection per round and
// connect again; its callbacks read all they get.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "FrameStream.h"
#include "ReadingSpi.h"
#include "ServerKeyExchange.h"
#include "ThostFtdcTraderApi.h"
#include "WaitFd.h"

namespace {

using fuzzsupport::Fail;

constexpr int kDeadlineMs = 20000;

class ConnectionSpi : public fuzzsupport::ReadingSpi {
  public:
    void OnFrontConnected() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connected_ != disconnected_) {
            Fail("connected twice without a disconnection");
        }
        ++connected_;
        changed_.notify_all();
    }
    void OnFrontDisconnected(int reason) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (reason != 0x1001 && reason != 0x2003) {
            Fail("disconnection reason");
        }
        if (disconnected_ + 1 != connected_) {
            Fail("disconnected without a connection");
        }
        ++disconnected_;
        changed_.notify_all();
    }
    // Waits until count disconnections were reported.
    bool WaitDisconnections(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(kDeadlineMs),
                                 [&] { return disconnected_ >= count; });
    }
    int Disconnections() {
        std::lock_guard<std::mutex> lock(mutex_);
        return disconnected_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int connected_ = 0;
    int disconnected_ = 0;
};

struct Fixture {
    int listener = -1;
    tradesim::ServerKeyExchange keys;
    ConnectionSpi spi;
    CThostFtdcTraderApi* api = nullptr;

    Fixture() {
        if (!keys.LoadPrivateKey(QOR_SERVICE_PRIVATE_KEY)) {
            Fail("simulator key");
        }
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 ||
            bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 4) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            Fail("loopback listener");
        }
        std::string front = "tcp://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
        api->RegisterSpi(&spi);
        api->RegisterFront(&front[0]);
        api->RegisterFront(&front[0]);
        api->Init();  // runs until the process ends
    }
};

bool RecvExact(int fd, unsigned char* buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        if (fuzzsupport::WaitFd(fd, POLLIN, kDeadlineMs) <= 0) {
            return false;
        }
        const ssize_t n = recv(fd, buffer + done, length - done, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;  // the client hung up (bad data), as it may
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* fixture = new Fixture();
    Fixture& f = *fixture;
    const int before = f.spi.Disconnections();

    if (fuzzsupport::WaitFd(f.listener, POLLIN, kDeadlineMs) <= 0) {
        Fail("the socket thread does not connect again");
    }
    const int fd = accept4(f.listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        Fail("accept");
    }
    unsigned char greeting[frontwire::kGreetingSize];
    frontwire::DesCbc key;
    if (!RecvExact(fd, greeting, sizeof greeting) ||
        !f.keys.AcceptGreeting(greeting, sizeof greeting, key)) {
        Fail("the client's greeting");
    }
    unsigned char reply[frontwire::kMaxFrameSize];
    const size_t replyLength = tradesim::BuildGreetingReply(key, reply, sizeof reply);
    SendAll(fd, std::string(reinterpret_cast<const char*>(reply), replyLength));

    fuzzsupport::FuzzInput input(data, size);
    input.Byte();
    SendAll(fd, fuzzsupport::BuildFrameStream(key, input).bytes);
    shutdown(fd, SHUT_WR);
    if (!f.spi.WaitDisconnections(before + 1)) {
        Fail("the socket thread does not notice the end of the connection");
    }
    close(fd);
    return 0;
}
