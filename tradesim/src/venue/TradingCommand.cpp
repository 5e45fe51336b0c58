/*
 * Parses the administration trading lines into a TradingCommand: order lines are read from their
 * end, since direction, offset, lots and price are the last four words and the instrument may span
 * several words before them. Values are checked only for form; *command is written only on
 * success, and otherwise *error carries the verb's usage.
 */
#include "venue/TradingCommand.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

namespace {

const char* const kOrderUsage =
    "order ACCOUNT INSTRUMENT buy|sell open|close|closetoday LOTS PRICE|upper|lower";
const char* const kCancelUsage = "cancel ORDER";

// Splits on blanks, tabs, CR and LF; runs of them yield no empty words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        const size_t start = line.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos) {
            return words;
        }
        at = line.find_first_of(" \t\r\n", start);
        if (at == std::string::npos) {
            at = line.size();
        }
        words.push_back(line.substr(start, at - start));
    }
}

// Any whole number: zero or too many lots are the service's refusal, not a syntax error.
bool Lots(const std::string& word, int* value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(word.c_str(), &end, 10);
    // The range check matters where long is wider than int; negative and zero lots pass here.
    if (word.empty() || *end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool Price(const std::string& word, TradingCommand* command) {
    if (word == "upper" || word == "lower") {
        command->priceKind =
            word == "upper" ? TradingCommand::kUpperLimit : TradingCommand::kLowerLimit;
        return true;
    }
    char* end = nullptr;
    // For upper or lower, price stays 0 and priceKind says which limit; a given price may be
    // negative here, because only its form is read.
    command->price = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(command->price);
}

bool Direction(const std::string& word, char* direction) {
    if (word != "buy" && word != "sell") {
        return false;
    }
    *direction = word == "buy" ? kBuy : kSell;
    return true;
}

bool Offset(const std::string& word, char* offset) {
    const char* names[] = {"open", "close", "closetoday"};
    const char codes[] = {kOpen, kClose, kCloseToday};
    for (int i = 0; i < 3; ++i) {
        if (word == names[i]) {
            *offset = codes[i];
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsTradingLine(const std::string& line) {
    const std::vector<std::string> words = Words(line);
    return !words.empty() && (words[0] == "order" || words[0] == "cancel");
}

bool ParseTrading(const std::string& line, TradingCommand* command, std::string* error) {
    const std::vector<std::string> words = Words(line);
    TradingCommand parsed;
    const std::string verb = words.empty() ? std::string() : words[0];
    bool ok = false;
    const char* usage = kOrderUsage;
    if (verb == "order") {
        parsed.verb = TradingCommand::kOrder;
        // A combination's name holds a blank ("SP m2509&m2601"): the
        // instrument is every word between the account and the direction.
        const size_t n = words.size();
        // Needs at least seven words: the verb, the account, one instrument word and the four
        // trailing fields.
        ok = n >= 7 && Direction(words[n - 4], &parsed.direction) &&
             Offset(words[n - 3], &parsed.offset) && Lots(words[n - 2], &parsed.lots) &&
             Price(words[n - 1], &parsed);
        if (ok) {
            parsed.account = words[1];
            parsed.instrument = words[2];
            // Words 2 through n-5 are the instrument: "order 1000004 SP m2509&m2601 buy open 1
            // upper" has n = 8, so word 3 joins word 2 with one blank.
            for (size_t i = 3; i + 4 < n; ++i) {
                parsed.instrument += " " + words[i];
            }
        }
    } else if (verb == "cancel") {
        parsed.verb = TradingCommand::kCancel;
        usage = kCancelUsage;
        // Takes exactly the verb and one order number; extra words are refused.
        ok = words.size() == 2;
        if (ok) {
            parsed.order = words[1];
        }
    } else {
        *error = "unknown command " + verb;
        return false;
    }
    if (!ok) {
        *error = "usage: " + std::string(usage);
        return false;
    }
    *command = parsed;
    return true;
}

std::string TradingHelp() {
    std::ostringstream out;
    out << kOrderUsage << "\n" << kCancelUsage << "\n";
    return out.str();
}

}  // namespace venue
}  // namespace tradesim
