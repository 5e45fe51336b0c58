#pragma once
// The optional text-output library "glyphtext.dll": its TextOutAntialiasingW
// replaces TextOutW for the smoothed captions; without it the platform's text
// output is used.
#include <windows.h>

// Looks the library up once; later calls do nothing.
void BindGlyphText();
bool GlyphTextBound();
// TextOutAntialiasingW when bound, else TextOutW.
BOOL SmoothTextOut(HDC dc, int x, int y, const wchar_t* text, int length);
