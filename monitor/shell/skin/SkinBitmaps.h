#pragma once
// The bitmaps of a skin, loaded from its directory. A missing file leaves its
// handle null, and drawing a null bitmap draws nothing.
#include <windows.h>

#include <functional>
#include <string>

#include "shell/win/Gdi.h"

struct SkinBitmaps {
    Bitmap statusBar;
    Bitmap bottomTab, bottomTabItem, bottomTabSelected, bottomTabHot;
    Bitmap topTab;
    Bitmap topTabItem, topTabItemLeft, topTabItemRight;
    Bitmap topTabSelected, topTabSelectedLeft, topTabSelectedRight;
    Bitmap topTabHot, topTabHotLeft, topTabHotRight;
    Bitmap listHeader, listHeaderB;
    Bitmap rowSelected[3], rowSelectedUnfocused[3];
    Bitmap rowSelectedB[3], rowSelectedUnfocusedB[3];
    Bitmap scrollCorner;
    Bitmap scrollArrow[4][3];  // 0 left, 1 right, 2 up, 3 down
    Bitmap scrollTrack[2];     // 0 horizontal, 1 vertical
    Bitmap scrollBarLeft[2][3], scrollBarMid[2][3], scrollBarRight[2][3], scrollBarGripe[2][3];
    Bitmap spin[6];
    Bitmap comboButton[4];
    Bitmap check[2][4], radio[2][4];  // [ticked][normal, hot, pressed, disabled]
    Bitmap hButtonLeft[5], hButton[5], hButtonRight[5];
    Bitmap vButtonTop[5], vButton[5], vButtonBottom[5];
    Bitmap consignButton[5], popButton[5];
    Bitmap consignA;
    Bitmap login, loginButton[5];
    Bitmap network[2][3];  // [trading, quotes][connected, broken, -]

    // Loads every file from the directory (ending in "\\"); returns how many
    // were found.
    int Load(const std::string& directory);
};

// Every bitmap file name of a skin with its slot, in a fixed order.
void ForEachSkinBitmap(SkinBitmaps& bitmaps,
                       const std::function<void(const char* fileName, Bitmap& slot)>& visit);
