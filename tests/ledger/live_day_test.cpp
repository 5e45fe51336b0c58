// The live day: events applied to accounts with their notifications, and the
// incremental upkeep (sorted inserts, holders of instruments, position
// margins) checked against full recomputations after every random event.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "LedgerFixture.h"
#include "ledger/FundsRules.h"
#include "ledger/LiveDay.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "ledger/QuoteRules.h"
#include "model/RecordSort.h"

namespace {

// One call the sink received: posted is true for PostNotify and false for SendNotify, and the
// other three fields are the call's arguments as given.
struct Notice {
    bool posted;
    int code;
    int hi;
    intptr_t data;
};

// Keeps every notification LiveDay sends so a test can check afterwards what the windows were
// told. Sounds and message boxes are dropped.
class RecordingSink : public MessageSink {
  public:
    void SendNotify(int code, int hi, intptr_t data) override {
        notices.push_back({false, code, hi, data});
    }
    void PostNotify(int code, int hi, intptr_t data) override {
        notices.push_back({true, code, hi, data});
    }
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
    // Matches on code, hi and data but not on posted, so a check passes whether the notice was
    // sent or posted. Any matching entry counts, so clear notices first when only later calls
    // should count.
    bool Has(int code, int hi, intptr_t data) const {
        for (const Notice& n : notices) {
            if (n.code == code && n.hi == hi && n.data == data) {
                return true;
            }
        }
        return false;
    }
    std::vector<Notice> notices;
};

// Each test starts with m2605 on DCE (10 a point) and cu2601 on SHFE (5 a point). Both have a 10 %
// margin ratio, and the one account starts from 1000000 of previous equity.
class LiveDayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context.market = &market;
        context.tradeDate = kToday;
        ContractRecord& m = market.Add("DCE", "m2605", 10);
        // At the last price of 3000, one lot's margin is 3000 x 10 x 0.1 = 3000. The commission
        // set next is charged at 2 a lot, so the tests expect 4 for two lots.
        SetMargin(m, '1', 0.1, 0);
        SetCommission(m, 0, 0, 0, 2);
        SetQuote(m, 3000, 3000, 0);
        // The quote tests push this quote back through OnQuote, which finds its contract by the
        // quote's instrument, so the quote must carry it.
        std::memcpy(m.quote.instrument, m.instrument, sizeof m.quote.instrument);
        ContractRecord& cu = market.Add("SHFE", "cu2601", 5);
        SetMargin(cu, '1', 0.1, 0);
        SetCommission(cu, 0.0001, 0.0001, 0, 0);
        SetQuote(cu, 70000, 70000, 0);
        std::memcpy(cu.quote.instrument, cu.instrument, sizeof cu.quote.instrument);
        account.index = 0;
        account.funds.previousEquity = 1000000;
        // The account is both listed and selected, so notices about it go to the windows. The
        // watcher test clears selected to show what changes when it is not.
        subAccounts.Append(&account);
        selected = &account;
    }
    // A buy open of 2 lots of m2605 at 3000. The tests vary only the order number, status and
    // traded volume.
    OrderRecord Order(int number, char status, int traded) {
        OrderRecord order = MakeOrder("m2605", kBuy, kOpen, 2, traded, 3000, status);
        order.orderNumber = number;
        return order;
    }
    TableMarket market;
    AccountNode& account = market.account;
    LedgerContext context;
    RecordingSink sink;
    RecordList<AccountNode*> subAccounts{64};
    RecordList<AccountNode*> mainAccounts{16};
    AccountNode* selected = nullptr;
    // Members are built in declaration order, so live is declared last: the context, sink and
    // lists it takes already exist when it is constructed.
    LiveDay live{context, sink, LiveDesk{&subAccounts, &mainAccounts, &selected}};
};

TEST_F(LiveDayTest, OrderThenTradeMoveFundsAndTellTheWindows) {
    OrderRecord queued = Order(5, '3', 0);
    EXPECT_EQ(OrderChange::kQueued, live.OnOrderReturn(account, &queued, 10).change);
    EXPECT_TRUE(sink.Has(kNotifyOrders, 0, -1));
    EXPECT_TRUE(sink.Has(kNotifySubAccount, 0, 0));
    // While queued, the order freezes its margin plus commission: 3000 x 10 x 0.1 x 2 + 4 = 6004.
    EXPECT_DOUBLE_EQ(3000 * 10 * 0.1 * 2 + 4, account.funds.frozen);

    // The same order number with status '0' and 2 lots traded, so LiveDay treats it as the earlier
    // order now traded, not as a new order.
    OrderRecord traded = Order(5, '0', 2);
    sink.notices.clear();
    EXPECT_EQ(OrderChange::kTraded, live.OnOrderReturn(account, &traded, 11).change);
    EXPECT_TRUE(sink.Has(kNotifyOrders, 0, 0));
    TradeRecord trade = MakeTrade("M2605", kBuy, kOpen, 2, 3010, "77");  // spelt differently
    trade.orderNumber = 5;
    ASSERT_TRUE(live.OnTradeReturn(account, trade));
    ASSERT_EQ(1, account.trades.Size());
    EXPECT_STREQ("m2605", account.trades[0].instrument);
    EXPECT_DOUBLE_EQ(4, account.trades[0].commission);
    EXPECT_DOUBLE_EQ(3010, account.orders[0].averagePrice);
    EXPECT_TRUE(sink.Has(kNotifyTrades, 0, 0));
    EXPECT_TRUE(sink.Has(kNotifyPositions, kPositionsReplaced, 0));
    EXPECT_TRUE(sink.Has(kNotifySubscribe, 0, 0));
    // Once traded, the 6004 leaves frozen. The 6000 of margin moves to margin and the 4 to
    // commission.
    EXPECT_DOUBLE_EQ(0, account.funds.frozen);
    EXPECT_DOUBLE_EQ(3000 * 10 * 0.1 * 2, account.funds.margin);
    EXPECT_DOUBLE_EQ(4, account.funds.commission);
    // Marked at the last price 3000: 2 lots x 10 x (3000 - 3010).
    EXPECT_DOUBLE_EQ(-200, account.funds.positionProfit);
    // Equity is previous equity plus position profit minus commission: 1000000 - 200 - 4 = 999796.
    EXPECT_DOUBLE_EQ(1000000 - 200 - 4, account.funds.equity);
}

// The position details pop-up follows every account, selected or not: each
// order and trade tells the watcher which account and instrument moved.
TEST_F(LiveDayTest, PositionWatcherHearsOfAnAccountThatIsNotSelected) {
    // Records each account and instrument the watcher is told of. A null instrument is recorded as
    // "*", so the later string checks can still compare it.
    struct Heard : PositionWatcher {
        std::vector<std::pair<const AccountNode*, std::string>> changes;
        void PositionsChanged(const AccountNode& changed, const char* instrument) override {
            changes.emplace_back(&changed, instrument != nullptr ? instrument : "*");
        }
    } heard;
    sink.SetPositionWatcher(&heard);
    // The account stays in the list but is no longer selected, which decides which notices the
    // windows get.
    selected = nullptr;
    OrderRecord queued = Order(5, '3', 0);
    live.OnOrderReturn(account, &queued, 10);
    ASSERT_FALSE(heard.changes.empty());
    EXPECT_EQ(&account, heard.changes.back().first);
    EXPECT_EQ("m2605", heard.changes.back().second);
    heard.changes.clear();
    ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("m2605", kBuy, kOpen, 2, 3010, "77")));
    ASSERT_FALSE(heard.changes.empty());
    EXPECT_EQ("m2605", heard.changes.back().second);
    // Nothing reaches the windows about an account that is not selected.
    EXPECT_FALSE(sink.Has(kNotifyPositions, kPositionsReplaced, 0));
    // Unwatched: nothing more is heard.
    sink.SetPositionWatcher(nullptr);
    heard.changes.clear();
    live.OnTradeReturn(account, MakeTrade("m2605", kBuy, kOpen, 1, 3010, "78"));
    EXPECT_TRUE(heard.changes.empty());
}

// m2605 is a DCE contract, so a close-today is booked as a plain close. It takes a lot from the
// 3-lot detail at 2990, leaving 2. Close profit is (3005 - 2990) x 10 x 1 = 150.
TEST_F(LiveDayTest, CloseTodayTradeOffSHFEIsBookedAsAClose) {
    context.keepsDetails = true;
    account.details.Append(MakeDetail("m2605", kLong, 3, 2990, kToday, "1"));
    TradeRecord trade = MakeTrade("m2605", kSell, kCloseToday, 1, 3005, "2");
    ASSERT_TRUE(live.OnTradeReturn(account, trade));
    EXPECT_EQ(kClose, account.trades[0].offset);
    EXPECT_EQ(2, account.details[0].volume);
    EXPECT_DOUBLE_EQ(150, account.funds.closeProfit);
}

// The account is short 1 lot at 3000. The quote's last is stored scaled by 1000, so 2990 * 1000 is
// a price of 2990. Position profit is then (3000 - 2990) x 10 = 100.
TEST_F(LiveDayTest, PushedQuoteMovesTheHoldersProfitsAndNotifiesTheContract) {
    TradeRecord trade = MakeTrade("m2605", kSell, kOpen, 1, 3000, "1");
    live.OnTradeReturn(account, trade);
    sink.notices.clear();
    QuoteRecord quote = market.Get("m2605").quote;
    quote.last = 2990 * 1000;
    quote.volume = 100;
    ContractRecord* contract = live.OnQuote(quote, true);
    ASSERT_NE(nullptr, contract);
    EXPECT_DOUBLE_EQ(100, account.funds.positionProfit);
    EXPECT_TRUE(sink.Has(kNotifyQuote, kQuoteLastChanged, reinterpret_cast<intptr_t>(contract)));
    EXPECT_TRUE(sink.Has(kNotifySubAccount, 0, 0));
    // The same last price with more volume: bit 1 only, no funds.
    sink.notices.clear();
    // Only the volume moves, so the contract notice carries kQuoteVolumeGrew and the sub-account
    // is not told, because its funds did not change.
    quote.volume += 5;
    live.OnQuote(quote, true);
    EXPECT_TRUE(sink.Has(kNotifyQuote, kQuoteVolumeGrew, reinterpret_cast<intptr_t>(contract)));
    EXPECT_FALSE(sink.Has(kNotifySubAccount, 0, 0));
    // An unknown instrument is ignored.
    std::snprintf(quote.instrument, sizeof quote.instrument, "zz9999");
    EXPECT_EQ(nullptr, live.OnQuote(quote, true));
}

// A combination order trades its legs one after the other; the second leg's
// trade decides which leg bears the margin, and the first leg's position must
// follow, not keep the margin it got when it stood alone.
TEST_F(LiveDayTest, SecondLegOfACombinationTakesTheMarginOffTheFirstLegsPosition) {
    // Both legs get contract margins equal to the account's. The spread contract gets neither,
    // which shows the margin in this test comes from the legs.
    context.keepsDetails = true;
    for (const char* instrument : {"m2509", "m2601"}) {
        ContractRecord& leg = market.Add("DCE", instrument, 10);
        SetMargin(leg, '1', 0.1, 0);
        leg.contractMargins[0] = leg.accountMargins[0];
        SetQuote(leg, SameText(instrument, "m2509") ? 3000 : 3050, 0, 0);
    }
    ContractRecord& spread = market.Add("DCE", "SP m2509&m2601", 10);
    spread.productClass = kCombinationClass;
    std::snprintf(spread.leg1, sizeof spread.leg1, "m2509");
    std::snprintf(spread.leg2, sizeof spread.leg2, "m2601");
    // The index is rebuilt over the account's contracts after the three adds above, so lookups by
    // instrument can find the legs and the spread.
    account.contractIndex.Build(account.contracts.get(), account.contractCount);
    // The order's price of -50 is the spread between the legs, 3000 - 3050.
    OrderRecord order = MakeOrder("SP m2509&m2601", kBuy, kOpen, 1, 1, -50, '0');
    order.orderNumber = 9;
    std::snprintf(order.orderSysId, sizeof order.orderSysId, "S9");
    live.OnOrderReturn(account, &order, 1);
    TradeRecord first = MakeTrade("m2509", kBuy, kOpen, 1, 3000, "T1");
    TradeRecord second = MakeTrade("m2601", kSell, kOpen, 1, 3050, "T2");
    for (TradeRecord* leg : {&first, &second}) {
        leg->tradeType = kCombinationLeg;
        leg->orderNumber = 9;
        ASSERT_TRUE(live.OnTradeReturn(account, *leg));
    }
    // m2601 bears 3050 x 10 x 10 %; m2509 is exempt.
    ASSERT_EQ(2, account.positions.Size());
    for (const PositionRecord& position : account.positions) {
        EXPECT_DOUBLE_EQ(SameText(position.instrument, "m2601") ? 3050 : 0, position.margin)
            << position.instrument;
    }
    // All the account's margin is m2601's 3050 x 10 x 0.1 = 3050; nothing remains on m2509.
    EXPECT_DOUBLE_EQ(3050, account.funds.margin);
}

// Legs as the service's combination details give them (each naming the other
// leg's instrument, not an order): a close that takes one leg moves as much of
// the other to a plain detail, which bears its margin.
TEST_F(LiveDayTest, CloseOfALoadedCombinationLegFreesItsPartner) {
    // Each leg holds 2 lots from yesterday. Closing 1 lot of m2601 should leave m2509 with 1 lot
    // still a combination leg and 1 lot moved to a plain detail.
    context.keepsDetails = true;
    for (const char* instrument : {"m2509", "m2601"}) {
        ContractRecord& leg = market.Add("DCE", instrument, 10);
        SetMargin(leg, '1', 0.1, 0);
        leg.contractMargins[0] = leg.accountMargins[0];
        SetQuote(leg, SameText(instrument, "m2509") ? 3000 : 3050, 0, 0);
    }
    PositionDetailRecord first = MakeDetail("m2509", kLong, 2, 3000, kYesterday, "T1");
    PositionDetailRecord second = MakeDetail("m2601", kShort, 2, 3050, kYesterday, "T2");
    for (PositionDetailRecord* leg : {&first, &second}) {
        leg->tradeType = kCombinationLeg;
        std::snprintf(leg->combination, sizeof leg->combination, "SP m2509&m2601");
        std::snprintf(leg->secondLeg, sizeof leg->secondLeg, "%s",
                      leg == &first ? "m2601" : "m2509");
        leg->legId = leg == &first ? 0 : 1;
        account.details.Append(*leg);
    }
    // Pairs the two loaded legs through their combination and secondLeg fields. The close below
    // relies on this pairing to find the partner.
    FinishCombinationDetails(context, account);
    TradeRecord close = MakeTrade("m2601", kBuy, kClose, 1, 3040, "T3");
    ASSERT_TRUE(live.OnTradeReturn(account, close));
    int legLots = 0;
    int plainLots = 0;
    for (const PositionDetailRecord& d : account.details) {
        if (SameText(d.instrument, "m2509") && d.volume > 0) {
            (d.tradeType == kCombinationLeg ? legLots : plainLots) += d.volume;
        }
    }
    EXPECT_EQ(1, legLots);
    EXPECT_EQ(1, plainLots);
}

// While a load or refresh reloads the account, the positions and details
// answers still to come carry a trade returned now: it is booked in the trades
// (and charged) but left out of what those answers will bring.
TEST_F(LiveDayTest, TradeDuringAReloadIsLeftToTheAnswersStillToCome) {
    // toCome says whether answers are still to come: first for positions, then for details. For
    // each case, positionLots and detailLots give the lots the trade should add to each list.
    struct Case {
        AnswersToCome toCome;
        int positionLots;
        int detailLots;
    } cases[] = {
        {{true, true}, 0, 0},
        {{false, true}, 2, 0},
        {{false, false}, 2, 2},
    };
    context.keepsDetails = true;
    for (const Case& c : cases) {
        // Labels the case as positions x 10 + details, so 11, 1 and 0 name the three cases in
        // order.
        SCOPED_TRACE(c.toCome.positions * 10 + c.toCome.details);
        account.trades.Clear();
        account.positions.Clear();
        account.details.Clear();
        // Installed before the trade, so OnTradeReturn asks this function which answers for the
        // account are still to come.
        live.SetAnswersToCome([&](const AccountNode&) { return c.toCome; });
        ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("m2605", kBuy, kOpen, 2, 3010, "77")));
        ASSERT_EQ(1, account.trades.Size());
        EXPECT_DOUBLE_EQ(4, account.funds.commission);
        int positionLots = 0;
        for (const PositionRecord& p : account.positions) {
            positionLots += p.volume;
        }
        int detailLots = 0;
        for (const PositionDetailRecord& d : account.details) {
            detailLots += d.volume;
        }
        EXPECT_EQ(c.positionLots, positionLots);
        EXPECT_EQ(c.detailLots, detailLots);
    }
}

// A trade is the same trade whichever path brings it again: same instrument
// (however spelt), trade number and side.
TEST_F(LiveDayTest, ATradeHeldAlreadyIsNotBookedAgain) {
    // The same trade number and side comes twice, the second time in upper case. Trades,
    // positions, details, commission and margin must all stay as they were after the first.
    context.keepsDetails = true;
    ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("m2605", kBuy, kOpen, 2, 3010, "77")));
    const FundsRecord once = account.funds;
    ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("M2605", kBuy, kOpen, 2, 3010, "77")));
    EXPECT_EQ(1, account.trades.Size());
    EXPECT_EQ(2, account.positions[0].volume);
    EXPECT_EQ(1, account.details.Size());
    EXPECT_DOUBLE_EQ(once.commission, account.funds.commission);
    EXPECT_DOUBLE_EQ(once.margin, account.funds.margin);
    // Another number, or the other side of the same match, is another trade.
    ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("m2605", kBuy, kOpen, 1, 3010, "78")));
    // With "77" again but on the sell side, this is a different trade. The position goes from 2 to
    // 3 with the "78" buy and back to 2 with this close, giving 3 trades in all.
    ASSERT_TRUE(live.OnTradeReturn(account, MakeTrade("m2605", kSell, kClose, 1, 3010, "77")));
    EXPECT_EQ(3, account.trades.Size());
    EXPECT_EQ(2, account.positions[0].volume);
}

TEST_F(LiveDayTest, DepositAndWithdrawal) {
    TransferEvent transfer{};
    transfer.amount = 5000;
    transfer.priorityCapital = 700000;
    transfer.initialInvestment = 900000;
    // true books a deposit and false a withdrawal: 5000 - 1200 = 3800. With no positions,
    // available is 1000000 + 3800 = 1003800.
    live.OnTransfer(account, transfer, true);
    transfer.amount = 1200;
    live.OnTransfer(account, transfer, false);
    EXPECT_DOUBLE_EQ(3800, account.funds.depositsMinusWithdrawals);
    EXPECT_DOUBLE_EQ(700000, account.funds.priorityCapital);
    EXPECT_DOUBLE_EQ(1003800, account.funds.available);
    EXPECT_TRUE(sink.Has(kNotifySubAccount, 0, 0));
}

// After every random event the kept-up lists and sums equal what a full
// recomputation gives.
TEST_F(LiveDayTest, IncrementalUpkeepEqualsFullRecomputation) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // Each seed gives a repeatable sequence, and SCOPED_TRACE names it, so a failing run can
        // be replayed.
        std::mt19937 random(seed);
        account.orders.Clear();
        account.trades.Clear();
        account.positions.Clear();
        account.details.Clear();
        account.funds = FundsRecord{};
        account.funds.previousEquity = 1000000;
        // As after a load, margins are recomputed before the holders are rebuilt, so the
        // incremental upkeep starts from full values.
        RecomputeMargins(context, account);  // as the load leaves it
        live.RebuildHolders();
        const char* instruments[] = {"m2605", "cu2601"};
        int number = 0;
        for (int event = 0; event < 300; ++event) {
            const char* instrument = instruments[random() % 2];
            // Kind 0 leaves an order queued, kinds 1 and 2 trade it in full, and kind 3 moves the
            // price by up to 10 points either way, in units of 1000.
            const int kind = static_cast<int>(random() % 4);
            if (kind == 3) {
                QuoteRecord quote = market.Get(instrument).quote;
                quote.last += (static_cast<int>(random() % 21) - 10) * 1000;
                live.OnQuote(quote, true);
            } else {
                const char direction = random() % 2 ? kBuy : kSell;
                const char offsets[] = {kOpen, kClose, kCloseToday};
                // Closes are drawn with no check of what is held, so closes with nothing to close
                // are exercised too.
                const char offset = offsets[random() % 3];
                OrderRecord order = MakeOrder(instrument, direction, offset, 2, 0,
                                              3000 + static_cast<int>(random() % 50), '3');
                order.orderNumber = ++number;
                live.OnOrderReturn(account, &order, 1);
                if (kind != 0) {
                    order.orderStatus = '0';
                    order.tradedVolume = 2;
                    live.OnOrderReturn(account, &order, 2);
                    char id[16];
                    // Trade numbers come from 0 to 999, so repeats occur. A repeat with the same
                    // instrument and side is not booked again, by the rule tested above.
                    std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(random() % 1000));
                    TradeRecord trade =
                        MakeTrade(instrument, direction, offset, 2, order.limitPrice, id);
                    trade.orderNumber = number;
                    live.OnTradeReturn(account, trade);
                }
            }
            // Lists in their sorted orders.
            for (int i = 1; i < account.details.Size(); ++i) {
                ASSERT_FALSE(DetailBefore(account.details[i], account.details[i - 1]));
            }
            for (int i = 1; i < account.positions.Size(); ++i) {
                ASSERT_FALSE(PositionBefore(account.positions[i], account.positions[i - 1]));
            }
            // Margins, profits and funds as a full recomputation makes them.
            const FundsRecord kept = account.funds;
            std::vector<double> margins;
            for (const PositionRecord& position : account.positions) {
                margins.push_back(position.margin);
                // Each position's kept margin must be within half a cent of a fresh
                // PositionMargin.
                EXPECT_NEAR(PositionMargin(context, account.details, position), position.margin,
                            0.005);
            }
            // These three calls rebuild everything from the lists. Margins, position profit,
            // frozen and available must then equal what the incremental upkeep kept.
            RefreshPositionMargins(context, account, nullptr);
            UpdateProfits(context, account, nullptr);
            RecomputeMargins(context, account);
            for (int i = 0; i < account.positions.Size(); ++i) {
                ASSERT_DOUBLE_EQ(margins[i], account.positions[i].margin);
            }
            ASSERT_NEAR(account.funds.positionProfit, kept.positionProfit, 1e-6) << event;
            ASSERT_NEAR(account.funds.margin, kept.margin, 1e-6) << event;
            ASSERT_NEAR(account.funds.frozen, kept.frozen, 1e-6) << event;
            ASSERT_NEAR(account.funds.available, kept.available, 1e-6) << event;
        }
    }
}

}  // namespace
