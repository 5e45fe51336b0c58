#pragma once
// Answer records: letter|code|requestId|account|status|fields...| where the
// letter is A (last) or P (more follow), lower case for a main account or the
// administrator's own session, and the status is "Y" or "N" (then ErrorID and
// ErrorMsg follow).
#include <string>
#include <vector>

#include "Request.h"

namespace tradesim {

// The fields after the status field, each closed by '|'.
class FieldList {
  public:
    FieldList& Text(const std::string& value);
    FieldList& Char(char value);
    FieldList& Int(long long value);
    FieldList& Price(double value);  // three decimals
    FieldList& Money(double value);  // two decimals
    FieldList& Ratio(double value);  // enough digits for small rates
    FieldList& Empty(int count = 1);
    // The rest of the record as it is (a settlement piece), no separator added.
    FieldList& Tail(const std::string& value);

    const std::string& str() const { return text_; }

  private:
    std::string text_;
};

class AnswerSet {
  public:
    // lowerCase: the answer concerns a main account or the administrator's session.
    AnswerSet(const Request& request, std::string account, bool lowerCase);

    // The account field of the records (defaults to the constructor's).
    void SetAccount(const std::string& account);
    // One more success record.
    void Add(const FieldList& fields);
    // A failure replaces whatever was added: one record "N|errorId|message|rest".
    void Fail(int errorId, const std::string& message, const FieldList& rest = FieldList());
    bool Failed() const { return failed_; }

    // The records, all but the last lettered P and the last A. Nothing added
    // gives one success record with no fields (an empty result).
    std::vector<std::string> Records() const;

  private:
    std::string Head(bool last) const;

    int code_;
    int requestId_;
    std::string account_;
    bool lowerCase_;
    bool failed_ = false;
    std::vector<std::string> bodies_;  // status field onwards
};

}  // namespace tradesim
