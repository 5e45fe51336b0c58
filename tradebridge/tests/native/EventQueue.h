#pragma once
// An event sink for tests: keeps every posted event in order, lets a test
// wait for events of a kind, and returns every record through FreeRecord.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "EventSink.h"

namespace bridgetest {

struct Event {
    int kind = 0;
    int channel = 0;
    void* record = nullptr;  // owned by the queue
    intptr_t value = 0;      // kinds posted with a number
    bool isValue = false;

    template <typename T>
    const T& As() const {
        return *static_cast<const T*>(record);
    }
    bool IsEnd() const { return !isValue && record == nullptr && channel == 0; }
};

class EventQueue : public tradebridge::EventSink {
  public:
    ~EventQueue() override;

    bool Post(int kind, int channel, void* record) override;
    bool PostValue(int kind, int channel, intptr_t value) override;

    // Refuse posts from now on (a window that went away).
    void Refuse(bool refuse);

    // Events of kind taken out of the queue (in order) up to and including
    // the first one for which last() is true; empty when it does not come
    // within the time. Events of other kinds stay queued.
    std::vector<Event> TakeUntil(int kind, const std::function<bool(const Event&)>& last,
                                 std::chrono::milliseconds wait = std::chrono::seconds(10));
    // The answers of one query step: records of kind up to its end marker
    // (or a failure); the end marker or failure is the last element.
    std::vector<Event> TakeStep(int kind,
                                std::chrono::milliseconds wait = std::chrono::seconds(10));
    // The next event of kind.
    bool TakeOne(int kind, Event* out, std::chrono::milliseconds wait = std::chrono::seconds(10));
    // True when an event of kind is queued now.
    bool Has(int kind);
    // Frees a taken event's record.
    static void Release(Event& event);
    static void Release(std::vector<Event>& events);

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    bool refuse_ = false;
};

}  // namespace bridgetest
