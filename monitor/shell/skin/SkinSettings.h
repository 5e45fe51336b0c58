#pragma once
// The keys of a skin's "skin.ini" with their defaults: metrics, colours, fonts
// and the layout keys of the login dialog. A plain unit: reading needs no
// window, only the private-profile functions.
#include <windows.h>

#include <string>

// A font value "%i,%i,%i,%i,%s": height (negative = character height),
// bold, italic, underline, face name.
struct FontSetting {
    int height = -12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    wchar_t face[LF_FACESIZE] = L"宋体";
};

// Parses a font value (GBK bytes); false leaves *font unchanged.
bool ParseFontSetting(const char* value, FontSetting* font);

// Integer, colour and "%i,%i,%i,%i" rectangle keys of any section; a missing
// key or a value that is not a number gives the default.
int ReadSkinInt(const std::string& iniPath, const char* section, const char* key, int fallback);
COLORREF ReadSkinColour(const std::string& iniPath, const char* section, const char* key,
                        COLORREF fallback);
// The value is x, y, width, height; the result is a rectangle (right = x + width).
RECT ReadSkinRect(const std::string& iniPath, const char* section, const char* key,
                  const char* fallback);
FontSetting ReadSkinFont(const std::string& iniPath, const char* section, const char* key,
                         const char* fallback);

struct SkinMetrics {
    int listRowHeight = 23;
    int listRowHeightSmall = 23;
    int scrollWidth = 15;
    int bottomTabHeight = 23;
    int topTabHeight = 27;
};

constexpr COLORREF kSkinWhite = 16777215;

struct SkinColours {
    COLORREF splitter = 0;
    COLORREF subWndBorder = kSkinWhite;
    COLORREF subWndBorderInner = 0;
    COLORREF activeSubWndBorder = 0;
    COLORREF backGround = kSkinWhite;
    COLORREF listBorder = 0;
    COLORREF listText = 0;
    COLORREF listTextBlue = 0;
    COLORREF listRow0 = kSkinWhite;
    COLORREF listRow1 = kSkinWhite;
    COLORREF listRow0Red = kSkinWhite;
    COLORREF listRow1Red = kSkinWhite;
    COLORREF listRow0Green = kSkinWhite;
    COLORREF listRow1Green = kSkinWhite;
    COLORREF headerCol = 0;
    COLORREF headerText = 0;
    COLORREF listBgB = kSkinWhite;
    COLORREF listTextB = 0;
    COLORREF listTextBlueB = 0;
    COLORREF listRow0B = kSkinWhite;
    COLORREF listRow1B = kSkinWhite;
    COLORREF listRow0RedB = kSkinWhite;
    COLORREF listRow1RedB = kSkinWhite;
    COLORREF listRow0GreenB = kSkinWhite;
    COLORREF listRow1GreenB = kSkinWhite;
    COLORREF headerColB = 0;
    COLORREF headerTextB = 0;
    COLORREF bottomTabCol = 0;
    COLORREF bottomTabText = 0;
    COLORREF bottomTabTextSelected = 0;
    COLORREF bottomTabTextHot = 0;
    COLORREF topTabText = 0;
    COLORREF statusBarCol = 0;
    COLORREF statusBarText = 0;
    COLORREF statusBarTextWarning = 0;
    COLORREF buttonText = 0;
    COLORREF buttonTextDisabled = 0;
    COLORREF consignButtonCol[5] = {};
    COLORREF editBorder = 0;
    COLORREF edit = kSkinWhite;
    COLORREF open = 0;
    COLORREF close = 0;
    COLORREF closeToday = 0;
    COLORREF buy = 0;
    COLORREF sell = 0;
    COLORREF buyB = 0;
    COLORREF sellB = 0;
    COLORREF buyLightB = 0;
    COLORREF sellLightB = 0;
    COLORREF flashBackGround = kSkinWhite;
    COLORREF flashText = 0;
    COLORREF menuSideBarDark = 0;
    COLORREF menuSideBarLight = 0;
};

struct SkinFonts {
    FontSetting text;
    FontSetting boldText;
    FontSetting textSmall;
    FontSetting boldTextSmall;
    FontSetting contractCombo;
    FontSetting contractComboFixed;
    FontSetting consignButtonText;
    FontSetting consignButtonNumber;
    FontSetting consignAText;
    FontSetting consignABoldText;
    FontSetting consignBText;
    FontSetting consignBBoldText;
};

// Section [Login]: the message colour and the rectangles of the login dialog.
struct LoginLayout {
    COLORREF msgColor = 0;
    RECT verify = {};
    RECT softkb = {};
    RECT combo1 = {};
    RECT list1 = {};
    RECT sysLink1 = {};
    RECT edit1 = {};
    RECT edit2 = {};
    RECT edit3 = {};
    RECT check1 = {};
    RECT static1 = {};
    RECT button1 = {};
    RECT button2 = {};
};

struct ConsignColours {
    COLORREF volumeColor = 0;
    COLORREF textColor = 0;  // panel A
    COLORREF grid = 0;       // panel B
};

struct SkinSettings {
    std::wstring fontName;  // [GENERAL] FONTNAME, the font set's display name
    SkinMetrics metrics;
    SkinColours colours;
    SkinFonts fonts;
    LoginLayout login;
    ConsignColours consignA;
    ConsignColours consignB;
};

// Reads every key of the file; a missing file gives every default.
SkinSettings ReadSkinSettings(const std::string& iniPath);
