#pragma once
// The logged-in sessions by administrator and by the accounts they may hear
// about, for pushed notifications. Safe across session threads: a session
// leaves the registry before it goes away, and the callbacks run under the
// registry's lock, so a session cannot vanish while it is being used.
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tradesim {

class Session;

class SessionRegistry {
  public:
    // Enters or replaces the session's entry.
    void Enter(Session* session, const std::string& admin,
               const std::vector<std::string>& accounts);
    void Leave(Session* session);

    // Calls fn for every session of the administrator / that may hear about the account.
    void ForAdministrator(const std::string& admin, const std::function<void(Session&)>& fn);
    void ForAccount(const std::string& account, const std::function<void(Session&)>& fn);
    // Calls fn for every logged-in session with its administrator.
    void ForEach(const std::function<void(Session&, const std::string& admin)>& fn);
    // Recomputes what every session may hear about (after a sub-account moved).
    void Refresh(const std::function<std::vector<std::string>(const std::string& admin)>& visible);
    size_t Count();

  private:
    struct Entry {
        Session* session;
        std::string admin;
        std::set<std::string> accounts;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace tradesim
