// A skin's settings file of any bytes. Every value of the file, in whatever
// section and under whatever key, is taken as each kind of skin value the way
// the program reads it (a 64-byte buffer): decimal numbers, colours,
// rectangles and fonts, each against a plain reading of its format; a value
// that is refused leaves the default. The column widths of every list come
// from the file's [ColWidth] and the built-in defaults, exactly as many as the
// list has columns.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "IniModel.h"
#include "shell/list/ColumnLayout.h"
#include "shell/skin/SkinValues.h"

namespace {

using fuzzsupport::Expect;
using fuzzsupport::IniModel;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DigitOf(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return 99;
}

// One "%i" number held to the int range; nullptr when there is none.
const char* ReadInt(const char* p, int* value) {
    while (IsSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitOf(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    if (DigitOf(*p) >= base) {
        return nullptr;
    }
    long long magnitude = 0;
    for (; DigitOf(*p) < base; ++p) {
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
            magnitude = magnitude * base + DigitOf(*p);
        }
    }
    long long v = negative ? -magnitude : magnitude;
    *value = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    return p;
}

// n numbers separated by commas; nullptr when they are not there.
const char* ReadInts(const char* p, int* values, int n) {
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (*p != ',') {
                return nullptr;
            }
            ++p;
        }
        p = ReadInt(p, &values[i]);
        if (p == nullptr) {
            return nullptr;
        }
    }
    return p;
}

void CheckDecimal(const char* value) {
    const char* p = value;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    long long parsed = 0;
    const bool ok = ParseSkinDecimal(value, &parsed);
    Expect(ok == (*p >= '0' && *p <= '9'), "decimal accepted without a digit or refused with one");
    if (!ok) {
        return;
    }
    while (*p == '0') {
        ++p;
    }
    size_t digits = 0;
    long long exact = 0;
    while (p[digits] >= '0' && p[digits] <= '9') {
        if (digits < 11) {
            exact = exact * 10 + (p[digits] - '0');
        }
        ++digits;
    }
    if (digits <= 11) {
        Expect(parsed == (negative ? -exact : exact), "decimal value");
    } else {
        Expect((negative ? -parsed : parsed) >= 100000000000LL, "a long decimal lost its size");
    }
    uint32_t colour = 7;
    const bool coloured = ParseSkinColour(value, &colour);
    Expect(coloured == (parsed >= 0), "colour accepted when negative or refused when not");
    if (coloured) {
        Expect(colour == static_cast<uint32_t>(parsed & 0xFFFFFF), "colour value");
    }
}

void CheckBox(const char* value) {
    int n[4] = {};
    const char* end = ReadInts(value, n, 4);
    const bool fits = end != nullptr && static_cast<long long>(n[0]) + n[2] >= INT_MIN &&
                      static_cast<long long>(n[0]) + n[2] <= INT_MAX &&
                      static_cast<long long>(n[1]) + n[3] >= INT_MIN &&
                      static_cast<long long>(n[1]) + n[3] <= INT_MAX;
    SkinBox box;
    const bool ok = ParseSkinBox(value, &box);
    Expect(ok == fits, "rectangle accepted or refused against its format");
    if (ok) {
        Expect(box.left == n[0] && box.top == n[1] &&
                   static_cast<long long>(box.right) == static_cast<long long>(n[0]) + n[2] &&
                   static_cast<long long>(box.bottom) == static_cast<long long>(n[1]) + n[3],
               "rectangle edges");
    }
}

void CheckFont(const char* value) {
    int n[4] = {};
    const char* end = ReadInts(value, n, 4);
    const bool wellFormed = end != nullptr && end[0] == ',' && end[1] != '\0';
    SkinFontValue font;
    font.height = 12345;
    const bool ok = ParseSkinFontValue(value, &font);
    Expect(ok == wellFormed, "font accepted or refused against its format");
    if (!ok) {
        Expect(font.height == 12345 && font.face == nullptr, "a refused font changed the value");
        return;
    }
    Expect(font.height == n[0] && font.bold == (n[1] != 0) && font.italic == (n[2] != 0) &&
               font.underline == (n[3] != 0),
           "font numbers");
    Expect(font.face == end + 1 && std::strlen(font.face) > 0, "font face is not the rest");
}

const ColumnLayoutKey* const kLists[] = {
    &kSubAccountColumns,
    &kMainAccountColumns,
    &kOrderColumns,
    &kPositionColumns,
    &kQuoteColumns,
    &kRiskRecordColumns,
    &kOperationColumns,
    &kTradeDetailOrderColumns,
    &kTradeDetailTradeColumns,
    &kTradeDetailPositionColumns,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const IniModel ini(std::string(reinterpret_cast<const char*>(data), size));
    for (const IniModel::Entry& entry : ini.Entries()) {
        // As the program reads a skin value: 64 bytes with the NUL.
        char value[64];
        ini.Text(entry.section.c_str(), entry.key.c_str(), "", value, sizeof value);
        CheckDecimal(value);
        CheckBox(value);
        CheckFont(value);
    }
    for (const ColumnLayoutKey* list : kLists) {
        char skin[1024];
        ini.Text("ColWidth", list->widthKey, "", skin, sizeof skin);
        const std::vector<int> widths = ResolveColumnWidths(*list, skin, "");
        Expect(widths.size() == static_cast<size_t>(list->columns), "column widths count");
        if (skin[0] == '\0') {
            Expect(widths == ColumnValues(list->defaultWidths, list->columns),
                   "no skin value and not the defaults");
        }
    }
    return 0;
}
