/*
 * Parses one line of the administration interface into a ControlCommand, driven by the kVerbs
 * table. Each row gives a verb's fixed word count, whether a required free text follows, whether
 * its last word may be missing, and the usage text returned on any shape error. ParseControl reads
 * the verb, then the fixed words, then either the rest of the line as text or a check that nothing
 * is left over. Finally it converts the number of price, deposit and withdraw, or the state of
 * status. ControlHelp prints the same table's usage strings, so the parser and the help list the
 * same verbs.
 */
#include "venue/ControlCommand.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tradesim {
namespace venue {

namespace {

struct VerbEntry {
    const char* name;
    ControlCommand::Verb verb;
    int words;      // arguments before the free text
    bool text;      // a free text follows (required)
    bool optional;  // the last word may be missing
    const char* usage;
};

// Row order here is the order of the help reply. Only tick sets optional, and only risk, notice
// and alert require text. Subaccount's trailing remark is handled in ParseControl, not in this
// table.
const VerbEntry kVerbs[] = {
    {"price", ControlCommand::kPrice, 2, false, false, "price INSTRUMENT PRICE"},
    {"tick", ControlCommand::kTick, 1, false, true, "tick [HH:MM:SS]"},
    {"risk", ControlCommand::kRisk, 1, true, false, "risk ACCOUNT TEXT"},
    {"deposit", ControlCommand::kDeposit, 2, false, false, "deposit ACCOUNT AMOUNT"},
    {"withdraw", ControlCommand::kWithdraw, 2, false, false, "withdraw ACCOUNT AMOUNT"},
    {"notice", ControlCommand::kNotice, 0, true, false, "notice TEXT"},
    {"alert", ControlCommand::kAlert, 1, true, false, "alert ACCOUNT TEXT"},
    {"status", ControlCommand::kStatus, 2, false, false, "status EXCHANGE|INSTRUMENT STATE"},
    {"subaccount", ControlCommand::kSubAccount, 3, false, false,
     "subaccount NUMBER GROUP NAME [REMARK]"},
    {"funds", ControlCommand::kFunds, 1, false, false, "funds ACCOUNT"},
    {"book", ControlCommand::kBook, 1, false, false, "book INSTRUMENT"},
    {"sessions", ControlCommand::kSessions, 0, false, false, "sessions"},
    {"drop", ControlCommand::kDrop, 1, false, false, "drop SESSION|all"},
    {"help", ControlCommand::kHelp, 0, false, false, "help"},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Takes the next blank-separated word from text at *at; empty at the end.
std::string NextWord(const std::string& text, size_t* at) {
    // Leading blanks are skipped first, so "  price X" read from 0 gives "price" and leaves *at on
    // the blank after it. At the end of text, start equals size and the word is empty, which
    // callers treat as missing.
    while (*at < text.size() && IsBlank(text[*at])) {
        ++*at;
    }
    const size_t start = *at;
    while (*at < text.size() && !IsBlank(text[*at])) {
        ++*at;
    }
    return text.substr(start, *at - start);
}

std::string Trimmed(const std::string& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsBlank(text[start])) {
        ++start;
    }
    while (end > start && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(start, end - start);
}

// Accepts only when strtod consumed the whole word and the result is finite: "12.5" passes,
// "12.5x" stops at x, and "inf" fails isfinite. *value is written even when false is returned.
bool Number(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(*value);
}

// Takes a name or its digit: "break" and "3" both give '3' (index 2 plus '1'). '\0' means no
// match, which ParseControl turns into an error.
char StatusCode(const std::string& word) {
    const char* names[] = {"auction", "continuous", "break", "closed"};
    for (int i = 0; i < 4; ++i) {
        if (word == names[i] || word == std::string(1, static_cast<char>('1' + i))) {
            return static_cast<char>('1' + i);
        }
    }
    return '\0';
}

}  // namespace

bool ParseControl(const std::string& line, ControlCommand* command, std::string* error) {
    size_t at = 0;
    const std::string verb = NextWord(line, &at);
    const VerbEntry* entry = nullptr;
    // Every row is scanned without stopping, so a name listed twice would resolve to its last row.
    for (const VerbEntry& candidate : kVerbs) {
        if (verb == candidate.name) {
            entry = &candidate;
        }
    }
    if (entry == nullptr) {
        *error = verb.empty() ? "empty line" : "unknown command " + verb + " (try help)";
        return false;
    }
    ControlCommand parsed;
    parsed.verb = entry->verb;
    // The name of a sub-account is one word; its remark is the rest of the line.
    const bool remark = entry->verb == ControlCommand::kSubAccount;
    // Example: "tick" alone meets the empty word at i 0 with words 1 and optional set, so it
    // parses with no words. "price IF" fails with the usage at i 1.
    for (int i = 0; i < entry->words; ++i) {
        const std::string word = NextWord(line, &at);
        if (word.empty()) {
            if (entry->optional && i + 1 == entry->words) {
                break;
            }
            *error = "usage: " + std::string(entry->usage);
            return false;
        }
        parsed.words.push_back(word);
    }
    // Text verbs and subaccount take the trimmed rest of the line, but only text verbs need it
    // non-empty, so a subaccount remark may be absent. Every other verb rejects a word left over,
    // as in "funds A B".
    if (entry->text || remark) {
        parsed.text = Trimmed(line.substr(at));
        if (entry->text && parsed.text.empty()) {
            *error = "usage: " + std::string(entry->usage);
            return false;
        }
    } else if (!NextWord(line, &at).empty()) {
        *error = "usage: " + std::string(entry->usage);
        return false;
    }
    switch (parsed.verb) {
        case ControlCommand::kPrice:
        case ControlCommand::kDeposit:
        case ControlCommand::kWithdraw:
            // Index 1 exists here because these three verbs have two fixed words and none
            // optional. A price may be zero or negative; an amount must be above zero.
            if (!Number(parsed.words[1], &parsed.number) ||
                (parsed.verb != ControlCommand::kPrice && !(parsed.number > 0))) {
                *error = "not a " +
                         std::string(parsed.verb == ControlCommand::kPrice ? "price"
                                                                           : "positive amount") +
                         ": " + parsed.words[1];
                return false;
            }
            break;
        case ControlCommand::kStatus:
            parsed.status = StatusCode(parsed.words[1]);
            if (parsed.status == '\0') {
                *error = "state must be auction, continuous, break or closed";
                return false;
            }
            break;
        default:
            break;
    }
    *command = parsed;
    return true;
}

std::string ControlHelp() {
    std::ostringstream out;
    for (const VerbEntry& entry : kVerbs) {
        out << entry.usage << "\n";
    }
    return out.str();
}

}  // namespace venue
}  // namespace tradesim
