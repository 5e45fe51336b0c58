// A main account's rows fanned out onto its sub-accounts without a window:
// which sub-accounts belong to it, which sub-account orders a main account's
// order copies, and the orders of a force close on a sub-account and on a
// main account.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "windows/MainAccountCopies.h"

namespace {

void SetText(char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text);
}

OrderRecord Order(const char* instrument, const char* orderSysId) {
    OrderRecord order = {};
    SetText(order.instrument, sizeof order.instrument, instrument);
    SetText(order.orderSysId, sizeof order.orderSysId, orderSysId);
    order.orderStatus = '3';
    return order;
}

PositionRecord Position(const char* instrument, char direction, char dateKind, char hedge,
                        int volume, int frozen) {
    PositionRecord position = {};
    SetText(position.instrument, sizeof position.instrument, instrument);
    position.direction = direction;
    position.dateKind = dateKind;
    position.hedge = hedge;
    position.volume = volume;
    position.frozen = frozen;
    return position;
}

// Two main accounts; sub-accounts of each, one of none; the kernel's list
// holds the sub-accounts out of number order.
struct Desk {
    AccountNode mainA, mainB;
    AccountNode a1, a2, b1, loose;
    RecordList<AccountNode*> subAccounts{8};
    Desk() {
        SetText(mainA.code, sizeof mainA.code, "M001");
        SetText(mainB.code, sizeof mainB.code, "M002");
        Sub(a2, 1002, "M001");
        Sub(b1, 2001, "M002");
        Sub(a1, 1001, "M001");
        Sub(loose, 3001, "");
    }
    void Sub(AccountNode& sub, int32_t id, const char* mainCode) {
        sub.id = id;
        SetText(sub.code, sizeof sub.code, std::to_string(id).c_str());
        SetText(sub.mainCode, sizeof sub.mainCode, mainCode);
        subAccounts.Append(&sub);
    }
};

TEST(MainAccountCopiesTest, SubAccountsBelongByMainCodeNotByNumber) {
    Desk desk;
    AccountNode noCode;  // a main account without a code claims nobody
    const struct {
        const AccountNode* sub;
        const AccountNode* main;
        bool belongs;
    } cases[] = {
        {&desk.a1, &desk.mainA, true},     {&desk.a2, &desk.mainA, true},
        {&desk.b1, &desk.mainA, false},    {&desk.b1, &desk.mainB, true},
        {&desk.loose, &desk.mainA, false}, {&desk.loose, &noCode, false},
        {&desk.mainB, &desk.mainA, false},  // both number 0: not a sub-account
        {&desk.a1, &desk.a2, false},        // a sub-account is no main account
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BelongsToMain(*c.sub, *c.main), c.belongs)
            << c.sub->code << " of " << c.main->code;
    }
    // A code filling its whole field (no closing zero).
    AccountNode fullMain;
    AccountNode fullSub;
    fullSub.id = 7;
    std::memcpy(fullMain.code, "ABCDEFGHIJKLMNOP", 16);
    SetText(fullSub.mainCode, sizeof fullSub.mainCode, "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(BelongsToMain(fullSub, fullMain));
    SetText(fullSub.mainCode, sizeof fullSub.mainCode, "ABCDEFGHIJKLMNOPQ");
    EXPECT_FALSE(BelongsToMain(fullSub, fullMain));
}

TEST(MainAccountCopiesTest, AMainOrderCopiesTheFirstSameOrderOfEachOfItsSubAccounts) {
    Desk desk;
    desk.a1.orders.Append(Order("rb2505", "    100099"));
    desk.a1.orders.Append(Order("rb2505", "    100100"));  // 1: the copy
    desk.a1.orders.Append(Order("rb2505", "    100100"));  // a later one is not taken
    desk.a1.orders.Append(Order("IF2506", ""));
    desk.a2.orders.Append(Order("IF2506", "    100100"));  // 0: another contract
    desk.a2.orders.Append(Order("rb2505", "    100100"));  // 1: the copy
    desk.a2.orders.Append(Order("rb2505", ""));
    desk.a2.orders.Append(Order("rb2505", "    "));
    desk.b1.orders.Append(Order("rb2505", "    100100"));     // another main account's
    desk.loose.orders.Append(Order("rb2505", "    100100"));  // no main account
    const struct {
        const char* instrument;
        const char* orderSysId;
        std::vector<std::pair<const AccountNode*, int>> copies;
    } cases[] = {
        // In the list's order: a2 comes before a1.
        {"rb2505", "    100100", {{&desk.a2, 1}, {&desk.a1, 1}}},
        {"IF2506", "    100100", {{&desk.a2, 0}}},
        {"rb2505", "    100099", {{&desk.a1, 0}}},
        {"rb2505", "100100", {}},  // the identifier as stored, blanks and all
        {"cu2507", "    100100", {}},
        {"rb2505", "", {}},  // no identifier: no copies, though empty ones exist
        {"IF2506", "", {}},
        {"rb2505", "    ", {}},  // blanks alone name no order
    };
    for (const auto& c : cases) {
        const std::vector<OrderCopy> copies =
            CopiesOfMainOrder(desk.subAccounts, desk.mainA, Order(c.instrument, c.orderSysId));
        std::vector<std::pair<const AccountNode*, int>> found;
        for (const OrderCopy& copy : copies) {
            found.emplace_back(copy.account, copy.index);
        }
        EXPECT_EQ(found, c.copies) << c.instrument << " '" << c.orderSysId << "'";
    }
    // The other main account reaches its own sub-account only.
    const std::vector<OrderCopy> ofB =
        CopiesOfMainOrder(desk.subAccounts, desk.mainB, Order("rb2505", "    100100"));
    ASSERT_EQ(ofB.size(), 1u);
    EXPECT_EQ(ofB[0].account, &desk.b1);
    EXPECT_EQ(ofB[0].index, 0);
}

struct Expected {
    const AccountNode* account;
    int position;
    char direction, offset;
    const wchar_t* priceWord;
    int volume;
    char hedge;
};

void ExpectPlan(const ForceClosePlan& plan, const std::vector<Expected>& expected) {
    ASSERT_EQ(plan.orders.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        const ForceCloseOrder& order = plan.orders[k];
        const Expected& want = expected[k];
        EXPECT_EQ(order.account, want.account) << k;
        EXPECT_EQ(order.position, want.position) << k;
        EXPECT_EQ(order.direction, want.direction) << k;
        EXPECT_EQ(order.offset, want.offset) << k;
        EXPECT_STREQ(order.priceWord, want.priceWord) << k;
        EXPECT_EQ(order.volume, want.volume) << k;
        EXPECT_EQ(order.hedge, want.hedge) << k;
    }
}

TEST(ForceCloseTest, ASubAccountClosesItsOwnPositionsAtTheLimitPrice) {
    Desk desk;
    AccountNode& sub = desk.a1;
    sub.positions.Append(Position("rb2505", '2', 2, '1', 5, 1));  // 0 long, today
    sub.positions.Append(Position("rb2505", '2', 1, '3', 3, 0));  // 1 long, earlier, hedge
    sub.positions.Append(Position("IF2506", '3', 2, '1', 2, 0));  // 2 short, today
    sub.positions.Append(Position("IF2506", '3', 0, '2', 6, 2));  // 3 short, not split
    sub.positions.Append(Position("m2509", '2', 1, '1', 3, 3));   // 4 all frozen
    sub.positions.Append(Position("m2509", '3', 1, '1', 0, 0));   // 5 closed record
    sub.positions.Append(Position("m2509", '0', 1, '1', 4, 0));   // 6 no side
    const ForceClosePlan plan = PlanForceClose(sub, {6, 5, 4, 3, 2, 1, 0, 7, -1}, desk.subAccounts);
    ExpectPlan(plan, {{&sub, 3, '0', '1', L"涨停价", 4, '2'},
                      {&sub, 2, '0', '3', L"涨停价", 2, '1'},
                      {&sub, 1, '1', '1', L"跌停价", 3, '3'},
                      {&sub, 0, '1', '3', L"跌停价", 4, '1'}});
    EXPECT_EQ(plan.frozen, 2);

    // The selection's order is kept.
    ExpectPlan(PlanForceClose(sub, {0, 2}, desk.subAccounts),
               {{&sub, 0, '1', '3', L"跌停价", 4, '1'}, {&sub, 2, '0', '3', L"涨停价", 2, '1'}});
    EXPECT_EQ(PlanForceClose(sub, {4}, desk.subAccounts).frozen, 1);
    EXPECT_TRUE(PlanForceClose(sub, {}, desk.subAccounts).orders.empty());
}

// A main account's long rb2505 (earlier, speculation) and what its
// sub-accounts hold besides the matching position.
class MainForceCloseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desk.mainA.positions.Append(Position("rb2505", '2', 1, '1', 10, 0));
        desk.mainA.positions.Append(Position("IF2506", '3', 2, '1', 3, 0));
        desk.mainA.positions.Append(Position("m2509", '2', 1, '1', 4, 4));
        // a1's match is first; every later position differs in one thing.
        desk.a1.positions.Append(Position("rb2505", '2', 1, '1', 4, 1));
        desk.a1.positions.Append(Position("rb2505", '2', 2, '1', 7, 0));  // date
        desk.a1.positions.Append(Position("rb2505", '2', 1, '3', 7, 0));  // hedge
        desk.a1.positions.Append(Position("rb2505", '3', 1, '1', 7, 0));  // side
        desk.a1.positions.Append(Position("rb2510", '2', 1, '1', 7, 0));  // contract
        desk.a1.positions.Append(Position("m2509", '2', 1, '1', 2, 0));
        // a2: the search from the last takes the later of two alike.
        desk.a2.positions.Append(Position("rb2505", '2', 1, '1', 2, 0));
        desk.a2.positions.Append(Position("rb2505", '2', 1, '1', 6, 0));
        desk.a2.positions.Append(Position("IF2506", '3', 2, '1', 3, 3));  // frozen
        // Not the main account's: never closed.
        desk.b1.positions.Append(Position("rb2505", '2', 1, '1', 9, 0));
        desk.loose.positions.Append(Position("rb2505", '2', 1, '1', 9, 0));
    }
    Desk desk;
};

TEST_F(MainForceCloseTest, EachSubAccountClosesItsOwnAvailableLots) {
    const ForceClosePlan plan = PlanForceClose(desk.mainA, {0}, desk.subAccounts);
    // Two sell orders at the lower limit, sub-accounts in the list's order.
    ExpectPlan(plan, {{&desk.a2, 1, '1', '1', L"跌停价", 6, '1'},
                      {&desk.a1, 0, '1', '1', L"跌停价", 3, '1'}});
    EXPECT_EQ(plan.frozen, 0);
}

TEST_F(MainForceCloseTest, AFrozenSubAccountPositionIsCountedAndPlacesNothing) {
    const ForceClosePlan plan = PlanForceClose(desk.mainA, {1}, desk.subAccounts);
    // a1 holds no IF2506 short; a2's is frozen.
    EXPECT_TRUE(plan.orders.empty());
    EXPECT_EQ(plan.frozen, 1);
    desk.a2.positions[2].frozen = 1;
    ExpectPlan(PlanForceClose(desk.mainA, {1}, desk.subAccounts),
               {{&desk.a2, 2, '0', '3', L"涨停价", 2, '1'}});
}

TEST_F(MainForceCloseTest, AFrozenMainRowPlacesNothingForAnySubAccount) {
    const ForceClosePlan plan = PlanForceClose(desk.mainA, {2, 0}, desk.subAccounts);
    // m2509 of the main account is all frozen, though a1 has lots available.
    ExpectPlan(plan, {{&desk.a2, 1, '1', '1', L"跌停价", 6, '1'},
                      {&desk.a1, 0, '1', '1', L"跌停价", 3, '1'}});
    EXPECT_EQ(plan.frozen, 1);
}

TEST_F(MainForceCloseTest, AClosedSubAccountRecordIsNeitherClosedNorFrozen) {
    desk.a2.positions[1].volume = 0;  // closed; the search still stops at it
    const ForceClosePlan plan = PlanForceClose(desk.mainA, {0}, desk.subAccounts);
    ExpectPlan(plan, {{&desk.a1, 0, '1', '1', L"跌停价", 3, '1'}});
    EXPECT_EQ(plan.frozen, 0);
}

TEST_F(MainForceCloseTest, TheOtherMainAccountReachesOnlyItsOwnSubAccount) {
    desk.mainB.positions.Append(Position("rb2505", '2', 1, '1', 9, 0));
    const ForceClosePlan plan = PlanForceClose(desk.mainB, {0}, desk.subAccounts);
    ExpectPlan(plan, {{&desk.b1, 0, '1', '1', L"跌停价", 9, '1'}});
}

}  // namespace
