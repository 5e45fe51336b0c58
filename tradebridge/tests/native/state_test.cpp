// The bridge's own state: record memory, the quote subscription and its
// change detection, the exchange table and clocks.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Exchanges.h"
#include "QuoteBook.h"
#include "RecordMemory.h"

namespace tradebridge {
namespace {

TEST(RecordMemory, CountsAndRefusesForeignOrRepeatedFrees) {
    const BridgeAllocStats before = RecordStats();
    void* a = AllocRecord(32);
    void* b = AllocRecord(0);  // still a distinct block
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(static_cast<unsigned char*>(a)[31], 0);
    EXPECT_EQ(RecordStats().live, before.live + 2);
    EXPECT_TRUE(FreeRecord(a));
    EXPECT_FALSE(FreeRecord(a));
    int local = 0;
    EXPECT_FALSE(FreeRecord(&local));
    EXPECT_TRUE(FreeRecord(nullptr));
    EXPECT_TRUE(FreeRecord(b));
    const BridgeAllocStats after = RecordStats();
    EXPECT_EQ(after.allocations, before.allocations + 2);
    EXPECT_EQ(after.frees, before.frees + 2);
    EXPECT_EQ(after.live, before.live);
}

TEST(RecordMemory, ConcurrentAllocationsAndFreesBalance) {
    const BridgeAllocStats before = RecordStats();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i) {
                void* record = AllocRecord(64);
                FreeRecord(record);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const BridgeAllocStats after = RecordStats();
    EXPECT_EQ(after.allocations - before.allocations, 4000);
    EXPECT_EQ(after.frees - before.frees, 4000);
    EXPECT_EQ(after.live, before.live);
}

SubscriptionEntry Entry(const char* instrument) {
    SubscriptionEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::memcpy(entry.instrument, instrument, std::strlen(instrument));
    return entry;
}

QuoteRecord Quote(const char* instrument, int32_t last) {
    QuoteRecord quote;
    std::memset(&quote, 0, sizeof quote);
    std::memcpy(quote.instrument, instrument, std::strlen(instrument));
    quote.last = last;
    return quote;
}

TEST(QuoteBook, SubscriptionIsBoundedDeduplicatedAndReplaced) {
    QuoteBook book(2);
    const SubscriptionEntry entries[] = {Entry("a"), Entry(""), Entry("a"), Entry("b"), Entry("c")};
    EXPECT_EQ(book.Subscribe(entries, 5), 2);
    EXPECT_EQ(book.Instruments(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(book.Subscribe(entries + 3, 2), 2);
    EXPECT_EQ(book.Instruments(), (std::vector<std::string>{"b", "c"}));
    book.SetMaxEntries(1);
    EXPECT_EQ(book.Instruments(), (std::vector<std::string>{"b"}));
    book.SetMaxEntries(0);  // held to at least one
    EXPECT_EQ(book.MaxEntries(), 1);
    book.SetMaxEntries(100000);
    EXPECT_EQ(book.MaxEntries(), BRIDGE_MAX_SUBSCRIBABLE);
    EXPECT_EQ(book.Subscribe(nullptr, 3), 0);
}

TEST(QuoteBook, OnlyChangedQuotesOfSubscribedInstrumentsAreNew) {
    QuoteBook book(8);
    EXPECT_FALSE(book.Update(Quote("a", 100)));  // not subscribed, but remembered
    const SubscriptionEntry entries[] = {Entry("a"), Entry("b")};
    book.Subscribe(entries, 2);
    EXPECT_FALSE(book.Update(Quote("a", 100)));  // the kernel has it already
    EXPECT_TRUE(book.Update(Quote("a", 101)));
    QuoteRecord timeOnly = Quote("a", 101);
    timeOnly.updateTime = 93000;
    EXPECT_FALSE(book.Update(timeOnly));
    EXPECT_TRUE(book.Update(Quote("b", 5)));  // first sight
    EXPECT_FALSE(book.Update(Quote("b", 5)));
    EXPECT_FALSE(book.Update(Quote("", 5)));
    book.Clear();
    EXPECT_TRUE(book.Instruments().empty());
    book.Subscribe(entries, 1);
    EXPECT_TRUE(book.Update(Quote("a", 101)));  // forgotten by Clear
}

TEST(Exchanges, IndexRankAndCloseToday) {
    EXPECT_EQ(Exchanges::IndexOf("SHFE"), 0);
    EXPECT_EQ(Exchanges::IndexOf("cffex"), 3);
    EXPECT_EQ(Exchanges::IndexOf(" INE "), 4);
    EXPECT_EQ(Exchanges::IndexOf("NYMEX"), -1);
    EXPECT_EQ(Exchanges::IndexOf(""), -1);
    EXPECT_TRUE(Exchanges::DistinguishesCloseToday("SHFE"));
    EXPECT_TRUE(Exchanges::DistinguishesCloseToday("ine"));
    EXPECT_FALSE(Exchanges::DistinguishesCloseToday("DCE"));
    EXPECT_FALSE(Exchanges::DistinguishesCloseToday("XYZ"));
}

TEST(Exchanges, ClocksAreSynchronisedMovedAndForgotten) {
    Exchanges exchanges;
    EXPECT_EQ(exchanges.Get(0)->syncTick, 0u);
    exchanges.Synchronise(1, 90100, 0);  // tick 0 would read as "not synchronised"
    EXPECT_EQ(exchanges.Get(1)->syncTime, 90100);
    EXPECT_NE(exchanges.Get(1)->syncTick, 0u);
    exchanges.Synchronise(1, -1, 5);  // no time in the login answer: unchanged
    EXPECT_EQ(exchanges.Get(1)->syncTime, 90100);
    EXPECT_TRUE(exchanges.SetTime(1, 235959, 7000));
    EXPECT_EQ(exchanges.Get(1)->syncTime, 235959);
    EXPECT_EQ(exchanges.Get(1)->syncTick, 7000u);
    EXPECT_FALSE(exchanges.SetTime(1, 236000, 1));
    EXPECT_FALSE(exchanges.SetTime(1, 240000, 1));
    EXPECT_FALSE(exchanges.SetTime(5, 90000, 1));
    exchanges.Reset();
    EXPECT_EQ(exchanges.Get(1)->syncTick, 0u);
    EXPECT_EQ(exchanges.Get(5), nullptr);
    EXPECT_STREQ(exchanges.Get(2)->id, "CZCE");
}

}  // namespace
}  // namespace tradebridge
