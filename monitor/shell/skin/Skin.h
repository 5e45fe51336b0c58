#pragma once
// The drawing objects of the active skin: settings, fonts, brushes, bitmaps.
// They are owned here alone and released on every reload; windows borrow the
// handles while painting and never keep one across a reload (a reload
// rebuilds the windows of the page).
#include <windows.h>

#include <string>

#include "shell/skin/SkinBitmaps.h"
#include "shell/skin/SkinSelection.h"
#include "shell/skin/SkinSettings.h"
#include "shell/win/Gdi.h"

class Skin {
  public:
    Skin() = default;
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    // Releases every object of the previous load, then reads the settings of
    // the chosen skin and makes its objects. Returns the number of bitmaps found.
    int Load(const std::string& programDirectory, SkinChoice chosen);

    SkinChoice choice;
    std::string directory;  // ends with "\\"
    SkinSettings settings;
    const SkinMetrics& metrics = settings.metrics;
    const SkinColours& colours = settings.colours;

    Font text, textUnderline, boldText, textSmall, boldTextSmall;
    Font contractCombo, contractComboFixed, consignButtonText, consignButtonNumber;
    Font consignAText, consignABoldText, consignBText, consignBBoldText;
    Font fixedText;  // height -16, "宋体": funds, information and statement texts
    Brush backGroundBrush, editBrush;
    // The list rows' fills by parity (0 even, 1 odd): plain, and the sort
    // column's tints while it sorts descending (red) or ascending (green);
    // the quotes' rows (B).
    Brush listRowBrush[2], listRowRedBrush[2], listRowGreenBrush[2];
    Brush listRowBrushB[2];
    int buyCharWidth = 0;  // width of "买" in the Text font
    HCURSOR handCursor = nullptr;
    SkinBitmaps bitmaps;
};

// Makes a font as the skin does: given height, weight 700 or 400, italic and
// underline flags, default character set, swiss family.
HFONT CreateSkinFont(const FontSetting& font);

// The process-wide active skin.
const Skin& CurrentSkin();

// (Re)loads the active skin as chosen in "user.ini": KernelNotify 29 to the
// top window, selection, objects, bitmaps, the text library the first time,
// KernelNotify 30. A null top window (start-up) is told nothing.
void LoadSkin(HWND topWindow, const std::string& programDirectory = ".\\");

// Loads a given skin as the active one without notifications (galleries, tests).
void LoadSkinChoice(const std::string& programDirectory, SkinChoice choice);
