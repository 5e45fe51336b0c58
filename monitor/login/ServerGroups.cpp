/*
 * Parses and writes the numbered server-group keys of one profile section. Reading walks Group1,
 * Group2, ... until an empty name, and for each group walks its s and q server keys until an empty
 * value. Saving renumbers groups and servers from 1 and drops unusable entries. It writes an empty
 * value after each list, so a reader stops there even if the file held longer lists before.
 * ReadProfileText trims every value, so padding never reaches SplitServerAddress.
 */
#include "login/ServerGroups.h"

#include <windows.h>

#include <cstdlib>

namespace {

constexpr char kUnnamedGroup[] = "\xCE\xB4\xC3\xFC\xC3\xFB";  // "未命名" in GBK

bool IsBlankOrControl(char c) {
    // Every byte up to the space (0x20) counts as blank. The unsigned cast keeps bytes above 0x7F,
    // such as GBK lead bytes, from being trimmed as negative chars.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlankOrControl(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlankOrControl(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Key(3) gives "Group3", and Key(3, "s", 2, "disabled") gives "Group3s2disabled". A server number
// of 0 leaves only the group name key.
std::string Key(int group, const char* kind = "", int server = 0, const char* suffix = "") {
    std::string key = "Group" + std::to_string(group);
    if (server > 0) {
        key += kind + std::to_string(server) + suffix;
    }
    return key;
}

std::vector<ServerEntry> ReadServers(const std::string& file, const std::string& section, int group,
                                     const char* kind) {
    std::vector<ServerEntry> servers;
    for (int number = 1;; ++number) {
        const std::string value = ReadProfileText(file, section, Key(group, kind, number));
        // An empty value, including a missing key, ends the list; higher numbers are never read.
        if (value.empty()) {
            break;
        }
        ServerEntry entry;
        if (!SplitServerAddress(value, &entry.host, &entry.port)) {
            continue;  // a damaged value does not end the list
        }
        // Only "1" disables a server; a missing flag reads as "0".
        entry.disabled =
            ReadProfileText(file, section, Key(group, kind, number, "disabled"), "0") == "1";
        servers.push_back(entry);
    }
    return servers;
}

bool IsUsable(const ServerEntry& server) {
    return !server.host.empty() && server.port > 0;
}

void Write(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value) {
    WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

// Writes the usable servers from 1 and an empty value after them; returns how
// many were written.
int WriteServers(const std::string& file, const std::string& section, int group, const char* kind,
                 const std::vector<ServerEntry>& servers) {
    int number = 0;
    for (const ServerEntry& server : servers) {
        if (!IsUsable(server)) {
            continue;
        }
        // Numbering only the written entries closes gaps; for example, servers [ok, no host, ok]
        // are written as numbers 1 and 2.
        ++number;
        Write(file, section, Key(group, kind, number),
              "tcp://" + server.host + ":" + std::to_string(server.port));
        Write(file, section, Key(group, kind, number, "disabled"), server.disabled ? "1" : "0");
    }
    return number;
}

}  // namespace

std::string ReadProfileText(const std::string& file, const std::string& section,
                            const std::string& key, const char* fallback) {
    // GetPrivateProfileStringA cuts longer values to fit the buffer, so at most 1023 characters
    // come back before trimming.
    char value[1024] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback, value, sizeof value,
                             file.c_str());
    return Trimmed(value);
}

bool SplitServerAddress(const std::string& text, std::string* host, int* port) {
    const std::string prefix = "tcp://";
    if (text.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon < prefix.size()) {
        return false;
    }
    *host = text.substr(prefix.size(), colon - prefix.size());
    *port = std::atoi(text.c_str() + colon + 1);
    // A non-numeric or missing port still succeeds with port 0 from atoi; only an empty host fails
    // here, and IsUsable drops port 0 on save.
    return !host->empty();
}

std::vector<ServerGroupEntry> ReadServerGroups(const std::string& file,
                                               const std::string& section) {
    std::vector<ServerGroupEntry> groups;
    for (int number = 1;; ++number) {
        ServerGroupEntry group;
        // With no server number, Key gives the plain GroupN name key.
        group.name = ReadProfileText(file, section, Key(number));
        if (group.name.empty()) {
            break;
        }
        group.tradeServers = ReadServers(file, section, number, "s");
        group.quoteServers = ReadServers(file, section, number, "q");
        groups.push_back(group);
    }
    return groups;
}

void SaveServerGroups(const std::string& file, const std::string& section,
                      const std::vector<ServerGroupEntry>& groups) {
    int number = 0;
    for (const ServerGroupEntry& group : groups) {
        // next is tentative: the group's servers are written under it before it is known whether
        // the group is kept.
        const int next = number + 1;
        const int trade = WriteServers(file, section, next, "s", group.tradeServers);
        const int quote = WriteServers(file, section, next, "q", group.quoteServers);
        if (trade + quote == 0) {
            continue;  // nothing written under this number; the next group takes it
        }
        number = next;
        // Example: groups A (2 trade, 0 quote), B (none) and C (1 trade, 1 quote). A becomes
        // Group1, with Group1s3 and Group1q1 emptied. B is skipped, and C becomes Group2.
        Write(file, section, Key(number), group.name.empty() ? kUnnamedGroup : group.name);
        Write(file, section, Key(number, "s", trade + 1), "");
        Write(file, section, Key(number, "q", quote + 1), "");
    }
    // The empty name after the last kept group ends ReadServerGroups' loop; when no group is kept,
    // this empties Group1.
    Write(file, section, Key(number + 1), "");
}
