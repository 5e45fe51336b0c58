// Binding of the optional "glyphtext.dll".
#include "shell/skin/GlyphText.h"

namespace {

using TextOutFunction = BOOL(WINAPI*)(HDC, int, int, LPCWSTR, int);

// Set even when the library is missing, so the lookup runs only once.
bool looked = false;
TextOutFunction smoothTextOut = nullptr;

}  // namespace

void BindGlyphText() {
    if (looked) {
        return;
    }
    looked = true;
    // Kept loaded for the life of the program.
    HMODULE library = LoadLibraryW(L"glyphtext.dll");
    if (library == nullptr) {
        return;
    }
    smoothTextOut = reinterpret_cast<TextOutFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "TextOutAntialiasingW")));
    // Without the export, the library is freed and the pointer stays null, so text goes through
    // TextOutW.
    if (smoothTextOut == nullptr) {
        FreeLibrary(library);
    }
}

bool GlyphTextBound() {
    return smoothTextOut != nullptr;
}

// Calls made before BindGlyphText, or after a failed bind, use TextOutW.
BOOL SmoothTextOut(HDC dc, int x, int y, const wchar_t* text, int length) {
    if (smoothTextOut != nullptr) {
        return smoothTextOut(dc, x, y, text, length);
    }
    return TextOutW(dc, x, y, text, length);
}
