/*
 * Turns decoded records into single text lines. FormatRecordLine prints the local date and time
 * and the code, then each text after a tab, passing each text through EscapeText. EscapeText walks
 * the bytes and keeps each two-byte GBK unit together. In GBK output such a unit is copied
 * unchanged; in UTF-8 output it is converted, or both of its bytes are escaped when conversion
 * fails. Tabs, newlines, returns and backslashes get short escapes. Other control bytes, and high
 * bytes that start no character, become \xNN. All remaining bytes are copied as they are.
 */
#include "LineFormat.h"

#include <cstdio>

#include "CivilTime.h"
#include "Gbk.h"
#include "GbkText.h"

namespace tallylog {
namespace {

// A character of the code page: the field reader's unit without 0x7F, which
// is no trail byte of any GBK character and is shown escaped.
bool IsGbkCharacter(std::string_view text, std::size_t at) {
    // The second byte is read only after UnitLength reported a two-byte unit, which is taken to
    // mean the byte exists.
    return gbk::UnitLength(text, at) == 2 && static_cast<unsigned char>(text[at + 1]) != 0x7F;
}

void AppendByteEscape(unsigned char c, std::string* out) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", c);
    out->append(escape);
}

}  // namespace

std::string EscapeText(const std::string& text, TextOutput output) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsGbkCharacter(text, i)) {
            // In UTF-8 output, a pair that fails to convert is written as two \xNN escapes rather
            // than being dropped.
            if (output == TextOutput::kGbk || !GbkCharToUtf8(&text[i], 2, &out)) {
                if (output == TextOutput::kGbk) {
                    out.append(text, i, 2);
                } else {
                    AppendByteEscape(c, &out);
                    AppendByteEscape(static_cast<unsigned char>(text[i + 1]), &out);
                }
            }
            // Skips the trail byte, so a trail byte that equals a backslash or another special
            // byte is never escaped by itself.
            ++i;
        } else if (c == '\\') {
            out.append("\\\\");
        } else if (c == '\t') {
            out.append("\\t");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c < 0x20 || c >= 0x7F) {
            // Control characters, and bytes that do not form a GBK character.
            AppendByteEscape(c, &out);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string FormatRecordLine(const Record& record, TextOutput output) {
    const CivilTime time = LocalCivilTime(record.timeMs, record.utcOffsetMinutes);
    char head[64];
    // The code is cast to long for %ld; the year is printed with at least four digits.
    std::snprintf(head, sizeof head, "%04lld-%02u-%02u %02u:%02u:%02u.%03u\t%ld",
                  static_cast<long long>(time.year), time.month, time.day, time.hour, time.minute,
                  time.second, time.millisecond, static_cast<long>(record.code));
    std::string line(head);
    for (const std::string& text : record.texts) {
        line.push_back('\t');
        line.append(EscapeText(text, output));
    }
    return line;
}

}  // namespace tallylog
