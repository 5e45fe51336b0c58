// Reading "skin.ini" without a window: every key with its default, colours,
// the font format, the login layout, the selection in "user.ini".
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "KernelTestSupport.h"
#include "shell/skin/SkinSelection.h"
#include "shell/skin/SkinSettings.h"

namespace {

// GBK bytes of the face names used below.
#define GBK_HEITI "\xba\xda\xcc\xe5"
#define GBK_SONGTI "\xcb\xce\xcc\xe5"
#define GBK_NORMAL_LETTERS "\xb1\xea\xd7\xbc\xd7\xd6\xcc\xe5"  // "标准字体"

// Ties a key to its member and default, so one table drives both the defaults check and the read
// check. 16777215 is 0xFFFFFF, white, and 0 is black.
struct ColourCase {
    const char* key;
    COLORREF SkinColours::*member;
    COLORREF fallback;
};

// Every colour key of [COLOR] as the file spells it, with its default.
const ColourCase kColourCases[] = {
    {"Splitter", &SkinColours::splitter, 0},
    {"SubWndBorder", &SkinColours::subWndBorder, 16777215},
    {"SubWndBorderInner", &SkinColours::subWndBorderInner, 0},
    {"ActiveSubWndBorder", &SkinColours::activeSubWndBorder, 0},
    {"BackGround", &SkinColours::backGround, 16777215},
    {"ListBorder", &SkinColours::listBorder, 0},
    {"ListText", &SkinColours::listText, 0},
    {"ListTextBlue", &SkinColours::listTextBlue, 0},
    {"ListRow0", &SkinColours::listRow0, 16777215},
    {"ListRow1", &SkinColours::listRow1, 16777215},
    {"ListRow0Red", &SkinColours::listRow0Red, 16777215},
    {"ListRow1Red", &SkinColours::listRow1Red, 16777215},
    {"ListRow0Green", &SkinColours::listRow0Green, 16777215},
    {"ListRow1Green", &SkinColours::listRow1Green, 16777215},
    {"HeaderCol", &SkinColours::headerCol, 0},
    {"HeaderText", &SkinColours::headerText, 0},
    {"ListBG_B", &SkinColours::listBgB, 16777215},
    {"ListText_B", &SkinColours::listTextB, 0},
    {"ListTextBlue_B", &SkinColours::listTextBlueB, 0},
    {"ListRow0_B", &SkinColours::listRow0B, 16777215},
    {"ListRow1_B", &SkinColours::listRow1B, 16777215},
    {"ListRow0Red_B", &SkinColours::listRow0RedB, 16777215},
    {"ListRow1Red_B", &SkinColours::listRow1RedB, 16777215},
    {"ListRow0Green_B", &SkinColours::listRow0GreenB, 16777215},
    {"ListRow1Green_B", &SkinColours::listRow1GreenB, 16777215},
    {"HeaderCol_B", &SkinColours::headerColB, 0},
    {"HeaderText_B", &SkinColours::headerTextB, 0},
    {"BottomTabCol", &SkinColours::bottomTabCol, 0},
    {"BottomTabText", &SkinColours::bottomTabText, 0},
    {"BottomTabTextSelected", &SkinColours::bottomTabTextSelected, 0},
    {"BottomTabTextHot", &SkinColours::bottomTabTextHot, 0},
    {"TopTabText", &SkinColours::topTabText, 0},
    {"StatusBarCol", &SkinColours::statusBarCol, 0},
    {"StatusBarText", &SkinColours::statusBarText, 0},
    {"StatusBarTextWarning", &SkinColours::statusBarTextWarning, 0},
    {"ButtonText", &SkinColours::buttonText, 0},
    {"ButtonTextDisabled", &SkinColours::buttonTextDisabled, 0},
    {"EditBorder", &SkinColours::editBorder, 0},
    {"Edit", &SkinColours::edit, 16777215},
    {"Open", &SkinColours::open, 0},
    {"Close", &SkinColours::close, 0},
    {"CloseToday", &SkinColours::closeToday, 0},
    {"Buy", &SkinColours::buy, 0},
    {"Sell", &SkinColours::sell, 0},
    {"Buy_B", &SkinColours::buyB, 0},
    {"Sell_B", &SkinColours::sellB, 0},
    {"BuyLight_B", &SkinColours::buyLightB, 0},
    {"SellLight_B", &SkinColours::sellLightB, 0},
    {"FlashBackGround ", &SkinColours::flashBackGround, 16777215},
    {"FlashText", &SkinColours::flashText, 0},
    {"MenuSideBarDark", &SkinColours::menuSideBarDark, 0},
    {"MenuSideBarLight", &SkinColours::menuSideBarLight, 0},
};

// The section is needed because the ConsignA and ConsignB fonts live in their own sections under
// the keys TextFont and BoldTextFont. height and bold are the defaults.
struct FontCase {
    const char* section;
    const char* key;
    FontSetting SkinFonts::*member;
    int height;
    bool bold;
};

// Every default height is -12 except ContractComboFixed at -14. Bold defaults follow the table's
// last column.
const FontCase kFontCases[] = {
    {"FONT", "Text", &SkinFonts::text, -12, false},
    {"FONT", "BoldText", &SkinFonts::boldText, -12, true},
    {"FONT", "TextSmall", &SkinFonts::textSmall, -12, false},
    {"FONT", "BoldTextSmall", &SkinFonts::boldTextSmall, -12, true},
    {"FONT", "ContractCombo", &SkinFonts::contractCombo, -12, true},
    {"FONT", "ContractComboFixed", &SkinFonts::contractComboFixed, -14, false},
    {"FONT", "ConsignButtonText", &SkinFonts::consignButtonText, -12, true},
    {"FONT", "ConsignButtonNumber", &SkinFonts::consignButtonNumber, -12, true},
    {"ConsignA", "TextFont", &SkinFonts::consignAText, -12, false},
    {"ConsignA", "BoldTextFont", &SkinFonts::consignABoldText, -12, true},
    {"ConsignB", "TextFont", &SkinFonts::consignBText, -12, false},
    {"ConsignB", "BoldTextFont", &SkinFonts::consignBBoldText, -12, true},
};

struct RectCase {
    const char* key;
    RECT LoginLayout::*member;
    RECT fallback;  // left, top, right, bottom
};

// Defaults are kept as edges, while the file gives left, top, width and height: Verify's 459,359
// with width 88 and height 30 ends at 547,389.
const RectCase kLoginCases[] = {
    {"Verify", &LoginLayout::verify, {459, 359, 547, 389}},
    {"softkb", &LoginLayout::softkb, {522, 288, 578, 309}},
    {"Combo1", &LoginLayout::combo1, {340, 330, 443, 351}},
    {"List1", &LoginLayout::list1, {36, 245, 261, 389}},
    {"SysLink1", &LoginLayout::sysLink1, {234, 364, 284, 378}},
    {"Edit1", &LoginLayout::edit1, {342, 247, 576, 264}},
    {"Edit2", &LoginLayout::edit2, {342, 290, 576, 307}},
    {"Edit3", &LoginLayout::edit3, {460, 332, 551, 349}},
    {"Check1", &LoginLayout::check1, {343, 368, 438, 383}},
    {"Static1", &LoginLayout::static1, {34, 422, 434, 436}},
    {"Button1", &LoginLayout::button1, {458, 417, 532, 442}},
    {"Button2", &LoginLayout::button2, {545, 417, 619, 442}},
};

// RECT has no equality operator.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Walks every table plus the five ConsignButtonCol colours, the login message colour and the
// consign colours. Each font must also default to no italic, no underline and the same face.
void ExpectAllDefaults(const SkinSettings& s) {
    EXPECT_TRUE(s.fontName.empty());
    EXPECT_EQ(s.metrics.listRowHeight, 23);
    EXPECT_EQ(s.metrics.listRowHeightSmall, 23);
    EXPECT_EQ(s.metrics.scrollWidth, 15);
    EXPECT_EQ(s.metrics.bottomTabHeight, 23);
    EXPECT_EQ(s.metrics.topTabHeight, 27);
    for (const ColourCase& c : kColourCases) {
        EXPECT_EQ(s.colours.*c.member, c.fallback) << c.key;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.colours.consignButtonCol[i], 0u) << i;
    }
    for (const FontCase& c : kFontCases) {
        const FontSetting& f = s.fonts.*c.member;
        EXPECT_EQ(f.height, c.height) << c.key;
        EXPECT_EQ(f.bold, c.bold) << c.key;
        EXPECT_FALSE(f.italic) << c.key;
        EXPECT_FALSE(f.underline) << c.key;
        EXPECT_STREQ(f.face, L"宋体") << c.key;
    }
    EXPECT_EQ(s.login.msgColor, 0u);
    for (const RectCase& c : kLoginCases) {
        EXPECT_TRUE(SameRect(s.login.*c.member, c.fallback)) << c.key;
    }
    EXPECT_EQ(s.consignA.volumeColor, 0u);
    EXPECT_EQ(s.consignA.textColor, 0u);
    EXPECT_EQ(s.consignB.volumeColor, 0u);
    EXPECT_EQ(s.consignB.grid, 0u);
}

}  // namespace

TEST(SkinSettings, MissingFileGivesEveryDefault) {
    ScratchDir dir;
    // A path inside a directory that does not exist, so the file cannot be opened.
    ExpectAllDefaults(ReadSkinSettings(dir.File("nothing\\skin.ini")));
}

TEST(SkinSettings, NonNumbersAndEmptyValuesGiveDefaults) {
    ScratchDir dir;
    // Each value is malformed in its own way: a word, an empty value, a negative colour, a font
    // with two fields, a font with an empty face, a rectangle with three numbers. Every one falls
    // back to its default.
    WriteTextFile(dir.File("skin.ini"),
                  "[UI]\r\nListRowHeight=abc\r\nScrollWidth=\r\n"
                  "[COLOR]\r\nBackGround=white\r\nEdit=-5\r\n"
                  "[FONT]\r\nText=big\r\nBoldText=-12,1\r\nTextSmall=-12,0,0,0,\r\n"
                  "[Login]\r\nEdit1=1,2,3\r\n");
    ExpectAllDefaults(ReadSkinSettings(dir.File("skin.ini")));
}

TEST(SkinSettings, EveryKeyIsRead) {
    ScratchDir dir;
    std::string ini = "[GENERAL]\r\nFONTNAME=" GBK_NORMAL_LETTERS "\r\n";
    ini +=
        "[UI]\r\nListRowHeight=21\r\nListRowHeightSmall=22\r\nScrollWidth=13\r\n"
        "BottomTabHeight=25\r\nTopTabHeight=29\r\n[COLOR]\r\n";
    // Colours get distinct values 100, 101, and so on in table order, so a key read into the wrong
    // member shows up.
    COLORREF value = 100;
    for (const ColourCase& c : kColourCases) {
        ini += std::string(c.key) + "=" + std::to_string(value++) + "\r\n";
    }
    for (int i = 0; i < 5; ++i) {
        ini += "ConsignButtonCol" + std::to_string(i) + "=" + std::to_string(900 + i) + "\r\n";
    }
    ini += "[FONT]\r\n";
    std::string consignA = "[ConsignA]\r\nVolumeColor=31\r\nTextColor=32\r\n";
    std::string consignB = "[ConsignB]\r\nVolumeColor=33\r\nGrid=34\r\n";
    int height = -20;
    for (const FontCase& c : kFontCases) {
        std::string line =
            std::string(c.key) + "=" + std::to_string(height--) + ",1,0,1," + GBK_HEITI + "\r\n";
        if (std::string(c.section) == "FONT") {
            ini += line;
        } else if (std::string(c.section) == "ConsignA") {
            consignA += line;
        } else {
            consignB += line;
        }
    }
    ini += consignA + consignB + "[Login]\r\nMsgColor=255\r\n";
    int x = 1;
    for (const RectCase& c : kLoginCases) {
        // x,2,30,4 is read as left, top, width, height, so the first case, Verify, expects {1, 2,
        // 31, 6}.
        ini += std::string(c.key) + "=" + std::to_string(x) + ",2,30,4\r\n";
        ++x;
    }
    WriteTextFile(dir.File("skin.ini"), ini);

    const SkinSettings s = ReadSkinSettings(dir.File("skin.ini"));
    EXPECT_EQ(s.fontName, L"标准字体");
    EXPECT_EQ(s.metrics.listRowHeight, 21);
    EXPECT_EQ(s.metrics.listRowHeightSmall, 22);
    EXPECT_EQ(s.metrics.scrollWidth, 13);
    EXPECT_EQ(s.metrics.bottomTabHeight, 25);
    EXPECT_EQ(s.metrics.topTabHeight, 29);
    value = 100;
    for (const ColourCase& c : kColourCases) {
        EXPECT_EQ(s.colours.*c.member, value++) << c.key;
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.colours.consignButtonCol[i], static_cast<COLORREF>(900 + i));
    }
    height = -20;
    for (const FontCase& c : kFontCases) {
        const FontSetting& f = s.fonts.*c.member;
        EXPECT_EQ(f.height, height--) << c.key;
        EXPECT_TRUE(f.bold) << c.key;
        EXPECT_TRUE(f.underline) << c.key;
        EXPECT_STREQ(f.face, L"黑体") << c.key;
    }
    EXPECT_EQ(s.login.msgColor, 255u);
    x = 1;
    for (const RectCase& c : kLoginCases) {
        EXPECT_TRUE(SameRect(s.login.*c.member, RECT{x, 2, x + 30, 6})) << c.key;
        ++x;
    }
    EXPECT_EQ(s.consignA.volumeColor, 31u);
    EXPECT_EQ(s.consignA.textColor, 32u);
    EXPECT_EQ(s.consignB.volumeColor, 33u);
    EXPECT_EQ(s.consignB.grid, 34u);
}

// A rectangle whose right or bottom edge falls outside the int range is no
// rectangle: the default is used. In range, "%i" reads hex and octal too.
TEST(SkinSettings, RectanglesBeyondTheIntRangeGiveTheDefault) {
    ScratchDir dir;
    // Verify: 2147483647 + 1 overflows the right edge. Edit1: -2147483648 + (-1) overflows the
    // bottom edge. Button1: the first number does not fit an int. All three fall back to the
    // defaults.
    WriteTextFile(dir.File("skin.ini"),
                  "[Login]\r\nVerify=2147483647,0,1,0\r\nEdit1=1,-2147483648,0,-1\r\n"
                  "Button1=99999999999,0,1,1\r\nCheck1=0x10,010,5,5\r\n"
                  "Button2=-2147483648,0,2147483647,0\r\n");
    const SkinSettings s = ReadSkinSettings(dir.File("skin.ini"));
    EXPECT_TRUE(SameRect(s.login.verify, RECT{459, 359, 459 + 88, 359 + 30}));
    EXPECT_TRUE(SameRect(s.login.edit1, RECT{342, 247, 342 + 234, 247 + 17}));
    EXPECT_TRUE(SameRect(s.login.button1, RECT{458, 417, 458 + 74, 417 + 25}));
    // 0x10 is read as hex 16 and 010 as octal 8, giving right 16+5 = 21 and bottom 8+5 = 13.
    EXPECT_TRUE(SameRect(s.login.check1, RECT{16, 8, 21, 13}));
    // INT_MIN + INT_MAX = -1 stays in range, so this rectangle is accepted.
    EXPECT_TRUE(SameRect(s.login.button2, RECT{INT_MIN, 0, -1, 0}));
}

TEST(SkinSettings, DecimalColoursAreRedGreenBlue) {
    ScratchDir dir;
    WriteTextFile(dir.File("skin.ini"),
                  "[COLOR]\r\nBuy=255\r\nSell=65280\r\nListText=16711680\r\n");
    // COLORREF keeps red in its low byte: 255 is red, 65280 (0xFF00) is green, 16711680 (0xFF0000)
    // is blue.
    const SkinSettings s = ReadSkinSettings(dir.File("skin.ini"));
    EXPECT_EQ(s.colours.buy, RGB(255, 0, 0));
    EXPECT_EQ(s.colours.sell, RGB(0, 255, 0));
    EXPECT_EQ(s.colours.listText, RGB(0, 0, 255));
}

TEST(SkinFontFormat, Cases) {
    struct Case {
        const char* value;
        bool parsed;
        int height;
        bool bold, italic, underline;
        const wchar_t* face;
    };
    // Any nonzero flag counts as set (7 gives bold), and a positive height is kept. An empty face,
    // fewer than five fields, a non-numeric height and an empty string all fail.
    const Case cases[] = {
        {"-14,1,1,0," GBK_HEITI, true, -14, true, true, false, L"黑体"},
        {"-12,0,0,1," GBK_SONGTI, true, -12, false, false, true, L"宋体"},
        {"16,7,0,0,Microsoft YaHei", true, 16, true, false, false, L"Microsoft YaHei"},
        {"-12,0,0,0,", false, 0, false, false, false, nullptr},
        {"-12,0,0", false, 0, false, false, false, nullptr},
        {"x,0,0,0,Arial", false, 0, false, false, false, nullptr},
        {"", false, 0, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        FontSetting font;
        // 99 serves as a marker, to show that a failed parse leaves the font untouched.
        font.height = 99;
        EXPECT_EQ(ParseFontSetting(c.value, &font), c.parsed) << c.value;
        if (!c.parsed) {
            EXPECT_EQ(font.height, 99) << c.value;  // unchanged
            continue;
        }
        EXPECT_EQ(font.height, c.height) << c.value;
        EXPECT_EQ(font.bold, c.bold) << c.value;
        EXPECT_EQ(font.italic, c.italic) << c.value;
        EXPECT_EQ(font.underline, c.underline) << c.value;
        EXPECT_STREQ(font.face, c.face) << c.value;
    }
}

namespace {

// A program directory with font sets whose colour-0 files carry the names.
struct SkinTree {
    ScratchDir dir;
    // Builds skin\<set>\<colour>\skin.ini under the scratch directory, with the name as the
    // FONTNAME value.
    void AddSet(int set, int colour, const char* gbkName) {
        const std::string path =
            dir.Path() + "skin\\" + std::to_string(set) + "\\" + std::to_string(colour);
        CreateDirectoryA((dir.Path() + "skin").c_str(), nullptr);
        CreateDirectoryA((dir.Path() + "skin\\" + std::to_string(set)).c_str(), nullptr);
        CreateDirectoryA(path.c_str(), nullptr);
        WriteTextFile(path + "\\skin.ini",
                      std::string("[GENERAL]\r\nFONTNAME=") + gbkName + "\r\n");
    }
    // Rewrites user.ini on each call; a nullptr leaves that key out of the file.
    void Choose(const char* lastFont, const char* lastColor) {
        std::string ini = "[Param]\r\n";
        if (lastFont != nullptr) {
            ini += std::string("LastFont=") + lastFont + "\r\n";
        }
        if (lastColor != nullptr) {
            ini += std::string("LastColor=") + lastColor + "\r\n";
        }
        WriteTextFile(dir.File("user.ini"), ini);
    }
};

}  // namespace

TEST(SkinSelectionTest, ChoiceAndFallBacks) {
    SkinTree tree;
    tree.AddSet(0, 0, "Normal");
    tree.AddSet(0, 1, "Normal dark");
    tree.AddSet(1, 0, "Large");
    tree.AddSet(1, 1, "Large dark");
    struct Case {
        const char* lastFont;
        const char* lastColor;
        int fontSet, colour;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, 0},                                          // no settings: 0 / 0
        {"1", "1", 1, 1},         {"1", nullptr, 1, 0}, {"3", "0", 0, 0},  // no such font set
        {"1", "4", 0, 0},                                                  // no such colour scheme
        {"-1", "0", 0, 0},        {"abc", "1", 0, 1},  // not a number: the default 0
    };
    // A choice is kept only when that set and colour exist in the tree: "1","4" drops back to 0/0
    // in both parts, while "abc","1" keeps colour 1 because set 0 has it.
    for (const Case& c : cases) {
        tree.Choose(c.lastFont, c.lastColor);
        const SkinChoice choice = SelectSkin(tree.dir.Path());
        EXPECT_EQ(choice.fontSet, c.fontSet) << (c.lastFont ? c.lastFont : "-");
        EXPECT_EQ(choice.colour, c.colour) << (c.lastColor ? c.lastColor : "-");
    }
}

TEST(SkinSelectionTest, FontSetNamesStopAtTheFirstGap) {
    SkinTree tree;
    tree.AddSet(0, 0, GBK_NORMAL_LETTERS);
    tree.AddSet(1, 0, "Large");
    tree.AddSet(3, 0, "Beyond the gap");
    tree.AddSet(2, 1, "Colour 1 only");  // set 2 has no colour 0: no name
    // Set 2 has no colour-0 file, so it has no name. The list stops there, and set 3 is never
    // reached.
    const std::vector<std::wstring> names = FontSetNames(tree.dir.Path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], L"标准字体");
    EXPECT_EQ(names[1], L"Large");
    // The name of a set comes only from its colour-0 file, so asking for set 2 by number also
    // gives an empty name.
    EXPECT_TRUE(FontSetName(tree.dir.Path(), 2).empty());
}

TEST(SkinSelectionTest, DisplayNameIsCutAt15Characters) {
    SkinTree tree;
    tree.AddSet(0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 26 letters are cut to their first 15.
    EXPECT_EQ(FontSetName(tree.dir.Path(), 0), L"ABCDEFGHIJKLMNO");
}
