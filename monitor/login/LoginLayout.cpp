/*
 * Turns the skin file's [Login] entries into the login dialog's rectangles. Each key's text is
 * read as x,y,width,height, and a key that is absent or does not parse takes that element's
 * built-in default.
 */
#include "login/LoginLayout.h"

#include <cstdio>

#include "login/ServerGroups.h"

namespace {

RECT Read(const std::string& file, const char* key, const char* fallback) {
    // The default is parsed first so it also serves as the fallback when the skin's text does not
    // parse. With no skin file named, the profile is never read.
    const RECT defaults = ParseLayoutRect(fallback, RECT{});
    if (file.empty()) {
        return defaults;
    }
    return ParseLayoutRect(ReadProfileText(file, "Login", key, fallback), defaults);
}

}  // namespace

RECT ParseLayoutRect(const std::string& text, const RECT& fallback) {
    int x = 0, y = 0, width = 0, height = 0;
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &x, &y, &width, &height) != 4) {
        return fallback;
    }
    // For example "10,20,30,40" becomes left 10, top 20, right 40, bottom 60.
    return RECT{x, y, x + width, y + height};
}

LoginLayout ReadLoginLayout(const std::string& skinFile) {
    LoginLayout layout;
    layout.verify = Read(skinFile, "Verify", "459,359,88,30");
    layout.softkb = Read(skinFile, "softkb", "522,288,56,21");
    layout.combo1 = Read(skinFile, "Combo1", "340,330,103,21");
    layout.list1 = Read(skinFile, "List1", "36,245,225,144");
    layout.sysLink1 = Read(skinFile, "SysLink1", "234,364,50,14");
    layout.edit1 = Read(skinFile, "Edit1", "342,247,234,17");
    layout.edit2 = Read(skinFile, "Edit2", "342,290,234,17");
    layout.edit3 = Read(skinFile, "Edit3", "460,332,91,17");
    layout.check1 = Read(skinFile, "Check1", "343,368,95,15");
    layout.static1 = Read(skinFile, "Static1", "34,422,400,14");
    layout.button1 = Read(skinFile, "Button1", "458,417,74,25");
    layout.button2 = Read(skinFile, "Button2", "545,417,74,25");
    return layout;
}
