/*
 * Connects a socket to one front, either straight to the server or through a SOCKS4, SOCKS5 or
 * HTTP CONNECT proxy. The entry's texts are first copied into terminated local buffers, and the
 * proxy kind then picks one path. Each proxy path connects to the proxy's dotted address, sends a
 * request built by the ProxyProtocol helpers and reads the reply exactly to its end, because what
 * follows on the socket is the server's own stream. Proxy replies are also bounded by a 10-second
 * overall deadline.
 */
#include "net/FrontConnect.h"

#include <cstring>

#include "net/ProxyProtocol.h"

namespace frontnet {

namespace {

// Upper bound for reading one proxy reply, however slowly it drips in.
constexpr std::uint64_t kReplyDeadlineMs = 10000;
// An HTTP reply header longer than this is not a proxy we can talk to.
constexpr std::size_t kHttpHeaderLimit = 8192;

struct FrontTexts {
    char host[sizeof FrontEntry::host];
    char proxyHost[sizeof FrontEntry::proxyHost];
    char proxyUser[sizeof FrontEntry::proxyUser];
    char proxyPassword[sizeof FrontEntry::proxyPassword];
};

// The entry's texts, NUL-terminated even when a caller filled them to the brim.
void CopyText(char* out, const char* in, std::size_t capacity) {
    std::size_t n = 0;
    while (n + 1 < capacity && in[n] != '\0') {
        out[n] = in[n];
        ++n;
    }
    out[n] = '\0';
}

bool ValidPort(std::int32_t port) {
    return port > 0 && port <= 65535;
}

bool Expired(std::uint64_t start) {
    return TickCountMs() - start > kReplyDeadlineMs;
}

bool ConnectToProxy(SocketHandle socket, const FrontEntry& front, const FrontTexts& texts) {
    std::uint32_t address = 0;
    // The proxy must be a dotted IPv4 address and no name lookup is done for it, unlike the server
    // host in ConnectDirect.
    if (!ValidPort(front.proxyPort) || !ParseDottedAddress(texts.proxyHost, &address)) {
        return false;
    }
    // The cast is exact because ValidPort has just checked 1..65535.
    return ConnectIPv4(socket, address, static_cast<std::uint16_t>(front.proxyPort));
}

bool ConnectDirect(SocketHandle socket, const FrontEntry& front, const FrontTexts& texts) {
    std::uint32_t address = 0;
    if (!ResolveHost(texts.host, &address)) {
        return false;
    }
    return ConnectIPv4(socket, address, static_cast<std::uint16_t>(front.port));
}

// Reads the 8-byte SOCKS4 reply whole so that none of it is left in the
// stream; stops early on a refusal.
bool ReadSocks4Reply(SocketHandle socket) {
    std::uint8_t reply[kSocks4ReplySize];
    std::size_t got = 0;
    std::uint64_t start = TickCountMs();
    while (got < sizeof reply) {
        int n = RecvSome(socket, reply + got, sizeof reply - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
        // Once the second byte is in, any status other than 0x5A ends the read. A refused reply
        // fails after two bytes instead of waiting for all eight.
        if (!Socks4ReplyGranted(reply, got) && got >= 2) {
            return false;
        }
        // The deadline is checked only between reads, so one blocked RecvSome can still run until
        // the socket's own time-out.
        if (got < sizeof reply && Expired(start)) {
            return false;
        }
    }
    return Socks4ReplyGranted(reply, got);
}

bool HandshakeSocks4(SocketHandle socket, const FrontEntry& front, const FrontTexts& texts) {
    if (!ConnectToProxy(socket, front, texts)) {
        return false;
    }
    std::uint32_t server = 0;
    if (!ParseDottedAddress(texts.host, &server)) {
        return false;  // SOCKS4 cannot carry a host name
    }
    std::uint8_t request[kSocks4RequestSize];
    BuildSocks4Request(server, static_cast<std::uint16_t>(front.port), request);
    return SendAll(socket, request, sizeof request) && ReadSocks4Reply(socket);
}

// Reads the whole connect reply (its length depends on the bound address type)
// so that the tunnel starts clean; stops early on a failure code.
bool ReadSocks5ConnectReply(SocketHandle socket) {
    std::uint8_t reply[kSocks5ConnectMaxSize];
    std::size_t got = 0;
    // Five bytes are enough to learn the full length: the fourth gives the address type and, for a
    // name, the fifth gives its length.
    std::size_t want = 5;  // header and the first address byte
    std::uint64_t start = TickCountMs();
    for (;;) {
        int n = RecvSome(socket, reply + got, want - got);
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
        if (got >= 2 && !Socks5ConnectSucceeded(reply, got)) {
            return false;
        }
        std::size_t size = Socks5ConnectReplySize(reply, got);
        // Size 0 means an unknown address type. A size larger than reply would overrun the buffer.
        // Both end the handshake.
        if (size == 0 || (size != kSocks5NeedMore && size > sizeof reply)) {
            return false;
        }
        // Trace: for an IPv4 reply the first read asks for 5 bytes, the size becomes 10, want
        // rises to 10 and the next read asks for the remaining 5. For a 12-byte name, want becomes
        // 5 + 12 + 2 = 19.
        if (size != kSocks5NeedMore) {
            want = size;
        }
        if (got >= want && size != kSocks5NeedMore) {
            return true;
        }
        if (Expired(start)) {
            return false;
        }
    }
}

bool HandshakeSocks5(SocketHandle socket, const FrontEntry& front, const FrontTexts& texts) {
    if (!ConnectToProxy(socket, front, texts)) {
        return false;
    }
    bool haveUser = texts.proxyUser[0] != '\0';
    std::uint8_t greeting[kSocks5GreetingSize];
    BuildSocks5Greeting(haveUser, greeting);
    std::uint8_t reply[2];
    if (!SendAll(socket, greeting, sizeof greeting) || !RecvExact(socket, reply, sizeof reply)) {
        return false;
    }
    switch (JudgeSocks5MethodReply(reply, sizeof reply, haveUser)) {
        case Socks5MethodChoice::kNoAuthentication:
            break;
        case Socks5MethodChoice::kUserPassword: {
            // Room for the version byte, the two length bytes and both texts in full.
            // BuildSocks5Auth returns 0 if they would not fit.
            std::uint8_t auth[3 + sizeof texts.proxyUser + sizeof texts.proxyPassword];
            std::size_t size =
                BuildSocks5Auth(texts.proxyUser, texts.proxyPassword, auth, sizeof auth);
            if (size == 0 || !SendAll(socket, auth, size) ||
                !RecvExact(socket, reply, sizeof reply) ||
                !Socks5AuthAccepted(reply, sizeof reply)) {
                return false;
            }
            break;
        }
        case Socks5MethodChoice::kFail:
            return false;
    }
    std::uint8_t request[kSocks5ConnectMaxSize];
    std::size_t size = BuildSocks5Connect(texts.host, static_cast<std::uint16_t>(front.port),
                                          request, sizeof request);
    return size != 0 && SendAll(socket, request, size) && ReadSocks5ConnectReply(socket);
}

// Reads the reply header byte by byte up to its blank line, so nothing of the
// tunnelled stream is consumed; the first kHttpReplyCapacity bytes are judged.
bool ReadHttpReply(SocketHandle socket) {
    // Only the first kHttpReplyCapacity bytes are kept for judging, but counting and end detection
    // go on over every byte.
    char kept[kHttpReplyCapacity];
    std::size_t keptLength = 0;
    std::size_t total = 0;
    char last[4] = {0, 0, 0, 0};
    std::uint64_t start = TickCountMs();
    for (;;) {
        char c = 0;
        if (RecvSome(socket, &c, 1) != 1) {
            return false;
        }
        if (keptLength < sizeof kept) {
            kept[keptLength++] = c;
        }
        ++total;
        last[0] = last[1];
        last[1] = last[2];
        last[2] = last[3];
        last[3] = c;
        bool crlfEnd = last[0] == '\r' && last[1] == '\n' && last[2] == '\r' && last[3] == '\n';
        // A bare double LF also counts as the end, so a proxy that omits CR is still understood.
        bool lfEnd = last[2] == '\n' && last[3] == '\n';
        if (crlfEnd || lfEnd) {
            return HttpConnectSucceeded(kept, keptLength);
        }
        // A header that never ends fails after 8192 bytes even if every byte arrives in time.
        if (total >= kHttpHeaderLimit || Expired(start)) {
            return false;
        }
    }
}

bool HandshakeHttp(SocketHandle socket, const FrontEntry& front, const FrontTexts& texts) {
    if (!ConnectToProxy(socket, front, texts)) {
        return false;
    }
    char request[512];
    std::size_t size =
        BuildHttpConnect(texts.host, static_cast<std::uint16_t>(front.port), texts.proxyUser,
                         texts.proxyPassword, request, sizeof request);
    return size != 0 && SendAll(socket, request, size) && ReadHttpReply(socket);
}

}  // namespace

bool ConnectFront(const FrontEntry& front, SocketHandle socket) {
    // A port outside 1..65535 is rejected before any network work, so the later uint16_t casts of
    // front.port cannot wrap.
    if (socket == kNoSocket || !ValidPort(front.port)) {
        return false;
    }
    FrontTexts texts;
    CopyText(texts.host, front.host, sizeof texts.host);
    CopyText(texts.proxyHost, front.proxyHost, sizeof texts.proxyHost);
    CopyText(texts.proxyUser, front.proxyUser, sizeof texts.proxyUser);
    CopyText(texts.proxyPassword, front.proxyPassword, sizeof texts.proxyPassword);
    // An empty host fails for every proxy kind, before any connection is tried.
    if (texts.host[0] == '\0') {
        return false;
    }
    switch (front.proxyKind) {
        case kProxyDirect:
            return ConnectDirect(socket, front, texts);
        case kProxySocks4:
            return HandshakeSocks4(socket, front, texts);
        case kProxySocks5:
            return HandshakeSocks5(socket, front, texts);
        case kProxyHttp:
            return HandshakeHttp(socket, front, texts);
        default:
            return false;
    }
}

SocketHandle ConnectFront(const FrontEntry& front) {
    SocketHandle socket = OpenTcpSocket();
    if (socket == kNoSocket) {
        return kNoSocket;
    }
    // This overload closes the socket itself on failure; the bool overload leaves that to its
    // caller.
    if (!ConnectFront(front, socket)) {
        CloseSocket(socket);
        return kNoSocket;
    }
    return socket;
}

}  // namespace frontnet
