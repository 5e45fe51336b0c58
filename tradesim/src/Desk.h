#pragma once
// The simulator's desk: answers every request of the client from the demo
// data and the live account state. Requests of all sessions are served one at
// a time under one lock; answers are sent outside it.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DemoData.h"
#include "DeskState.h"
#include "RequestHandler.h"
#include "SessionRegistry.h"

namespace tradesim {

class Desk : public RequestHandler {
  public:
    explicit Desk(DemoData data, DeskOptions options = DeskOptions());

    void OnRequest(Session& session, const char* record, size_t length) override;
    void OnSessionClosed(Session& session) override;

    // The answer records for one request record of a caller; nothing for a
    // record that is no request. Tests drive the desk through this; what the
    // request pushes (order and trade notices) goes to *pushes when given.
    std::vector<std::string> Handle(Caller& caller, const char* record,
                                    std::vector<venue::Push>* pushes = nullptr);

    // The venue's clock reached time (hh:mm:ss): quotes move, queued orders
    // that the book crosses trade, risk levels and session times are checked,
    // and what that pushes is sent. The server's timer calls it.
    void Tick(const std::string& time);
    // One line of the administration interface (see ControlCommand.h); the
    // reply is "ok ..." or "error ...". Texts are UTF-8.
    std::string Control(const std::string& line);

    SessionRegistry& Sessions() { return registry_; }
    std::string TradingDay();
    // The ledger's funds of a sub-account or main account (tests compare the
    // answers with them).
    venue::Funds LedgerFunds(const std::string& account) const {
        return state_.venue->FundsOf(account);
    }
    // What of the data's day could not be booked (see Venue::SetupFaults).
    const std::vector<std::string>& SetupFaults() const { return state_.venue->SetupFaults(); }

  private:
    // The administration lines that push a notice on demand (DeskNotices.cpp).
    std::string PushOnDemand(const std::string& line);
    // The administration lines that steer the venue for tests (DeskSteering.cpp).
    std::string Steer(const std::string& line);
    // The administration lines that trade for a sub-account as its own
    // trader would from another program (DeskTrading.cpp).
    std::string TradeForAccount(const std::string& line);
    std::vector<std::string> HandleLocked(Caller& caller, const char* record);
    // Sends pushes to the sessions they concern (one-session pushes to requester).
    void Deliver(const std::vector<venue::Push>& pushes, Session* requester);

    std::mutex mutex_;
    // Taken before mutex_ is let go and held while sending, so that answers and
    // pushes leave in the order the venue made them.
    std::mutex deliveryMutex_;
    DeskState state_;
    std::map<const Session*, Caller> callers_;
    SessionRegistry registry_;
    // The session of the sub-accounts' own traders behind the administration
    // port's orders (0 until the first) and its last order reference; under mutex_.
    int portSessionId_ = 0;
    int portOrderRef_ = 0;
};

// Loads the demo data of directory and builds a desk; null with *error set
// when the data cannot be loaded.
std::unique_ptr<Desk> MakeDesk(const std::string& directory, DeskOptions options,
                               std::string* error);

}  // namespace tradesim
