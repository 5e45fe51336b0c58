/*
 * Reads one setting from an ini file with GetPrivateProfileStringA, giving an empty string when no
 * path is set, and builds the settings-file path from the current directory.
 */
#include "IniProfile.h"

#include <windows.h>

namespace tradebridge {

std::string IniProfile::Get(const std::string& section, const std::string& key) const {
    if (path_.empty()) {
        return std::string();
    }
    char value[1024];
    // The returned length excludes the terminating null, and a value longer than the buffer comes
    // back cut to 1023 characters.
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value,
                                                  sizeof value, path_.c_str());
    return std::string(value, length);
}

std::string ProgramFile(const char* name) {
    // A bare name would make the profile functions look in the Windows directory.
    char directory[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory) {
        return std::string(".\\") + name;
    }
    std::string path(directory, length);
    if (path.back() != '\\') {
        path.push_back('\\');
    }
    return path + name;
}

}  // namespace tradebridge
