// Selection of the active skin from "user.ini".
#include "shell/skin/SkinSelection.h"

#include <windows.h>

#include <cstdio>

#include "kernel/GbkWide.h"
#include "shell/skin/SkinSettings.h"

namespace {

// Reads [GENERAL] FONTNAME with a 64-byte buffer. A missing file or key gives an empty string,
// which the callers take to mean that no such skin exists. The value is converted from GBK and cut
// to 15 wide characters, the same cut that ReadSkinSettings makes.
std::wstring DisplayName(const std::string& iniPath) {
    char name[64] = {};
    GetPrivateProfileStringA("GENERAL", "FONTNAME", "", name, sizeof name, iniPath.c_str());
    std::wstring wide = WideFromGbk(name);
    if (wide.size() > 15) {
        wide.resize(15);  // at most 15 characters
    }
    return wide;
}

}  // namespace

std::string SkinDirectory(const std::string& programDirectory, SkinChoice choice) {
    char part[48];
    // With ".\\", fontSet 2 and colour 1, this gives ".\\skin\\2\\1\\". Each int takes at most 11
    // characters, so the part fits in 48 bytes.
    snprintf(part, sizeof part, "skin\\%i\\%i\\", choice.fontSet, choice.colour);
    return programDirectory + part;
}

std::string SkinIniPath(const std::string& programDirectory, SkinChoice choice) {
    return SkinDirectory(programDirectory, choice) + "skin.ini";
}

std::string UserIniPath(const std::string& programDirectory) {
    return programDirectory + "user.ini";
}

SkinChoice SelectSkin(const std::string& programDirectory) {
    const std::string user = UserIniPath(programDirectory);
    SkinChoice choice;
    choice.fontSet = ReadSkinInt(user, "Param", "LastFont", 0);
    choice.colour = ReadSkinInt(user, "Param", "LastColor", 0);
    // If either value is negative or the chosen skin.ini has no display name, both values reset to
    // 0. For example, LastFont 3 with LastColor 7, when skin\3\7\skin.ini lacks FONTNAME, becomes
    // 0 / 0 and not 3 / 0.
    if (choice.fontSet < 0 || choice.colour < 0 ||
        DisplayName(SkinIniPath(programDirectory, choice)).empty()) {
        choice = SkinChoice{};
    }
    return choice;
}

std::wstring FontSetName(const std::string& programDirectory, int fontSet) {
    // Colour 0 stands for the whole font set when naming it.
    return DisplayName(SkinIniPath(programDirectory, SkinChoice{fontSet, 0}));
}

std::vector<std::wstring> FontSetNames(const std::string& programDirectory) {
    std::vector<std::wstring> names;
    // Stops at the first set without a name, so a gap hides every later set. A missing set 0 gives
    // an empty list, and there are never more than kMaxFontSets (20) names.
    for (int set = 0; set < kMaxFontSets; ++set) {
        std::wstring name = FontSetName(programDirectory, set);
        if (name.empty()) {
            break;
        }
        names.push_back(name);
    }
    return names;
}
