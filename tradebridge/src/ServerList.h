// The server groups of the program directory's settings file: under the
// trade system's section, Group%d names the groups (numbered from 1, ended by
// the first empty name), Group%ds%d their trade servers as "tcp://host:port"
// and Group%ds%ddisabled = 1 switches one off; quote servers likewise under q.
#pragma once

#include <string>
#include <vector>

#include "Profile.h"

namespace tradebridge {

struct ServerAddress {
    std::string host;
    int port = 0;
    bool disabled = false;
};

struct ServerGroup {
    std::string name;
    std::vector<ServerAddress> tradeServers;
    std::vector<ServerAddress> quoteServers;
};

// Values are trimmed of blanks and control characters; a server value that is
// not "tcp://host:port" with a port in 1..65535 is skipped (the list goes on).
std::vector<ServerGroup> ReadServerGroups(const Profile& profile, const std::string& section);

// "tcp://host:port" split; false when the form is wrong.
bool ParseServerAddress(const std::string& text, ServerAddress* out);

}  // namespace tradebridge
