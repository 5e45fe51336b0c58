// Winsock 2.2 implementation of the platform layer (Windows).
// clang-format off
#include <winsock2.h>  // before windows.h, which would bring the old winsock.h
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

#include <cstring>

#include "net/Socket.h"

namespace frontnet {

namespace {

// Used twice: as the SO_SNDTIMEO/SO_RCVTIMEO value set in OpenTcpSocket, and as the bound for each
// WaitOne in connect, send and receive on a non-blocking socket; 10000 ms is ten seconds.
constexpr DWORD kIoTimeoutMs = 10000;
// ResolveHost makes up to three lookups with two 500 ms pauses between them, so a failing name
// costs one second of sleep plus the lookup time.
constexpr int kResolveTries = 3;
constexpr unsigned kResolvePauseMs = 500;

// SocketHandle and SOCKET are related only by this cast; every Winsock call below goes through it.
SOCKET Native(SocketHandle socket) {
    return static_cast<SOCKET>(socket);
}

// Splits milliseconds for select, e.g. 2500 gives tv_sec 2 and tv_usec 500000. A negative input
// would give negative fields, so callers pass a null timeval or clamp to 0 instead.
timeval ToTimeval(int timeoutMs) {
    timeval tv;
    tv.tv_sec = timeoutMs / 1000;
    tv.tv_usec = (timeoutMs % 1000) * 1000;
    return tv;
}

// Waits for one socket; returns 1 when ready (or failed, so that the next call
// reports it), 0 on time-out, -1 on error.
int WaitOne(SOCKET socket, bool forWrite, int timeoutMs) {
    // The socket goes into both the ready set and the exception set, because Winsock reports a
    // failed non-blocking connect through the exception set and not through writability.
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    timeval tv = ToTimeval(timeoutMs);
    // Winsock ignores the first select argument. A negative timeout passes a null timeval and
    // waits without limit, while 0 only polls.
    int n = select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed,
                   timeoutMs < 0 ? nullptr : &tv);
    return n == SOCKET_ERROR ? -1 : (n > 0 ? 1 : 0);
}

// TryRecv and TrySend report these codes as kClosed and any other error as kError.
bool IsClosedError(int error) {
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAESHUTDOWN ||
           error == WSAENOTCONN || error == WSAENETRESET;
}

// send and recv take an int length, so longer buffers are capped at INT_MAX. SendAll loops over
// the rest, and RecvSome simply returns less.
int ChunkOf(std::size_t length) {
    return length > 0x7fffffff ? 0x7fffffff : static_cast<int>(length);
}

// Strict dotted quad: four decimal parts 0..255, no signs, no leading zeros.
bool ParseQuad(const char* text, std::uint8_t parts[4]) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (*text != '.') {
                return false;
            }
            ++text;
        }
        if (*text < '0' || *text > '9') {
            return false;
        }
        unsigned value = 0;
        int digits = 0;
        const char* start = text;
        while (*text >= '0' && *text <= '9') {
            value = value * 10 + static_cast<unsigned>(*text - '0');
            // Stops on the fourth digit or a value over 255, so a long digit run can never
            // overflow value.
            if (++digits > 3 || value > 255) {
                return false;
            }
            ++text;
        }
        // A lone "0" is allowed, but "01" or "007" is refused.
        if (digits > 1 && *start == '0') {
            return false;
        }
        parts[part] = static_cast<std::uint8_t>(value);
    }
    // Anything after the fourth part, even a space, makes the parse fail.
    return *text == '\0';
}

}  // namespace

// The static local is initialized once, and thread-safely under C++11, so WSAStartup runs a single
// time. A failed start is cached and never retried.
bool StartSocketLayer() {
    // WSAStartup counts its calls; the library starts Winsock once and keeps it.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SocketHandle OpenTcpSocket() {
    if (!StartSocketLayer()) {
        return kNoSocket;
    }
    // The socket is IPv4 TCP only; ResolveHost and ConnectIPv4 likewise deal only in IPv4
    // addresses.
    SOCKET s = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, 0);
    if (s == INVALID_SOCKET) {
        return kNoSocket;
    }
    // Clearing the inherit flag keeps child processes from holding the connection open; the result
    // of that call is ignored.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    // Winsock takes these time-outs as a DWORD of milliseconds, unlike the timeval that POSIX
    // uses.
    DWORD timeout = kIoTimeoutMs;
    BOOL one = TRUE;
    // If any option fails, the socket is closed and kNoSocket is returned, so a caller never
    // receives a half-configured socket. TCP_NODELAY sends small records at once.
    if (setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
                   sizeof timeout) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                   sizeof timeout) != 0 ||
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one) !=
            0) {
        closesocket(s);
        return kNoSocket;
    }
    return static_cast<SocketHandle>(s);
}

// kNoSocket is ignored, so closing a handle that was never opened does nothing.
void CloseSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        closesocket(Native(socket));
    }
}

// The handle stays open after this call; CloseSocket must still be called on it.
void ShutdownSocket(SocketHandle socket) {
    if (socket != kNoSocket) {
        shutdown(Native(socket), SD_BOTH);
        // A thread blocked in recv or connect on this socket is not woken by
        // shutdown on Windows: cancel its pending call too.
        CancelIoEx(reinterpret_cast<HANDLE>(Native(socket)), nullptr);
    }
}

// address is written only on success.
bool ParseDottedAddress(const char* text, std::uint32_t* address) {
    if (text == nullptr || address == nullptr) {
        return false;
    }
    std::uint8_t parts[4];
    if (!ParseQuad(text, parts)) {
        return false;
    }
    std::memcpy(address, parts, 4);  // network byte order
    return true;
}

// A literal dotted quad is returned without starting Winsock or doing a lookup; address is written
// only when the call succeeds.
bool ResolveHost(const char* host, std::uint32_t* address) {
    if (host == nullptr || address == nullptr || host[0] == '\0') {
        return false;
    }
    if (ParseDottedAddress(host, address)) {
        return true;
    }
    if (!StartSocketLayer()) {
        return false;
    }
    // A failed lookup, and a lookup with no usable IPv4 entry, both count as one attempt and are
    // retried after the pause.
    for (int attempt = 0; attempt < kResolveTries; ++attempt) {
        if (attempt > 0) {
            SleepMs(kResolvePauseMs);
        }
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* result = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &result) != 0 || result == nullptr) {
            continue;
        }
        bool found = false;
        // The first AF_INET entry wins. The ai_addrlen check comes before the copy of a full
        // sockaddr_in.
        for (addrinfo* it = result; it != nullptr; it = it->ai_next) {
            if (it->ai_family == AF_INET && it->ai_addr != nullptr &&
                it->ai_addrlen >= sizeof(sockaddr_in)) {
                sockaddr_in sin;
                std::memcpy(&sin, it->ai_addr, sizeof sin);
                std::memcpy(address, &sin.sin_addr, 4);
                found = true;
                break;
            }
        }
        // Every successful getaddrinfo is paired with this free, whether or not an address was
        // found.
        freeaddrinfo(result);
        if (found) {
            return true;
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
    // Only the port needs byte swapping; address already comes in network order from
    // ParseDottedAddress or ResolveHost.
    sin.sin_port = htons(port);
    std::memcpy(&sin.sin_addr, &address, 4);
    if (connect(Native(socket), reinterpret_cast<const sockaddr*>(&sin), sizeof sin) == 0) {
        return true;
    }
    // A non-blocking socket completes the connection in the background; a
    // blocking one has already failed (Winsock's own connect time-out).
    if (WSAGetLastError() != WSAEWOULDBLOCK) {
        return false;
    }
    // A time-out or select error fails the connect. A socket reported in the exception set still
    // returns 1 here, so SO_ERROR below tells success from failure.
    if (WaitOne(Native(socket), true, static_cast<int>(kIoTimeoutMs)) <= 0) {
        return false;
    }
    int error = 0;
    int length = sizeof error;
    if (getsockopt(Native(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                   &length) != 0) {
        return false;
    }
    return error == 0;
}

// A length of 0 returns true without sending. A blocking socket whose SO_SNDTIMEO expires returns
// false, and so does a send that returns 0.
bool SendAll(SocketHandle socket, const void* data, std::size_t length) {
    if (socket == kNoSocket || (data == nullptr && length > 0)) {
        return false;
    }
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        // Partial sends advance p and shrink length, e.g. 100 bytes sent as 60 and then 40.
        int n = send(Native(socket), p, ChunkOf(length), 0);
        if (n > 0) {
            p += n;
            length -= static_cast<std::size_t>(n);
            continue;
        }
        // Only a non-blocking (published) socket says "would block": wait for
        // room, bounded like the blocking time-out.
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK &&
            WaitOne(Native(socket), true, static_cast<int>(kIoTimeoutMs)) > 0) {
            continue;
        }
        return false;
    }
    return true;
}

// Returns the byte count, 0 when the peer has closed, and -1 on error or time-out, with at most
// INT_MAX bytes per call.
int RecvSome(SocketHandle socket, void* buffer, std::size_t capacity) {
    if (socket == kNoSocket || buffer == nullptr || capacity == 0) {
        return -1;
    }
    for (;;) {
        int n = recv(Native(socket), static_cast<char*>(buffer), ChunkOf(capacity), 0);
        if (n >= 0) {
            return n;
        }
        if (WSAGetLastError() == WSAEWOULDBLOCK &&
            WaitOne(Native(socket), false, static_cast<int>(kIoTimeoutMs)) > 0) {
            continue;
        }
        return -1;
    }
}

// Fails on a close or error before length bytes have arrived, leaving the bytes already read in
// buffer. A length of 0 returns true without reading.
bool RecvExact(SocketHandle socket, void* buffer, std::size_t length) {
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

// Only switches the socket to non-blocking; nothing here switches it back.
bool SetNonBlocking(SocketHandle socket) {
    if (socket == kNoSocket) {
        return false;
    }
    u_long on = 1;
    return ioctlsocket(Native(socket), FIONBIO, &on) == 0;
}

// *received is set only on kOk, and received may be null.
IoStatus TryRecv(SocketHandle socket, void* buffer, std::size_t capacity, std::size_t* received) {
    if (socket == kNoSocket || buffer == nullptr || capacity == 0) {
        return IoStatus::kError;
    }
    // Winsock has no per-call "don't wait": look first, so that a blocking
    // socket does not block here either.
    int ready = WaitOne(Native(socket), false, 0);
    if (ready < 0) {
        return IoStatus::kError;
    }
    if (ready == 0) {
        return IoStatus::kWouldBlock;
    }
    int n = recv(Native(socket), static_cast<char*>(buffer), ChunkOf(capacity), 0);
    if (n > 0) {
        if (received != nullptr) {
            *received = static_cast<std::size_t>(n);
        }
        return IoStatus::kOk;
    }
    // A recv result of 0 means the peer closed in an orderly way.
    if (n == 0) {
        return IoStatus::kClosed;
    }
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
        return IoStatus::kWouldBlock;
    }
    return IsClosedError(error) ? IoStatus::kClosed : IoStatus::kError;
}

// A zero length returns kOk with *sent 0 and never touches the socket. A partial send is still kOk
// with the shorter count, so the caller must send the rest.
IoStatus TrySend(SocketHandle socket, const void* data, std::size_t length, std::size_t* sent) {
    if (socket == kNoSocket || (data == nullptr && length > 0)) {
        return IoStatus::kError;
    }
    if (length == 0) {
        if (sent != nullptr) {
            *sent = 0;
        }
        return IoStatus::kOk;
    }
    int ready = WaitOne(Native(socket), true, 0);
    if (ready < 0) {
        return IoStatus::kError;
    }
    if (ready == 0) {
        return IoStatus::kWouldBlock;
    }
    int n = send(Native(socket), static_cast<const char*>(data), ChunkOf(length), 0);
    if (n >= 0) {
        if (sent != nullptr) {
            *sent = static_cast<std::size_t>(n);
        }
        return IoStatus::kOk;
    }
    int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
        return IoStatus::kWouldBlock;
    }
    return IsClosedError(error) ? IoStatus::kClosed : IoStatus::kError;
}

// A connected pair of loopback sockets stands in for the self-pipe: select()
// waits on sockets only. handle_[0] is the reading end, handle_[1] the writing end.
Waker::Waker() : handle_{-1, -1} {
    // On any failure below, handle_ keeps -1 in both ends: Valid() is false, Wake and Drain do
    // nothing, and WaitSocket ignores the waker.
    if (!StartSocketLayer()) {
        return;
    }
    // sin has port 0, so bind picks a free loopback port, and getsockname writes that port back
    // into sin for the connect.
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET) {
        return;
    }
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof sin;
    SOCKET writer = INVALID_SOCKET;
    SOCKET reader = INVALID_SOCKET;
    if (bind(listener, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 &&
        listen(listener, 1) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&sin), &length) == 0) {
        writer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (writer != INVALID_SOCKET &&
            connect(writer, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0) {
            // The blocking connect has already completed, so accept returns the peer end at once.
            reader = accept(listener, nullptr, nullptr);
        }
    }
    // The listener is closed on every path, since it serves only this one accept.
    closesocket(listener);
    u_long on = 1;
    BOOL noDelay = TRUE;
    // Both ends are made non-blocking so that Wake never stalls on a full buffer and Drain stops
    // once the reader is empty. NODELAY makes the one-byte wake go out at once.
    if (reader == INVALID_SOCKET || ioctlsocket(reader, FIONBIO, &on) != 0 ||
        ioctlsocket(writer, FIONBIO, &on) != 0 ||
        setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                   sizeof noDelay) != 0) {
        if (reader != INVALID_SOCKET) {
            closesocket(reader);
        }
        if (writer != INVALID_SOCKET) {
            closesocket(writer);
        }
        return;
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(reader), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(reinterpret_cast<HANDLE>(writer), HANDLE_FLAG_INHERIT, 0);
    handle_[0] = static_cast<std::intptr_t>(reader);
    handle_[1] = static_cast<std::intptr_t>(writer);
}

// Each end is closed only if the constructor filled it.
Waker::~Waker() {
    if (handle_[0] != -1) {
        closesocket(static_cast<SOCKET>(handle_[0]));
    }
    if (handle_[1] != -1) {
        closesocket(static_cast<SOCKET>(handle_[1]));
    }
}

bool Waker::Valid() const {
    return handle_[0] != -1 && handle_[1] != -1;
}

void Waker::Wake() {
    if (!Valid()) {
        return;
    }
    // A full buffer (would block) means the waiter is woken already.
    const char byte = 1;
    // The result of send is ignored, including would-block.
    send(static_cast<SOCKET>(handle_[1]), &byte, 1, 0);
}

// Reads until recv returns 0 or fails (would-block once empty), so many Wake calls collapse into
// one kWoken. Without a drain, the reader stays readable and every later wait returns at once.
void Waker::Drain() {
    if (!Valid()) {
        return;
    }
    char buffer[256];
    while (recv(static_cast<SOCKET>(handle_[0]), buffer, sizeof buffer, 0) > 0) {
    }
}

WaitResult WaitSocket(SocketHandle socket, Waker* waker, bool forWrite, int timeoutMs) {
    const bool hasWaker = waker != nullptr && waker->Valid();
    // With neither a socket nor a waker, select has no set to wait on, so the timeout is slept
    // instead.
    if (socket == kNoSocket && !hasWaker) {
        if (timeoutMs < 0) {
            return WaitResult::kError;  // nothing could ever end this wait
        }
        // select() refuses empty sets.
        Sleep(static_cast<DWORD>(timeoutMs));
        return WaitResult::kTimeout;
    }
    fd_set readable;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    if (socket != kNoSocket) {
        // As in WaitOne, the exception set catches a failed connect.
        FD_SET(Native(socket), forWrite ? &writable : &readable);
        FD_SET(Native(socket), &failed);
    }
    SOCKET wakerSocket = hasWaker ? static_cast<SOCKET>(waker->Handle()) : INVALID_SOCKET;
    if (hasWaker) {
        FD_SET(wakerSocket, &readable);
    }
    // A negative timeout selects with a null timeval, i.e. no limit; the clamp only keeps
    // ToTimeval from ever seeing a negative value.
    timeval tv = ToTimeval(timeoutMs < 0 ? 0 : timeoutMs);
    int n = select(0, &readable, &writable, &failed, timeoutMs < 0 ? nullptr : &tv);
    if (n == SOCKET_ERROR) {
        return WaitResult::kError;
    }
    if (n == 0) {
        return WaitResult::kTimeout;
    }
    // Socket readiness first, as on POSIX: data is never delayed by a wake-up,
    // and a failure counts as ready so that the following I/O call reports it.
    if (socket != kNoSocket && (FD_ISSET(Native(socket), forWrite ? &writable : &readable) ||
                                FD_ISSET(Native(socket), &failed))) {
        return forWrite ? WaitResult::kWritable : WaitResult::kReadable;
    }
    if (hasWaker && FD_ISSET(wakerSocket, &readable)) {
        return WaitResult::kWoken;
    }
    // select counted a descriptor, but neither check matched; this is reported as a time-out.
    return WaitResult::kTimeout;
}

// The frequency is queried once and cached.
std::uint64_t TickCountMs() {
    // GetTickCount64 moves in steps of 10-16 ms; the performance counter does not.
    static const std::uint64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<std::uint64_t>(value.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const std::uint64_t ticks = static_cast<std::uint64_t>(now.QuadPart);
    // Split so ticks * 1000 cannot overflow, e.g. frequency 10000000 and ticks 25000000 give 2 *
    // 1000 + 5000000 * 1000 / 10000000 = 2500 ms.
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

// Sleeps for ms milliseconds; ResolveHost uses it between lookups.
void SleepMs(unsigned ms) {
    Sleep(ms);
}

}  // namespace frontnet
