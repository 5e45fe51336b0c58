// The rate completion at the end of the load and the rates a main account's
// copies of its sub-accounts' records need, against a scripted bridge table.
#include "LoadChainDesk.h"

using namespace load_chain_desk;

TEST_F(LoadChainTest, RateAnswersOfZerosAreNotAskedAgain) {
    MakeKernel();
    // Hedge '3' has no margin rates in the contract answers; the desk answers
    // hedge '1' for whatever is asked, so hedge '3' stays empty.
    desk->desk[1].positions[0].hedge = '3';
    Login();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(1u, Queries("QueryMarginRate").size());
    EXPECT_EQ("QueryMarginRate 1002 S1002 1 m2501 3", Queries("QueryMarginRate")[0]);
}

// A combination order freezes, and its trades are charged, by its legs' rates:
// those are what the rate completion asks for.
TEST_F(LoadChainTest, RateCompletionAsksTheLegsOfACombinationOrder) {
    MakeKernel();
    DeskAccount& b = desk->desk[1];
    b.positions.clear();
    b.orders = {Order(b, 7, "SP m2409&m2501", "  5")};
    Login();
    ASSERT_TRUE(Loaded());
    const std::vector<std::string> asked = Queries("QueryCommissionRate");
    for (const char* leg : {"m2409", "m2501"}) {
        EXPECT_NE(asked.end(), std::find(asked.begin(), asked.end(),
                                         std::string("QueryCommissionRate 1002 S1002 1 ") + leg))
            << leg;
    }
    for (const std::string& query : asked) {
        EXPECT_EQ(std::string::npos, query.find("SP ")) << query;
    }
}

// A main account's records are charged by its own contract table, which the
// contract answer leaves without commission rates: the rate completion asks
// them after the sub-accounts', or the first copy of a sub-account's trade
// would recompute the main account's commission as nothing.
TEST_F(LoadChainTest, RateCompletionAsksTheMainAccountsRatesToo) {
    MakeKernel();
    DeskAccount& m = desk->desk[2];
    m.orders.clear();
    m.trades = {Trade(m, 0, "m2409", "  91"), Trade(m, 0, "SR405", "  92")};
    m.trades[0].price = 3000;
    m.trades[1].price = 5000;
    m.trades[1].hedge = '3';  // no margin rates of hedge '3' in the contract answer: asked
    Login();
    ASSERT_TRUE(Loaded()) << Failure().size();
    std::vector<std::string> main;
    for (const std::string& q : FakeBridge().queries) {
        if (q.find("Rate 0 M1 1 ") != std::string::npos) {
            main.push_back(q);
        }
    }
    const std::vector<std::string> expected = {
        "QueryMarginRate 0 M1 1 SR405 3",
        "QueryCommissionRate 0 M1 1 SR405",
        "QueryCommissionRate 0 M1 1 m2409",
    };
    EXPECT_EQ(expected, main);
    // The main account's first query follows the sub-accounts' of the same pass.
    const std::vector<std::string>& all = FakeBridge().queries;
    const auto lastSub =
        std::find(all.begin(), all.end(), "QueryCommissionRate 1002 S1002 1 m2501");
    EXPECT_LT(lastSub, std::find(all.begin(), all.end(), expected[0]));

    // The answers are stored in the main account's table, and its trades are
    // charged by them: 3 a lot.
    const AccountNode& node = *kernel->mainAccounts[0];
    EXPECT_EQ(3, FindContract(node, "m2409")->commission.openPerLot);
    ASSERT_EQ(2, node.trades.Size());
    for (const TradeRecord& t : node.trades) {
        EXPECT_EQ(3, t.commission) << t.instrument;
    }
    EXPECT_EQ(6, node.funds.commission);
    EXPECT_EQ(900000 - 6, node.funds.equity);
}

// After the load an account meets instruments its records did not name (a
// sub-account trades something new from its own terminal, and the main
// account gets the copies): its order or trade return asks the rates its
// table lacks, once, and the answer charges the trades that came before it.
TEST_F(LoadChainTest, ReturnOfANewInstrumentAsksItsRates) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    FakeBridge().queries.clear();
    desk->Restart();
    const DeskAccount& m = desk->desk[2];
    const DeskAccount& a = desk->desk[0];
    OrderRecord order = Order(m, 40, "m2501", "  40");
    order.orderStatus = '1';
    TradeRecord trade = Trade(m, 40, "m2501", "  401");
    trade.price = 3000;

    // The sub-account's order and trade ask its missing commission rate (the
    // contract answer brought the margin rates), once; so do the main
    // account's copies.
    TradeRecord own = Trade(a, 41, "m2501", "  401");
    own.price = 3000;
    desk->Send(BRIDGE_EV_ORDER_RETURN, Order(a, 41, "m2501", "  41"));
    desk->Send(BRIDGE_EV_TRADE_RETURN, own);
    desk->Send(BRIDGE_EV_ORDER_RETURN, order);
    desk->Send(BRIDGE_EV_TRADE_RETURN, trade);
    const std::vector<std::string> asked = {"QueryCommissionRate 1001 S1001 0 m2501",
                                            "QueryCommissionRate 0 M1 0 m2501"};
    EXPECT_EQ(asked, FakeBridge().queries);
    for (const AccountNode* node : {kernel->subAccounts[0], kernel->mainAccounts[0]}) {
        SCOPED_TRACE(node->code);
        const TradeRecord* charged = nullptr;
        for (const TradeRecord& t : node->trades) {
            if (std::strcmp(t.tradeId, "  401") == 0) {
                charged = &t;
            }
        }
        ASSERT_NE(nullptr, charged);
        EXPECT_EQ(0, charged->commission);  // charged before the rate came
    }
    const double subCommissionBefore = kernel->subAccounts[0]->funds.commission;
    desk->AnswerAll();
    EXPECT_EQ(asked, FakeBridge().queries);  // nothing more
    for (const AccountNode* node : {kernel->subAccounts[0], kernel->mainAccounts[0]}) {
        SCOPED_TRACE(node->code);
        EXPECT_EQ(3, FindContract(*node, "m2501")->commission.openPerLot);
        for (const TradeRecord& t : node->trades) {
            if (std::strcmp(t.tradeId, "  401") == 0) {
                EXPECT_EQ(3, t.commission);
            }
        }
    }
    EXPECT_EQ(3, kernel->mainAccounts[0]->funds.commission);
    EXPECT_EQ(subCommissionBefore + 3, kernel->subAccounts[0]->funds.commission);
    EXPECT_TRUE(Texts(1).empty());
    EXPECT_TRUE(sink.boxes.empty());
}

// Rate answers of the load's completion come back while later passes find
// nothing new to ask: the load ends with the last answer, when every record is
// charged, not with the first pass that asks nothing.
TEST_F(LoadChainTest, LoadCompletesAfterTheLastRateAnswer) {
    MakeKernel();
    desk->Investor(dir.File("investor.tmp"));
    int answers = 0;
    while (desk->AnswerOne()) {
        ASSERT_LT(++answers, 200);
        if (Loaded()) {
            EXPECT_EQ(0u, desk->Unanswered()) << "after " << FakeBridge().queries[answers - 1];
        }
    }
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(1u, sink.WithCode(7).size());
}

// The service's funds of a main account carry the close profits of the day's
// earlier closes; a main account adds its details' close profits to its funds
// at each close, so the loaded details' are cleared (a sub-account's funds are
// the sum of its details' and keep them).
TEST_F(LoadChainTest, MainAccountDetailsCloseProfitsAreInItsFunds) {
    MakeKernel();
    for (DeskAccount* account : {&desk->desk[0], &desk->desk[2]}) {
        PositionDetailRecord closed = Detail(*account, "m2409", 20240131);
        closed.volume = 0;
        closed.closedVolume = 1;
        closed.closeProfitByDate = 220;
        closed.closeProfitByTrade = 230;
        account->details.push_back(closed);
    }
    Login();
    ASSERT_TRUE(Loaded());
    for (const AccountNode* account : {kernel->subAccounts[0], kernel->mainAccounts[0]}) {
        SCOPED_TRACE(account->code);
        const double kept = account->id != 0 ? 220 : 0;
        bool found = false;
        for (const PositionDetailRecord& d : account->details) {
            if (std::strcmp(d.instrument, "m2409") == 0) {
                found = true;
                EXPECT_EQ(kept, d.closeProfitByDate);
                EXPECT_EQ(account->id != 0 ? 230 : 0, d.closeProfitByTrade);
            }
        }
        EXPECT_TRUE(found);
    }
}
