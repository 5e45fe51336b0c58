// The desk's side of the venue's clock and of the administration interface,
// and the delivery of what the venue pushes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Clock.h"
#include "Desk.h"
#include "Gbk.h"
#include "Session.h"
#include "venue/ControlCommand.h"
#include "venue/NoticeCommand.h"
#include "venue/NoticeRecords.h"
#include "venue/SteeringCommand.h"
#include "venue/TradingCommand.h"

namespace tradesim {

namespace {

// UTF-8 from the console to GBK for the records.
bool ToGbk(const std::string& utf8, std::string* gbk, std::string* error) {
    if (!Utf8ToGbk(utf8, gbk)) {
        *error = "the text must be UTF-8 that GBK can hold";
        return false;
    }
    return true;
}

// A null administrator manages nothing, so a session whose administrator name is not found is
// never notified here.
bool Manages(const Administrator* admin, const std::string& group) {
    return admin != nullptr &&
           std::find(admin->groups.begin(), admin->groups.end(), group) != admin->groups.end();
}

// The ledger's funds of an account as NAME=VALUE pairs: amounts to the cent,
// the risk degree to four places.
std::string FundsReply(const venue::Funds& f) {
    // The reply starts with "ok" like every other accepted control reply, followed by one
    // NAME=VALUE pair per field.
    char text[512];
    std::snprintf(text, sizeof text,
                  "ok prebalance=%.2f deposit=%.2f withdraw=%.2f closeprofit=%.2f "
                  "positionprofit=%.2f commission=%.2f margin=%.2f frozenmargin=%.2f "
                  "frozencommission=%.2f balance=%.2f available=%.2f risk=%.4f",
                  f.preBalance, f.deposit, f.withdraw, f.closeProfit, f.positionProfit,
                  f.commission, f.margin, f.frozenMargin, f.frozenCommission, f.balance,
                  f.available, f.riskDegree);
    return text;
}

// A price as the quotes carry it: no trailing zeros ("%g" keeps 3500 and 478.62).
std::string Figure(double price) {
    char text[32];
    // Ten significant digits hide binary noise: 0.1 + 0.2 prints as 0.3, while 3500 stays 3500.
    std::snprintf(text, sizeof text, "%.10g", price);
    return text;
}

// The quote as a test reads it: last price, limits and the five levels of
// each side, best first, as PRICE@LOTS ("-" for an empty level).
std::string BookReply(const venue::Quote& q) {
    std::string reply = "ok last=" + Figure(q.last) + " upper=" + Figure(q.upperLimit) +
                        " lower=" + Figure(q.lowerLimit);
    const char* names[2] = {" bids=", " asks="};
    const venue::Level* sides[2] = {q.bid, q.ask};
    // Side 0 reads q.bid and side 1 q.ask. A level with no volume prints "-", so an empty ask side
    // of five levels reads " asks=-,-,-,-,-".
    for (int side = 0; side < 2; ++side) {
        reply += names[side];
        for (int k = 0; k < venue::kQuoteLevels; ++k) {
            const venue::Level& level = sides[side][k];
            reply += k > 0 ? "," : "";
            reply +=
                level.volume > 0 ? Figure(level.price) + "@" + std::to_string(level.volume) : "-";
        }
    }
    return reply;
}

}  // namespace

// Routes each push by audience: account and main-account pushes go to the sessions ForAccount
// yields for push.account, everyone-pushes go to every registered session, and session pushes go
// only to the requester. Both callers in this file pass a null requester, so from them a session
// push is not sent.
void Desk::Deliver(const std::vector<venue::Push>& pushes, Session* requester) {
    for (const venue::Push& push : pushes) {
        switch (push.audience) {
            case venue::Push::kAccount:
            case venue::Push::kMainAccount:
                registry_.ForAccount(
                    push.account, [&push](Session& session) { session.SendRecord(push.record); });
                break;
            case venue::Push::kEveryone:
                registry_.ForEach([&push](Session& session, const std::string&) {
                    session.SendRecord(push.record);
                });
                break;
            case venue::Push::kSession:
                if (requester != nullptr) {
                    requester->SendRecord(push.record);
                }
                break;
        }
    }
}

void Desk::Tick(const std::string& time) {
    std::vector<venue::Push> pushes;
    // deliveryMutex_ is taken before mutex_ is released, so a later venue change cannot deliver
    // its pushes ahead of these. The lock then lives until the function returns, through Deliver.
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pushes = state_.venue->Tick(time);
        // The mirror is updated under the same lock as the venue change, before any other thread
        // can take mutex_.
        state_.MirrorVenue(pushes);
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
    }
    Deliver(pushes, nullptr);
}

std::string Desk::Control(const std::string& line) {
    // A line claimed by the notice, steering or trading checks never reaches ParseControl, and the
    // three checks run in this order.
    if (venue::IsNoticeLine(line)) {
        return PushOnDemand(line);
    }
    if (venue::IsSteeringLine(line)) {
        return Steer(line);
    }
    if (venue::IsTradingLine(line)) {
        return TradeForAccount(line);
    }
    venue::ControlCommand command;
    std::string error;
    if (!venue::ParseControl(line, &command, &error)) {
        return "error " + error;
    }
    const std::vector<std::string>& words = command.words;
    switch (command.verb) {
        case venue::ControlCommand::kHelp: {
            // The four help texts are joined and their newlines turned into ';' because a reply is
            // one line. For example, "price INSTRUMENT PRICE\ntick [HH:MM:SS]\n" becomes "price
            // INSTRUMENT PRICE;tick [HH:MM:SS];".
            std::string help = venue::ControlHelp() + venue::NoticeHelp() + venue::SteeringHelp() +
                               venue::TradingHelp();
            std::replace(help.begin(), help.end(), '\n', ';');
            return "ok " + help;
        }
        case venue::ControlCommand::kSessions: {
            std::string list;
            // Two sessions give "ok 3:NAME 7:NAME", and no sessions give just "ok".
            registry_.ForEach([&list](Session& session, const std::string& admin) {
                list += " " + std::to_string(session.Id()) + ":" + admin;
            });
            return "ok" + list;
        }
        case venue::ControlCommand::kDrop: {
            // strtol must consume the whole word, so "12" is a number and "12x" an error. "all"
            // drops every session and answers ok even when there is none, while a number that
            // matches no session is an error.
            const bool all = words[0] == "all";
            char* end = nullptr;
            const long id = std::strtol(words[0].c_str(), &end, 10);
            if (!all && (words[0].empty() || *end != '\0')) {
                return "error drop wants a session number or all";
            }
            int dropped = 0;
            registry_.ForEach([&](Session& session, const std::string&) {
                if (all || session.Id() == id) {
                    session.Drop();
                    ++dropped;
                }
            });
            return dropped > 0 || all ? "ok " + std::to_string(dropped) : "error no such session";
        }
        case venue::ControlCommand::kBook: {
            // Book and funds only read venue state, so they answer under mutex_ with no pushes,
            // mirroring or delivery.
            std::lock_guard<std::mutex> lock(mutex_);
            venue::Quote quote;
            if (!state_.venue->GetQuote(words[0], &quote)) {
                return "error no instrument " + words[0];
            }
            return BookReply(quote);
        }
        case venue::ControlCommand::kFunds: {
            std::lock_guard<std::mutex> lock(mutex_);
            const venue::Venue& venue = *state_.venue;
            // Either a sub-account or a main account number is accepted.
            if (!venue.HasSubAccount(words[0]) && !venue.HasMainAccount(words[0])) {
                return "error no account " + words[0];
            }
            return FundsReply(venue.FundsOf(words[0]));
        }
        default:
            break;
    }

    // The clock is read once before mutex_ is taken, and every change below is stamped with this
    // time.
    const std::string time = CurrentTime();
    std::vector<venue::Push> pushes;
    std::string reply = "ok";
    std::unique_lock<std::mutex> delivery;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        venue::Venue& venue = *state_.venue;
        venue::Outcome outcome;
        std::string gbk;
        // Any early return inside this block releases mutex_ by scope and leaves nothing mirrored
        // or delivered.
        switch (command.verb) {
            case venue::ControlCommand::kPrice:
                outcome = venue.SetPrice(words[0], command.number, time);
                break;
            case venue::ControlCommand::kTick: {
                std::string at = time;
                // Without a word the tick uses the current time. With one, NormalizeTime must
                // accept it and writes the time to use into at.
                if (!words.empty() && !venue::NormalizeTime(words[0], &at)) {
                    return "error not a time: " + words[0];
                }
                outcome.pushes = venue.Tick(at);
                break;
            }
            case venue::ControlCommand::kRisk:
                // Texts come from the console as UTF-8 and go to the venue as GBK. A text GBK
                // cannot hold is refused before the venue is touched.
                if (!ToGbk(command.text, &gbk, &error)) {
                    return "error " + error;
                }
                outcome = venue.PushRisk(words[0], gbk, time);
                break;
            case venue::ControlCommand::kDeposit:
                outcome = venue.Deposit(words[0], command.number, time);
                break;
            case venue::ControlCommand::kWithdraw:
                outcome = venue.Withdraw(words[0], command.number, time);
                break;
            case venue::ControlCommand::kNotice:
                if (!ToGbk(command.text, &gbk, &error)) {
                    return "error " + error;
                }
                outcome.pushes = venue.PushNotice(gbk, time);
                break;
            case venue::ControlCommand::kAlert:
                if (!ToGbk(command.text, &gbk, &error)) {
                    return "error " + error;
                }
                outcome = venue.PushAlert(words[0], gbk, time);
                break;
            case venue::ControlCommand::kStatus:
                outcome = venue.PushStatus(words[0], command.status, time);
                break;
            case venue::ControlCommand::kSubAccount: {
                // Sub-account, group, name and remark are all checked before any field changes, so
                // a refused command leaves the sub-account as it was.
                SubAccount* sub = state_.data.FindSubAccount(words[0]);
                std::string name;
                std::string remark;
                if (sub == nullptr) {
                    return "error no sub-account " + words[0];
                }
                if (state_.data.FindGroup(words[1]) == nullptr) {
                    return "error no group " + words[1];
                }
                if (!ToGbk(words[2], &name, &error) || !ToGbk(command.text, &remark, &error)) {
                    return "error " + error;
                }
                const std::string oldGroup = sub->group;
                sub->group = words[1];
                sub->name = name;
                // An empty remark keeps the old one, while group and name are always replaced.
                if (!command.text.empty()) {
                    sub->remark = remark;
                }
                const std::string record =
                    venue::SubAccountNotice(sub->number, sub->group, sub->name, sub->remark);
                // Who managed it only before the move hears of it now; who
                // manages it now hears of it with the pushes below.
                registry_.ForEach([&](Session& session, const std::string& admin) {
                    const Administrator* a = state_.data.FindAdministrator(admin);
                    if (Manages(a, oldGroup) && !Manages(a, sub->group)) {
                        session.SendRecord(record);
                    }
                });
                // Refresh recomputes each session's visible accounts from its administrator,
                // giving none to an unknown one. It runs before the kAccount push below is
                // delivered, so that push follows the new group.
                registry_.Refresh([this](const std::string& admin) {
                    const Administrator* a = state_.data.FindAdministrator(admin);
                    return a != nullptr ? state_.VisibleAccounts(*a) : std::vector<std::string>();
                });
                venue::Push push;
                push.audience = venue::Push::kAccount;
                push.account = sub->number;
                push.record = record;
                outcome.pushes.push_back(push);
                break;
            }
            default:
                break;
        }
        // Utf8 converts the venue's error text for the console reply.
        if (!outcome.Accepted()) {
            return "error " + Utf8(outcome.errorText);
        }
        pushes = std::move(outcome.pushes);
        state_.MirrorVenue(pushes);
        // This follows the same order as Tick: the delivery lock is taken before mutex_ is
        // released, so pushes leave in the order the venue made them.
        delivery = std::unique_lock<std::mutex>(deliveryMutex_);
    }
    Deliver(pushes, nullptr);
    return reply;
}

}  // namespace tradesim
