// Read access to an INI settings file (the platform's private-profile
// functions on Windows, a plain reader in tests).
#pragma once

#include <string>

namespace tradebridge {

class Profile {
  public:
    virtual ~Profile() = default;
    // The value of key in section; empty when either is missing.
    virtual std::string Get(const std::string& section, const std::string& key) const = 0;
};

}  // namespace tradebridge
