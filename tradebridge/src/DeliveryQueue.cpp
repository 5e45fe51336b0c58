/*
 * Queues events under one mutex; a flag lets only the first Push after the queue was found empty,
 * or after Rearm, ask for a wake-up.
 */
#include "DeliveryQueue.h"

namespace tradebridge {

bool DeliveryQueue::Push(const Entry& entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(entry);
    if (wakeOutstanding_) {
        return false;
    }
    wakeOutstanding_ = true;
    return true;
}

bool DeliveryQueue::Take(Entry* entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) {
        // Finding the queue empty clears the flag, so the next Push wakes again.
        wakeOutstanding_ = false;
        return false;
    }
    *entry = entries_.front();
    entries_.pop_front();
    return true;
}

void DeliveryQueue::Rearm() {
    std::lock_guard<std::mutex> lock(mutex_);
    wakeOutstanding_ = false;
}

}  // namespace tradebridge
