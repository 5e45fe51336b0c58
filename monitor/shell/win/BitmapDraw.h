#pragma once
// Drawing of skin bitmaps: whole, tiled, stretched, and three-part images
// (two end caps with a middle tile between them). A null bitmap draws nothing,
// so a missing skin file leaves its element undrawn.
#include <windows.h>

SIZE BitmapSize(HBITMAP bitmap);

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
// Repeats the bitmap across the rectangle, clipped at its right and bottom.
void TileBitmap(HDC dc, HBITMAP bitmap, const RECT& area);
void StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& area);
// Left cap, tiled middle, right cap across the rectangle's width, each at its
// own height from the rectangle's top.
void DrawHorizontalParts(HDC dc, HBITMAP left, HBITMAP middle, HBITMAP right, const RECT& area);
// Top cap, tiled middle, bottom cap down the rectangle's height.
void DrawVerticalParts(HDC dc, HBITMAP top, HBITMAP middle, HBITMAP bottom, const RECT& area);

// Stretches the bitmap over the rectangle but keeps its top and bottom `edge`
// rows unstretched in height (rounded corners stay round at any height).
void StretchKeepingEdges(HDC dc, HBITMAP bitmap, const RECT& area, int edge);
