// The proxy of the user's settings file ([ProxyServer]) and the front
// addresses the trading library is given: "tcp://host:port" directly, or
// "socks5://", "socks4://", "http://" host:port/user:password@proxy:port.
#pragma once

#include <functional>
#include <string>

#include "Profile.h"
#include "ServerList.h"

namespace tradebridge {

enum class ProxyKind { kNone = 0, kSocks5 = 1, kSocks4 = 2, kHttp = 3 };

struct ProxySettings {
    ProxyKind kind = ProxyKind::kNone;
    std::string host;
    int port = 1080;
    std::string user;  // empty: no authentication
    std::string password;
};

// UseProxy 0 none, 1 SOCKS5, 2 SOCKS4, 3 HTTP (other non-zero values HTTP);
// Address, Port (default 1080), CertUser (default 1) with UserName, Password.
ProxySettings ReadProxySettings(const Profile& profile);

// Dotted IPv4 text of a host name; empty when it cannot be resolved.
using Resolver = std::function<std::string(const std::string& host)>;

// True when text is a dotted IPv4 address.
bool IsDottedAddress(const std::string& text);

enum class FrontError { kNone, kBadProxyHost, kBadCredentials, kUnresolved };

// The front address of one trade server. The library takes proxy hosts (and
// SOCKS4 targets) only as dotted addresses: names are resolved here. User
// names and passwords that the address form cannot carry are refused.
FrontError MakeFrontAddress(const ServerAddress& server, const ProxySettings& proxy,
                            const Resolver& resolve, std::string* out);

}  // namespace tradebridge
