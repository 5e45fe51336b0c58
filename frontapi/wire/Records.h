#pragma once
// A decoded body holds NUL-terminated GBK text records; an empty record (or the
// end of the body) ends the list. The first character says what a record is.
#include <cstddef>

namespace frontwire {

enum class RecordKind {
    kAnswer,        // A a P p: answer to a request
    kNotification,  // B F I M O R S T: pushed by the server
    kEndOfSession,  // E: the server ends the session
    kIgnored,       // anything else
};

RecordKind ClassifyRecord(char first);
inline RecordKind ClassifyRecord(const char* record) {
    return ClassifyRecord(record[0]);
}

// A and a close an answer; P and p say that more follow.
inline bool IsLastAnswer(char first) {
    return first == 'A' || first == 'a';
}
// Lower-case answers belong to a main account or the administrator's own session.
inline char AnswerAccountFlag(char first) {
    return first == 'a' || first == 'p' ? '1' : '0';
}

// Walks the records of a body of the given length (the NUL after the body
// need not be counted). Never reads past body + length.
class RecordIterator {
  public:
    RecordIterator(const char* body, size_t length) : body_(body), length_(length) {}

    // Sets *record to the next non-empty record (NUL-terminated when the body
    // is) and *recordLength to its length. Returns false at the end of the list.
    bool Next(const char** record, size_t* recordLength);

  private:
    const char* body_;
    size_t length_;
    size_t position_ = 0;
    bool done_ = false;
};

}  // namespace frontwire
