// The generated default skins next to the program: every bitmap the program
// loads exists in every skin, with the sizes the controls assume, and the
// skin files carry names, metrics and buy/sell colours that make sense.
#include <gtest/gtest.h>

#include <string>

#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// Works like TestProgramDirectory in the shared helpers: the executable's directory with its
// trailing backslash, or empty if the path has no backslash.
std::string ProgramDirectory() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string directory(path);
    return directory.substr(0, directory.find_last_of('\\') + 1);
}

// kFontSets is checked against the length of FontSetNames below, and the instantiation lists every
// pair of font set 0..1 and colour 0..1.
constexpr int kFontSets = 2;
constexpr int kSchemes = 2;

int Red(COLORREF c) {
    return GetRValue(c);
}
int Green(COLORREF c) {
    return GetGValue(c);
}
// The weights 3, 6 and 1 sum to 10, so the result runs from 0 for black to 2550 for white. The
// colour test uses 1280 as the dark/light line and 800 as the least contrast between text and row.
int Luminance(COLORREF c) {
    return GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c);
}

class DefaultSkin : public ::testing::TestWithParam<SkinChoice> {
  protected:
    void SetUp() override {
        const SkinChoice choice = GetParam();
        // found is Load's result. EveryBitmapExists expects it to equal total, the number of slots
        // ForEachSkinBitmap visits.
        found = skin.Load(ProgramDirectory(), choice);
        // Counting after Load gives the slot count for the skin being tested.
        ForEachSkinBitmap(skin.bitmaps, [&](const char*, Bitmap&) { ++total; });
    }
    Skin skin;
    int found = 0;
    int total = 0;
};

}  // namespace

TEST(DefaultSkins, TwoFontSetsWithDisplayNames) {
    const std::vector<std::wstring> names = FontSetNames(ProgramDirectory());
    // This is an ASSERT, so the indexing below never runs past a short list.
    ASSERT_EQ(names.size(), static_cast<size_t>(kFontSets));
    EXPECT_EQ(names[0], L"标准字体");
    EXPECT_EQ(names[1], L"大字体");
}

TEST_P(DefaultSkin, EveryBitmapExists) {
    EXPECT_FALSE(skin.settings.fontName.empty());
    ForEachSkinBitmap(skin.bitmaps, [&](const char* name, Bitmap& slot) {
        // Streaming the directory and slot name makes a failure name the missing bitmap.
        EXPECT_TRUE(slot) << skin.directory << name;
    });
    EXPECT_EQ(found, total);
}

TEST_P(DefaultSkin, BitmapSizesFitTheMetrics) {
    const SkinMetrics& m = skin.metrics;
    const SkinBitmaps& b = skin.bitmaps;
    const int d = m.scrollWidth;
    // Each of the 4 by 3 arrow bitmaps must be a square whose side is the scroll bar width d.
    for (int i = 0; i < 4; ++i) {
        for (int s = 0; s < 3; ++s) {
            const SIZE arrow = BitmapSize(b.scrollArrow[i][s].Get());
            EXPECT_EQ(arrow.cx, d);
            EXPECT_EQ(arrow.cy, d);
        }
    }
    // Track 0 must be d tall and track 1 d wide. The bar parts below follow the same split, index
    // 0 checked by height and index 1 by width.
    EXPECT_EQ(BitmapSize(b.scrollTrack[0].Get()).cy, d);
    EXPECT_EQ(BitmapSize(b.scrollTrack[1].Get()).cx, d);
    EXPECT_EQ(BitmapSize(b.scrollCorner.Get()).cx, d);
    for (int s = 0; s < 3; ++s) {
        for (const Bitmap* part : {&b.scrollBarLeft[0][s], &b.scrollBarMid[0][s],
                                   &b.scrollBarRight[0][s], &b.scrollBarGripe[0][s]}) {
            EXPECT_EQ(BitmapSize(part->Get()).cy, d);
        }
        for (const Bitmap* part : {&b.scrollBarLeft[1][s], &b.scrollBarMid[1][s],
                                   &b.scrollBarRight[1][s], &b.scrollBarGripe[1][s]}) {
            EXPECT_EQ(BitmapSize(part->Get()).cx, d);
        }
    }
    EXPECT_EQ(BitmapSize(b.topTab.Get()).cy, m.topTabHeight);
    // Every top tab item must fit in the tab strip's height and share topTabItem's height, so
    // items drawn side by side line up.
    for (const Bitmap* item : {&b.topTabItem, &b.topTabItemLeft, &b.topTabSelectedRight,
                               &b.topTabHot, &b.topTabHotLeft}) {
        EXPECT_LE(BitmapSize(item->Get()).cy, m.topTabHeight);
        EXPECT_EQ(BitmapSize(item->Get()).cy, BitmapSize(b.topTabItem.Get()).cy);
    }
    for (const Bitmap* tab :
         {&b.bottomTab, &b.bottomTabItem, &b.bottomTabSelected, &b.bottomTabHot}) {
        EXPECT_EQ(BitmapSize(tab->Get()).cy, m.bottomTabHeight);
    }
    EXPECT_EQ(BitmapSize(b.listHeader.Get()).cy, m.listRowHeightSmall);
    EXPECT_EQ(BitmapSize(b.listHeaderB.Get()).cy, m.listRowHeightSmall);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BitmapSize(b.rowSelected[i].Get()).cy, m.listRowHeight);
        EXPECT_EQ(BitmapSize(b.rowSelectedUnfocusedB[i].Get()).cy, m.listRowHeight);
    }
    // The status bar's bitmap sets the bottom bar's height: it holds the page
    // tabs and the connection icons.
    const int bar = BitmapSize(b.statusBar.Get()).cy;
    // The bar must be at least as tall as the bottom tabs. Each network icon must fit in it and
    // keep the width of its state-0 bitmap across the states.
    EXPECT_GE(bar, m.bottomTabHeight);
    for (int k = 0; k < 2; ++k) {
        for (int s = 0; s < 3; ++s) {
            EXPECT_LE(BitmapSize(b.network[k][s].Get()).cy, bar);
            EXPECT_EQ(BitmapSize(b.network[k][s].Get()).cx, BitmapSize(b.network[k][0].Get()).cx);
        }
    }
    // check[0][0] sets the reference: it must fit in a list row, every check must share its width,
    // and every radio its height.
    const SIZE check = BitmapSize(b.check[0][0].Get());
    EXPECT_LE(check.cy, m.listRowHeight);
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(BitmapSize(b.check[t][s].Get()).cx, check.cx);
            EXPECT_EQ(BitmapSize(b.radio[t][s].Get()).cy, check.cy);
        }
    }
    const int vWidth = BitmapSize(b.vButton[0].Get()).cx;
    const int hHeight = BitmapSize(b.hButton[0].Get()).cy;
    // Each of the 5 login button bitmaps must be exactly the size of the button1 rectangle.
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(BitmapSize(b.hButtonLeft[s].Get()).cy, hHeight);
        EXPECT_EQ(BitmapSize(b.hButtonRight[s].Get()).cy, hHeight);
        EXPECT_EQ(BitmapSize(b.vButtonTop[s].Get()).cx, vWidth);
        EXPECT_EQ(BitmapSize(b.vButtonBottom[s].Get()).cx, vWidth);
        const SIZE login = BitmapSize(b.loginButton[s].Get());
        const RECT& button = skin.settings.login.button1;
        EXPECT_EQ(login.cx, button.right - button.left);
        EXPECT_EQ(login.cy, button.bottom - button.top);
    }
    const SIZE login = BitmapSize(b.login.Get());
    const LoginLayout& l = skin.settings.login;
    // Only right and bottom are checked, so each layout rectangle must end inside the login
    // bitmap.
    for (const RECT* r : {&l.list1, &l.edit1, &l.edit2, &l.edit3, &l.button2, &l.static1}) {
        EXPECT_LE(r->right, login.cx);
        EXPECT_LE(r->bottom, login.cy);
    }
}

TEST_P(DefaultSkin, ColoursReadAsATradingTerminal) {
    // Each buy colour needs red more than 80 above green, and each sell colour the reverse; for
    // example RGB(220, 40, 40) passes as buy.
    const SkinColours& c = skin.colours;
    // Red for buying and profit, green for selling and loss.
    EXPECT_GT(Red(c.buy), Green(c.buy) + 80);
    EXPECT_GT(Green(c.sell), Red(c.sell) + 80);
    EXPECT_GT(Red(c.buyB), Green(c.buyB) + 80);
    EXPECT_GT(Green(c.sellB), Red(c.sellB) + 80);
    // Text stands out from the rows it is written on.
    for (COLORREF row : {c.listRow0, c.listRow1, c.listRow0B, c.listRow1B}) {
        EXPECT_GT(std::abs(Luminance(c.listText) - Luminance(row)), 800);
    }
    EXPECT_NE(c.statusBarText, c.statusBarTextWarning);
    // Colour 0 must be the dark scheme, with a background luminance below 1280, about half of
    // 2550; colour 1 must reach at least that.
    const bool dark = GetParam().colour == 0;
    EXPECT_EQ(Luminance(c.backGround) < 1280, dark);
}

INSTANTIATE_TEST_SUITE_P(AllSkins, DefaultSkin,
                         ::testing::Values(SkinChoice{0, 0}, SkinChoice{0, 1}, SkinChoice{1, 0},
                                           SkinChoice{1, 1}),
                         [](const ::testing::TestParamInfo<SkinChoice>& info) {
                             // For example {1, 0} becomes the test name suffix Set1Colour0.
                             return "Set" + std::to_string(info.param.fontSet) + "Colour" +
                                    std::to_string(info.param.colour);
                         });

TEST(DefaultSkins, LargeSetHasLargerLettering) {
    Skin normal;
    Skin large;
    normal.Load(ProgramDirectory(), SkinChoice{0, 0});
    large.Load(ProgramDirectory(), SkinChoice{1, 0});
    // With negative heights the larger lettering has the smaller number; for example -16 is less
    // than -12.
    EXPECT_LT(large.settings.fonts.text.height, normal.settings.fonts.text.height);  // negative
    EXPECT_GT(large.metrics.listRowHeight, normal.metrics.listRowHeight);
    EXPECT_GT(large.buyCharWidth, normal.buyCharWidth);
}
