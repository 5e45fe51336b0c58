// Every sub-account of the demo administrator through the library: its
// orders, trades, positions, details and funds agree with each other and with
// the simulator's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "ApiSession.h"
#include "DemoData.h"
#include "DeskServer.h"
#include "RecordingSpi.h"
#include "Session.h"
#include "api/TraderApiImpl.h"

namespace {

using testsupport::CopyText;
using testsupport::DeskServer;
using testsupport::RecordedCall;
using Spi = testsupport::ConnectHookSpi;

// Every wait in this file is bounded by this limit, so a missing answer fails the test instead of
// hanging it.
constexpr auto kWait = std::chrono::seconds(10);

// The calls of one answer, up to the one marked last; empty when it does not end in time.
std::vector<RecordedCall> WholeAnswer(Spi& spi, const std::string& name) {
    // The deadline covers the whole answer, not each call. For example, a three-call answer whose
    // calls arrive over twelve seconds returns empty after ten, even though no single wait ran
    // that long.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    for (;;) {
        // The recorded calls are read again on every round. If the newest call already carries the
        // last flag, the answer returns without any wait.
        std::vector<RecordedCall> calls = spi.CallsOf(name);
        if (!calls.empty() && calls.back().isLast) {
            return calls;
        }
        // Each round waits for one call more than it has seen, for only the time that is left. A
        // passed deadline or a timed-out wait gives an empty list, so Records yields nothing and a
        // size check on the result fails.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero() ||
            !spi.WaitFor(name, calls.size() + 1,
                         std::chrono::duration_cast<std::chrono::milliseconds>(left))) {
            return {};
        }
    }
}

// The records of an answer; an empty list answers with one blank record.
template <typename T>
std::vector<T> Records(const std::vector<RecordedCall>& calls) {
    std::vector<T> out;
    for (const RecordedCall& call : calls) {
        // A call counts only when it holds T and its instrument is non-empty. This drops the blank
        // record an empty answer carries and skips calls of other types. T must therefore have an
        // InstrumentID field.
        if (call.Holds<T>() && call.As<T>().InstrumentID[0] != '\0') {
            out.push_back(call.As<T>());
        }
    }
    return out;
}

// Position rows and detail rows that share instrument, side and hedge flag fall into the same map
// entry, so the two sums can be compared key by key.
struct SideKey {
    std::string instrument;
    // Details carry their own direction code and are mapped onto these two values before they are
    // keyed.
    char longSide;  // '2' long, '3' short
    char hedge;
    bool operator<(const SideKey& o) const {
        return std::tie(instrument, longSide, hedge) < std::tie(o.instrument, o.longSide, o.hedge);
    }
};

// Lots are summed as integers and compared exactly. Money is summed as doubles and compared with a
// tolerance.
struct Sums {
    int volume = 0;
    int today = 0;
    double margin = 0;
    double profit = 0;
};

TEST(DeskLedger, EverySubAccountAgreesWithItselfAndTheLedger) {
    tradesim::DemoData data;
    std::string error;
    // The demo data is loaded separately from the server's copy to supply the expected groups,
    // sub-accounts, transfers and instruments.
    ASSERT_TRUE(tradesim::LoadDemoData(QOR_TRADESIM_DATA, &data, &error)) << error;
    DeskServer server;
    ASSERT_TRUE(server.Started()) << server.LoadError();

    Spi spi;
    testsupport::ApiPtr api(
        new frontapi::TraderApiImpl((::testing::TempDir() + "desk_ledger_flow/").c_str()));
    api->RegisterSpi(&spi);
    std::string front = server.Address();
    // RegisterFront takes a mutable char pointer, hence the local string copy.
    api->RegisterFront(&front[0]);
    int requestId = 0;
    // Login is sent from the connect hook, so it follows the connection. requestId is captured by
    // reference and shared with the queries below, so every request gets a distinct id.
    spi.onConnected = [&api, &requestId] {
        CThostFtdcReqUserLoginField login{};
        CopyText(login.UserID, "8001");
        CopyText(login.Password, "123456");
        api->ReqUserLogin(&login, ++requestId);
    };
    api->Init();
    ASSERT_TRUE(spi.WaitFor("OnRspUserLogin", 1, kWait));
    // A refused login carries no record and stops the test here, before any query is sent.
    ASSERT_TRUE(spi.CallsOf("OnRspUserLogin")[0].hasRecord);
    // The login's trading day decides which detail lots count as today's.
    const std::string tradingDay = api->GetTradingDay();

    const tradesim::Administrator* admin = data.FindAdministrator("8001");
    ASSERT_NE(admin, nullptr);
    int checked = 0;
    int holding = 0;
    // Only sub-accounts in one of the administrator's groups are checked; the others are skipped
    // and not counted in checked.
    for (const tradesim::SubAccount& sub : data.subAccounts) {
        if (std::find(admin->groups.begin(), admin->groups.end(), sub.group) ==
            admin->groups.end()) {
            continue;
        }
        SCOPED_TRACE(sub.number);
        // Clearing the recorded calls makes WholeAnswer see only this account's answers. Otherwise
        // the previous account's last-flagged answer would be returned at once.
        spi.Clear();
        CThostFtdcQryOrderField orderQuery{};
        orderQuery.AccountFlag = '0';
        CopyText(orderQuery.InvestorID, sub.number);
        // Requests go one at a time: each answer is fully collected before the next query is sent.
        ASSERT_EQ(api->ReqQryOrder(&orderQuery, ++requestId), 0);
        const std::vector<CThostFtdcOrderField> orders =
            Records<CThostFtdcOrderField>(WholeAnswer(spi, "OnRspQryOrder"));
        CThostFtdcQryTradeField tradeQuery{};
        tradeQuery.AccountFlag = '0';
        CopyText(tradeQuery.InvestorID, sub.number);
        ASSERT_EQ(api->ReqQryTrade(&tradeQuery, ++requestId), 0);
        const std::vector<CThostFtdcTradeField> trades =
            Records<CThostFtdcTradeField>(WholeAnswer(spi, "OnRspQryTrade"));
        CThostFtdcQryInvestorPositionField positionQuery{};
        positionQuery.AccountFlag = '0';
        CopyText(positionQuery.InvestorID, sub.number);
        ASSERT_EQ(api->ReqQryInvestorPosition(&positionQuery, ++requestId), 0);
        const std::vector<CThostFtdcInvestorPositionField> positions =
            Records<CThostFtdcInvestorPositionField>(WholeAnswer(spi, "OnRspQryInvestorPosition"));
        CThostFtdcQryInvestorPositionDetailField detailQuery{};
        detailQuery.AccountFlag = '0';
        CopyText(detailQuery.InvestorID, sub.number);
        ASSERT_EQ(api->ReqQryInvestorPositionDetail(&detailQuery, ++requestId), 0);
        const std::vector<CThostFtdcInvestorPositionDetailField> details =
            Records<CThostFtdcInvestorPositionDetailField>(
                WholeAnswer(spi, "OnRspQryInvestorPositionDetail"));
        CThostFtdcQryTradingAccountField fundsQuery{};
        fundsQuery.AccountFlag = '0';
        CopyText(fundsQuery.InvestorID, sub.number);
        ASSERT_EQ(api->ReqQryTradingAccount(&fundsQuery, ++requestId), 0);
        const std::vector<RecordedCall> fundsList = WholeAnswer(spi, "OnRspQryTradingAccount");
        // The funds answer must be a single call holding the account record.
        ASSERT_EQ(fundsList.size(), 1u);
        ASSERT_TRUE(fundsList[0].Holds<CThostFtdcTradingAccountField>());
        const auto funds = fundsList[0].As<CThostFtdcTradingAccountField>();

        // Every trade names an order of the account; an order's traded lots
        // are the sum of its trades (a combination's: per leg).
        std::map<std::string, int> tradedBySysId;
        for (const CThostFtdcTradeField& t : trades) {
            tradedBySysId[t.OrderSysID] += t.Volume;
        }
        // This runs before the order loop, whose operator[] adds zero entries for orders without
        // trades; those entries are never checked as unknown.
        for (const auto& [sysId, volume] : tradedBySysId) {
            const bool named = std::any_of(orders.begin(), orders.end(),
                                           [&](const auto& o) { return sysId == o.OrderSysID; });
            EXPECT_TRUE(named) << "trade of unknown order " << sysId;
        }
        for (const CThostFtdcOrderField& o : orders) {
            // A space in the instrument id marks a combination. Its trades come per leg, so 3
            // traded lots show up as 6 lots of trades.
            const bool combination = std::string(o.InstrumentID).find(' ') != std::string::npos;
            EXPECT_EQ(tradedBySysId[o.OrderSysID], o.VolumeTraded * (combination ? 2 : 1))
                << o.OrderSysID;
            // For example, 10 lots ordered with 4 traded must leave 6.
            EXPECT_EQ(o.VolumeTotal, o.VolumeTotalOriginal - o.VolumeTraded);
        }

        // Positions are the sums of their open details: lots, today's lots,
        // margin and position profit.
        std::map<SideKey, Sums> fromPositions;
        std::map<SideKey, Sums> fromDetails;
        for (const CThostFtdcInvestorPositionField& p : positions) {
            Sums& s = fromPositions[SideKey{p.InstrumentID, p.PosiDirection, p.HedgeFlag}];
            s.volume += p.Position;
            s.today += p.TodayPosition;
            s.margin += p.UseMargin;
            s.profit += p.PositionProfit;
        }
        double closeProfit = 0;
        for (const CThostFtdcInvestorPositionDetailField& d : details) {
            // Close profit is summed over every detail, including fully closed ones that the
            // volume filter below skips.
            closeProfit += d.CloseProfitByDate;
            if (d.Volume <= 0) {
                continue;
            }
            Sums& s =
                fromDetails[SideKey{d.InstrumentID, d.Direction == '0' ? '2' : '3', d.HedgeFlag}];
            s.volume += d.Volume;
            // A detail's lots count as today's only when its open date equals the login trading
            // day.
            s.today += std::string(d.OpenDate) == tradingDay ? d.Volume : 0;
            s.margin += d.Margin;
            s.profit += d.PositionProfitByDate;
        }
        // Equal sizes, together with every detail key being found in positions, make the two key
        // sets identical.
        ASSERT_EQ(fromPositions.size(), fromDetails.size());
        for (const auto& [key, expected] : fromDetails) {
            SCOPED_TRACE(key.instrument + " " + key.longSide + key.hedge);
            ASSERT_EQ(fromPositions.count(key), 1u);
            // Indexing cannot insert here, because the count was asserted to be one.
            const Sums& got = fromPositions[key];
            EXPECT_EQ(got.volume, expected.volume);
            EXPECT_EQ(got.today, expected.today);
            EXPECT_NEAR(got.margin, expected.margin, 0.011);
            EXPECT_NEAR(got.profit, expected.profit, 0.011);
        }

        // Funds: as the ledger has them, and consistent with the records.
        const tradesim::venue::Funds ledger = server.desk().LedgerFunds(sub.number);
        // The previous balance comes from the demo data, not the ledger.
        EXPECT_NEAR(funds.PreBalance, sub.preBalance, 0.005);
        EXPECT_NEAR(funds.Balance, ledger.balance, 0.005);
        EXPECT_NEAR(funds.Available, ledger.available, 0.005);
        EXPECT_NEAR(funds.CurrMargin, ledger.margin, 0.005);
        EXPECT_NEAR(funds.FrozenMargin, ledger.frozenMargin, 0.005);
        EXPECT_NEAR(funds.FrozenCommission, ledger.frozenCommission, 0.005);
        EXPECT_NEAR(funds.Commission, ledger.commission, 0.005);
        EXPECT_NEAR(funds.CloseProfit, ledger.closeProfit, 0.005);
        EXPECT_NEAR(funds.PositionProfit, ledger.positionProfit, 0.005);
        EXPECT_NEAR(funds.Deposit, ledger.deposit, 0.005);
        EXPECT_NEAR(funds.Withdraw, ledger.withdraw, 0.005);
        double deposits = 0;
        for (const tradesim::DayTransfer& t : data.transfers) {
            // Deposits add and withdrawals subtract. For example, a deposit of 1000 and a
            // withdrawal of 300 give 700.
            deposits += t.account == sub.number ? (t.deposit ? t.amount : -t.amount) : 0;
        }
        EXPECT_NEAR(funds.Deposit - funds.Withdraw, deposits, 0.005);
        EXPECT_NEAR(funds.CloseProfit, closeProfit, 0.011);
        double positionProfit = 0;
        for (const auto& entry : fromDetails) {
            positionProfit += entry.second.profit;
        }
        // The tolerance grows with the number of details, since each detail's profit may be
        // rounded separately. Four details allow 0.055.
        EXPECT_NEAR(funds.PositionProfit, positionProfit, 0.011 * (1 + details.size()));
        // The balance must equal previous balance plus net transfers plus close and position
        // profit, minus commission.
        EXPECT_NEAR(funds.Balance,
                    funds.PreBalance + funds.Deposit - funds.Withdraw + funds.CloseProfit +
                        funds.PositionProfit - funds.Commission,
                    0.011);
        // Margin: the positions' sum, a single-side product only on its larger side.
        double margin = 0;
        // For each single-side product this keeps the long-side margin sum first and the
        // short-side sum second.
        std::map<std::string, std::pair<double, double>> singleSide;
        for (const auto& [key, sums] : fromPositions) {
            const tradesim::Instrument* instrument = data.FindInstrument(key.instrument);
            ASSERT_NE(instrument, nullptr);
            // Margin of a single-side product is collected per product and side rather than added
            // directly.
            if (instrument->singleSide) {
                auto& sides = singleSide[instrument->product];
                (key.longSide == '2' ? sides.first : sides.second) += sums.margin;
            } else {
                margin += sums.margin;
            }
        }
        for (const auto& entry : singleSide) {
            // Only the larger side counts. For example, long 5000 and short 3000 add 5000.
            margin += std::max(entry.second.first, entry.second.second);
        }
        // The tolerance scales with the number of position rows, each possibly rounded.
        EXPECT_NEAR(funds.CurrMargin, margin, 0.011 * (1 + positions.size()));
        ++checked;
        holding += positions.empty() ? 0 : 1;
    }
    // The administrator manages this many sub-accounts in the demo data.
    EXPECT_EQ(checked, 24);
    // Without it, the sum checks could pass for accounts that hold nothing.
    EXPECT_GE(holding, 20);  // the check saw real positions
    // Resetting here stops the library while requestId and front still exist. Both are declared
    // after the API object; the hook captures requestId and front was registered with the library.
    api.reset();             // before the callback target
}

}  // namespace
