// Reading of "skin.ini": every key with its default.
#include "shell/skin/SkinSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/GbkWide.h"
#include "shell/skin/SkinValues.h"

namespace {

// Values are read with a 64-byte buffer.
constexpr DWORD kValueBuffer = 64;

// The buffer is cleared first, so a failed read also leaves it empty. An empty value is treated
// like an absent key, and callers then use their default. GetPrivateProfileStringA cuts longer
// values to size - 1 bytes and terminates them.
bool ReadValue(const std::string& iniPath, const char* section, const char* key, char* buffer,
               DWORD size) {
    buffer[0] = '\0';
    GetPrivateProfileStringA(section, key, "", buffer, size, iniPath.c_str());
    return buffer[0] != '\0';
}

// Pairs a key with a pointer to a SkinColours member, so one loop reads every colour. The member's
// current value serves as the default.
struct ColourKey {
    const char* key;
    COLORREF SkinColours::*member;
};

// The defaults are those of SkinColours.
const ColourKey kColourKeys[] = {
    {"Splitter", &SkinColours::splitter},
    {"SubWndBorder", &SkinColours::subWndBorder},
    {"SubWndBorderInner", &SkinColours::subWndBorderInner},
    {"ActiveSubWndBorder", &SkinColours::activeSubWndBorder},
    {"BackGround", &SkinColours::backGround},
    {"ListBorder", &SkinColours::listBorder},
    {"ListText", &SkinColours::listText},
    {"ListTextBlue", &SkinColours::listTextBlue},
    {"ListRow0", &SkinColours::listRow0},
    {"ListRow1", &SkinColours::listRow1},
    {"ListRow0Red", &SkinColours::listRow0Red},
    {"ListRow1Red", &SkinColours::listRow1Red},
    {"ListRow0Green", &SkinColours::listRow0Green},
    {"ListRow1Green", &SkinColours::listRow1Green},
    {"HeaderCol", &SkinColours::headerCol},
    {"HeaderText", &SkinColours::headerText},
    {"ListBG_B", &SkinColours::listBgB},
    {"ListText_B", &SkinColours::listTextB},
    {"ListTextBlue_B", &SkinColours::listTextBlueB},
    {"ListRow0_B", &SkinColours::listRow0B},
    {"ListRow1_B", &SkinColours::listRow1B},
    {"ListRow0Red_B", &SkinColours::listRow0RedB},
    {"ListRow1Red_B", &SkinColours::listRow1RedB},
    {"ListRow0Green_B", &SkinColours::listRow0GreenB},
    {"ListRow1Green_B", &SkinColours::listRow1GreenB},
    {"HeaderCol_B", &SkinColours::headerColB},
    {"HeaderText_B", &SkinColours::headerTextB},
    {"BottomTabCol", &SkinColours::bottomTabCol},
    {"BottomTabText", &SkinColours::bottomTabText},
    {"BottomTabTextSelected", &SkinColours::bottomTabTextSelected},
    {"BottomTabTextHot", &SkinColours::bottomTabTextHot},
    {"TopTabText", &SkinColours::topTabText},
    {"StatusBarCol", &SkinColours::statusBarCol},
    {"StatusBarText", &SkinColours::statusBarText},
    {"StatusBarTextWarning", &SkinColours::statusBarTextWarning},
    {"ButtonText", &SkinColours::buttonText},
    {"ButtonTextDisabled", &SkinColours::buttonTextDisabled},
    {"EditBorder", &SkinColours::editBorder},
    {"Edit", &SkinColours::edit},
    {"Open", &SkinColours::open},
    {"Close", &SkinColours::close},
    {"CloseToday", &SkinColours::closeToday},
    {"Buy", &SkinColours::buy},
    {"Sell", &SkinColours::sell},
    {"Buy_B", &SkinColours::buyB},
    {"Sell_B", &SkinColours::sellB},
    {"BuyLight_B", &SkinColours::buyLightB},
    {"SellLight_B", &SkinColours::sellLightB},
    {"FlashBackGround ", &SkinColours::flashBackGround},  // the key ends in a blank
    {"FlashText", &SkinColours::flashText},
    {"MenuSideBarDark", &SkinColours::menuSideBarDark},
    {"MenuSideBarLight", &SkinColours::menuSideBarLight},
};

// "宋体" in GBK, as the values of the file are.
#define SONGTI_GBK "\xcb\xce\xcc\xe5"

// The section differs per font (FONT, ConsignA, ConsignB). The fallback is font-value text, parsed
// exactly like a value from the file.
struct FontKey {
    const char* section;
    const char* key;
    const char* fallback;
    FontSetting SkinFonts::*member;
};

// A fallback is parsed whenever the key is missing or invalid. For example, "-12,1,0,0,..." gives
// height -12, bold true, italic and underline false.
const FontKey kFontKeys[] = {
    {"FONT", "Text", "-12,0,0,0," SONGTI_GBK, &SkinFonts::text},
    {"FONT", "BoldText", "-12,1,0,0," SONGTI_GBK, &SkinFonts::boldText},
    {"FONT", "TextSmall", "-12,0,0,0," SONGTI_GBK, &SkinFonts::textSmall},
    {"FONT", "BoldTextSmall", "-12,1,0,0," SONGTI_GBK, &SkinFonts::boldTextSmall},
    {"FONT", "ContractCombo", "-12,1,0,0," SONGTI_GBK, &SkinFonts::contractCombo},
    {"FONT", "ContractComboFixed", "-14,0,0,0," SONGTI_GBK, &SkinFonts::contractComboFixed},
    {"FONT", "ConsignButtonText", "-12,1,0,0," SONGTI_GBK, &SkinFonts::consignButtonText},
    {"FONT", "ConsignButtonNumber", "-12,1,0,0," SONGTI_GBK, &SkinFonts::consignButtonNumber},
    {"ConsignA", "TextFont", "-12,0,0,0," SONGTI_GBK, &SkinFonts::consignAText},
    {"ConsignA", "BoldTextFont", "-12,1,0,0," SONGTI_GBK, &SkinFonts::consignABoldText},
    {"ConsignB", "TextFont", "-12,0,0,0," SONGTI_GBK, &SkinFonts::consignBText},
    {"ConsignB", "BoldTextFont", "-12,1,0,0," SONGTI_GBK, &SkinFonts::consignBBoldText},
};

// The fallback is "x,y,width,height" text, parsed the same way as the file's value.
struct RectKey {
    const char* key;
    const char* fallback;
    RECT LoginLayout::*member;
};

// For example, Verify's fallback "459,359,88,30" becomes left 459, top 359, right 547, bottom 389.
const RectKey kLoginKeys[] = {
    {"Verify", "459,359,88,30", &LoginLayout::verify},
    {"softkb", "522,288,56,21", &LoginLayout::softkb},
    {"Combo1", "340,330,103,21", &LoginLayout::combo1},
    {"List1", "36,245,225,144", &LoginLayout::list1},
    {"SysLink1", "234,364,50,14", &LoginLayout::sysLink1},
    {"Edit1", "342,247,234,17", &LoginLayout::edit1},
    {"Edit2", "342,290,234,17", &LoginLayout::edit2},
    {"Edit3", "460,332,91,17", &LoginLayout::edit3},
    {"Check1", "343,368,95,15", &LoginLayout::check1},
    {"Static1", "34,422,400,14", &LoginLayout::static1},
    {"Button1", "458,417,74,25", &LoginLayout::button1},
    {"Button2", "545,417,74,25", &LoginLayout::button2},
};

// Converts the edges of a SkinBox to a RECT. On failure *rect is not written, so the caller's
// value stays.
bool ParseRect(const char* text, RECT* rect) {
    SkinBox box;
    if (!ParseSkinBox(text, &box)) {
        return false;
    }
    *rect = RECT{box.left, box.top, box.right, box.bottom};
    return true;
}

}  // namespace

// The result is built in a local copy and written to *font only at the end. Every failure
// therefore leaves the caller's value intact, which lets ReadSkinFont retry with its fallback on
// the same variable.
bool ParseFontSetting(const char* value, FontSetting* font) {
    SkinFontValue parts;
    if (!ParseSkinFontValue(value, &parts)) {
        return false;
    }
    FontSetting parsed;
    parsed.height = parts.height;
    parsed.bold = parts.bold;
    parsed.italic = parts.italic;
    parsed.underline = parts.underline;
    // The face is the rest of the value (face names may hold blanks), in GBK;
    // one of 64 characters or more is refused.
    const std::wstring face = WideFromGbk(parts.face);
    // An empty face after conversion also fails.
    if (face.empty() || face.size() >= LF_FACESIZE * 2) {
        return false;
    }
    // wcsncpy does not terminate when the source is longer than the count. Without the next line,
    // a face of 32 or more characters would be left unterminated; with it, such a face is cut to
    // 31 characters.
    wcsncpy(parsed.face, face.c_str(), LF_FACESIZE - 1);
    parsed.face[LF_FACESIZE - 1] = L'\0';
    *font = parsed;
    return true;
}

// Decimal only, with any trailing text ignored: "23px" reads as 23 and "0x10" as 0. A value with
// no leading digit, such as "abc", gives the fallback.
int ReadSkinInt(const std::string& iniPath, const char* section, const char* key, int fallback) {
    char buffer[kValueBuffer];
    long long value = 0;
    if (!ReadValue(iniPath, section, key, buffer, kValueBuffer) ||
        !ParseSkinDecimal(buffer, &value)) {
        return fallback;
    }
    return static_cast<int>(value);
}

// The value is a decimal 0x00BBGGRR. For example, "255" is pure red, and "16777216" is masked to
// 0. A negative number gives the fallback.
COLORREF ReadSkinColour(const std::string& iniPath, const char* section, const char* key,
                        COLORREF fallback) {
    char buffer[kValueBuffer];
    uint32_t colour = 0;
    if (!ReadValue(iniPath, section, key, buffer, kValueBuffer) ||
        !ParseSkinColour(buffer, &colour)) {
        return fallback;
    }
    return static_cast<COLORREF>(colour);
}

// If the file's value fails, the fallback text is parsed into the same RECT. If that fails too,
// the rectangle stays all zero.
RECT ReadSkinRect(const std::string& iniPath, const char* section, const char* key,
                  const char* fallback) {
    char buffer[kValueBuffer];
    RECT rect = {};
    if (ReadValue(iniPath, section, key, buffer, kValueBuffer) && ParseRect(buffer, &rect)) {
        return rect;
    }
    ParseRect(fallback, &rect);
    return rect;
}

// If both the file's value and the fallback fail, FontSetting's own initialisers remain (-12, not
// bold, not italic, not underlined).
FontSetting ReadSkinFont(const std::string& iniPath, const char* section, const char* key,
                         const char* fallback) {
    char buffer[kValueBuffer];
    FontSetting font;
    if (ReadValue(iniPath, section, key, buffer, kValueBuffer) && ParseFontSetting(buffer, &font)) {
        return font;
    }
    ParseFontSetting(fallback, &font);
    return font;
}

// Every read passes the member's current value as its default, so the initialisers in SkinMetrics,
// SkinColours and LoginLayout are the defaults. Against a missing file every read fails, so all of
// them survive.
SkinSettings ReadSkinSettings(const std::string& iniPath) {
    SkinSettings settings;
    char name[kValueBuffer];
    if (ReadValue(iniPath, "GENERAL", "FONTNAME", name, kValueBuffer)) {
        settings.fontName = WideFromGbk(name);
        // Kept in step with DisplayName in SkinSelection, so the same file gives the same name in
        // both places.
        if (settings.fontName.size() > 15) {
            settings.fontName.resize(15);  // display names are at most 15 characters
        }
    }

    SkinMetrics& m = settings.metrics;
    m.listRowHeight = ReadSkinInt(iniPath, "UI", "ListRowHeight", m.listRowHeight);
    m.listRowHeightSmall = ReadSkinInt(iniPath, "UI", "ListRowHeightSmall", m.listRowHeightSmall);
    m.scrollWidth = ReadSkinInt(iniPath, "UI", "ScrollWidth", m.scrollWidth);
    m.bottomTabHeight = ReadSkinInt(iniPath, "UI", "BottomTabHeight", m.bottomTabHeight);
    m.topTabHeight = ReadSkinInt(iniPath, "UI", "TopTabHeight", m.topTabHeight);

    SkinColours& c = settings.colours;
    for (const ColourKey& key : kColourKeys) {
        c.*key.member = ReadSkinColour(iniPath, "COLOR", key.key, c.*key.member);
    }
    // Keys ConsignButtonCol0 to ConsignButtonCol4; their defaults come from the zero-initialised
    // array.
    for (int i = 0; i < 5; ++i) {
        char key[32];
        snprintf(key, sizeof key, "ConsignButtonCol%i", i);
        c.consignButtonCol[i] = ReadSkinColour(iniPath, "COLOR", key, c.consignButtonCol[i]);
    }

    // Fonts take their defaults from the table's fallback text, not from the current member.
    for (const FontKey& key : kFontKeys) {
        settings.fonts.*key.member = ReadSkinFont(iniPath, key.section, key.key, key.fallback);
    }

    LoginLayout& login = settings.login;
    login.msgColor = ReadSkinColour(iniPath, "Login", "MsgColor", login.msgColor);
    // Unlike msgColor, the rectangles fall back to the table's text, not to the struct's zero
    // RECTs.
    for (const RectKey& key : kLoginKeys) {
        login.*key.member = ReadSkinRect(iniPath, "Login", key.key, key.fallback);
    }

    // A literal 0 is the default here. ConsignA's grid and ConsignB's textColor are never read, so
    // they stay 0.
    settings.consignA.volumeColor = ReadSkinColour(iniPath, "ConsignA", "VolumeColor", 0);
    settings.consignA.textColor = ReadSkinColour(iniPath, "ConsignA", "TextColor", 0);
    settings.consignB.volumeColor = ReadSkinColour(iniPath, "ConsignB", "VolumeColor", 0);
    settings.consignB.grid = ReadSkinColour(iniPath, "ConsignB", "Grid", 0);
    return settings;
}
