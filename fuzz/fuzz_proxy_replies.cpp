// The proxy handshakes with arbitrary replies. The first input byte picks the
// proxy kind (SOCKS4; SOCKS5 without and with a user; HTTP without and with a
// user); the rest is what the proxy sends. It runs twice over:
// - the reply judges and the request builders on the bytes directly (builders
//   get texts cut from the input and buffers of exact size);
// - the real connection code (ConnectFront) against a loopback proxy that sends
//   the bytes and hangs up. Its verdict must match what the reply allows, and
//   on success the bytes after the proxy's reply must be left in the stream
//   untouched (the tunnel starts clean).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "FuzzInput.h"
#include "ReadingSpi.h"
#include "WaitFd.h"
#include "net/FrontConnect.h"
#include "net/ProxyProtocol.h"
#include "net/Socket.h"

namespace {

using fuzzsupport::Fail;

enum Kind { kSocks4, kSocks5, kSocks5User, kHttp, kHttpUser, kKinds };

struct Verdict {
    bool ok;
    size_t consumed;  // bytes of the reply the handshake must read on success
};

Verdict Socks4(const std::string& r) {
    if (r.size() < 8 || static_cast<uint8_t>(r[1]) != 0x5A) {
        return {false, 0};
    }
    return {true, 8};
}

Verdict Socks5(const std::string& r, bool user) {
    const auto at = [&r](size_t i) { return static_cast<uint8_t>(r[i]); };
    if (r.size() < 2 || at(0) != 0x05) {
        return {false, 0};
    }
    size_t start = 2;
    if (at(1) == 0x02 && user) {
        if (r.size() < 4 || at(2) != 0x01 || at(3) != 0x00) {
            return {false, 0};
        }
        start = 4;
    } else if (at(1) != 0x00) {
        return {false, 0};
    }
    const size_t left = r.size() - start;
    if (left < 5 || at(start + 1) != 0x00) {
        return {false, 0};
    }
    size_t size = 0;
    switch (at(start + 3)) {
        case 0x01:
            size = 10;
            break;
        case 0x04:
            size = 22;
            break;
        case 0x03:
            size = 7 + at(start + 4);
            break;
        default:
            return {false, 0};
    }
    return left >= size ? Verdict{true, start + size} : Verdict{false, 0};
}

Verdict Http(const std::string& r) {
    char last[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < r.size(); ++i) {
        std::memmove(last, last + 1, 3);
        last[3] = r[i];
        const bool end =
            (last[0] == '\r' && last[1] == '\n' && last[2] == '\r' && last[3] == '\n') ||
            (last[2] == '\n' && last[3] == '\n');
        if (end) {
            const size_t kept =
                i + 1 < frontnet::kHttpReplyCapacity ? i + 1 : frontnet::kHttpReplyCapacity;
            return {frontnet::HttpConnectSucceeded(r.data(), kept), i + 1};
        }
        if (i + 1 >= 8192) {
            return {false, 0};
        }
    }
    return {false, 0};
}

void CheckBuilders(fuzzsupport::FuzzInput input) {
    const std::string host = input.Until('\n');
    const std::string user = input.Until('\n');
    const std::string password = input.Until('\n');
    const size_t capacity = input.Short() % 600;
    const uint16_t port = input.Short();
    const auto hostText = fuzzsupport::ExactCString(host);
    const auto userText = fuzzsupport::ExactCString(user);
    const auto passwordText = fuzzsupport::ExactCString(password);

    std::unique_ptr<uint8_t[]> bytes(new uint8_t[capacity + 1]);
    size_t n = frontnet::BuildSocks5Connect(hostText.get(), port, bytes.get(), capacity);
    if (n > capacity || (n != 0 && (n < 8 || bytes[0] != 0x05))) {
        Fail("SOCKS5 connect request");
    }
    n = frontnet::BuildSocks5Auth(userText.get(), passwordText.get(), bytes.get(), capacity);
    if (n > capacity ||
        (n != 0 && (n < 3 || bytes[0] != 0x01 || 3u + bytes[1] + bytes[2 + bytes[1]] != n))) {
        Fail("SOCKS5 authentication request");
    }
    std::unique_ptr<char[]> text(new char[capacity + 1]);
    n = frontnet::BuildHttpConnect(hostText.get(), port, userText.get(), passwordText.get(),
                                   text.get(), capacity);
    if (n != 0 && (n >= capacity || std::strlen(text.get()) != n ||
                   std::strncmp(text.get(), "CONNECT ", 8) != 0 ||
                   std::strcmp(text.get() + n - 4, "\r\n\r\n") != 0)) {
        Fail("HTTP CONNECT request");
    }
    n = frontnet::Base64Encode(host.data(), host.size(), text.get(), capacity);
    if (n != 0 && (n != (host.size() + 2) / 3 * 4 || std::strlen(text.get()) != n)) {
        Fail("Base64 length");
    }
}

void CheckJudges(const std::string& reply) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(reply.data());
    for (size_t length = 0; length <= reply.size() && length <= 16; ++length) {
        // Exact-size copies: a judge must not read past what arrived.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length + 1]);
        std::memcpy(copy.get(), bytes, length);
        frontnet::Socks4ReplyGranted(copy.get(), length);
        frontnet::JudgeSocks5MethodReply(copy.get(), length, false);
        frontnet::JudgeSocks5MethodReply(copy.get(), length, true);
        frontnet::Socks5AuthAccepted(copy.get(), length);
        frontnet::Socks5ConnectSucceeded(copy.get(), length);
        const size_t size = frontnet::Socks5ConnectReplySize(copy.get(), length);
        if (size != frontnet::kSocks5NeedMore && size != 0 && (size < 7 || size > 262)) {
            Fail("SOCKS5 reply size");
        }
    }
    std::unique_ptr<char[]> copy(new char[reply.size() + 1]);
    std::memcpy(copy.get(), reply.data(), reply.size());
    frontnet::HttpConnectSucceeded(copy.get(), reply.size());
}

// A loopback listener, made once.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 16) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            Fail("loopback listener");
        }
        port = ntohs(address.sin_port);
    }
};

// The proxy side: send the reply, hang up the sending side, read whatever
// the client sends until it closes.
void ServeOnce(int listener, const std::string& reply) {
    if (fuzzsupport::WaitFd(listener, POLLIN, 10000) <= 0) {
        return;  // the client gave up before connecting
    }
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
        const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    char sink[512];
    while (fuzzsupport::WaitFd(fd, POLLIN, 10000) > 0) {
        const ssize_t n = recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            break;
        }
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Listener* listener = new Listener();
    fuzzsupport::FuzzInput input(data, size);
    const int kind = input.Byte() % kKinds;
    const std::string reply = input.Rest();

    CheckJudges(reply);
    CheckBuilders(fuzzsupport::FuzzInput(data, size));

    frontnet::FrontEntry front{};
    std::strcpy(front.host, kind == kSocks4 ? "10.1.2.3" : "front.example");
    front.port = 41205;
    front.proxyKind = kind == kSocks4                          ? frontnet::kProxySocks4
                      : kind == kSocks5 || kind == kSocks5User ? frontnet::kProxySocks5
                                                               : frontnet::kProxyHttp;
    std::strcpy(front.proxyHost, "127.0.0.1");
    front.proxyPort = listener->port;
    if (kind == kSocks5User || kind == kHttpUser) {
        std::strcpy(front.proxyUser, "trader");
        std::strcpy(front.proxyPassword, "secret");
    }
    const Verdict expected = kind == kSocks4 ? Socks4(reply)
                             : kind == kSocks5 || kind == kSocks5User
                                 ? Socks5(reply, kind == kSocks5User)
                                 : Http(reply);

    std::thread proxy(ServeOnce, listener->fd, reply);
    const frontnet::SocketHandle socket = frontnet::OpenTcpSocket();
    if (socket == frontnet::kNoSocket) {
        Fail("socket");
    }
    const bool ok = frontnet::ConnectFront(front, socket);
    std::string rest;
    if (ok) {
        char buffer[512];
        for (;;) {
            const int n = frontnet::RecvSome(socket, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            rest.append(buffer, static_cast<size_t>(n));
        }
    }
    // A reset instead of an orderly close leaves no TIME_WAIT behind: at
    // thousands of runs a second those would use up the loopback ports.
    const linger reset{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    frontnet::CloseSocket(socket);
    proxy.join();

    if (ok != expected.ok) {
        Fail(ok ? "handshake accepted a reply it must refuse"
                : "handshake refused a reply it must accept");
    }
    if (ok && rest != reply.substr(expected.consumed)) {
        Fail("handshake consumed bytes beyond the proxy's reply");
    }
    return 0;
}
