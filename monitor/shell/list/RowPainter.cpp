/*
 * Builds a row's fills, bitmaps, ink and fonts from a skin and paints a row in two passes: first
 * the band across the whole row, then each cell over it. A RowLook only borrows the skin's
 * handles, so it must not outlive the skin. RowState carries the per-row facts the painter chooses
 * by: parity, selection, focus and the tinted sort column with its direction.
 */
#include "shell/list/RowPainter.h"

#include "shell/skin/Skin.h"
#include "shell/win/BitmapDraw.h"
#include "shell/win/Gdi.h"

namespace {

constexpr int kCellInset = 6;

}  // namespace

RowLook ListRowLook(const Skin& skin, HFONT regular) {
    RowLook look;
    for (int parity = 0; parity < 2; ++parity) {
        look.rows[parity] = skin.listRowBrush[parity].Get();
        look.redTint[parity] = skin.listRowRedBrush[parity].Get();
        look.greenTint[parity] = skin.listRowGreenBrush[parity].Get();
    }
    // Index 0 of the skin's selection bitmap arrays is the plain selection. Indices 1 and 2 hold
    // the red and green tinted versions, copied in the loop below.
    look.selected = skin.bitmaps.rowSelected[0].Get();
    look.selectedUnfocused = skin.bitmaps.rowSelectedUnfocused[0].Get();
    // rowselected[unfocused]_B1 / _B2
    for (int tint = 0; tint < 2; ++tint) {
        look.tintSelected[tint] = skin.bitmaps.rowSelectedB[tint + 1].Get();
        look.tintSelectedUnfocused[tint] = skin.bitmaps.rowSelectedUnfocusedB[tint + 1].Get();
    }
    look.ink = skin.colours.listText;
    look.regular = regular;
    // When the skin has no bold font, bold cells fall back to the regular one.
    look.bold = skin.boldText.Get() != nullptr ? skin.boldText.Get() : regular;
    return look;
}

RowLook QuoteRowLook(const Skin& skin, HFONT regular) {
    // Quotes differ only in row fills, plain selection bitmaps and ink. The tints and fonts stay
    // those of the list look.
    RowLook look = ListRowLook(skin, regular);
    for (int parity = 0; parity < 2; ++parity) {
        look.rows[parity] = skin.listRowBrushB[parity].Get();
    }
    look.selected = skin.bitmaps.rowSelectedB[0].Get();
    look.selectedUnfocused = skin.bitmaps.rowSelectedUnfocusedB[0].Get();
    look.ink = skin.colours.listTextB;
    return look;
}

void PaintRowBand(HDC dc, const RowLook& look, const RECT& band, const RowState& state) {
    HBITMAP selection = state.focused ? look.selected : look.selectedUnfocused;
    // If there is no selection bitmap for the current focus state, a selected row gets the
    // ordinary parity fill.
    if (state.selected && selection != nullptr) {
        TileBitmap(dc, selection, band);
    } else {
        FillRect(dc, &band, look.rows[state.row % 2]);
    }
}

void PaintRowCell(HDC dc, const RowLook& look, const RECT& cell, int column, const RowState& state,
                  const std::wstring& text, UINT align, const CellStyle& style) {
    if (column == state.tintedColumn) {
        // Tint index 0 is red (descending) and 1 is green, matching the layout of the tintSelected
        // arrays.
        const int tint = state.tintRed ? 0 : 1;
        HBITMAP tinted = state.focused ? look.tintSelected[tint] : look.tintSelectedUnfocused[tint];
        // A selected tinted cell with no tinted bitmap keeps the band's selection paint beneath
        // its text.
        if (state.selected && tinted != nullptr) {
            TileBitmap(dc, tinted, cell);
        } else if (!state.selected) {
            FillRect(dc, &cell, (state.tintRed ? look.redTint : look.greenTint)[state.row % 2]);
        }
    }
    // kTableDefaultColour means the look's default applies. A custom fill is skipped on selected
    // rows so the selection stays visible.
    if (style.fill != kTableDefaultColour && !state.selected) {
        const Brush fill(CreateSolidBrush(style.fill));
        FillRect(dc, &cell, fill.Get());
    }
    // The font is left selected in dc; the caller restores its own afterwards.
    SelectObject(dc, style.bold ? look.bold : look.regular);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style.ink == kTableDefaultColour ? look.ink : style.ink);
    // Example: a cell from x=100 to x=200 draws its text between 106 and 194, ending in an
    // ellipsis if it is wider.
    RECT inner = {cell.left + kCellInset, cell.top, cell.right - kCellInset, cell.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &inner,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
