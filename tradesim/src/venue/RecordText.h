#pragma once
// Building '|'-separated GBK records field by field, and the answer framing:
// letter, function code, request id, account, status, then the payload.
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

// A text made safe for one field: a single-byte '|', CR, LF or NUL would break
// the record, so they become blanks ('|' becomes '/'); GBK double-byte
// characters (whose second byte may be 0x7C) pass whole. The result is cut at
// a character boundary to at most maxBytes (0: no limit).
std::string FieldText(const std::string& text, size_t maxBytes = 0);

class RecordWriter {
  public:
    RecordWriter() = default;
    explicit RecordWriter(const std::string& first) { Text(first); }

    RecordWriter& Text(const std::string& text, size_t maxBytes = 0);
    RecordWriter& Char(char c);  // '\0' gives an empty field
    RecordWriter& Int(long long value);
    RecordWriter& Price(double value);  // three decimals
    RecordWriter& Money(double value);  // two decimals
    RecordWriter& Rate(double value);   // eight decimals
    RecordWriter& Empty(int count = 1);

    const std::string& Str() const { return text_; }

  private:
    std::string text_;
};

struct AnswerHead {
    int code = 0;
    int requestId = 0;
    std::string account;       // field 4
    bool mainAccount = false;  // lower-case letters
};

// The records of a successful answer: one per payload, 'P' ('p') while more
// follow and 'A' ('a') for the last; an empty list gives one record without payload.
std::vector<std::string> AnswerList(const AnswerHead& head,
                                    const std::vector<std::string>& payloads);
// A refused request: status N, the error number and text.
std::string AnswerFailure(const AnswerHead& head, int errorId, const std::string& errorText);

}  // namespace venue
}  // namespace tradesim
