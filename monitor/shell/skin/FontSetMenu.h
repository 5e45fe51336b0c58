#pragma once
// The font-set submenu of the tools menu ("字体大小 (&F)", id 32992): one
// item per font set (32993 + set), the active one checked.
#include <windows.h>

#include <string>

constexpr UINT kFontSetMenuItem = 32992;
constexpr UINT kFirstFontSetCommand = 32993;

// (Re)attaches the submenu to the item kFontSetMenuItem found anywhere in the
// menu. Attaches nothing (and returns false) when font set 0 has no name.
bool BuildFontSetMenu(HMENU menu, const std::string& programDirectory, int activeFontSet);

// A command 32993 + set: when that set has a display name, writes
// [Param] LastFont into "user.ini", reloads the skin (telling the top window)
// and rebuilds the submenu. Returns whether the command was a font-set choice
// that was carried out.
bool ChooseFontSet(UINT command, HMENU menu, HWND topWindow,
                   const std::string& programDirectory = ".\\");
