// The service's figures the kernel follows from its own records: a close
// where the exchange has no close-today charged by the lots it took (live and
// after a load), the order a close takes one day's details in, and position
// profits from the details, each to the cent.
#include <gtest/gtest.h>

#include <vector>

#include "LedgerFixture.h"
#include "ledger/CloseCharges.h"
#include "ledger/FundsRules.h"
#include "ledger/LiveDay.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"

namespace {

// The desk's sub-accounts: the account under test, booked on main account M1.
class DeskMarket : public TableMarket {
  public:
    const RecordList<AccountNode*>* SubAccounts() const override { return &subs; }
    RecordList<AccountNode*> subs{4};
};

class SilentSink : public MessageSink {
  public:
    void SendNotify(int, int, intptr_t) override {}
    void PostNotify(int, int, intptr_t) override {}
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
};

// IF2606 at 3900: a lot closed costs 26.91 at the close rate and 269.10 at
// the close-today rate, ten times more.
constexpr double kClosePerLot = 26.91;
constexpr double kCloseTodayPerLot = 269.10;

class CloseChargesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context.market = &market;
        context.tradeDate = kToday;
        ContractRecord& index = market.Add("CFFEX", "IF2606", 300);
        SetMargin(index, '1', 0.12, 0);
        SetCommission(index, 0.000023, 0.000023, 0.00023);
        SetQuote(index, 3880, 3900, 0);
        ContractRecord& meal = market.Add("DCE", "m2605", 10);
        SetMargin(meal, '1', 0.1, 0);
        SetQuote(meal, 3000, 3000, 0);
        account.index = 0;
        std::snprintf(account.mainCode, sizeof account.mainCode, "M1");
        market.subs.Append(&account);
        subAccounts.Append(&account);
    }
    // Lots held from an earlier day.
    void HoldEarlier(const char* instrument, int lots, double price) {
        account.details.Append(MakeDetail(instrument, kLong, lots, price, kYesterday, "E1"));
        PositionRecord position{};
        std::snprintf(position.instrument, sizeof position.instrument, "%s", instrument);
        position.direction = kLong;
        position.hedge = '1';
        position.volume = lots;
        position.openAverage = position.holdingAverage = price;
        position.openAverageAtReceipt = position.holdingAverageAtReceipt = price;
        account.positions.Append(position);
    }
    TradeRecord Numbered(TradeRecord trade, int sequence) {
        trade.sequence = sequence;
        return trade;
    }
    const TradeRecord* FindTrade(const AccountNode& node, const char* tradeId) {
        for (const TradeRecord& trade : node.trades) {
            if (SameText(trade.tradeId, tradeId)) {
                return &trade;
            }
        }
        ADD_FAILURE() << "no trade " << tradeId;
        return nullptr;
    }

    DeskMarket market;
    AccountNode& account = market.account;
    LedgerContext context;
    SilentSink sink;
    RecordList<AccountNode*> subAccounts{4};
    RecordList<AccountNode*> mainAccounts{4};
    AccountNode* selected = nullptr;
    LiveDay live{context, sink, LiveDesk{&subAccounts, &mainAccounts, &selected}};
};

struct LiveCloseCase {
    const char* name;
    int earlier;  // lots held from before the day
    int opened;   // bought today
    int closed;   // then sold with a close
    double commission;
};

// The service closes the earlier lots first; what it takes of today's opens
// pays the close-today rate.
const LiveCloseCase kLiveCloses[] = {
    {"a round trip of the day", 0, 2, 2, 2 * kCloseTodayPerLot},
    {"one earlier lot, then one of today", 1, 2, 2, kClosePerLot + kCloseTodayPerLot},
    {"earlier lots enough", 3, 1, 2, 2 * kClosePerLot},
};

TEST_F(CloseChargesTest, ALiveCloseIsChargedByTheLotsItTook) {
    for (const LiveCloseCase& c : kLiveCloses) {
        SCOPED_TRACE(c.name);
        account.details.Clear();
        account.positions.Clear();
        account.trades.Clear();
        if (c.earlier > 0) {
            HoldEarlier("IF2606", c.earlier, 3850);
        }
        ASSERT_TRUE(live.OnTradeReturn(
            account, Numbered(MakeTrade("IF2606", kBuy, kOpen, c.opened, 3900, "T1"), 1)));
        ASSERT_TRUE(live.OnTradeReturn(
            account, Numbered(MakeTrade("IF2606", kSell, kClose, c.closed, 3900, "T2"), 2)));
        const TradeRecord* close = FindTrade(account, "T2");
        ASSERT_NE(nullptr, close);
        EXPECT_NEAR(c.commission, close->commission, 1e-9);
        EXPECT_NEAR(c.opened * kClosePerLot + c.commission, account.funds.commission, 1e-9);
    }
}

// After a load the trades come before the positions and were charged by
// their offset; the recomputation that follows the load charges the closes
// by the lots they took, in the order the trades arrived.
TEST_F(CloseChargesTest, LoadedClosesAreChargedByTheLotsTheyTookWhenTheAccountIsRecomputed) {
    // Two lots from before the day; today: buy 2, sell 3, buy 1, sell 1.
    // Listed by trade number, not in the order they arrived.
    const TradeRecord trades[] = {
        Numbered(MakeTrade("IF2606", kSell, kClose, 1, 3900, "A4"), 4),
        Numbered(MakeTrade("IF2606", kBuy, kOpen, 1, 3900, "B3"), 3),
        Numbered(MakeTrade("IF2606", kSell, kClose, 3, 3900, "C2"), 2),
        Numbered(MakeTrade("IF2606", kBuy, kOpen, 2, 3900, "D1"), 1),
    };
    for (TradeRecord trade : trades) {
        NormalizeTrade(context, account, &trade);
        account.trades.Append(trade);
    }
    HoldEarlier("IF2606", 1, 3850);  // what is left: 2 + 2 - 3 + 1 - 1
    live.RecomputeAccount(account, 0);
    EXPECT_NEAR(2 * kClosePerLot + kCloseTodayPerLot, FindTrade(account, "C2")->commission, 1e-9);
    EXPECT_NEAR(kCloseTodayPerLot, FindTrade(account, "A4")->commission, 1e-9);
    // Three lots opened, two earlier ones closed, two of today's.
    EXPECT_NEAR(5 * kClosePerLot + 2 * kCloseTodayPerLot, account.funds.commission, 1e-9);
}

// The service keeps a main account as the sum of its sub-accounts: a copied
// close costs what the sub-account's cost. A close of a sub-account of
// another desk keeps what it was charged.
TEST_F(CloseChargesTest, AMainAccountsCopiedClosesCostWhatTheSubAccountsCost) {
    AccountNode main;
    main.id = 0;
    std::snprintf(main.code, sizeof main.code, "M1");
    main.contracts.reset(new ContractRecord[2]());
    main.contracts[0] = account.contracts[0];
    main.contracts[1] = account.contracts[1];
    main.contractCount = 2;
    main.contractIndex.Build(main.contracts.get(), 2);
    auto copy = [](TradeRecord trade) {
        trade.account.kind = '1';
        std::snprintf(trade.account.key, sizeof trade.account.key, "M1");
        return trade;
    };
    const TradeRecord open = Numbered(MakeTrade("IF2606", kBuy, kOpen, 1, 3900, "T1"), 1);
    const TradeRecord close = Numbered(MakeTrade("IF2606", kSell, kClose, 1, 3900, "T2"), 2);
    const TradeRecord elsewhere = Numbered(MakeTrade("IF2606", kSell, kClose, 1, 3900, "X9"), 9);
    for (const TradeRecord& trade : {open, close}) {
        TradeRecord own = trade;
        NormalizeTrade(context, account, &own);
        account.trades.Append(own);
    }
    for (const TradeRecord& trade : {open, close, elsewhere}) {
        TradeRecord copied = copy(trade);
        NormalizeTrade(context, main, &copied);
        main.trades.Append(copied);
    }
    live.RecomputeAccount(main, 0);
    EXPECT_NEAR(kCloseTodayPerLot, FindTrade(main, "T2")->commission, 1e-9);
    EXPECT_NEAR(kClosePerLot, FindTrade(main, "X9")->commission, 1e-9);
}

// The service freezes a pending close at the rates of its own offset: a
// close-today on CFFEX at the close-today rates, though its trade will be
// charged by the lots it takes.
TEST_F(CloseChargesTest, APendingCloseFreezesTheRatesOfItsOwnOffset) {
    const struct {
        char offset;
        double commission;
    } cases[] = {{kClose, 2 * kClosePerLot}, {kCloseToday, 2 * kCloseTodayPerLot}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const FrozenAmounts frozen =
            OrderFrozen(context, account, MakeOrder("IF2606", kSell, c.offset, 2, 0, 3900));
        EXPECT_NEAR(c.commission, frozen.commission, 1e-9);
        EXPECT_EQ(0, frozen.margin);
    }
}

// Trade numbers "9" and "10": byte-wise "10" comes first, but "9" was opened
// first, and the service closes one day's details in the order opened.
TEST_F(CloseChargesTest, OneDaysDetailsAreClosedInTheOrderTheyWereOpened) {
    auto apply = [this](TradeRecord trade) {
        account.trades.Append(trade);
        ApplyTradeToPositions(context, account, trade);
    };
    apply(Numbered(MakeTrade("m2605", kBuy, kOpen, 1, 3000, "9"), 1));
    apply(Numbered(MakeTrade("m2605", kBuy, kOpen, 1, 3010, "10"), 2));
    apply(Numbered(MakeTrade("m2605", kSell, kClose, 1, 3020, "11"), 3));
    for (const PositionDetailRecord& detail : account.details) {
        EXPECT_EQ(SameText(detail.tradeId, "9") ? 0 : 1, detail.volume) << detail.tradeId;
    }
    EXPECT_DOUBLE_EQ(200, account.funds.closeProfitByTrade);  // (3020 - 3000) x 10
}

// Each detail's position profit is rounded to the cent and then summed, as
// the service books it: two lots opened at 100.0013 marked at 100 lose 0.01
// each, not 0.026 together.
TEST_F(CloseChargesTest, PositionProfitIsTheSumOfTheDetailsProfitsToTheCent) {
    SetQuote(market.Get("m2605"), 100, 100, 0);
    for (const char* id : {"T1", "T2"}) {
        account.details.Append(MakeDetail("m2605", kLong, 1, 100.0013, kToday, id));
    }
    PositionRecord position{};
    std::snprintf(position.instrument, sizeof position.instrument, "m2605");
    position.direction = kLong;
    position.hedge = '1';
    position.volume = 2;
    position.openAverage = position.holdingAverage = 100.0013;
    account.positions.Append(position);
    UpdateProfits(context, account, nullptr);
    EXPECT_DOUBLE_EQ(-0.02, account.positions[0].positionProfit);
    EXPECT_DOUBLE_EQ(-0.02, account.funds.positionProfit);
}

// A positions answer carries the averages to three places (100.333 for lots
// at 100, 100 and 101); the details give the exact one, and the profit the
// service shows: 2 x 10 x 300 + 9 x 300 = 8,700, not 8,700.30.
TEST_F(CloseChargesTest, AfterAPositionsAnswerTheProfitIsOfTheExactAverage) {
    SetQuote(market.Get("IF2606"), 3880, 110, 0);
    PositionEvent event{};
    event.account.kind = '0';
    std::snprintf(event.instrument, sizeof event.instrument, "IF2606");
    event.direction = kLong;
    event.hedge = '1';
    event.volume = 3;
    event.value56 = event.value64 = 100.333;
    ASSERT_TRUE(ConvertPosition(context, account, event));
    account.details.Append(MakeDetail("IF2606", kLong, 2, 100, kToday, "T1"));
    account.details.Append(MakeDetail("IF2606", kLong, 1, 101, kToday, "T2"));
    UpdateProfits(context, account, nullptr);
    ASSERT_EQ(1, account.positions.Size());
    EXPECT_DOUBLE_EQ(301.0 / 3, account.positions[0].holdingAverage);
    EXPECT_DOUBLE_EQ(8700, account.positions[0].positionProfit);
    EXPECT_DOUBLE_EQ(8700, account.funds.positionProfit);
}

}  // namespace
