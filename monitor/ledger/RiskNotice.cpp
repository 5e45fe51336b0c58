/*
 * Builds a risk record from a pushed notice. The account key and name are copied in. A leading
 * "[hh:mm:ss]" becomes the time and is cut from the text; without it the caller's local time is
 * used.
 */
#include "ledger/RiskNotice.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies at most size-1 bytes, stops at a NUL and zero-fills the rest, so the result is always
// terminated.
void CopyText(char* to, size_t size, const char* from, size_t fromSize) {
    const size_t length = strnlen(from, std::min(size - 1, fromSize));
    std::memcpy(to, from, length);
    std::memset(to + length, 0, size - length);
}

}  // namespace

RiskRecord BuildRiskRecord(const RiskNoticeEvent& notice, const char* key, const char* name,
                           const char* localTime) {
    RiskRecord record{};
    CopyText(record.accountKey, sizeof record.accountKey, key, sizeof record.accountKey);
    CopyText(record.accountName, sizeof record.accountName, name, sizeof record.accountName);
    const char* text = notice.text;
    const size_t length = strnlen(text, sizeof notice.text);
    // Only the brackets and colons are checked; "[09:31:05] Limit" gives time "09:31:05" and text
    // "Limit".
    if (length >= 10 && text[0] == '[' && text[3] == ':' && text[6] == ':' && text[9] == ']') {
        CopyText(record.time, sizeof record.time, text + 1, 8);
        text += 10;
        if (*text == ' ') {
            ++text;
        }
    } else {
        CopyText(record.time, sizeof record.time, localTime, 8);
    }
    CopyText(record.text, sizeof record.text, text,
             sizeof notice.text - static_cast<size_t>(text - notice.text));
    return record;
}
