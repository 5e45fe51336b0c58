// A bridge session against the simulator's desk with the demo data: the whole
// load chain of the demo administrator as the kernel runs it, every record
// checked against the data the desk answers from; a refused order; a
// statement; a refused login.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BridgeAbi.h"
#include "BridgeRecords.h"
#include "DeskServer.h"
#include "EventQueue.h"
#include "Exchanges.h"
#include "QuoteBook.h"
#include "RecordMemory.h"
#include "TestProcess.h"
#include "Text.h"
#include "TraderSession.h"

namespace bridgetest {
namespace {

using tradebridge::FieldText;
using tradebridge::PriceMilli;

constexpr char kAdmin[] = "8001";
constexpr char kPassword[] = "123456";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An account node as the kernel keeps it: number (0 for a main account) and code.
struct Node {
    int id;
    std::string code;
};

class DeskSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started()) << server.LoadError();
        std::string error;
        ASSERT_TRUE(tradesim::LoadDemoData(QOR_TRADESIM_DATA, &data, &error)) << error;
        ASSERT_TRUE(flow.Valid());
        admin = data.FindAdministrator(kAdmin);
        ASSERT_NE(admin, nullptr);
        tradingDay = data.settings.tradingDay;
    }
    void TearDown() override {
        if (session) {
            session->Stop();
        }
    }

    void Start(const std::string& password) {
        tradebridge::SessionConfig config;
        config.fronts = {server.Address()};
        config.flowPath = flow.Path() + "/flow/";
        config.account = kAdmin;
        config.password = password;
        config.productInfo = "1.4A";
        session = std::make_unique<tradebridge::TraderSession>(events, exchanges, quotes, config);
        ASSERT_TRUE(session->Start());
    }

    void LogIn() {
        Start(kPassword);
        Event investor;
        ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
        ASSERT_EQ(investor.channel, 0);
        EXPECT_STREQ(investor.As<InvestorEvent>().investorId, kAdmin);
        EXPECT_STREQ(investor.As<InvestorEvent>().tradeDate, tradingDay.c_str());
        std::remove(investor.As<InvestorEvent>().tempPath);
        EventQueue::Release(investor);
    }

    bool Managed(const tradesim::SubAccount& sub) const {
        for (const std::string& group : admin->groups) {
            if (group == sub.group) {
                return true;
            }
        }
        return false;
    }

    // The sub-accounts whose records an account's queries answer.
    std::vector<const tradesim::SubAccount*> Holders(const Node& node) const {
        std::vector<const tradesim::SubAccount*> holders;
        for (const tradesim::SubAccount& sub : data.subAccounts) {
            if (node.id != 0 ? sub.number == node.code : sub.mainAccount == node.code) {
                holders.push_back(&sub);
            }
        }
        return holders;
    }

    std::vector<const tradesim::StartPosition*> PositionsOf(const Node& node,
                                                            bool todayOnly) const {
        std::vector<const tradesim::StartPosition*> found;
        for (const tradesim::SubAccount* sub : Holders(node)) {
            for (const tradesim::StartPosition& p : data.positions) {
                if (p.account == sub->number &&
                    (!todayOnly || p.openDate.empty() || p.openDate == tradingDay)) {
                    found.push_back(&p);
                }
            }
        }
        return found;
    }

    // The day's orders of the data (besides those of today's positions).
    std::vector<const tradesim::DayOrder*> DayOrdersOf(const Node& node) const {
        std::vector<const tradesim::DayOrder*> found;
        for (const tradesim::SubAccount* sub : Holders(node)) {
            for (const tradesim::DayOrder& o : data.orders) {
                if (o.account == sub->number) {
                    found.push_back(&o);
                }
            }
        }
        return found;
    }

    // Whether the node's positions are the data's start positions alone (no
    // order of the day traded on them).
    bool HoldsStartPositionsOnly(const Node& node) const {
        for (const tradesim::DayOrder* o : DayOrdersOf(node)) {
            if (o->traded > 0) {
                return false;
            }
        }
        return true;
    }

    static void ExpectHeader(const AccountHeader& header, const Node& node) {
        EXPECT_EQ(header.kind, node.id != 0 ? '0' : '1');
        EXPECT_EQ(std::string(header.key), node.id != 0 ? std::to_string(node.id) : node.code);
    }

    std::vector<Event> Step(int kind, int result) {
        EXPECT_EQ(result, 0);
        std::vector<Event> step = events.TakeStep(kind);
        EXPECT_FALSE(step.empty()) << "no answer of kind " << kind;
        if (!step.empty()) {
            EXPECT_TRUE(step.back().IsEnd())
                << "kind " << kind << " failed on channel " << step.back().channel;
        }
        return step;
    }

    testsupport::DeskServer server;
    tradesim::DemoData data;
    const tradesim::Administrator* admin = nullptr;
    std::string tradingDay;
    testsupport::TempDir flow;
    EventQueue events;
    tradebridge::Exchanges exchanges;
    tradebridge::QuoteBook quotes{64};
    std::unique_ptr<tradebridge::TraderSession> session;
};

TEST_F(DeskSession, LoadChainMatchesTheDemoData) {
    const BridgeAllocStats before = tradebridge::RecordStats();
    LogIn();
    char name[BRIDGE_INVESTOR_NAME_SIZE];
    ASSERT_EQ(session->Investor(name, nullptr), 0);
    EXPECT_EQ(std::string(name), admin->name);

    // Groups.
    std::vector<Event> groups = Step(BRIDGE_EV_GROUP, session->QueryGroups());
    std::vector<const tradesim::Group*> expectedGroups;
    for (const tradesim::Group& group : data.groups) {
        for (const std::string& id : admin->groups) {
            if (id == group.id) {
                expectedGroups.push_back(&group);
            }
        }
    }
    ASSERT_EQ(groups.size(), expectedGroups.size() + 1);
    for (size_t i = 0; i < expectedGroups.size(); ++i) {
        EXPECT_EQ(std::string(groups[i].As<GroupRecord>().name), expectedGroups[i]->name);
        EXPECT_EQ(std::string(groups[i].As<GroupRecord>().identifier), expectedGroups[i]->id);
    }
    EventQueue::Release(groups);

    // Group accounts: the managed sub-accounts, then one node per main account.
    std::vector<Event> accounts = Step(BRIDGE_EV_GROUP_ACCOUNT, session->QueryGroupAccounts());
    std::vector<Node> nodes;
    std::vector<std::string> mains;
    size_t index = 0;
    for (const tradesim::SubAccount& sub : data.subAccounts) {
        if (!Managed(sub)) {
            continue;
        }
        ASSERT_LT(index, accounts.size());
        const AccountEvent& a = accounts[index++].As<AccountEvent>();
        EXPECT_EQ(a.number, std::stoi(sub.number));
        EXPECT_EQ(std::string(a.name), sub.name);
        EXPECT_EQ(std::string(a.groupId), sub.group);
        EXPECT_EQ(std::string(a.code), sub.number);
        EXPECT_EQ(std::string(a.mainCode), sub.mainAccount);
        nodes.push_back(Node{a.number, a.code});
        if (std::find(mains.begin(), mains.end(), sub.mainAccount) == mains.end()) {
            mains.push_back(sub.mainAccount);
        }
    }
    for (const std::string& main : mains) {
        ASSERT_LT(index, accounts.size());
        const AccountEvent& a = accounts[index++].As<AccountEvent>();
        EXPECT_EQ(a.number, 0);
        EXPECT_EQ(std::string(a.code), main);
        nodes.push_back(Node{0, main});
    }
    EXPECT_EQ(index + 1, accounts.size());
    EventQueue::Release(accounts);
    ASSERT_GE(nodes.size(), 22u);  // twenty sub-accounts and two main accounts at least

    // Main accounts with their names.
    std::vector<Event> named = Step(BRIDGE_EV_MAIN_ACCOUNT, session->QueryMainAccounts());
    ASSERT_EQ(named.size(), mains.size() + 1);
    for (size_t i = 0; i < mains.size(); ++i) {
        EXPECT_EQ(std::string(named[i].As<AccountEvent>().code), mains[i]);
        EXPECT_EQ(std::string(named[i].As<AccountEvent>().name),
                  data.FindMainAccount(mains[i])->name);
    }
    EventQueue::Release(named);

    // Contracts of every account, ended by a record with an empty instrument.
    for (const Node& node : nodes) {
        ASSERT_EQ(session->QueryContract(node.id, node.code.c_str()), 0);
        std::vector<Event> contracts = events.TakeUntil(BRIDGE_EV_CONTRACT, [](const Event& e) {
            return e.channel != 0 || e.As<ContractEvent>().instrument[0] == '\0';
        });
        ASSERT_EQ(contracts.size(), data.instruments.size() + 1) << node.code;
        for (size_t i = 0; i < contracts.size(); ++i) {
            const ContractEvent& c = contracts[i].As<ContractEvent>();
            EXPECT_EQ(contracts[i].channel, 0);
            EXPECT_EQ(c.accountKind, node.id != 0 ? '0' : '1');
            EXPECT_EQ(std::string(c.accountKey),
                      node.id != 0 ? std::to_string(node.id) : node.code);
            if (i == data.instruments.size()) {
                EXPECT_STREQ(c.instrument, "");
                continue;
            }
            const tradesim::Instrument& in = data.instruments[i];
            EXPECT_EQ(std::string(c.exchange), in.exchange);
            EXPECT_EQ(std::string(c.instrument), in.code);
            EXPECT_EQ(std::string(c.exchangeInstrument), in.code);
            EXPECT_EQ(std::string(c.productId), in.product);
            EXPECT_EQ(std::string(c.productName), tradebridge::ProductNameOf(in.name, in.product));
            EXPECT_EQ(c.productClass, in.productClass) << in.code;
            EXPECT_EQ(c.secondClass, in.singleSide ? '1' : '0') << in.code;
            EXPECT_EQ(c.volumeMultiple, in.multiplier);
            EXPECT_DOUBLE_EQ(c.priceTick, in.tick);
            EXPECT_EQ(c.maxLimitOrderVolume, in.maxLimitVolume);
            EXPECT_EQ(c.maxMarketOrderVolume, in.maxMarketVolume);
            EXPECT_EQ(c.deliveryYear * 100 + c.deliveryMonth, in.delivery);
            for (int hedge = 0; hedge < 3; ++hedge) {
                EXPECT_DOUBLE_EQ(c.accountMargins[hedge], in.accountMargin.longByMoney);
                EXPECT_DOUBLE_EQ(c.accountMargins[3 + hedge], in.accountMargin.longByVolume);
                EXPECT_DOUBLE_EQ(c.accountMargins[6 + hedge], in.accountMargin.shortByMoney);
                EXPECT_DOUBLE_EQ(c.accountMargins[9 + hedge], in.accountMargin.shortByVolume);
                EXPECT_DOUBLE_EQ(c.contractMargins[hedge], in.exchangeMargin.longByMoney);
                EXPECT_DOUBLE_EQ(c.contractMargins[9 + hedge], in.exchangeMargin.shortByVolume);
            }
        }
        EventQueue::Release(contracts);
    }

    // Quotes of every instrument.
    std::vector<Event> quoteStep = Step(BRIDGE_EV_QUOTE, session->QueryQuote());
    std::map<std::string, QuoteRecord> quoted;
    for (const Event& e : quoteStep) {
        if (!e.IsEnd()) {
            quoted[e.As<QuoteRecord>().instrument] = e.As<QuoteRecord>();
        }
    }
    EventQueue::Release(quoteStep);
    for (const tradesim::Instrument& in : data.instruments) {
        if (in.productClass == '3') {
            continue;  // combinations quote from their legs
        }
        ASSERT_EQ(quoted.count(in.code), 1u) << in.code;
        const QuoteRecord& q = quoted[in.code];
        EXPECT_EQ(q.preSettlement, PriceMilli(in.preSettlement)) << in.code;
        EXPECT_EQ(q.upperLimit, PriceMilli(in.upperLimit)) << in.code;
        EXPECT_EQ(q.lowerLimit, PriceMilli(in.lowerLimit)) << in.code;
        EXPECT_GT(q.last, 0) << in.code;
    }

    // Orders and trades: the positions opened today came with them.
    for (const Node& node : nodes) {
        const std::vector<const tradesim::StartPosition*> today = PositionsOf(node, true);
        std::vector<Event> orders =
            Step(BRIDGE_EV_ORDER, session->QueryOrder(node.id, node.code.c_str()));
        const std::vector<const tradesim::DayOrder*> dayOrders = DayOrdersOf(node);
        size_t dayTrades = 0;
        for (const tradesim::DayOrder* o : dayOrders) {
            dayTrades += o->traded > 0 ? 1 : 0;
        }
        ASSERT_EQ(orders.size(), today.size() + dayOrders.size() + 1) << node.code;
        for (size_t i = 0; i < today.size(); ++i) {
            const OrderRecord& o = orders[i].As<OrderRecord>();
            const tradesim::Instrument* in = data.FindInstrument(today[i]->instrument);
            ExpectHeader(o.account, node);
            EXPECT_EQ(std::string(o.exchange), in->exchange);
            EXPECT_EQ(std::string(o.instrument), today[i]->instrument);
            EXPECT_EQ(o.direction, today[i]->direction);
            EXPECT_EQ(o.offset, '0');
            EXPECT_EQ(o.hedge, today[i]->hedge);
            EXPECT_EQ(o.orderStatus, '0');
            EXPECT_EQ(o.submitStatus, '3');
            EXPECT_EQ(o.totalVolume, today[i]->volume);
            EXPECT_EQ(o.tradedVolume, today[i]->volume);
            EXPECT_DOUBLE_EQ(o.limitPrice, today[i]->openPrice);
            EXPECT_GT(o.orderNumber, 0);
            EXPECT_NE(o.orderSysId[0], '\0');
        }
        EventQueue::Release(orders);

        std::vector<Event> trades =
            Step(BRIDGE_EV_TRADE, session->QueryTrade(node.id, node.code.c_str()));
        ASSERT_EQ(trades.size(), today.size() + dayTrades + 1) << node.code;
        for (size_t i = 0; i < today.size(); ++i) {
            const TradeRecord& t = trades[i].As<TradeRecord>();
            ExpectHeader(t.account, node);
            EXPECT_EQ(std::string(t.instrument), today[i]->instrument);
            EXPECT_EQ(std::string(t.tradeId), today[i]->tradeId);
            EXPECT_EQ(t.direction, today[i]->direction);
            EXPECT_EQ(t.offset, '0');
            EXPECT_EQ(t.volume, today[i]->volume);
            EXPECT_DOUBLE_EQ(t.price, today[i]->openPrice);
            EXPECT_GT(t.orderNumber, 0);
        }
        EventQueue::Release(trades);
    }

    // Positions: one event per instrument, side and hedge, with the open cost.
    for (const Node& node : nodes) {
        if (!HoldsStartPositionsOnly(node)) {
            continue;  // the day's trades moved them
        }
        struct Sum {
            int volume = 0;
            double cost = 0;
        };
        std::map<std::string, Sum> expected;
        for (const tradesim::StartPosition* p : PositionsOf(node, false)) {
            const std::string key =
                p->instrument + (p->direction == '0' ? "/2/" : "/3/") + std::string(1, p->hedge);
            expected[key].volume += p->volume;
            expected[key].cost +=
                p->volume * p->openPrice * data.FindInstrument(p->instrument)->multiplier;
        }
        std::vector<Event> positions =
            Step(BRIDGE_EV_POSITION, session->QueryPosition(node.id, node.code.c_str()));
        ASSERT_EQ(positions.size(), expected.size() + 1) << node.code;
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            const PositionEvent& p = positions[i].As<PositionEvent>();
            ExpectHeader(p.account, node);
            const std::string key = std::string(p.instrument) + "/" + p.direction + "/" + p.hedge;
            ASSERT_EQ(expected.count(key), 1u) << key;
            EXPECT_EQ(p.volume, expected[key].volume) << key;
            EXPECT_EQ(p.valueKind, 1);
            EXPECT_NEAR(p.value56, expected[key].cost, 0.01) << key;
        }
        EventQueue::Release(positions);
    }

    // Position details, one per opening trade; combination details of the legs.
    for (const Node& node : nodes) {
        if (!HoldsStartPositionsOnly(node)) {
            continue;
        }
        const std::vector<const tradesim::StartPosition*> held = PositionsOf(node, false);
        std::vector<Event> details =
            Step(BRIDGE_EV_DETAIL, session->QueryDetail(node.id, node.code.c_str()));
        ASSERT_EQ(details.size(), held.size() + 1) << node.code;
        for (size_t i = 0; i < held.size(); ++i) {
            const PositionDetailRecord& d = details[i].As<PositionDetailRecord>();
            ExpectHeader(d.account, node);
            EXPECT_EQ(std::string(d.instrument), held[i]->instrument);
            EXPECT_EQ(std::string(d.tradeId), held[i]->tradeId);
            EXPECT_EQ(d.direction, held[i]->direction == '0' ? '2' : '3');
            EXPECT_EQ(d.hedge, held[i]->hedge);
            EXPECT_EQ(d.volume, held[i]->volume);
            EXPECT_DOUBLE_EQ(d.openPrice, held[i]->openPrice);
            EXPECT_EQ(d.openDate,
                      std::stoi(held[i]->openDate.empty() ? tradingDay : held[i]->openDate));
        }
        EventQueue::Release(details);

        std::vector<const tradesim::StartPosition*> legs;
        for (const tradesim::StartPosition* p : held) {
            if (!p->combination.empty()) {
                legs.push_back(p);
            }
        }
        std::vector<Event> combined = Step(
            BRIDGE_EV_COMBINED_DETAIL, session->QueryCombinedDetail(node.id, node.code.c_str()));
        ASSERT_EQ(combined.size(), legs.size() + 1) << node.code;
        for (size_t i = 0; i < legs.size(); ++i) {
            const PositionDetailRecord& d = combined[i].As<PositionDetailRecord>();
            const tradesim::Instrument* combination = data.FindInstrument(legs[i]->combination);
            EXPECT_EQ(std::string(d.combination), legs[i]->combination);
            EXPECT_EQ(std::string(d.instrument), legs[i]->instrument);
            EXPECT_EQ(std::string(d.secondLeg), legs[i]->instrument == combination->leg1
                                                    ? combination->leg2
                                                    : combination->leg1);
            EXPECT_EQ(d.tradeType, '4');
            EXPECT_EQ(d.volume, legs[i]->volume);
            EXPECT_EQ(std::string(d.tradeId), legs[i]->tradeId);
        }
        EventQueue::Release(combined);
    }

    // Funds: the temporary file path, then the record.
    for (const Node& node : nodes) {
        std::vector<Event> funds =
            Step(BRIDGE_EV_FUNDS, session->QueryFunds(node.id, node.code.c_str()));
        ASSERT_EQ(funds.size(), 2u) << node.code;
        const char* path = FundsEventPath(funds[0].record);
        FundsRecord f;
        FundsEventCopy(funds[0].record, &f);
        ExpectHeader(f.account, node);
        double preBalance = 0;
        for (const tradesim::SubAccount* sub : Holders(node)) {
            preBalance += sub->preBalance;
        }
        EXPECT_NEAR(f.previousEquity, preBalance, 0.005) << node.code;
        EXPECT_GT(f.equity, 0.0);
        EXPECT_NE(ReadFile(path).find(tradingDay), std::string::npos);
        std::remove(path);
        EventQueue::Release(funds);
    }

    // Margin and commission rates come from the contracts' rates.
    const tradesim::Instrument* cu = data.FindInstrument("cu2508");
    ASSERT_EQ(session->QueryMarginRate(1000023, "1000023", "cu2508", '1'), 0);
    Event margin;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_MARGIN_RATE, &margin));
    ASSERT_EQ(margin.channel, 0);
    EXPECT_STREQ(margin.As<MarginRateEvent>().account.key, "1000023");
    EXPECT_STREQ(margin.As<MarginRateEvent>().instrument, "cu2508");
    EXPECT_DOUBLE_EQ(margin.As<MarginRateEvent>().longByMoney, cu->accountMargin.longByMoney);
    EXPECT_DOUBLE_EQ(margin.As<MarginRateEvent>().shortByMoney, cu->accountMargin.shortByMoney);
    EventQueue::Release(margin);
    ASSERT_EQ(session->QueryCommissionRate(1000023, "1000023", "cu2508"), 0);
    Event commission;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_COMMISSION_RATE, &commission));
    EXPECT_DOUBLE_EQ(commission.As<CommissionRateEvent>().openByMoney, cu->commission.openByMoney);
    EXPECT_DOUBLE_EQ(commission.As<CommissionRateEvent>().closeTodayByMoney,
                     cu->commission.closeTodayByMoney);
    EventQueue::Release(commission);

    ASSERT_EQ(session->QueryTradingParams(), 0);
    Event params;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_TRADING_PARAMS, &params));
    EXPECT_EQ(params.As<TradingParamsEvent>().marginPriceBasis, data.settings.marginPriceType);
    EXPECT_EQ(params.As<TradingParamsEvent>().floatingProfitRule, data.settings.algorithm);
    EXPECT_EQ(params.As<TradingParamsEvent>().closeProfitRule,
              data.settings.availIncludeCloseProfit);
    EventQueue::Release(params);

    EXPECT_TRUE(session->Ready());
    session->Stop();
    // Every record handed out came back.
    EXPECT_EQ(tradebridge::RecordStats().live, before.live);
}

TEST_F(DeskSession, WrongPasswordIsRefused) {
    Start("wrong");
    Event investor;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INVESTOR, &investor));
    EXPECT_NE(investor.channel, 0);
    ASSERT_NE(investor.record, nullptr);
    EXPECT_STRNE(investor.As<BridgeTextEvent>().text, "");
    EventQueue::Release(investor);
    EXPECT_FALSE(session->LoggedIn());
}

TEST_F(DeskSession, OrderForAnUnknownInstrumentIsRefusedWithTheDesksText) {
    LogIn();
    int number = 0;
    char text[BRIDGE_TEXT_SIZE] = "";
    ASSERT_EQ(
        session->InsertOrder(1000023, "zz9999", "SHFE", 100, 1, '0', '0', '1', '2', &number, text),
        0);
    Event rejected;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_ORDER_RETURN, &rejected));
    EXPECT_EQ(rejected.As<OrderRecord>().orderNumber, number);
    EXPECT_EQ(rejected.As<OrderRecord>().orderStatus, '5');
    EXPECT_EQ(rejected.As<OrderRecord>().submitStatus, '4');
    EventQueue::Release(rejected);
    Event refusal;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_INSERT_REJECTED, &refusal));
    EXPECT_EQ(refusal.channel, 1);
    EXPECT_STRNE(refusal.As<BridgeTextEvent>().text, "");
    EventQueue::Release(refusal);
}

TEST_F(DeskSession, OrdersTradeQueueCancelAndCorrectionsBookTrades) {
    LogIn();
    const tradesim::Instrument* rb = data.FindInstrument("rb2510");
    ASSERT_NE(rb, nullptr);
    // A buy at the upper limit trades: its returns end traded, with a trade.
    // The main account that carries 1000023 hears of them too.
    const auto ofSub = [](const AccountHeader& header) {
        return header.kind == '0' && std::strcmp(header.key, "1000023") == 0;
    };
    int bought = 0;
    char text[BRIDGE_TEXT_SIZE] = "";
    ASSERT_EQ(session->InsertOrder(1000023, "rb2510", "SHFE", rb->upperLimit, 1, '0', '0', '1', '2',
                                   &bought, text),
              0);
    std::vector<Event> returns = events.TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const Event& e) {
        return ofSub(e.As<OrderRecord>().account) && e.As<OrderRecord>().orderNumber == bought &&
               e.As<OrderRecord>().orderStatus == '0';
    });
    ASSERT_FALSE(returns.empty());
    for (const Event& e : returns) {
        const OrderRecord& o = e.As<OrderRecord>();
        EXPECT_EQ(o.orderNumber, bought);
        EXPECT_TRUE(ofSub(o.account) ||
                    (o.account.kind == '1' &&
                     std::string(o.account.key) == data.FindSubAccount("1000023")->mainAccount));
        EXPECT_STREQ(o.exchange, "SHFE");
    }
    EXPECT_EQ(returns.back().As<OrderRecord>().tradedVolume, 1);
    EventQueue::Release(returns);
    std::vector<Event> trades = events.TakeUntil(
        BRIDGE_EV_TRADE_RETURN, [&](const Event& e) { return ofSub(e.As<TradeRecord>().account); });
    ASSERT_FALSE(trades.empty());
    const TradeRecord& trade = trades.back().As<TradeRecord>();
    EXPECT_EQ(trade.orderNumber, bought);
    EXPECT_EQ(trade.volume, 1);
    EXPECT_LE(trade.price, rb->upperLimit);
    EXPECT_NE(trade.tradeId[0], '\0');
    EventQueue::Release(trades);

    // A buy at the lower limit queues until it is cancelled.
    int queued = 0;
    ASSERT_EQ(session->InsertOrder(1000023, "rb2510", "SHFE", rb->lowerLimit, 1, '0', '0', '1', '2',
                                   &queued, text),
              0);
    std::vector<Event> waiting = events.TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const Event& e) {
        return ofSub(e.As<OrderRecord>().account) && e.As<OrderRecord>().orderNumber == queued &&
               e.As<OrderRecord>().orderStatus == '3';
    });
    ASSERT_FALSE(waiting.empty());
    const OrderRecord order = waiting.back().As<OrderRecord>();
    EventQueue::Release(waiting);
    ASSERT_EQ(session->CancelOrder(order), 0);
    std::vector<Event> cancelled = events.TakeUntil(BRIDGE_EV_ORDER_RETURN, [&](const Event& e) {
        return e.As<OrderRecord>().orderNumber == queued && e.As<OrderRecord>().orderStatus == '5';
    });
    ASSERT_FALSE(cancelled.empty());
    EventQueue::Release(cancelled);
    // Cancelling it again is refused by the service: kind 7 names the order.
    ASSERT_EQ(session->CancelOrder(order), 0);
    Event refusal;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_CANCEL_REJECTED, &refusal));
    EXPECT_EQ(refusal.As<CancelRejectEvent>().orderNumber, queued);
    EXPECT_STRNE(refusal.As<CancelRejectEvent>().text, "");
    EventQueue::Release(refusal);

    // A correction is booked as a virtual trade.
    ASSERT_EQ(session->PatchPosition(1000023, "rb2510", 3050, 2, '1', '0', '1', 0, 0), 0);
    std::vector<Event> patched = events.TakeUntil(BRIDGE_EV_TRADE_RETURN, [](const Event& e) {
        return std::strcmp(e.As<TradeRecord>().instrument, "rb2510") == 0 &&
               e.As<TradeRecord>().direction == '1' && e.As<TradeRecord>().volume == 2;
    });
    ASSERT_FALSE(patched.empty());
    EXPECT_DOUBLE_EQ(patched.back().As<TradeRecord>().price, 3050.0);
    EventQueue::Release(patched);
}

TEST_F(DeskSession, SettlementStatementIsOneFileWithItsDate) {
    LogIn();
    ASSERT_EQ(
        session->QuerySettlement(1000023, "1000023", tradingDay.c_str(), BRIDGE_STATEMENT_DAILY),
        0);
    Event statement;
    ASSERT_TRUE(events.TakeOne(BRIDGE_EV_SETTLEMENT, &statement));
    ASSERT_EQ(statement.channel, 0) << statement.As<SettlementEvent>().text;
    const std::string text = ReadFile(statement.As<SettlementEvent>().text);
    std::remove(statement.As<SettlementEvent>().text);
    EXPECT_EQ(statement.As<SettlementEvent>().accountId, 1000023);
    EventQueue::Release(statement);
    // "日期：" then the date; the account number appears too.
    EXPECT_NE(text.find("\xc8\xd5\xc6\xda\xa3\xba" + tradingDay), std::string::npos) << text;
    EXPECT_NE(text.find("1000023"), std::string::npos);
    EXPECT_GT(text.size(), 500u);  // more than one piece
}

}  // namespace
}  // namespace bridgetest
