// How parents draw a tab set: the bottom style and the top style.
#include <cwchar>

#include "shell/controls/QorTabSet.h"
#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"

namespace {

// The text is drawn with a transparent background, so the tile under it shows through.
void Caption(HDC dc, const wchar_t* text, RECT area, HFONT font, COLORREF colour) {
    SelectObjectScope select(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void BottomItem(QorTabSet& tabs, HDC dc, int index, HBITMAP tile, COLORREF colour, bool pageTabs,
                bool fromLeftPixel) {
    const Skin& skin = CurrentSkin();
    RECT item;
    if (!tabs.ItemRect(index, &item)) {
        return;
    }
    RECT back = item;
    if (fromLeftPixel) {
        // The selected tab's background also covers the pixel column to its left, where the
        // neighbouring tab's separator line falls.
        back.left -= 1;
    }
    TileBitmap(dc, tile, back);
    Caption(dc, tabs.Caption(index), item, skin.textSmall.Get(), colour);
    if (pageTabs && index == 0) {
        // The drop-down mark of the page list: a small triangle of single pixels.
        const int right = item.right - 9;
        const int middle = (item.top + item.bottom) / 2;
        // Row r runs from right-6+r to right-r: 7, 5, 3 and 1 pixels wide, a downward-pointing
        // triangle centred on right-3, starting two pixels above the middle.
        for (int row = 0; row < 4; ++row) {
            for (int x = right - 6 + row; x <= right - row; ++x) {
                SetPixel(dc, x, middle - 2 + row, colour);
            }
        }
    }
}

}  // namespace

void DrawBottomTabSet(QorTabSet& tabs, HDC dc, const RECT& client, bool pageTabs) {
    const Skin& skin = CurrentSkin();
    const SkinBitmaps& b = skin.bitmaps;
    const SkinColours& c = skin.colours;
    // Page tabs sit on the status bar tile; other bottom tab sets use their own tile.
    TileBitmap(dc, pageTabs ? b.statusBar.Get() : b.bottomTab.Get(), client);
    const int selected = tabs.Selected();
    const int hot = tabs.Hot();
    // Plain tabs are drawn first, each with a separator line at its right edge, inset 6 pixels top
    // and bottom. The selected and hot tabs are drawn last, over their neighbours, without
    // separators.
    for (int i = 0; i < tabs.Count(); ++i) {
        if (i == selected || i == hot) {
            continue;
        }
        BottomItem(tabs, dc, i, b.bottomTabItem.Get(), c.bottomTabText, pageTabs, false);
        RECT item;
        tabs.ItemRect(i, &item);
        Pen pen(CreatePen(PS_SOLID, 1, c.bottomTabCol));
        SelectObjectScope select(dc, pen.Get());
        MoveToEx(dc, item.right - 1, item.top + 6, nullptr);
        LineTo(dc, item.right - 1, item.bottom - 6);
    }
    if (selected >= 0) {
        BottomItem(tabs, dc, selected, b.bottomTabSelected.Get(), c.bottomTabTextSelected, pageTabs,
                   true);
    }
    // A tab that is both hot and selected is drawn once, in the selected style.
    if (hot >= 0 && hot != selected) {
        BottomItem(tabs, dc, hot, b.bottomTabHot.Get(), c.bottomTabTextHot, pageTabs, false);
    }
}

namespace {

void TopItem(QorTabSet& tabs, HDC dc, int index, HBITMAP left, HBITMAP middle, HBITMAP right,
             HFONT font) {
    RECT item;
    if (!tabs.ItemRect(index, &item)) {
        return;
    }
    // Example: an item 24 pixels high with a 20-pixel middle bitmap is drawn from 4 pixels below
    // its top. With no bitmap (height 0) the whole item is used.
    const int height = BitmapSize(middle).cy;
    RECT parts = item;
    if (height > 0) {
        parts.top = item.bottom - height;  // bottom-aligned
    }
    DrawHorizontalParts(dc, left, middle, right, parts);
    Caption(dc, tabs.Caption(index), parts, font, CurrentSkin().colours.topTabText);
}

}  // namespace

void DrawTopTabSet(QorTabSet& tabs, HDC dc, const RECT& client) {
    const Skin& skin = CurrentSkin();
    const SkinBitmaps& b = skin.bitmaps;
    TileBitmap(dc, b.topTab.Get(), client);
    const int selected = tabs.Selected();
    const int hot = tabs.Hot();
    for (int i = 0; i < tabs.Count(); ++i) {
        if (i != selected && i != hot) {
            TopItem(tabs, dc, i, b.topTabItemLeft.Get(), b.topTabItem.Get(),
                    b.topTabItemRight.Get(), skin.textSmall.Get());
        }
    }
    // Selected and hot tabs are drawn after the plain ones and use the bold small font.
    if (selected >= 0) {
        TopItem(tabs, dc, selected, b.topTabSelectedLeft.Get(), b.topTabSelected.Get(),
                b.topTabSelectedRight.Get(), skin.boldTextSmall.Get());
    }
    if (hot >= 0 && hot != selected) {
        TopItem(tabs, dc, hot, b.topTabHotLeft.Get(), b.topTabHot.Get(), b.topTabHotRight.Get(),
                skin.boldTextSmall.Get());
    }
}
