/*
 * Keeps a vector of entries, each pairing a session pointer with its administrator and the set of
 * accounts it may hear about. Every method holds mutex_ for its whole run, including while
 * callbacks execute. Because std::mutex is not recursive, a callback that calls back into the
 * registry would block on itself.
 */
#include "SessionRegistry.h"

#include <algorithm>

namespace tradesim {

// The search is linear and keyed by pointer. Entering again replaces the administrator and
// accounts, and duplicate accounts collapse in the set.
void SessionRegistry::Enter(Session* session, const std::string& admin,
                            const std::vector<std::string>& accounts) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry entry{session, admin, std::set<std::string>(accounts.begin(), accounts.end())};
    for (Entry& e : entries_) {
        if (e.session == session) {
            e = std::move(entry);
            return;
        }
    }
    entries_.push_back(std::move(entry));
}

void SessionRegistry::Leave(Session* session) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Erase-remove by pointer; a session that is absent leaves the vector unchanged.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [session](const Entry& e) { return e.session == session; }),
                   entries_.end());
}

void SessionRegistry::ForAdministrator(const std::string& admin,
                                       const std::function<void(Session&)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        if (e.admin == admin) {
            fn(*e.session);
        }
    }
}

void SessionRegistry::ForAccount(const std::string& account,
                                 const std::function<void(Session&)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        if (e.accounts.count(account) != 0) {
            fn(*e.session);
        }
    }
}

void SessionRegistry::ForEach(const std::function<void(Session&, const std::string&)>& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        fn(*e.session, e.admin);
    }
}

// visible runs once per entry under the lock, even for entries that share an administrator.
void SessionRegistry::Refresh(
    const std::function<std::vector<std::string>(const std::string&)>& visible) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
        const std::vector<std::string> accounts = visible(e.admin);
        e.accounts = std::set<std::string>(accounts.begin(), accounts.end());
    }
}

size_t SessionRegistry::Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace tradesim
