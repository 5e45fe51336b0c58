// A main account's single-side products charged as the service charges them:
// the sum of its sub-accounts, each on its own larger side.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "LedgerFixture.h"
#include "ledger/FundsRules.h"
#include "ledger/LiveDay.h"
#include "ledger/PositionRules.h"
#include "model/RecordSort.h"

namespace {

// A desk of two sub-accounts booked on main account M1, each account with its
// own table: IF2601 and IF2603 of the single-side product IF, 1500 a lot.
class MainAccountDesk : public LedgerMarket {
  public:
    MainAccountDesk() {
        for (AccountNode* account : {&subA, &subB, &main}) {
            account->contracts.reset(new ContractRecord[2]());
            for (const char* instrument : {"IF2601", "IF2603"}) {
                ContractRecord& c = account->contracts[account->contractCount++];
                std::snprintf(c.exchange, sizeof c.exchange, "CFFEX");
                std::snprintf(c.instrument, sizeof c.instrument, "%s", instrument);
                std::snprintf(c.productName, sizeof c.productName, "IF");
                c.productClass = '1';
                c.secondClass = '1';
                c.volumeMultiple = 300;
                SetMargin(c, '1', 0, 1500);
            }
            account->contractIndex.Build(account->contracts.get(), account->contractCount);
            ProductGroup group{};
            std::snprintf(group.productName, sizeof group.productName, "IF");
            account->products.Append(group);
            std::snprintf(account->mainCode, sizeof account->mainCode, "M1");
        }
        subA.id = 1001;
        subB.id = 1002;
        std::snprintf(main.code, sizeof main.code, "M1");
        main.mainCode[0] = 0;
        subs.Append(&subA);
        subs.Append(&subB);
    }
    const ContractRecord* QuoteContract(const char* instrument) const override {
        return FindContract(subA, instrument);
    }
    bool DistinguishesCloseToday(const ContractRecord&) const override { return false; }
    const RecordList<AccountNode*>* SubAccounts() const override {
        return withSubAccounts ? &subs : nullptr;
    }

    AccountNode subA;
    AccountNode subB;
    AccountNode main;
    RecordList<AccountNode*> subs{4};
    bool withSubAccounts = true;
};

void Hold(AccountNode& account, const char* instrument, char side, int lots) {
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
    position.direction = side;
    position.hedge = '1';
    position.volume = lots;
    position.margin = 1500.0 * lots;
    account.positions.Append(position);
}

void Pend(AccountNode& account, const char* instrument, char direction, int lots) {
    account.orders.Append(MakeOrder(instrument, direction, kOpen, lots, 0, 4000, '1'));
}

// Who holds and orders what: A and B are the sub-accounts, M the main account,
// whose records are its sub-accounts' plus, in "other", those of a
// sub-account that is not on this desk.
struct Book {
    int aLong, aShort, bLong, bShort, otherShort;  // lots held
    int aBuy, bSell;                               // lots of pending opens
};

struct MainCase {
    const char* name;
    Book book;
    double margin;  // main account
    double frozen;
    double longSum;
    double shortSum;
};

const MainCase kCases[] = {
    // One side only: the plain rule and the service's agree.
    {"A and B long", {2, 0, 1, 0, 0, 0, 0}, 4500, 0, 4500, 0},
    // A long 2, B short 1: 3000 + 1500, not the larger side of the sum (3000).
    {"A long, B short", {2, 0, 0, 1, 0, 0, 0}, 4500, 0, 3000, 1500},
    // A holds both sides: its larger one only.
    {"A both sides, B short", {2, 1, 0, 1, 0, 0, 0}, 4500, 0, 3000, 1500},
    // B's pending sell raises B's short side: 1500 frozen, where the larger
    // side of the main account's sums (3000 against 3000) froze nothing.
    {"B sells more", {2, 0, 0, 1, 0, 0, 1}, 4500, 1500, 3000, 1500},
    // A's pending buy raises A's larger side.
    {"A buys more", {2, 0, 0, 1, 0, 1, 0}, 4500, 1500, 3000, 1500},
    // A short lot of a sub-account of another desk counts as one more account.
    {"another desk's short", {2, 0, 0, 1, 1, 0, 0}, 6000, 0, 3000, 3000},
};

void Load(MainAccountDesk& desk, const Book& b) {
    struct Part {
        AccountNode* account;
        const char* instrument;
        char side;
        int lots;
    };
    const Part parts[] = {{&desk.subA, "IF2601", kLong, b.aLong},
                          {&desk.subA, "IF2603", kShort, b.aShort},
                          {&desk.subB, "IF2601", kLong, b.bLong},
                          {&desk.subB, "IF2603", kShort, b.bShort}};
    for (const Part& p : parts) {
        if (p.lots > 0) {
            Hold(*p.account, p.instrument, p.side, p.lots);
        }
    }
    // The main account's positions: the sums by instrument and side.
    if (b.aLong + b.bLong > 0) {
        Hold(desk.main, "IF2601", kLong, b.aLong + b.bLong);
    }
    if (b.aShort + b.bShort + b.otherShort > 0) {
        Hold(desk.main, "IF2603", kShort, b.aShort + b.bShort + b.otherShort);
    }
    if (b.aBuy > 0) {
        Pend(desk.subA, "IF2601", kBuy, b.aBuy);
        Pend(desk.main, "IF2601", kBuy, b.aBuy);
    }
    if (b.bSell > 0) {
        Pend(desk.subB, "IF2603", kSell, b.bSell);
        Pend(desk.main, "IF2603", kSell, b.bSell);
    }
}

TEST(MainAccountSingleSide, EachSubAccountOnItsOwnLargerSide) {
    for (const MainCase& c : kCases) {
        SCOPED_TRACE(c.name);
        MainAccountDesk desk;
        LedgerContext context;
        context.market = &desk;
        Load(desk, c.book);
        desk.main.funds.previousEquity = 100000;
        RecomputeMargins(context, desk.main);
        EXPECT_DOUBLE_EQ(c.margin, desk.main.funds.margin);
        EXPECT_DOUBLE_EQ(c.frozen, desk.main.funds.frozen);
        EXPECT_DOUBLE_EQ(c.longSum, desk.main.funds.longMargin);
        EXPECT_DOUBLE_EQ(c.shortSum, desk.main.funds.shortMargin);
        EXPECT_DOUBLE_EQ(100000 - c.margin - c.frozen, desk.main.funds.available);
        // The main account is the sum of its sub-accounts (when all are here).
        if (c.book.otherShort == 0) {
            RecomputeMargins(context, desk.subA);
            RecomputeMargins(context, desk.subB);
            EXPECT_DOUBLE_EQ(desk.subA.funds.margin + desk.subB.funds.margin,
                             desk.main.funds.margin);
            EXPECT_DOUBLE_EQ(desk.subA.funds.frozen + desk.subB.funds.frozen,
                             desk.main.funds.frozen);
        }
    }
}

// Without the desk's sub-accounts, and for a sub-account, the plain rule.
TEST(MainAccountSingleSide, PlainRuleWithoutTheDesksSubAccountsAndForASubAccount) {
    MainAccountDesk desk;
    desk.withSubAccounts = false;
    LedgerContext context;
    context.market = &desk;
    Load(desk, Book{2, 0, 0, 1, 0, 0, 1});
    RecomputeMargins(context, desk.main);
    EXPECT_DOUBLE_EQ(3000, desk.main.funds.margin);
    EXPECT_DOUBLE_EQ(0, desk.main.funds.frozen);

    desk.withSubAccounts = true;
    Hold(desk.subA, "IF2603", kShort, 1);
    RecomputeMargins(context, desk.subA);
    EXPECT_DOUBLE_EQ(3000, desk.subA.funds.margin);
}

class SilentSink : public MessageSink {
  public:
    void SendNotify(int, int, intptr_t) override {}
    void PostNotify(int, int, intptr_t) override {}
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
};

// Sub-account A holds a long m2605 lot from yesterday, B one from today, both
// booked on M1. When B closes its lot, the service takes B's detail for the
// main account too; the main account's own detail order (the earlier first)
// would take A's and count another close profit.
class MainAccountCloseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context.market = &market;
        context.tradeDate = kToday;
        ContractRecord& m = market.Add("DCE", "m2605", 10);
        SetMargin(m, '1', 0.1, 0);
        SetQuote(m, 3000, 3100, 0);
        AccountNode& a = market.account;
        for (AccountNode* account : {&b, &main}) {
            account->contracts.reset(new ContractRecord[1]());
            account->contracts[0] = m;
            account->contractCount = 1;
            account->contractIndex.Build(account->contracts.get(), 1);
        }
        std::snprintf(b.mainCode, sizeof b.mainCode, "M1");
        std::snprintf(a.mainCode, sizeof a.mainCode, "M1");
        std::snprintf(main.code, sizeof main.code, "M1");
        b.id = 1002;
        b.index = 1;
        main.id = 0;
        const PositionDetailRecord earlier = MakeDetail("m2605", kLong, 1, 2900, kYesterday, "T1");
        const PositionDetailRecord today = MakeDetail("m2605", kLong, 1, 3050, kToday, "T2");
        a.details.Append(earlier);
        b.details.Append(today);
        main.details.Append(earlier);
        main.details.Append(today);
        for (AccountNode* account : {&a, &b, &main}) {
            PositionRecord position{};
            std::snprintf(position.instrument, sizeof position.instrument, "m2605");
            position.direction = kLong;
            position.hedge = '1';
            position.volume = account == &main ? 2 : 1;
            account->positions.Append(position);
        }
        subAccounts.Append(&a);
        subAccounts.Append(&b);
        mainAccounts.Append(&main);
    }
    TradeRecord CloseOfB() {
        TradeRecord trade = MakeTrade("m2605", kSell, kClose, 1, 3100, "T9");
        std::snprintf(trade.account.key, sizeof trade.account.key, "1002");
        return trade;
    }
    TradeRecord CopyFor(TradeRecord trade) {
        trade.account.kind = '1';
        std::snprintf(trade.account.key, sizeof trade.account.key, "M1");
        return trade;
    }
    const PositionDetailRecord& MainDetail(const char* tradeId) {
        for (const PositionDetailRecord& d : main.details) {
            if (SameText(d.tradeId, tradeId)) {
                return d;
            }
        }
        ADD_FAILURE() << "no detail " << tradeId;
        return main.details[0];
    }

    TableMarket market;
    AccountNode b;
    AccountNode main;
    LedgerContext context;
    SilentSink sink;
    RecordList<AccountNode*> subAccounts{4};
    RecordList<AccountNode*> mainAccounts{4};
    AccountNode* selected = nullptr;
    LiveDay live{context, sink, LiveDesk{&subAccounts, &mainAccounts, &selected}};
};

TEST_F(MainAccountCloseTest, CopyOfACloseTakesTheClosingSubAccountsDetails) {
    ASSERT_TRUE(live.OnTradeReturn(b, CloseOfB()));
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(CloseOfB())));
    EXPECT_EQ(0, MainDetail("T2").volume);
    EXPECT_EQ(1, MainDetail("T1").volume);
    // (3100 - 3050) x 10 on B's lot of today, as B's own.
    EXPECT_DOUBLE_EQ(500, b.funds.closeProfit);
    EXPECT_DOUBLE_EQ(500, main.funds.closeProfit);
}

TEST_F(MainAccountCloseTest, TheClosingSubAccountIsFoundAmongItsNewestTrades) {
    ASSERT_TRUE(live.OnTradeReturn(b, CloseOfB()));
    // Another sub-account's trade comes between B's and the main account's copy.
    ASSERT_TRUE(
        live.OnTradeReturn(market.account, MakeTrade("m2605", kBuy, kOpen, 1, 3100, "T10")));
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(CloseOfB())));
    EXPECT_EQ(0, MainDetail("T2").volume);
    EXPECT_EQ(1, MainDetail("T1").volume);
}

// Both lots opened today by the live day itself: after B's close the main
// account's position is A's lot, at A's price (its trades alone would not
// tell which of today's lots remain).
TEST_F(MainAccountCloseTest, AfterACopiedCloseTheMainAccountsAveragesAreOfTheLotsLeft) {
    AccountNode& a = market.account;
    for (AccountNode* account : {&a, &b, &main}) {
        account->details.Clear();
        account->positions.Clear();
    }
    TradeRecord openA = MakeTrade("m2605", kBuy, kOpen, 1, 3040, "T1");
    TradeRecord openB = MakeTrade("m2605", kBuy, kOpen, 1, 3050, "T2");
    std::snprintf(openB.account.key, sizeof openB.account.key, "1002");
    ASSERT_TRUE(live.OnTradeReturn(a, openA));
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(openA)));
    ASSERT_TRUE(live.OnTradeReturn(b, openB));
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(openB)));
    ASSERT_TRUE(live.OnTradeReturn(b, CloseOfB()));
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(CloseOfB())));
    ASSERT_EQ(1, main.positions.Size());
    EXPECT_EQ(1, main.positions[0].volume);
    EXPECT_DOUBLE_EQ(3040, main.positions[0].openAverage);
    EXPECT_DOUBLE_EQ(3040, main.positions[0].holdingAverage);
    EXPECT_DOUBLE_EQ(500, main.funds.closeProfit);
}

// A close no sub-account of the desk is known to have made (its sub-account
// is on another desk) takes the main account's details in their own order.
TEST_F(MainAccountCloseTest, ACloseOfAnUnknownSubAccountTakesTheEarlierDetailFirst) {
    ASSERT_TRUE(live.OnTradeReturn(main, CopyFor(CloseOfB())));
    EXPECT_EQ(1, MainDetail("T2").volume);
    EXPECT_EQ(0, MainDetail("T1").volume);
    EXPECT_DOUBLE_EQ(1000, main.funds.closeProfit);  // against the pre-settlement price
}

// A and B each hold a pair of legs of the same combination opened the same day,
// as the service's combination details give them; the main account holds both
// pairs. B's close of its m2601 leg frees B's m2509 leg in the main account as
// in B, not A's pair, which comes first in the main account's list.
TEST(MainAccountCombinationClose, TheClosingSubAccountsPartnerLegIsFreed) {
    TableMarket market;
    LedgerContext context;
    context.market = &market;
    context.tradeDate = kToday;
    context.keepsDetails = true;
    for (const char* instrument : {"m2509", "m2601"}) {
        ContractRecord& leg = market.Add("DCE", instrument, 10);
        SetMargin(leg, '1', 0.1, 0);
        leg.contractMargins[0] = leg.accountMargins[0];
        SetQuote(leg, SameText(instrument, "m2509") ? 3000 : 3050, 0, 0);
    }
    AccountNode& a = market.account;
    AccountNode b;
    AccountNode main;
    b.id = 1002;
    b.index = 1;
    std::snprintf(a.mainCode, sizeof a.mainCode, "M1");
    std::snprintf(b.mainCode, sizeof b.mainCode, "M1");
    std::snprintf(main.code, sizeof main.code, "M1");
    for (AccountNode* account : {&b, &main}) {
        account->contracts.reset(new ContractRecord[2]());
        account->contracts[0] = a.contracts[0];
        account->contracts[1] = a.contracts[1];
        account->contractCount = 2;
        account->contractIndex.Build(account->contracts.get(), 2);
    }
    auto pair = [](const char* firstId, const char* secondId) {
        PositionDetailRecord first = MakeDetail("m2509", kLong, 1, 3000, kYesterday, firstId);
        PositionDetailRecord second = MakeDetail("m2601", kShort, 1, 3050, kYesterday, secondId);
        for (PositionDetailRecord* leg : {&first, &second}) {
            leg->tradeType = kCombinationLeg;
            std::snprintf(leg->combination, sizeof leg->combination, "SP m2509&m2601");
            std::snprintf(leg->secondLeg, sizeof leg->secondLeg, "%s",
                          leg == &first ? "m2601" : "m2509");
            leg->legId = leg == &first ? 0 : 1;
        }
        return std::vector<PositionDetailRecord>{first, second};
    };
    for (const PositionDetailRecord& d : pair("TA1", "TA2")) {
        a.details.Append(d);
        main.details.Append(d);
    }
    for (const PositionDetailRecord& d : pair("TB1", "TB2")) {
        b.details.Append(d);
        main.details.Append(d);
    }
    for (AccountNode* account : {&a, &b, &main}) {
        SortDetails(account->details);
        FinishCombinationDetails(context, *account);
    }
    SilentSink sink;
    RecordList<AccountNode*> subAccounts{4};
    RecordList<AccountNode*> mainAccounts{4};
    subAccounts.Append(&a);
    subAccounts.Append(&b);
    mainAccounts.Append(&main);
    AccountNode* selected = nullptr;
    LiveDay live{context, sink, LiveDesk{&subAccounts, &mainAccounts, &selected}};

    TradeRecord close = MakeTrade("m2601", kBuy, kClose, 1, 3040, "T9");
    ASSERT_TRUE(live.OnTradeReturn(b, close));
    close.account.kind = '1';
    std::snprintf(close.account.key, sizeof close.account.key, "M1");
    ASSERT_TRUE(live.OnTradeReturn(main, close));
    auto lots = [&main](const char* tradeId, bool leg) {
        int volume = 0;
        for (const PositionDetailRecord& d : main.details) {
            if (SameText(d.tradeId, tradeId) && (d.tradeType == kCombinationLeg) == leg) {
                volume += d.volume;
            }
        }
        return volume;
    };
    EXPECT_EQ(0, lots("TB2", true));
    EXPECT_EQ(0, lots("TB1", true));
    EXPECT_EQ(1, lots("TB1", false));  // B's partner, now plain
    EXPECT_EQ(1, lots("TA1", true));   // A's pair untouched
    EXPECT_EQ(1, lots("TA2", true));
}

}  // namespace
