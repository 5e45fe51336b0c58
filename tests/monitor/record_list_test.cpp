/*
 * Exercises RecordList, a growable array of records. The first Append allocates the capacity given
 * to the constructor, and every growth after that doubles it. Four '$' marker bytes sit right
 * before the first slot and right after the last slot of the capacity, and MarkersIntact checks
 * both. Memory comes through the replaceable record_list_detail::allocateBlock pointer, which the
 * fixture swaps for a counting allocator so that a chosen allocation fails. Clear, AppendZeroed
 * and RemoveAt are covered at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "BridgeAbi.h"
#include "model/RecordList.h"

// Capacity stays 0 until the first Append. It is 256 through index 255, 512 at index 256, and 1024
// once the 513th record arrives at index 512. Earlier records survive each copy into the larger
// block.
TEST(RecordList, DoublesItsCapacityAndKeepsEarlierRecords) {
    RecordList<TradeRecord> trades(256);
    EXPECT_EQ(0, trades.Capacity());
    for (int i = 0; i < 513; ++i) {
        TradeRecord trade = {};
        trade.orderNumber = i;
        ASSERT_EQ(i, trades.Append(trade));
        if (i == 255) {
            EXPECT_EQ(256, trades.Capacity());
        }
        if (i == 256) {
            EXPECT_EQ(512, trades.Capacity());
        }
    }
    EXPECT_EQ(1024, trades.Capacity());
    ASSERT_EQ(513, trades.Size());
    for (int i = 0; i < 513; ++i) {
        EXPECT_EQ(i, trades[i].orderNumber);
    }
    EXPECT_TRUE(trades.MarkersIntact());
}

TEST(RecordList, MarkersDetectAnOverwritePastTheEnd) {
    RecordList<GroupRecord> groups(2);
    GroupRecord group = {};
    groups.Append(group);
    groups.Append(group);
    EXPECT_TRUE(groups.MarkersIntact());
    // One byte past the last slot lands on the trailing marker.
    char& tail = reinterpret_cast<char*>(&groups[1])[sizeof(GroupRecord)];
    tail = 0;
    EXPECT_FALSE(groups.MarkersIntact());
    // The marker is restored before the list is destroyed, so the release-time check passes.
    tail = '$';  // debug builds would stop at the release otherwise
    EXPECT_TRUE(groups.MarkersIntact());
}

TEST(RecordList, MarkersDetectAnOverwriteBeforeTheStart) {
    RecordList<TradeRecord> trades(4);
    TradeRecord trade = {};
    trades.Append(trade);
    // Index -1 from slot 0 is the last byte of the leading marker.
    char& head = reinterpret_cast<char*>(&trades[0])[-1];
    head = 0;
    EXPECT_FALSE(trades.MarkersIntact());
    head = '$';
    EXPECT_TRUE(trades.MarkersIntact());
}

// The trailing marker follows Capacity slots, not Size slots. Checking after every Append shows
// that each growth (16 to 32 to 64 for 40 records) writes both markers afresh around the new
// block.
TEST(RecordList, MarkersSitRightAroundTheSlotsAfterEveryGrowth) {
    RecordList<PositionRecord> positions(16);
    PositionRecord position = {};
    for (int i = 0; i < 40; ++i) {
        positions.Append(position);
        const char* first = reinterpret_cast<const char*>(&positions[0]);
        EXPECT_EQ(0, std::memcmp(first - 4, "$$$$", 4));
        EXPECT_EQ(0, std::memcmp(first + sizeof(PositionRecord) * positions.Capacity(), "$$$$", 4));
    }
    EXPECT_EQ(64, positions.Capacity());
}

namespace {

// Counts every call made through allocateBlock since SetUp.
int g_allocations = 0;
// From this call number on, CountingAllocator returns null.
int g_failFromAllocation = 0;  // 0 = never fail

// Takes calloc's signature so it can be assigned to allocateBlock. When it does not fail, it hands
// back zeroed memory from calloc.
void* CountingAllocator(std::size_t count, std::size_t size) {
    ++g_allocations;
    if (g_failFromAllocation != 0 && g_allocations >= g_failFromAllocation) {
        return nullptr;
    }
    return std::calloc(count, size);
}

// Puts the counting allocator in place for one test.
class FailingAllocation : public ::testing::Test {
  protected:
    void SetUp() override {
        g_allocations = 0;
        g_failFromAllocation = 0;
        record_list_detail::allocateBlock = CountingAllocator;
    }
    // Putting std::calloc back keeps later tests from using the counting allocator.
    void TearDown() override { record_list_detail::allocateBlock = std::calloc; }
};

}  // namespace

// Allocation 1 gives the first two slots and allocation 2 would be the growth to four. When it
// fails, Append returns -1 and AppendZeroed returns null, while size, capacity, contents and
// markers all stay as they were.
TEST_F(FailingAllocation, AppendWithoutMemoryReportsMinusOneAndKeepsTheList) {
    RecordList<OrderRecord> orders(2);
    OrderRecord order = {};
    order.orderNumber = 1;
    ASSERT_EQ(0, orders.Append(order));
    order.orderNumber = 2;
    ASSERT_EQ(1, orders.Append(order));
    g_failFromAllocation = 2;  // the growth to 4 slots fails
    order.orderNumber = 3;
    EXPECT_EQ(-1, orders.Append(order));
    EXPECT_EQ(nullptr, orders.AppendZeroed());
    ASSERT_EQ(2, orders.Size());
    EXPECT_EQ(2, orders.Capacity());
    EXPECT_EQ(1, orders[0].orderNumber);
    EXPECT_EQ(2, orders[1].orderNumber);
    EXPECT_TRUE(orders.MarkersIntact());
    g_failFromAllocation = 0;  // memory back: the list grows as before
    EXPECT_EQ(2, orders.Append(order));
    EXPECT_EQ(4, orders.Capacity());
}

// When the very first allocation fails, the list stays empty with capacity 0.
TEST_F(FailingAllocation, FirstAppendWithoutMemory) {
    g_failFromAllocation = 1;
    RecordList<GroupRecord> groups(32);
    GroupRecord group = {};
    EXPECT_EQ(-1, groups.Append(group));
    EXPECT_EQ(0, groups.Size());
    EXPECT_EQ(0, groups.Capacity());
}

// Five records grow the capacity from 4 to 8. Clear keeps the 8 slots but zeroes them, so the
// reused slot shows '\0' where the old record held 'x'.
TEST(RecordList, ClearKeepsCapacityAndZeroesSlots) {
    RecordList<GroupRecord> groups(4);
    GroupRecord group = {};
    group.name[0] = 'x';
    for (int i = 0; i < 5; ++i) {
        groups.Append(group);
    }
    groups.Clear();
    EXPECT_EQ(0, groups.Size());
    EXPECT_EQ(8, groups.Capacity());
    GroupRecord* slot = groups.AppendZeroed();
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ('\0', slot->name[0]);
}

// RemoveAt shifts the later elements down one place, and an index past the end changes nothing.
TEST(RecordList, RemoveAtKeepsOrder) {
    RecordList<int> list(4);
    for (int i = 0; i < 4; ++i) {
        list.Append(i * 10);
    }
    list.RemoveAt(1);
    list.RemoveAt(7);  // out of range: nothing
    ASSERT_EQ(3, list.Size());
    EXPECT_EQ(0, list[0]);
    EXPECT_EQ(20, list[1]);
    EXPECT_EQ(30, list[2]);
}
