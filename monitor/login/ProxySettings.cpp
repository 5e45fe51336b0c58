/*
 * Reads and writes the [ProxyServer] keys of a profile file through the Windows profile API, and
 * works out which proxy page controls are enabled. Reading maps the stored UseProxy number onto
 * ProxyKind and falls back to defaults for missing keys. Saving writes the enum's numeric value
 * back, so a saved kind reads back as the same kind.
 */
#include "login/ProxySettings.h"

#include <windows.h>

#include <cstdlib>

#include "login/ServerGroups.h"

namespace {

constexpr char kSection[] = "ProxyServer";

void Write(const std::string& file, const char* key, const std::string& value) {
    WritePrivateProfileStringA(kSection, key, value.c_str(), file.c_str());
}

}  // namespace

ProxySettings ReadProxySettings(const std::string& file) {
    ProxySettings settings;
    // A missing or non-numeric UseProxy gives 0 from atoi, which means None; any other number,
    // such as "7", falls through to Http.
    const int use = std::atoi(ReadProfileText(file, kSection, "UseProxy", "0").c_str());
    settings.kind = use == 0   ? ProxyKind::None
                    : use == 1 ? ProxyKind::Socks5
                    : use == 2 ? ProxyKind::Socks4
                               : ProxyKind::Http;
    settings.address = ReadProfileText(file, kSection, "Address");
    settings.port = std::atoi(ReadProfileText(file, kSection, "Port", "1080").c_str());
    // Only the exact trimmed text "1" means a login is needed; a missing key defaults to "1".
    settings.needsLogin = ReadProfileText(file, kSection, "CertUser", "1") == "1";
    settings.userName = ReadProfileText(file, kSection, "UserName");
    settings.password = ReadProfileText(file, kSection, "Password");
    return settings;
}

void SaveProxySettings(const std::string& file, const ProxySettings& settings) {
    // The cast writes the enum's own value; for example, Socks4 writes "2", which
    // ReadProxySettings maps back to Socks4.
    Write(file, "UseProxy", std::to_string(static_cast<int>(settings.kind)));
    Write(file, "Address", settings.address);
    Write(file, "UserName", settings.userName);
    Write(file, "Password", settings.password);
    Write(file, "Port", std::to_string(settings.port));
    Write(file, "CertUser", settings.needsLogin ? "1" : "0");
}

// Example: useProxy true, Socks4, box checked gives the box cleared and disabled and the
// credentials disabled. With Socks5 instead, all three are true. With useProxy false and Socks5,
// the box stays checked but both it and the credentials are disabled.
ProxyControlsState ApplyProxyRules(bool useProxy, ProxyKind kind, bool loginBoxChecked) {
    ProxyControlsState state;
    state.detailsEnabled = useProxy;
    const bool socks4 = kind == ProxyKind::Socks4;
    state.loginBoxChecked = loginBoxChecked && !socks4;
    state.loginBoxEnabled = useProxy && !socks4;
    state.credentialsEnabled = useProxy && state.loginBoxChecked;
    return state;
}
