#include <gtest/gtest.h>

#include "BridgeAbi.h"
#include "RecordList.h"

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
    reinterpret_cast<char*>(&groups[1])[sizeof(GroupRecord)] = 0;
    EXPECT_FALSE(groups.MarkersIntact());
}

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
