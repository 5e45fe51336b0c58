// The venue's answer and notification texts, read back field by field and
// decoded by the client's own decoders: both sides must agree on every field.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Fields.h"
#include "RecordingSpi.h"
#include "proto/Answers.h"
#include "venue/AnswerRecords.h"
#include "venue/NoticeRecords.h"
#include "venue/RecordText.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;

// Builds every answer and notice record the venue writes. Where the layout matters it reads the
// raw text back, and it decodes each record with the client's own frontapi decoders into a
// RecordingSpi, so every field the client reads is compared with what went in. DecodeAnswer and
// DecodeNotice copy the text into an exact-size heap block before decoding. Only requires a single
// callback of the expected name, Fields splits text into fields numbered from 1, and Answer wraps
// one payload in an answer head. kDay is the trading day passed to every payload builder and is
// checked back as the decoded trading and insert dates.
const std::string kDay = "20250612";

// Hands one answer record to the client's dispatch from a heap block of its
// exact size, so a read past the end is caught.
void DecodeAnswer(const std::string& text, RecordingSpi* spi) {
    // The block is size + 1 so the terminating NUL is copied too. Any read beyond it leaves the
    // allocation and can be flagged by a heap checker.
    std::unique_ptr<char[]> record(new char[text.size() + 1]);
    std::memcpy(record.get(), text.c_str(), text.size() + 1);
    frontapi::AnswerContext context;
    context.spi = spi;
    EXPECT_EQ(frontapi::DecodeAnswer(record.get(), context), 1);
}

// No result is checked for notices. A notice the client does not raise, such as a zero-volume
// trade, simply adds no call.
void DecodeNotice(const std::string& text, RecordingSpi* spi) {
    std::unique_ptr<char[]> record(new char[text.size() + 1]);
    std::memcpy(record.get(), text.c_str(), text.size() + 1);
    frontapi::DecodeNotification(record.get(), spi);
}

// With the wrong number of calls, the failure is recorded and an empty call is returned, so the
// caller's field checks read defaults instead of indexing past the vector.
RecordedCall Only(const RecordingSpi& spi, const std::string& name) {
    const std::vector<RecordedCall> calls = spi.Calls();
    EXPECT_EQ(calls.size(), 1u);
    if (calls.size() != 1) {
        return RecordedCall{};
    }
    EXPECT_EQ(calls[0].name, name);
    return calls[0];
}

// The fields of a record, numbered from 1 (index 0 unused).
std::vector<std::string> Fields(const std::string& text) {
    // Starts with one placeholder so that index k holds field k. A record of 22 fields gives size
    // 23.
    std::vector<std::string> fields(1);
    frontwire::FieldReader reader(text.c_str());
    while (!reader.AtEnd()) {
        // Each field is read into a 1024-byte buffer, and Raw is given that size as its bound.
        char field[1024];
        reader.Raw(field, sizeof field);
        fields.push_back(field);
    }
    return fields;
}

std::string Answer(int code, int requestId, const std::string& account, bool main,
                   const std::string& payload) {
    AnswerHead head;
    head.code = code;
    head.requestId = requestId;
    head.account = account;
    head.mainAccount = main;
    // A single payload yields a single record. at(0) throws rather than reading past an empty
    // result.
    return AnswerList(head, {payload}).at(0);
}

Contract Copper() {
    Contract contract;
    contract.exchange = "SHFE";
    contract.code = "cu2508";
    contract.multiplier = 5;
    contract.tick = 10;
    contract.preSettlement = 78500;
    // In DetailKeepsTheVenueProfits, a sell detail reads back 0.12, the third of these rates, as
    // its MarginRateByMoney.
    contract.accountMargin = MarginRates{0.1, 0, 0.12, 0};
    return contract;
}

// The table states FieldText's rules. '|' becomes '/', and CR and LF each become a space. A
// double-byte character is kept whole even when its second byte is 0x7C. A lead byte with nothing
// after it becomes a space. A limit cuts before a character that would not fit, so 3 drops the
// whole pair and 4 keeps it. A limit of 0 means no cut.
TEST(VenueRecordText, FieldsAreSafeAndCut) {
    struct Case {
        const char* name;
        std::string in;
        size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "abc", 0, "abc"},
        {"separator", "a|b", 0, "a/b"},
        {"line breaks", "a\r\nb", 0, "a  b"},
        {"GBK trail 0x7C kept whole", "\x81\x7C|", 0, "\x81\x7C/"},
        {"lone lead byte", "a\x81", 0, "a "},
        {"cut before a double-byte character", "ab\xB2\xBF", 3, "ab"},
        {"cut after it", "ab\xB2\xBF", 4, "ab\xB2\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldText(c.in, c.max), c.out) << c.name;
    }
    RecordWriter record("X");
    // Each call appends its value and a separator after the leading tag. Char('\0') gives an empty
    // field, Price writes three decimals, Money two (2.005 comes out as 2.00) and Rate eight.
    // Empty(2) adds two empty fields, and Text escapes '|' to '/'.
    record.Char('\0').Int(-7).Price(1.5).Money(2.005).Rate(0.000023).Empty(2).Text("|");
    EXPECT_EQ(record.Str(), "X||-7|1.500|2.00|0.00002300|||/|");
}

TEST(VenueRecordText, AnswerListLettersAndFailure) {
    AnswerHead head;
    head.code = 6014;
    head.requestId = 9;
    head.account = "1000001";
    // One record per payload, laid out as letter|code|requestId|account|Y|payload. Every record
    // but the last is lettered "P", and the last is "A".
    const std::vector<std::string> three = AnswerList(head, {"a|", "b|", "c|"});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], "P|6014|9|1000001|Y|a|");
    EXPECT_EQ(three[1], "P|6014|9|1000001|Y|b|");
    EXPECT_EQ(three[2], "A|6014|9|1000001|Y|c|");
    head.mainAccount = true;
    head.account = "M001";
    // For a main account the letters turn to lower case. An empty payload list still yields one
    // final record, with the head alone.
    EXPECT_EQ(AnswerList(head, {"a|", "b|"}),
              (std::vector<std::string>{"p|6014|9|M001|Y|a|", "a|6014|9|M001|Y|b|"}));
    EXPECT_EQ(AnswerList(head, {}), std::vector<std::string>{"a|6014|9|M001|Y|"});

    RecordingSpi spi;
    head.mainAccount = false;
    head.code = 6012;
    // The code in the head picks the callback, here 6012 for the trading-account query. A failure
    // decodes as that callback with no record, the given error id and text, and isLast set.
    DecodeAnswer(AnswerFailure(head, kErrorNoAccount, kTextNoAccount), &spi);
    const RecordedCall call = Only(spi, "OnRspQryTradingAccount");
    EXPECT_FALSE(call.hasRecord);
    EXPECT_EQ(call.rspInfo.ErrorID, kErrorNoAccount);
    EXPECT_EQ(call.ErrorMsg(), kTextNoAccount);
    EXPECT_TRUE(call.isLast);
}

TEST(VenueAnswerRecords, FundsDecode) {
    Funds funds;
    funds.preBalance = 1000000;
    funds.deposit = 5000;
    funds.withdraw = 2000;
    funds.closeProfit = 500;
    funds.commission = 39.3;
    funds.positionProfit = -1250.5;
    funds.margin = 78500;
    funds.frozenMargin = 3925;
    funds.frozenCommission = 19.65;
    // CompleteFunds derives the balance as preBalance + deposit − withdraw + closeProfit −
    // commission + positionProfit. Here: 1000000 + 5000 − 2000 + 500 − 39.3 − 1250.5 = 1002210.2.
    CompleteFunds(FundsRules{}, &funds);
    const std::string text = Answer(6012, 3, "1000001", false, FundsPayload(kDay, funds));
    // The whole record, answer head included, has 22 fields.
    EXPECT_EQ(Fields(text).size(), 23u);  // fields 1 to 22

    RecordingSpi spi;
    DecodeAnswer(text, &spi);
    const auto account = Only(spi, "OnRspQryTradingAccount").As<CThostFtdcTradingAccountField>();
    // A sub-account answer (main false) decodes with flag '0'. The detail test below, sent with
    // main true, gets '1'.
    EXPECT_EQ(account.AccountFlag, '0');
    EXPECT_STREQ(account.AccountID, "1000001");
    EXPECT_STREQ(account.TradingDay, "20250612");
    EXPECT_DOUBLE_EQ(account.Balance, funds.balance);
    EXPECT_DOUBLE_EQ(account.Balance, 1002210.2);
    EXPECT_DOUBLE_EQ(account.PreBalance, 1000000);
    EXPECT_DOUBLE_EQ(account.Available, funds.available);
    EXPECT_DOUBLE_EQ(account.CurrMargin, 78500);
    EXPECT_DOUBLE_EQ(account.FrozenMargin, 3925);
    EXPECT_DOUBLE_EQ(account.FrozenCommission, 19.65);
    EXPECT_DOUBLE_EQ(account.Commission, 39.3);
    EXPECT_DOUBLE_EQ(account.PositionProfit, -1250.5);
    EXPECT_DOUBLE_EQ(account.CloseProfit, 500);
    EXPECT_DOUBLE_EQ(account.Deposit, 5000);
    EXPECT_DOUBLE_EQ(account.Withdraw, 2000);
}

TEST(VenueAnswerRecords, QuoteDecodesWithFiveLevels) {
    Quote quote;
    quote.exchange = "SHFE";
    quote.instrument = "cu2508";
    quote.last = 78510;
    quote.preSettlement = 78500;
    quote.preClose = 78500;
    quote.preOpenInterest = 120000;
    quote.open = 78400;
    quote.high = 78600;
    quote.low = 78300;
    quote.volume = 1234;
    quote.turnover = 484383000;
    quote.openInterest = 120050;
    quote.upperLimit = 83990;
    quote.lowerLimit = 73010;
    quote.average = 78505.5;
    quote.updateTime = "10:11:12";
    quote.updateMillisec = 500;
    for (int k = 0; k < kQuoteLevels; ++k) {
        // Level k is bid 78500 − 10k with 10 + k lots and ask 78510 + 10k with 20 + k lots.
        // Checking the first and fifth levels below (78460/14 and 78550/24) shows all five levels
        // arrive in order.
        quote.bid[k] = Level{78500.0 - 10 * k, 10 + k};
        quote.ask[k] = Level{78510.0 + 10 * k, 20 + k};
    }
    RecordingSpi spi;
    DecodeAnswer(Answer(6017, 4, "8001", false, QuotePayload(kDay, quote)), &spi);
    const auto data = Only(spi, "OnRspQryDepthMarketData").As<CThostFtdcDepthMarketDataField>();
    EXPECT_STREQ(data.TradingDay, "20250612");
    EXPECT_STREQ(data.ExchangeID, "SHFE");
    EXPECT_STREQ(data.InstrumentID, "cu2508");
    EXPECT_DOUBLE_EQ(data.LastPrice, 78510);
    EXPECT_DOUBLE_EQ(data.PreSettlementPrice, 78500);
    EXPECT_DOUBLE_EQ(data.PreOpenInterest, 120000);
    EXPECT_DOUBLE_EQ(data.OpenPrice, 78400);
    EXPECT_DOUBLE_EQ(data.HighestPrice, 78600);
    EXPECT_DOUBLE_EQ(data.LowestPrice, 78300);
    EXPECT_EQ(data.Volume, 1234);
    EXPECT_DOUBLE_EQ(data.Turnover, 484383000);
    EXPECT_DOUBLE_EQ(data.OpenInterest, 120050);
    EXPECT_DOUBLE_EQ(data.UpperLimitPrice, 83990);
    EXPECT_DOUBLE_EQ(data.LowerLimitPrice, 73010);
    EXPECT_DOUBLE_EQ(data.AveragePrice, 78505.5);
    EXPECT_STREQ(data.UpdateTime, "10:11:12");
    EXPECT_EQ(data.UpdateMillisec, 500);
    EXPECT_DOUBLE_EQ(data.BidPrice1, 78500);
    EXPECT_EQ(data.BidVolume1, 10);
    EXPECT_DOUBLE_EQ(data.AskPrice1, 78510);
    EXPECT_EQ(data.AskVolume1, 20);
    EXPECT_DOUBLE_EQ(data.BidPrice5, 78460);
    EXPECT_EQ(data.BidVolume5, 14);
    EXPECT_DOUBLE_EQ(data.AskPrice5, 78550);
    EXPECT_EQ(data.AskVolume5, 24);
}

TEST(VenueAnswerRecords, PositionRowsDecodeWithDates) {
    struct Case {
        const char* name;
        std::string exchange;
        char side;
        char date;
        char wantDirection;
        char wantDate;
    };
    // The side decodes as direction '2' for a buy and '3' for a sell. SHFE marks earlier positions
    // '2' and today's '1', while the DCE row gets '1' for an earlier position too.
    const Case cases[] = {
        {"SHFE earlier long", "SHFE", kBuy, kHistoryPosition, '2', '2'},
        {"SHFE today short", "SHFE", kSell, kTodayPosition, '3', '1'},
        {"DCE earlier long", "DCE", kBuy, kHistoryPosition, '2', '1'},
    };
    for (const Case& c : cases) {
        PositionRow row;
        row.exchange = c.exchange;
        row.instrument = "x2509";
        row.side = c.side;
        row.hedge = '1';
        row.date = c.date;
        row.volume = 3;
        row.todayVolume = c.date == kTodayPosition ? 3 : 0;
        row.frozen = 2;
        row.openAverage = 3500;
        row.positionAverage = 3510;
        row.margin = 7350;
        row.positionProfit = -300;
        row.preSettlement = 3510;
        row.multiplier = 10;
        row.rateByMoney = 0.07;
        row.rateByVolume = 1.5;
        RecordingSpi spi;
        DecodeAnswer(Answer(6014, 5, "1000002", false, PositionPayload(kDay, row)), &spi);
        const auto position =
            Only(spi, "OnRspQryInvestorPosition").As<CThostFtdcInvestorPositionField>();
        EXPECT_STREQ(position.InvestorID, "1000002") << c.name;
        EXPECT_STREQ(position.InstrumentID, "x2509") << c.name;
        EXPECT_EQ(position.PosiDirection, c.wantDirection) << c.name;
        EXPECT_EQ(position.HedgeFlag, '1') << c.name;
        EXPECT_EQ(position.Position, 3) << c.name;
        // OpenCost is openAverage × volume × multiplier, 3500 × 3 × 10 = 105000. PositionCost uses
        // positionAverage, 3510 × 3 × 10 = 105300.
        EXPECT_DOUBLE_EQ(position.OpenCost, 105000) << c.name;
        EXPECT_DOUBLE_EQ(position.PositionCost, 105300) << c.name;
        EXPECT_DOUBLE_EQ(position.UseMargin, 7350) << c.name;
        // Frozen lots appear on the opposite side's field: a long row reports them as ShortFrozen
        // and a short row as LongFrozen.
        EXPECT_EQ(c.side == kBuy ? position.ShortFrozen : position.LongFrozen, 2) << c.name;
        EXPECT_DOUBLE_EQ(position.PositionProfit, -300) << c.name;
        EXPECT_DOUBLE_EQ(position.PreSettlementPrice, 3510) << c.name;
        EXPECT_STREQ(position.TradingDay, "20250612") << c.name;
        EXPECT_EQ(position.TodayPosition, row.todayVolume) << c.name;
        EXPECT_DOUBLE_EQ(position.MarginRateByMoney, 0.07) << c.name;
        EXPECT_DOUBLE_EQ(position.MarginRateByVolume, 1.5) << c.name;
        EXPECT_EQ(position.PositionDate, c.wantDate) << c.name;
    }
}

TEST(VenueAnswerRecords, DetailKeepsTheVenueProfits) {
    const Contract copper = Copper();
    Detail detail;
    detail.instrument = "cu2508";
    detail.direction = kSell;
    detail.hedge = '1';
    detail.volume = 2;
    detail.openPrice = 78200;
    detail.openDate = "20250611";
    detail.tradeId = "T000007";
    detail.closeVolume = 1;
    detail.closeProfitByTrade = -1500;
    detail.closeProfitByDate = 500;
    detail.closeAmount = 392000;
    detail.margin = 94200;
    detail.positionProfitByTrade = -3000;
    detail.positionProfitByDate = 0;
    RecordingSpi spi;
    // Sent as a main-account answer, so the flag decodes as '1'. The previous settlement comes
    // from the contract, not from the detail.
    DecodeAnswer(Answer(6035, 6, "M001", true, DetailPayload(kDay, copper, detail)), &spi);
    const auto out =
        Only(spi, "OnRspQryInvestorPositionDetail").As<CThostFtdcInvestorPositionDetailField>();
    EXPECT_EQ(out.AccountFlag, '1');
    EXPECT_STREQ(out.InvestorID, "M001");
    EXPECT_STREQ(out.ExchangeID, "SHFE");
    EXPECT_STREQ(out.InstrumentID, "cu2508");
    EXPECT_EQ(out.Direction, '1');
    EXPECT_EQ(out.Volume, 2);
    EXPECT_DOUBLE_EQ(out.OpenPrice, 78200);
    EXPECT_DOUBLE_EQ(out.Margin, 94200);
    // No settlement price yet: the client keeps the venue's marked profits.
    EXPECT_DOUBLE_EQ(out.PositionProfitByTrade, -3000);
    EXPECT_DOUBLE_EQ(out.PositionProfitByDate, 0);
    EXPECT_DOUBLE_EQ(out.LastSettlementPrice, 78500);
    EXPECT_DOUBLE_EQ(out.SettlementPrice, 0);
    // The contract's third rate, 0.12, is what this sell detail reports.
    EXPECT_DOUBLE_EQ(out.MarginRateByMoney, 0.12);
    EXPECT_STREQ(out.TradeID, "T000007");
    EXPECT_STREQ(out.OpenDate, "20250611");
    EXPECT_EQ(out.CloseVolume, 1);
    EXPECT_DOUBLE_EQ(out.CloseProfitByTrade, -1500);
    EXPECT_DOUBLE_EQ(out.CloseProfitByDate, 500);
    EXPECT_DOUBLE_EQ(out.CloseAmount, 392000);
    // No trade type was set on the detail, and it decodes as '0'.
    EXPECT_EQ(out.TradeType, '0');
}

TEST(VenueAnswerRecords, CombinedDetailDecodes) {
    Contract meal;
    meal.exchange = "DCE";
    meal.code = "m2601";
    meal.accountMargin = MarginRates{0.1, 0, 0.1, 0};
    Detail leg;
    leg.instrument = "m2601";
    leg.direction = kSell;
    leg.volume = 5;
    leg.openDate = "20250611";
    leg.tradeId = "T000003";
    leg.tradeType = kTradeCombinationLeg;
    leg.combination = "SP m2509&m2601";
    leg.combTradeId = "C000001";
    leg.legId = 1;
    leg.margin = 0;
    RecordingSpi spi;
    // A combination leg decodes with its combination id, combination trade id and leg id. TotalAmt
    // is the leg's volume, 5.
    DecodeAnswer(Answer(6036, 7, "1000002", false, CombinedDetailPayload(kDay, meal, leg)), &spi);
    const auto out = Only(spi, "OnRspQryInvestorPositionCombineDetail")
                         .As<CThostFtdcInvestorPositionCombineDetailField>();
    EXPECT_STREQ(out.ExchangeID, "DCE");
    EXPECT_STREQ(out.InstrumentID, "m2601");
    EXPECT_EQ(out.Direction, '1');
    EXPECT_EQ(out.TotalAmt, 5);
    EXPECT_STREQ(out.TradingDay, "20250612");
    EXPECT_DOUBLE_EQ(out.MarginRateByMoney, 0.1);
    EXPECT_STREQ(out.TradeID, "T000003");
    EXPECT_STREQ(out.OpenDate, "20250611");
    EXPECT_STREQ(out.CombInstrumentID, "SP m2509&m2601");
    EXPECT_STREQ(out.ComTradeID, "C000001");
    EXPECT_EQ(out.LegID, 1);
    // LegMultiple reads 1 although the detail sets no multiple.
    EXPECT_EQ(out.LegMultiple, 1);
}

// A close-today sell of 2 lots at 78600 from order sequence 17, shared by the answer and notice
// tests.
Trade SampleTrade() {
    Trade trade;
    trade.account = "1000023";
    trade.orderSequence = 17;
    trade.orderSysId = "17";
    trade.orderRef = "42";
    trade.exchange = "SHFE";
    trade.instrument = "cu2508";
    trade.direction = kSell;
    trade.offset = kCloseToday;
    trade.hedge = '1';
    trade.price = 78600;
    trade.volume = 2;
    trade.tradeId = "T200001";
    trade.time = "10:01:02";
    trade.date = kDay;
    trade.tradingDay = kDay;
    trade.commission = 78.6;
    return trade;
}

// A buy-open limit order for 5 lots with 2 traded. The client reads VolumeTotal as 5 − 2 = 3.
Order SampleOrder() {
    Order order;
    order.ticket.account = "1000023";
    order.ticket.exchange = "SHFE";
    order.ticket.instrument = "cu2508";
    order.ticket.direction = kBuy;
    order.ticket.offset = kOpen;
    order.ticket.hedge = '1';
    order.ticket.priceType = kLimitPrice;
    order.ticket.limitPrice = 78510;
    order.ticket.volume = 5;
    order.ticket.orderRef = "42";
    order.ticket.userId = "8001";
    order.ticket.userProductInfo = "demo";
    order.ticket.requestId = 11;
    order.ticket.frontId = 3;
    order.ticket.sessionId = 12345;
    order.ticket.timeCondition = '3';
    order.ticket.volumeCondition = '1';
    order.ticket.contingentCondition = '1';
    order.sequence = 17;
    order.sysId = "17";
    order.status = kStatusPartlyTraded;
    order.traded = 2;
    order.statusText = kTextPartlyTraded;
    order.insertTime = "10:01:00";
    return order;
}

TEST(VenueAnswerRecords, TradeAndOrderDecode) {
    RecordingSpi spi;
    // Codes 6013 and 6019 select the trade and order query callbacks, and the calls arrive in the
    // order the records were decoded.
    DecodeAnswer(Answer(6013, 8, "1000023", false, TradePayload(SampleTrade())), &spi);
    DecodeAnswer(Answer(6019, 9, "1000023", false, OrderPayload(kDay, SampleOrder())), &spi);
    const std::vector<RecordedCall> calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);

    const auto trade = calls[0].As<CThostFtdcTradeField>();
    EXPECT_EQ(calls[0].name, "OnRspQryTrade");
    EXPECT_STREQ(trade.InvestorID, "1000023");
    EXPECT_STREQ(trade.ExchangeID, "SHFE");
    EXPECT_STREQ(trade.InstrumentID, "cu2508");
    EXPECT_EQ(trade.BrokerOrderSeq, 17);
    // Sell decodes as '1' and buy as '0'. Close-today is offset '3' and open is '0'.
    EXPECT_EQ(trade.Direction, '1');
    EXPECT_EQ(trade.OffsetFlag, '3');
    EXPECT_EQ(trade.Volume, 2);
    EXPECT_DOUBLE_EQ(trade.Price, 78600);
    EXPECT_STREQ(trade.TradeID, "T200001");
    EXPECT_STREQ(trade.TradeTime, "10:01:02");
    EXPECT_STREQ(trade.OrderSysID, "17");
    EXPECT_STREQ(trade.TradeDate, "20250612");
    EXPECT_STREQ(trade.OrderRef, "42");
    EXPECT_EQ(trade.TradeType, '0');

    const auto order = calls[1].As<CThostFtdcOrderField>();
    EXPECT_EQ(calls[1].name, "OnRspQryOrder");
    EXPECT_STREQ(order.InstrumentID, "cu2508");
    EXPECT_EQ(order.BrokerOrderSeq, 17);
    EXPECT_EQ(order.OrderStatus, '1');
    EXPECT_EQ(order.OrderSubmitStatus, '3');
    EXPECT_STREQ(order.StatusMsg, kTextPartlyTraded);
    EXPECT_EQ(order.Direction, '0');
    EXPECT_EQ(order.CombOffsetFlag[0], '0');
    EXPECT_EQ(order.VolumeTotalOriginal, 5);
    EXPECT_EQ(order.OrderPriceType, '2');
    EXPECT_DOUBLE_EQ(order.LimitPrice, 78510);
    EXPECT_EQ(order.VolumeTraded, 2);
    EXPECT_EQ(order.VolumeTotal, 3);
    EXPECT_STREQ(order.OrderSysID, "17");
    EXPECT_STREQ(order.InsertTime, "10:01:00");
    EXPECT_STREQ(order.OrderRef, "42");
    EXPECT_EQ(order.RequestID, 11);
    // Order carries only times. The insert date comes from the kDay passed to OrderPayload.
    EXPECT_STREQ(order.InsertDate, "20250612");
    EXPECT_EQ(order.FrontID, 3);
    EXPECT_EQ(order.SessionID, 12345);
    EXPECT_STREQ(order.UserID, "8001");
    EXPECT_STREQ(order.UserProductInfo, "demo");
    EXPECT_EQ(order.TimeCondition, '3');
    EXPECT_EQ(order.VolumeCondition, '1');
}

TEST(VenueNoticeRecords, OrderNoticeForSubAndMainAccount) {
    RecordingSpi spi;
    Order order = SampleOrder();
    order.status = kStatusCancelled;
    order.statusText = kTextCancelled;
    order.cancelTime = "10:05:00";
    // Without a third argument the notice is addressed to the order's own account, so InvestorID
    // and ClientID both read "1000023" and the flag is '0'.
    DecodeNotice(OrderNotice(kDay, order), &spi);
    // With "M001" the same order is addressed to the main account: InvestorID and UserID become
    // M001 and the flag becomes '1', while the order's data is unchanged.
    DecodeNotice(OrderNotice(kDay, order, "M001"), &spi);
    const std::vector<RecordedCall> calls = spi.CallsOf("OnRtnOrder");
    ASSERT_EQ(calls.size(), 2u);
    const auto sub = calls[0].As<CThostFtdcOrderField>();
    EXPECT_EQ(sub.AccountFlag, '0');
    EXPECT_STREQ(sub.InvestorID, "1000023");
    EXPECT_STREQ(sub.ClientID, "1000023");
    EXPECT_EQ(sub.BrokerOrderSeq, 17);
    EXPECT_STREQ(sub.OrderSysID, "17");
    EXPECT_STREQ(sub.ExchangeID, "SHFE");
    EXPECT_STREQ(sub.InstrumentID, "cu2508");
    EXPECT_EQ(sub.Direction, '0');
    EXPECT_EQ(sub.VolumeTotalOriginal, 5);
    // The cancelled status decodes as '5', and the cancel time set above is carried through.
    EXPECT_EQ(sub.OrderStatus, '5');
    EXPECT_EQ(sub.OrderSubmitStatus, '3');
    EXPECT_EQ(sub.VolumeTraded, 2);
    EXPECT_EQ(sub.VolumeTotal, 3);
    EXPECT_DOUBLE_EQ(sub.LimitPrice, 78510);
    EXPECT_EQ(sub.OrderPriceType, '2');
    EXPECT_STREQ(sub.StatusMsg, kTextCancelled);
    EXPECT_STREQ(sub.InsertTime, "10:01:00");
    EXPECT_STREQ(sub.InsertDate, "20250612");
    EXPECT_STREQ(sub.TradingDay, "20250612");
    EXPECT_STREQ(sub.OrderRef, "42");
    EXPECT_STREQ(sub.CancelTime, "10:05:00");
    EXPECT_EQ(sub.RequestID, 11);
    EXPECT_EQ(sub.FrontID, 3);
    EXPECT_EQ(sub.SessionID, 12345);
    EXPECT_STREQ(sub.UserID, "8001");
    EXPECT_EQ(sub.ForceCloseReason, '0');
    EXPECT_STREQ(sub.UserProductInfo, "demo");
    EXPECT_EQ(sub.TimeCondition, '3');
    EXPECT_EQ(sub.VolumeCondition, '1');
    EXPECT_EQ(sub.ContingentCondition, '1');

    const auto main = calls[1].As<CThostFtdcOrderField>();
    EXPECT_EQ(main.AccountFlag, '1');
    EXPECT_STREQ(main.InvestorID, "M001");
    EXPECT_STREQ(main.UserID, "M001");
    EXPECT_EQ(main.BrokerOrderSeq, 17);
    EXPECT_EQ(main.VolumeTraded, 2);
}

TEST(VenueNoticeRecords, TradeNoticeForSubAndMainAccount) {
    RecordingSpi spi;
    Trade trade = SampleTrade();
    // A combination-leg trade decodes with TradeType '4' for both addressees.
    trade.tradeType = kTradeCombinationLeg;
    DecodeNotice(TradeNotice(trade), &spi);
    DecodeNotice(TradeNotice(trade, "M001"), &spi);
    // A zero-volume trade raises nothing, so only the first two notices count toward the two
    // calls.
    trade.volume = 0;  // no trade: nothing raised
    DecodeNotice(TradeNotice(trade), &spi);
    const std::vector<RecordedCall> calls = spi.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const RecordedCall& call : calls) {
        EXPECT_EQ(call.name, "OnRtnTrade");
        const auto out = call.As<CThostFtdcTradeField>();
        EXPECT_EQ(out.BrokerOrderSeq, 17);
        EXPECT_STREQ(out.OrderSysID, "17");
        EXPECT_STREQ(out.ExchangeID, "SHFE");
        EXPECT_STREQ(out.InstrumentID, "cu2508");
        EXPECT_EQ(out.Direction, '1');
        EXPECT_EQ(out.OffsetFlag, '3');
        EXPECT_EQ(out.HedgeFlag, '1');
        EXPECT_DOUBLE_EQ(out.Price, 78600);
        EXPECT_EQ(out.Volume, 2);
        EXPECT_STREQ(out.TradeID, "T200001");
        EXPECT_STREQ(out.TradeTime, "10:01:02");
        EXPECT_STREQ(out.TradeDate, "20250612");
        EXPECT_STREQ(out.TradingDay, "20250612");
        EXPECT_STREQ(out.OrderRef, "42");
        EXPECT_EQ(out.TradeType, '4');
    }
    EXPECT_EQ(calls[0].As<CThostFtdcTradeField>().AccountFlag, '0');
    EXPECT_STREQ(calls[0].As<CThostFtdcTradeField>().InvestorID, "1000023");
    EXPECT_EQ(calls[1].As<CThostFtdcTradeField>().AccountFlag, '1');
    EXPECT_STREQ(calls[1].As<CThostFtdcTradeField>().InvestorID, "M001");
}

TEST(VenueNoticeRecords, FailedCancelRaisesTheActionError) {
    CancelTicket cancel;
    cancel.account = "1000023";
    cancel.exchange = "SHFE";
    cancel.instrument = "cu2508";
    cancel.sysId = "17";
    cancel.orderRef = "42";
    cancel.frontId = 3;
    cancel.sessionId = 12345;
    cancel.requestId = 5;
    // callRequestId becomes the callback's request id (77), while requestId 5 goes into the action
    // record itself.
    cancel.callRequestId = 77;
    cancel.orderActionRef = 9;
    cancel.actionFlag = '0';
    RecordingSpi spi;
    DecodeNotice(FailedCancelNotice(cancel, kErrorCancelTraded, kTextCancelTraded), &spi);
    const RecordedCall call = Only(spi, "OnRspOrderAction");
    EXPECT_EQ(call.requestID, 77);
    EXPECT_TRUE(call.isLast);
    EXPECT_EQ(call.rspInfo.ErrorID, kErrorCancelTraded);
    EXPECT_EQ(call.ErrorMsg(), kTextCancelTraded);
    const auto action = call.As<CThostFtdcInputOrderActionField>();
    EXPECT_STREQ(action.InvestorID, "1000023");
    // The action's UserID is filled with the account, not with a separate user.
    EXPECT_STREQ(action.UserID, "1000023");
    EXPECT_STREQ(action.OrderSysID, "17");
    EXPECT_STREQ(action.ExchangeID, "SHFE");
    EXPECT_STREQ(action.InstrumentID, "cu2508");
    EXPECT_STREQ(action.OrderRef, "42");
    EXPECT_EQ(action.FrontID, 3);
    EXPECT_EQ(action.SessionID, 12345);
    EXPECT_EQ(action.RequestID, 5);
    EXPECT_EQ(action.OrderActionRef, 9);
    EXPECT_EQ(action.ActionFlag, '0');
}

TEST(VenueNoticeRecords, RiskStatusNoticeTransferAndSubAccount) {
    RecordingSpi spi;
    RiskNote note;
    note.account = "1000001";
    // The message contains a '|'. It decodes with '/' in its place, because the venue escapes
    // field text so that no field can split the record.
    note.message = std::string(kTextRiskDegree) + "85.00%|x";
    note.date = kDay;
    note.time = "10:00:00";
    note.serial = "3";
    DecodeNotice(RiskNotice(note), &spi);
    DecodeNotice(StatusNotice("SHFE", '2', "09:00:00", "", 0, '1'), &spi);
    DecodeNotice(TradingNotice(4, "", "admin", "10:00:01", "\xB2\xBF\xB7\xD6"), &spi);
    TransferNote in;
    in.account = "1000001";
    in.tradeCode = kTransferIn;
    in.date = kDay;
    in.time = "10:00:02";
    in.serial = "5";
    in.amount = 5000;
    in.initialInvestment = 1005000;
    DecodeNotice(TransferNotice(in), &spi);
    TransferNote out = in;
    // With the account cleared and mainAccount set, the transfer is addressed to the main account:
    // flag '1' and AccountID M001.
    out.account.clear();
    out.mainAccount = "M001";
    out.tradeCode = kTransferOut;
    DecodeNotice(TransferNotice(out), &spi);
    DecodeNotice(SubAccountNotice("1000009", "G02", "\xD6\xA3\xCB\xAC", "new"), &spi);

    const std::vector<RecordedCall> calls = spi.Calls();
    // Each of the six notices raises exactly one callback, in the order decoded.
    ASSERT_EQ(calls.size(), 6u);
    const auto risk = calls[0].As<CThostFtdcRiskRecordField>();
    EXPECT_EQ(calls[0].name, "OnRtnRiskRecord");
    EXPECT_STREQ(risk.InvestorID, "1000001");
    EXPECT_STREQ(risk.UserID, "1000001");
    EXPECT_EQ(std::string(risk.RiskMessage), std::string(kTextRiskDegree) + "85.00%/x");
    // The three stamps carry, in order, the note's date, time and serial.
    EXPECT_STREQ(risk.Stamp1, "20250612");
    EXPECT_STREQ(risk.Stamp2, "10:00:00");
    EXPECT_STREQ(risk.Stamp3, "3");

    const auto status = calls[1].As<CThostFtdcInstrumentStatusField>();
    EXPECT_EQ(calls[1].name, "OnRtnInstrumentStatus");
    EXPECT_STREQ(status.ExchangeID, "SHFE");
    EXPECT_EQ(status.InstrumentStatus, '2');
    EXPECT_STREQ(status.EnterTime, "09:00:00");
    EXPECT_EQ(status.EnterReason, '1');

    const auto notice = calls[2].As<CThostFtdcTradingNoticeInfoField>();
    EXPECT_EQ(calls[2].name, "OnRtnTradingNotice");
    EXPECT_EQ(notice.SequenceNo, 4);
    EXPECT_STREQ(notice.SenderID, "admin");
    EXPECT_STREQ(notice.SendTime, "10:00:01");
    EXPECT_STREQ(notice.FieldContent, "\xB2\xBF\xB7\xD6");

    EXPECT_EQ(calls[3].name, "OnRtnFromBankToFutureByFuture");
    const auto deposit = calls[3].As<CThostFtdcTransferNoticeField>();
    EXPECT_EQ(deposit.AccountFlag, '0');
    EXPECT_STREQ(deposit.AccountID, "1000001");
    // The transfer-in constant decodes as trade code "202001" with the deposit callback. Info1
    // holds the date, and CNY is filled in although the note sets no currency.
    EXPECT_STREQ(deposit.TradeCode, "202001");
    EXPECT_STREQ(deposit.Info1, "20250612");
    EXPECT_STREQ(deposit.CurrencyID, "CNY");
    EXPECT_DOUBLE_EQ(deposit.Amount1, 5000);
    // Amount3 carries the note's initialInvestment.
    EXPECT_DOUBLE_EQ(deposit.Amount3, 1005000);
    EXPECT_EQ(calls[4].name, "OnRtnFromFutureToBankByFuture");
    const auto withdrawal = calls[4].As<CThostFtdcTransferNoticeField>();
    EXPECT_EQ(withdrawal.AccountFlag, '1');
    EXPECT_STREQ(withdrawal.AccountID, "M001");

    // A sub-account notice decodes as a group-account record with the investor, group, name and
    // remark as given.
    const auto account = calls[5].As<CThostFtdcGroupAccountField>();
    EXPECT_EQ(calls[5].name, "OnRtnGroupAccount");
    EXPECT_STREQ(account.InvestorID, "1000009");
    EXPECT_STREQ(account.GroupID, "G02");
    EXPECT_STREQ(account.InvestorName, "\xD6\xA3\xCB\xAC");
    EXPECT_STREQ(account.Remark, "new");
}

}  // namespace
}  // namespace venue
}  // namespace tradesim
