#pragma once
// A simulator whose answers the test scripts: requests are parsed into their
// fields, answered by per-code functions (login succeeds by default), and the
// test can push records to the connected session or drop it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RequestHandler.h"
#include "SimServer.h"

namespace bridgetest {

struct Request {
    std::vector<std::string> fields;  // fields[0] = "R", [2] request id, [3] code, [5] flag
    int requestId = 0;
    int code = 0;
    const std::string& Field(size_t index) const;  // "" past the end
};

// Joins fields with '|' and ends the record with '|'.
std::string Record(const std::vector<std::string>& fields);

class ScriptServer : public tradesim::RequestHandler {
  public:
    using Answer = std::function<std::vector<std::string>(const Request&)>;

    ScriptServer();
    ~ScriptServer() override;

    bool Started() const { return sim_ && sim_->Started(); }
    std::string Address() const { return sim_->Address(); }

    // Answers of a function code (replaces the default).
    void On(int code, Answer answer);
    // The default login answer: success for any user with trading day 20250612.
    static std::vector<std::string> LoginOk(const Request& request);

    // Records sent to the current session; false without one.
    bool Push(const std::vector<std::string>& records);
    // Ends the current session's connection.
    void Drop();
    // Waits until `count` requests of code have arrived.
    bool WaitForRequests(int code, size_t count,
                         std::chrono::milliseconds wait = std::chrono::seconds(10));
    std::vector<Request> RequestsOf(int code);
    // Waits for a connected session (after a drop: the next one).
    bool WaitForSession(int loginsSoFar, std::chrono::milliseconds wait = std::chrono::seconds(10));

    void OnRequest(tradesim::Session& session, const char* record, size_t length) override;
    void OnSessionClosed(tradesim::Session& session) override;

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Answer> answers_;
    std::vector<Request> requests_;
    tradesim::Session* session_ = nullptr;
    int logins_ = 0;
    std::unique_ptr<testsupport::SimServer> sim_;
};

}  // namespace bridgetest
