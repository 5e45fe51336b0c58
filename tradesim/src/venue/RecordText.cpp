/*
 * Builds '|'-terminated record text: each RecordWriter call appends one field and its '|',
 * FieldText cleans free text first, and the answer helpers start every record with the same
 * four-field head before the status letter. A successful answer's payload is appended as given
 * after the status field, so it must carry its own separators and terminators.
 */
#include "venue/RecordText.h"

#include <cstdio>

namespace tradesim {
namespace venue {

namespace {

bool IsLead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
bool IsTrail(unsigned char c) {
    return c >= 0x40 && c <= 0xFE;
}

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

// Walks the bytes once, and a lead byte followed by a trail byte is copied as a pair, so a second
// byte equal to '|' is never replaced. With maxBytes 3, "a" plus one pair plus "b" gives "a" and
// the pair, since the next byte would make 4; a pair that does not fit ends the text rather than
// being split.
std::string FieldText(const std::string& text, size_t maxBytes) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLead(c) && i + 1 < text.size() && IsTrail(static_cast<unsigned char>(text[i + 1]))) {
            if (maxBytes != 0 && out.size() + 2 > maxBytes) {
                break;
            }
            out += text[i];
            out += text[i + 1];
            ++i;
            continue;
        }
        if (maxBytes != 0 && out.size() + 1 > maxBytes) {
            break;
        }
        // NUL ends the text, and it is checked after the length test, so nothing past it is ever
        // copied.
        if (c == '\0') {
            break;
        }
        if (c == '|') {
            out += '/';
        } else if (c == '\r' || c == '\n' || IsLead(c)) {
            out += ' ';  // a line break, or a lone half of a double-byte character
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

RecordWriter& RecordWriter::Text(const std::string& text, size_t maxBytes) {
    text_ += FieldText(text, maxBytes);
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Char(char c) {
    if (c != '\0' && c != '|' && c != '\r' && c != '\n') {
        text_ += c;
    }
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Int(long long value) {
    text_ += std::to_string(value);
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Price(double value) {
    text_ += Format("%.3f", value);
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Money(double value) {
    text_ += Format("%.2f", value);
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Rate(double value) {
    text_ += Format("%.8f", value);
    text_ += '|';
    return *this;
}

RecordWriter& RecordWriter::Empty(int count) {
    text_.append(static_cast<size_t>(count < 0 ? 0 : count), '|');
    return *this;
}

namespace {

RecordWriter Head(const AnswerHead& head, bool last) {
    // The last record gets 'a' for the main account, else 'A'; earlier records get 'p' or 'P'.
    const char letter = last ? (head.mainAccount ? 'a' : 'A') : (head.mainAccount ? 'p' : 'P');
    RecordWriter record;
    record.Char(letter).Int(head.code).Int(head.requestId).Text(head.account);
    return record;
}

}  // namespace

std::vector<std::string> AnswerList(const AnswerHead& head,
                                    const std::vector<std::string>& payloads) {
    std::vector<std::string> records;
    if (payloads.empty()) {
        records.push_back(Head(head, true).Char('Y').Str());
        return records;
    }
    for (size_t i = 0; i < payloads.size(); ++i) {
        // Only the final payload's record gets the last-record letter; each record repeats the
        // head and the Y status before its payload.
        records.push_back(Head(head, i + 1 == payloads.size()).Char('Y').Str() + payloads[i]);
    }
    return records;
}

std::string AnswerFailure(const AnswerHead& head, int errorId, const std::string& errorText) {
    return Head(head, true).Char('N').Int(errorId).Text(errorText, 80).Str();
}

}  // namespace venue
}  // namespace tradesim
