#pragma once
// Everything a request may read or change: the demo data (passwords change in
// place), the live sub-accounts and the desk's counters. Guarded by the desk's
// lock; the answer builders run under it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AccountState.h"
#include "DemoData.h"
#include "DeskErrors.h"
#include "venue/Venue.h"

namespace tradesim {

struct DeskOptions {
    int frontId = 1;
    // GBK; when set, every login is refused with this text (to test a client's
    // move to its next front).
    std::string refuseLogins;
    uint32_t quoteSeed = 1;  // seed of the quotes' random walk
    // Finished orders kept per sub-account for the queries (0: the whole day).
    size_t keepFinishedOrders = 0;
};

// The per-session state of a client.
struct Caller {
    std::string admin;  // the logged-in administrator; empty before login
    std::string scope;
    int sessionId = 0;
};

// The account a request names: a managed sub-account, a main account the
// administrator sees, or the administrator's own id.
struct Target {
    enum class Kind { kNone, kSubAccount, kMainAccount, kAdministrator };
    Kind kind = Kind::kNone;
    const DeskError* error = nullptr;  // why there is none
    AccountState* sub = nullptr;
    const MainAccount* main = nullptr;
    std::vector<AccountState*> accounts;  // the sub-accounts it covers

    // A sub-account or a main account: something that holds funds and positions.
    bool HoldsAccounts() const { return kind == Kind::kSubAccount || kind == Kind::kMainAccount; }
    // Why a request about this target is refused when it needs accounts.
    const DeskError& Refusal() const { return error != nullptr ? *error : errors::kUnknownAccount; }
};

class DeskState {
  public:
    // The trading day is the data's, or the current date when the data leaves it open.
    DeskState(DemoData demo, DeskOptions deskOptions);
    DeskState(const DeskState&) = delete;
    DeskState& operator=(const DeskState&) = delete;

    Administrator* AdminOf(const Caller& caller);
    bool Manages(const Administrator& admin, const SubAccount& account) const;
    std::vector<const SubAccount*> ManagedSubAccounts(const Administrator& admin) const;
    // Main accounts that carry at least one managed sub-account, in data order.
    std::vector<const MainAccount*> ManagedMainAccounts(const Administrator& admin) const;
    // Every account id a logged-in administrator may hear about.
    std::vector<std::string> VisibleAccounts(const Administrator& admin) const;

    // The account of a request: flag '0' a managed sub-account; flag '1' a
    // visible main account or the caller's own administrator id.
    Target Resolve(const Caller& caller, char flag, const std::string& id);

    int NewSessionId() { return nextSessionId_++; }
    // Copies the venue's positions, orders and trades into `accounts`, after
    // every change of the venue: of every account, of one, or of the accounts
    // that pushes concern.
    void MirrorVenue();
    void MirrorVenue(const std::string& account);
    void MirrorVenue(const std::vector<venue::Push>& pushes);

    DemoData data;
    DeskOptions options;
    std::string tradingDay;
    std::map<std::string, AccountState> accounts;  // by sub-account number, as the venue has them
    // Quotes, matching, positions and funds.
    std::unique_ptr<venue::Venue> venue;
    // What the current request pushes after its answer.
    std::vector<venue::Push> outbox;

  private:
    int nextSessionId_ = 1;
};

}  // namespace tradesim
