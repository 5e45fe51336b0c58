// Answers that carry trading records (funds, quotes, contracts, positions,
// position details, combined details, trades, orders) and the helpers the
// answer and notification decoders share.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fields.h"
#include "RecordingSpi.h"
#include "proto/AnswerFields.h"
#include "proto/Answers.h"
#include "proto/DecoderTable.h"

namespace frontapi {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;

// Texts in the service's code page (GBK), as they come over the wire.
const std::string kGbkCancelled = "\xD2\xD1\xB3\xB7\xB5\xA5";              // 已撤单
const std::string kGbkNoSuchAccount = "\xCE\xDE\xB4\xCB\xD5\xCB\xBB\xA7";  // 无此账户
const std::string kGbkNoFunds = "\xD7\xCA\xBD\xF0\xB2\xBB\xD7\xE3";        // 资金不足
const std::string kGbkCopper =
    "\xCD\xAD"
    "1506";  // 铜1506

// Builds a record from numbered fields (field 1 first); unset fields are empty.
class Record {
  public:
    // Setting the same number twice keeps the last value; returning *this lets calls chain.
    Record& Set(int number, const std::string& value) {
        fields_[number] = value;
        return *this;
    }
    // Writes fields 1 up to the highest number set, each followed by '|', and unset numbers become
    // empty fields. For example, Set(1, "A").Set(3, "x") gives A||x|, and a record with nothing
    // set gives an empty string.
    std::string Text() const {
        std::string text;
        const int last = fields_.empty() ? 0 : fields_.rbegin()->first;
        for (int number = 1; number <= last; ++number) {
            auto found = fields_.find(number);
            text += found != fields_.end() ? found->second : "";
            text += '|';
        }
        return text;
    }

  private:
    // The map is ordered by field number, so rbegin() gives the highest one.
    std::map<int, std::string> fields_;
};

// An answer with fields 1 to 5 set for success.
Record Answer(const std::string& letter, int code, int requestID, const std::string& account) {
    // Fills letter, code, request ID, account and status 'Y'; callers add fields from 6 onwards.
    Record record;
    record.Set(1, letter).Set(2, std::to_string(code)).Set(3, std::to_string(requestID));
    record.Set(4, account).Set(5, "Y");
    return record;
}

// Hands one record to the answer dispatch as the socket thread does. The record
// lies in a heap block of its exact size, so a read past its NUL is caught.
void Decode(const std::string& text, CThostFtdcTraderSpi* spi) {
    std::unique_ptr<char[]> record(new char[text.size() + 1]);
    std::memcpy(record.get(), text.c_str(), text.size() + 1);
    // Only spi is set; these decoders are given no session.
    AnswerContext context;
    context.spi = spi;
    // Every trading answer, success or failure, must return 1.
    EXPECT_EQ(DecodeAnswer(record.get(), context), 1);
}

// The only call of a recording, which must be of the given callback.
RecordedCall OnlyCall(const RecordingSpi& spi, const std::string& name) {
    // Returns a blank RecordedCall when the count is wrong. The caller's As<> and field reads then
    // work on an empty record after the failed EXPECT.
    const std::vector<RecordedCall> calls = spi.Calls();
    EXPECT_EQ(calls.size(), 1u);
    if (calls.size() != 1) {
        return RecordedCall{};
    }
    EXPECT_EQ(calls[0].name, name);
    return calls[0];
}

// ---------------------------------------------------------------------------
// Shared helpers

TEST(AnswerFieldsTest, HeaderReadsLetterCodeRequestAndFlag) {
    struct Case {
        const char* text;
        char flag;
        bool isLast;
    };
    // Upper case gives account flag '0' and lower case '1'. A and a mark the last answer; P and p
    // mark one with more to follow.
    const Case cases[] = {{"A|6012|7|x|Y|", '0', true},
                          {"a|6012|7|x|Y|", '1', true},
                          {"P|6012|7|x|Y|", '0', false},
                          {"p|6012|7|x|Y|", '1', false}};
    for (const Case& c : cases) {
        // After the header the reader stands at the account field, so Text reads it next and the
        // status follows.
        frontwire::FieldReader fields(c.text);
        const AnswerHeader header = ReadAnswerHeader(fields);
        EXPECT_EQ(header.accountFlag, c.flag) << c.text;
        EXPECT_EQ(header.isLast, c.isLast) << c.text;
        EXPECT_EQ(header.code, 6012);
        EXPECT_EQ(header.requestID, 7);
        char account[8];
        fields.Text(account, sizeof account);
        EXPECT_STREQ(account, "x");
        EXPECT_TRUE(ReadAnswerStatus(fields));
    }
}

TEST(AnswerFieldsTest, StatusOtherThanYIsFailureWithErrorFields) {
    // Only an exact "Y" means success; lower case, longer text and an empty field all count as
    // failure.
    for (const char* status : {"N", "", "y", "YES"}) {
        const std::string text = std::string("A|6012|7|x|") + status + "|-3|" + kGbkNoFunds + "|";
        frontwire::FieldReader fields(text.c_str());
        ReadAnswerHeader(fields);
        // Skip passes the account field, so ReadAnswerStatus reads field 5 and ReadRspInfo reads
        // fields 6 and 7.
        fields.Skip();
        EXPECT_FALSE(ReadAnswerStatus(fields)) << status;
        const CThostFtdcRspInfoField info = ReadRspInfo(fields);
        EXPECT_EQ(info.ErrorID, -3);
        EXPECT_EQ(info.ErrorMsg, kGbkNoFunds);
    }
}

TEST(AnswerFieldsTest, ErrorMessageIsCutToEightyCharacters) {
    const std::string text = "A|6012|7|x|N|1|" + std::string(120, 'm') + "|";
    frontwire::FieldReader fields(text.c_str());
    ReadAnswerHeader(fields);
    // Skip(2) passes both the account and the status, leaving the reader at the error number.
    fields.Skip(2);
    const CThostFtdcRspInfoField info = ReadRspInfo(fields);
    EXPECT_EQ(std::string(info.ErrorMsg), std::string(80, 'm'));
}

TEST(AnswerFieldsTest, CodeConversions) {
    struct Case {
        char service;
        char direction, offset, hedge, priceType, posiDirection;
    };
    // The rows for '0' to '4' show the codes that are mapped. The '\0' and 'x' rows show each
    // fallback: direction '1', offset '0', hedge '1', price type '2' and position direction '3'.
    const Case cases[] = {
        {'0', '0', '0', '1', '2', '2'}, {'1', '1', '1', '1', '1', '3'},
        {'2', '1', '3', '2', '2', '3'}, {'3', '1', '0', '3', '2', '3'},
        {'4', '1', '0', '1', '2', '3'}, {'\0', '1', '0', '1', '2', '3'},
        {'x', '1', '0', '1', '2', '3'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("service code ") + (c.service ? c.service : '0'));
        EXPECT_EQ(DirectionFromService(c.service), c.direction);
        EXPECT_EQ(OffsetFromService(c.service), c.offset);
        EXPECT_EQ(HedgeFromService(c.service), c.hedge);
        EXPECT_EQ(PriceTypeFromService(c.service), c.priceType);
        EXPECT_EQ(PosiDirectionFromService(c.service), c.posiDirection);
    }
}

TEST(AnswerFieldsTest, OrderStatusTable) {
    struct Case {
        char service;
        char status, submitQuery, submitPushed;
    };
    // Both sources give the same order status and differ only for 'e', whose submit status is '3'
    // from a query and '4' from a notification. The codes listed outside '1' to '5' and 'e' give
    // status 'a' with submit status '0'.
    const Case cases[] = {
        {'1', '3', '3', '3'}, {'2', '1', '3', '3'}, {'3', '0', '3', '3'},
        {'4', '5', '3', '3'}, {'5', '5', '3', '3'}, {'e', '5', '3', '4'},
        {'0', 'a', '0', '0'}, {'9', 'a', '0', '0'}, {'\0', 'a', '0', '0'},
    };
    for (const Case& c : cases) {
        const OrderStatusCodes query = OrderStatusFromService(c.service, OrderStatusSource::kQuery);
        const OrderStatusCodes pushed =
            OrderStatusFromService(c.service, OrderStatusSource::kNotification);
        EXPECT_EQ(query.orderStatus, c.status) << c.service;
        EXPECT_EQ(query.submitStatus, c.submitQuery) << c.service;
        EXPECT_EQ(pushed.orderStatus, c.status) << c.service;
        EXPECT_EQ(pushed.submitStatus, c.submitPushed) << c.service;
    }
}

TEST(AnswerFieldsTest, OrderLocalIdIsRightAlignedInTwelve) {
    TThostFtdcOrderLocalIDType id;
    // The number is right-aligned in 12 characters: 17 becomes ten blanks followed by 17.
    FormatOrderLocalID(id, 17);
    EXPECT_STREQ(id, "          17");
    FormatOrderLocalID(id, 0);
    EXPECT_STREQ(id, "           0");
    // INT_MIN is written as an expression because 2147483648 alone does not fit in an int. Its 11
    // characters leave a single leading blank.
    FormatOrderLocalID(id, -2147483647 - 1);
    EXPECT_STREQ(id, " -2147483648");
}

TEST(AnswerFieldsTest, ClientIdIsAbsoluteInvestorNumber) {
    struct Case {
        const char* investor;
        const char* client;
    };
    // The sign is dropped and a blank before it is skipped, as the " -42" row shows. An ID that
    // does not start with a number gives "0", and the last row's 12 digits are cut to the ten
    // characters the member holds.
    const Case cases[] = {{"-1000023", "1000023"},
                          {"1000023", "1000023"},
                          {"0", "0"},
                          {"M001", "0"},
                          {"", "0"},
                          {" -42", "42"},
                          // cut to the member: ten digits at most
                          {"-123456789012", "1234567890"}};
    for (const Case& c : cases) {
        TThostFtdcClientIDType client;
        ClientIDFromInvestor(client, c.investor);
        EXPECT_STREQ(client, c.client) << c.investor;
    }
}

TEST(AnswerFieldsTest, CopyTextKeepsDoubleByteCharactersWhole) {
    char small[4];
    CopyText(small, "ab\xD6\xD0");  // "ab" and one GBK character: only "ab" fits
    EXPECT_STREQ(small, "ab");
    // Here the double-byte character fits whole in the three usable bytes, so the cut falls before
    // 'x'.
    CopyText(small, "a\xD6\xD0xyz");
    EXPECT_STREQ(small, "a\xD6\xD0");
}

// ---------------------------------------------------------------------------
// The decoder table and the failure path shared by every trading answer

TEST(TradingAnswersTest, TableHoldsTheEightCodes) {
    std::vector<int> codes;
    // Each entry must have a decode function, and the codes must appear in exactly this ascending
    // order.
    for (size_t i = 0; i < kTradingDecoderCount; ++i) {
        EXPECT_NE(kTradingDecoders[i].decode, nullptr);
        codes.push_back(kTradingDecoders[i].code);
    }
    EXPECT_EQ(codes, (std::vector<int>{6012, 6013, 6014, 6017, 6018, 6019, 6035, 6036}));
}

TEST(TradingAnswersTest, FailureRaisesNullRecordWithError) {
    struct Case {
        int code;
        const char* callback;
    };
    const Case cases[] = {{6012, "OnRspQryTradingAccount"},
                          {6013, "OnRspQryTrade"},
                          {6014, "OnRspQryInvestorPosition"},
                          {6017, "OnRspQryDepthMarketData"},
                          {6018, "OnRspQryInstrument"},
                          {6019, "OnRspQryOrder"},
                          {6035, "OnRspQryInvestorPositionDetail"},
                          {6036, "OnRspQryInvestorPositionCombineDetail"}};
    for (const Case& c : cases) {
        // 'A' and 'p' cover both letter cases and both last-flag values; only 'A' sets isLast.
        for (const char* letter : {"A", "p"}) {
            SCOPED_TRACE(std::to_string(c.code) + letter);
            RecordingSpi spi;
            // Field 6 holds -17 and field 7 the text; even with an account in field 4, the failure
            // carries no record.
            Decode(std::string(letter) + "|" + std::to_string(c.code) + "|41|1000023|N|-17|" +
                       kGbkNoSuchAccount + "|",
                   &spi);
            const RecordedCall call = OnlyCall(spi, c.callback);
            EXPECT_FALSE(call.hasRecord);
            ASSERT_TRUE(call.hasRspInfo);
            EXPECT_EQ(call.rspInfo.ErrorID, -17);
            EXPECT_EQ(call.ErrorMsg(), kGbkNoSuchAccount);
            EXPECT_EQ(call.requestID, 41);
            EXPECT_EQ(call.isLast, letter[0] == 'A');
        }
    }
}

TEST(TradingAnswersTest, ShortAndEmptyRecordsNeverReadPastTheirEnd) {
    // Every prefix of a full answer: missing fields read empty or 0.
    const std::string full =
        Answer("A", 6019, 1, "1000023").Set(60, "x").Text() + std::string(300, 'z');
    for (const auto& entry : {6012, 6013, 6014, 6017, 6018, 6019, 6035, 6036}) {
        std::string text = full;
        // Overwrites the four code digits at offsets 2 to 5, so the same text reaches each
        // decoder.
        text.replace(2, 4, std::to_string(entry));
        // Length 7 ends just after the code's separator. Steps of 5 then cut the record inside
        // fields and next to separators alike.
        for (size_t length = 7; length <= text.size(); length += 5) {
            RecordingSpi spi;
            Decode(text.substr(0, length), &spi);
            // Wherever the cut falls, at most one call may be raised.
            EXPECT_LE(spi.Count(), 1u);
        }
    }
}

TEST(TradingAnswersTest, NoCallbackTargetDecodesAndDrops) {
    for (int code : {6012, 6013, 6014, 6017, 6018, 6019, 6035, 6036}) {
        // With a null spi, both success and failure must decode without a callback, and Decode
        // still checks for a return of 1.
        Decode(Answer("A", code, 1, "1000023").Set(6, "SHFE").Set(7, "cu1506").Text(), nullptr);
        Decode("A|" + std::to_string(code) + "|1|1000023|N|-1|x|", nullptr);
    }
}

// ---------------------------------------------------------------------------
// Funds

TEST(TradingAnswersTest, FundsFillTheAccount) {
    // Lower-case 'a' makes this a main account (flag '1') and the last answer.
    Record record = Answer("a", 6012, 3, "8001");
    // Fields 6 to 12: trading day, balance, previous balance, available funds, current margin,
    // frozen margin, frozen commission.
    record.Set(6, "20150406").Set(7, "1000000.5").Set(8, "990000").Set(9, "800000.25");
    // Fields 13 and 14 hold 999, which must not appear in any checked member.
    record.Set(10, "150000").Set(11, "20000").Set(12, "35.5").Set(13, "999").Set(14, "999");
    // Fields 15 to 19: commission, position profit, close profit, deposit, withdrawal. Field 20
    // holds 999, and then 21 is the credit and 22 the reserve.
    record.Set(15, "120.75").Set(16, "-3500").Set(17, "4200").Set(18, "50000").Set(19, "10000");
    record.Set(20, "999").Set(21, "7000").Set(22, "12.5");
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryTradingAccount");
    ASSERT_TRUE(call.Holds<CThostFtdcTradingAccountField>());
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 3);
    EXPECT_TRUE(call.isLast);
    const auto account = call.As<CThostFtdcTradingAccountField>();
    EXPECT_EQ(account.AccountFlag, '1');
    EXPECT_STREQ(account.AccountID, "8001");
    EXPECT_STREQ(account.BrokerID, "");
    EXPECT_STREQ(account.TradingDay, "20150406");
    EXPECT_DOUBLE_EQ(account.Balance, 1000000.5);
    EXPECT_DOUBLE_EQ(account.PreBalance, 990000);
    EXPECT_DOUBLE_EQ(account.Available, 800000.25);
    EXPECT_DOUBLE_EQ(account.CurrMargin, 150000);
    EXPECT_DOUBLE_EQ(account.FrozenMargin, 20000);
    EXPECT_DOUBLE_EQ(account.FrozenCommission, 35.5);
    EXPECT_DOUBLE_EQ(account.Commission, 120.75);
    EXPECT_DOUBLE_EQ(account.PositionProfit, -3500);
    EXPECT_DOUBLE_EQ(account.CloseProfit, 4200);
    EXPECT_DOUBLE_EQ(account.Deposit, 50000);
    EXPECT_DOUBLE_EQ(account.Withdraw, 10000);
    EXPECT_DOUBLE_EQ(account.Credit, 7000);
    EXPECT_DOUBLE_EQ(account.Reserve, 12.5);
    // Ignored fields land nowhere.
    EXPECT_DOUBLE_EQ(account.FrozenCash, 0);
    EXPECT_DOUBLE_EQ(account.WithdrawQuota, 0);
    EXPECT_DOUBLE_EQ(account.Mortgage, 0);
}

TEST(TradingAnswersTest, UpperCaseAnswerIsSubAccount) {
    RecordingSpi spi;
    // Upper-case 'P' gives flag '0' and isLast false even though no fields follow the status.
    Decode(Answer("P", 6012, 3, "1000023").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryTradingAccount");
    EXPECT_EQ(call.As<CThostFtdcTradingAccountField>().AccountFlag, '0');
    EXPECT_FALSE(call.isLast);
}

// ---------------------------------------------------------------------------
// Quotes

TEST(TradingAnswersTest, QuoteWithFiveLevels) {
    Record record = Answer("a", 6017, 5, "ignored");
    // Fields 6 to 8 are trading day, exchange and instrument. Fields 9 to 27 feed the prices,
    // volumes, turnover, deltas, average price, update time and milliseconds in the order they are
    // checked below.
    record.Set(6, "20150406").Set(7, "SHFE").Set(8, "cu1506").Set(9, "42100");
    record.Set(10, "42000").Set(11, "41950").Set(12, "150000").Set(13, "42010");
    record.Set(14, "42300").Set(15, "41900").Set(16, "88000").Set(17, "1.8e10");
    record.Set(18, "151000").Set(19, "42080").Set(20, "42090").Set(21, "44100");
    record.Set(22, "39900").Set(23, "0.1").Set(24, "0.2").Set(25, "210500");
    record.Set(26, "10:15:30").Set(27, "500");
    for (int level = 0; level < 5; ++level) {
        // Level n, counted from 0, uses fields 28+4n to 31+4n: bid price, bid volume, ask price,
        // ask volume. For n = 2 that is fields 36 to 39, holding 42070, 12, 42130 and 22.
        record.Set(28 + level * 4, std::to_string(42100 - 10 * (level + 1)));
        record.Set(29 + level * 4, std::to_string(10 + level));
        record.Set(30 + level * 4, std::to_string(42100 + 10 * (level + 1)));
        record.Set(31 + level * 4, std::to_string(20 + level));
    }
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryDepthMarketData");
    ASSERT_TRUE(call.Holds<CThostFtdcDepthMarketDataField>());
    EXPECT_FALSE(call.hasRspInfo);
    const auto quote = call.As<CThostFtdcDepthMarketDataField>();
    EXPECT_STREQ(quote.TradingDay, "20150406");
    EXPECT_STREQ(quote.ExchangeID, "SHFE");
    EXPECT_STREQ(quote.InstrumentID, "cu1506");
    // ExchangeInstID repeats the instrument from field 8.
    EXPECT_STREQ(quote.ExchangeInstID, "cu1506");
    EXPECT_DOUBLE_EQ(quote.LastPrice, 42100);
    EXPECT_DOUBLE_EQ(quote.PreSettlementPrice, 42000);
    EXPECT_DOUBLE_EQ(quote.PreClosePrice, 41950);
    EXPECT_DOUBLE_EQ(quote.PreOpenInterest, 150000);
    EXPECT_DOUBLE_EQ(quote.OpenPrice, 42010);
    EXPECT_DOUBLE_EQ(quote.HighestPrice, 42300);
    EXPECT_DOUBLE_EQ(quote.LowestPrice, 41900);
    EXPECT_EQ(quote.Volume, 88000);
    EXPECT_DOUBLE_EQ(quote.Turnover, 1.8e10);
    EXPECT_DOUBLE_EQ(quote.OpenInterest, 151000);
    EXPECT_DOUBLE_EQ(quote.ClosePrice, 42080);
    EXPECT_DOUBLE_EQ(quote.SettlementPrice, 42090);
    EXPECT_DOUBLE_EQ(quote.UpperLimitPrice, 44100);
    EXPECT_DOUBLE_EQ(quote.LowerLimitPrice, 39900);
    EXPECT_DOUBLE_EQ(quote.PreDelta, 0.1);
    EXPECT_DOUBLE_EQ(quote.CurrDelta, 0.2);
    EXPECT_DOUBLE_EQ(quote.AveragePrice, 210500);
    EXPECT_STREQ(quote.UpdateTime, "10:15:30");
    EXPECT_EQ(quote.UpdateMillisec, 500);
    const double bids[] = {quote.BidPrice1, quote.BidPrice2, quote.BidPrice3, quote.BidPrice4,
                           quote.BidPrice5};
    const int bidVolumes[] = {quote.BidVolume1, quote.BidVolume2, quote.BidVolume3,
                              quote.BidVolume4, quote.BidVolume5};
    const double asks[] = {quote.AskPrice1, quote.AskPrice2, quote.AskPrice3, quote.AskPrice4,
                           quote.AskPrice5};
    const int askVolumes[] = {quote.AskVolume1, quote.AskVolume2, quote.AskVolume3,
                              quote.AskVolume4, quote.AskVolume5};
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level + 1);
        EXPECT_DOUBLE_EQ(bids[level], 42100 - 10 * (level + 1));
        EXPECT_EQ(bidVolumes[level], 10 + level);
        EXPECT_DOUBLE_EQ(asks[level], 42100 + 10 * (level + 1));
        EXPECT_EQ(askVolumes[level], 20 + level);
    }
}

TEST(TradingAnswersTest, QuoteWithoutInstrumentHasNullRecord) {
    RecordingSpi spi;
    // An empty field 8, the instrument, gives a call with no record and no response info.
    Decode("A|6017|5|x|Y|20150406|SHFE||42100|", &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryDepthMarketData");
    EXPECT_FALSE(call.hasRecord);
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_TRUE(call.isLast);
}

// ---------------------------------------------------------------------------
// Contracts

Record FullContract() {
    // Upper-case 'A' gives flag '0'. The "x" fields set here and below are fillers that no
    // assertion checks.
    Record record = Answer("A", 6018, 11, "1000023");
    record.Set(6, "SHFE").Set(7, "cu1506").Set(8, "cu").Set(9, "5").Set(10, "10");
    record.Set(11, kGbkCopper).Set(12, "500").Set(13, "30").Set(14, "1").Set(15, "1");
    record.Set(16, "201506").Set(17, "1").Set(18, "2").Set(19, "20140515").Set(20, "20140516");
    record.Set(21, "20150615").Set(22, "20150616").Set(23, "20150620").Set(24, "1");
    record.Set(25, "0").Set(26, "x").Set(27, "x").Set(28, "x");
    // MarginRates column by column: value 1rc = row r, column c.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The field is 29 + 4 × column + row. For column 1, row 2 that is field 35, holding
            // 0.121, which must land in MarginRates[2][1].
            record.Set(29 + column * 4 + row, "0.1" + std::to_string(row) + std::to_string(column));
        }
    }
    // Fields 41 and 42 are the minimum market and limit order volumes.
    record.Set(41, "1").Set(42, "2").Set(43, "x").Set(44, "x").Set(45, "x").Set(46, "x");
    for (int i = 0; i < 6; ++i) {
        // Fields 47 to 52 hold 0.001 to 0.006 for RateList.
        record.Set(47 + i, "0.00" + std::to_string(i + 1));
    }
    record.Set(53, "x").Set(54, "x");
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Fields 55 to 66 use the same column-by-column layout for RateBlockB, with values
            // starting at 0.2.
            record.Set(55 + column * 4 + row, "0.2" + std::to_string(row) + std::to_string(column));
        }
    }
    return record;
}

TEST(TradingAnswersTest, ContractFillsTheAccountContractRecord) {
    RecordingSpi spi;
    Decode(FullContract().Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryInstrument");
    ASSERT_TRUE(call.Holds<CThostFtdcContractField>());
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 11);
    const auto contract = call.As<CThostFtdcContractField>();
    EXPECT_EQ(contract.AccountFlag, '0');
    EXPECT_STREQ(contract.InvestorID, "1000023");
    EXPECT_STREQ(contract.ExchangeID, "SHFE");
    EXPECT_STREQ(contract.InstrumentID, "cu1506");
    EXPECT_STREQ(contract.ExchangeInstID, "cu1506");
    EXPECT_STREQ(contract.ProductID, "cu");
    EXPECT_EQ(contract.VolumeMultiple, 5);
    EXPECT_DOUBLE_EQ(contract.PriceTick, 10);
    EXPECT_EQ(contract.InstrumentName, kGbkCopper);
    EXPECT_EQ(contract.MaxLimitOrderVolume, 500);
    EXPECT_EQ(contract.MaxMarketOrderVolume, 30);
    EXPECT_EQ(contract.IsTrading, 1);
    EXPECT_EQ(contract.ProductClass, '1');
    // Field 16 is split into a four-digit year and a two-digit month.
    EXPECT_EQ(contract.DeliveryYear, 2015);
    EXPECT_EQ(contract.DeliveryMonth, 6);
    EXPECT_EQ(contract.MinMarketOrderVolume, 1);
    EXPECT_EQ(contract.MinLimitOrderVolume, 2);
    EXPECT_STREQ(contract.CreateDate, "20140515");
    EXPECT_STREQ(contract.OpenDate, "20140516");
    EXPECT_STREQ(contract.ExpireDate, "20150615");
    EXPECT_STREQ(contract.StartDelivDate, "20150616");
    EXPECT_STREQ(contract.EndDelivDate, "20150620");
    EXPECT_EQ(contract.InstLifePhase, '1');
    EXPECT_EQ(contract.PositionDateType, '2');
    EXPECT_EQ(contract.MaxMarginSideAlgorithm, '1');
    EXPECT_EQ(contract.PositionType, '2');
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            EXPECT_DOUBLE_EQ(contract.MarginRates[row][column],
                             std::stod("0.1" + std::to_string(row) + std::to_string(column)));
            EXPECT_DOUBLE_EQ(contract.RateBlockB[row][column],
                             std::stod("0.2" + std::to_string(row) + std::to_string(column)));
        }
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(contract.RateList[i], 0.001 * (i + 1));
    }
}

TEST(TradingAnswersTest, ContractPositionDateTypeAndNullWithoutExchange) {
    struct Case {
        const char* field25;
        char expected;
    };
    // Field 25 set to "0" or left empty gives position date type '2'; the other values shown, "1"
    // and "7", give '1'.
    for (const Case& c : {Case{"0", '2'}, Case{"", '2'}, Case{"1", '1'}, Case{"7", '1'}}) {
        RecordingSpi spi;
        Decode(FullContract().Set(25, c.field25).Text(), &spi);
        EXPECT_EQ(
            OnlyCall(spi, "OnRspQryInstrument").As<CThostFtdcContractField>().PositionDateType,
            c.expected)
            << c.field25;
    }
    RecordingSpi spi;
    // With no exchange in field 6, the call carries no record.
    Decode(FullContract().Set(6, "").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryInstrument");
    EXPECT_FALSE(call.hasRecord);
    EXPECT_FALSE(call.hasRspInfo);
}

// ---------------------------------------------------------------------------
// Positions

Record Position(const std::string& exchange, const std::string& side, const std::string& date) {
    Record record = Answer("A", 6014, 12, "1000023");
    // Fields: 8 side, 9 hedge, 10 position, 11 and 12 two prices, 13 margin, 14 the factor the
    // costs use, 15 frozen volume. Then 16 position profit, 17 and 18 settlement prices, 19
    // trading day, 20 today's position, 21 and 22 margin rates, 23 the date code.
    record.Set(6, exchange).Set(7, "cu1506").Set(8, side).Set(9, "1").Set(10, "3");
    record.Set(11, "3500").Set(12, "3510").Set(13, "10500").Set(14, "10").Set(15, "2");
    record.Set(16, "-300").Set(17, "3490").Set(18, "3520").Set(19, "20150406");
    record.Set(20, "1").Set(21, "0.08").Set(22, "0.5").Set(23, date);
    return record;
}

TEST(TradingAnswersTest, PositionOfThreeLotsLong) {
    RecordingSpi spi;
    Decode(Position("SHFE", "0", "1").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryInvestorPosition");
    ASSERT_TRUE(call.Holds<CThostFtdcInvestorPositionField>());
    EXPECT_FALSE(call.hasRspInfo);
    const auto position = call.As<CThostFtdcInvestorPositionField>();
    EXPECT_EQ(position.AccountFlag, '0');
    EXPECT_STREQ(position.InvestorID, "1000023");
    EXPECT_STREQ(position.InstrumentID, "cu1506");
    EXPECT_EQ(position.PosiDirection, '2');
    EXPECT_EQ(position.HedgeFlag, '1');
    EXPECT_EQ(position.Position, 3);
    // OpenCost 105000 is 3500 × 3 × 10, and PositionCost 105300 is 3510 × 3 × 10, from fields 11,
    // 12, 10 and 14.
    EXPECT_DOUBLE_EQ(position.OpenCost, 105000);
    EXPECT_DOUBLE_EQ(position.PositionCost, 105300);
    EXPECT_DOUBLE_EQ(position.UseMargin, 10500);
    // Both margin members take field 13.
    EXPECT_DOUBLE_EQ(position.ExchangeMargin, 10500);
    // For a long side ('0'), the frozen volume in field 15 goes to ShortFrozen.
    EXPECT_EQ(position.ShortFrozen, 2);
    EXPECT_EQ(position.LongFrozen, 0);
    EXPECT_DOUBLE_EQ(position.PositionProfit, -300);
    EXPECT_DOUBLE_EQ(position.PreSettlementPrice, 3490);
    EXPECT_DOUBLE_EQ(position.SettlementPrice, 3520);
    EXPECT_STREQ(position.TradingDay, "20150406");
    EXPECT_EQ(position.TodayPosition, 1);
    EXPECT_DOUBLE_EQ(position.MarginRateByMoney, 0.08);
    EXPECT_DOUBLE_EQ(position.MarginRateByVolume, 0.5);
    EXPECT_EQ(position.PositionDate, '2');
}

TEST(TradingAnswersTest, ShortPositionFrozenVolumeIsLongFrozen) {
    RecordingSpi spi;
    Decode(Position("DCE", "1", "1").Text(), &spi);
    const auto position =
        OnlyCall(spi, "OnRspQryInvestorPosition").As<CThostFtdcInvestorPositionField>();
    // Side '1' gives position direction '3', and the frozen volume moves to LongFrozen.
    EXPECT_EQ(position.PosiDirection, '3');
    EXPECT_EQ(position.LongFrozen, 2);
    EXPECT_EQ(position.ShortFrozen, 0);
}

TEST(TradingAnswersTest, PositionDateByExchange) {
    struct Case {
        const char* exchange;
        const char* field23;
        char expected;
    };
    // In these cases PositionDate is '2' only for SHFE after trimming and with matching case, with
    // field 23 "1" or empty. Lower case, other exchanges and "2" all give '1'.
    const Case cases[] = {{"SHFE", "1", '2'}, {"DCE", "1", '1'},   {"SHFE", "2", '1'},
                          {"DCE", "2", '1'},  {"SHFE", "", '2'},   {"shfe", "1", '1'},
                          {"CZCE", "0", '1'}, {" SHFE ", "1", '2'}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(Position(c.exchange, "0", c.field23).Text(), &spi);
        EXPECT_EQ(OnlyCall(spi, "OnRspQryInvestorPosition")
                      .As<CThostFtdcInvestorPositionField>()
                      .PositionDate,
                  c.expected)
            << c.exchange << " " << c.field23;
    }
}

TEST(TradingAnswersTest, PositionExchangeLongerThanFifteenIsCut) {
    // Only the first fifteen characters count, so a longer name is never "SHFE".
    RecordingSpi spi;
    // The cut leaves SHFE followed by eleven X characters, which no longer matches.
    Decode(Position("SHFE" + std::string(40, 'X'), "0", "1").Text(), &spi);
    EXPECT_EQ(OnlyCall(spi, "OnRspQryInvestorPosition")
                  .As<CThostFtdcInvestorPositionField>()
                  .PositionDate,
              '1');
}

// ---------------------------------------------------------------------------
// Position details

Record Detail(const std::string& direction, double settlement, const std::string& openDate) {
    // 'a' gives flag '1'. Field 22 carries blanks on both sides that must survive.
    Record record = Answer("a", 6035, 13, "M001");
    // Fields: 8 direction, 9 hedge, 10 volume, 11 open price, 12 margin, 13 the factor used in
    // profits, 14 and 15 the server's profits by trade and by date. Then 16 last settlement, 17
    // settlement, 18 trading day, 19 and 20 rates, 23 open date, 24 close volume, 25 to 27 close
    // profits and amount, 28 trade type.
    record.Set(6, "SHFE").Set(7, "cu1506").Set(8, direction).Set(9, "3").Set(10, "2");
    record.Set(11, "3500").Set(12, "7000").Set(13, "10").Set(14, "11").Set(15, "22");
    // std::to_string writes 3520 as 3520.000000, which must still read as the price; a settlement
    // of 0 becomes 0.000000.
    record.Set(16, "3510").Set(17, std::to_string(settlement)).Set(18, "20150406");
    record.Set(19, "0.07").Set(20, "0.3").Set(21, "x").Set(22, "  T0001 ").Set(23, openDate);
    record.Set(24, "1").Set(25, "150").Set(26, "160").Set(27, "35000").Set(28, "0");
    return record;
}

TEST(TradingAnswersTest, PositionDetailFields) {
    RecordingSpi spi;
    Decode(Detail("0", 3520, "20150406").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryInvestorPositionDetail");
    ASSERT_TRUE(call.Holds<CThostFtdcInvestorPositionDetailField>());
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 13);
    const auto detail = call.As<CThostFtdcInvestorPositionDetailField>();
    EXPECT_EQ(detail.AccountFlag, '1');
    EXPECT_STREQ(detail.InvestorID, "M001");
    EXPECT_STREQ(detail.ExchangeID, "SHFE");
    EXPECT_STREQ(detail.InstrumentID, "cu1506");
    EXPECT_EQ(detail.Direction, '0');
    EXPECT_EQ(detail.HedgeFlag, '3');
    EXPECT_EQ(detail.Volume, 2);
    EXPECT_DOUBLE_EQ(detail.OpenPrice, 3500);
    EXPECT_DOUBLE_EQ(detail.Margin, 7000);
    // Margin and ExchMargin both take field 12.
    EXPECT_DOUBLE_EQ(detail.ExchMargin, 7000);
    EXPECT_DOUBLE_EQ(detail.LastSettlementPrice, 3510);
    EXPECT_DOUBLE_EQ(detail.SettlementPrice, 3520);
    EXPECT_STREQ(detail.TradingDay, "20150406");
    EXPECT_DOUBLE_EQ(detail.MarginRateByMoney, 0.07);
    EXPECT_DOUBLE_EQ(detail.MarginRateByVolume, 0.3);
    EXPECT_STREQ(detail.TradeID, "  T0001 ");  // identifiers keep their blanks
    EXPECT_STREQ(detail.OpenDate, "20150406");
    EXPECT_EQ(detail.CloseVolume, 1);
    EXPECT_DOUBLE_EQ(detail.CloseProfitByTrade, 150);
    EXPECT_DOUBLE_EQ(detail.CloseProfitByDate, 160);
    EXPECT_DOUBLE_EQ(detail.CloseAmount, 35000);
    EXPECT_EQ(detail.TradeType, '0');
}

TEST(TradingAnswersTest, PositionDetailProfitsFromSettlement) {
    struct Case {
        const char* name;
        const char* direction;
        double settlement;
        const char* openDate;
        double byTrade, byDate;
    };
    // An open date equal to the trading day counts as today: (3520 − 3500) × 2 × 10 = 400 for both
    // profits, using fields 17, 11, 10 and 13. Opened earlier, the by-date profit uses the last
    // settlement 3510 instead: (3520 − 3510) × 2 × 10 = 200. Selling negates both.
    const Case cases[] = {
        {"bought today", "0", 3520, "20150406", 400, 400},
        {"sold today", "1", 3520, "20150406", -400, -400},
        {"bought earlier", "0", 3520, "20150403", 400, 200},
        {"sold earlier", "1", 3520, "20150403", -400, -200},
        // Without a settlement price the server's values stay.
        {"no settlement", "0", 0, "20150406", 11, 22},
    };
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(Detail(c.direction, c.settlement, c.openDate).Text(), &spi);
        const auto detail = OnlyCall(spi, "OnRspQryInvestorPositionDetail")
                                .As<CThostFtdcInvestorPositionDetailField>();
        EXPECT_DOUBLE_EQ(detail.PositionProfitByTrade, c.byTrade) << c.name;
        EXPECT_DOUBLE_EQ(detail.PositionProfitByDate, c.byDate) << c.name;
    }
    // A closed-out detail (no volume) keeps the server's values too.
    RecordingSpi spi;
    // Field 10 is the volume, so this detail has nothing left open.
    Decode(Detail("0", 3520, "20150406").Set(10, "0").Text(), &spi);
    const auto detail =
        OnlyCall(spi, "OnRspQryInvestorPositionDetail").As<CThostFtdcInvestorPositionDetailField>();
    EXPECT_DOUBLE_EQ(detail.PositionProfitByTrade, 11);
    EXPECT_DOUBLE_EQ(detail.PositionProfitByDate, 22);
}

// ---------------------------------------------------------------------------
// Combined position details

TEST(TradingAnswersTest, CombinedPositionDetailFields) {
    Record record = Answer("A", 6036, 14, "1000023");
    // Fields 8 direction, 9 hedge, 10 total amount, 12 margin; field 11 and the fillers are not
    // checked.
    record.Set(6, "DCE").Set(7, "m1509").Set(8, "1").Set(9, "2").Set(10, "4").Set(11, "99");
    record.Set(12, "8000").Set(13, "x").Set(17, "x").Set(18, "20150406").Set(19, "0.06");
    record.Set(20, "0.4").Set(21, "x").Set(22, " 778 ").Set(23, "20150401").Set(24, "x");
    // Fields 29 to 32: combined instrument, combined trade ID, leg ID and leg multiple.
    record.Set(28, "x").Set(29, "SP m1509&m1601").Set(30, "C55").Set(31, "1").Set(32, "2");
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryInvestorPositionCombineDetail");
    ASSERT_TRUE(call.Holds<CThostFtdcInvestorPositionCombineDetailField>());
    EXPECT_FALSE(call.hasRspInfo);
    const auto detail = call.As<CThostFtdcInvestorPositionCombineDetailField>();
    EXPECT_EQ(detail.AccountFlag, '0');
    EXPECT_STREQ(detail.InvestorID, "1000023");
    EXPECT_STREQ(detail.ExchangeID, "DCE");
    EXPECT_STREQ(detail.InstrumentID, "m1509");
    EXPECT_EQ(detail.Direction, '1');
    EXPECT_EQ(detail.HedgeFlag, '2');
    EXPECT_EQ(detail.TotalAmt, 4);
    EXPECT_DOUBLE_EQ(detail.Margin, 8000);
    EXPECT_DOUBLE_EQ(detail.ExchMargin, 8000);
    EXPECT_STREQ(detail.TradingDay, "20150406");
    EXPECT_DOUBLE_EQ(detail.MarginRateByMoney, 0.06);
    EXPECT_DOUBLE_EQ(detail.MarginRateByVolume, 0.4);
    EXPECT_STREQ(detail.TradeID, " 778 ");
    EXPECT_STREQ(detail.OpenDate, "20150401");
    EXPECT_STREQ(detail.CombInstrumentID, "SP m1509&m1601");
    EXPECT_STREQ(detail.ComTradeID, "C55");
    EXPECT_EQ(detail.LegID, 1);
    EXPECT_EQ(detail.LegMultiple, 2);
}

// ---------------------------------------------------------------------------
// Trades

TEST(TradingAnswersTest, TradeFields) {
    // A negative investor number: 'A' gives flag '0', and ClientID receives the number without its
    // sign.
    Record record = Answer("A", 6013, 15, "-1000023");
    // Field 8 is the broker order sequence, which is also written as the 12-wide local ID. Fields
    // 9 to 11 are direction, offset and hedge codes, 12 the volume and 13 the price.
    record.Set(6, "SHFE").Set(7, "cu1506").Set(8, "17").Set(9, "1").Set(10, "2").Set(11, "1");
    record.Set(12, "3").Set(13, "42100").Set(14, "      8812").Set(15, "10:01:02");
    // Fields 14, 16 and 19 (trade ID, order system ID, order ref) carry leading blanks that must
    // be kept.
    record.Set(16, "      6601").Set(17, "20150406").Set(18, "20150407").Set(19, "   12");
    record.Set(20, "0");
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryTrade");
    ASSERT_TRUE(call.Holds<CThostFtdcTradeField>());
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 15);
    const auto trade = call.As<CThostFtdcTradeField>();
    EXPECT_EQ(trade.AccountFlag, '0');
    EXPECT_STREQ(trade.InvestorID, "-1000023");
    EXPECT_STREQ(trade.ClientID, "1000023");
    EXPECT_STREQ(trade.ExchangeID, "SHFE");
    EXPECT_STREQ(trade.InstrumentID, "cu1506");
    EXPECT_STREQ(trade.ExchangeInstID, "cu1506");
    EXPECT_EQ(trade.BrokerOrderSeq, 17);
    EXPECT_STREQ(trade.OrderLocalID, "          17");
    EXPECT_EQ(trade.Direction, '1');
    EXPECT_EQ(trade.OffsetFlag, '3');
    EXPECT_EQ(trade.HedgeFlag, '1');
    EXPECT_EQ(trade.Volume, 3);
    EXPECT_DOUBLE_EQ(trade.Price, 42100);
    EXPECT_STREQ(trade.TradeID, "      8812");
    EXPECT_STREQ(trade.TradeTime, "10:01:02");
    EXPECT_STREQ(trade.OrderSysID, "      6601");
    EXPECT_STREQ(trade.TradeDate, "20150406");
    EXPECT_STREQ(trade.TradingDay, "20150407");
    EXPECT_STREQ(trade.OrderRef, "   12");
    EXPECT_EQ(trade.TradeType, '0');
    // UserID repeats the investor field; TradingRole and both sources come out as fixed values.
    EXPECT_STREQ(trade.UserID, "-1000023");
    EXPECT_EQ(trade.TradingRole, ' ');
    EXPECT_EQ(trade.PriceSource, '0');
    EXPECT_EQ(trade.TradeSource, '0');
}

// ---------------------------------------------------------------------------
// Orders

Record Order(const std::string& status) {
    // Field 9 is the status code under test and 10 the status text. Field 14 is the original
    // volume and 17 the traded volume, from which VolumeTotal is computed.
    Record record = Answer("a", 6019, 16, "1000023");
    record.Set(6, "SHFE").Set(7, "cu1506").Set(8, "17").Set(9, status).Set(10, kGbkCancelled);
    record.Set(11, "0").Set(12, "1").Set(13, "1").Set(14, "5").Set(15, "2").Set(16, "42100.5");
    record.Set(17, "2").Set(18, "    445566").Set(19, "09:30:01").Set(20, "09:31:00");
    record.Set(21, "  7").Set(22, "33").Set(23, "20150406").Set(24, "20150407").Set(25, "3");
    record.Set(26, "12345").Set(27, "8001").Set(28, "0").Set(29, "8002").Set(30, "Kestrel");
    record.Set(31, "3").Set(32, "x").Set(33, "1").Set(34, "1").Set(35, "1").Set(36, "41000");
    record.Set(37, "1");
    return record;
}

TEST(TradingAnswersTest, OrderFields) {
    RecordingSpi spi;
    Decode(Order("2").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspQryOrder");
    ASSERT_TRUE(call.Holds<CThostFtdcOrderField>());
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 16);
    EXPECT_TRUE(call.isLast);
    const auto order = call.As<CThostFtdcOrderField>();
    EXPECT_EQ(order.AccountFlag, '1');
    EXPECT_STREQ(order.InvestorID, "1000023");
    EXPECT_STREQ(order.ClientID, "1000023");
    EXPECT_STREQ(order.ExchangeID, "SHFE");
    EXPECT_STREQ(order.InstrumentID, "cu1506");
    EXPECT_STREQ(order.ExchangeInstID, "cu1506");
    EXPECT_EQ(order.BrokerOrderSeq, 17);
    EXPECT_STREQ(order.OrderLocalID, "          17");
    // Service status '2' maps to '1', with submit status '3' for a query.
    EXPECT_EQ(order.OrderStatus, '1');
    EXPECT_EQ(order.OrderSubmitStatus, '3');
    EXPECT_EQ(order.StatusMsg, kGbkCancelled);
    EXPECT_EQ(order.Direction, '0');
    EXPECT_STREQ(order.CombOffsetFlag, "1");
    EXPECT_STREQ(order.CombHedgeFlag, "1");
    EXPECT_EQ(order.VolumeTotalOriginal, 5);
    EXPECT_EQ(order.OrderPriceType, '2');
    EXPECT_DOUBLE_EQ(order.LimitPrice, 42100.5);
    EXPECT_EQ(order.VolumeTraded, 2);
    // VolumeTotal is 5 − 2 = 3: the original volume minus the traded volume.
    EXPECT_EQ(order.VolumeTotal, 3);
    EXPECT_STREQ(order.OrderSysID, "    445566");
    EXPECT_STREQ(order.InsertTime, "09:30:01");
    EXPECT_STREQ(order.CancelTime, "09:31:00");
    EXPECT_STREQ(order.OrderRef, "  7");
    EXPECT_EQ(order.RequestID, 33);
    EXPECT_STREQ(order.InsertDate, "20150406");
    EXPECT_STREQ(order.TradingDay, "20150407");
    EXPECT_EQ(order.FrontID, 3);
    EXPECT_EQ(order.SessionID, 12345);
    EXPECT_STREQ(order.UserID, "8001");
    EXPECT_EQ(order.ForceCloseReason, '0');
    EXPECT_STREQ(order.ActiveUserID, "8002");
    EXPECT_STREQ(order.UserProductInfo, "Kestrel");
    EXPECT_EQ(order.TimeCondition, '3');
    EXPECT_EQ(order.VolumeCondition, '1');
    EXPECT_EQ(order.MinVolume, 1);
    EXPECT_EQ(order.ContingentCondition, '1');
    EXPECT_DOUBLE_EQ(order.StopPrice, 41000);
    EXPECT_EQ(order.IsSwapOrder, 1);
    EXPECT_EQ(order.OrderSource, '0');
    EXPECT_EQ(order.OrderType, '0');
}

TEST(TradingAnswersTest, OrderStatusInQueryAnswers) {
    struct Case {
        const char* service;
        char status, submit;
    };
    // Query answers use the query column of the status table, so 'e' gives submit status '3'. An
    // empty or unknown code gives 'a' and '0'.
    const Case cases[] = {{"1", '3', '3'}, {"2", '1', '3'}, {"3", '0', '3'},
                          {"4", '5', '3'}, {"5", '5', '3'}, {"e", '5', '3'},
                          {"0", 'a', '0'}, {"", 'a', '0'},  {"z", 'a', '0'}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(Order(c.service).Text(), &spi);
        const auto order = OnlyCall(spi, "OnRspQryOrder").As<CThostFtdcOrderField>();
        EXPECT_EQ(order.OrderStatus, c.status) << c.service;
        EXPECT_EQ(order.OrderSubmitStatus, c.submit) << c.service;
    }
}

TEST(TradingAnswersTest, OrderRemainingVolumeStaysInRange) {
    struct Case {
        const char* original;
        const char* traded;
        int total;
    };
    // Volumes come as any integers; the remaining volume must not overflow.
    const Case cases[] = {{"-2147483648", "1", INT_MIN},
                          {"0", "-2147483648", INT_MAX},
                          {"2147483647", "-5", INT_MAX},
                          {"99999999999", "0", INT_MAX},
                          {"5", "2", 3}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(Order("1").Set(14, c.original).Set(17, c.traded).Text(), &spi);
        const auto order = OnlyCall(spi, "OnRspQryOrder").As<CThostFtdcOrderField>();
        EXPECT_EQ(order.VolumeTotal, c.total) << c.original << " - " << c.traded;
    }
}

TEST(TradingAnswersTest, OrderWithoutUserTakesInvestor) {
    RecordingSpi spi;
    // An empty field 27 makes the user ID fall back to the investor from field 4.
    Decode(Order("1").Set(27, "").Text(), &spi);
    EXPECT_STREQ(OnlyCall(spi, "OnRspQryOrder").As<CThostFtdcOrderField>().UserID, "1000023");
}

// ---------------------------------------------------------------------------
// Field limits

TEST(TradingAnswersTest, OverlongFieldsAreCutToTheirMembers) {
    const std::string longText(200, 'W');
    RecordingSpi spi;
    // The overlong fields are cut to their members: 4 (investor) to 12 characters, 7 (instrument)
    // to 30, 10 (status text) to 80, 18 (order system ID) to 20, and 30 (product info) to 10.
    Decode(Order("1")
               .Set(4, longText)
               .Set(7, longText)
               .Set(10, longText)
               .Set(18, longText)
               .Set(30, longText)
               .Text(),
           &spi);
    const auto order = OnlyCall(spi, "OnRspQryOrder").As<CThostFtdcOrderField>();
    EXPECT_EQ(std::string(order.InvestorID), longText.substr(0, 12));
    EXPECT_EQ(std::string(order.InstrumentID), longText.substr(0, 30));
    EXPECT_EQ(std::string(order.StatusMsg), longText.substr(0, 80));
    EXPECT_EQ(std::string(order.OrderSysID), longText.substr(0, 20));
    EXPECT_EQ(std::string(order.UserProductInfo), longText.substr(0, 10));
    // The fields after the cut ones are still in place.
    EXPECT_EQ(order.VolumeTotalOriginal, 5);
    EXPECT_EQ(order.IsSwapOrder, 1);
}

TEST(TradingAnswersTest, DoubleByteTrailEqualToSeparatorStaysInItsField) {
    // 0x7C is a valid GBK trail byte: it must not split the contract name.
    const std::string name =
        "A\x81\x7C"
        "B";
    RecordingSpi spi;
    // Field 11 holds the name with the 0x81 0x7C pair. Fields 12 and 16 after it must keep their
    // values, showing the record was not split inside the name.
    Decode(FullContract().Set(11, name).Text(), &spi);
    const auto contract = OnlyCall(spi, "OnRspQryInstrument").As<CThostFtdcContractField>();
    EXPECT_EQ(std::string(contract.InstrumentName), name);
    EXPECT_EQ(contract.MaxLimitOrderVolume, 500);
    EXPECT_EQ(contract.DeliveryYear, 2015);
}

}  // namespace
}  // namespace frontapi
