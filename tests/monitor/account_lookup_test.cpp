// The sub-account lookup by number: what it finds must always be what a walk
// over the list finds, whatever happened to the list since the last lookup.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kernel/AccountLookup.h"

namespace {

class AccountLookupTest : public ::testing::Test {
  protected:
    AccountNode* Add(int id) {
        nodes_.push_back(std::make_unique<AccountNode>());
        AccountNode* node = nodes_.back().get();
        node->id = id;
        node->index = list.Append(node);
        return node;
    }

    RecordList<AccountNode*> list{4};
    AccountLookup lookup;

  private:
    std::vector<std::unique_ptr<AccountNode>> nodes_;
};

TEST_F(AccountLookupTest, FindsEveryAccountAndNothingElse) {
    std::vector<AccountNode*> added;
    for (int id = 1001; id <= 1020; ++id) {  // grows the list past its first blocks
        added.push_back(Add(id));
    }
    for (AccountNode* node : added) {
        EXPECT_EQ(node, lookup.Find(list, node->id));
    }
    EXPECT_EQ(nullptr, lookup.Find(list, 999));
    EXPECT_EQ(nullptr, lookup.Find(list, 0));
}

TEST_F(AccountLookupTest, FollowsTheListThroughAppendsClearsAndChangesInPlace) {
    AccountNode* first = Add(7);
    EXPECT_EQ(first, lookup.Find(list, 7));
    AccountNode* later = Add(8);  // appended after the index was built
    EXPECT_EQ(later, lookup.Find(list, 8));

    list.Clear();  // a new login: the same numbers are other nodes now
    EXPECT_EQ(nullptr, lookup.Find(list, 7));
    AccountNode* again = Add(8);
    AccountNode* other = Add(7);
    EXPECT_EQ(other, lookup.Find(list, 7));
    EXPECT_EQ(again, lookup.Find(list, 8));

    other->id = 9;  // changed without the list knowing
    EXPECT_EQ(nullptr, lookup.Find(list, 7));
    EXPECT_EQ(other, lookup.Find(list, 9));
    EXPECT_EQ(again, lookup.Find(list, 8));
}

TEST_F(AccountLookupTest, OfTwoEqualNumbersTheFirstIsFound) {
    AccountNode* first = Add(5);
    Add(5);
    EXPECT_EQ(first, lookup.Find(list, 5));
}

}  // namespace
