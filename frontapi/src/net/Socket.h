#pragma once
// Thin platform layer over BSD sockets / Winsock 2.2. Implementations live in
// posix/ and win/; nothing else in the library includes platform socket headers.
#include <cstddef>
#include <cstdint>

namespace frontnet {

#ifdef _WIN32
using SocketHandle = std::uintptr_t;
#else
using SocketHandle = int;
#endif
constexpr SocketHandle kNoSocket = static_cast<SocketHandle>(-1);

// Starts the socket layer (Winsock 2.2 on Windows; no-op elsewhere).
bool StartSocketLayer();

// A TCP socket with 10-second send and receive time-outs and TCP no-delay.
SocketHandle OpenTcpSocket();
void CloseSocket(SocketHandle socket);
// Ends both directions without releasing the handle: a thread blocked on the
// socket wakes up and sees the connection closed. Safe from any thread.
void ShutdownSocket(SocketHandle socket);

// Parses a dotted IPv4 address (network byte order result).
bool ParseDottedAddress(const char* text, std::uint32_t* address);
// Dotted address, or name resolution tried three times with 500 ms between tries.
bool ResolveHost(const char* host, std::uint32_t* address);
// Blocking connect; address in network byte order.
bool ConnectIPv4(SocketHandle socket, std::uint32_t address, std::uint16_t port);

// Blocking I/O (used before the connection is published, with the time-outs above).
// SendAll returns true when every byte went out; RecvSome returns the byte count,
// 0 on orderly close, -1 on error or time-out; RecvExact loops until length bytes.
bool SendAll(SocketHandle socket, const void* data, std::size_t length);
int RecvSome(SocketHandle socket, void* buffer, std::size_t capacity);
bool RecvExact(SocketHandle socket, void* buffer, std::size_t length);

bool SetNonBlocking(SocketHandle socket);

// Non-blocking I/O on a published connection.
enum class IoStatus { kOk, kWouldBlock, kClosed, kError };
// Receives what is available; *received is set when kOk.
IoStatus TryRecv(SocketHandle socket, void* buffer, std::size_t capacity, std::size_t* received);
// Sends as much as the socket takes now; *sent is set when kOk.
IoStatus TrySend(SocketHandle socket, const void* data, std::size_t length, std::size_t* sent);

// Wakes a thread that waits on a socket (self-pipe on POSIX, event on Windows).
class Waker {
  public:
    Waker();
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;
    bool Valid() const;
    void Wake();   // any thread
    void Drain();  // the waiting thread, after a wake-up
    std::intptr_t Handle() const { return handle_[0]; }

  private:
    std::intptr_t handle_[2];
};

enum class WaitResult { kReadable, kWritable, kWoken, kTimeout, kError };
// Waits until the socket is readable (or writable when forWrite), the waker
// fires, or timeoutMs passes (-1: no limit).
WaitResult WaitSocket(SocketHandle socket, Waker* waker, bool forWrite, int timeoutMs);

// Milliseconds from a monotonic clock.
std::uint64_t TickCountMs();
void SleepMs(unsigned ms);

}  // namespace frontnet
