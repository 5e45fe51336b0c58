/*
 * Implements the test event sink. Posts from the bridge's threads append events under one mutex
 * and wake every waiter, and the test thread takes events out by kind before a deadline. Records
 * of taken events pass to the caller, who frees them with Release; records still queued are freed
 * by the destructor. Refuse makes later posts fail, as a closed window would.
 */
#include "EventQueue.h"
#include "RecordMemory.h"

namespace bridgetest {

EventQueue::~EventQueue() {
    for (Event& event : events_) {
        Release(event);
    }
}

bool EventQueue::Post(int kind, int channel, void* record) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A refused post keeps nothing, so the record is not stored here.
    if (refuse_) {
        return false;
    }
    Event event;
    event.kind = kind;
    event.channel = channel;
    event.record = record;
    events_.push_back(event);
    changed_.notify_all();
    return true;
}

bool EventQueue::PostValue(int kind, int channel, intptr_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refuse_) {
        return false;
    }
    Event event;
    event.kind = kind;
    event.channel = channel;
    event.value = value;
    event.isValue = true;
    events_.push_back(event);
    changed_.notify_all();
    return true;
}

void EventQueue::Refuse(bool refuse) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_ = refuse;
}

std::vector<Event> EventQueue::TakeUntil(int kind, const std::function<bool(const Event&)>& last,
                                         std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Complete when a matching event ends the run.
        size_t endAt = events_.size();
        // Finds the first event of kind for which last() is true; earlier events of that kind are
        // taken with it. Example: a queue A1 B A2(end) A3 taken for kind A gives A1 A2 and leaves
        // B A3.
        for (size_t i = 0; i < events_.size(); ++i) {
            if (events_[i].kind == kind && last(events_[i])) {
                endAt = i;
                break;
            }
        }
        if (endAt < events_.size()) {
            std::vector<Event> taken;
            std::deque<Event> rest;
            for (size_t i = 0; i < events_.size(); ++i) {
                if (i <= endAt && events_[i].kind == kind) {
                    taken.push_back(events_[i]);
                } else {
                    rest.push_back(events_[i]);
                }
            }
            events_.swap(rest);
            return taken;
        }
        // The deadline is fixed before the loop, so spurious or unrelated wake-ups rescan without
        // extending the wait; a timeout leaves everything queued.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            return {};
        }
    }
}

std::vector<Event> EventQueue::TakeStep(int kind, std::chrono::milliseconds wait) {
    // A step ends at an end marker (no record, channel 0, not a value) or at any event of kind
    // with a nonzero channel.
    return TakeUntil(
        kind, [](const Event& e) { return e.IsEnd() || e.channel != 0; }, wait);
}

bool EventQueue::TakeOne(int kind, Event* out, std::chrono::milliseconds wait) {
    // With a predicate true for every event, exactly the first event of kind is taken.
    std::vector<Event> events = TakeUntil(
        kind, [](const Event&) { return true; }, wait);
    if (events.empty()) {
        return false;
    }
    *out = events.back();
    return true;
}

bool EventQueue::Has(int kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Event& event : events_) {
        if (event.kind == kind) {
            return true;
        }
    }
    return false;
}

void EventQueue::Release(Event& event) {
    // Value events carry no record; clearing the pointer makes a second Release of the same event
    // do nothing.
    if (!event.isValue && event.record != nullptr) {
        tradebridge::FreeRecord(event.record);
        event.record = nullptr;
    }
}

void EventQueue::Release(std::vector<Event>& events) {
    for (Event& event : events) {
        Release(event);
    }
}

}  // namespace bridgetest
