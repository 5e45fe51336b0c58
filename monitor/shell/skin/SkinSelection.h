#pragma once
// Which skin is active: the font set and colour scheme chosen in "user.ini",
// with the fall-back to 0 / 0, and the display names of the font sets.
#include <string>
#include <vector>

struct SkinChoice {
    int fontSet = 0;
    int colour = 0;
};

constexpr int kMaxFontSets = 20;

// programDirectory ends with "\\" (".\\" in the program).
std::string SkinDirectory(const std::string& programDirectory, SkinChoice choice);
std::string SkinIniPath(const std::string& programDirectory, SkinChoice choice);
std::string UserIniPath(const std::string& programDirectory);

// [Param] LastFont / LastColor of "user.ini"; 0 / 0 when the chosen skin file
// has no display name.
SkinChoice SelectSkin(const std::string& programDirectory);

// [GENERAL] FONTNAME of colour 0 of the font set (empty: no such set).
std::wstring FontSetName(const std::string& programDirectory, int fontSet);
// The names of font sets 0, 1, ... up to the first without one.
std::vector<std::wstring> FontSetNames(const std::string& programDirectory);
