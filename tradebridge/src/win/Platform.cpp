/*
 * Wraps the Windows calls the bridge needs for ticks, the temporary directory, replacing files and
 * resolving a host name. Each failure becomes an empty string or false instead of an error code.
 */
#include "Platform.h"

// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
// clang-format on

namespace tradebridge {

uint32_t TickCount() {
    // GetTickCount counts milliseconds in 32 bits, so the value wraps after about 49.7 days;
    // differences taken in unsigned arithmetic stay right across the wrap.
    return GetTickCount();
}

char PathSeparator() {
    return '\\';
}

std::string TempDirectory() {
    char buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    // GetTempPathA returns the size it needs when the buffer is too small, so a length reaching
    // the buffer size counts as failure.
    if (length == 0 || length >= sizeof buffer) {
        return std::string();
    }
    std::string path(buffer, length);
    if (path.back() != '\\' && path.back() != '/') {
        path.push_back('\\');
    }
    return path;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::string ResolveHostAddress(const std::string& host) {
    WSADATA data;
    // Each call starts and ends its own Winsock use, so the caller needs no earlier WSAStartup;
    // only the first IPv4 answer is returned.
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return std::string();
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    std::string text;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result != nullptr) {
        char buffer[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(result->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) != nullptr) {
            text = buffer;
        }
        freeaddrinfo(result);
    }
    WSACleanup();
    return text;
}

}  // namespace tradebridge
