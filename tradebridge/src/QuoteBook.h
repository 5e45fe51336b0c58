// The instruments the kernel subscribed to and the last quote of each: the
// poller asks for their market data and posts only quotes that changed.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "BridgeAbi.h"

namespace tradebridge {

class QuoteBook {
  public:
    explicit QuoteBook(int maxEntries) : maxEntries_(1) { SetMaxEntries(maxEntries); }

    int MaxEntries() const;
    // Bounds later subscriptions (1..BRIDGE_MAX_SUBSCRIBABLE); the current list is cut to it.
    void SetMaxEntries(int maxEntries);

    // Replaces the subscription; entries beyond the maximum, empty
    // instruments and repeated instruments are left out. Returns the number kept.
    int Subscribe(const SubscriptionEntry* entries, int count);
    std::vector<std::string> Instruments() const;

    // Stores the quote as the instrument's last one; true when the instrument
    // is subscribed and the quote differs from the last one in anything but
    // its update time (the kernel already has the quotes of the load).
    bool Update(const QuoteRecord& quote);

    void Clear();

  private:
    mutable std::mutex mutex_;
    int maxEntries_;
    std::vector<std::string> instruments_;
    std::map<std::string, QuoteRecord> last_;
};

}  // namespace tradebridge
