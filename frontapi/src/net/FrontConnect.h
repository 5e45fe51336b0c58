#pragma once
// Opens the TCP connection to a front, directly or through its proxy.
#include "net/FrontAddress.h"
#include "net/Socket.h"

namespace frontnet {

// Returns a connected blocking socket (10-second I/O time-outs, no-delay),
// ready for the key exchange, or kNoSocket; a failed attempt closes its socket.
// Direct fronts resolve host names (three tries, 500 ms apart); proxies are
// given as dotted addresses. SOCKS4 cannot carry a host name and fails for one.
SocketHandle ConnectFront(const FrontEntry& front);

// The same on a socket from OpenTcpSocket that the caller keeps: on failure
// the socket is left open for the caller to close. Another thread may end a
// slow attempt with ShutdownSocket.
bool ConnectFront(const FrontEntry& front, SocketHandle socket);

}  // namespace frontnet
