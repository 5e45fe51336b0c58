#pragma once
// The administration interface's lines: a verb and its arguments, blank
// separated; a free text (a notice, a risk message, a name) takes the rest of
// the line. Verbs:
//   price INSTRUMENT PRICE        put an instrument's last price (queued orders may trade)
//   tick [HH:MM:SS]               one step of the quotes now (at the given clock time)
//   risk ACCOUNT TEXT             push a risk record about a sub-account
//   deposit ACCOUNT AMOUNT        money into a sub-account (a transfer notice follows)
//   withdraw ACCOUNT AMOUNT       money out of a sub-account
//   notice TEXT                   push a trading notice to every session
//   alert ACCOUNT TEXT            push a risk-control notice naming a sub-account or a
//                                 main account (a trading notice to every session)
//   status TARGET STATE           push an instrument status: TARGET an exchange or an
//                                 instrument, STATE auction|continuous|break|closed or 1-4
//   subaccount NUMBER GROUP NAME [REMARK]   rename or move a sub-account and push its record
//   funds ACCOUNT                 a sub-account's or main account's funds as the ledger
//                                 has them now, as NAME=VALUE pairs
//   sessions                      list the logged-in sessions as ID:ADMINISTRATOR
//   drop SESSION|all              end a session (by its number) or all of them
//   help                          the verbs
#include <string>
#include <vector>

namespace tradesim {
namespace venue {

struct ControlCommand {
    enum Verb {
        kPrice,
        kTick,
        kRisk,
        kDeposit,
        kWithdraw,
        kNotice,
        kAlert,
        kStatus,
        kSubAccount,
        kFunds,
        kBook,
        kSessions,
        kDrop,
        kHelp,
    };
    Verb verb = kHelp;
    std::vector<std::string> words;  // the arguments before the free text
    std::string text;                // the free text (UTF-8), when the verb takes one
    double number = 0;               // a price or an amount
    char status = '\0';              // of kStatus
};

// False with *error when the line is no command or its arguments are wrong.
bool ParseControl(const std::string& line, ControlCommand* command, std::string* error);

// The verbs, one per line, for the help reply.
std::string ControlHelp();

}  // namespace venue
}  // namespace tradesim
