// The font-set submenu and its command.
#include "shell/skin/FontSetMenu.h"

#include <cstdio>
#include <vector>

#include "shell/skin/Skin.h"
#include "shell/skin/SkinSelection.h"

namespace {

// The menu and position of the item with the id, searched depth first.
bool FindItem(HMENU menu, UINT id, HMENU* owner, int* position) {
    // Each item's submenu is searched before the next item, so the first match in depth-first
    // order wins. Items whose info cannot be read are skipped.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, i, TRUE, &info)) {
            continue;
        }
        if (info.wID == id) {
            *owner = menu;
            *position = i;
            return true;
        }
        if (info.hSubMenu != nullptr && FindItem(info.hSubMenu, id, owner, position)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BuildFontSetMenu(HMENU menu, const std::string& programDirectory, int activeFontSet) {
    HMENU owner = nullptr;
    int position = 0;
    // A null menu or a missing item returns false before any submenu is created.
    if (menu == nullptr || !FindItem(menu, kFontSetMenuItem, &owner, &position)) {
        return false;
    }
    const std::vector<std::wstring> names = FontSetNames(programDirectory);
    if (names.empty()) {
        return false;
    }
    // The new submenu is filled completely before it is attached. Item ids are
    // kFirstFontSetCommand plus the index, so set 2 becomes 32995. Only the index equal to
    // activeFontSet is checked, so -1 checks none.
    HMENU submenu = CreatePopupMenu();
    for (size_t set = 0; set < names.size(); ++set) {
        const UINT flags = MF_STRING | (static_cast<int>(set) == activeFontSet ? MF_CHECKED : 0);
        AppendMenuW(submenu, flags, kFirstFontSetCommand + set, names[set].c_str());
    }
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    // The old submenu is read first so that it can be destroyed after the swap. If attaching
    // fails, the new one is destroyed and the old one stays in place.
    GetMenuItemInfoW(owner, position, TRUE, &info);
    HMENU previous = info.hSubMenu;
    info.hSubMenu = submenu;
    if (!SetMenuItemInfoW(owner, position, TRUE, &info)) {
        DestroyMenu(submenu);
        return false;
    }
    if (previous != nullptr) {
        DestroyMenu(previous);
    }
    return true;
}

bool ChooseFontSet(UINT command, HMENU menu, HWND topWindow, const std::string& programDirectory) {
    // Both bounds are unsigned, so a command below the first id fails the first test instead of
    // wrapping.
    if (command < kFirstFontSetCommand || command >= kFirstFontSetCommand + kMaxFontSets) {
        return false;
    }
    const int set = static_cast<int>(command - kFirstFontSetCommand);
    // A set without a name is refused before anything is written.
    if (FontSetName(programDirectory, set).empty()) {
        return false;
    }
    char value[16];
    snprintf(value, sizeof value, "%i", set);
    WritePrivateProfileStringA("Param", "LastFont", value, UserIniPath(programDirectory).c_str());
    // The same set chosen again still reloads: the page is rebuilt either way.
    LoadSkin(topWindow, programDirectory);
    // The check mark follows the font set the reload actually chose, not the command's index.
    BuildFontSetMenu(menu, programDirectory, CurrentSkin().choice.fontSet);
    return true;
}
