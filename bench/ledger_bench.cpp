// ledger_bench: the kernel's handling of live events, driven directly (no
// bridge, no window): order returns, trade returns and quotes on one
// sub-account holding 2,000 orders, trades and details and 200 positions, and
// on a desk of 1,000 small sub-accounts.
//   build/bench/ledger_bench [--rounds N] [--events-per-round N] [--seed S] [--parts 1]
// Each round starts from a freshly built desk (not timed), so the lists stay
// at the sizes named above; each event is timed alone. Reported per event
// kind: median and 99th percentile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ledger/FundsRules.h"
#include "ledger/LiveDay.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "model/RecordSort.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every account gets its own table of this many contracts, indexed 0 to 99; the first ten get a
// different name prefix, exchange and date handling from the rest.
constexpr int kInstruments = 100;
// Used as the context's trade date and as the open date of details on instruments from index 10
// on; kYesterday is the earlier open date given to the first ten instruments' details.
constexpr int32_t kToday = 20261214;
constexpr int32_t kYesterday = 20261211;

// KernelNotify is counted, not delivered: the figures are the kernel's own work.
class CountingSink : public MessageSink {
  public:
    // Both notification paths only bump a counter, so RunScenario can report how many messages the
    // kernel emitted without any window receiving them.
    void SendNotify(int, int, intptr_t) override { ++sent; }
    void PostNotify(int, int, intptr_t) override { ++posted; }
    // Sounds and message boxes are dropped, so no sink call waits on a user.
    void PlaySoundFile(const char*) override {}
    void ShowMessage(const wchar_t*, BoxKind, bool) override {}
    long sent = 0;
    long posted = 0;
};

// The ledger reads contracts and quotes through this, always from the one account BuildDesk
// assigns to desk.
class DeskMarket : public LedgerMarket {
  public:
    const ContractRecord* QuoteContract(const char* instrument) const override {
        // Returns null until BuildDesk has set desk, or when FindContract finds no match.
        return desk != nullptr ? FindContract(*desk, instrument) : nullptr;
    }
    // Only contracts on the first ten instruments' exchange tell today's closes apart from earlier
    // ones, matching the earlier-dated details and kDateKindEarlier positions BuildAccount gives
    // them.
    bool DistinguishesCloseToday(const ContractRecord& contract) const override {
        return std::strcmp(contract.exchange, "SHFE") == 0;
    }
    // With no desk the count is zero and the table null, so a caller looping up to count reads
    // nothing.
    const ContractRecord* QuoteTable(int* count) const override {
        *count = desk != nullptr ? desk->contractCount : 0;
        return desk != nullptr ? desk->contracts.get() : nullptr;
    }
    AccountNode* desk = nullptr;
};

// Indices below 10 get a "cu26" prefix and the rest "m26", followed by the index in two digits: 3
// gives "cu2603" and 42 gives "m2642".
std::string InstrumentName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, i < 10 ? "cu26%02d" : "m26%02d", i);
    return name;
}

// Price rises by 10 per index: instrument 0 at 2000, instrument 99 at 2990.
double BasePrice(int i) {
    return 2000 + 10 * i;
}

void BuildContracts(AccountNode* account) {
    // The value-initialising () zeroes every field the loop below leaves unset.
    account->contracts.reset(new ContractRecord[kInstruments]());
    account->contractCount = kInstruments;
    for (int i = 0; i < kInstruments; ++i) {
        ContractRecord& c = account->contracts[i];
        std::snprintf(c.exchange, sizeof c.exchange, "%s", i < 10 ? "SHFE" : "DCE");
        std::snprintf(c.instrument, sizeof c.instrument, "%s", InstrumentName(i).c_str());
        std::snprintf(c.productName, sizeof c.productName, "%s", InstrumentName(i).c_str());
        c.productClass = '1';
        c.volumeMultiple = 10;
        c.priceTick = 1;
        // The same margin rate goes into every account margin block, for both sides.
        for (RateBlock& rates : c.accountMargins) {
            rates.longByMoney = rates.shortByMoney = 0.1;
        }
        c.commission.openByMoney = c.commission.closeByMoney = 0.0001;
        c.commission.closeTodayPerLot = 3;
        std::memcpy(c.quote.instrument, c.instrument, sizeof c.quote.instrument);
        // Quote prices are integers in thousandths: instrument 5 at 2050 gives pre-settlement
        // 2,050,000, best bid 2,049,000 and best ask 2,051,000, one price unit either side of
        // last.
        c.quote.preSettlement = static_cast<int32_t>(BasePrice(i) * 1000);
        c.quote.last = c.quote.preSettlement;
        c.quote.volume = 1000;
        c.quote.bids[0] = QuoteLevel{c.quote.last - 1000, 10};
        c.quote.asks[0] = QuoteLevel{c.quote.last + 1000, 10};
    }
    // Built after the loop, so it covers all kInstruments filled records.
    account->contractIndex.Build(account->contracts.get(), account->contractCount);
}

// An account with detailsPerSide details on each side of each of
// `instruments` instruments from `first` on (today's ones opened by a trade and its order),
// the positions they make, and `pending` pending orders.
void BuildAccount(AccountNode* account, const LedgerContext& context, int first, int instruments,
                  int detailsPerSide, int pending, std::mt19937& random) {
    // One running number per account; it becomes each detail's trade id and, for today's details,
    // also the trade's id and the order number, tying detail, trade and order together.
    int tradeNumber = 0;
    for (int i = first; i < first + instruments; ++i) {
        const std::string name = InstrumentName(i);
        // The first ten instruments get only details dated kYesterday; the rest are opened today,
        // each detail with a matching trade and a filled order.
        const bool shfe = i < 10;
        for (char side : {kLong, kShort}) {
            int volume = 0;
            double amount = 0;
            for (int d = 0; d < detailsPerSide; ++d) {
                PositionDetailRecord detail{};
                std::snprintf(detail.instrument, sizeof detail.instrument, "%s", name.c_str());
                std::snprintf(detail.tradeId, sizeof detail.tradeId, "%08d", ++tradeNumber);
                detail.direction = side;
                detail.hedge = '1';
                detail.tradeType = '0';
                // Volumes run from 1 to 5 and open prices within 10 of the base: instrument 20
                // gives prices from 2190 to 2210.
                detail.volume = 1 + static_cast<int>(random() % 5);
                detail.openPrice = BasePrice(i) + static_cast<int>(random() % 21) - 10;
                detail.openDate = shfe ? kYesterday : kToday;
                // Margin is computed from the detail as filled so far, so this call must follow
                // the volume, price and date assignments.
                DetailMargin(context, *account, &detail);
                account->details.Append(detail);
                volume += detail.volume;
                amount += detail.volume * detail.openPrice;
                if (!shfe) {
                    TradeRecord trade{};
                    std::snprintf(trade.instrument, sizeof trade.instrument, "%s", name.c_str());
                    std::memcpy(trade.tradeId, detail.tradeId, sizeof trade.tradeId);
                    // A long detail comes from a buy, a short one from a sell.
                    trade.direction = side == kLong ? kBuy : kSell;
                    trade.offset = kOpen;
                    trade.hedge = '1';
                    trade.tradeType = '0';
                    trade.orderNumber = tradeNumber;
                    trade.sequence = tradeNumber;
                    trade.volume = detail.volume;
                    trade.price = detail.openPrice;
                    trade.commission = TradeCommission(context, *account, trade);
                    account->trades.Append(trade);
                    OrderRecord order{};
                    std::snprintf(order.instrument, sizeof order.instrument, "%s", name.c_str());
                    order.direction = trade.direction;
                    order.offset = kOpen;
                    order.hedge = '1';
                    order.orderStatus = '0';
                    order.submitStatus = '3';
                    order.orderNumber = tradeNumber;
                    order.totalVolume = order.tradedVolume = trade.volume;
                    order.limitPrice = order.averagePrice = trade.price;
                    account->orders.Append(order);
                }
            }
            // One position per instrument and side sums its details: volume is their total and
            // every average is the volume-weighted open price; 2 lots at 2000 and 3 at 2010 give 5
            // lots at 2006.
            PositionRecord position{};
            std::snprintf(position.instrument, sizeof position.instrument, "%s", name.c_str());
            position.direction = side;
            position.hedge = '1';
            // Earlier-dated positions for the first ten instruments and all-dates positions for
            // the rest, matching their details' dates.
            position.dateKind = shfe ? kDateKindEarlier : kDateKindAll;
            position.volume = volume;
            position.openAverage = position.holdingAverage = position.openAverageAtReceipt =
                position.holdingAverageAtReceipt = amount / volume;
            account->positions.Append(position);
        }
    }
    // Pending orders are numbered from 1,000,001 up, above the numbers tied to details.
    int number = 1000000;
    for (int p = 0; p < pending; ++p) {
        // Each pending order falls on a random instrument within the account's range, with random
        // side and offset, two lots at the base price and nothing traded.
        const int i = first + static_cast<int>(random() % instruments);
        OrderRecord order{};
        std::snprintf(order.instrument, sizeof order.instrument, "%s", InstrumentName(i).c_str());
        order.direction = random() % 2 ? kBuy : kSell;
        order.offset = random() % 2 ? kOpen : kClose;
        order.hedge = '1';
        order.orderStatus = '3';
        order.submitStatus = '3';
        order.orderNumber = ++number;
        order.totalVolume = 2;
        order.limitPrice = BasePrice(i);
        account->orders.Append(order);
    }
    // The lists are sorted only after every record is appended, and before the recomputations
    // below read them.
    SortOrders(account->orders);
    SortTrades(account->trades);
    SortPositions(account->positions);
    SortDetails(account->details);
    RefreshPositionMargins(context, *account, nullptr);
    UpdateProfits(context, *account, nullptr);
    UpdateFrozenClose(context, *account);
    // Set just before RecomputeMargins, so the funds it computes start from a fixed equity of ten
    // million.
    account->funds.previousEquity = 1e7;
    RecomputeMargins(context, *account);
}

// nodes owns every account; subAccounts and selected hold raw pointers into it and stay valid only
// while the Desk lives. mainAccounts is left empty here.
struct Desk {
    std::vector<std::unique_ptr<AccountNode>> nodes;
    RecordList<AccountNode*> subAccounts{64};
    RecordList<AccountNode*> mainAccounts{16};
    AccountNode* selected = nullptr;
};

// Accounts draw from the scenario's single random stream, so each round's desk depends on the seed
// and on everything earlier rounds drew.
void BuildDesk(Desk* desk, const LedgerContext& context, DeskMarket* market, int accounts,
               int instruments, int detailsPerSide, int pending, std::mt19937& random) {
    for (int a = 0; a < accounts; ++a) {
        desk->nodes.emplace_back(new AccountNode());
        AccountNode* node = desk->nodes.back().get();
        node->id = 1000 + a;
        node->index = a;
        BuildContracts(node);
        // Only the first account's table backs the market.
        if (a == 0) {
            market->desk = node;
        }
        // Small accounts hold a few instruments each, spread over the table.
        const int first = instruments < kInstruments
                              ? static_cast<int>(random() % (kInstruments - instruments))
                              : 0;
        // Small accounts start at a random index below kInstruments - instruments, so their range
        // stays inside the table: with 3 instruments, first runs from 0 to 96. A full-width
        // account starts at 0.
        BuildAccount(node, context, first, instruments, detailsPerSide, pending, random);
        desk->subAccounts.Append(node);
    }
}

// Microsecond timings per event kind, pooled over all rounds of a scenario.
struct Samples {
    std::vector<double> orders, trades, quotes;
};

// Takes the vector by value, so sorting leaves the caller's samples untouched. The index is share
// times size rounded down and clamped to the last element: 300 samples at 0.99 pick index 297.
// Empty input gives 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    return values[index];
}

// Only the call to work lies between the two clock reads; the push_back is outside the interval.
template <typename F>
void Time(std::vector<double>* samples, F&& work) {
    const auto start = Clock::now();
    work();
    samples->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
}

// One round of events on random accounts of the desk.
void RunRound(Desk& desk, LiveDay& live, int events, std::mt19937& random, Samples* samples,
              int* orderNumber) {
    // Each event picks an account at random, then one of three kinds with equal odds: kind 2 is a
    // quote, kinds 0 and 1 both give an order-and-trade sequence.
    const int accounts = desk.subAccounts.Size();
    for (int e = 0; e < events; ++e) {
        AccountNode& account = *desk.subAccounts[static_cast<int>(random() % accounts)];
        const int kind = static_cast<int>(random() % 3);
        if (kind == 2) {
            // Quotes are taken from the first account's table; every account's table is built
            // alike, so the instrument exists in each of them.
            const ContractRecord& contract =
                desk.subAccounts[0]->contracts[static_cast<int>(random() % kInstruments)];
            QuoteRecord quote = contract.quote;
            // Last moves one price unit (1000 thousandths) up or down from the stored quote, and
            // the book is rebuilt around it.
            quote.last += (random() % 2 ? 1000 : -1000);
            quote.volume += 1 + random() % 10;
            quote.bids[0].price = quote.last - 1000;
            quote.asks[0].price = quote.last + 1000;
            Time(&samples->quotes, [&] { live.OnQuote(quote, true); });
            continue;
        }
        // An order placed and filled at once: its queued return, its traded
        // return and its trade (an open, or a close of a held detail).
        const PositionDetailRecord& held =
            account.details[static_cast<int>(random() % account.details.Size())];
        // A close is picked, half the time, only for a detail with volume left; otherwise the
        // event opens another lot.
        const bool closes = held.volume > 0 && random() % 2 == 0;
        OrderRecord order{};
        order.account.kind = '0';
        std::memcpy(order.instrument, held.instrument, sizeof order.instrument);
        // Closing a long or opening a short sells; closing a short or opening a long buys. A long
        // detail that closes gives true == true, so kSell.
        order.direction = (held.direction == kLong) == closes ? kSell : kBuy;
        order.offset = closes ? kClose : kOpen;
        order.hedge = '1';
        // The scenario-wide counter starts at 5,000,000, above every number BuildAccount gives
        // out.
        order.orderNumber = ++*orderNumber;
        order.totalVolume = 1;
        order.limitPrice = held.openPrice;
        order.orderStatus = '3';
        order.submitStatus = '3';
        // Separate copies go out in turn: first with the queued statuses, then with orderStatus
        // changed and one lot traded.
        OrderRecord queued = order;
        Time(&samples->orders, [&] { live.OnOrderReturn(account, &queued, 1); });
        order.orderStatus = '0';
        order.tradedVolume = 1;
        OrderRecord traded = order;
        Time(&samples->orders, [&] { live.OnOrderReturn(account, &traded, 2); });
        // The trade repeats the order's instrument, side, offset and price for one lot; its id is
        // the order number after a T, so order 5000001 gives "T05000001".
        TradeRecord trade{};
        std::memcpy(trade.instrument, order.instrument, sizeof trade.instrument);
        std::snprintf(trade.tradeId, sizeof trade.tradeId, "T%08d", order.orderNumber);
        trade.direction = order.direction;
        trade.offset = order.offset;
        trade.hedge = '1';
        trade.tradeType = '0';
        trade.orderNumber = order.orderNumber;
        trade.sequence = order.orderNumber;
        trade.volume = 1;
        trade.price = order.limitPrice;
        // Each such event thus adds two order samples and one trade sample.
        Time(&samples->trades, [&] { live.OnTradeReturn(account, trade); });
    }
}

// Prints count, median and 99th percentile in microseconds.
void Report(const char* name, const std::vector<double>& samples) {
    std::printf("  %-14s %8zu events   median %7.2f us   p99 %7.2f us\n", name, samples.size(),
                Percentile(samples, 0.5), Percentile(samples, 0.99));
}

// Desk, market, context, sink and LiveDay are recreated every round, so each round starts from the
// built sizes, while samples pool across rounds.
void RunScenario(const char* title, int accounts, int instruments, int detailsPerSide, int pending,
                 int rounds, int eventsPerRound, unsigned seed, bool parts) {
    std::mt19937 random(seed);
    Samples samples;
    // Kept across rounds, so order numbers keep rising for the whole scenario.
    int orderNumber = 5000000;
    long notifications = 0;
    // Overwritten each round; the printout shows the last round's first account before its events.
    size_t orders = 0, trades = 0, details = 0, positions = 0;
    for (int round = 0; round < rounds; ++round) {
        DeskMarket market;
        LedgerContext context;
        context.market = &market;
        context.tradeDate = kToday;
        Desk desk;
        BuildDesk(&desk, context, &market, accounts, instruments, detailsPerSide, pending, random);
        CountingSink sink;
        // The view points at the desk's lists and its selected pointer, so the assignment on the
        // next line is seen through it.
        LiveDesk view{&desk.subAccounts, &desk.mainAccounts, &desk.selected};
        desk.selected = desk.subAccounts[0];
        LiveDay live(context, sink, view);
        // Runs once every account is built and before any event reaches LiveDay.
        live.RebuildHolders();
        const AccountNode& first = *desk.subAccounts[0];
        orders = first.orders.Size();
        trades = first.trades.Size();
        details = first.details.Size();
        positions = first.positions.Size();
        // Runs only in the first round, before any event, on the freshly built first account; each
        // step is timed 200 times, with and without the pending-order set.
        if (parts && round == 0) {
            // The recomputations of an order return alone, on the first account.
            AccountNode& a = *desk.subAccounts[0];
            // "scan": over every order; "kept": over the kept-up pending orders.
            PendingOrders pendingOrders;
            pendingOrders.Rebuild(context, a);
            std::vector<double> m, mk, f, fk, p, t;
            for (int k = 0; k < 200; ++k) {
                Time(&m, [&] { RecomputeMargins(context, a); });
                Time(&mk, [&] { RecomputeMargins(context, a, &pendingOrders); });
                Time(&f, [&] { UpdateFrozenClose(context, a); });
                Time(&fk, [&] { UpdateFrozenClose(context, a, &pendingOrders); });
                Time(&p, [&] { UpdateProfits(context, a, nullptr); });
                // Uses the first order in sorted order.
                Time(&t, [&] { OrderAveragePrice(a, a.orders[0]); });
            }
            Report("margins scan", m);
            Report("margins kept", mk);
            Report("frozen scan", f);
            Report("frozen kept", fk);
            Report("profits", p);
            Report("avg price", t);
        }
        RunRound(desk, live, eventsPerRound, random, &samples, &orderNumber);
        // Each round has its own sink, so its sent and posted counts are added here.
        notifications += sink.sent + sink.posted;
    }
    std::printf(
        "%s: %d sub-account(s); the first holds %zu orders, %zu trades, %zu details, "
        "%zu positions at the start of a round\n",
        title, accounts, orders, trades, details, positions);
    Report("order return", samples.orders);
    Report("trade return", samples.trades);
    Report("quote", samples.quotes);
    std::printf("  (%ld KernelNotify messages counted, not delivered)\n", notifications);
}

}  // namespace

// The desk scenario runs a tenth of the rounds, at least one, with ten times the events, so both
// see similar totals: 20 rounds of 300 give 6,000, and 2 rounds of 3,000 give 6,000.
int main(int argc, char** argv) {
    int rounds = 20;
    int eventsPerRound = 300;
    unsigned seed = 1;
    bool parts = false;
    // Options are read as flag-value pairs; an unknown flag is skipped with its value, and a final
    // flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--events-per-round") == 0) {
            eventsPerRound = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (std::strcmp(argv[i], "--parts") == 0) {
            // Any nonzero value turns on the breakdown, which only the first scenario receives.
            parts = std::atoi(argv[i + 1]) != 0;
        }
    }
    // 100 instruments x 2 sides x 10 details; 1,800 of them opened today by a
    // trade of an order, plus 200 pending orders.
    RunScenario("one large sub-account", 1, kInstruments, 10, 200, rounds, eventsPerRound, seed,
                parts);
    // 1,000 sub-accounts with 3 instruments x 2 sides x 2 details each.
    RunScenario("desk of 1,000 sub-accounts", 1000, 3, 2, 4, std::max(1, rounds / 10),
                eventsPerRound * 10, seed + 1, false);
    // Returns 0 whatever the timings; results are read from the printed figures.
    return 0;
}
