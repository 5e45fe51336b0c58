// Drawing of skin bitmaps.
#include "shell/win/BitmapDraw.h"

#include <algorithm>

#include "shell/win/Gdi.h"

// A null bitmap or a failed GetObjectW gives 0 x 0, which each drawing function here takes as
// nothing to draw.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    const SIZE size = BitmapSize(bitmap);
    // Only the width is checked; a zero width comes from a null bitmap or a failed query.
    if (size.cx == 0) {
        return;
    }
    MemoryDc source(dc);
    SelectObjectScope select(source.Get(), bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
}

void TileBitmap(HDC dc, HBITMAP bitmap, const RECT& area) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) {
        return;
    }
    MemoryDc source(dc);
    SelectObjectScope select(source.Get(), bitmap);
    // Tiles start at the top-left corner; the last column and row are clipped. A bitmap 10 wide
    // over a width of 25 gives blits 10, 10 and 5 wide, each copied from the bitmap's left edge.
    for (int y = area.top; y < area.bottom; y += size.cy) {
        const int height = std::min<int>(size.cy, area.bottom - y);
        for (int x = area.left; x < area.right; x += size.cx) {
            const int width = std::min<int>(size.cx, area.right - x);
            BitBlt(dc, x, y, width, height, source.Get(), 0, 0, SRCCOPY);
        }
    }
}

void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& area) {
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    MemoryDc source(dc);
    SelectObjectScope select(source.Get(), bitmap);
    // COLORONCOLOR drops the rows and columns it removes instead of blending them. The previous
    // mode is restored so the dc is left as it was found.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
               source.Get(), 0, 0, size.cx, size.cy, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}

void DrawHorizontalParts(HDC dc, HBITMAP left, HBITMAP middle, HBITMAP right, const RECT& area) {
    const SIZE leftSize = BitmapSize(left);
    const SIZE rightSize = BitmapSize(right);
    const SIZE middleSize = BitmapSize(middle);
    const int width = area.right - area.left;
    // The left cap gets at most half the width and the right cap the rest. With width 30 and caps
    // 20 wide, each cap gets 15 and the middle is empty, so TileBitmap draws nothing there.
    const int leftWidth = std::min<int>(leftSize.cx, width / 2);
    const int rightWidth = std::min<int>(rightSize.cx, width - leftWidth);
    RECT middleArea = {area.left + leftWidth, area.top, area.right - rightWidth,
                       area.top + std::min<int>(middleSize.cy, area.bottom - area.top)};
    // The middle is drawn first and the caps after it, so the caps cover any overlap.
    TileBitmap(dc, middle, middleArea);
    RECT leftArea = {area.left, area.top, area.left + leftWidth,
                     area.top + std::min<int>(leftSize.cy, area.bottom - area.top)};
    TileBitmap(dc, left, leftArea);
    RECT rightArea = {area.right - rightWidth, area.top, area.right,
                      area.top + std::min<int>(rightSize.cy, area.bottom - area.top)};
    // TileBitmap would copy from the cap's left edge; this blit instead starts at rightSize.cx -
    // rightWidth. A cap 20 wide squeezed to 15 copies its columns 5 to 19.
    if (rightWidth > 0) {
        // The right cap keeps its own right edge when squeezed.
        MemoryDc source(dc);
        SelectObjectScope select(source.Get(), right);
        BitBlt(dc, rightArea.left, rightArea.top, rightWidth, rightArea.bottom - rightArea.top,
               source.Get(), rightSize.cx - rightWidth, 0, SRCCOPY);
    }
}

void DrawVerticalParts(HDC dc, HBITMAP top, HBITMAP middle, HBITMAP bottom, const RECT& area) {
    const SIZE topSize = BitmapSize(top);
    const SIZE bottomSize = BitmapSize(bottom);
    const SIZE middleSize = BitmapSize(middle);
    const int height = area.bottom - area.top;
    // The same split as the horizontal case. The bottom cap copies its lowest rows, starting at
    // bottomSize.cy - bottomHeight.
    const int topHeight = std::min<int>(topSize.cy, height / 2);
    const int bottomHeight = std::min<int>(bottomSize.cy, height - topHeight);
    RECT middleArea = {area.left, area.top + topHeight,
                       area.left + std::min<int>(middleSize.cx, area.right - area.left),
                       area.bottom - bottomHeight};
    TileBitmap(dc, middle, middleArea);
    RECT topArea = {area.left, area.top,
                    area.left + std::min<int>(topSize.cx, area.right - area.left),
                    area.top + topHeight};
    TileBitmap(dc, top, topArea);
    if (bottomHeight > 0) {
        MemoryDc source(dc);
        SelectObjectScope select(source.Get(), bottom);
        BitBlt(dc, area.left, area.bottom - bottomHeight,
               std::min<int>(bottomSize.cx, area.right - area.left), bottomHeight, source.Get(), 0,
               bottomSize.cy - bottomHeight, SRCCOPY);
    }
}

void StretchKeepingEdges(HDC dc, HBITMAP bitmap, const RECT& area, int edge) {
    const SIZE size = BitmapSize(bitmap);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (size.cx <= 0 || width <= 0 || height <= 0) {
        return;
    }
    // If the two edge bands would meet in the bitmap or in the area, a plain stretch is used
    // instead. With edge 4, a bitmap 20 high and an area 50 high: rows 0 to 3 stay 4 high, rows 4
    // to 15 stretch to 42, and rows 16 to 19 stay 4 high.
    if (edge * 2 >= size.cy || edge * 2 >= height) {
        StretchBitmap(dc, bitmap, area);
        return;
    }
    MemoryDc source(dc);
    SelectObjectScope select(source.Get(), bitmap);
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    // Widths are stretched in all three bands, from size.cx to width.
    StretchBlt(dc, area.left, area.top, width, edge, source.Get(), 0, 0, size.cx, edge, SRCCOPY);
    StretchBlt(dc, area.left, area.top + edge, width, height - 2 * edge, source.Get(), 0, edge,
               size.cx, size.cy - 2 * edge, SRCCOPY);
    StretchBlt(dc, area.left, area.bottom - edge, width, edge, source.Get(), 0, size.cy - edge,
               size.cx, edge, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}
