// The simulator's desk fed arbitrary request records directly. The input's
// first byte chooses who is logged in first; the rest is a list of
// NUL-separated request records, all from one caller. Every request must get a
// well-formed answer list (letters, code, request id, status; small enough for
// one frame; decodable by the library), a record that is no request must get
// none, and another administrator session's static view must not change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Desk.h"
#include "Fields.h"
#include "Frame.h"
#include "FuzzInput.h"
#include "ReadingSpi.h"
#include "Request.h"
#include "api/SessionState.h"
#include "proto/Answers.h"

namespace {

using fuzzsupport::Fail;

// The demo data is loaded once per process and never freed, so every run shares it; a load failure
// aborts the first run.
const tradesim::DemoData& Data() {
    static const tradesim::DemoData* data = [] {
        auto* loaded = new tradesim::DemoData();
        std::string error;
        if (!tradesim::LoadDemoData(QOR_TRADESIM_DATA, loaded, &error)) {
            Fail("demo data");
        }
        return loaded;
    }();
    return *data;
}

// Builds a request record with each given field followed by '|'; e.g. (1, 4050, "", {}) gives
// "R|00E04C123456|1|4050||1|".
std::string RequestText(int requestID, int code, const std::string& version,
                        const std::vector<std::string>& fields) {
    std::string text = "R|00E04C123456|" + std::to_string(requestID) + "|" + std::to_string(code) +
                       "|" + version + "|1|";
    for (const std::string& field : fields) {
        text += field + "|";
    }
    return text;
}

// Fields are numbered from 1, so Skip(number - 1) passes the fields before the wanted one; the
// text is cut to kFieldBufferSize.
std::string Field(const std::string& record, int number) {
    frontwire::FieldReader reader(record.c_str());
    reader.Skip(number - 1);
    char text[frontwire::kFieldBufferSize];
    reader.Raw(text, sizeof text);
    return text;
}

void CheckAnswers(const tradesim::Request* request, const std::vector<std::string>& answers) {
    if (request == nullptr) {
        if (!answers.empty()) {
            Fail("answer to a record that is no request");
        }
        return;
    }
    if (answers.empty()) {
        Fail("request without answer");
    }
    // The last record's letter sets the case for the whole list: an 'A' list expects 'P' before
    // it, an 'a' list 'p'.
    const char last = answers.back()[0];
    if (last != 'A' && last != 'a') {
        Fail("answer list does not end with A");
    }
    const std::string code = std::to_string(request->code);
    const std::string id = std::to_string(request->requestId);
    for (size_t i = 0; i < answers.size(); ++i) {
        const std::string& record = answers[i];
        if (record.empty() || record.find('\0') != std::string::npos) {
            Fail("answer empty or with a NUL inside");
        }
        // The record and one more byte must fit in kMaxBodyLength.
        if (record.size() + 1 > frontwire::kMaxBodyLength) {
            Fail("answer longer than a frame");
        }
        // E.g. three answers ending with 'a' must start with p, p and a.
        const char expected = i + 1 < answers.size() ? (last == 'a' ? 'p' : 'P') : last;
        if (record[0] != expected || record[1] != '|') {
            Fail("answer letter");
        }
        // Field 2 must echo the request's code and field 3 its request id; field 5 is the status.
        if (Field(record, 2) != code || Field(record, 3) != id) {
            Fail("answer code or request id");
        }
        const std::string status = Field(record, 5);
        if (status != "Y" && status != "N") {
            Fail("answer status");
        }
        // The library must take whatever the simulator answers.
        fuzzsupport::ReadingSpi spi;
        frontapi::SessionState session;
        frontapi::AnswerContext context;
        context.spi = &spi;
        context.session = &session;
        // The result is not checked; only a crash or a failed text check inside ReadingSpi ends
        // the run.
        frontapi::DecodeAnswer(record.c_str(), context);
    }
}

// Sends requests 4050, 4051 and 4052 with an empty version and no fields and gathers all answer
// records in order, for comparing before and after the run.
std::vector<std::string> StaticView(tradesim::Desk& desk, tradesim::Caller& caller) {
    std::vector<std::string> view;
    for (int code : {4050, 4051, 4052}) {
        for (const std::string& record :
             desk.Handle(caller, RequestText(1, code, "", {}).c_str())) {
            view.push_back(record);
        }
    }
    return view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    // mode % 3 chooses the caller's login: 0 none, 1 the first user, 2 the second; e.g. mode 5
    // logs in the second user.
    const uint8_t mode = input.Byte();
    tradesim::Desk desk(Data());

    tradesim::Caller other;
    // The other caller is logged in as the second user before any input is handled, so mode 2
    // gives both callers the same user.
    desk.Handle(other, RequestText(1, 6011, "5", {"8002", "654321", "demo"}).c_str());
    const std::vector<std::string> before = StaticView(desk, other);

    tradesim::Caller caller;
    static const char* const kUsers[][2] = {{"8001", "123456"}, {"8002", "654321"}};
    if (mode % 3 != 0) {
        const auto& user = kUsers[mode % 3 - 1];
        desk.Handle(caller, RequestText(1, 6011, "5", {user[0], user[1], "demo"}).c_str());
    }
    while (!input.Empty()) {
        // The input is split at NUL bytes; each piece goes to the desk whether it parses or not,
        // and ParseRequest decides whether answers are required.
        const std::unique_ptr<char[]> record = fuzzsupport::ExactCString(input.Until('\0'));
        tradesim::Request request;
        const bool isRequest = tradesim::ParseRequest(record.get(), &request);
        CheckAnswers(isRequest ? &request : nullptr, desk.Handle(caller, record.get()));
    }
    // This comparison runs after every record, so any change that this caller's requests made to
    // the other session's view fails.
    if (StaticView(desk, other) != before) {
        Fail("another session's static view changed");
    }
    return 0;
}
