// The load after login against a scripted bridge table: every step's queries,
// progress and failure texts, what the accounts hold and that every record
// went back to the bridge.
#include "LoadChainDesk.h"
#include "kernel/LiveEvents.h"

using namespace load_chain_desk;

TEST_F(LoadChainTest, SmallDeskLoadsEveryStepInOrder) {
    MakeKernel();
    // cu2405's details (one lot of today, one of yesterday) cover its position.
    desk->desk[0].details[0].openPrice = 3000;
    desk->desk[0].details[1].openPrice = 2990;
    desk->quotes[0].preSettlement = 3020500;  // 3020.5
    Login();
    ASSERT_TRUE(Loaded()) << Failure().size();
    EXPECT_TRUE(Texts(1).empty());
    EXPECT_EQ(1, kernel->loaded);
    EXPECT_EQ(1, kernel->loadPhase);

    const std::vector<std::string> expectedQueries = {
        "QueryGroups",
        "QueryGroupAccounts",
        "QueryMainAccounts",
        "QueryContract 1001 S1001",
        "QueryContract 1002 S1002",
        "QueryContract 0 M1",
        "QueryQuote",
        "QueryOrder 1001 S1001 1",
        "QueryOrder 1002 S1002 1",
        "QueryOrder 0 M1 1",
        "QueryTrade 1001 S1001 1",
        "QueryTrade 1002 S1002 1",
        "QueryTrade 0 M1 1",
        "QueryInvestorPosition 1001 S1001 1",
        "QueryInvestorPosition 1002 S1002 1",
        "QueryInvestorPosition 0 M1 1",
        "QueryInvestorPositionDetail 1001 S1001",
        "QueryInvestorPositionDetail 1002 S1002",
        "QueryInvestorPositionDetail 0 M1",
        "QueryCombinePositionDetail 1001 S1001",
        "QueryCombinePositionDetail 1002 S1002",
        "QueryCombinePositionDetail 0 M1",
        "QueryTradingAccount 1001 S1001 0 20240131",
        "QueryTradingAccount 1002 S1002 1 20240131",
        "QueryTradingAccount 0 M1 1 20240131",
        "QueryTradingParams",
        // Rate completion: each account's first missing rate, from the end
        // of its lists, the main account after the sub-accounts; commission
        // is missing everywhere.
        "QueryCommissionRate 1001 S1001 1 cu2405",
        "QueryCommissionRate 1002 S1002 1 m2501",
        "QueryCommissionRate 0 M1 1 cu2405",
        // The first answer's pass: 1001 next lacks m2409, 1002 nothing more.
        "QueryCommissionRate 1001 S1001 1 m2409",
        // 1002 lacking nothing does not end the pass: 1001's last missing rate.
        "QueryCommissionRate 1001 S1001 1 SR405",
    };
    EXPECT_EQ(expectedQueries, FakeBridge().queries);

    std::vector<std::string> progress = Texts(0);
    std::vector<std::string> expectedStart = {G(L"正在查询组结构..."), G(L"正在查询组内账号..."),
                                              G(L"正在查询主账号..."), G(L"查询合约费率..."),
                                              G(L"查询合约费率(SR405)...1")};
    ASSERT_GE(progress.size(), expectedStart.size());
    EXPECT_EQ(expectedStart, std::vector<std::string>(progress.begin(), progress.begin() + 5));
    auto has = [&](const std::wstring& text) {
        const std::string gbk = G(text.c_str());
        for (const std::string& p : progress) {
            if (p == gbk) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(has(L"查询合约费率(zz999)...6"));
    EXPECT_TRUE(has(L"更新合约行情..."));
    EXPECT_TRUE(has(L"更新合约行情...cu2405"));
    EXPECT_TRUE(has(L"正在查询当日委托(1001)...2"));
    EXPECT_TRUE(has(L"正在查询当日委托(0)...1"));
    EXPECT_TRUE(has(L"正在查询当日成交(1001)...1"));
    EXPECT_TRUE(has(L"正在查询持仓明细(1001)...2"));
    EXPECT_TRUE(has(L"正在查询交易参数..."));
    EXPECT_TRUE(has(L"正在查询手续费率(1001) cu2405..."));
    EXPECT_TRUE(has(L"正在查询手续费率(1002) m2501..."));
    EXPECT_TRUE(has(L"正在查询手续费率(0) cu2405..."));
    // KernelNotify 7 is the last word of the load, posted; rate answers still on
    // their way when it completed only bring the funds they change (15).
    auto complete = std::find(sink.notifies.begin(), sink.notifies.end(), Notify{true, 7, 0, 0});
    ASSERT_NE(sink.notifies.end(), complete);
    for (auto after = complete + 1; after != sink.notifies.end(); ++after) {
        EXPECT_EQ(kNotifySubAccount, after->code);
    }

    // Accounts, groups, names.
    ASSERT_EQ(2, kernel->subAccounts.Size());
    ASSERT_EQ(1, kernel->mainAccounts.Size());
    AccountNode& a = *kernel->subAccounts[0];
    AccountNode& b = *kernel->subAccounts[1];
    AccountNode& m = *kernel->mainAccounts[0];
    EXPECT_EQ(1, b.index);
    EXPECT_EQ(G(L"一组"), a.groupName);
    EXPECT_STREQ("", b.groupName);  // group G2 is not in the list
    EXPECT_EQ(G(L"主账号一"), m.name);
    EXPECT_STREQ("M1", a.mainCode);

    // Contract table: sorted, products, legs, index.
    ASSERT_EQ(6, a.contractCount);
    const char* order[] = {"cu2405", "m2409", "m2501", "SR405", "zz999", "SP m2409&m2501"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(order[i], a.contracts[i].instrument) << i;
    }
    const ContractRecord& spread = a.contracts[5];
    EXPECT_STREQ("m2409", spread.leg1);
    EXPECT_STREQ("m2501", spread.leg2);
    EXPECT_EQ(&a.contracts[1], spread.leg1Contract.contract);
    EXPECT_EQ(&a.contracts[2], spread.leg2Contract.contract);
    ASSERT_EQ(5, a.products.Size());  // 铜, 豆粕 (two contracts), 白糖, 未知, 豆粕组合
    EXPECT_EQ(1, a.products[1].firstIndex);
    EXPECT_EQ(2, a.products[1].lastIndex);
    EXPECT_EQ(&a.contracts[3], FindContract(a, "sr405"));
    // The quote went to the first sub-account's table, its average filled in.
    EXPECT_EQ(70000000, a.contracts[0].quote.last);
    EXPECT_EQ(70000000, a.contracts[0].quote.average);  // 7e6 / 10 lots / multiple 10
    EXPECT_EQ(0, m.contracts[0].quote.last);
    // Rates: the commission answers are stored where they were asked.
    EXPECT_EQ(3, a.contracts[0].commission.openPerLot);
    EXPECT_EQ(3, b.contracts[2].commission.openPerLot);
    EXPECT_EQ(3, m.contracts[0].commission.openPerLot);
    EXPECT_EQ(0, m.contracts[2].commission.openPerLot);  // the main account holds no m2501

    // Orders sorted, the trade's spelling and order system number, positions
    // sorted with the bridge's values (the exact averages of the details
    // where they cover the position: the answer carries them to three
    // places), details sorted, funds replaced.
    ASSERT_EQ(2, a.orders.Size());
    EXPECT_EQ(3, a.orders[0].orderNumber);
    EXPECT_EQ(5, a.orders[1].orderNumber);
    ASSERT_EQ(1, a.trades.Size());
    EXPECT_STREQ("m2409", a.trades[0].instrument);
    EXPECT_STREQ("  8", a.trades[0].orderSysId);
    ASSERT_EQ(2, a.positions.Size());
    EXPECT_STREQ("SR405", a.positions[0].instrument);
    EXPECT_STREQ("cu2405", a.positions[1].instrument);
    EXPECT_EQ(3000.5, a.positions[0].openAverage);  // no details: the answer's
    EXPECT_EQ(3010.25, a.positions[0].holdingAverage);
    EXPECT_EQ(2995, a.positions[1].openAverage);        // (3000 + 2990) / 2
    EXPECT_EQ(3010.25, a.positions[1].holdingAverage);  // today's 3000, yesterday's at 3020.5
    ASSERT_EQ(2, a.details.Size());
    EXPECT_EQ(20240130, a.details[0].openDate);
    EXPECT_EQ(100000, a.funds.previousEquity);
    EXPECT_EQ(900000, m.funds.previousEquity);
    EXPECT_EQ(1, m.orders.Size());
    EXPECT_EQ('1', kernel->tradingParams[0]);
    EXPECT_EQ('3', kernel->tradingParams[1]);

    // Every record went back to the bridge, every temporary file is gone, the
    // contract cache files stay.
    for (void* record : desk->Records()) {
        EXPECT_NE(FakeBridge().freed.end(),
                  std::find(FakeBridge().freed.begin(), FakeBridge().freed.end(), record));
    }
    EXPECT_FALSE(FileExists(dir.File("investor.tmp")));
    kernel->TempFiles().Drain();  // the funds files are deleted off the kernel's thread
    for (const char* funds : {"funds.tmp.1001S1001", "funds.tmp.1002S1002", "funds.tmp.0M1"}) {
        EXPECT_FALSE(FileExists(dir.File(funds))) << funds;
    }
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract01001.dat")));
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract1M1.dat")));
    for (AccountNode* node : {&a, &b, &m}) {
        EXPECT_TRUE(node->orders.MarkersIntact() && node->trades.MarkersIntact() &&
                    node->positions.MarkersIntact() && node->details.MarkersIntact() &&
                    node->products.MarkersIntact());
    }
}

TEST_F(LoadChainTest, EachQueryErrorNumberEndsTheLoadWithItsText) {
    struct Case {
        const char* query;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"QueryGroups", L"查询组结构失败 (-7) "},
        {"QueryGroupAccounts", L"查询组内账号失败 (-7) "},
        {"QueryMainAccounts", L"查询主账号失败 (-7) "},
        {"QueryContract", L"查询合约失败 (-7) "},
        {"QueryQuote", L"查询行情失败 (-7) "},
        {"QueryOrder", L"查询当日委托失败 (-7) "},
        {"QueryTrade", L"查询当日成交失败 (-7) "},
        {"QueryInvestorPosition", L"查询持仓失败 (-7) "},
        {"QueryInvestorPositionDetail", L"查询持仓明细失败 (-7) "},
        {"QueryCombinePositionDetail", L"查询组合持仓明细失败 (-7) "},
        {"QueryTradingAccount", L"查资金失败 (-7) "},
        {"QueryTradingParams", L"查交易参数失败 (-7) "},
        {"QueryCommissionRate", L"查手续费率失败 (-7) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;
        FakeBridge().results[c.query] = -7;
        kernel.reset();
        MakeKernel();
        Login();
        EXPECT_EQ(std::vector<std::string>{G(c.text)}, Texts(1));
        EXPECT_FALSE(Loaded());
        EXPECT_EQ(0, kernel->loaded);
        // Nothing is asked after the refused query.
        ASSERT_FALSE(FakeBridge().queries.empty());
        EXPECT_EQ(0u, FakeBridge().queries.back().rfind(c.query, 0));
    }
}

TEST_F(LoadChainTest, EachFailureEventEndsTheLoadWithItsTextOrTheMemoryText) {
    struct Case {
        const char* query;  // the failure comes instead of this query's answer
        int kind;
        const wchar_t* memoryText;
    };
    const Case cases[] = {
        {"QueryGroups", 41, L"查询组结构失败，系统内存不足"},
        {"QueryGroupAccounts", 42, L"查询组内账号失败，系统内存不足"},
        {"QueryMainAccounts", 43, L"查询主账号失败，系统内存不足"},
        {"QueryContract", 8, L"查询合约失败，系统内存不足"},
        {"QueryQuote", 31, L"查询行情失败，系统内存不足"},
        {"QueryOrder", 13, L"查询当日委托失败，系统内存不足。"},
        {"QueryTrade", 12, L"查询当日成交失败，系统内存不足。"},
        {"QueryInvestorPosition", 11, L"查询持仓失败，系统内存不足。"},
        {"QueryInvestorPositionDetail", 17, L"查询持仓明细失败，系统内存不足。"},
        {"QueryCombinePositionDetail", 18, L"查询组合持仓明细失败，系统内存不足。"},
        {"QueryTradingAccount", 10, L"查资金失败，系统内存不足。"},
        {"QueryTradingParams", 34, L"查交易参数失败，系统内存不足。"},
        {"QueryCommissionRate", 33, L"查手续费率失败，系统内存不足。"},
    };
    for (const Case& c : cases) {
        for (bool withText : {true, false}) {
            SCOPED_TRACE(std::string(c.query) + (withText ? " text" : " null"));
            api = MakeFakeBridgeApi();
            FakeBridge().investorId = "8001";
            FakeBridge().queryResult = 0;
            kernel.reset();
            MakeKernel();
            desk->Investor(dir.File("investor.tmp"));
            desk->AnswerAll(c.query);
            ASSERT_FALSE(Loaded());
            const std::string refusal = G(L"服务器拒绝");
            desk->Failure(c.kind, withText ? refusal.c_str() : nullptr);
            const std::string expected = withText ? refusal : G(c.memoryText);
            EXPECT_EQ(std::vector<std::string>{expected}, Texts(1));
            const std::size_t asked = FakeBridge().queries.size();
            desk->AnswerAll();  // the answers that still come change nothing
            EXPECT_FALSE(Loaded());
            EXPECT_EQ(asked, FakeBridge().queries.size());
            EXPECT_EQ(1u, Texts(1).size());
        }
    }
}

TEST_F(LoadChainTest, SeveralAccountsAreAskedAheadOfTheirAnswers) {
    MakeKernel();
    // Twenty sub-accounts, each holding one order numbered as the account.
    desk->accounts.clear();
    desk->desk.clear();
    for (int id = 2001; id <= 2020; ++id) {
        const std::string code = "S" + std::to_string(id);
        desk->accounts.push_back(Account(id, G(L"甲"), "G1", code.c_str(), ""));
        DeskAccount account{id, code, {}, {}, {}, {}, 1000.0 * id};
        account.orders = {Order(account, id, "cu2405", "  1")};
        desk->desk.push_back(account);
    }
    desk->Investor(dir.File("investor.tmp"));
    desk->AnswerAll("QueryOrder");
    // Before the first order answer, the first accounts are all asked, in order.
    const std::vector<std::string> ahead = Queries("QueryOrder");
    ASSERT_EQ(static_cast<std::size_t>(LoadChain::kQueriesInFlight), ahead.size());
    for (std::size_t i = 0; i < ahead.size(); ++i) {
        EXPECT_EQ(0u, ahead[i].rfind("QueryOrder " + std::to_string(2001 + i) + " ", 0))
            << ahead[i];
    }
    desk->AnswerAll();
    ASSERT_TRUE(Loaded()) << Failure().size();
    // Every account asked once per step, and every answer stored where it belongs.
    for (const char* step : {"QueryContract", "QueryOrder", "QueryTrade", "QueryInvestorPosition",
                             "QueryInvestorPositionDetail", "QueryTradingAccount"}) {
        EXPECT_EQ(20u, Queries(step).size()) << step;
    }
    ASSERT_EQ(20, kernel->subAccounts.Size());
    for (const AccountNode* node : kernel->subAccounts) {
        ASSERT_EQ(1, node->orders.Size()) << node->id;
        EXPECT_EQ(node->id, node->orders[0].orderNumber);
        EXPECT_EQ(1000.0 * node->id, node->funds.previousEquity);
        EXPECT_EQ(6, node->contractCount);
    }
}

TEST_F(LoadChainTest, InvestorFailureAndMissingRecord) {
    MakeKernel();
    desk->Failure(BRIDGE_EV_INVESTOR, G(L"密码错误").c_str());
    desk->Event(BRIDGE_EV_INVESTOR, 0, nullptr);
    EXPECT_EQ((std::vector<std::string>{G(L"查询账号信息失败。"), G(L"查询账号信息失败。")}),
              Texts(1));
    EXPECT_TRUE(FakeBridge().queries.empty());
}

TEST_F(LoadChainTest, AdministratorWithMainAccountsOnly) {
    MakeKernel();
    desk->accounts = {Account(0, "M1", "G1", "M1", "")};
    Login();
    EXPECT_EQ(std::vector<std::string>{G(L"该管理员没有可管理的子账号")}, Texts(1));
    EXPECT_EQ((std::vector<std::string>{"QueryGroups", "QueryGroupAccounts"}),
              FakeBridge().queries);
    EXPECT_FALSE(Loaded());
}

TEST_F(LoadChainTest, ContractCacheFileOneByteShortIsDeletedAndFailsTheLoad) {
    MakeKernel();
    desk->shortCacheAccount = "1002";
    Login();
    EXPECT_EQ(std::vector<std::string>{G(L"读取临时文件失败")}, Texts(1));
    EXPECT_TRUE(FileExists(dir.File("8001\\Contract01001.dat")));
    EXPECT_FALSE(FileExists(dir.File("8001\\Contract01002.dat")));
    // The load stopped in the contract step: nothing after it was asked.
    const std::vector<std::string>& queries = FakeBridge().queries;
    EXPECT_NE(queries.end(), std::find(queries.begin(), queries.end(), "QueryContract 1002 S1002"));
    EXPECT_EQ("QueryContract", queries.back().substr(0, 13));
    EXPECT_EQ(0, kernel->subAccounts[1]->contractCount);
}

TEST_F(LoadChainTest, ContractCacheFileHoldsTheDateAndTheRecordsInArrivalOrder) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    std::unique_ptr<ContractRecord[]> table;
    const std::string path = dir.File("8001\\Contract01001.dat");
    ASSERT_EQ(ContractCacheRead::Read, ReadContractCache(path, 6, 20240131, &table));
    EXPECT_STREQ("SR405", table[0].instrument);
    EXPECT_STREQ("zz999", table[5].instrument);
    EXPECT_EQ(0, table[0].priceDecimals);
    EXPECT_EQ(ContractCacheRead::Unreadable, ReadContractCache(path, 6, 20240130, &table));
    EXPECT_EQ(ContractCacheRead::Unreadable, ReadContractCache(path, 7, 20240131, &table));
    EXPECT_FALSE(FileExists(path));  // the wrong length deletes it
}

TEST_F(LoadChainTest, AccountWithoutContracts) {
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    // A second login whose first account answers no contract.
    FakeBridge().queries.clear();
    sink.Clear();
    desk = std::make_unique<ScriptedDesk>(kernel->window);
    desk->groups = {};
    desk->accounts = {Account(1001, G(L"甲"), "G1", "S1001", "M1")};
    desk->Investor(dir.File("investor.tmp"));
    desk->AnswerAll("QueryContract");
    ContractEvent end = {};
    SetText(end.accountKey, "1001");
    end.accountKind = '0';
    desk->Send(BRIDGE_EV_CONTRACT, end);
    EXPECT_EQ(std::vector<std::string>{G(L"没有可以交易的合约。")}, Texts(1));
}

TEST_F(LoadChainTest, RecordOfAnUnknownAccountIsReported) {
    struct Case {
        const char* query;
        int kind;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"QueryOrder", BRIDGE_EV_ORDER, L"收到错误的当日委托数据"},
        {"QueryTrade", BRIDGE_EV_TRADE, L"收到错误的当日成交数据"},
        {"QueryInvestorPosition", BRIDGE_EV_POSITION, L"收到错误的持仓数据"},
        {"QueryInvestorPositionDetail", BRIDGE_EV_DETAIL, L"收到错误的持仓明细数据"},
        {"QueryCombinePositionDetail", BRIDGE_EV_COMBINED_DETAIL, L"收到错误的组合持仓明细数据"},
    };
    // Sub-account 4242 and main account "1" are not on the desk; the record
    // is the size of the largest of the records.
    for (const Case& c : cases) {
        for (const AccountHeader& header : {Header(4242, ""), Header(0, "1")}) {
            SCOPED_TRACE(std::string(c.query) + " " + header.key);
            api = MakeFakeBridgeApi();
            FakeBridge().investorId = "8001";
            FakeBridge().queryResult = 0;
            kernel.reset();
            MakeKernel();
            desk->Investor(dir.File("investor.tmp"));
            desk->AnswerAll(c.query);
            char record[sizeof(OrderRecord)] = {};
            std::memcpy(record, &header, sizeof header);
            desk->Event(c.kind, 0, desk->Copy(record, sizeof record));
            EXPECT_EQ(std::vector<std::string>{G(c.text)}, Texts(1));
        }
    }
}

TEST_F(LoadChainTest, WithoutQuoteQueryTheKernelEndsTheQuoteStepItself) {
    api.QueryQuote = nullptr;
    api.QueryTradingParams = nullptr;
    WriteTextFile(dir.File("param.ini"), "[Param]\r\nTrading=2,1,0\r\n");
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded()) << Texts(1).size();
    EXPECT_TRUE(Queries("QueryQuote").empty());
    EXPECT_TRUE(Queries("QueryTradingParams").empty());
    EXPECT_TRUE(Queries("QueryCommissionRate").empty());
    // The load ends right after the last funds answer.
    EXPECT_EQ("QueryTradingAccount 0 M1 1 20240131", FakeBridge().queries.back());
    EXPECT_EQ('2', kernel->tradingParams[0]);
    EXPECT_EQ('1', kernel->tradingParams[1]);
    EXPECT_EQ('0', kernel->tradingParams[2]);
    EXPECT_EQ(0, kernel->subAccounts[0]->contracts[0].quote.last);
}

TEST_F(LoadChainTest, WithoutTradingParamsQueryTheDefaultCodesApply) {
    api.QueryTradingParams = nullptr;
    MakeKernel();
    Login();
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(0, std::memcmp("420", kernel->tradingParams, 3));
}

TEST_F(LoadChainTest, TradingCodesFromParamIniReachTheComputations) {
    struct Case {
        const char* paramIni;
        const char* codes;
    };
    // An empty file gives the built-in default.
    const Case cases[] = {{"[Param]\r\nTrading=2,3,1\r\n", "231"}, {"", "420"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        FakeBridge().queryResult = 0;
        api.QueryTradingParams = nullptr;
        WriteTextFile(dir.File("param.ini"), c.paramIni);
        kernel.reset();
        MakeKernel();
        sink.Clear();
        Login();
        ASSERT_TRUE(Loaded());
        const TradingParams& params = kernel->Live().Context().params;
        EXPECT_EQ(c.codes[0], params.marginPriceBasis);
        EXPECT_EQ(c.codes[1], params.floatingProfitRule);
        EXPECT_EQ(c.codes[2], params.closeProfitRule);
        // As after the bridge's answer, every account's funds are shown again (value 1).
        int shown = 0;
        for (const int code : {kNotifySubAccount, kNotifyMainAccount}) {
            for (const Notify& n : sink.WithCode(code))
                shown += n.data == 1 ? 1 : 0;
        }
        EXPECT_EQ(3, shown);
    }
}
