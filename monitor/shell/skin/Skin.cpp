// The active skin and its reload.
#include "shell/skin/Skin.h"

#include "model/MessageSink.h"
#include "shell/skin/GlyphText.h"

namespace {

// The single instance that CurrentSkin returns. Both loaders overwrite it in place.
Skin activeSkin;

}  // namespace

HFONT CreateSkinFont(const FontSetting& font) {
    // The height is passed unchanged; a negative value asks for the character height in the usual
    // platform sense, as with the fixed -16.
    return CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                       font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, font.face);
}

int Skin::Load(const std::string& programDirectory, SkinChoice chosen) {
    // Release first, so that no object of the previous skin outlives the load.
    bitmaps = SkinBitmaps();
    text.Reset();
    textUnderline.Reset();
    backGroundBrush.Reset();
    editBrush.Reset();
    for (int parity = 0; parity < 2; ++parity) {
        listRowBrush[parity].Reset();
        listRowRedBrush[parity].Reset();
        listRowGreenBrush[parity].Reset();
        listRowBrushB[parity].Reset();
    }

    choice = chosen;
    directory = SkinDirectory(programDirectory, chosen);
    settings = ReadSkinSettings(directory + "skin.ini");

    const SkinFonts& f = settings.fonts;
    text.Reset(CreateSkinFont(f.text));
    // A copy of the text setting with underline forced on, so the two fonts differ only in that
    // flag.
    FontSetting underlined = f.text;
    underlined.underline = true;
    textUnderline.Reset(CreateSkinFont(underlined));
    boldText.Reset(CreateSkinFont(f.boldText));
    textSmall.Reset(CreateSkinFont(f.textSmall));
    boldTextSmall.Reset(CreateSkinFont(f.boldTextSmall));
    contractCombo.Reset(CreateSkinFont(f.contractCombo));
    contractComboFixed.Reset(CreateSkinFont(f.contractComboFixed));
    consignButtonText.Reset(CreateSkinFont(f.consignButtonText));
    consignButtonNumber.Reset(CreateSkinFont(f.consignButtonNumber));
    consignAText.Reset(CreateSkinFont(f.consignAText));
    consignABoldText.Reset(CreateSkinFont(f.consignABoldText));
    consignBText.Reset(CreateSkinFont(f.consignBText));
    consignBBoldText.Reset(CreateSkinFont(f.consignBBoldText));
    // Apart from the height, this font takes FontSetting's defaults, never values from skin.ini.
    FontSetting fixed;
    fixed.height = -16;
    fixedText.Reset(CreateSkinFont(fixed));

    backGroundBrush.Reset(CreateSolidBrush(settings.colours.backGround));
    editBrush.Reset(CreateSolidBrush(settings.colours.edit));
    const SkinColours& c = settings.colours;
    listRowBrush[0].Reset(CreateSolidBrush(c.listRow0));
    listRowBrush[1].Reset(CreateSolidBrush(c.listRow1));
    listRowRedBrush[0].Reset(CreateSolidBrush(c.listRow0RedB));
    listRowRedBrush[1].Reset(CreateSolidBrush(c.listRow1RedB));
    listRowGreenBrush[0].Reset(CreateSolidBrush(c.listRow0GreenB));
    listRowGreenBrush[1].Reset(CreateSolidBrush(c.listRow1GreenB));
    listRowBrushB[0].Reset(CreateSolidBrush(c.listRow0B));
    listRowBrushB[1].Reset(CreateSolidBrush(c.listRow1B));

    // The width stays 0 when there is no screen device context or text font, or when measuring
    // fails.
    buyCharWidth = 0;
    WindowDc screen(nullptr);
    if (screen.Get() != nullptr && text) {
        SelectObjectScope select(screen.Get(), text.Get());
        SIZE size = {};
        if (GetTextExtentPoint32W(screen.Get(), L"买", 1, &size)) {
            buyCharWidth = size.cx;
        }
    }
    // A shared system cursor, not owned, so it is never released.
    handCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND

    // The return value is only the bitmap count; fonts or brushes that failed to be created are
    // not reflected in it.
    return bitmaps.Load(directory);
}

const Skin& CurrentSkin() {
    return activeSkin;
}

void LoadSkinChoice(const std::string& programDirectory, SkinChoice choice) {
    activeSkin.Load(programDirectory, choice);
}

void LoadSkin(HWND topWindow, const std::string& programDirectory) {
    // Closing the page first makes the windows drop the old handles before Load releases them. The
    // rebuild after the load gives them the new ones.
    if (topWindow != nullptr) {
        SendMessageW(topWindow, kKernelNotifyMessage, MAKEWPARAM(kNotifyClosePage, 0), 0);
    }
    activeSkin.Load(programDirectory, SelectSkin(programDirectory));
    // Bound after the first load; later calls return at once.
    BindGlyphText();
    if (topWindow != nullptr) {
        SendMessageW(topWindow, kKernelNotifyMessage, MAKEWPARAM(kNotifyRebuildPage, 0), 0);
    }
}
