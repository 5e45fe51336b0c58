#pragma once
// The values of a skin's settings file as the program takes them: decimal
// numbers and colours, rectangles "x,y,width,height" and fonts
// "height,bold,italic,underline,face". Text in, numbers out, with no window
// or profile function, so that any bytes a file holds can be tried on them.
#include <cstdint>

// A decimal number with optional blanks and sign before it; false when no
// digit follows. Beyond 10^11 a number stops growing, so it cannot overflow.
bool ParseSkinDecimal(const char* text, long long* value);

// A colour 0x00BBGGRR written as a decimal number; false for a non-number or a
// negative one. Bits above the 24 colour bits are dropped.
bool ParseSkinColour(const char* text, uint32_t* colour);

// An integer as "%i" reads it (decimal, 0x hex, 0 octal, blanks before it),
// held to the int range; *text moves past it. False when there is none.
bool TakeSkinInt(const char** text, int* value);

struct SkinBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// "x,y,width,height": right = x + width, bottom = y + height. False when a
// number is missing or an edge falls outside the int range.
bool ParseSkinBox(const char* text, SkinBox* box);

struct SkinFontValue {
    int height = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    const char* face = nullptr;  // the rest of the text (may hold blanks), not empty
};

// "%i,%i,%i,%i,%s"; false leaves *font unchanged.
bool ParseSkinFontValue(const char* text, SkinFontValue* font);
