#include "AnswerSet.h"

#include <cstdio>

#include "GbkText.h"

namespace tradesim {

namespace {

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Any text put into a field (data cells, refusal texts, values echoed from a
// request) must stay in its field as the client splits it: a '|' or NUL
// outside a double-byte character becomes a blank, and a lead byte left alone
// at the end is dropped, since the separator after it would be read as its
// trail byte and the rest of the record would shift by one field.
std::string FieldSafe(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (gbk::UnitLength(out, i) == 2) {
            ++i;
        } else if (out[i] == '|' || out[i] == '\0') {
            out[i] = ' ';
        } else if (gbk::IsLead(c) && i + 1 == out.size()) {
            out.pop_back();
        }
    }
    return out;
}

}  // namespace

FieldList& FieldList::Text(const std::string& value) {
    text_ += FieldSafe(value);
    text_ += '|';
    return *this;
}

FieldList& FieldList::Char(char value) {
    return Text(value != '\0' ? std::string(1, value) : std::string());
}

FieldList& FieldList::Int(long long value) {
    return Text(std::to_string(value));
}

FieldList& FieldList::Price(double value) {
    return Text(Format("%.3f", value));
}

FieldList& FieldList::Money(double value) {
    return Text(Format("%.2f", value));
}

FieldList& FieldList::Ratio(double value) {
    return Text(Format("%.10g", value));
}

FieldList& FieldList::Empty(int count) {
    text_.append(static_cast<size_t>(count > 0 ? count : 0), '|');
    return *this;
}

FieldList& FieldList::Tail(const std::string& value) {
    text_ += value;
    return *this;
}

AnswerSet::AnswerSet(const Request& request, std::string account, bool lowerCase)
    : code_(request.code),
      requestId_(request.requestId),
      account_(FieldSafe(account)),
      lowerCase_(lowerCase) {}

void AnswerSet::SetAccount(const std::string& account) {
    account_ = FieldSafe(account);
}

void AnswerSet::Add(const FieldList& fields) {
    if (!failed_) {
        bodies_.push_back("Y|" + fields.str());
    }
}

void AnswerSet::Fail(int errorId, const std::string& message, const FieldList& rest) {
    failed_ = true;
    bodies_.assign(1, "N|" + std::to_string(errorId) + "|" + FieldSafe(message) + "|" + rest.str());
}

std::string AnswerSet::Head(bool last) const {
    char letter = last ? 'A' : 'P';
    if (lowerCase_) {
        letter = last ? 'a' : 'p';
    }
    return std::string(1, letter) + "|" + std::to_string(code_) + "|" + std::to_string(requestId_) +
           "|" + account_ + "|";
}

std::vector<std::string> AnswerSet::Records() const {
    if (bodies_.empty()) {
        return {Head(true) + "Y|"};
    }
    std::vector<std::string> records;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        records.push_back(Head(i + 1 == bodies_.size()) + bodies_[i]);
    }
    return records;
}

}  // namespace tradesim
