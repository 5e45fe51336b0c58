// The bridge's own state: record memory, the quote subscription and its
// change detection, the exchange table and clocks, the exchanges' open and
// close, and the order numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Exchanges.h"
#include "MarketStates.h"
#include "OrderNumbers.h"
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
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        EXPECT_EQ(exchanges.Get(i), nullptr) << i;  // never synchronised: none
    }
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
    exchanges.Synchronise(2, 90200, 5);
    EXPECT_STREQ(exchanges.Get(2)->id, "CZCE");
    EXPECT_EQ(exchanges.Get(2)->rank, 2);
    exchanges.Reset();
    EXPECT_EQ(exchanges.Get(1), nullptr);
    EXPECT_EQ(exchanges.Get(2), nullptr);
    EXPECT_EQ(exchanges.Get(5), nullptr);
    EXPECT_EQ(exchanges.Get(-1), nullptr);
}

// Notices of one exchange's products in the order of a day: the exchange
// opens with its first trading product and closes with its last.
TEST(MarketStates, AnExchangeFollowsAllItsProducts) {
    struct Step {
        int exchange;
        const char* product;
        char status;
        int reported;
    } steps[] = {
        {0, "cu", '3', 0},                    // auction: not open yet
        {0, "cu", '2', BRIDGE_MARKET_OPEN},   // first product trades
        {0, "rb", '2', 0},                    // still open
        {1, "m", '2', BRIDGE_MARKET_OPEN},    // another exchange on its own
        {0, "cu", '6', 0},                    // rb still trades
        {0, "rb", '1', 0},                    // a break: neither open nor closed
        {0, "rb", '2', 0},                    // open all along
        {0, "rb", '6', BRIDGE_MARKET_CLOSE},  // the last product closed
        {0, "cu", '6', 0},                    // repeated
        {0, "au", '2', BRIDGE_MARKET_OPEN},   // a night product opens it again
        {0, "", '6', BRIDGE_MARKET_CLOSE},    // the whole exchange closes
        {0, "au", '6', 0},
        {7, "x", '2', 0},  // unknown exchange index
        {-1, "x", '2', 0},
    };
    MarketStates states;
    for (const Step& step : steps) {
        EXPECT_EQ(states.Apply(step.exchange, step.product, step.status), step.reported)
            << step.exchange << " " << step.product << " " << step.status;
    }
}

AccountHeader Header(char kind, const char* key) {
    AccountHeader header{};
    header.kind = kind;
    std::strncpy(header.key, key, sizeof header.key - 1);
    return header;
}

// Front 3 session 12345 is ours; session 777 another client's with the same
// order reference.
TEST(OrderNumbers, OwnOrdersByReferenceOthersBySequence) {
    OrderNumbers numbers;
    numbers.AddOwnSession(3, 12345);
    numbers.AddOwnSession(3, 12400);  // a later login of the same client
    const AccountHeader sub = Header('0', "1000023");
    const AccountHeader main = Header('1', "M001");
    EXPECT_TRUE(numbers.IsOwnSession(3, 12345));
    EXPECT_FALSE(numbers.IsOwnSession(4, 12345));
    EXPECT_EQ(numbers.OfOrder(sub, 3, 12345, "5000001", 17), 5000001);
    EXPECT_EQ(numbers.OfOrder(sub, 3, 777, "5000001", 18), 18);
    EXPECT_EQ(numbers.OfOrder(sub, 3, 12400, "5000002", 19), 5000002);
    EXPECT_EQ(numbers.OfOrder(main, 3, 12345, "5000001", 17), 5000001);  // the main account's copy
    EXPECT_EQ(numbers.OfOrder(sub, 4, 12345, "5000003", 20), 20);        // another front
    EXPECT_EQ(numbers.OfOrder(sub, 3, 777, "", 0), 0);
    EXPECT_EQ(numbers.OfOrder(sub, 3, 777, "42", 0), 42);  // no sequence: the reference
    // Trades follow their orders by the sequence, per account.
    EXPECT_EQ(numbers.OfTrade(sub, 17), 5000001);
    EXPECT_EQ(numbers.OfTrade(sub, 18), 18);
    EXPECT_EQ(numbers.OfTrade(sub, 19), 5000002);
    EXPECT_EQ(numbers.OfTrade(main, 17), 5000001);
    EXPECT_EQ(numbers.OfTrade(Header('0', "1000024"), 17), 17);
    EXPECT_EQ(numbers.OfTrade(sub, 0), 0);  // a position correction has no order
}

TEST(OrderNumbers, OwnSessionsOfTheTradeDayAreKeptAsText) {
    OrderNumbers earlier;
    earlier.AddOwnSession(3, 12345);
    earlier.AddOwnSession(4, 7);
    const std::string text = earlier.SessionsText("20250612");
    EXPECT_EQ(text, "20250612 3 12345\n20250612 4 7\n");

    OrderNumbers later;
    later.ReadSessions(text + "20250611 5 99\nbroken line\n\n20250612 x 1\n", "20250612");
    EXPECT_TRUE(later.IsOwnSession(3, 12345));
    EXPECT_TRUE(later.IsOwnSession(4, 7));
    EXPECT_FALSE(later.IsOwnSession(5, 99));  // another trade day's
    EXPECT_EQ(later.SessionsText("20250612"), text);
    OrderNumbers nextDay;
    nextDay.ReadSessions(text, "20250613");
    EXPECT_FALSE(nextDay.IsOwnSession(3, 12345));
}

}  // namespace
}  // namespace tradebridge
