// The events of a session in order, for a receiver that takes them one by one
// (UseEventQueue) instead of getting one window message per event: the sink
// wakes it once when the queue turns non-empty, not once per record.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

namespace tradebridge {

class DeliveryQueue {
  public:
    struct Entry {
        int32_t kind;
        int32_t channel;
        intptr_t value;
    };

    // Appends an event; true when the receiver must be woken (no wake-up is
    // outstanding since it last found the queue empty).
    bool Push(const Entry& entry);
    // The oldest event; false when the queue is empty, after which the next
    // Push wakes the receiver again.
    bool Take(Entry* entry);
    // The wake-up did not reach the receiver (or a new receiver starts): the
    // next Push wakes again.
    void Rearm();

  private:
    std::mutex mutex_;
    std::deque<Entry> entries_;
    bool wakeOutstanding_ = false;
};

}  // namespace tradebridge
