/*
 * Turns the text of skin settings into numbers by walking a char pointer. TakeSkinInt is the
 * shared step: it reads one strtoll number and moves the cursor past it. TakeInts chains it with
 * TakeComma into comma lists, which ParseSkinBox and ParseSkinFontValue build on. ParseSkinDecimal
 * and ParseSkinColour instead accept decimal only and ignore text after the digits. Every parser
 * writes its output only on success.
 */
#include "shell/skin/SkinValues.h"

#include <climits>
#include <cstdlib>

namespace {

// No blank is allowed before a comma, so "1 ,2" fails. "1, 2" works, because strtoll skips leading
// blanks.
bool TakeComma(const char** text) {
    if (**text != ',') {
        return false;
    }
    ++*text;
    return true;
}

// count comma-separated integers.
bool TakeInts(const char** text, int* values, int count) {
    // Text after the last number is left for the caller: for a box, "1,2,3,4,5" succeeds and
    // leaves ",5" unread.
    for (int i = 0; i < count; ++i) {
        if ((i > 0 && !TakeComma(text)) || !TakeSkinInt(text, &values[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseSkinDecimal(const char* text, long long* value) {
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    // A blank between the sign and the digits fails, as in "- 5".
    if (*text < '0' || *text > '9') {
        return false;
    }
    long long result = 0;
    while (*text >= '0' && *text <= '9') {
        if (result < 100000000000LL) {  // beyond any pixel or colour; no overflow
            result = result * 10 + (*text - '0');
        }
        ++text;
    }
    *value = negative ? -result : result;
    return true;
}

bool ParseSkinColour(const char* text, uint32_t* colour) {
    long long value = 0;
    if (!ParseSkinDecimal(text, &value) || value < 0) {
        return false;
    }
    *colour = static_cast<uint32_t>(value & 0xFFFFFF);
    return true;
}

bool TakeSkinInt(const char** text, int* value) {
    char* end = nullptr;
    // A number beyond the range is held at its end, as a 32-bit strtol does.
    const long long parsed = std::strtoll(*text, &end, 0);
    if (end == *text) {
        return false;
    }
    *value = static_cast<int>(parsed < INT_MIN ? INT_MIN : parsed > INT_MAX ? INT_MAX : parsed);
    *text = end;
    return true;
}

bool ParseSkinBox(const char* text, SkinBox* box) {
    int values[4];
    if (!TakeInts(&text, values, 4)) {
        return false;
    }
    // The sum is widened before the check so x + width cannot overflow int. For example,
    // "2147483647,0,1,1" fails.
    const long long right = static_cast<long long>(values[0]) + values[2];
    const long long bottom = static_cast<long long>(values[1]) + values[3];
    if (right < INT_MIN || right > INT_MAX || bottom < INT_MIN || bottom > INT_MAX) {
        return false;
    }
    *box = SkinBox{values[0], values[1], static_cast<int>(right), static_cast<int>(bottom)};
    return true;
}

bool ParseSkinFontValue(const char* text, SkinFontValue* font) {
    int numbers[4];
    if (!TakeInts(&text, numbers, 4) || !TakeComma(&text) || *text == '\0') {
        return false;
    }
    font->height = numbers[0];
    font->bold = numbers[1] != 0;
    font->italic = numbers[2] != 0;
    font->underline = numbers[3] != 0;
    // face points into the caller's text, so that text must outlive every use of it.
    font->face = text;
    return true;
}
