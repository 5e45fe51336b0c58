#pragma once
// Byte-level proxy handshakes (SOCKS4, SOCKS5 with RFC 1929 user/password,
// HTTP CONNECT with Basic authentication), kept free of sockets so that every
// request and every reply judgement can be checked on its own.
#include <cstddef>
#include <cstdint>

namespace frontnet {

// Standard Base64 (RFC 4648 alphabet, "=" padding) of length bytes into out,
// NUL-terminated. Returns the text length, or 0 when out cannot hold it.
std::size_t Base64Encode(const void* data, std::size_t length, char* out, std::size_t capacity);

// SOCKS4 CONNECT without user id: 04 01 port(2) address(4) 00. Address and
// port in network byte order as the socket layer gives them.
constexpr std::size_t kSocks4RequestSize = 9;
constexpr std::size_t kSocks4ReplySize = 8;
void BuildSocks4Request(std::uint32_t addressNet, std::uint16_t port,
                        std::uint8_t out[kSocks4RequestSize]);
// Granted when at least 2 bytes arrived and the second is 0x5A.
bool Socks4ReplyGranted(const std::uint8_t* reply, std::size_t length);

// SOCKS5 greeting: 05 01 02 with a user, 05 01 00 without.
constexpr std::size_t kSocks5GreetingSize = 3;
void BuildSocks5Greeting(bool withUser, std::uint8_t out[kSocks5GreetingSize]);

enum class Socks5MethodChoice { kNoAuthentication, kUserPassword, kFail };
// Judges the 2-byte method reply: version 05, then 00 (go on) or 02 (only
// when a user is configured); anything else fails.
Socks5MethodChoice JudgeSocks5MethodReply(const std::uint8_t* reply, std::size_t length,
                                          bool haveUser);

// RFC 1929 request: 01 ulen user plen password. User and password are read
// up to 255 characters. Returns the size, or 0 when out is too small.
std::size_t BuildSocks5Auth(const char* user, const char* password, std::uint8_t* out,
                            std::size_t capacity);
// Accepted only as 01 00.
bool Socks5AuthAccepted(const std::uint8_t* reply, std::size_t length);

// Connect request 05 01 00, then 01 + 4-byte address for a dotted host or
// 03 + length + name otherwise, then the port in network order. Returns the
// size (10 or 7 + name length), or 0 for an empty host, a name longer than
// 255 bytes, a name with control characters or spaces, or a short buffer.
constexpr std::size_t kSocks5ConnectMaxSize = 7 + 255;
std::size_t BuildSocks5Connect(const char* host, std::uint16_t port, std::uint8_t* out,
                               std::size_t capacity);
// Size of the whole connect reply that starts with these 4 header bytes
// (05 REP 00 ATYP; the fifth byte gives a name's length): 10 for IPv4, 22 for
// IPv6, 7 + n for a name. Returns 0 for an unknown address type; needs 5
// bytes for a name (returns kSocks5NeedMore when only 4 are given).
constexpr std::size_t kSocks5NeedMore = static_cast<std::size_t>(-1);
std::size_t Socks5ConnectReplySize(const std::uint8_t* reply, std::size_t length);
// Succeeded when at least 2 bytes arrived and the second is 00.
bool Socks5ConnectSucceeded(const std::uint8_t* reply, std::size_t length);

// "CONNECT host:port HTTP/1.0\r\n", "Proxy-Authorization:Basic <b64 user:password>\r\n"
// when user is not empty, then "\r\n". Returns the text length (NUL-terminated),
// or 0 for an empty host, a host with control characters or spaces (they
// would end the request line early) or a short buffer.
std::size_t BuildHttpConnect(const char* host, std::uint16_t port, const char* user,
                             const char* password, char* out, std::size_t capacity);
// Reply judgement, compared in upper case: more than 11 bytes are needed; a
// reply containing "HTTP/1.0 407" or "HTTP/1.1 407" fails, one containing
// "HTTP/1.0 200" or "HTTP/1.1 200" succeeds, anything else fails. The reply
// may hold any bytes, NULs included.
bool HttpConnectSucceeded(const char* reply, std::size_t length);
// The HTTP reader keeps the first kHttpReplyCapacity bytes for the judgement.
constexpr std::size_t kHttpReplyCapacity = 511;

}  // namespace frontnet
