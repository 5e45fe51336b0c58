// The pending orders the live day keeps up, and the margins, frozen amounts,
// frozen close volumes and funds computed over them, against a full
// recomputation over every order after every random event: order returns of
// every status change, fill returns, trade returns (opens, closes,
// closes-today), cancels, quotes, rate changes, trading-parameter changes,
// reloads of the orders and contract tables replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "LedgerFixture.h"
#include "ledger/FundsRules.h"
#include "ledger/LiveDay.h"
#include "ledger/PendingOrders.h"
#include "ledger/PositionRules.h"
#include "model/RecordSort.h"

namespace {

class NullSink : public MessageSink {
  public:
    void SendNotify(int, int, intptr_t) override {}
    void PostNotify(int, int, intptr_t) override {}
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
};

const char* const kPlain[] = {"m2605", "m2609", "cu2601", "IF2601"};
const char* const kSpread = "SP m2605&m2609";

// The desk is public: the random day below drives it.
class PendingUpkeepTest : public ::testing::Test {
  public:
    void SetUp() override {
        context.market = &market;
        context.tradeDate = kToday;
        AddContract("DCE", "m2605", 10, 3000);
        AddContract("DCE", "m2609", 10, 3100);
        AddContract("SHFE", "cu2601", 5, 70000);
        ContractRecord& index = AddContract("CFFEX", "IF2601", 300, 4000);
        index.secondClass = '1';  // margins charged on the larger side only
        ContractRecord& spread = AddContract("DCE", kSpread, 10, 0);
        spread.productClass = kCombinationClass;
        std::snprintf(spread.leg1, sizeof spread.leg1, "m2605");
        std::snprintf(spread.leg2, sizeof spread.leg2, "m2609");
        ProductGroup group{};
        std::snprintf(group.productName, sizeof group.productName, "IF2601");
        account.products.Append(group);
        account.funds.previousEquity = 10000000;
        subAccounts.Append(&account);
        selected = &account;
    }
    ContractRecord& AddContract(const char* exchange, const char* instrument, int multiple,
                                double price) {
        ContractRecord& contract = market.Add(exchange, instrument, multiple);
        for (char hedge : {'1', '2', '3'}) {
            SetMargin(contract, hedge, 0.1, hedge == '2' ? 5 : 0);
        }
        SetCommission(contract, 0.0001, 0.00015, 0.0002, 1.5);
        SetQuote(contract, price, price, 0);
        contract.quote.bids[0].price = static_cast<int32_t>((price - 1) * 1000);
        contract.quote.asks[0].price = static_cast<int32_t>((price + 1) * 1000);
        std::memcpy(contract.quote.instrument, contract.instrument,
                    sizeof contract.quote.instrument);
        return contract;
    }

    // The pending orders as a scan of every order finds them.
    std::vector<int> ScannedPending() const {
        std::vector<int> indexes;
        for (int i = 0; i < account.orders.Size(); ++i) {
            if (IsPending(account.orders[i])) {
                indexes.push_back(i);
            }
        }
        return indexes;
    }
    std::vector<int> KeptPending() {
        std::vector<int> indexes;
        for (const PendingOrders::Entry& entry : live.PendingOf(account).Entries()) {
            indexes.push_back(entry.index);
        }
        return indexes;
    }

    // The kept-up figures equal, bit for bit, what the full recomputation
    // over every order writes; withFunds: the event recomputed the funds (a
    // quote, a parameter change or a new contract table alone leaves the
    // frozen amounts as they were). The kept list is the one the next event
    // uses (found again first if it no longer follows the orders).
    void ExpectFullRecomputation(bool withFunds, const char* what) {
        ASSERT_EQ(ScannedPending(), KeptPending()) << what;
        std::vector<int> frozen;
        for (const PositionRecord& position : account.positions) {
            frozen.push_back(position.frozen);
        }
        const FundsRecord kept = account.funds;
        std::vector<ProductGroup> products(account.products.begin(), account.products.end());
        UpdateFrozenClose(context, account);
        for (int i = 0; i < account.positions.Size(); ++i) {
            ASSERT_EQ(account.positions[i].frozen, frozen[i])
                << what << ": frozen close of position " << i;
        }
        if (!withFunds) {
            return;
        }
        RecomputeMargins(context, account);
        ASSERT_EQ(0, std::memcmp(&kept, &account.funds, sizeof kept))
            << what << ": funds kept " << kept.margin << " " << kept.frozen << " "
            << kept.commission << ", recomputed " << account.funds.margin << " "
            << account.funds.frozen << " " << account.funds.commission;
        for (int i = 0; i < account.products.Size(); ++i) {
            ASSERT_EQ(0, std::memcmp(&products[i], &account.products[i], sizeof products[i]))
                << what << ": product group " << i;
        }
    }

    TableMarket market;
    AccountNode& account = market.account;
    LedgerContext context;
    NullSink sink;
    RecordList<AccountNode*> subAccounts{64};
    RecordList<AccountNode*> mainAccounts{16};
    AccountNode* selected = nullptr;
    LiveDay live{context, sink, LiveDesk{&subAccounts, &mainAccounts, &selected}};
};

// One random day of the account, checked after every event.
class RandomDay {
  public:
    RandomDay(PendingUpkeepTest& test, unsigned seed) : t_(test), random_(seed) {}

    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // Returns what happened, and whether the funds were recomputed by it.
    const char* Step(bool* withFunds) {
        *withFunds = true;
        const int kind = Pick(20);
        if (kind < 5 || t_.account.orders.Empty()) {
            NewOrder();
            return "new order";
        }
        if (kind < 9) {
            ChangeOrder();
            return "order status";
        }
        // Neither of these two happens for a combination order or one all traded
        // (then nothing recomputed the funds).
        if (kind < 11) {
            *withFunds = FillReturn();
            return "fill return";
        }
        if (kind < 13) {
            *withFunds = TradeOfAnOrder();
            return "trade return";
        }
        *withFunds = false;
        if (kind < 16) {
            Quote();
            return "quote";
        }
        if (kind == 16) {
            *withFunds = true;
            Rates();
            return "rates";
        }
        if (kind == 17) {
            const char bases[] = {'1', '2', '3', '4'};
            t_.context.params.marginPriceBasis = bases[Pick(4)];
            return "margin price basis";
        }
        if (kind == 18) {
            *withFunds = true;
            Reload();
            return "orders reloaded";
        }
        ReplaceTable();
        return "contract table replaced";
    }

  private:
    static bool IsPlain(const OrderRecord& order) { return !SameText(order.instrument, kSpread); }

    void NewOrder() {
        const bool spread = Pick(8) == 0;
        const char* instrument = spread ? kSpread : kPlain[Pick(4)];
        const char offsets[] = {kOpen, kOpen, kClose, kCloseToday};
        const char statuses[] = {'3', '3', '3', '3', '1', 'a', 'p', '4', '5'};
        const double price = Pick(10) == 0 ? 0 : 3000 + Pick(40);
        const int total = 1 + Pick(5);
        OrderRecord order = MakeOrder(instrument, Pick(2) ? kBuy : kSell, offsets[Pick(4)], total,
                                      0, price, statuses[Pick(9)]);
        if (order.orderStatus == '1') {
            order.tradedVolume = Pick(total);
        }
        order.hedge = Pick(6) == 0 ? '2' : '1';
        order.orderNumber = ++number_;
        t_.live.OnOrderReturn(t_.account, &order, 1);
    }

    OrderRecord AnOrder() { return t_.account.orders[Pick(t_.account.orders.Size())]; }

    // A full order record of a later (or, as the network may deliver it, an
    // earlier) state: queued, partly traded, cancelled, all traded.
    void ChangeOrder() {
        OrderRecord order = AnOrder();
        const char statuses[] = {'3', '1', '1', '5', '5', '0', 'a', '2', '4'};
        order.orderStatus = statuses[Pick(9)];
        if (order.orderStatus == '0') {
            order.tradedVolume = order.totalVolume;
        } else if (order.orderStatus == '1' || order.orderStatus == '2') {
            order.tradedVolume = std::min(order.totalVolume, order.tradedVolume + Pick(3));
        } else if (Pick(4) == 0) {
            order.tradedVolume = std::max(0, order.tradedVolume - 1);  // a stale return
        }
        order.submitStatus = Pick(5) == 0 ? '1' : '3';
        t_.live.OnOrderReturn(t_.account, &order, 2);
    }

    // A fill return: one trade and the volume left after it.
    bool FillReturn() {
        const OrderRecord stored = AnOrder();
        const int remaining = stored.totalVolume - stored.tradedVolume;
        if (!IsPlain(stored) || remaining < 1) {
            return false;
        }
        OrderRecord fill = stored;
        fill.totalVolume = 0;
        fill.tradedVolume = 1 + Pick(remaining);
        fill.remainingAfterFill = remaining - fill.tradedVolume;
        fill.orderStatus = fill.remainingAfterFill == 0 ? '0' : '1';
        fill.limitPrice = stored.limitPrice != 0 ? stored.limitPrice : 3010;
        std::snprintf(fill.tradeId, sizeof fill.tradeId, "F%d", ++tradeNumber_);
        t_.live.OnOrderReturn(t_.account, &fill, 3);
        return true;
    }

    bool TradeOfAnOrder() {
        const OrderRecord order = AnOrder();
        if (!IsPlain(order)) {
            return false;
        }
        char id[16];
        std::snprintf(id, sizeof id, "T%d", ++tradeNumber_);
        TradeRecord trade = MakeTrade(order.instrument, order.direction, order.offset, 1 + Pick(3),
                                      3000 + Pick(40), id);
        trade.hedge = order.hedge;
        trade.orderNumber = order.orderNumber;
        t_.live.OnTradeReturn(t_.account, trade);
        return true;
    }

    void Quote() {
        QuoteRecord quote = t_.market.Get(kPlain[Pick(4)]).quote;
        const int32_t step = (Pick(21) - 10) * 1000;
        quote.last += step;
        quote.bids[0].price += step;
        quote.asks[0].price += step;
        quote.volume += 1 + Pick(5);
        if (Pick(5) == 0) {
            quote.average = quote.last;
        }
        if (Pick(10) == 0) {
            quote.preSettlement += 1000;
        }
        t_.live.OnQuote(quote, true);
    }

    void Rates() {
        ContractRecord& contract = t_.market.Get(kPlain[Pick(4)]);
        const bool margins = Pick(2) == 0;
        if (margins) {
            SetMargin(contract, '1', 0.05 + 0.01 * Pick(10), Pick(3));
        } else {
            SetCommission(contract, 0.0001 * Pick(3), 0.0001 * Pick(3), 0.0001 * Pick(3), Pick(4));
        }
        t_.live.OnRates(t_.account, contract.instrument, margins, '1');
    }

    // The orders queried again, as a refresh does: cleared, refilled (another
    // order return may arrive meanwhile), sorted, then the kernel's
    // recomputations after the orders' load.
    void Reload() {
        std::vector<OrderRecord> orders(t_.account.orders.begin(), t_.account.orders.end());
        std::shuffle(orders.begin(), orders.end(), random_);
        t_.account.orders.Clear();
        if (Pick(2) == 0) {
            NewOrder();
        }
        for (const OrderRecord& order : orders) {
            t_.account.orders.Append(order);
        }
        SortOrders(t_.account.orders);
        UpdateFrozenClose(t_.context, t_.account);
        t_.live.RecomputeAccount(t_.account, 0);
    }

    // The contract table built anew: at another address, or in the same block
    // with two contracts trading places (a freed block handed out again).
    void ReplaceTable() {
        AccountNode& account = t_.account;
        const int count = account.contractCount;
        const int a = Pick(4);
        const int b = Pick(4);
        if (Pick(2) == 0) {
            std::unique_ptr<ContractRecord[]> table(new ContractRecord[TableMarket::kSlots]());
            std::copy(account.contracts.get(), account.contracts.get() + count, table.get());
            std::swap(table[a], table[b]);
            account.contracts = std::move(table);
        } else {
            std::swap(account.contracts[a], account.contracts[b]);
        }
        account.contractIndex.Build(account.contracts.get(), count);
    }

    PendingUpkeepTest& t_;
    std::mt19937 random_;
    int number_ = 0;
    int tradeNumber_ = 0;
};

// Seeds 1 to 12, or those listed in QOR_LEDGER_SEEDS ("7" replays a failed run,
// "1-2000" soaks).
std::vector<unsigned> SeedsToRun() {
    unsigned first = 1;
    unsigned last = 12;
    if (const char* chosen = std::getenv("QOR_LEDGER_SEEDS")) {
        if (std::sscanf(chosen, "%u-%u", &first, &last) == 1) {
            last = first;
        }
    }
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed <= last; ++seed) {
        seeds.push_back(seed);
    }
    return seeds;
}

TEST_F(PendingUpkeepTest, KeptPendingOrdersGiveWhatAFullRecomputationGives) {
    for (unsigned seed : SeedsToRun()) {
        account.orders.Clear();
        account.trades.Clear();
        account.positions.Clear();
        account.details.Clear();
        context.params.marginPriceBasis = '1';
        market.sharesTable = seed % 3 != 0;  // also a market that names no quote table
        live.RecomputeAccount(account, 0);
        RandomDay day(*this, seed);
        for (int event = 0; event < 400; ++event) {
            bool withFunds = true;
            const char* what = day.Step(&withFunds);
            ExpectFullRecomputation(withFunds, what);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "seed " << seed << ", event " << event
                              << ": replay with QOR_LEDGER_SEEDS=" << seed;
                return;
            }
        }
        EXPECT_GT(account.orders.Size(), 60) << "seed " << seed;
        EXPECT_GT(account.trades.Size(), 30) << "seed " << seed;
    }
}

// A pending order's remembered contract is not trusted once its table is
// rebuilt in place: the frozen amount follows the contract now in the table.
TEST_F(PendingUpkeepTest, RememberedContractIsCheckedAgainstItsTable) {
    OrderRecord order = MakeOrder("m2605", kBuy, kOpen, 2, 0, 3000);
    order.orderNumber = 1;
    live.OnOrderReturn(account, &order, 1);
    EXPECT_DOUBLE_EQ(6000 + 9, account.funds.frozen);
    // m2605 and m2609 trade places in the same block; m2605 now charges twice the margin.
    std::swap(account.contracts[0], account.contracts[1]);
    account.contractIndex.Build(account.contracts.get(), account.contractCount);
    SetMargin(market.Get("m2605"), '1', 0.2, 0);
    OrderRecord other = MakeOrder("cu2601", kSell, kClose, 1, 0, 70000);
    other.orderNumber = 2;
    live.OnOrderReturn(account, &other, 1);
    const FundsRecord kept = account.funds;
    RecomputeMargins(context, account);
    EXPECT_EQ(account.funds.frozen, kept.frozen);
    // m2605: 2 lots x 3000 x 10 x 20 % and (1.5 + 3) x 2 commission; cu2601's close
    // commission 1.5 + 70000 x 5 x 0.015 %.
    EXPECT_DOUBLE_EQ(12000 + 9 + 54, kept.frozen);
}

}  // namespace
