// BSD socket implementation of the platform layer (Linux).
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "net/Socket.h"

namespace frontnet {

namespace {

// One 10-second bound is shared by the socket options set in OpenTcpSocket and by every poll wait
// in ConnectIPv4, SendAll and RecvSome.
constexpr int kIoTimeoutMs = 10000;
constexpr int kResolveTries = 3;
constexpr unsigned kResolvePauseMs = 500;

// A failed fcntl counts as blocking, so callers take their failure path instead of waiting.
bool IsNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    return flags != -1 && (flags & O_NONBLOCK) != 0;
}

// Waits for one fd; returns the revents, 0 on time-out, -1 on error. Restarts
// after signals with the remaining time.
int PollOne(int fd, short events, int timeoutMs) {
    // The deadline is fixed once, so a retry after EINTR polls only for the time left. For
    // example, with a 10000 ms limit and an interrupt at 3000 ms, the next poll gets 7000. A
    // negative limit skips the remaining-time step and is passed to poll unchanged, which means no
    // limit.
    std::uint64_t deadline = TickCountMs() + static_cast<std::uint64_t>(timeoutMs);
    for (;;) {
        pollfd p{};
        p.fd = fd;
        p.events = events;
        int left = timeoutMs;
        if (timeoutMs >= 0) {
            std::uint64_t now = TickCountMs();
            // Once the deadline has passed, poll still runs once with 0, as a last check without
            // waiting.
            left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        }
        int n = poll(&p, 1, left);
        if (n > 0) {
            return p.revents;
        }
        if (n == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

}  // namespace

// POSIX sockets need no start-up, so this always succeeds.
bool StartSocketLayer() {
    return true;
}

SocketHandle OpenTcpSocket() {
    // SOCK_CLOEXEC keeps the descriptor from being inherited by programs started with exec.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        return kNoSocket;
    }
    timeval tv{};
    // For 10000 ms this gives tv_sec 10 and tv_usec 0.
    tv.tv_sec = kIoTimeoutMs / 1000;
    tv.tv_usec = (kIoTimeoutMs % 1000) * 1000;
    int one = 1;
    // If any option fails, the socket is closed, so a caller never receives a socket without the
    // time-outs and no-delay.
    if (setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0 ||
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
        close(fd);
        return kNoSocket;
    }
    return fd;
}

void CloseSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        close(socket);
    }
}

bool ParseDottedAddress(const char* text, std::uint32_t* address) {
    if (text == nullptr || address == nullptr) {
        return false;
    }
    in_addr a{};
    // inet_pton accepts exactly four decimal parts, nothing else.
    if (inet_pton(AF_INET, text, &a) != 1) {
        return false;
    }
    *address = a.s_addr;
    return true;
}

// Dotted text is returned without any lookup. Otherwise up to three getaddrinfo attempts are made,
// with a 500 ms pause before the second and third, so at most 1000 ms is spent sleeping. The first
// IPv4 result whose address length holds a sockaddr_in wins.
bool ResolveHost(const char* host, std::uint32_t* address) {
    if (host == nullptr || address == nullptr || host[0] == '\0') {
        return false;
    }
    if (ParseDottedAddress(host, address)) {
        return true;
    }
    for (int attempt = 0; attempt < kResolveTries; ++attempt) {
        if (attempt > 0) {
            SleepMs(kResolvePauseMs);
        }
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        int rc = getaddrinfo(host, nullptr, &hints, &result);
        if (rc == 0 && result != nullptr) {
            bool found = false;
            for (addrinfo* it = result; it != nullptr; it = it->ai_next) {
                if (it->ai_family == AF_INET && it->ai_addr != nullptr &&
                    it->ai_addrlen >= sizeof(sockaddr_in)) {
                    sockaddr_in sin{};
                    std::memcpy(&sin, it->ai_addr, sizeof sin);
                    *address = sin.sin_addr.s_addr;
                    found = true;
                    break;
                }
            }
            freeaddrinfo(result);
            if (found) {
                return true;
            }
        } else if (result != nullptr) {
            // getaddrinfo can fail and still have set result, so it is freed here too. A success
            // with no usable IPv4 entry falls through to the next attempt.
            freeaddrinfo(result);
        }
    }
    return false;
}

bool ConnectIPv4(SocketHandle socket, std::uint32_t address, std::uint16_t port) {
    if (socket == kNoSocket) {
        return false;
    }
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    // The address already arrives in network order, so only the port is converted.
    sin.sin_port = htons(port);
    sin.sin_addr.s_addr = address;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) == 0) {
        return true;
    }
    // A blocking socket reports EINPROGRESS when its send time-out ran out.
    if (errno != EINTR && !(errno == EINPROGRESS && IsNonBlocking(socket))) {
        // Only EINTR, or EINPROGRESS on a non-blocking socket, goes on to wait. Every other error
        // fails at once.
        return false;
    }
    // Interrupted or still in progress: the connection completes in the
    // background; wait for it within the I/O time-out and read its outcome.
    int revents = PollOne(socket, POLLOUT, kIoTimeoutMs);
    // Zero means the wait timed out and a negative value means poll failed. Any reported event,
    // error or hang-up included, goes on to SO_ERROR, which holds the real outcome of the connect.
    if (revents <= 0) {
        return false;
    }
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
        return false;
    }
    return error == 0;
}

bool SendAll(SocketHandle socket, const void* data, std::size_t length) {
    if (socket == kNoSocket || (data == nullptr && length > 0)) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        // Partial sends advance the pointer and loop. MSG_NOSIGNAL makes a closed peer give an
        // error instead of raising SIGPIPE. A return of 0 with bytes left falls through to
        // failure.
        ssize_t n = send(socket, p, length, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN on a blocking socket means SO_SNDTIMEO ran out, which is a failure. On a
        // non-blocking socket each wait restarts the 10-second bound, so a slow but moving
        // transfer can take longer overall.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && IsNonBlocking(socket)) {
            // A published (non-blocking) socket: wait for room, bounded like
            // the blocking time-out.
            int revents = PollOne(socket, POLLOUT, kIoTimeoutMs);
            // Only a writable event resumes the send. An error or hang-up alone ends the loop with
            // false.
            if (revents > 0 && (revents & POLLOUT) != 0) {
                continue;
            }
        }
        return false;  // error, or time-out on a blocking socket
    }
    return true;
}

int RecvSome(SocketHandle socket, void* buffer, std::size_t capacity) {
    if (socket == kNoSocket || buffer == nullptr || capacity == 0) {
        return -1;
    }
    // The limit keeps the count representable in the int return. For example, a 3 GiB capacity
    // asks for at most 0x7fffffff bytes in one call.
    if (capacity > 0x7fffffff) {
        capacity = 0x7fffffff;
    }
    for (;;) {
        ssize_t n = recv(socket, buffer, capacity, 0);
        if (n >= 0) {
            return static_cast<int>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        // A non-blocking socket waits up to 10 s and retries recv on any event, so a hang-up or
        // error then shows up as 0 or -1 from recv itself.
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && IsNonBlocking(socket)) {
            int revents = PollOne(socket, POLLIN, kIoTimeoutMs);
            if (revents > 0) {
                continue;
            }
        }
        return -1;
    }
}

// A zero length succeeds without touching the socket. A close or error before all bytes arrive
// returns false, and the bytes already read stay in the buffer.
bool RecvExact(SocketHandle socket, void* buffer, std::size_t length) {
    if (length == 0) {
        return true;
    }
    char* p = static_cast<char*>(buffer);
    while (length > 0) {
        int n = RecvSome(socket, p, length);
        if (n <= 0) {
            return false;
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SetNonBlocking(SocketHandle socket) {
    if (socket == kNoSocket) {
        return false;
    }
    int flags = fcntl(socket, F_GETFL, 0);
    if (flags == -1) {
        return false;
    }
    // The flag is added to the existing ones, so other status flags are kept.
    return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

IoStatus TryRecv(SocketHandle socket, void* buffer, std::size_t capacity, std::size_t* received) {
    if (socket == kNoSocket || buffer == nullptr || capacity == 0) {
        return IoStatus::kError;
    }
    for (;;) {
        // MSG_DONTWAIT makes this one call non-blocking even on a blocking socket. *received is
        // written only on kOk.
        ssize_t n = recv(socket, buffer, capacity, MSG_DONTWAIT);
        if (n > 0) {
            if (received != nullptr) {
                *received = static_cast<std::size_t>(n);
            }
            return IoStatus::kOk;
        }
        if (n == 0) {
            return IoStatus::kClosed;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return IoStatus::kWouldBlock;
        }
        return IoStatus::kError;
    }
}

IoStatus TrySend(SocketHandle socket, const void* data, std::size_t length, std::size_t* sent) {
    if (socket == kNoSocket || (data == nullptr && length > 0)) {
        return IoStatus::kError;
    }
    // A zero length reports kOk with 0 sent, without calling send.
    if (length == 0) {
        if (sent != nullptr) {
            *sent = 0;
        }
        return IoStatus::kOk;
    }
    for (;;) {
        // The count sent may be less than length, and the caller sends the rest later. EPIPE and
        // ECONNRESET are reported below as kClosed rather than as errors.
        ssize_t n = send(socket, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            if (sent != nullptr) {
                *sent = static_cast<std::size_t>(n);
            }
            return IoStatus::kOk;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return IoStatus::kWouldBlock;
        }
        if (errno == EPIPE || errno == ECONNRESET) {
            return IoStatus::kClosed;
        }
        return IoStatus::kError;
    }
}

// Self-pipe: handle_[0] is the read end (polled), handle_[1] the write end.
Waker::Waker() : handle_{-1, -1} {
    // If pipe2 fails, both handles stay at -1 and Valid is false. Wake and Drain then do nothing,
    // and WaitSocket ignores the waker. Both ends are non-blocking, so Wake never blocks on a full
    // pipe and Drain stops once the pipe is empty.
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        handle_[0] = fds[0];
        handle_[1] = fds[1];
    }
}

Waker::~Waker() {
    if (handle_[0] >= 0) {
        close(static_cast<int>(handle_[0]));
    }
    if (handle_[1] >= 0) {
        close(static_cast<int>(handle_[1]));
    }
}

bool Waker::Valid() const {
    return handle_[0] >= 0 && handle_[1] >= 0;
}

void Waker::Wake() {
    if (!Valid()) {
        return;
    }
    const char byte = 1;
    for (;;) {
        ssize_t n = write(static_cast<int>(handle_[1]), &byte, 1);
        // EAGAIN: the pipe is full, so the waiter is woken already.
        if (n >= 0 || errno != EINTR) {
            // Errors other than EINTR are also dropped without retrying.
            return;
        }
    }
}

void Waker::Drain() {
    if (!Valid()) {
        return;
    }
    // Reads until the pipe is empty or closed, so many wake-ups are cleared at once and the next
    // wait does not see them.
    char buffer[64];
    for (;;) {
        ssize_t n = read(static_cast<int>(handle_[0]), buffer, sizeof buffer);
        if (n > 0) {
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return;
    }
}

// WaitSocket never drains the waker itself. After kWoken the caller must call Drain, or every
// later wait returns kWoken at once.
WaitResult WaitSocket(SocketHandle socket, Waker* waker, bool forWrite, int timeoutMs) {
    pollfd p[2]{};
    p[0].fd = socket;  // a negative fd is ignored by poll
    p[0].events = forWrite ? POLLOUT : POLLIN;
    nfds_t count = 1;
    if (waker != nullptr && waker->Valid()) {
        p[1].fd = static_cast<int>(waker->Handle());
        p[1].events = POLLIN;
        count = 2;
    }
    if (socket == kNoSocket && count == 1 && timeoutMs < 0) {
        return WaitResult::kError;  // nothing could ever end this wait
    }
    std::uint64_t deadline =
        TickCountMs() + static_cast<std::uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
    // With a negative limit the deadline is unused, and poll gets -1 on every pass.
    for (;;) {
        int left = timeoutMs;
        if (timeoutMs >= 0) {
            std::uint64_t now = TickCountMs();
            left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        }
        // The revents fields are cleared before every pass, so results from an interrupted pass
        // are not read as new events.
        p[0].revents = 0;
        p[1].revents = 0;
        int n = poll(p, count, left);
        if (n == 0) {
            return WaitResult::kTimeout;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return WaitResult::kError;
        }
        // POLLNVAL means the socket is not an open descriptor. kNoSocket is ignored by poll
        // instead, so such a wait ends only on the waker or the time-out.
        if ((p[0].revents & POLLNVAL) != 0) {
            return WaitResult::kError;
        }
        // Socket readiness first: data is never delayed by a wake-up, and the
        // waker stays signalled for the next wait. Hang-up and error count as
        // ready so that the following I/O call reports them.
        if ((p[0].revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) != 0) {
            return forWrite ? WaitResult::kWritable : WaitResult::kReadable;
        }
        // This is reached only when the socket shows none of the ready events, so a wake-up never
        // hides data on the socket.
        if (count == 2 && p[1].revents != 0) {
            return WaitResult::kWoken;
        }
    }
}

// The monotonic clock is not moved by changes to the wall clock. For example, 5 s and 250000000 ns
// gives 5250.
std::uint64_t TickCountMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

// For example, 1500 ms becomes 1 s and 500000000 ns. After an interrupt the sleep resumes with the
// time that remains.
void SleepMs(unsigned ms) {
    timespec req{};
    req.tv_sec = static_cast<time_t>(ms / 1000);
    req.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) {
        req = rem;
    }
}

// Errors are ignored. The handle stays open and must still be passed to CloseSocket.
void ShutdownSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        shutdown(socket, SHUT_RDWR);
    }
}

}  // namespace frontnet
