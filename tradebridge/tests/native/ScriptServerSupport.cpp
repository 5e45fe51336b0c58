/*
 * Serves the scripted simulator's requests. Each incoming record is split on '|' into a Request,
 * logged, counted when its code is the login code 6011, and answered by the function registered
 * for that code. One mutex guards the answers, the log, the current session and the login count,
 * and a condition variable wakes the tests waiting on them. Push and Drop act on the session that
 * sent the latest request.
 */
#include "ScriptServer.h"
#include "Session.h"

namespace bridgetest {

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        // Empty fields between bars are kept, but none is added after a final bar: "A|B|" gives A,
        // B; "A||B" gives A, "", B; an empty text gives no fields.
        const size_t bar = text.find('|', start);
        if (bar == std::string::npos) {
            if (start < text.size()) {
                fields.push_back(text.substr(start));
            }
            return fields;
        }
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

}  // namespace

const std::string& Request::Field(size_t index) const {
    // A static empty string lets the returned reference outlive the call.
    static const std::string kEmpty;
    return index < fields.size() ? fields[index] : kEmpty;
}

std::string Record(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) {
        text.append(field).push_back('|');
    }
    return text;
}

ScriptServer::ScriptServer() {
    // The login answer is in place before the simulator, which is given *this, is built.
    answers_[6011] = LoginOk;
    sim_ = std::make_unique<testsupport::SimServer>(*this);
}

ScriptServer::~ScriptServer() {
    sim_.reset();  // sessions end before the handler goes
}

void ScriptServer::On(int code, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[code] = std::move(answer);
}

std::vector<std::string> ScriptServer::LoginOk(const Request& request) {
    return {Record({"A", "6011", std::to_string(request.requestId), request.Field(6), "Y", "NAME",
                    "S01", "20250612", "x", "3", "12345", "90000", "90100", "90200", "91500"})};
}

void ScriptServer::OnRequest(tradesim::Session& session, const char* record, size_t length) {
    Request request;
    request.fields = Split(std::string(record, length));
    // A missing or non-numeric field reads as 0 through atoi.
    request.requestId = std::atoi(request.Field(2).c_str());
    request.code = std::atoi(request.Field(3).c_str());
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        session_ = &session;
        requests_.push_back(request);
        if (request.code == 6011) {
            ++logins_;
        }
        auto it = answers_.find(request.code);
        if (it != answers_.end()) {
            answer = it->second;
        }
        changed_.notify_all();
    }
    // The answer runs after the lock is released, so an answer may call On or Push, which take the
    // same mutex, without deadlocking.
    if (answer) {
        const std::vector<std::string> records = answer(request);
        if (!records.empty()) {
            session.SendRecords(records);
        }
    }
}

void ScriptServer::OnSessionClosed(tradesim::Session& session) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the current session is cleared; a late close of an older session leaves a newer one in
    // place.
    if (session_ == &session) {
        session_ = nullptr;
    }
    changed_.notify_all();
}

bool ScriptServer::Push(const std::vector<std::string>& records) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Holding the lock keeps OnSessionClosed from clearing session_ during the send.
    return session_ != nullptr && session_->SendRecords(records);
}

void ScriptServer::Drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (session_ != nullptr) {
        session_->Drop();
    }
}

bool ScriptServer::WaitForRequests(int code, size_t count, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, wait, [&] {
        size_t seen = 0;
        for (const Request& request : requests_) {
            seen += request.code == code ? 1 : 0;
        }
        return seen >= count;
    });
}

std::vector<Request> ScriptServer::RequestsOf(int code) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Request> found;
    for (const Request& request : requests_) {
        if (request.code == code) {
            found.push_back(request);
        }
    }
    return found;
}

bool ScriptServer::WaitForSession(int loginsSoFar, std::chrono::milliseconds wait) {
    // The login count seen before a Drop makes this wait for a new login, not for the old session
    // that may still be set.
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, wait,
                             [&] { return session_ != nullptr && logins_ > loginsSoFar; });
}

}  // namespace bridgetest
