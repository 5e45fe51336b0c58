/*
 * Holds the live state of the simulated desk: the loaded data, one AccountState per sub-account,
 * and a venue that does the trading. Requests first go through Resolve, which checks the caller's
 * login and the administrator's group rights to turn an id into a Target. Any venue change must
 * then be copied back into the accounts through one of the MirrorVenue overloads. The Manages and
 * Managed helpers decide visibility by group membership and scan the data lists in order.
 */
#include "DeskState.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "Clock.h"
#include "venue/DeskLink.h"

namespace tradesim {

// The trading day is set before the venue is built, because the venue's setup and every mirror
// need it.
DeskState::DeskState(DemoData demo, DeskOptions deskOptions)
    : data(std::move(demo)), options(std::move(deskOptions)) {
    tradingDay = data.settings.tradingDay.empty() ? CurrentDate() : data.settings.tradingDay;
    for (SubAccount& sub : data.subAccounts) {
        // Each info points into data.subAccounts, so that vector must not grow or reorder after
        // construction.
        accounts[sub.number].info = &sub;
    }
    // The venue opens the starting positions (today's with their orders and trades).
    venue::VenueSetup setup = MakeVenueSetup(data, tradingDay, options.quoteSeed);
    // Copied in separately from the setup that MakeVenueSetup returns, which is built from the
    // data, day and quote seed.
    setup.keepFinishedOrders = options.keepFinishedOrders;
    venue = std::make_unique<venue::Venue>(setup);
    // The venue has already booked the starting positions, so the accounts start out as copies of
    // it.
    MirrorVenue();
}

void DeskState::MirrorVenue() {
    for (auto& entry : accounts) {
        MirrorAccount(*venue, tradingDay, entry.first, &entry.second);
    }
}

void DeskState::MirrorVenue(const std::string& account) {
    auto found = accounts.find(account);
    if (found != accounts.end()) {
        MirrorAccount(*venue, tradingDay, found->first, &found->second);
    }
}

void DeskState::MirrorVenue(const std::vector<venue::Push>& pushes) {
    // Mirrors each account at most once, however many pushes name it. Pushes not addressed to an
    // account are skipped.
    std::set<std::string> touched;
    for (const venue::Push& push : pushes) {
        if (push.audience == venue::Push::kAccount && touched.insert(push.account).second) {
            MirrorVenue(push.account);
        }
    }
}

Administrator* DeskState::AdminOf(const Caller& caller) {
    // A null result means the caller is not logged in, or that the logged-in id is no longer in
    // the data.
    return caller.admin.empty() ? nullptr : data.FindAdministrator(caller.admin);
}

bool DeskState::Manages(const Administrator& admin, const SubAccount& account) const {
    return std::find(admin.groups.begin(), admin.groups.end(), account.group) != admin.groups.end();
}

std::vector<const SubAccount*> DeskState::ManagedSubAccounts(const Administrator& admin) const {
    std::vector<const SubAccount*> out;
    for (const SubAccount& sub : data.subAccounts) {
        if (Manages(admin, sub)) {
            out.push_back(&sub);
        }
    }
    return out;
}

// Each main account is listed once, on its first managed sub-account, and in the order of the
// data.
std::vector<const MainAccount*> DeskState::ManagedMainAccounts(const Administrator& admin) const {
    std::vector<const MainAccount*> out;
    for (const MainAccount& main : data.mainAccounts) {
        for (const SubAccount& sub : data.subAccounts) {
            if (sub.mainAccount == main.code && Manages(admin, sub)) {
                out.push_back(&main);
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> DeskState::VisibleAccounts(const Administrator& admin) const {
    std::vector<std::string> ids;
    for (const SubAccount* sub : ManagedSubAccounts(admin)) {
        ids.push_back(sub->number);
    }
    for (const MainAccount* main : ManagedMainAccounts(admin)) {
        ids.push_back(main->code);
    }
    return ids;
}

// On any refusal, the target keeps kind kNone and error is set, which Target::Refusal then
// reports.
Target DeskState::Resolve(const Caller& caller, char flag, const std::string& id) {
    Target target;
    const Administrator* admin = AdminOf(caller);
    if (admin == nullptr) {
        target.error = &errors::kNotLoggedIn;
        return target;
    }
    if (flag == '1') {
        // The administrator's own id is matched first, so it resolves even if a main account has
        // the same code.
        if (id == admin->id) {
            target.kind = Target::Kind::kAdministrator;
            return target;
        }
        const MainAccount* main = data.FindMainAccount(id);
        if (main == nullptr) {
            target.error = &errors::kUnknownAccount;
            return target;
        }
        const std::vector<const MainAccount*> visible = ManagedMainAccounts(*admin);
        // A main account that exists but carries no managed sub-account is refused as not managed,
        // not as unknown.
        if (std::find(visible.begin(), visible.end(), main) == visible.end()) {
            target.error = &errors::kNotManaged;
            return target;
        }
        target.kind = Target::Kind::kMainAccount;
        target.main = main;
        // A main account carries every sub-account booked on it.
        for (auto& [number, account] : accounts) {
            if (account.info->mainAccount == main->code) {
                target.accounts.push_back(&account);
            }
        }
        return target;
    }
    // Any flag other than '1' is treated as a sub-account number.
    auto it = accounts.find(id);
    if (it == accounts.end()) {
        target.error = &errors::kUnknownAccount;
        return target;
    }
    if (!Manages(*admin, *it->second.info)) {
        target.error = &errors::kNotManaged;
        return target;
    }
    target.kind = Target::Kind::kSubAccount;
    target.sub = &it->second;
    target.accounts.push_back(&it->second);
    return target;
}

}  // namespace tradesim
