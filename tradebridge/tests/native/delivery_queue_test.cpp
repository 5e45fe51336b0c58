// The queue of events for a receiver that takes them itself: order, and one
// wake-up per burst.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DeliveryQueue.h"

namespace tradebridge {
namespace {

// Entries all have channel 0; the value tells them apart in the checks.
DeliveryQueue::Entry Entry(int kind, intptr_t value) {
    return DeliveryQueue::Entry{kind, 0, value};
}

TEST(DeliveryQueue, WakesOncePerBurstAndAgainAfterFindingItEmpty) {
    DeliveryQueue queue;
    // Push answers true only when it finds the queue empty, the one moment a wake-up must be sent.
    EXPECT_TRUE(queue.Push(Entry(8, 1)));
    EXPECT_FALSE(queue.Push(Entry(8, 2)));
    EXPECT_FALSE(queue.Push(Entry(8, 0)));
    DeliveryQueue::Entry taken{};
    ASSERT_TRUE(queue.Take(&taken));
    EXPECT_EQ(1, taken.value);
    // Still not empty: the receiver is at work, no new wake-up.
    EXPECT_FALSE(queue.Push(Entry(13, 3)));
    std::vector<intptr_t> rest;
    while (queue.Take(&taken)) {
        rest.push_back(taken.value);
    }
    EXPECT_EQ((std::vector<intptr_t>{2, 0, 3}), rest);
    // Once Take has found the queue empty, the next push needs a wake-up again.
    EXPECT_TRUE(queue.Push(Entry(13, 4)));
}

TEST(DeliveryQueue, LostWakeUpIsRepeatedByTheNextEvent) {
    DeliveryQueue queue;
    EXPECT_TRUE(queue.Push(Entry(10, 1)));
    // Rearm stands for a failed wake-up post: the next push reports a wake-up as due even though
    // the queue is not empty.
    queue.Rearm();
    EXPECT_TRUE(queue.Push(Entry(10, 2)));
    EXPECT_FALSE(queue.Push(Entry(10, 3)));
}

TEST(DeliveryQueue, EventsOfSeveralThreadsKeepEachThreadsOrder) {
    DeliveryQueue queue;
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.Push(DeliveryQueue::Entry{t, 0, i});
            }
        });
    }
    int next[3] = {0, 0, 0};
    int taken = 0;
    bool ordered = true;
    // Take returning false only means empty for now while producers run, so the loop yields and
    // retries until all 6000 entries have come.
    while (taken < 3 * kPerThread) {
        DeliveryQueue::Entry entry{};
        if (!queue.Take(&entry)) {
            std::this_thread::yield();
            continue;
        }
        ++taken;
        // Each thread pushes 0 to 1999 under its own kind, so one counter per kind checks order
        // across the interleaving.
        ordered = ordered && entry.value == next[entry.kind]++;
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    DeliveryQueue::Entry none{};
    EXPECT_FALSE(queue.Take(&none));
    EXPECT_TRUE(ordered);
}

}  // namespace
}  // namespace tradebridge
