/*
 * Builds and judges the byte messages of the SOCKS4, SOCKS5 and HTTP CONNECT handshakes without
 * doing any I/O. The connecting code sends what these return and feeds back what it reads.
 * Builders write into caller buffers and return the byte count, with 0 meaning the message could
 * not be made. Judges take the bytes received so far and answer yes or no, or, for the SOCKS5
 * connect reply, how many bytes the whole reply needs. Base64 serves the HTTP proxy credentials.
 */
#include "net/ProxyProtocol.h"

#include <cstdio>
#include <cstring>

#include "net/Socket.h"

namespace frontnet {

namespace {

// SOCKS length fields are one byte, so no text sent in them can exceed 255 characters.
constexpr std::size_t kMaxSocksText = 255;

std::size_t BoundedLength(const char* text, std::size_t limit) {
    if (text == nullptr) {
        return 0;
    }
    std::size_t n = 0;
    while (n < limit && text[n] != '\0') {
        ++n;
    }
    return n;
}

// A host that can be put on a request line or into a SOCKS name field as is.
bool IsPlainHost(const char* host, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(host[i]);
        // Control characters, space and DEL are refused because they would break a request line or
        // a SOCKS name. An empty host is refused too.
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return length > 0;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-insensitive search of an upper-case needle in arbitrary bytes.
bool ContainsUpper(const char* data, std::size_t length, const char* needle) {
    std::size_t n = std::strlen(needle);
    if (n > length) {
        return false;
    }
    for (std::size_t i = 0; i + n <= length; ++i) {
        std::size_t j = 0;
        while (j < n && Upper(data[i + j]) == needle[j]) {
            ++j;
        }
        if (j == n) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::size_t Base64Encode(const void* data, std::size_t length, char* out, std::size_t capacity) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (out == nullptr || (data == nullptr && length > 0)) {
        return 0;
    }
    // Every 3 input bytes become 4 characters, and a partial group is padded to 4. For example, 5
    // bytes need 8 characters plus the NUL, so capacity must be at least 9.
    std::size_t needed = (length + 2) / 3 * 4;
    // The first test keeps (length + 2) / 3 * 4 from overflowing size_t.
    if (length > (static_cast<std::size_t>(-1) - 2) / 4 * 3 || needed + 1 > capacity) {
        if (capacity > 0) {
            out[0] = '\0';
        }
        return 0;
    }
    const std::uint8_t* in = static_cast<const std::uint8_t*>(data);
    std::size_t o = 0;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        std::uint32_t v = (static_cast<std::uint32_t>(in[i]) << 16) |
                          (static_cast<std::uint32_t>(in[i + 1]) << 8) | in[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = kAlphabet[(v >> 6) & 63];
        out[o++] = kAlphabet[v & 63];
    }
    std::size_t rest = length - i;
    if (rest > 0) {
        std::uint32_t v = static_cast<std::uint32_t>(in[i]) << 16;
        if (rest == 2) {
            v |= static_cast<std::uint32_t>(in[i + 1]) << 8;
        }
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        // One leftover byte gives two characters and two '='; two leftover bytes give three
        // characters and one '='. For example, "ab" encodes as YWI=.
        out[o++] = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    out[o] = '\0';
    return o;
}

void BuildSocks4Request(std::uint32_t addressNet, std::uint16_t port,
                        std::uint8_t out[kSocks4RequestSize]) {
    out[0] = 0x04;
    out[1] = 0x01;
    out[2] = static_cast<std::uint8_t>(port >> 8);
    out[3] = static_cast<std::uint8_t>(port & 0xff);
    // The port is written high byte first. The final zero byte ends the empty SOCKS4 user ID.
    std::memcpy(out + 4, &addressNet, 4);  // already in network order
    out[8] = 0x00;
}

bool Socks4ReplyGranted(const std::uint8_t* reply, std::size_t length) {
    return reply != nullptr && length >= 2 && reply[1] == 0x5A;
}

void BuildSocks5Greeting(bool withUser, std::uint8_t out[kSocks5GreetingSize]) {
    out[0] = 0x05;
    out[1] = 0x01;
    out[2] = withUser ? 0x02 : 0x00;
}

Socks5MethodChoice JudgeSocks5MethodReply(const std::uint8_t* reply, std::size_t length,
                                          bool haveUser) {
    if (reply == nullptr || length < 2 || reply[0] != 0x05) {
        return Socks5MethodChoice::kFail;
    }
    if (reply[1] == 0x00) {
        return Socks5MethodChoice::kNoAuthentication;
    }
    // A proxy asking for username/password when no user is set is a failure, as is any other
    // method, including 0xFF.
    if (reply[1] == 0x02 && haveUser) {
        return Socks5MethodChoice::kUserPassword;
    }
    return Socks5MethodChoice::kFail;
}

std::size_t BuildSocks5Auth(const char* user, const char* password, std::uint8_t* out,
                            std::size_t capacity) {
    std::size_t userLength = BoundedLength(user, kMaxSocksText);
    std::size_t passwordLength = BoundedLength(password, kMaxSocksText);
    // The layout is version 1, user length, user, password length, password. For example, user "u"
    // with password "pw" gives 6 bytes.
    std::size_t size = 3 + userLength + passwordLength;
    if (out == nullptr || size > capacity) {
        return 0;
    }
    std::size_t o = 0;
    out[o++] = 0x01;
    out[o++] = static_cast<std::uint8_t>(userLength);
    if (userLength > 0) {
        std::memcpy(out + o, user, userLength);
    }
    o += userLength;
    out[o++] = static_cast<std::uint8_t>(passwordLength);
    if (passwordLength > 0) {
        std::memcpy(out + o, password, passwordLength);
    }
    o += passwordLength;
    return o;
}

bool Socks5AuthAccepted(const std::uint8_t* reply, std::size_t length) {
    return reply != nullptr && length >= 2 && reply[0] == 0x01 && reply[1] == 0x00;
}

std::size_t BuildSocks5Connect(const char* host, std::uint16_t port, std::uint8_t* out,
                               std::size_t capacity) {
    if (host == nullptr || out == nullptr) {
        return 0;
    }
    std::size_t o = 0;
    std::uint32_t address = 0;
    // A dotted address goes as type 1 with four bytes, 10 bytes in all. Anything else goes as a
    // name of type 3 with a length byte, so a 9-character name needs 7 + 9 = 16 bytes.
    if (ParseDottedAddress(host, &address)) {
        if (capacity < 10) {
            return 0;
        }
        out[o++] = 0x05;
        out[o++] = 0x01;
        out[o++] = 0x00;
        out[o++] = 0x01;
        std::memcpy(out + o, &address, 4);
        o += 4;
    } else {
        // Counting one past the limit lets a 256-character name be told apart from a 255-character
        // one and refused.
        std::size_t nameLength = BoundedLength(host, kMaxSocksText + 1);
        if (nameLength > kMaxSocksText || !IsPlainHost(host, nameLength) ||
            capacity < 7 + nameLength) {
            return 0;
        }
        out[o++] = 0x05;
        out[o++] = 0x01;
        out[o++] = 0x00;
        out[o++] = 0x03;
        out[o++] = static_cast<std::uint8_t>(nameLength);
        std::memcpy(out + o, host, nameLength);
        o += nameLength;
    }
    out[o++] = static_cast<std::uint8_t>(port >> 8);
    out[o++] = static_cast<std::uint8_t>(port & 0xff);
    return o;
}

std::size_t Socks5ConnectReplySize(const std::uint8_t* reply, std::size_t length) {
    if (reply == nullptr || length < 4) {
        return kSocks5NeedMore;
    }
    switch (reply[3]) {
        case 0x01:
            // The reply is 4 header bytes, the bound address and a 2-byte port: 10 bytes for IPv4,
            // 22 for IPv6, and 7 plus the name length for a name.
            return 4 + 4 + 2;
        case 0x04:
            return 4 + 16 + 2;
        case 0x03:
            if (length < 5) {
                return kSocks5NeedMore;
            }
            return 5 + static_cast<std::size_t>(reply[4]) + 2;
        default:
            return 0;
    }
}

bool Socks5ConnectSucceeded(const std::uint8_t* reply, std::size_t length) {
    return reply != nullptr && length >= 2 && reply[1] == 0x00;
}

std::size_t BuildHttpConnect(const char* host, std::uint16_t port, const char* user,
                             const char* password, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    out[0] = '\0';
    std::size_t hostLength = BoundedLength(host, capacity);
    if (!IsPlainHost(host, hostLength) || hostLength >= capacity) {
        return 0;
    }
    int n = std::snprintf(out, capacity, "CONNECT %.*s:%u HTTP/1.0\r\n",
                          static_cast<int>(hostLength), host, static_cast<unsigned>(port));
    if (n < 0 || static_cast<std::size_t>(n) >= capacity) {
        out[0] = '\0';
        return 0;
    }
    std::size_t used = static_cast<std::size_t>(n);
    if (user != nullptr && user[0] != '\0') {
        // "%s:%s" of user and password, as the credentials text.
        char credentials[2 * kMaxSocksText + 2];
        int c = std::snprintf(credentials, sizeof credentials, "%.*s:%.*s",
                              static_cast<int>(BoundedLength(user, kMaxSocksText)), user,
                              static_cast<int>(BoundedLength(password, kMaxSocksText)),
                              password != nullptr ? password : "");
        if (c < 0) {
            out[0] = '\0';
            return 0;
        }
        char encoded[(sizeof credentials + 2) / 3 * 4 + 1];
        if (Base64Encode(credentials, static_cast<std::size_t>(c), encoded, sizeof encoded) == 0) {
            out[0] = '\0';
            return 0;
        }
        n = std::snprintf(out + used, capacity - used, "Proxy-Authorization:Basic %s\r\n", encoded);
        if (n < 0 || static_cast<std::size_t>(n) >= capacity - used) {
            out[0] = '\0';
            return 0;
        }
        used += static_cast<std::size_t>(n);
    }
    // Three more bytes must fit: the CR and LF of the blank line that ends the request, and the
    // NUL.
    if (used + 2 >= capacity) {
        out[0] = '\0';
        return 0;
    }
    out[used++] = '\r';
    out[used++] = '\n';
    out[used] = '\0';
    return used;
}

bool HttpConnectSucceeded(const char* reply, std::size_t length) {
    // A status such as "HTTP/1.0 200" is 12 characters, so 11 bytes or fewer cannot hold one.
    if (reply == nullptr || length <= 11) {
        return false;
    }
    // A 407 fails first, even if a 200 also appears. Matching ignores case and may hit anywhere in
    // the kept bytes, not only on the status line.
    if (ContainsUpper(reply, length, "HTTP/1.0 407") ||
        ContainsUpper(reply, length, "HTTP/1.1 407")) {
        return false;
    }
    return ContainsUpper(reply, length, "HTTP/1.0 200") ||
           ContainsUpper(reply, length, "HTTP/1.1 200");
}

}  // namespace frontnet
