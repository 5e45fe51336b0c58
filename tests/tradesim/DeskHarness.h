/*
 * Builds request records in the client's R|mac|id|code|version|flag|fields| layout, hands them to
 * a Desk, and splits each answer record into fields with frontwire::FieldReader. DeskHarness owns
 * the desk, one default Caller and a counter that gives each request a fresh id. Every answer is
 * then checked to echo that id and the service code. Each Handle call also receives the harness's
 * one push vector, which LastPushes exposes. OrderFields and LoginAs fix the field layouts of
 * services 6021 and 6011, and ExpectList checks the P…A shape of list answers.
 */
#pragma once
// Drives a desk built from the shipped demo data with request records as the
// client writes them, and splits its answers into fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Desk.h"
#include "Fields.h"
#include "Gbk.h"

namespace desktest {

// One answer record split at its separators; Field(1) is the letter.
struct Answer {
    std::string raw;
    std::vector<std::string> fields;

    // Fields are numbered from 1, so Field(1) is fields[0]. An n of 0 or past the end returns a
    // shared empty string instead of indexing out of range. For example, with fields
    // {"A","6011","3"}, Field(3) is "3" and Field(4) is "".
    const std::string& Field(size_t n) const {
        static const std::string kEmpty;
        return n >= 1 && n <= fields.size() ? fields[n - 1] : kEmpty;
    }
    // Reads the first byte of the raw record, so a default Answer (as AskOne returns when nothing
    // came back) gives '\0'.
    char Letter() const { return raw.empty() ? '\0' : raw[0]; }
    // Field 5 is the status, and only the exact text "Y" counts as success.
    bool Ok() const { return Field(5) == "Y"; }
    // atoi yields 0 when field 6 is empty or not numeric.
    int ErrorId() const { return std::atoi(Field(6).c_str()); }
    std::string ErrorUtf8() const { return tradesim::Utf8(Field(7)); }
    double Number(size_t n) const { return frontwire::ParseDouble(Field(n).c_str()); }
    // The text after the status field, as the settlement decoder takes it.
    std::string AfterStatus() const {
        size_t from = 0;
        // Skips five '|' separators in the raw text and returns what follows. For
        // "a|4050|7|8001|Y|x|y" this returns "x|y". A record with fewer than five bars gives an
        // empty string.
        for (int i = 0; i < 5; ++i) {
            const size_t bar = raw.find('|', from);
            if (bar == std::string::npos) {
                return std::string();
            }
            from = bar + 1;
        }
        return raw.substr(from);
    }
};

// The whole record stays in raw for Letter and AfterStatus. Each field FieldReader yields is
// appended using the length that Raw returns, not a terminator.
inline Answer Split(const std::string& record) {
    Answer answer;
    answer.raw = record;
    frontwire::FieldReader reader(record.c_str());
    char buffer[1024];
    while (!reader.AtEnd()) {
        size_t length = reader.Raw(buffer, sizeof buffer);
        answer.fields.emplace_back(buffer, length);
    }
    return answer;
}

inline std::string DataDir() {
    // The directory comes from the QOR_TRADESIM_DATA macro, which must be defined when the tests
    // are compiled.
    return QOR_TRADESIM_DATA;
}

inline tradesim::DemoData LoadShipped() {
    tradesim::DemoData data;
    std::string error;
    // EXPECT rather than ASSERT, because the function returns a value. A failed load marks the
    // test failed but still returns whatever data holds.
    EXPECT_TRUE(tradesim::LoadDemoData(DataDir(), &data, &error)) << error;
    return data;
}

// A request text: R|mac|id|code|version|flag|fields...|
inline std::string RequestText(int id, int code, char flag, const std::vector<std::string>& fields,
                               const std::string& version = "") {
    // The MAC is fixed. For example, RequestText(3, 6011, '1', {"u","p"}, "5") gives
    // "R|00E04C123456|3|6011|5|1|u|p|". Every field, the last included, is followed by '|', and an
    // empty version leaves "||".
    std::string text = "R|00E04C123456|" + std::to_string(id) + "|" + std::to_string(code) + "|" +
                       version + "|" + std::string(1, flag) + "|";
    for (const std::string& f : fields) {
        text += f + "|";
    }
    return text;
}

// Always three decimals: 3050 becomes "3050.000" and Price(0) becomes "0.000".
inline std::string Price(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// An order insertion as the client sends it (service codes for direction,
// offset and hedge).
struct OrderRequest {
    std::string account;
    std::string instrument;
    char direction = '0';
    char offset = '0';
    int volume = 1;
    double price = 0;
    char priceType = '2';
    char hedge = '1';
    std::string orderRef = "1";
};

inline std::vector<std::string> OrderFields(const OrderRequest& o) {
    // The position of each entry is the wire layout: account first, orderRef fourth, instrument
    // sixth, then direction, offset, hedge, volume, price type and price. The other entries are
    // the same constants for every order.
    return {o.account,
            "",
            "",
            o.orderRef,
            "",
            o.instrument,
            std::string(1, o.direction),
            std::string(1, o.offset),
            std::string(1, o.hedge),
            std::to_string(o.volume),
            std::string(1, o.priceType),
            Price(o.price),
            "0",
            "0",
            "123456",
            "",
            "",
            "3",
            "",
            "1",
            "1",
            "1",
            Price(0),
            "0"};
}

class DeskHarness {
  public:
    // Each default construction reloads the shipped data. Options and data are moved into a
    // heap-held Desk.
    explicit DeskHarness(tradesim::DemoData data = LoadShipped(),
                         tradesim::DeskOptions options = tradesim::DeskOptions())
        : desk_(std::make_unique<tradesim::Desk>(std::move(data), std::move(options))) {}

    tradesim::Desk& desk() { return *desk_; }
    tradesim::Caller& caller() { return caller_; }

    // All answers to one request of the harness's caller.
    std::vector<Answer> Ask(int code, char flag, const std::vector<std::string>& fields,
                            const std::string& version = "") {
        return AskAs(caller_, code, flag, fields, version);
    }
    std::vector<Answer> AskAs(tradesim::Caller& caller, int code, char flag,
                              const std::vector<std::string>& fields,
                              const std::string& version = "") {
        // Pre-increment, so the first request carries id 1 and LastRequestId reports the id just
        // used.
        const int id = ++requestId_;
        std::vector<Answer> answers;
        // Every record Handle returns is split and must echo the request id in field 3 and the
        // code in field 2. A mismatch prints the raw record.
        for (const std::string& record : desk_->Handle(
                 caller, RequestText(id, code, flag, fields, version).c_str(), &pushes_)) {
            answers.push_back(Split(record));
            EXPECT_EQ(answers.back().Field(3), std::to_string(id)) << record;
            EXPECT_EQ(answers.back().Field(2), std::to_string(code)) << record;
        }
        return answers;
    }
    // The single answer of a request (fails the test when there are more).
    Answer AskOne(int code, char flag, const std::vector<std::string>& fields) {
        std::vector<Answer> answers = Ask(code, flag, fields);
        EXPECT_EQ(answers.size(), 1u);
        // A count other than one fails the test but returns normally. With no answers the result
        // is an empty Answer (Ok false, Letter '\0'); with several, the first.
        return answers.empty() ? Answer() : answers[0];
    }

    Answer Login(const std::string& user, const std::string& password) {
        return LoginAs(caller_, user, password);
    }
    Answer LoginAs(tradesim::Caller& caller, const std::string& user, const std::string& password) {
        // Login is service 6011 with flag '1' and version "5". It sends user, password and the
        // constant "demo".
        std::vector<Answer> answers = AskAs(caller, 6011, '1', {user, password, "demo"}, "5");
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer() : answers[0];
    }

    // Order insertion is service 6021 with flag '0', and it must yield exactly one answer.
    Answer Order(const OrderRequest& order) { return AskOne(6021, '0', OrderFields(order)); }

    int LastRequestId() const { return requestId_; }
    // What the last request pushed after its answers.
    const std::vector<tradesim::venue::Push>& LastPushes() const { return pushes_; }

  private:
    std::unique_ptr<tradesim::Desk> desk_;
    tradesim::Caller caller_;
    int requestId_ = 0;
    std::vector<tradesim::venue::Push> pushes_;
};

// Checks that answers form one list: P (or p) records closed by one A (or a).
inline void ExpectList(const std::vector<Answer>& answers, bool lowerCase) {
    // ASSERT here only returns from ExpectList, so the calling test goes on.
    ASSERT_FALSE(answers.empty());
    for (size_t i = 0; i < answers.size(); ++i) {
        const bool last = i + 1 == answers.size();
        // Every record but the last must be 'P' and the last 'A'. With lowerCase, three answers
        // expect 'p','p','a', and a single answer must be 'a'.
        char expected = last ? 'A' : 'P';
        if (lowerCase) {
            // Shifts the upper-case letter by the ASCII distance between cases: 'A' becomes 'a'
            // and 'P' becomes 'p'.
            expected = static_cast<char>(expected + ('a' - 'A'));
        }
        EXPECT_EQ(answers[i].Letter(), expected) << answers[i].raw;
    }
}

}  // namespace desktest
