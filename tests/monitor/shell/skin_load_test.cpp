// Loading the active skin: the objects made, KernelNotify 29 and 30 around a
// reload, missing bitmaps, the font-set submenu and its command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "model/MessageSink.h"
#include "shell/skin/FontSetMenu.h"
#include "shell/skin/GlyphText.h"
#include "shell/skin/Skin.h"
#include "shell/win/Wnd.h"

namespace {

// Creates root\skin\<set>\<colour> one level at a time, because CreateDirectoryA makes only the
// last part of a path. A level that already exists makes its call fail, which is ignored. root
// must end in a separator, as ScratchDir::Path() evidently does.
void MakeSkinFile(const std::string& root, int set, int colour, const std::string& content) {
    CreateDirectoryA((root + "skin").c_str(), nullptr);
    CreateDirectoryA((root + "skin\\" + std::to_string(set)).c_str(), nullptr);
    const std::string dir = root + "skin\\" + std::to_string(set) + "\\" + std::to_string(colour);
    CreateDirectoryA(dir.c_str(), nullptr);
    WriteTextFile(dir + "\\skin.ini", content);
}

// A top window that records the KernelNotify codes and what the active skin
// was when each arrived.
class NotifyRecorder : public Wnd {
  public:
    // code is the low word of wParam; fontSet is the current skin's font set at the moment the
    // notification arrived.
    struct Seen {
        int code;
        int fontSet;
    };
    std::vector<Seen> seen;

  protected:
    // Reading CurrentSkin() during each notification shows whether it came before or after the
    // skin was replaced.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == kKernelNotifyMessage) {
            seen.push_back({LOWORD(wParam), CurrentSkin().choice.fontSet});
            *result = 0;
            return true;
        }
        return Wnd::OnMessage(message, wParam, lParam, result);
    }
};

// If the handle is not a font, GetObjectW fails and the zeroed LOGFONTW comes back, so the value
// checks fail.
LOGFONTW FontOf(HFONT font) {
    LOGFONTW info = {};
    GetObjectW(font, sizeof info, &info);
    return info;
}

}  // namespace

TEST(SkinLoad, MakesFontsBrushesAndDerivedObjects) {
    ScratchDir dir;
    MakeSkinFile(dir.Path(), 0, 0,
                 "[GENERAL]\r\nFONTNAME=A\r\n[COLOR]\r\nBackGround=255\r\nEdit=65280\r\n"
                 "[FONT]\r\nText=-14,1,1,0,\xba\xda\xcc\xe5\r\n");
    // Loads set 0, colour 0 directly, without consulting user.ini.
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
    const Skin& skin = CurrentSkin();
    const LOGFONTW text = FontOf(skin.text.Get());
    // The Text line's fields are height -14, bold flag 1 (giving FW_BOLD), italic flag 1,
    // underline flag 0, then the GBK face name.
    EXPECT_EQ(text.lfHeight, -14);
    EXPECT_EQ(text.lfWeight, FW_BOLD);
    EXPECT_TRUE(text.lfItalic);
    EXPECT_FALSE(text.lfUnderline);
    EXPECT_STREQ(text.lfFaceName, L"黑体");
    // The family sits in the high four bits of lfPitchAndFamily.
    EXPECT_EQ(text.lfPitchAndFamily & 0xF0, FF_SWISS);
    const LOGFONTW underlined = FontOf(skin.textUnderline.Get());
    EXPECT_TRUE(underlined.lfUnderline);
    EXPECT_EQ(underlined.lfHeight, -14);
    const LOGFONTW fixed = FontOf(skin.fixedText.Get());
    // The fixed font does not come from the Text line: it is -16 high, normal weight, with a face
    // of its own.
    EXPECT_EQ(fixed.lfHeight, -16);
    EXPECT_EQ(fixed.lfWeight, FW_NORMAL);
    EXPECT_STREQ(fixed.lfFaceName, L"宋体");
    LOGBRUSH brush = {};
    GetObjectW(skin.backGroundBrush.Get(), sizeof brush, &brush);
    // COLORREF keeps red in its low byte, so 255 gives red and 65280 (0xFF00) gives green.
    EXPECT_EQ(brush.lbColor, RGB(255, 0, 0));
    GetObjectW(skin.editBrush.Get(), sizeof brush, &brush);
    EXPECT_EQ(brush.lbColor, RGB(0, 255, 0));
    EXPECT_GT(skin.buyCharWidth, 0);
    EXPECT_NE(skin.handCursor, nullptr);
    // No bitmap in the directory: every slot stays empty.
    EXPECT_EQ(skin.bitmaps.statusBar.Get(), nullptr);
    EXPECT_EQ(skin.bitmaps.network[1][1].Get(), nullptr);
}

TEST(SkinLoad, ReloadReleasesThePreviousObjects) {
    ScratchDir dir;
    MakeSkinFile(dir.Path(), 0, 0, "[GENERAL]\r\nFONTNAME=A\r\n");
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
    HFONT oldFont = CurrentSkin().text.Get();
    HBRUSH oldBrush = CurrentSkin().backGroundBrush.Get();
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
    // A released handle is invalid, unless GDI gave its number to a new
    // object of this skin.
    const Skin& skin = CurrentSkin();
    LOGFONTW info = {};
    // GDI may hand a freed handle value to a new object, so the old handle counts as released
    // either if it now belongs to the new skin or if GetObjectW fails on it.
    const bool fontReused = oldFont == skin.text.Get() || oldFont == skin.textUnderline.Get() ||
                            oldFont == skin.boldText.Get() || oldFont == skin.fixedText.Get();
    EXPECT_TRUE(fontReused || GetObjectW(oldFont, sizeof info, &info) == 0);
    LOGBRUSH brush = {};
    const bool brushReused =
        oldBrush == skin.backGroundBrush.Get() || oldBrush == skin.editBrush.Get();
    EXPECT_TRUE(brushReused || GetObjectW(oldBrush, sizeof brush, &brush) == 0);
}

TEST(SkinLoad, MissingFileLoadsDefaultsAndNoBitmaps) {
    ScratchDir dir;
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
    const Skin& skin = CurrentSkin();
    // With no skin.ini the row height defaults to 23 and the background to 16777215 (0xFFFFFF,
    // white).
    EXPECT_EQ(skin.metrics.listRowHeight, 23);
    EXPECT_EQ(skin.colours.backGround, 16777215u);
    EXPECT_STREQ(FontOf(skin.text.Get()).lfFaceName, L"宋体");
    int loaded = 0;
    // ForEachSkinBitmap takes the slots by non-const reference; the const_cast is only used to
    // count non-empty slots.
    ForEachSkinBitmap(const_cast<SkinBitmaps&>(skin.bitmaps),
                      [&](const char*, Bitmap& slot) { loaded += slot ? 1 : 0; });
    EXPECT_EQ(loaded, 0);
}

TEST(SkinLoad, NotifiesTheTopWindowAroundTheReload) {
    ScratchDir dir;
    MakeSkinFile(dir.Path(), 0, 0, "[GENERAL]\r\nFONTNAME=A\r\n");
    MakeSkinFile(dir.Path(), 1, 0, "[GENERAL]\r\nFONTNAME=B\r\n");
    // LastFont=1 makes the next LoadSkin pick set 1, while the direct load just before keeps set 0
    // current.
    WriteTextFile(dir.File("user.ini"), "[Param]\r\nLastFont=1\r\n");
    LoadSkinChoice(dir.Path(), SkinChoice{0, 0});
    ASSERT_TRUE(Wnd::RegisterClass(L"QorSkinTop"));
    NotifyRecorder top;
    ASSERT_TRUE(top.Create(L"QorSkinTop", L"top", WS_POPUP, 0, 0, 0, 10, 10, nullptr));
    // LoadSkin takes its choice from user.ini, sends code 29 to the top window before the swap and
    // code 30 after it.
    LoadSkin(top.Handle(), dir.Path());
    ASSERT_EQ(top.seen.size(), 2u);
    EXPECT_EQ(top.seen[0].code, 29);
    EXPECT_EQ(top.seen[0].fontSet, 0);  // still the old skin
    EXPECT_EQ(top.seen[1].code, 30);
    EXPECT_EQ(top.seen[1].fontSet, 1);  // the new one
    // Without a top window (start-up) the load happens all the same.
    LoadSkin(nullptr, dir.Path());
    EXPECT_EQ(CurrentSkin().choice.fontSet, 1);
}

namespace {

// The font-set item sits at position 1 of the first popup, the position where SubmenuItems looks
// for the built submenu.
HMENU MenuWithFontSetItem() {
    HMENU bar = CreateMenu();
    HMENU tools = CreatePopupMenu();
    AppendMenuW(tools, MF_STRING, 100, L"其他");
    AppendMenuW(tools, MF_STRING, kFontSetMenuItem, L"字体大小 (&F)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), L"工具");
    return bar;
}

// The font-set submenu's item texts and which one is checked.
std::vector<std::wstring> SubmenuItems(HMENU bar, int* checked) {
    HMENU tools = GetSubMenu(bar, 0);
    // nullptr when no submenu was built, so the loop does not run and the result is empty with
    // checked at -1.
    HMENU sets = GetSubMenu(tools, 1);
    std::vector<std::wstring> items;
    *checked = -1;
    for (int i = 0; sets != nullptr && i < GetMenuItemCount(sets); ++i) {
        wchar_t text[32] = {};
        GetMenuStringW(sets, i, text, 32, MF_BYPOSITION);
        items.push_back(text);
        if (GetMenuItemID(sets, i) != kFirstFontSetCommand + static_cast<UINT>(i)) {
            items.back() += L"(wrong id)";
        }
        if (GetMenuState(sets, i, MF_BYPOSITION) & MF_CHECKED) {
            *checked = i;
        }
    }
    return items;
}

}  // namespace

TEST(FontSetMenuTest, LastFontWithoutSkinFileMarksSetZero) {
    ScratchDir dir;
    MakeSkinFile(dir.Path(), 0, 0, "[GENERAL]\r\nFONTNAME=Normal\r\n");
    MakeSkinFile(dir.Path(), 1, 0, "[GENERAL]\r\nFONTNAME=Large\r\n");
    WriteTextFile(dir.File("user.ini"), "[Param]\r\nLastFont=3\r\nLastColor=0\r\n");
    // There is no set 3, so the choice falls back to set 0, colour 0.
    LoadSkin(nullptr, dir.Path());
    EXPECT_EQ(CurrentSkin().choice.fontSet, 0);
    EXPECT_EQ(CurrentSkin().choice.colour, 0);
    HMENU bar = MenuWithFontSetItem();
    // Returns true once the submenu is built; the set passed in is the one checked.
    ASSERT_TRUE(BuildFontSetMenu(bar, dir.Path(), CurrentSkin().choice.fontSet));
    int checked = -1;
    const std::vector<std::wstring> items = SubmenuItems(bar, &checked);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], L"Normal");
    EXPECT_EQ(items[1], L"Large");
    EXPECT_EQ(checked, 0);
    DestroyMenu(bar);
}

TEST(FontSetMenuTest, NoSubmenuWithoutFontSetZero) {
    ScratchDir dir;
    HMENU bar = MenuWithFontSetItem();
    // An empty directory has no set 0, so nothing is built and position 1 stays a plain command
    // item.
    EXPECT_FALSE(BuildFontSetMenu(bar, dir.Path(), 0));
    EXPECT_EQ(GetSubMenu(GetSubMenu(bar, 0), 1), nullptr);
    DestroyMenu(bar);
}

TEST(FontSetMenuTest, ChoosingASetWritesUserIniReloadsAndRebuilds) {
    ScratchDir dir;
    MakeSkinFile(dir.Path(), 0, 0, "[GENERAL]\r\nFONTNAME=Normal\r\n[UI]\r\nListRowHeight=23\r\n");
    MakeSkinFile(dir.Path(), 1, 0, "[GENERAL]\r\nFONTNAME=Large\r\n[UI]\r\nListRowHeight=29\r\n");
    LoadSkin(nullptr, dir.Path());
    HMENU bar = MenuWithFontSetItem();
    ASSERT_TRUE(BuildFontSetMenu(bar, dir.Path(), 0));
    ASSERT_TRUE(Wnd::RegisterClass(L"QorSkinTop"));
    NotifyRecorder top;
    ASSERT_TRUE(top.Create(L"QorSkinTop", L"top", WS_POPUP, 0, 0, 0, 10, 10, nullptr));

    // Command +1 picks set 1: it writes LastFont=1, reloads (row height 29), rebuilds the submenu
    // with set 1 checked, and the reload sends the two notifications.
    EXPECT_TRUE(ChooseFontSet(kFirstFontSetCommand + 1, bar, top.Handle(), dir.Path()));
    EXPECT_EQ(CurrentSkin().metrics.listRowHeight, 29);
    char value[8] = {};
    GetPrivateProfileStringA("Param", "LastFont", "", value, 8, dir.File("user.ini").c_str());
    EXPECT_STREQ(value, "1");
    int checked = -1;
    EXPECT_EQ(SubmenuItems(bar, &checked).size(), 2u);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(top.seen.size(), 2u);

    // The active set chosen again still reloads (and rebuilds the page).
    EXPECT_TRUE(ChooseFontSet(kFirstFontSetCommand + 1, bar, top.Handle(), dir.Path()));
    // Each reload adds two notifications, so choosing the active set again brings the count from 2
    // to 4.
    EXPECT_EQ(top.seen.size(), 4u);
    // A set without a name, and other commands, are not carried out.
    EXPECT_FALSE(ChooseFontSet(kFirstFontSetCommand + 2, bar, top.Handle(), dir.Path()));
    EXPECT_FALSE(ChooseFontSet(kFontSetMenuItem, bar, top.Handle(), dir.Path()));
    EXPECT_EQ(top.seen.size(), 4u);
    DestroyMenu(bar);
}

TEST(GlyphTextTest, WithoutTheLibraryTextIsWrittenPlainly) {
    // No library is found, so SmoothTextOut has to fall back to plain text output.
    BindGlyphText();
    ASSERT_FALSE(GlyphTextBound());  // no glyphtext.dll next to the tests
    WindowDc screen(nullptr);
    MemoryDc dc(screen.Get());
    // The bitmap is compatible with the screen, so the exact-black comparison below depends on the
    // screen's colour format holding pure black.
    Bitmap surface(CreateCompatibleBitmap(screen.Get(), 40, 20));
    SelectObjectScope select(dc.Get(), surface.Get());
    RECT all = {0, 0, 40, 20};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.Get(), RGB(0, 0, 0));
    EXPECT_TRUE(SmoothTextOut(dc.Get(), 2, 2, L"WW", 2));
    int dark = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Counts exactly black pixels on the white surface; any count above zero shows the
            // text was drawn.
            dark += GetPixel(dc.Get(), x, y) == RGB(0, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 0);
}
