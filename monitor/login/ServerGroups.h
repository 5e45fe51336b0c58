#pragma once
// The server groups of the program directory's qoradmin.ini, under the trade
// system's short name: Group%d names (from 1, ended by the first empty name),
// Group%ds%d trade servers and Group%dq%d quote servers as "tcp://host:port"
// (from 1, ended by the first empty value) with their ...disabled flags.
// Texts are in the program's code page (GBK).
#include <string>
#include <vector>

constexpr int kSpeedTestFailedMs = 2000;

struct ServerEntry {
    std::string host;
    int port = 0;
    bool disabled = false;
    int timeMs = 0;  // the last speed test's result
};

struct ServerGroupEntry {
    std::string name;
    std::vector<ServerEntry> tradeServers;
    std::vector<ServerEntry> quoteServers;
};

std::vector<ServerGroupEntry> ReadServerGroups(const std::string& file, const std::string& section);

// Writes the groups numbered from 1 in list order; a group without any usable
// server (address given, port above 0) is left out so that the numbers stay
// consecutive for the reader.
void SaveServerGroups(const std::string& file, const std::string& section,
                      const std::vector<ServerGroupEntry>& groups);

// "tcp://host:port" split into host and port; false when the form is wrong.
bool SplitServerAddress(const std::string& text, std::string* host, int* port);

// A profile value trimmed of leading and trailing blanks and control characters.
std::string ReadProfileText(const std::string& file, const std::string& section,
                            const std::string& key, const char* fallback = "");
