/*
 * Turns the [ProxyServer] settings into ProxySettings and builds each front address from them.
 * ReadProxySettings trims the values and maps UseProxy to a kind. MakeFrontAddress checks the
 * proxy and resolves names through the caller's Resolver wherever IsDottedAddress finds no dotted
 * address. It then assembles the address string.
 */
#include "Proxy.h"

#include "Text.h"

namespace tradebridge {

namespace {

constexpr const char* kSection = "ProxyServer";
// The library keeps 15 characters of user and password and 63 of a host.
constexpr size_t kMaxCredential = 15;
constexpr size_t kMaxHost = 63;

std::string Value(const Profile& profile, const char* key) {
    return std::string(Trim(profile.Get(kSection, key)));
}

}  // namespace

ProxySettings ReadProxySettings(const Profile& profile) {
    ProxySettings proxy;
    // A missing or unparsable UseProxy reads as 0, meaning no proxy; any value outside 0 to 2,
    // negatives included, selects HTTP.
    switch (ParseInt(Value(profile, "UseProxy"), 0)) {
        case 0:
            proxy.kind = ProxyKind::kNone;
            break;
        case 1:
            proxy.kind = ProxyKind::kSocks5;
            break;
        case 2:
            proxy.kind = ProxyKind::kSocks4;
            break;
        default:
            proxy.kind = ProxyKind::kHttp;
            break;
    }
    proxy.host = Value(profile, "Address");
    const std::string port = Value(profile, "Port");
    // A non-numeric port reads as 0, which MakeFrontAddress refuses as a bad proxy host.
    proxy.port = port.empty() ? 1080 : ParseInt(port, 0);
    const std::string certUser = Value(profile, "CertUser");
    // An empty CertUser counts as on, and only a numeric zero turns it off. SOCKS4 never reads
    // credentials, so its user and password stay empty.
    const bool authenticate = certUser.empty() || ParseInt(certUser, 0) != 0;
    if (authenticate && proxy.kind != ProxyKind::kSocks4) {
        // Passwords are kept as typed: no trimming beyond the line's own blanks.
        proxy.user = Value(profile, "UserName");
        proxy.password = profile.Get(kSection, "Password");
    }
    return proxy;
}

bool IsDottedAddress(const std::string& text) {
    int parts = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t dot = text.find('.', pos);
        if (dot == std::string::npos) {
            dot = text.size();
        }
        const std::string part = text.substr(pos, dot - pos);
        if (part.empty() || part.size() > 3 || !IsDigits(part) || ParseInt(part, 256) > 255) {
            return false;
        }
        ++parts;
        pos = dot + 1;
    }
    return parts == 4;
}

FrontError MakeFrontAddress(const ServerAddress& server, const ProxySettings& proxy,
                            const Resolver& resolve, std::string* out) {
    if (proxy.kind == ProxyKind::kNone) {
        *out = "tcp://" + server.host + ":" + std::to_string(server.port);
        return FrontError::kNone;
    }
    if (proxy.host.empty() || proxy.port < 1 || proxy.port > 65535) {
        return FrontError::kBadProxyHost;
    }
    // The address is cut at ':' after the user and at '@' after the password.
    if (proxy.user.size() > kMaxCredential || proxy.password.size() > kMaxCredential ||
        proxy.user.find_first_of(":@/") != std::string::npos ||
        proxy.password.find('@') != std::string::npos) {
        return FrontError::kBadCredentials;
    }
    std::string proxyHost = proxy.host;
    if (!IsDottedAddress(proxyHost)) {
        // An empty Resolver counts as a failed resolution.
        proxyHost = resolve ? resolve(proxyHost) : std::string();
        if (proxyHost.empty()) {
            return FrontError::kUnresolved;
        }
    }
    std::string host = server.host;
    if (proxy.kind == ProxyKind::kSocks4 && !IsDottedAddress(host)) {
        host = resolve ? resolve(host) : std::string();  // SOCKS4 carries no names
        if (host.empty()) {
            return FrontError::kUnresolved;
        }
    }
    if (host.size() > kMaxHost) {
        return FrontError::kUnresolved;
    }
    const char* scheme = proxy.kind == ProxyKind::kSocks5   ? "socks5://"
                         : proxy.kind == ProxyKind::kSocks4 ? "socks4://"
                                                            : "http://";
    *out = std::string(scheme) + host + ":" + std::to_string(server.port) + "/" + proxy.user + ":" +
           proxy.password + "@" + proxyHost + ":" + std::to_string(proxy.port);
    return FrontError::kNone;
}

}  // namespace tradebridge
