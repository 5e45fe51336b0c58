// Conversion of the library's CTP records into the bridge records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "BridgeRecords.h"
#include "Text.h"
#include "api/ParamFile.h"

namespace tradebridge {
namespace {

// Copies text into a fixed char field, cutting it to N - 1 characters and always ending it with a
// null: "abcdef" into char[4] gives "abc".
template <size_t N>
void Set(char (&field)[N], const char* text) {
    const size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

// The daily kind takes an eight-digit day, spaces trimmed, or an empty text for the latest
// statement; the monthly kind takes six digits or cuts an eight-digit day to its month; kinds 2
// and -1 fail.
TEST(StatementDay, TheKindDecidesTheFormOfTheDay) {
    struct Case {
        const char* text;
        int kind;
        bool valid;
        const char* day;
    } cases[] = {
        {"20250612", BRIDGE_STATEMENT_DAILY, true, "20250612"},
        {" 20250612 ", BRIDGE_STATEMENT_DAILY, true, "20250612"},
        {"", BRIDGE_STATEMENT_DAILY, true, ""},  // the latest statement
        {"202506", BRIDGE_STATEMENT_DAILY, false, ""},
        {"2025061", BRIDGE_STATEMENT_DAILY, false, ""},
        {"2025-06-12", BRIDGE_STATEMENT_DAILY, false, ""},
        {"202506", BRIDGE_STATEMENT_MONTHLY, true, "202506"},
        {"20250612", BRIDGE_STATEMENT_MONTHLY, true, "202506"},  // a day names its month
        {"", BRIDGE_STATEMENT_MONTHLY, false, ""},
        {"2025", BRIDGE_STATEMENT_MONTHLY, false, ""},
        {"2025ab", BRIDGE_STATEMENT_MONTHLY, false, ""},
        {"202506", 2, false, ""},
        {"20250612", -1, false, ""},
    };
    for (const Case& c : cases) {
        // Seeded so that a valid case has to write the day; failing cases are not checked for
        // leaving it alone.
        std::string day = "unchanged";
        EXPECT_EQ(StatementDay(c.text, c.kind, &day), c.valid) << c.text << " " << c.kind;
        if (c.valid) {
            EXPECT_EQ(day, c.day) << c.text << " " << c.kind;
        }
    }
}

// A positive number makes a sub-account reference (flag '0') keyed by its digits; number 0 with a
// code makes a main-account reference (flag '1') keyed by the trimmed code.
TEST(AccountRef, SubAccountsByNumberMainAccountsByCode) {
    AccountRef ref;
    ASSERT_TRUE(MakeAccountRef(1000023, "1000023", &ref));
    EXPECT_EQ(ref.flag, '0');
    EXPECT_EQ(ref.investorId, "1000023");
    EXPECT_EQ(ref.header.kind, '0');
    EXPECT_STREQ(ref.header.key, "1000023");
    // Without a code the number is the investor.
    ASSERT_TRUE(MakeAccountRef(42, nullptr, &ref));
    EXPECT_EQ(ref.investorId, "42");
    ASSERT_TRUE(MakeAccountRef(0, " M001 ", &ref));
    EXPECT_EQ(ref.flag, '1');
    EXPECT_EQ(ref.investorId, "M001");
    EXPECT_EQ(ref.header.kind, '1');
    EXPECT_STREQ(ref.header.key, "M001");
    // A main account without a code names nothing; a code too long would be cut.
    EXPECT_FALSE(MakeAccountRef(0, "", &ref));
    // A negative number without a code is refused as well.
    EXPECT_FALSE(MakeAccountRef(-5, nullptr, &ref));
    EXPECT_FALSE(MakeAccountRef(0, "M0123456789012", &ref));
}

// A positive numeric reference wins, leading spaces allowed; an empty, non-numeric, zero or too
// large reference falls back to the broker sequence, here 17.
TEST(OrderNumber, ReferenceWhenNumericElseBrokerSequence) {
    EXPECT_EQ(OrderNumberOf("5000001", 17), 5000001);
    EXPECT_EQ(OrderNumberOf("  12", 17), 12);
    EXPECT_EQ(OrderNumberOf("", 17), 17);
    EXPECT_EQ(OrderNumberOf("A1", 17), 17);
    EXPECT_EQ(OrderNumberOf("0", 17), 17);
    EXPECT_EQ(OrderNumberOf("99999999999", 17), 17);
}

TEST(OrderRecord, CarriesEveryFieldTheKernelReads) {
    CThostFtdcOrderField order;
    // Zeroing the library record leaves every field not set below empty or 0.
    std::memset(&order, 0, sizeof order);
    order.AccountFlag = '1';
    Set(order.InvestorID, "M001");
    Set(order.ExchangeID, "CZCE");
    Set(order.InstrumentID, "SR509");
    Set(order.OrderRef, "123");
    order.Direction = '1';
    order.CombOffsetFlag[0] = '3';
    order.CombHedgeFlag[0] = '2';
    order.OrderSubmitStatus = '3';
    order.OrderStatus = '5';
    order.OrderPriceType = '1';
    Set(order.InsertTime, "09:01:02");
    Set(order.UpdateTime, "09:01:03");
    Set(order.CancelTime, "09:05:00");
    Set(order.OrderSysID, "  77");
    Set(order.StatusMsg, "\xd2\xd1\xb3\xb7\xb5\xa5");  // 已撤单
    order.VolumeTotalOriginal = 5;
    order.VolumeTraded = 2;
    order.FrontID = 4;
    order.SessionID = -9;
    order.LimitPrice = 5700;
    order.BrokerOrderSeq = 88;
    OrderRecord record;
    // With every byte at 0x5a, a field the conversion skipped would hold stray bytes and fail its
    // check.
    std::memset(&record, 0x5a, sizeof record);  // every byte is written
    ToOrderRecord(order, &record);
    EXPECT_EQ(record.account.kind, '1');
    EXPECT_STREQ(record.account.key, "M001");
    EXPECT_STREQ(record.exchange, "CZCE");
    EXPECT_STREQ(record.instrument, "SR509");
    // The status text is copied byte for byte, with no change of encoding.
    EXPECT_STREQ(record.statusMessage, "\xd2\xd1\xb3\xb7\xb5\xa5");
    EXPECT_EQ(record.direction, '1');
    EXPECT_EQ(record.offset, '3');
    EXPECT_EQ(record.hedge, '2');
    EXPECT_EQ(record.submitStatus, '3');
    EXPECT_EQ(record.orderStatus, '5');
    EXPECT_EQ(record.priceType, '1');
    EXPECT_STREQ(record.insertTime, "09:01:02");
    EXPECT_STREQ(record.updateTime, "09:05:00");  // the cancel time wins
    EXPECT_STREQ(record.orderSysId, "  77");
    EXPECT_STREQ(record.tradeId, "");
    // The order reference "123" lands in reserved2 and, being numeric, also gives orderNumber 123
    // instead of the broker sequence 88.
    EXPECT_STREQ(record.reserved2, "123");
    EXPECT_EQ(record.orderNumber, 123);
    EXPECT_EQ(record.totalVolume, 5);
    EXPECT_EQ(record.tradedVolume, 2);
    // Fields the library record does not supply stay 0.
    EXPECT_EQ(record.remainingAfterFill, 0);
    EXPECT_EQ(record.queuedTick, 0);
    // FrontID and SessionID pass through, the negative session id unchanged.
    EXPECT_EQ(record.reserved5, 4);
    EXPECT_EQ(record.reserved6, -9);
    EXPECT_DOUBLE_EQ(record.limitPrice, 5700);
    EXPECT_DOUBLE_EQ(record.averagePrice, 0);
}

TEST(OrderRecord, CodesDefaultWhenTheServiceLeavesThemOut) {
    CThostFtdcOrderField order;
    std::memset(&order, 0, sizeof order);
    Set(order.InstrumentID, "cu2508");
    OrderRecord record;
    ToOrderRecord(order, &record);
    // Code bytes left zero are replaced by defaults rather than copied as nulls.
    EXPECT_EQ(record.account.kind, '0');
    EXPECT_EQ(record.direction, '1');
    EXPECT_EQ(record.offset, '0');
    EXPECT_EQ(record.hedge, '1');
    EXPECT_EQ(record.priceType, '2');
}

TEST(TradeRecord, CarriesTheTradeAndItsOrder) {
    CThostFtdcTradeField trade;
    std::memset(&trade, 0, sizeof trade);
    trade.AccountFlag = '0';
    Set(trade.InvestorID, "1000002");
    Set(trade.InstrumentID, "m2509");
    trade.Direction = '0';
    trade.OffsetFlag = '1';
    trade.HedgeFlag = '3';
    trade.TradeType = '4';
    Set(trade.TradeTime, "10:00:01");
    Set(trade.OrderSysID, "S9");
    Set(trade.TradeID, "T9");
    Set(trade.OrderRef, "");
    trade.BrokerOrderSeq = 31;
    trade.Volume = 4;
    trade.Price = 2990.5;
    TradeRecord record;
    // 7 is passed in as the trade's sequence and comes back in record.sequence.
    ToTradeRecord(trade, 7, &record);
    EXPECT_STREQ(record.account.key, "1000002");
    EXPECT_STREQ(record.instrument, "m2509");
    EXPECT_EQ(record.direction, '0');
    EXPECT_EQ(record.offset, '1');
    EXPECT_EQ(record.hedge, '3');
    EXPECT_EQ(record.tradeType, '4');
    EXPECT_STREQ(record.tradeTime, "10:00:01");
    EXPECT_STREQ(record.orderSysId, "S9");
    EXPECT_STREQ(record.tradeId, "T9");
    EXPECT_EQ(record.orderNumber, 31);  // no numeric reference: the broker's sequence
    EXPECT_EQ(record.volume, 4);
    EXPECT_EQ(record.sequence, 7);
    EXPECT_DOUBLE_EQ(record.price, 2990.5);
}

TEST(ContractEvent, RatesInTheKernelsOrderAndTheProductName) {
    CThostFtdcContractField contract;
    std::memset(&contract, 0, sizeof contract);
    Set(contract.ExchangeID, "CFFEX");
    Set(contract.InstrumentID, "IF2506");
    Set(contract.ExchangeInstID, "IF2506");
    Set(contract.InstrumentName,
        "\xbb\xa6\xc9\xee"
        "300\xd6\xb8\xca\xfd"
        "2506");  // 沪深300指数2506
    Set(contract.ProductID, "IF");
    contract.ProductClass = '1';
    contract.MaxMarginSideAlgorithm = '1';
    contract.VolumeMultiple = 300;
    contract.PriceTick = 0.2;
    contract.DeliveryYear = 2025;
    contract.DeliveryMonth = 6;
    contract.MaxLimitOrderVolume = 20;
    contract.MaxMarketOrderVolume = 10;
    // Each cell's value shows where it came from: MarginRates[row][hedge] = 10*row + hedge + 1 and
    // RateBlockB[row][hedge] = 100*row + hedge + 1.
    for (int row = 0; row < 4; ++row) {
        for (int hedge = 0; hedge < 3; ++hedge) {
            contract.MarginRates[row][hedge] = 10 * row + hedge + 1;
            contract.RateBlockB[row][hedge] = 100 * row + hedge + 1;
        }
    }
    AccountHeader header = MakeHeader('0', "1000003");
    ContractEvent event;
    // The account header passed in becomes the event's accountKey and accountKind.
    ToContractEvent(contract, header, &event);
    EXPECT_STREQ(event.accountKey, "1000003");
    EXPECT_EQ(event.accountKind, '0');
    EXPECT_STREQ(event.exchange, "CFFEX");
    EXPECT_STREQ(event.instrument, "IF2506");
    // The product name is the instrument name without its trailing delivery digits.
    EXPECT_STREQ(event.productName,
                 "\xbb\xa6\xc9\xee"
                 "300\xd6\xb8\xca\xfd");
    EXPECT_STREQ(event.productId, "IF");
    EXPECT_EQ(event.secondClass, '1');
    EXPECT_EQ(event.volumeMultiple, 300);
    EXPECT_EQ(event.maxLimitOrderVolume, 20);
    EXPECT_EQ(event.maxMarketOrderVolume, 10);
    EXPECT_DOUBLE_EQ(event.priceTick, 0.2);
    // long-by-money for hedge 1, 2, 3, long-per-lot 1, 2, 3, ...
    EXPECT_DOUBLE_EQ(event.accountMargins[0], 1);
    EXPECT_DOUBLE_EQ(event.accountMargins[2], 3);
    // accountMargins reads RateBlockB row by row at index 3*row + hedge: index 11 is row 3, hedge
    // 2, giving 300 + 2 + 1 = 303.
    EXPECT_DOUBLE_EQ(event.accountMargins[3], 101);
    EXPECT_DOUBLE_EQ(event.accountMargins[11], 303);
    // contractMargins reads MarginRates the same way: index 6 is row 2, hedge 0, giving 20 + 0 + 1
    // = 21.
    EXPECT_DOUBLE_EQ(event.contractMargins[6], 21);
    EXPECT_DOUBLE_EQ(event.contractMargins[9], 31);

    ContractEvent end;
    // The end marker of a contract list has an empty instrument but still carries the account
    // header.
    ToContractEnd(header, &end);
    EXPECT_STREQ(end.instrument, "");
    EXPECT_STREQ(end.accountKey, "1000003");
}

// Trailing delivery digits are dropped, and for a combination everything from the first leg's
// digits on; a name left empty falls back to the product id.
TEST(ProductName, DeliveryDigitsAndCombinationTailsAreDropped) {
    EXPECT_EQ(ProductNameOf("\xcd\xad"
                            "2508",
                            "cu"),
              "\xcd\xad");  // 铜2508
    // Dropping the digits 509 from PTA509 leaves PTA.
    EXPECT_EQ(ProductNameOf("PTA509", "TA"), "PTA");
    EXPECT_EQ(ProductNameOf("\xb6\xb9\xc6\xc9"
                            "2509&2601",
                            "SP m"),
              "\xb6\xb9\xc6\xc9");
    EXPECT_EQ(ProductNameOf("2509", "x"), "x");
    EXPECT_EQ(ProductNameOf("", "cu"), "cu");
}

TEST(RateList, FieldsSitWhereTheLibraryReadsThem) {
    CThostFtdcContractField contract;
    std::memset(&contract, 0, sizeof contract);
    for (int row = 0; row < 4; ++row) {
        for (int hedge = 0; hedge < 3; ++hedge) {
            // Each cell encodes its place: hedge h, row r holds 0.01 * (10*(h+1) + r), so field 4
            // (hedge '1', last row) reads 0.13.
            contract.RateBlockB[row][hedge] = 0.01 * (10 * (hedge + 1) + row);
        }
    }
    for (int i = 0; i < 6; ++i) {
        // RateList values 0.0001 to 0.0006 are expected as fields 19 to 24.
        contract.RateList[i] = 0.0001 * (i + 1);
    }
    const std::string list = RateListOf(contract);
    // Fields 1-4 hedge '1', 5-8 hedge '2', 9-12 hedge '3'; 19-24 commission.
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 1), 0.10);
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 4), 0.13);
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 5), 0.20);
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 12), 0.33);
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 19), 0.0001);
    EXPECT_DOUBLE_EQ(frontapi::RateField(list.c_str(), 24), 0.0006);
    // The text has to fit the library's fixed buffer with room to spare.
    EXPECT_LT(list.size(), frontapi::kRateListSize);
}

TEST(QuoteRecord, PricesInThousandthsAndEmptyValuesAsZero) {
    CThostFtdcDepthMarketDataField quote;
    std::memset(&quote, 0, sizeof quote);
    Set(quote.InstrumentID, "au2512");
    Set(quote.UpdateTime, "14:59:58");
    quote.UpdateMillisec = 500;
    quote.LastPrice = 780.02;
    quote.PreSettlementPrice = 780.00;
    quote.UpperLimitPrice = 842.40;
    quote.LowerLimitPrice = 717.60;
    quote.SettlementPrice = DBL_MAX;  // the service's "no value"
    quote.ClosePrice = DBL_MAX;
    quote.Volume = 12;
    quote.Turnover = 9360240.0;
    quote.OpenInterest = 1234.0;
    quote.BidPrice1 = 780.00;
    quote.BidVolume1 = 3;
    quote.AskPrice5 = 780.12;
    quote.AskVolume5 = 9;
    QuoteRecord record;
    ToQuoteRecord(quote, &record);
    EXPECT_EQ(record.updateTime, 145958);
    EXPECT_STREQ(record.instrument, "au2512");
    // Prices become integers in thousandths: 780.02 gives 780020 and 842.40 gives 842400.
    EXPECT_EQ(record.last, 780020);
    EXPECT_EQ(record.preSettlement, 780000);
    EXPECT_EQ(record.upperLimit, 842400);
    EXPECT_EQ(record.lowerLimit, 717600);
    // An unset DBL_MAX price converts to 0, not to an overflowing integer.
    EXPECT_EQ(record.settlement, 0);
    EXPECT_EQ(record.close, 0);
    EXPECT_EQ(record.volume, 12u);
    EXPECT_DOUBLE_EQ(record.turnover, 9360240.0);
    EXPECT_EQ(record.openInterest, 1234u);
    EXPECT_EQ(record.bids[0].price, 780000);
    EXPECT_EQ(record.bids[0].volume, 3);
    EXPECT_EQ(record.asks[4].price, 780120);
    EXPECT_EQ(record.asks[4].volume, 9);
    EXPECT_EQ(record.updateMillisec, 500);

    QuoteRecord later = record;
    later.updateTime = 150000;
    later.updateMillisec = 0;
    // QuoteChanged ignores the update time and milliseconds but sees a change in the fifth ask
    // volume.
    EXPECT_FALSE(QuoteChanged(record, later));
    later.asks[4].volume = 10;
    EXPECT_TRUE(QuoteChanged(record, later));
}

TEST(FundsRecord, ValuesAndCapitalSplit) {
    CThostFtdcTradingAccountField funds;
    std::memset(&funds, 0, sizeof funds);
    Set(funds.AccountID, "1000023");
    Set(funds.TradingDay, "20250612");
    funds.Balance = 3000500;
    funds.PreBalance = 3000000;
    funds.Available = 2800000;
    funds.CurrMargin = 150000;
    funds.FrozenMargin = 40000;
    funds.FrozenCommission = 10;
    funds.Commission = 20;
    funds.CloseProfit = 300;
    funds.PositionProfit = 220;
    funds.Deposit = 1000;
    funds.Withdraw = 400;
    funds.Reserve = 600000;
    funds.Credit = 2400000;
    FundsRecord record;
    ToFundsRecord(funds, MakeHeader('0', "1000023"), &record);
    EXPECT_STREQ(record.account.key, "1000023");
    EXPECT_DOUBLE_EQ(record.equity, 3000500);
    EXPECT_DOUBLE_EQ(record.previousEquity, 3000000);
    EXPECT_DOUBLE_EQ(record.available, 2800000);
    EXPECT_DOUBLE_EQ(record.margin, 150000);
    EXPECT_DOUBLE_EQ(record.margin2, 0);
    // frozen adds frozen margin and frozen commission: 40000 + 10 = 40010.
    EXPECT_DOUBLE_EQ(record.frozen, 40010);
    EXPECT_DOUBLE_EQ(record.commission, 20);
    EXPECT_DOUBLE_EQ(record.closeProfit, 300);
    EXPECT_DOUBLE_EQ(record.positionProfit, 220);
    // Deposit 1000 minus withdrawal 400 gives 600.
    EXPECT_DOUBLE_EQ(record.depositsMinusWithdrawals, 600);
    // The risk degree is current margin over balance: 150000 / 3000500, about 0.05.
    EXPECT_DOUBLE_EQ(record.riskDegree, 150000.0 / 3000500.0);
    // Reserve and Credit fill the two capital split fields.
    EXPECT_DOUBLE_EQ(record.priorityCapital, 600000);
    EXPECT_DOUBLE_EQ(record.initialInvestment, 2400000);
    const std::string text = FundsText(funds);
    EXPECT_NE(text.find("1000023"), std::string::npos);
    // FundsText writes money with two decimals.
    EXPECT_NE(text.find("3000500.00"), std::string::npos);
    // An empty account has no risk degree (no division by zero).
    funds.Balance = 0;
    ToFundsRecord(funds, MakeHeader('0', "1000023"), &record);
    EXPECT_DOUBLE_EQ(record.riskDegree, 0.0);
}

TEST(AccountEvents, SubAccountsAndMainAccounts) {
    CThostFtdcGroupAccountField sub;
    std::memset(&sub, 0, sizeof sub);
    sub.AccountFlag = '0';
    Set(sub.InvestorID, "1000023");
    Set(sub.InvestorName, "\xb7\xb6\xb1\xf9");  // 范冰
    Set(sub.GroupID, "G03");
    Set(sub.MainAccountID, "M001");
    Set(sub.Remark, "\xd6\xd8\xb5\xe3\xb9\xd8\xd7\xa2");  // 重点关注
    AccountEvent event;
    ToAccountEvent(sub, &event);
    // A sub-account's number is its investor id read as a number, and its code is the same digits.
    EXPECT_EQ(event.number, 1000023);
    EXPECT_STREQ(event.name, "\xb7\xb6\xb1\xf9");
    EXPECT_STREQ(event.groupId, "G03");
    EXPECT_STREQ(event.code, "1000023");
    EXPECT_STREQ(event.mainCode, "M001");
    EXPECT_STREQ(event.remark, "\xd6\xd8\xb5\xe3\xb9\xd8\xd7\xa2");
    // A remark as long as the field holds is kept whole.
    const std::string longest(sizeof sub.Remark - 1, 'r');
    Set(sub.Remark, longest.c_str());
    ToAccountEvent(sub, &event);
    // sizeof Remark - 1 characters is the longest text Set can store, and the event field holds
    // all of it.
    EXPECT_EQ(std::string(event.remark), longest);
    sub.AccountFlag = '1';
    Set(sub.InvestorID, "M002");
    ToAccountEvent(sub, &event);
    // A main account (flag '1') gets number 0 and is its own main code.
    EXPECT_EQ(event.number, 0);
    EXPECT_STREQ(event.remark, "");  // a main account has none
    EXPECT_STREQ(event.code, "M002");
    EXPECT_STREQ(event.mainCode, "M002");

    CThostFtdcMainAccountField main;
    std::memset(&main, 0, sizeof main);
    Set(main.AccountID, "M001");
    Set(main.AccountName, "main one");
    // A main-account record fills the same event type, with number 0 and the account's id as code.
    ToMainAccountEvent(main, &event);
    EXPECT_EQ(event.number, 0);
    EXPECT_STREQ(event.code, "M001");
    EXPECT_STREQ(event.name, "main one");
}

TEST(RiskRecord, TimeFromTheFirstStampThatIsOne) {
    CThostFtdcRiskRecordField risk;
    std::memset(&risk, 0, sizeof risk);
    Set(risk.InvestorID, "1000001");
    Set(risk.RiskMessage, "margin call");
    // "x" is not a time, so the second stamp gives the record's time.
    Set(risk.Stamp1, "x");
    Set(risk.Stamp2, "09:31:05");
    RiskRecord record;
    ToRiskRecord(risk, "12:00:00", &record);
    EXPECT_STREQ(record.time, "09:31:05");
    EXPECT_STREQ(record.accountKey, "1000001");
    EXPECT_STREQ(record.text, "margin call");
    EXPECT_STREQ(record.instrument, "");
    EXPECT_EQ(record.volume, 0);  // no order: the order fields stay zero
    Set(risk.Stamp2, "");
    ToRiskRecord(risk, "12:00:00", &record);
    // With no usable stamp, the time passed in, "12:00:00", is used.
    EXPECT_STREQ(record.time, "12:00:00");
}

TEST(RiskNotice, AccountByItsFormAndTimeInBrackets) {
    CThostFtdcTradingNoticeInfoField notice;
    std::memset(&notice, 0, sizeof notice);
    Set(notice.InvestorID, "M003");
    Set(notice.FieldContent, "text");
    RiskNoticeEvent event;
    ToRiskNotice(notice, &event);
    // An id with letters is taken as a main account and an all-digit id as a sub-account, as the
    // two cases show.
    EXPECT_STREQ(event.mainAccount, "M003");
    EXPECT_STREQ(event.subAccount, "");
    EXPECT_STREQ(event.text, "text");
    Set(notice.InvestorID, "1000031");
    Set(notice.SendTime, "08:59:59");
    ToRiskNotice(notice, &event);
    EXPECT_STREQ(event.mainAccount, "");
    EXPECT_STREQ(event.subAccount, "1000031");
    // A send time is put in brackets before the text; without one the text is left bare.
    EXPECT_STREQ(event.text, "[08:59:59] text");
}

TEST(PositionMerger, OneEventPerInstrumentSideAndHedge) {
    PositionMerger merger;
    CThostFtdcInvestorPositionField position;
    std::memset(&position, 0, sizeof position);
    Set(position.InstrumentID, "cu2508");
    position.PosiDirection = '2';
    position.HedgeFlag = '1';
    position.Position = 2;
    position.OpenCost = 780000;
    position.PositionCost = 785000;
    merger.Add(position);  // earlier
    position.Position = 1;
    position.OpenCost = 392000;
    position.PositionCost = 392000;
    merger.Add(position);  // today
    position.HedgeFlag = '2';
    merger.Add(position);  // another hedge
    position.PosiDirection = '3';
    merger.Add(position);  // another side
    const std::vector<PositionEvent> events = merger.Events(MakeHeader('0', "1000023"));
    // Three groups, in the order first added: direction '2' hedge '1', direction '2' hedge '2',
    // direction '3' hedge '2'.
    ASSERT_EQ(events.size(), 3u);
    // Records of one instrument, direction and hedge are summed: volume 2 + 1 = 3, value56 780000
    // + 392000 = 1172000, value64 785000 + 392000 = 1177000.
    EXPECT_EQ(events[0].volume, 3);
    EXPECT_DOUBLE_EQ(events[0].value56, 1172000);
    EXPECT_DOUBLE_EQ(events[0].value64, 1177000);
    EXPECT_EQ(events[0].valueKind, 1);
    EXPECT_EQ(events[0].direction, '2');
    EXPECT_EQ(events[1].hedge, '2');
    EXPECT_EQ(events[1].volume, 1);
    EXPECT_EQ(events[2].direction, '3');
    EXPECT_STREQ(events[2].account.key, "1000023");
}

TEST(CombinedDetail, TheOtherLegIsTheSecondLeg) {
    CThostFtdcInvestorPositionCombineDetailField detail;
    std::memset(&detail, 0, sizeof detail);
    Set(detail.CombInstrumentID, "SP m2509&m2601");
    Set(detail.InstrumentID, "m2601");
    Set(detail.TradeID, "T000003");
    Set(detail.OpenDate, "20250611");
    detail.Direction = '1';
    detail.TotalAmt = 5;
    detail.LegID = 1;
    detail.LegMultiple = 1;
    PositionDetailRecord record;
    ToCombinedDetailRecord(detail, MakeHeader('0', "1000002"), &record);
    EXPECT_STREQ(record.combination, "SP m2509&m2601");
    EXPECT_STREQ(record.instrument, "m2601");
    // The other leg is read from the combination id: m2601 is one leg of "SP m2509&m2601", so
    // m2509 is the other.
    EXPECT_STREQ(record.secondLeg, "m2509");
    // EXPECT_EQ binds its arguments by reference, which a packed member cannot give.
    const int32_t legId = record.legId;  // a packed member: read by value
    EXPECT_EQ(legId, 1);
    // Direction '1' of the detail is written as '3' in the record.
    EXPECT_EQ(record.direction, '3');
    EXPECT_EQ(record.tradeType, '4');
    // The open date text is converted to the integer 20250611.
    EXPECT_EQ(record.openDate, 20250611);
    EXPECT_EQ(record.volume, 5);
    EXPECT_STREQ(record.tradeId, "T000003");
}

}  // namespace
}  // namespace tradebridge
