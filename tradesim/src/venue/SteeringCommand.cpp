/*
 * Parses the test-steering administration lines into a SteeringCommand: the line is split into
 * blank-separated words, the verb picks the word count and value checks, and on failure *error
 * names the usage of that verb. *command is written only when the whole line is valid, so a
 * refused line leaves the caller's command untouched.
 */
#include "venue/SteeringCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace tradesim {
namespace venue {

namespace {

const char* const kUsages[] = {
    "quote INSTRUMENT BID ASK [LAST [UPPER LOWER]]",
    "hold INSTRUMENT on|off",
    "queue INSTRUMENT on|off",
    "fill ORDER [LOTS]",
    "refusecancel next N [TEXT] | order ORDER [TEXT] | off",
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The blank-separated words of line; *rest[i] is where the text after word i starts.
std::vector<std::string> Words(const std::string& line, std::vector<size_t>* ends) {
    // ends gets the byte offset just past each word, parallel to the returned words; refusecancel
    // uses it to recover the free text with its inner blanks.
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) {
            ++at;
        }
        if (at >= line.size()) {
            break;
        }
        const size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) {
            ++at;
        }
        words.push_back(line.substr(start, at - start));
        ends->push_back(at);
    }
    return words;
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

bool Price(const std::string& word, double* value) {
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    // Rejects trailing characters, infinities, NaN and negatives; zero stays allowed because it
    // means an empty side or an unset value.
    return !word.empty() && *end == '\0' && std::isfinite(*value) && *value >= 0;
}

bool Count(const std::string& word, int* value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(word.c_str(), &end, 10);
    // Accepts 1 through 1000000 only, so a count of zero or an overflowing number is refused.
    if (word.empty() || *end != '\0' || errno != 0 || number < 1 || number > 1000000) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool OnOff(const std::string& word, bool* on) {
    if (word != "on" && word != "off") {
        return false;
    }
    *on = word == "on";
    return true;
}

}  // namespace

bool IsSteeringLine(const std::string& line) {
    std::vector<size_t> ends;
    const std::vector<std::string> words = Words(line, &ends);
    if (words.empty()) {
        return false;
    }
    const std::string& verb = words[0];
    return verb == "quote" || verb == "hold" || verb == "queue" || verb == "fill" ||
           verb == "refusecancel";
}

bool ParseSteering(const std::string& line, SteeringCommand* command, std::string* error) {
    std::vector<size_t> ends;
    const std::vector<std::string> words = Words(line, &ends);
    const size_t count = words.size();
    SteeringCommand parsed;
    const std::string verb = count > 0 ? words[0] : std::string();
    bool ok = false;
    const char* usage = kUsages[0];
    if (verb == "quote") {
        parsed.verb = SteeringCommand::kQuote;
        // Takes four, five or seven words: an upper limit without a lower one (six words) is
        // refused, and upper must be positive when given.
        ok = (count == 4 || count == 5 || count == 7) && Price(words[2], &parsed.quote.bid) &&
             Price(words[3], &parsed.quote.ask) &&
             (count < 5 || Price(words[4], &parsed.quote.last)) &&
             (count < 7 ||
              (Price(words[5], &parsed.quote.upperLimit) &&
               Price(words[6], &parsed.quote.lowerLimit) && parsed.quote.upperLimit > 0));
    } else if (verb == "hold" || verb == "queue") {
        parsed.verb = verb == "hold" ? SteeringCommand::kHold : SteeringCommand::kQueue;
        usage = kUsages[verb == "hold" ? 1 : 2];
        ok = count == 3 && OnOff(words[2], &parsed.on);
    } else if (verb == "fill") {
        parsed.verb = SteeringCommand::kFill;
        usage = kUsages[3];
        // Without LOTS, lots stays 0, meaning the rest of the order.
        ok = (count == 2 || count == 3) && (count == 2 || Count(words[2], &parsed.lots));
    } else if (verb == "refusecancel") {
        parsed.verb = SteeringCommand::kRefuseCancel;
        usage = kUsages[4];
        // "off" takes no more words; "next" needs a count accepted by Count and "order" takes any
        // order number, and both may be followed by text.
        if (count == 2 && words[1] == "off") {
            ok = true;
        } else if (count >= 3 && words[1] == "next" && Count(words[2], &parsed.lots)) {
            ok = true;
        } else if (count >= 3 && words[1] == "order") {
            parsed.target = words[2];
            ok = true;
        }
        if (ok && count > 3) {
            // ends[2] is just past the third word, so the text keeps its inner blanks:
            // "refusecancel next 2 not now" gives "not now".
            parsed.text = Trimmed(line.substr(ends[2]));
        }
    } else {
        *error = "unknown command " + verb;
        return false;
    }
    if (!ok) {
        *error = "usage: " + std::string(usage);
        return false;
    }
    // Every other verb's second word is its target; refusecancel set its target above, and only
    // for "order".
    if (parsed.verb != SteeringCommand::kRefuseCancel) {
        parsed.target = words[1];
    }
    *command = parsed;
    return true;
}

std::string SteeringHelp() {
    std::ostringstream out;
    for (const char* usage : kUsages) {
        out << usage << "\n";
    }
    return out.str();
}

}  // namespace venue
}  // namespace tradesim
