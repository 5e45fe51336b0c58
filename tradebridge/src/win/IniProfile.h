// Settings read with the platform's private-profile functions.
#pragma once

#include <string>

#include "Profile.h"

namespace tradebridge {

class IniProfile : public Profile {
  public:
    explicit IniProfile(std::string path) : path_(std::move(path)) {}
    std::string Get(const std::string& section, const std::string& key) const override;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A setting of the user's file, with the program directory's file as default.
class LayeredProfile : public Profile {
  public:
    LayeredProfile(const Profile& user, const Profile& program) : user_(user), program_(program) {}
    std::string Get(const std::string& section, const std::string& key) const override {
        std::string value = user_.Get(section, key);
        return value.empty() ? program_.Get(section, key) : value;
    }

  private:
    const Profile& user_;
    const Profile& program_;
};

// "<current directory>\name": the program directory's settings file.
std::string ProgramFile(const char* name);

}  // namespace tradebridge
