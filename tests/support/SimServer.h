#pragma once
// An in-process simulator on 127.0.0.1 with a free port, for integration tests.
#include <functional>
#include <memory>
#include <string>

#include "RequestHandler.h"
#include "Server.h"

namespace testsupport {

// A request handler made of a function (tests script the answers).
class FunctionHandler : public tradesim::RequestHandler {
  public:
    using Fn = std::function<void(tradesim::Session&, const std::string& record)>;
    explicit FunctionHandler(Fn fn) : fn_(std::move(fn)) {}
    void OnRequest(tradesim::Session& session, const char* record, size_t length) override {
        if (fn_) {
            fn_(session, std::string(record, length));
        }
    }

  private:
    Fn fn_;
};

class SimServer {
  public:
    explicit SimServer(tradesim::Fault fault = tradesim::Fault::kNone,
                       FunctionHandler::Fn fn = nullptr, int receiveBufferBytes = 0)
        : handler_(std::move(fn)) {
        Start(handler_, fault, receiveBufferBytes);
    }
    // A simulator that answers with the given handler (a desk, for instance),
    // which must outlive it.
    explicit SimServer(tradesim::RequestHandler& handler,
                       tradesim::Fault fault = tradesim::Fault::kNone)
        : handler_(nullptr) {
        Start(handler, fault, 0);
    }
    ~SimServer() { server_->Stop(); }

    bool Started() const { return started_; }
    tradesim::Server& server() { return *server_; }
    uint16_t Port() const { return server_->Port(); }
    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(Port()); }

  private:
    void Start(tradesim::RequestHandler& handler, tradesim::Fault fault, int receiveBufferBytes) {
        tradesim::ServerOptions options;
        options.receiveBufferBytes = receiveBufferBytes;
        options.host = "127.0.0.1";
        options.port = 0;
        options.privateKeyPath = QOR_SERVICE_PRIVATE_KEY;
        options.fault = fault;
        options.logSessions = false;
        server_ = std::make_unique<tradesim::Server>(options, handler);
        started_ = server_->Start();
    }

    FunctionHandler handler_;
    std::unique_ptr<tradesim::Server> server_;
    bool started_ = false;
};

}  // namespace testsupport
