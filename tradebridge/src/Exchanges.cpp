/*
 * Keeps a table of the known exchanges, filled from kKnown in its order, together with each one's
 * last clock synchronisation. IndexOf turns a trimmed, case-insensitive id into the index that
 * Synchronise, SetTime and Get take. A sync tick of 0 marks an entry that is not synchronised: Get
 * hides it, and Reset returns every entry to that state. The mutex guards the sync fields.
 */
#include "Exchanges.h"

#include <cstring>

#include "Text.h"
#include "Texts.h"

namespace tradebridge {

namespace {

struct Known {
    const char* id;
    const char* name;
    bool closeToday;
};

const Known kKnown[BRIDGE_EXCHANGE_COUNT] = {
    {"SHFE", texts::kShfeName, true},  {"DCE", texts::kDceName, false},
    {"CZCE", texts::kCzceName, false}, {"CFFEX", texts::kCffexName, false},
    {"INE", texts::kIneName, true},
};

// Only a is upper-cased, letter by letter, so "shfe" matches "SHFE"; b must already be upper-case.
bool EqualNoCase(std::string_view a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != b[i]) {
            return false;
        }
    }
    return true;
}

bool ValidClock(int32_t hhmmss) {
    // Example: 123460 fails because its seconds are 60, and 240000 fails because its hours are 24.
    return hhmmss >= 0 && hhmmss / 10000 < 24 && hhmmss / 100 % 100 < 60 && hhmmss % 100 < 60;
}

}  // namespace

Exchanges::Exchanges() {
    std::memset(table_, 0, sizeof table_);
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        CopyText(table_[i].id, kKnown[i].id);
        CopyText(table_[i].name, kKnown[i].name);
        table_[i].rank = i;
        table_[i].closeToday = kKnown[i].closeToday ? 1 : 0;
    }
}

int Exchanges::IndexOf(std::string_view exchange) {
    exchange = Trim(exchange);
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        if (EqualNoCase(exchange, kKnown[i].id)) {
            return i;
        }
    }
    return -1;
}

bool Exchanges::DistinguishesCloseToday(std::string_view exchange) {
    const int index = IndexOf(exchange);
    return index >= 0 && kKnown[index].closeToday;
}

void Exchanges::Synchronise(int index, int32_t hhmmss, uint32_t tick) {
    if (index < 0 || index >= BRIDGE_EXCHANGE_COUNT || !ValidClock(hhmmss)) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    table_[index].syncTime = hhmmss;
    table_[index].syncTick = tick != 0 ? tick : 1;  // 0 means "not synchronised"
}

bool Exchanges::SetTime(int index, int32_t hhmmss, uint32_t tick) {
    if (index < 0 || index >= BRIDGE_EXCHANGE_COUNT || !ValidClock(hhmmss)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    table_[index].syncTime = hhmmss;
    // Here a 0 tick becomes the largest value rather than 1; either way the entry stays visible to
    // Get.
    table_[index].syncTick = tick != 0 ? tick : 0xFFFFFFFFu;
    return true;
}

const BridgeExchange* Exchanges::Get(int index) const {
    if (index < 0 || index >= BRIDGE_EXCHANGE_COUNT) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Null until the entry has been synchronised since construction or since the last Reset.
    return table_[index].syncTick != 0 ? &table_[index] : nullptr;
}

void Exchanges::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (BridgeExchange& exchange : table_) {
        exchange.syncTime = 0;
        exchange.syncTick = 0;
    }
}

}  // namespace tradebridge
