/*
 * Holds the subscription list and each instrument's last quote under one mutex. Subscribe builds
 * its new list outside the lock and swaps it in. Update records every quote it gets, subscribed or
 * not, but reports a change only for subscribed instruments.
 */
#include "QuoteBook.h"

#include <algorithm>

#include "BridgeRecords.h"
#include "Text.h"

namespace tradebridge {

int QuoteBook::MaxEntries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return maxEntries_;
}

void QuoteBook::SetMaxEntries(int maxEntries) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Example: 0 becomes 1, and anything above BRIDGE_MAX_SUBSCRIBABLE becomes that maximum;
    // shrinking keeps the first entries of the current list.
    maxEntries_ = std::clamp(maxEntries, 1, BRIDGE_MAX_SUBSCRIBABLE);
    if (static_cast<int>(instruments_.size()) > maxEntries_) {
        instruments_.resize(maxEntries_);
    }
}

int QuoteBook::Subscribe(const SubscriptionEntry* entries, int count) {
    const int maxEntries = MaxEntries();
    std::vector<std::string> instruments;
    // Null entries or a count of 0 or less leave the list empty, which clears the subscription.
    for (int i = 0; entries != nullptr && i < count; ++i) {
        if (static_cast<int>(instruments.size()) >= maxEntries) {
            break;
        }
        const std::string instrument(Trim(FieldText(entries[i].instrument)));
        if (instrument.empty() ||
            std::find(instruments.begin(), instruments.end(), instrument) != instruments.end()) {
            continue;
        }
        instruments.push_back(instrument);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    instruments_.swap(instruments);
    return static_cast<int>(instruments_.size());
}

std::vector<std::string> QuoteBook::Instruments() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return instruments_;
}

bool QuoteBook::Update(const QuoteRecord& quote) {
    const std::string instrument(FieldText(quote.instrument));
    if (instrument.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = last_.find(instrument);
    // An instrument's first quote counts as changed, and the quote is stored even when unchanged.
    const bool changed = it == last_.end() || QuoteChanged(it->second, quote);
    last_[instrument] = quote;
    return changed &&
           std::find(instruments_.begin(), instruments_.end(), instrument) != instruments_.end();
}

void QuoteBook::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    instruments_.clear();
    last_.clear();
}

}  // namespace tradebridge
