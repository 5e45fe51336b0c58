// Splitting a decoded body into records and classifying them.
#include "Records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontwire {
namespace {

// Feeds a body to RecordIterator the way the receiver does and collects the records; each must end
// on a NUL in the buffer, and Next must keep returning false after the end.
std::vector<std::string> Split(const std::string& body) {
    // Like the receiver: the body as decoded, then one appended NUL.
    const std::string buffer = body + '\0';
    // The length leaves out the appended NUL, so a last record without its own NUL still ends on a
    // readable NUL just past the length.
    RecordIterator records(buffer.data(), body.size());
    std::vector<std::string> out;
    const char* record = nullptr;
    size_t length = 0;
    while (records.Next(&record, &length)) {
        EXPECT_EQ('\0', record[length]);
        out.emplace_back(record, length);
    }
    EXPECT_FALSE(records.Next(&record, &length));  // stays at the end
    return out;
}

// Only the first character counts: A, a, P and p are answers, B F I M O R S T notifications and E
// the end of the session; anything else, lower-case e and o, NUL, '|' and bytes above 127
// included, is ignored.
TEST(RecordKind, FirstCharacterDecides) {
    struct Case {
        char first;
        RecordKind kind;
    } const cases[] = {
        {'A', RecordKind::kAnswer},       {'a', RecordKind::kAnswer},
        {'P', RecordKind::kAnswer},       {'p', RecordKind::kAnswer},
        {'B', RecordKind::kNotification}, {'F', RecordKind::kNotification},
        {'I', RecordKind::kNotification}, {'M', RecordKind::kNotification},
        {'O', RecordKind::kNotification}, {'R', RecordKind::kNotification},
        {'S', RecordKind::kNotification}, {'T', RecordKind::kNotification},
        {'E', RecordKind::kEndOfSession}, {'X', RecordKind::kIgnored},
        {'e', RecordKind::kIgnored},      {'o', RecordKind::kIgnored},
        {'\0', RecordKind::kIgnored},     {'|', RecordKind::kIgnored},
        {'\xB2', RecordKind::kIgnored},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.kind, ClassifyRecord(c.first)) << "'" << c.first << "'";
    }
    // The string overload classifies by the record's first character, and the empty string is
    // ignored too.
    EXPECT_EQ(RecordKind::kEndOfSession, ClassifyRecord("E|bye|"));
    EXPECT_EQ(RecordKind::kIgnored, ClassifyRecord("X|1|"));
    EXPECT_EQ(RecordKind::kIgnored, ClassifyRecord(""));
}

// Upper-case letters give account flag '0', lower-case '1'; A and a mark the last answer, P and p
// do not.
TEST(RecordKind, AnswerLetters) {
    struct Case {
        char first;
        bool last;
        char flag;
    } const cases[] = {{'A', true, '0'}, {'a', true, '1'}, {'P', false, '0'}, {'p', false, '1'}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.last, IsLastAnswer(c.first)) << c.first;
        EXPECT_EQ(c.flag, AnswerAccountFlag(c.first)) << c.first;
    }
}

TEST(RecordIterator, TwoAnswersInOrder) {
    const std::string first = "P|6012|5|100001|rb2410|";
    const std::string second = "A|6012|5|100002|cu2411|";
    // Each record is ended by its own NUL, and they come back in the order sent.
    EXPECT_EQ((std::vector<std::string>{first, second}), Split(first + '\0' + second + '\0'));
}

TEST(RecordIterator, EndsAtEmptyRecordOrBodyEnd) {
    // Two NULs in a row make an empty record, which ends the body: "T|2|" after it is never
    // returned.
    EXPECT_EQ((std::vector<std::string>{"O|1|"}), Split(std::string("O|1|\0\0T|2|\0", 11)));
    // The last record may lack its NUL; the appended one ends it.
    EXPECT_EQ((std::vector<std::string>{"B|1|", "S|2|"}), Split(std::string("B|1|\0S|2|", 9)));
    EXPECT_TRUE(Split("").empty());
    // A body that starts with NUL yields nothing even though a record follows; a one-character
    // record such as "E" still counts.
    EXPECT_TRUE(Split(std::string("\0A|1|\0", 6)).empty());
    EXPECT_EQ((std::vector<std::string>{"E"}), Split(std::string("E\0", 2)));
}

TEST(RecordIterator, NeverReadsPastTheLength) {
    // No NUL at all inside the given length: the record is cut there.
    const char body[4] = {'A', '|', '1', '|'};
    // No NUL is appended here, so Next must stop at length 4 without looking at a fifth byte.
    RecordIterator records(body, sizeof body);
    const char* record = nullptr;
    size_t length = 0;
    ASSERT_TRUE(records.Next(&record, &length));
    EXPECT_EQ(4u, length);
    EXPECT_FALSE(records.Next(&record, &length));
    // A null body yields no record, whatever length is given.
    RecordIterator none(nullptr, 10);
    EXPECT_FALSE(none.Next(&record, &length));
}

}  // namespace
}  // namespace frontwire
