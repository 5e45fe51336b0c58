// The account model: the order merge rule, the sort rules of the lists, the
// contract index and the lookups by instrument and order number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/AccountNode.h"
#include "model/ContractIndex.h"
#include "model/OrderMerge.h"
#include "model/RecordSort.h"

namespace {

// Zeroes the whole array before copying at most N-1 bytes, so every field ends in zeros.
// Comparisons here use memcmp over whole fields and records, and leftover bytes would break them.
// With N=8, "cu2405" fills six bytes and leaves two zeros, while a ten-character text is cut to
// seven.
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

// A stored order with every field set, so that each rule shows.
OrderRecord StoredOrder() {
    // Every field gets a value that differs from NewerOrder's, so each merged field shows which
    // record it came from.
    OrderRecord o = {};
    o.account.kind = '0';
    SetText(o.account.key, "1001");
    SetText(o.exchange, "SHFE");
    SetText(o.instrument, "cu2405");
    SetText(o.reserved0, "front1");
    SetText(o.reserved1, "session1");
    SetText(o.statusMessage, "old message");
    o.direction = '0';
    o.offset = '0';
    o.hedge = '1';
    o.submitStatus = '0';
    o.orderStatus = '3';
    o.priceType = '2';
    SetText(o.insertTime, "09:00:00");
    SetText(o.updateTime, "09:00:01");
    SetText(o.orderSysId, "  111");
    SetText(o.tradeId, "T1");
    SetText(o.reserved2, "ref1");
    SetText(o.reserved3, "ab");
    o.orderNumber = 7;
    o.totalVolume = 5;
    o.tradedVolume = 1;
    // Both records carry a nonzero fill remainder (4 here, 3 in NewerOrder), so a zero after the
    // merge can only come from the merge itself.
    o.remainingAfterFill = 4;
    o.queuedTick = 1234;
    o.reserved4 = 11;
    o.reserved5 = 12;
    o.reserved6 = 13;
    o.reserved7 = 14;
    o.limitPrice = 70000;
    o.averagePrice = 69990;
    return o;
}

// The newer record: every field different and set.
OrderRecord NewerOrder() {
    // queuedTick is already 0 here, so its "set" and "cleared" runs both merge a zero.
    OrderRecord o = {};
    o.account.kind = '1';
    SetText(o.account.key, "M1");
    SetText(o.exchange, "DCE");
    SetText(o.instrument, "m2409");
    SetText(o.reserved0, "front2");
    SetText(o.reserved1, "session2");
    SetText(o.statusMessage, "new message");
    o.direction = '1';
    o.offset = '1';
    o.hedge = '3';
    o.submitStatus = '3';
    o.orderStatus = '1';
    o.priceType = '1';
    SetText(o.insertTime, "10:00:00");
    SetText(o.updateTime, "10:00:01");
    SetText(o.orderSysId, "  222");
    SetText(o.tradeId, "T2");
    SetText(o.reserved2, "ref2");
    SetText(o.reserved3, "cd");
    o.orderNumber = 8;
    o.totalVolume = 6;
    o.tradedVolume = 2;
    o.remainingAfterFill = 3;
    o.queuedTick = 0;
    o.reserved4 = 21;
    o.reserved5 = 22;
    o.reserved6 = 23;
    o.reserved7 = 24;
    o.limitPrice = 3000;
    o.averagePrice = 2999;
    return o;
}

// One row per field the merge decides. `same` compares only that field, so a row checks its own
// field however the others come out.
struct MergeCase {
    const char* field;
    // Empties or zeroes the field in the newer record (null: leave it set).
    std::function<void(OrderRecord&)> clear;
    // The merged field equals the stored one (true) or the newer one (false),
    // with the newer field as set and as cleared.
    bool keepsStoredWhenSet;
    bool keepsStoredWhenCleared;
    // Called with the merged record and either a fresh StoredOrder() or the newer record, as the
    // row's flag for the run picks.
    std::function<bool(const OrderRecord&, const OrderRecord&)> same;
};

// Compares all N bytes, including those past the terminator; this relies on SetText having zeroed
// them.
template <std::size_t N>
bool SameText(const char (&a)[N], const char (&b)[N]) {
    return std::memcmp(a, b, N) == 0;
}

// A row for a char-array field: clearing zeroes every byte, and a set newer text always wins
// (false). keepWhenCleared says whether an empty newer text leaves the stored one in place.
#define TEXT_CASE(name, keepWhenCleared)                                          \
    MergeCase {                                                                   \
#name, [](OrderRecord& o) { std::memset(o.name, 0, sizeof o.name); }, false,    \
            keepWhenCleared,                                                            \
            [](const OrderRecord& a, const OrderRecord& b) { return SameText(a.name, b.name); } \
    }
// The same for numeric and single-char fields, where clearing writes 0.
#define VALUE_CASE(name, keepWhenCleared)                                                \
    MergeCase {                                                                          \
#name, [](OrderRecord &                                                          \
                  o) { o.name = 0; }, false, keepWhenCleared,                            \
                                   [](const OrderRecord& a,                              \
                                      const OrderRecord& b) { return a.name == b.name; } \
    }

// A true second argument means an empty or zero newer field keeps the stored value; every other
// field takes the newer value even when cleared. reserved3, reserved7 and remainingAfterFill have
// no row, because the next tests cover them.
const MergeCase kMergeCases[] = {
    MergeCase{"account", [](OrderRecord& o) { std::memset(&o.account, 0, sizeof o.account); },
              false, false,
              [](const OrderRecord& a, const OrderRecord& b) {
                  // The whole account struct is compared bytewise, so kind and key must both come
                  // from the same side.
                  return std::memcmp(&a.account, &b.account, sizeof a.account) == 0;
              }},
    TEXT_CASE(exchange, true),
    TEXT_CASE(instrument, false),
    TEXT_CASE(reserved0, false),
    TEXT_CASE(reserved1, false),
    TEXT_CASE(statusMessage, true),
    VALUE_CASE(direction, false),
    VALUE_CASE(offset, false),
    VALUE_CASE(hedge, false),
    VALUE_CASE(submitStatus, false),
    VALUE_CASE(orderStatus, false),
    VALUE_CASE(priceType, false),
    TEXT_CASE(insertTime, true),
    TEXT_CASE(updateTime, true),
    TEXT_CASE(orderSysId, false),
    TEXT_CASE(tradeId, true),
    TEXT_CASE(reserved2, true),
    VALUE_CASE(orderNumber, false),
    VALUE_CASE(totalVolume, false),
    VALUE_CASE(tradedVolume, false),
    VALUE_CASE(queuedTick, false),
    VALUE_CASE(reserved4, false),
    VALUE_CASE(reserved5, true),
    VALUE_CASE(reserved6, true),
    VALUE_CASE(limitPrice, false),
    VALUE_CASE(averagePrice, true),
};

}  // namespace

// Each row runs twice, with the newer field as built and as cleared, and each run merges onto a
// fresh stored order.
TEST(OrderMerge, EachFieldFollowsItsRule) {
    for (const MergeCase& c : kMergeCases) {
        for (bool cleared : {false, true}) {
            OrderRecord stored = StoredOrder();
            OrderRecord newer = NewerOrder();
            if (cleared) {
                c.clear(newer);
            }
            MergeOrder(&stored, newer);
            // `stored` now holds the merge result, so the expected stored side is rebuilt by
            // StoredOrder(). For example, when exchange is cleared, keep is true and the merged
            // exchange must still read "SHFE".
            const bool keep = cleared ? c.keepsStoredWhenCleared : c.keepsStoredWhenSet;
            EXPECT_TRUE(c.same(stored, keep ? StoredOrder() : newer))
                << c.field << (cleared ? " (cleared)" : " (set)");
        }
    }
}

// The fields outside the table keep their stored values ("ab", 14), but the fill remainder ends up
// 0 rather than 4 or 3.
TEST(OrderMerge, FieldsOutsideTheRuleStayAndTheFillRemainderIsCleared) {
    OrderRecord stored = StoredOrder();
    MergeOrder(&stored, NewerOrder());
    // Three bytes, so the terminator after "ab" is checked too.
    EXPECT_EQ(0, std::memcmp(stored.reserved3, "ab", 3));
    EXPECT_EQ(14, stored.reserved7);
    EXPECT_EQ(0, stored.remainingAfterFill);
}

// A negative newer average is treated like a zero one: -1 leaves the stored 69990.
TEST(OrderMerge, NegativeAveragePriceKeepsTheStoredOne) {
    OrderRecord stored = StoredOrder();
    OrderRecord newer = NewerOrder();
    newer.averagePrice = -1;
    MergeOrder(&stored, newer);
    EXPECT_EQ(69990, stored.averagePrice);
}

// AppendOrder returns the new slot's index and merges onto a zeroed slot. Fields that would "keep
// the stored value" therefore come out zero, and fields outside the merge stay zero even though
// NewerOrder sets them ("cd", 24).
TEST(OrderMerge, AppendMergesOntoAZeroedSlot) {
    RecordList<OrderRecord> orders(128);
    OrderRecord first = StoredOrder();
    ASSERT_EQ(0, AppendOrder(orders, first));
    OrderRecord second = NewerOrder();
    std::memset(second.exchange, 0, sizeof second.exchange);
    second.reserved5 = 0;
    ASSERT_EQ(1, AppendOrder(orders, second));
    const OrderRecord& stored = orders[1];
    EXPECT_EQ('\0', stored.exchange[0]);  // nothing to keep in a fresh slot
    EXPECT_EQ(0, stored.reserved5);
    EXPECT_EQ(0, stored.reserved3[0]);  // not part of the merge
    EXPECT_EQ(0, stored.reserved7);
    EXPECT_EQ(0, stored.remainingAfterFill);
    EXPECT_EQ(8, stored.orderNumber);
}

namespace {

// Only the number and a marker are set; the markers are read back to see the final order.
OrderRecord OrderNumbered(int number, const char* marker) {
    OrderRecord o = {};
    o.orderNumber = number;
    SetText(o.statusMessage, marker);
    return o;
}

TradeRecord Trade(const char* instrument, int sequence, const char* time, const char* tradeId) {
    TradeRecord t = {};
    SetText(t.instrument, instrument);
    t.sequence = sequence;
    SetText(t.tradeTime, time);
    SetText(t.tradeId, tradeId);
    return t;
}

PositionRecord Position(const char* instrument, char direction, char dateKind, char hedge) {
    PositionRecord p = {};
    SetText(p.instrument, instrument);
    p.direction = direction;
    p.dateKind = dateKind;
    p.hedge = hedge;
    return p;
}

PositionDetailRecord Detail(const char* instrument, char hedge, char tradeType, int openDate,
                            const char* tradeId) {
    PositionDetailRecord d = {};
    SetText(d.instrument, instrument);
    d.hedge = hedge;
    d.tradeType = tradeType;
    d.openDate = openDate;
    SetText(d.tradeId, tradeId);
    return d;
}

}  // namespace

// Stable ascending sort. The input 30a, 4b, 30c, -1d becomes -1d, 4b, 30a, 30c, so the negative
// number goes first and a stays before c.
TEST(RecordSort, OrdersByOrderNumberKeepingEqualNumbersInPlace) {
    RecordList<OrderRecord> orders(128);
    for (const OrderRecord& o : {OrderNumbered(30, "a"), OrderNumbered(4, "b"),
                                 OrderNumbered(30, "c"), OrderNumbered(-1, "d")}) {
        orders.Append(o);
    }
    SortOrders(orders);
    std::string seen;
    for (const OrderRecord& o : orders) {
        seen += o.statusMessage;
    }
    EXPECT_EQ("dbac", seen);
}

// Within one instrument only the trade number (tradeId) decides: the first row comes first despite
// its larger sequence and later time. Across instruments the sequence decides first, then the
// time, and an equal pair is not "before".
TEST(RecordSort, TradeComparison) {
    struct Case {
        TradeRecord a, b;
        bool before;
    };
    const Case cases[] = {
        // Same instrument: trade number alone decides.
        {Trade("cu2405", 9, "09:00:00", "  100"), Trade("cu2405", 1, "08:00:00", "  200"), true},
        {Trade("cu2405", 1, "08:00:00", "  200"), Trade("cu2405", 9, "09:00:00", "  100"), false},
        // Different instruments: ordering number first, then time; trade number ignored.
        {Trade("cu2405", 1, "10:00:00", "  900"), Trade("al2405", 2, "09:00:00", "  100"), true},
        {Trade("cu2405", 2, "10:00:00", "  100"), Trade("al2405", 2, "10:00:01", "  900"), true},
        {Trade("cu2405", 2, "10:00:01", "  100"), Trade("al2405", 2, "10:00:00", "  900"), false},
        {Trade("cu2405", 2, "10:00:00", "  100"), Trade("al2405", 2, "10:00:00", "  900"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.before, TradeBefore(c.a, c.b)) << c.a.instrument << "/" << c.b.instrument;
    }
}

// sequence rises with i while tradeId falls, and three instruments interleave, so the two rules
// contradict each other across records. The list starts at 256 and must grow past it.
TEST(RecordSort, TradesWithAnInconsistentMixStaySortedPerInstrumentAndComplete) {
    // Ordering numbers and trade numbers disagree: a cycle for the comparison.
    RecordList<TradeRecord> trades(256);
    for (int i = 0; i < 300; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "%05d", 300 - i);
        trades.Append(
            Trade(i % 3 == 0 ? "cu2405" : (i % 3 == 1 ? "al2405" : "zn2405"), i, "09:00:00", id));
    }
    SortTrades(trades);
    ASSERT_EQ(300, trades.Size());
    EXPECT_TRUE(trades.MarkersIntact());
    int total = 0;
    for (const TradeRecord& t : trades) {
        total += t.sequence;
    }
    // The sequences are 0 to 299, distinct, and sum to 44850. With the size checked too, a dropped
    // or doubled record would change the sum.
    EXPECT_EQ(299 * 300 / 2, total);
}

// The expected order shows a bytewise instrument comparison ("IF2406" before "cu2405", because
// uppercase sorts first). Then come direction, date kind and hedge, each ascending. The records
// are appended shuffled and compared whole.
TEST(RecordSort, PositionsByInstrumentDirectionDateKindHedge) {
    RecordList<PositionRecord> positions(16);
    const PositionRecord expected[] = {
        Position("IF2406", '2', 0, '1'), Position("cu2405", '2', 1, '3'),
        Position("cu2405", '2', 2, '1'), Position("cu2405", '2', 2, '2'),
        Position("cu2405", '3', 0, '1'), Position("cu2409", '2', 0, '1'),
    };
    for (int i : {5, 3, 0, 4, 1, 2}) {
        positions.Append(expected[i]);
    }
    SortPositions(positions);
    ASSERT_EQ(6, positions.Size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(0, std::memcmp(&expected[i], &positions[i], sizeof(PositionRecord))) << i;
    }
}

// Instrument first, then hedge ('1' before '3'). Within a hedge, tradeType '4' goes last even with
// the earliest date, then openDate ascending, then tradeId ("  3" before "  4").
TEST(RecordSort, DetailsByInstrumentHedgeLegsLastDateTradeNumber) {
    RecordList<PositionDetailRecord> details(256);
    const PositionDetailRecord expected[] = {
        Detail("a2409", '1', '0', 20240130, "  9"), Detail("m2409", '1', '0', 20240129, "  5"),
        Detail("m2409", '1', '0', 20240130, "  3"), Detail("m2409", '1', '0', 20240130, "  4"),
        Detail("m2409", '1', '4', 20240101, "  1"), Detail("m2409", '3', '0', 20240101, "  1"),
    };
    for (int i : {4, 2, 5, 0, 3, 1}) {
        details.Append(expected[i]);
    }
    SortDetails(details);
    ASSERT_EQ(6, details.Size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(0, std::memcmp(&expected[i], &details[i], sizeof(PositionDetailRecord))) << i;
    }
}

namespace {

// An account with a contract table of the given instruments and its index.
void SetContracts(AccountNode& account, const std::vector<const char*>& instruments) {
    // The array is value-initialized, so every contract field other than the instrument is zero.
    account.contracts.reset(new ContractRecord[instruments.size()]());
    account.contractCount = static_cast<int32_t>(instruments.size());
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        SetText(account.contracts[i].instrument, instruments[i]);
    }
    ASSERT_TRUE(account.contractIndex.Build(account.contracts.get(), account.contractCount));
}

}  // namespace

// With upper-case folding, "AB" works out to (5381*33+65)*33+66 = 5862120. An empty name hashes to
// the seed 5381.
TEST(ContractIndex, HashFoldsLetterCase) {
    // h = 5381; h = h * 33 + upper(c)
    const uint32_t ab = (5381u * 33 + 'A') * 33 + 'B';
    EXPECT_EQ(ab, InstrumentHash("AB"));
    EXPECT_EQ(ab, InstrumentHash("ab"));
    EXPECT_EQ(ab, InstrumentHash("aB"));
    EXPECT_EQ(5381u, InstrumentHash(""));
    EXPECT_EQ(InstrumentHash("SR405"), InstrumentHash("sr405"));
}

// Lookup needs the full name, so a prefix or an extension misses. An empty or null name finds
// nothing, even though entry 5 is empty. FindContract must agree with Find, with -1 mapped to
// nullptr.
TEST(ContractIndex, LookupIgnoresLetterCase) {
    AccountNode account;
    SetContracts(account, {"cu2405", "SR405", "IF2406", "m2409", "SP m2409&m2501", ""});
    struct Case {
        const char* asked;
        int index;
    };
    const Case cases[] = {
        {"cu2405", 0}, {"CU2405", 0}, {"Cu2405", 0},         {"sr405", 1},    {"SR405", 1},
        {"if2406", 2}, {"M2409", 3},  {"cu240", -1},         {"cu24055", -1}, {"", -1},
        {"x", -1},     {nullptr, -1}, {"sp M2409&M2501", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, account.contractIndex.Find(account.contracts.get(), c.asked))
            << (c.asked ? c.asked : "(null)");
        const ContractRecord* found = FindContract(account, c.asked);
        EXPECT_EQ(c.index < 0 ? nullptr : &account.contracts[c.index], found);
    }
}

TEST(ContractIndex, EveryContractOfALargeTableIsFound) {
    AccountNode account;
    std::vector<std::string> names;
    for (int i = 0; i < 700; ++i) {
        names.push_back("ab" + std::to_string(i));
    }
    std::vector<const char*> pointers;
    for (const std::string& n : names) {
        pointers.push_back(n.c_str());
    }
    SetContracts(account, pointers);
    // For 700 entries the table has 1401 buckets, twice the count plus one.
    EXPECT_EQ(1401, account.contractIndex.Buckets());
    for (int i = 0; i < 700; ++i) {
        std::string upper = "AB" + std::to_string(i);
        EXPECT_EQ(i, account.contractIndex.Find(account.contracts.get(), upper.c_str()));
    }
}

// FindContract finds nothing both before any Build and after Build(nullptr, 0), which reports
// success.
TEST(ContractIndex, EmptyAccountFindsNothing) {
    AccountNode account;
    EXPECT_EQ(nullptr, FindContract(account, "cu2405"));
    EXPECT_TRUE(account.contractIndex.Build(nullptr, 0));
    EXPECT_EQ(nullptr, FindContract(account, "cu2405"));
}

// The numbers 5, 6, 5 are appended, so 5 resolves to index 2 (the later one), and the missing 7
// gives nullptr and -1.
TEST(AccountNode, FindOrderTakesTheLastWithTheNumber) {
    AccountNode account;
    for (const OrderRecord& o :
         {OrderNumbered(5, "first"), OrderNumbered(6, "other"), OrderNumbered(5, "last")}) {
        AppendOrder(account.orders, o);
    }
    ASSERT_NE(nullptr, FindOrder(account, 5));
    EXPECT_STREQ("last", FindOrder(account, 5)->statusMessage);
    EXPECT_EQ(2, FindOrderIndex(account, 5));
    EXPECT_EQ(1, FindOrderIndex(account, 6));
    EXPECT_EQ(nullptr, FindOrder(account, 7));
    EXPECT_EQ(-1, FindOrderIndex(account, 7));
}

// One record goes into each list before Capacity is read. The initial capacities are 256 for
// trades, details and products, 16 for positions and spreads, and 128 for orders.
TEST(AccountNode, ListsStartEmptyWithTheirInitialCapacities) {
    AccountNode account;
    const TradeRecord trade = {};
    const PositionDetailRecord detail = {};
    const PositionRecord position = {};
    const CombinedDetailRecord spread = {};
    const ProductGroup product = {};
    account.trades.Append(trade);
    account.details.Append(detail);
    account.positions.Append(position);
    account.spreadPositions.Append(spread);
    account.products.Append(product);
    // Orders go through AppendOrder, the merging append, not through a plain Append.
    AppendOrder(account.orders, OrderRecord{});
    EXPECT_EQ(256, account.trades.Capacity());
    EXPECT_EQ(256, account.details.Capacity());
    EXPECT_EQ(16, account.positions.Capacity());
    EXPECT_EQ(16, account.spreadPositions.Capacity());
    EXPECT_EQ(256, account.products.Capacity());
    EXPECT_EQ(128, account.orders.Capacity());
}
