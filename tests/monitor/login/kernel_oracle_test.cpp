// The kernel's live figures against the service's own ledger: logged in
// through the real tradebridge.dll, a seeded random trading session runs on
// the simulator (opens, closes and closes-today, partial fills, cancels,
// market and combination orders, deposits and withdrawals, moving quotes)
// over a few sub-accounts. After every few steps and at the end the kernel's
// positions, details and funds of each sub-account are set against what the
// service answers for it (a refresh of every list and the funds records as
// they come from the bridge). A mismatch names the seed and the first field
// that differs; QOR_ORACLE_SEEDS="7 8" replays seeds against a fresh simulator,
// QOR_ORACLE_STEPS and QOR_ORACLE_CHECK_EVERY make sessions longer or checks
// closer.
// Run by tests/support/with_tradesim.sh with the simulator's clock stopped and
// its administration port open (QOR_TRADESIM_CONTROL).
#include <gtest/gtest.h>
#include <windows.h>
#include <winsock2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "OracleFigures.h"
#include "SimulatorSteering.h"
#include "kernel/TradingKernel.h"
#include "orders/OrderPlan.h"

namespace {

constexpr int kStepsPerSeed = 30;
constexpr int kStepsPerCheck = 10;
constexpr int kAccountsPerSeed = 4;
const std::vector<int> kSeeds = {1, 2, 3};

std::string Key(const char* instrument, char side, char hedge) {
    return std::string(instrument) + " " + side + hedge;
}

// Orders (status and traded lots), trades (lots and commission), positions
// (lots by instrument, side, hedge and date kind), details (lots and margin by
// opening trade) and funds of one account.
Figures FiguresOf(const AccountNode& account, const FundsRecord& funds) {
    Figures f;
    for (const PositionRecord& p : account.positions) {
        if (p.volume != 0) {
            f["position " + Key(p.instrument, p.direction, p.hedge) + " date " +
              std::to_string(p.dateKind)] += p.volume;
        }
    }
    for (const PositionDetailRecord& d : account.details) {
        if (d.volume <= 0) {
            continue;
        }
        const std::string key = "detail " + Key(d.instrument, d.direction, d.hedge) + " " +
                                std::to_string(d.openDate) + " " + d.tradeId + " type " +
                                d.tradeType;
        f[key + " lots"] += d.volume;
        f[key + " margin"] += d.marginExempt != 0 ? 0 : d.margin;
    }
    for (const OrderRecord& o : account.orders) {
        if (o.orderSysId[0] == 0) {
            continue;  // refused before it reached the exchange: the service lists it not
        }
        const std::string key = std::string("order ") + o.orderSysId + " " + o.instrument;
        f[key + " status"] = o.orderStatus;
        f[key + " traded"] = o.tradedVolume;
    }
    for (const TradeRecord& t : account.trades) {
        const std::string key =
            std::string("trade ") + t.tradeId + " " + t.direction + " " + t.instrument;
        f[key + " lots"] += t.volume;
        f[key + " commission"] += t.commission;
    }
    f["funds commission"] = funds.commission;
    f["funds close profit"] = funds.closeProfit;
    f["funds position profit"] = funds.positionProfit;
    f["funds margin"] = funds.margin;
    f["funds frozen"] = funds.frozen;
    f["funds deposits"] = funds.depositsMinusWithdrawals;
    f["funds equity"] = funds.equity;
    f["funds available"] = funds.available;
    f["funds risk degree"] = funds.riskDegree;
    return f;
}

class KernelOracle : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("QOR_TRADESIM_PORT");
        const char* control = std::getenv("QOR_TRADESIM_CONTROL");
        ASSERT_NE(nullptr, port) << "run through tests/support/with_tradesim.sh";
        ASSERT_NE(nullptr, control) << "the simulator's administration port is needed";
        ASSERT_TRUE(controlPort.Connect(std::atoi(control)));
        ASSERT_TRUE(WriteSimulatorServers(dir));
        GetCurrentDirectoryA(MAX_PATH, previousDirectory);
        ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path();
        kernel = std::make_unique<TradingKernel>(env);
        kernel->SetBridgeEventObserver([this](int kind, int channel, LPARAM data) {
            lastEventTick = GetTickCount();
            if (kind == BRIDGE_EV_FUNDS && channel == 0 && data != 0) {
                FundsRecord funds;
                FundsEventCopy(reinterpret_cast<const void*>(data), &funds);
                serviceFunds[kernel->FindAccount(funds.account.kind, funds.account.key)] = funds;
            }
        });
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());
        ASSERT_TRUE(LogInAsAdministrator(*kernel, sink, dir, 90000));
        ASSERT_TRUE(sink.WithCode(1).empty()) << sink.WithCode(1).back().text;
        // Every contract's quote, as the main window subscribes what it shows.
        const AccountNode& desk = *kernel->subAccounts[0];
        std::vector<SubscriptionEntry> entries;
        for (int i = 0; i < desk.contractCount; ++i) {
            SubscriptionEntry entry{};
            std::memcpy(entry.instrument, desk.contracts[i].instrument, sizeof entry.instrument);
            std::memcpy(entry.exchange, desk.contracts[i].exchange, sizeof entry.exchange);
            entries.push_back(entry);
        }
        kernel->Bridge().SubscribeQuote(entries.data(), static_cast<int>(entries.size()));
    }
    void TearDown() override {
        if (kernel) {
            kernel->Reset();
            Pump([] { return false; }, 300);
        }
        kernel.reset();
        SetCurrentDirectoryA(previousDirectory);
    }
    template <typename Done>
    bool Pump(Done done, DWORD limitMs) {
        return PumpMessagesUntil(done, limitMs);
    }
    // Runs events until the bridge has been quiet for a while (counted from now:
    // what a step set off is still on its way).
    void Settle() { SettleUntilQuiet(lastEventTick); }

    // The contracts a step may trade: quoted futures with limits and a
    // combination of two of them.
    std::vector<const ContractRecord*> Tradable() const {
        return TradableContracts(*kernel->subAccounts[0]);
    }

    // Asks the account's missing rates of the instrument, as the order panel does.
    void AskRates(AccountNode& account, const ContractRecord& contract) {
        if (contract.productClass == '3') {
            // A combination trades its legs, charged with the legs' rates.
            for (const char* leg : {contract.leg1, contract.leg2}) {
                if (const ContractRecord* legContract = FindContract(account, leg)) {
                    AskRates(account, *legContract);
                }
            }
            return;
        }
        const TradeBridgeApi& bridge = kernel->Bridge();
        const RateBlock& margins = contract.accountMargins[0];
        const CommissionBlock& c = contract.commission;
        if (margins.longByMoney == 0 && margins.longPerLot == 0 && margins.shortByMoney == 0 &&
            margins.shortPerLot == 0) {
            bridge.QueryMarginRate(account.id, account.code, contract.instrument, &contract, '1',
                                   0);
            Settle();
        }
        if (c.openByMoney == 0 && c.openPerLot == 0 && c.closeByMoney == 0 && c.closePerLot == 0 &&
            c.closeTodayByMoney == 0 && c.closeTodayPerLot == 0) {
            bridge.QueryCommissionRate(account.id, account.code, contract.instrument, 0);
            Settle();
        }
    }

    // One random step on one of the accounts; the text says what it was.
    std::string Step(std::mt19937& random, const std::vector<AccountNode*>& accounts) {
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        AccountNode& account = *accounts[pick(static_cast<int>(accounts.size()))];
        const std::vector<const ContractRecord*> tradable = Tradable();
        const ContractRecord& quoted = *tradable[pick(static_cast<int>(tradable.size()))];
        ContractRecord* own = FindContract(account, quoted.instrument);
        const bool combination = quoted.productClass == '3';
        const int kind = pick(10);
        const std::string who = std::to_string(account.id) + " ";
        if (kind == 0 && !combination) {  // the market moves
            const double tick = quoted.priceTick;
            const double price = quoted.quote.preSettlement / 1000.0 + (pick(21) - 10) * tick;
            char line[96];
            std::snprintf(line, sizeof line, "price %s %.4f", quoted.instrument, price);
            const std::string reply = controlPort.Command(line);
            Settle();
            return std::string(line) + " -> " + reply;
        }
        if (kind == 1) {  // money moves
            const bool deposit = pick(2) == 0;
            const int amount = 1000 * (1 + pick(50));
            const std::string line = std::string(deposit ? "deposit " : "withdraw ") +
                                     std::to_string(account.id) + " " + std::to_string(amount);
            const std::string reply = controlPort.Command(line);
            Settle();
            return line + " -> " + reply;
        }
        if (kind == 2) {  // a pending order is cancelled
            std::vector<const OrderRecord*> pending;
            for (const OrderRecord& order : account.orders) {
                if (IsCancellable(order)) {
                    pending.push_back(&order);
                }
            }
            if (pending.empty()) {
                return who + "nothing to cancel";
            }
            const OrderRecord& order = *pending[pick(static_cast<int>(pending.size()))];
            const std::string text = who + "cancel " + std::to_string(order.orderNumber);
            kernel->Bridge().OrderAction(&order, "");
            Settle();
            return text;
        }
        if (own == nullptr) {
            return who + "has no " + quoted.instrument;
        }
        AskRates(account, *own);
        const char direction = pick(2) == 0 ? '0' : '1';
        char offset = '0';
        int volume = 1 + pick(combination ? 2 : 40);
        const bool closeToday = kernel->Bridge().ProcessCloseToday(own) != 0;
        // Closes take what the account holds on the other side.
        if (kind >= 6 && !combination) {
            const ClosableVolumes closable =
                CountClosable(account, own->instrument, direction, '1');
            if (closeToday && closable.todayAvailable > 0 && pick(2) == 0) {
                offset = '3';
                volume = 1 + pick(closable.todayAvailable);
            } else if (closable.historyAvailable + (closeToday ? 0 : closable.todayAvailable) > 0) {
                offset = '1';
                volume = 1 + pick(closable.historyAvailable +
                                  (closeToday ? 0 : closable.todayAvailable));
            }
        }
        // Marketable at a limit (fills as far as the book goes, the rest waits),
        // a market order, or away from the market (waits).
        const int priceKind = pick(3);
        const double tick = quoted.priceTick > 0 ? quoted.priceTick : 1;
        double price = 0;
        char priceType = '2';
        if (combination) {
            price = direction == '0' ? quoted.quote.asks[0].price / 1000.0
                                     : quoted.quote.bids[0].price / 1000.0;
            if (priceKind == 2) {
                price += (direction == '0' ? -20 : 20) * tick;
            }
        } else if (priceKind == 0) {
            const double last = quoted.quote.last / 1000.0;
            price = last + (direction == '0' ? 3 : -3) * tick;
        } else if (priceKind == 1) {
            priceType = '1';
        } else {
            price = direction == '0' ? quoted.quote.lowerLimit / 1000.0 + 5 * tick
                                     : quoted.quote.upperLimit / 1000.0 - 5 * tick;
        }
        char text[BRIDGE_TEXT_SIZE] = {};
        int number = 0;
        const int result =
            kernel->Bridge().OrderInsert(account.id, own->instrument, own, price, volume, direction,
                                         offset, '1', priceType, &number, text);
        Settle();
        char line[160];
        std::snprintf(line, sizeof line, "%s%s %c%c %d at %.4f (type %c) -> %d", who.c_str(),
                      own->instrument, direction, offset, volume, price, priceType, result);
        return line;
    }

    // The main accounts the sub-accounts are booked on.
    std::vector<AccountNode*> MainAccountsOf(const std::vector<AccountNode*>& accounts) const {
        std::vector<AccountNode*> mains;
        for (const AccountNode* account : accounts) {
            AccountNode* main = kernel->FindAccount(ACCOUNT_KIND_MAIN, account->mainCode);
            if (main != nullptr && std::find(mains.begin(), mains.end(), main) == mains.end()) {
                mains.push_back(main);
            }
        }
        return mains;
    }

    // The service's funds of an account as its ledger has them now, read
    // through the administration port (not through the bridge): "" when equal
    // to the kernel's within tolerance, else what differs.
    std::string CheckLedgerFunds(const AccountNode& account, double cents, double slack) {
        return LedgerFundsDifferences(controlPort, account, cents, slack);
    }

    // Sets every account's figures, and those of their main accounts, against
    // the service's; empty when equal.
    std::string Check(const std::vector<AccountNode*>& subAccounts) {
        Settle();
        std::vector<AccountNode*> accounts = subAccounts;
        const std::vector<AccountNode*> mains = MainAccountsOf(subAccounts);
        accounts.insert(accounts.end(), mains.begin(), mains.end());
        std::map<std::string, Figures> kept;
        std::map<std::string, int> records;
        std::map<std::string, double> slacks;
        for (AccountNode* account : accounts) {
            kept[account->code] = FiguresOf(*account, account->funds);
            records[account->code] = account->details.Size() + account->trades.Size() + 1;
            slacks[account->code] = AverageSlackOf(*account);
        }
        // A main account's funds as the kernel keeps them live, against the
        // service's ledger of that main account (the sum of its sub-accounts).
        for (AccountNode* main : mains) {
            const std::string difference =
                CheckLedgerFunds(*main, 0.0101 * records[main->code], slacks[main->code]);
            if (!difference.empty()) {
                return std::string("main account ") + main->code + " (administration port), " +
                       difference;
            }
        }
        serviceFunds.clear();
        // The bridge takes no refresh while a query of its own is under way.
        const bool started = Pump(
            [&] {
                kernel->lastManualQueryTick = 0;
                return kernel->Refresh();
            },
            20000);
        if (!started) {
            return "the refresh did not start";
        }
        if (!Pump([&] { return kernel->refreshing == 0; }, 60000)) {
            return "the refresh did not end";
        }
        Settle();
        for (AccountNode* account : accounts) {
            auto funds = serviceFunds.find(account);
            if (funds == serviceFunds.end()) {
                return std::string("no funds answer for ") + account->code;
            }
            const std::string difference =
                Differences(kept[account->code], FiguresOf(*account, funds->second),
                            0.0101 * records[account->code], slacks[account->code]);
            if (!difference.empty()) {
                return std::string(account->id != 0 ? "sub-account " : "main account ") +
                       account->code + ", " + difference;
            }
        }
        return {};
    }

    ScratchDir dir;
    char previousDirectory[MAX_PATH] = {};
    SystemTimeSource time;
    RecordingSink sink;
    std::unique_ptr<TradingKernel> kernel;
    SimulatorControl controlPort;
    DWORD lastEventTick = 0;
    std::map<const AccountNode*, FundsRecord> serviceFunds;  // as the bridge brought them
};

}  // namespace

TEST_F(KernelOracle, SeededSessionsKeepTheServicesFiguresToTheLotAndTheCent) {
    const int accountCount = kernel->subAccounts.Size();
    ASSERT_GE(accountCount, kAccountsPerSeed * 2);
    const char* longer = std::getenv("QOR_ORACLE_STEPS");  // longer sessions, by hand
    const int stepCount =
        longer != nullptr && std::atoi(longer) > 0 ? std::atoi(longer) : kStepsPerSeed;
    const char* every = std::getenv("QOR_ORACLE_CHECK_EVERY");  // to narrow a failure down
    const int checkEvery =
        every != nullptr && std::atoi(every) > 0 ? std::atoi(every) : kStepsPerCheck;
    for (int seed : SeedsToRun("QOR_ORACLE_SEEDS", kSeeds)) {
        // Each seed trades its own block of sub-accounts, so that one seed
        // replayed alone meets the same accounts in the same state.
        const int blocks = accountCount / kAccountsPerSeed;
        std::vector<AccountNode*> accounts;
        for (int i = 0; i < kAccountsPerSeed; ++i) {
            accounts.push_back(kernel->subAccounts[(seed % blocks) * kAccountsPerSeed + i]);
        }
        std::mt19937 random(static_cast<unsigned>(seed));
        std::vector<std::string> steps;
        for (int step = 1; step <= stepCount; ++step) {
            steps.push_back(Step(random, accounts));
            if (step % checkEvery == 0 || step == stepCount) {
                const std::string difference = Check(accounts);
                if (!difference.empty()) {
                    std::string trail;
                    for (const std::string& s : steps) {
                        trail += "\n  " + s;
                    }
                    FAIL() << "seed " << seed << " after step " << step << ": " << difference
                           << "\nsteps:" << trail;
                }
            }
        }
    }
}
