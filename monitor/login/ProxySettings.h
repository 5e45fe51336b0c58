#pragma once
// The proxy page of the network settings: the [ProxyServer] keys of the
// user-wide qoradmin.ini (read by the trade bridge at login) and the rules
// that enable the page's controls.
#include <string>

// UseProxy values as stored.
enum class ProxyKind { None = 0, Socks5 = 1, Socks4 = 2, Http = 3 };

struct ProxySettings {
    ProxyKind kind = ProxyKind::None;  // None: the box "使用代理服务器" is clear
    std::string address;
    int port = 1080;
    bool needsLogin = true;  // CertUser
    std::string userName;
    std::string password;
};

// Any non-zero UseProxy other than 1 and 2 reads as HTTP.
ProxySettings ReadProxySettings(const std::string& file);
void SaveProxySettings(const std::string& file, const ProxySettings& settings);

// What the page allows for the state of its boxes.
struct ProxyControlsState {
    bool detailsEnabled = false;      // kinds, address, port, the login box
    bool loginBoxEnabled = false;     // "代理需要身份验证"
    bool loginBoxChecked = false;     // after the rules (SOCKS 4 clears it)
    bool credentialsEnabled = false;  // user name and password
};

// useProxy: the first box; kind: the chosen option (ignored when !useProxy).
ProxyControlsState ApplyProxyRules(bool useProxy, ProxyKind kind, bool loginBoxChecked);
