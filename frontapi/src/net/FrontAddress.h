#pragma once
// Front addresses: the up to sixteen servers an API object may connect to,
// each optionally reached through a SOCKS4, SOCKS5 or HTTP CONNECT proxy.
#include <cstddef>
#include <cstdint>

namespace frontnet {

enum ProxyKind : std::int32_t {
    kProxyDirect = 0,
    kProxySocks4 = 1,
    kProxySocks5 = 2,
    kProxyHttp = 3,
};

// One registered front; free while port is 0. Texts are NUL-terminated.
struct FrontEntry {
    char host[64];  // server host name or dotted IPv4 address
    std::int32_t port;
    std::int32_t proxyKind;  // ProxyKind
    char proxyHost[64];      // dotted IPv4 address of the proxy
    std::int32_t proxyPort;
    char proxyUser[16];  // empty: no proxy authentication
    char proxyPassword[16];
};
static_assert(sizeof(FrontEntry) == 172, "FrontEntry layout");
static_assert(offsetof(FrontEntry, port) == 64, "FrontEntry layout");
static_assert(offsetof(FrontEntry, proxyKind) == 68, "FrontEntry layout");
static_assert(offsetof(FrontEntry, proxyHost) == 72, "FrontEntry layout");
static_assert(offsetof(FrontEntry, proxyPort) == 136, "FrontEntry layout");
static_assert(offsetof(FrontEntry, proxyUser) == 140, "FrontEntry layout");
static_assert(offsetof(FrontEntry, proxyPassword) == 156, "FrontEntry layout");

// Parses one address into a cleared entry. Accepted forms (scheme
// case-sensitive):
//   tcp://host:port
//   socks4://host:port/user:password@proxyhost:proxyport   (also socks5://, http://)
// Texts are cut to their member's capacity. Returns false, with the entry left
// all zero, for an unknown scheme, an empty host or a port that is 0 or not
// in 1..65535.
bool ParseFrontAddress(const char* address, FrontEntry* entry);

class FrontList {
  public:
    static constexpr int kCapacity = 16;

    FrontList();

    // Parses the address into the first free entry; ignored when all are taken
    // or when the address does not parse. NULL is ignored.
    void Register(const char* address);

    // Number of leading entries in use (non-zero port).
    int Count() const;

    // Entry i (0 <= i < kCapacity); any other index gives a free entry.
    const FrontEntry& At(int index) const;

  private:
    FrontEntry entries_[kCapacity];
};

}  // namespace frontnet
