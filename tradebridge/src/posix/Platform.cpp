/*
 * Supplies the POSIX versions of the platform helpers: a millisecond tick, the path separator, the
 * temporary directory, a replacing rename and an IPv4 host lookup.
 */
#include "Platform.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tradebridge {

uint32_t TickCount() {
    // Counts milliseconds of the monotonic clock; the cast to 32 bits wraps about every 49.7 days,
    // so compare ticks by their difference.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

char PathSeparator() {
    return '/';
}

std::string TempDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    // Guarantees a trailing slash, so a TMPDIR of /var/x becomes /var/x/ and callers can append a
    // name.
    if (path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string ResolveHostAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    // Asks for IPv4 only; a failed lookup gives an empty string, otherwise the first result is
    // formatted and the list is freed.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) {
        return std::string();
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
    const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(result);
    return ok ? std::string(text) : std::string();
}

}  // namespace tradebridge
