/*
 * Reads numbered server groups through a Profile. ReadServerGroups walks Group1, Group2 and onward
 * until the first empty name. For each group, ReadServers walks its trade keys (s) and quote keys
 * (q) the same way, parsing each value with ParseServerAddress and reading its disabled flag.
 */
#include "ServerList.h"

#include <cstdio>

#include "Text.h"

namespace tradebridge {

namespace {

// Groups and servers beyond these counts are not read (a file that never
// ends a list must not keep the reader busy).
constexpr int kMaxGroups = 256;
constexpr int kMaxServers = 64;

// The format holds one or two %d; Key("Group%d", 3) gives "Group3", and snprintf ignores the
// unused b.
std::string Key(const char* format, int a, int b = 0) {
    char key[64];
    std::snprintf(key, sizeof key, format, a, b);
    return key;
}

std::string Value(const Profile& profile, const std::string& section, const std::string& key) {
    return std::string(Trim(profile.Get(section, key)));
}

std::vector<ServerAddress> ReadServers(const Profile& profile, const std::string& section,
                                       int group, char kind) {
    std::vector<ServerAddress> servers;
    // For group 2, server 5 and kind 's', the key becomes "Group2s5" and its flag
    // "Group2s5disabled".
    const std::string address = std::string("Group%d") + kind + "%d";
    for (int number = 1; number <= kMaxServers; ++number) {
        const std::string text = Value(profile, section, Key(address.c_str(), group, number));
        // The first empty value ends the list; an unparsable one is only skipped.
        if (text.empty()) {
            break;
        }
        ServerAddress server;
        if (!ParseServerAddress(text, &server)) {
            continue;
        }
        const std::string disabled =
            Value(profile, section, Key((address + "disabled").c_str(), group, number));
        // A missing flag reads as 0, so the server counts as enabled.
        server.disabled = ParseInt(disabled, 0) != 0;
        servers.push_back(server);
    }
    return servers;
}

}  // namespace

bool ParseServerAddress(const std::string& text, ServerAddress* out) {
    const std::string_view value = Trim(text);
    constexpr std::string_view kScheme = "tcp://";
    if (value.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    const std::string_view rest = value.substr(kScheme.size());
    const size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const int port = ParseInt(rest.substr(colon + 1), 0);
    if (port < 1 || port > 65535) {
        return false;
    }
    out->host = std::string(rest.substr(0, colon));
    out->port = port;
    out->disabled = false;
    return true;
}

std::vector<ServerGroup> ReadServerGroups(const Profile& profile, const std::string& section) {
    std::vector<ServerGroup> groups;
    for (int group = 1; group <= kMaxGroups; ++group) {
        ServerGroup entry;
        entry.name = Value(profile, section, Key("Group%d", group));
        if (entry.name.empty()) {
            break;
        }
        entry.tradeServers = ReadServers(profile, section, group, 's');
        entry.quoteServers = ReadServers(profile, section, group, 'q');
        groups.push_back(entry);
    }
    return groups;
}

}  // namespace tradebridge
