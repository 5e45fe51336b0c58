#pragma once
// Paints one row of a list by the common convention, for the list controls
// and for anything that shows a list's rows without one (the control
// gallery): the row's band, then each cell in the style its table gives it.
#include <windows.h>

#include <string>

#include "shell/list/TableModel.h"

class Skin;

// The look of a kind of list: the rows' fills by parity, the sort column's
// tints, the selection bitmaps, the ink and the fonts. Borrowed from the skin.
struct RowLook {
    HBRUSH rows[2] = {};
    HBRUSH redTint[2] = {};    // the sort column while it sorts descending
    HBRUSH greenTint[2] = {};  // ... ascending
    HBITMAP selected = nullptr, selectedUnfocused = nullptr;
    HBITMAP tintSelected[2] = {}, tintSelectedUnfocused[2] = {};  // red, green
    COLORREF ink = 0;
    HFONT regular = nullptr, bold = nullptr;
};

// The lists' look (ListRow0/1, ListText) and the quotes' (ListRow0B/1B, ListTextB).
RowLook ListRowLook(const Skin& skin, HFONT regular);
RowLook QuoteRowLook(const Skin& skin, HFONT regular);

struct RowState {
    int row = 0;
    bool selected = false;
    bool focused = false;
    int tintedColumn = -1;
    bool tintRed = false;
};

// The row's band: its parity's colour, or the selection bitmap.
void PaintRowBand(HDC dc, const RowLook& look, const RECT& band, const RowState& state);

// One cell over the band: the sort column's tint, the style's fill (not on a
// selected row), the text in the style's ink and weight, inset and cut with
// an ellipsis. `align` is DT_LEFT, DT_CENTER or DT_RIGHT.
void PaintRowCell(HDC dc, const RowLook& look, const RECT& cell, int column, const RowState& state,
                  const std::wstring& text, UINT align, const CellStyle& style);
