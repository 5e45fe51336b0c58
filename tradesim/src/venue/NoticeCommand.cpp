/*
 * Parses the venue's push administration lines into a NoticeCommand and lists their usages.
 * IsNoticeLine checks only the first word, so a caller can route a line here before ParseNotice
 * validates the rest. ParseNotice splits off the verb and kind, reads a fixed number of further
 * words for that kind with Words, and checks that nothing stray is left over. On any error it
 * writes a message and leaves *command untouched.
 */
#include "venue/NoticeCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace tradesim {
namespace venue {

namespace {

// ParseNotice picks usage errors by position (0 order, 1 trade, 2 cancelfail, 3 transfer), so
// reordering these entries changes which usage each error shows.
const char* const kUsages[] = {
    "push order ORDER",
    "push trade TRADE",
    "push cancelfail ORDER [ERRORID [TEXT]]",
    "push transfer ACCOUNT CODE AMOUNT",
};

// Base-10 parse that rejects an empty word, trailing characters such as "12x", overflow reported
// through errno, and values outside [min, max]; errno is cleared first so that an earlier failure
// cannot leak in.
bool WholeNumber(const std::string& word, long min, long max, long* value) {
    char* end = nullptr;
    errno = 0;
    *value = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && errno == 0 && *value >= min && *value <= max;
}

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return std::string();
    }
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// The first `count` blank-separated words of text and the rest of it.
std::vector<std::string> Words(const std::string& text, size_t count, std::string* rest) {
    std::vector<std::string> words;
    size_t at = 0;
    // Stops early when text runs out, so fewer than count words may come back and rest is then
    // empty; for "push order 42" with count 2 the words are push and order, and rest is "42".
    while (words.size() < count) {
        const size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string::npos) {
            at = text.size();
            break;
        }
        at = text.find_first_of(" \t\r\n", start);
        if (at == std::string::npos) {
            at = text.size();
        }
        words.push_back(text.substr(start, at - start));
    }
    *rest = Trimmed(text.substr(at));
    return words;
}

}  // namespace

bool IsNoticeLine(const std::string& line) {
    std::string rest;
    const std::vector<std::string> words = Words(line, 1, &rest);
    return !words.empty() && words[0] == "push";
}

bool ParseNotice(const std::string& line, NoticeCommand* command, std::string* error) {
    std::string rest;
    const std::vector<std::string> head = Words(line, 2, &rest);
    // A line with only one word leaves kind empty, which falls through to the unknown-kind error.
    const std::string kind = head.size() == 2 ? head[1] : std::string();
    NoticeCommand parsed;
    std::string tail;
    long number = 0;
    if (kind == "order" || kind == "trade") {
        const std::vector<std::string> words = Words(rest, 1, &tail);
        if (words.size() != 1 || !tail.empty()) {
            *error = "usage: " + std::string(kUsages[kind == "order" ? 0 : 1]);
            return false;
        }
        parsed.kind = kind == "order" ? NoticeCommand::kOrder : NoticeCommand::kTrade;
        parsed.target = words[0];
    } else if (kind == "cancelfail") {
        const std::vector<std::string> words = Words(rest, 2, &tail);
        // Only ORDER is required. Without ERRORID the NoticeCommand default errorId stays, and
        // TEXT may span several words because everything after ERRORID is kept as tail.
        if (words.empty()) {
            *error = "usage: " + std::string(kUsages[2]);
            return false;
        }
        parsed.kind = NoticeCommand::kCancelFail;
        parsed.target = words[0];
        if (words.size() == 2) {
            // A zero error number would make the client drop the notice.
            if (!WholeNumber(words[1], -999999, 999999, &number) || number == 0) {
                *error = "not a non-zero error number: " + words[1];
                return false;
            }
            parsed.errorId = static_cast<int>(number);
        }
        parsed.text = tail;
    } else if (kind == "transfer") {
        const std::vector<std::string> words = Words(rest, 3, &tail);
        if (words.size() != 3 || !tail.empty()) {
            *error = "usage: " + std::string(kUsages[3]);
            return false;
        }
        parsed.kind = NoticeCommand::kTransfer;
        parsed.target = words[0];
        if (!WholeNumber(words[1], 0, 999999, &number)) {
            *error = "not a trade code of up to six digits: " + words[1];
            return false;
        }
        parsed.tradeCode = static_cast<int>(number);
        char* end = nullptr;
        // words[2] is never empty, so *end at the terminator means the whole word was a number;
        // the last test also rejects zero and negatives.
        parsed.amount = std::strtod(words[2].c_str(), &end);
        if (*end != '\0' || !std::isfinite(parsed.amount) || !(parsed.amount > 0)) {
            *error = "not a positive amount: " + words[2];
            return false;
        }
    } else {
        *error = "push wants order, trade, cancelfail or transfer";
        return false;
    }
    *command = parsed;
    return true;
}

std::string NoticeHelp() {
    std::ostringstream out;
    for (const char* usage : kUsages) {
        out << usage << "\n";
    }
    return out.str();
}

}  // namespace venue
}  // namespace tradesim
