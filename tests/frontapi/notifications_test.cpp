// Pushed records: orders, trades, failed order actions, risk records,
// instrument status, trading notices, bank transfers and sub-accounts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSpi.h"
#include "proto/Answers.h"

namespace frontapi {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;

// Texts in the service's code page (GBK), as they come over the wire.
const std::string kGbkRejected = "\xB1\xA8\xB5\xA5\xB4\xED\xCE\xF3";  // 报单错误
const std::string kGbkOverLimit = "\xB3\xAC\xCF\xDE";                 // 超限
const std::string kGbkZhang = "\xD5\xC5\xC8\xFD";                     // 张三
const std::string kGbkMiddle = "\xD6\xD0";                            // 中

// Builds a record from numbered fields (field 1, the letter, first); unset
// fields are empty.
class Record {
  public:
    // Field 1 is always set here, so Text() never sees an empty map and its rbegin() call always
    // has an element to read.
    explicit Record(const std::string& letter) { fields_[1] = letter; }
    // Setting a number again replaces its value; returning *this lets the builders below chain
    // many calls on one line.
    Record& Set(int number, const std::string& value) {
        fields_[number] = value;
        return *this;
    }
    // Joins fields 1 through the highest set number, putting a '|' after each and filling gaps
    // with empty fields. For example, with only the letter "O" and field 3 = "x" set, the result
    // is "O||x|".
    std::string Text() const {
        std::string text;
        const int last = fields_.rbegin()->first;
        for (int number = 1; number <= last; ++number) {
            auto found = fields_.find(number);
            text += found != fields_.end() ? found->second : "";
            text += '|';
        }
        return text;
    }

  private:
    // Ordered by field number, which lets Text() take the highest number from rbegin() and then
    // walk every number below it, gaps included.
    std::map<int, std::string> fields_;
};

// Decodes one record held in a heap block of its exact size, so that a read
// past its NUL is caught.
void Decode(const std::string& text, CThostFtdcTraderSpi* spi) {
    // The block holds exactly the text plus its NUL, so any read beyond the NUL leaves the
    // allocation, where a memory checker can report it.
    std::unique_ptr<char[]> record(new char[text.size() + 1]);
    std::memcpy(record.get(), text.c_str(), text.size() + 1);
    // The block is freed when record goes out of scope, which happens only after decoding has
    // returned.
    DecodeNotification(record.get(), spi);
}

// Checks that exactly one callback was recorded and that it has the given name. On any other count
// it records the failure and returns a default RecordedCall, so later As<> calls never index an
// empty vector.
RecordedCall OnlyCall(const RecordingSpi& spi, const std::string& name) {
    const std::vector<RecordedCall> calls = spi.Calls();
    EXPECT_EQ(calls.size(), 1u);
    if (calls.size() != 1) {
        return RecordedCall{};
    }
    // A wrong name is only a nonfatal failure, so the call is still returned and the field checks
    // that follow keep running.
    EXPECT_EQ(calls[0].name, name);
    return calls[0];
}

// ---------------------------------------------------------------------------
// Orders (O)

Record PushedOrder(const std::string& investor, const std::string& status) {
    // Fields holding "x" are never checked by the tests. The investor (field 2) and the service
    // status (field 11) are the values the tests vary. Field 10 is the original volume, 5, and
    // field 14 is the traded volume, 2.
    Record record("O");
    record.Set(2, investor).Set(3, "17").Set(4, "   445566").Set(5, "SHFE").Set(6, "cu1506");
    record.Set(7, "1").Set(8, "2").Set(9, "3").Set(10, "5").Set(11, status).Set(12, "x");
    record.Set(13, "x").Set(14, "2").Set(15, "x").Set(16, "42100.5").Set(17, "1");
    record.Set(18, kGbkRejected).Set(19, "09:30:01").Set(20, "x").Set(21, "20150406");
    record.Set(22, "20150407").Set(23, "  7").Set(24, "09:31:00").Set(25, "33").Set(26, "3");
    record.Set(27, "12345").Set(28, "8001").Set(29, "0").Set(30, "8002").Set(31, "Kestrel");
    record.Set(32, "x").Set(33, "3").Set(34, "x").Set(35, "2").Set(36, "4").Set(37, "5");
    record.Set(38, "41000").Set(39, "1");
    return record;
}

// A leading '-' on the investor marks a sub-account here: AccountFlag stays '0' and ClientID drops
// the sign. Field 3, "17", becomes BrokerOrderSeq 17 and, right-aligned to twelve characters, the
// OrderLocalID. OrderSysID keeps its leading blanks.
TEST(NotificationsTest, OrderFields) {
    RecordingSpi spi;
    Decode(PushedOrder("-1000023", "2").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnOrder");
    ASSERT_TRUE(call.Holds<CThostFtdcOrderField>());
    const auto order = call.As<CThostFtdcOrderField>();
    EXPECT_EQ(order.AccountFlag, '0');
    EXPECT_STREQ(order.InvestorID, "-1000023");
    EXPECT_STREQ(order.ClientID, "1000023");
    EXPECT_EQ(order.BrokerOrderSeq, 17);
    EXPECT_STREQ(order.OrderLocalID, "          17");
    EXPECT_STREQ(order.OrderSysID, "   445566");
    EXPECT_STREQ(order.ExchangeID, "SHFE");
    EXPECT_STREQ(order.InstrumentID, "cu1506");
    EXPECT_STREQ(order.ExchangeInstID, "");
    EXPECT_EQ(order.Direction, '1');
    EXPECT_STREQ(order.CombOffsetFlag, "3");
    EXPECT_STREQ(order.CombHedgeFlag, "3");
    EXPECT_EQ(order.VolumeTotalOriginal, 5);
    // The service status "2" from field 11 maps to order status '1', as in the status table of the
    // next test.
    EXPECT_EQ(order.OrderStatus, '1');
    EXPECT_EQ(order.OrderSubmitStatus, '3');
    EXPECT_EQ(order.VolumeTraded, 2);
    // The remaining volume is derived as original minus traded: 5 - 2 = 3.
    EXPECT_EQ(order.VolumeTotal, 3);
    EXPECT_DOUBLE_EQ(order.LimitPrice, 42100.5);
    EXPECT_EQ(order.OrderPriceType, '1');
    // The status text is compared as raw bytes, so it must pass through with no conversion.
    EXPECT_EQ(order.StatusMsg, kGbkRejected);
    EXPECT_STREQ(order.InsertTime, "09:30:01");
    EXPECT_STREQ(order.InsertDate, "20150406");
    EXPECT_STREQ(order.TradingDay, "20150407");
    EXPECT_STREQ(order.OrderRef, "  7");
    EXPECT_STREQ(order.CancelTime, "09:31:00");
    EXPECT_EQ(order.RequestID, 33);
    EXPECT_EQ(order.FrontID, 3);
    EXPECT_EQ(order.SessionID, 12345);
    EXPECT_STREQ(order.UserID, "8001");
    EXPECT_EQ(order.ForceCloseReason, '0');
    EXPECT_STREQ(order.ActiveUserID, "8002");
    EXPECT_STREQ(order.UserProductInfo, "Kestrel");
    EXPECT_EQ(order.TimeCondition, '3');
    EXPECT_EQ(order.VolumeCondition, '2');
    EXPECT_EQ(order.MinVolume, 4);
    EXPECT_EQ(order.ContingentCondition, '5');
    EXPECT_DOUBLE_EQ(order.StopPrice, 41000);
    EXPECT_EQ(order.IsSwapOrder, 1);
    EXPECT_EQ(order.OrderSource, '0');
    EXPECT_EQ(order.OrderType, '0');
}

// Each service status maps to an order status and a submit status. For example, "e" yields status
// '5' with submit '4', and both "0" and an empty field fall back to 'a' with submit '0'.
TEST(NotificationsTest, OrderStatusOfPushedOrders) {
    struct Case {
        const char* service;
        char status, submit;
    };
    // As in query answers, except that 'e' is a rejected insertion here.
    const Case cases[] = {{"1", '3', '3'}, {"2", '1', '3'}, {"3", '0', '3'}, {"4", '5', '3'},
                          {"5", '5', '3'}, {"e", '5', '4'}, {"0", 'a', '0'}, {"", 'a', '0'}};
    // A fresh spi for each case keeps each decode's callbacks apart, so OnlyCall counts only that
    // case's single callback.
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(PushedOrder("1000023", c.service).Text(), &spi);
        const auto order = OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>();
        EXPECT_EQ(order.OrderStatus, c.status) << c.service;
        EXPECT_EQ(order.OrderSubmitStatus, c.submit) << c.service;
    }
}

// In the first three cases, original minus traded would overflow int. INT_MIN - 1 must stay
// INT_MIN, while 0 - INT_MIN and INT_MAX - (-5) must stay INT_MAX. The plain case 5 - 2 gives 3.
TEST(NotificationsTest, OrderRemainingVolumeStaysInRange) {
    struct Case {
        const char* original;
        const char* traded;
        int total;
    };
    // Volumes come as any integers; the remaining volume must not overflow.
    const Case cases[] = {{"-2147483648", "1", INT_MIN},
                          {"0", "-2147483648", INT_MAX},
                          {"2147483647", "-5", INT_MAX},
                          {"5", "2", 3}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        // Field 10 is the original volume and field 14 the traded one; they replace the builder's
        // 5 and 2.
        Decode(PushedOrder("1000023", "1").Set(10, c.original).Set(14, c.traded).Text(), &spi);
        const auto order = OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>();
        EXPECT_EQ(order.VolumeTotal, c.total) << c.original << " - " << c.traded;
    }
}

// Investor "0" marks the main account. AccountFlag becomes '1', InvestorID and UserID both take
// field 28, and ClientID keeps the literal "0".
TEST(NotificationsTest, OrderOfMainAccount) {
    RecordingSpi spi;
    Decode(PushedOrder("0", "1").Set(28, "M001").Text(), &spi);
    const auto order = OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>();
    EXPECT_EQ(order.AccountFlag, '1');
    EXPECT_STREQ(order.InvestorID, "M001");
    EXPECT_STREQ(order.UserID, "M001");
    EXPECT_STREQ(order.ClientID, "0");
}

// Only the exact text "0" selects the main account. "00", "0x" and "10" stay sub-accounts, and
// their investor is kept exactly as given.
TEST(NotificationsTest, OnlyExactZeroMeansMainAccount) {
    for (const char* investor : {"00", "0x", "10"}) {
        RecordingSpi spi;
        Decode(PushedOrder(investor, "1").Set(28, "M001").Text(), &spi);
        const auto order = OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>();
        EXPECT_EQ(order.AccountFlag, '0') << investor;
        EXPECT_STREQ(order.InvestorID, investor);
        EXPECT_STREQ(order.UserID, "M001");  // field 28 is the user then
    }
}

// When field 28 is empty, a sub-account order's UserID falls back to the investor from field 2.
TEST(NotificationsTest, SubAccountOrderWithoutUserTakesInvestor) {
    RecordingSpi spi;
    Decode(PushedOrder("1000023", "1").Set(28, "").Text(), &spi);
    EXPECT_STREQ(OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>().UserID, "1000023");
}

// ---------------------------------------------------------------------------
// Trades (T)

Record PushedTrade(const std::string& investor, const std::string& volume) {
    // Fields 16, 17, 24, 25 and 29 are never set, so Text() emits them as empty fields between
    // their neighbours.
    Record record("T");
    record.Set(2, investor).Set(3, "17").Set(4, "   445566").Set(5, "DCE").Set(6, "m1509");
    record.Set(7, "0").Set(8, "1").Set(9, "2").Set(10, "x").Set(11, "x").Set(12, "2950");
    record.Set(13, volume).Set(14, "  88120").Set(15, "x").Set(18, "x").Set(19, "10:01:02");
    record.Set(20, "20150406").Set(21, "20150407").Set(22, "  7").Set(23, "x").Set(26, "x");
    record.Set(27, "M009").Set(28, "x").Set(30, "x").Set(31, "2");
    return record;
}

// As with orders, a '-'-prefixed investor is a sub-account whose ClientID drops the sign. The
// order sequence 17 is again right-aligned to twelve characters.
TEST(NotificationsTest, TradeFields) {
    RecordingSpi spi;
    Decode(PushedTrade("-1000023", "4").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnTrade");
    ASSERT_TRUE(call.Holds<CThostFtdcTradeField>());
    const auto trade = call.As<CThostFtdcTradeField>();
    EXPECT_EQ(trade.AccountFlag, '0');
    EXPECT_STREQ(trade.InvestorID, "-1000023");  // field 27 is ignored for sub-accounts
    EXPECT_STREQ(trade.ClientID, "1000023");
    EXPECT_EQ(trade.BrokerOrderSeq, 17);
    EXPECT_STREQ(trade.OrderLocalID, "          17");
    EXPECT_STREQ(trade.OrderSysID, "   445566");
    EXPECT_STREQ(trade.ExchangeID, "DCE");
    EXPECT_STREQ(trade.InstrumentID, "m1509");
    EXPECT_EQ(trade.Direction, '0');
    EXPECT_EQ(trade.OffsetFlag, '1');
    EXPECT_EQ(trade.HedgeFlag, '2');
    EXPECT_DOUBLE_EQ(trade.Price, 2950);
    EXPECT_EQ(trade.Volume, 4);
    EXPECT_STREQ(trade.TradeID, "  88120");
    EXPECT_STREQ(trade.TradeTime, "10:01:02");
    EXPECT_STREQ(trade.TradeDate, "20150406");
    EXPECT_STREQ(trade.TradingDay, "20150407");
    EXPECT_STREQ(trade.OrderRef, "  7");
    EXPECT_EQ(trade.TradeType, '2');
    // For a sub-account trade, UserID repeats the investor with its sign kept.
    EXPECT_STREQ(trade.UserID, "-1000023");
    EXPECT_EQ(trade.TradingRole, ' ');
    EXPECT_EQ(trade.PriceSource, '0');
    EXPECT_EQ(trade.TradeSource, '0');
}

// For investor "0", field 27 ("M009") names the main account, and it supplies both InvestorID and
// UserID.
TEST(NotificationsTest, TradeOfMainAccount) {
    RecordingSpi spi;
    Decode(PushedTrade("0", "1").Text(), &spi);
    const auto trade = OnlyCall(spi, "OnRtnTrade").As<CThostFtdcTradeField>();
    EXPECT_EQ(trade.AccountFlag, '1');
    EXPECT_STREQ(trade.InvestorID, "M009");
    EXPECT_STREQ(trade.UserID, "M009");
}

// A trade is reported only when its volume is positive. Zero, empty and negative volumes all
// produce no callback.
TEST(NotificationsTest, TradeWithoutVolumeRaisesNothing) {
    for (const char* volume : {"0", "", "-1"}) {
        RecordingSpi spi;
        Decode(PushedTrade("1000023", volume).Text(), &spi);
        EXPECT_EQ(spi.Count(), 0u) << volume;
    }
}

// ---------------------------------------------------------------------------
// Failed order actions (F)

Record FailedAction(const std::string& errorID) {
    // Field 17 is the error ID that decides whether anything is raised, and field 18 is its
    // message. Field 10 becomes the answer's request ID, and field 14 becomes the record's
    // RequestID.
    Record record("F");
    record.Set(2, "1000023").Set(3, "x").Set(4, "   445566").Set(5, "SHFE").Set(6, "cu1506");
    record.Set(7, "2").Set(8, "42000").Set(9, "  7").Set(10, "77").Set(11, "3");
    record.Set(12, "12345").Set(13, "8001").Set(14, "55").Set(15, "9").Set(16, "0");
    record.Set(17, errorID).Set(18, kGbkRejected);
    return record;
}

// A failed action comes back as an order-action answer with error info, request ID 77 from field
// 10 and isLast set, not as a pushed notice.
TEST(NotificationsTest, FailedActionRaisesOrderActionAnswer) {
    RecordingSpi spi;
    Decode(FailedAction("22").Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRspOrderAction");
    ASSERT_TRUE(call.Holds<CThostFtdcInputOrderActionField>());
    ASSERT_TRUE(call.hasRspInfo);
    EXPECT_EQ(call.rspInfo.ErrorID, 22);
    EXPECT_EQ(call.ErrorMsg(), kGbkRejected);
    EXPECT_EQ(call.requestID, 77);
    EXPECT_TRUE(call.isLast);
    const auto action = call.As<CThostFtdcInputOrderActionField>();
    EXPECT_STREQ(action.InvestorID, "1000023");
    EXPECT_STREQ(action.OrderSysID, "   445566");
    EXPECT_STREQ(action.ExchangeID, "SHFE");
    EXPECT_STREQ(action.InstrumentID, "cu1506");
    // VolumeChange comes from field 7, LimitPrice from field 8 and ActionFlag from field 16.
    EXPECT_EQ(action.VolumeChange, 2);
    EXPECT_DOUBLE_EQ(action.LimitPrice, 42000);
    EXPECT_STREQ(action.OrderRef, "  7");
    EXPECT_EQ(action.FrontID, 3);
    EXPECT_EQ(action.SessionID, 12345);
    EXPECT_STREQ(action.UserID, "8001");
    EXPECT_EQ(action.RequestID, 55);
    EXPECT_EQ(action.OrderActionRef, 9);
    EXPECT_EQ(action.ActionFlag, '0');
}

// An error ID of zero, or an empty error field, means no failure, so no callback is made at all.
TEST(NotificationsTest, FailedActionWithoutErrorRaisesNothing) {
    for (const char* errorID : {"0", ""}) {
        RecordingSpi spi;
        Decode(FailedAction(errorID).Text(), &spi);
        EXPECT_EQ(spi.Count(), 0u) << errorID;
    }
}

// Any nonzero error ID, even -1, raises the answer. With field 13 empty, UserID falls back to the
// investor from field 2.
TEST(NotificationsTest, FailedActionWithoutUserTakesInvestor) {
    RecordingSpi spi;
    Decode(FailedAction("-1").Set(13, "").Text(), &spi);
    EXPECT_STREQ(OnlyCall(spi, "OnRspOrderAction").As<CThostFtdcInputOrderActionField>().UserID,
                 "1000023");
}

// ---------------------------------------------------------------------------
// Risk records (R)

TEST(NotificationsTest, RiskRecordFields) {
    // Fields in order: investor, exchange, instrument, direction, offset, hedge, volume, price,
    // price type, message, then stamps 3, 2 and 1, and finally the user.
    Record record("R");
    record.Set(2, "1000023").Set(3, "SHFE").Set(4, "cu1506").Set(5, "1").Set(6, "1");
    record.Set(7, "1").Set(8, "3").Set(9, "41000").Set(10, "2").Set(11, kGbkOverLimit);
    record.Set(12, "S3").Set(13, "S2").Set(14, "S1").Set(15, "8001");
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnRiskRecord");
    ASSERT_TRUE(call.Holds<CThostFtdcRiskRecordField>());
    const auto risk = call.As<CThostFtdcRiskRecordField>();
    // BrokerID and AccountFlag are not carried by the record; they come out empty and '0'.
    EXPECT_STREQ(risk.BrokerID, "");
    EXPECT_EQ(risk.AccountFlag, '0');
    EXPECT_STREQ(risk.InvestorID, "1000023");
    EXPECT_STREQ(risk.ExchangeID, "SHFE");
    EXPECT_STREQ(risk.InstrumentID, "cu1506");
    EXPECT_EQ(risk.Direction, '1');
    EXPECT_STREQ(risk.CombOffsetFlag, "1");
    EXPECT_STREQ(risk.CombHedgeFlag, "1");
    EXPECT_EQ(risk.Volume, 3);
    EXPECT_DOUBLE_EQ(risk.LimitPrice, 41000);
    EXPECT_EQ(risk.OrderPriceType, '2');
    EXPECT_EQ(risk.RiskMessage, kGbkOverLimit);
    EXPECT_STREQ(risk.Stamp3, "S3");
    EXPECT_STREQ(risk.Stamp2, "S2");
    EXPECT_STREQ(risk.Stamp1, "S1");
    EXPECT_STREQ(risk.UserID, "8001");
}

// A 400-byte message is cut to 256 bytes in RiskMessage. Because field 15 is left unset, UserID
// falls back to the investor from field 2.
TEST(NotificationsTest, RiskRecordMessageIsCutAndUserDefaults) {
    Record record("R");
    record.Set(2, "1000023").Set(11, std::string(400, 'r')).Set(12, "S3");
    RecordingSpi spi;
    Decode(record.Text(), &spi);
    const auto risk = OnlyCall(spi, "OnRtnRiskRecord").As<CThostFtdcRiskRecordField>();
    EXPECT_EQ(std::string(risk.RiskMessage), std::string(256, 'r'));
    EXPECT_STREQ(risk.Stamp3, "S3");
    EXPECT_STREQ(risk.UserID, "1000023");
}

// ---------------------------------------------------------------------------
// Instrument status (S)

TEST(NotificationsTest, InstrumentStatusFields) {
    RecordingSpi spi;
    // Fields in order: exchange, status, enter time, exchange instrument, settlement group,
    // instrument, segment number and enter reason.
    Decode("S|SHFE|2|09:00:00|cu1506x|G1|cu1506|3|2|", &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnInstrumentStatus");
    ASSERT_TRUE(call.Holds<CThostFtdcInstrumentStatusField>());
    const auto status = call.As<CThostFtdcInstrumentStatusField>();
    EXPECT_STREQ(status.ExchangeID, "SHFE");
    EXPECT_EQ(status.InstrumentStatus, '2');
    EXPECT_STREQ(status.EnterTime, "09:00:00");
    EXPECT_STREQ(status.ExchangeInstID, "cu1506x");
    EXPECT_STREQ(status.SettlementGroupID, "G1");
    EXPECT_STREQ(status.InstrumentID, "cu1506");
    EXPECT_EQ(status.TradingSegmentSN, 3);
    EXPECT_EQ(status.EnterReason, '2');
}

// Service codes map as follows: "1" to '3', "2" to '2', "3" to '1' and "4" to '6'. Any other code,
// including an empty one, gives '1'.
TEST(NotificationsTest, InstrumentStatusCodes) {
    struct Case {
        const char* service;
        char status;
    };
    const Case cases[] = {{"1", '3'}, {"2", '2'}, {"4", '6'}, {"3", '1'},
                          {"0", '1'}, {"", '1'},  {"9", '1'}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        // Only the exchange and the status are present; every later field, the enter reason
        // included, is read as empty.
        Decode(std::string("S|DCE|") + c.service + "|", &spi);
        const auto status =
            OnlyCall(spi, "OnRtnInstrumentStatus").As<CThostFtdcInstrumentStatusField>();
        EXPECT_EQ(status.InstrumentStatus, c.status) << c.service;
        EXPECT_EQ(status.EnterReason, '1');  // empty reason
    }
}

// An empty exchange field, or a record holding only the letter, produces no callback, even when
// all the other fields are filled.
TEST(NotificationsTest, InstrumentStatusWithoutExchangeRaisesNothing) {
    RecordingSpi spi;
    Decode("S||2|09:00:00||G1|cu1506|3|1|", &spi);
    Decode("S", &spi);
    EXPECT_EQ(spi.Count(), 0u);
}

// ---------------------------------------------------------------------------
// Trading notices (M)

TEST(NotificationsTest, TradingNoticeWithLongContent) {
    const std::string content(500, 'c');
    RecordingSpi spi;
    // Field 2 is the sequence number, 3 the investor, 4 the sender and 5 the send time. The
    // unchecked field 6 is "x", and field 7 carries the 500-byte content, which fits unchanged.
    Decode("M|42|1000023|admin|10:20:30|x|" + content + "|", &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnTradingNotice");
    ASSERT_TRUE(call.Holds<CThostFtdcTradingNoticeInfoField>());
    const auto notice = call.As<CThostFtdcTradingNoticeInfoField>();
    EXPECT_EQ(notice.SequenceNo, 42);
    EXPECT_STREQ(notice.InvestorID, "1000023");
    EXPECT_STREQ(notice.SenderID, "admin");
    EXPECT_STREQ(notice.SendTime, "10:20:30");
    EXPECT_EQ(std::string(notice.FieldContent), content);
    // BrokerID and SequenceSeries are not carried by the record, so they come out empty and zero.
    EXPECT_STREQ(notice.BrokerID, "");
    EXPECT_EQ(notice.SequenceSeries, 0);
}

// Content is cut to at most 500 bytes without splitting a double-byte character. The 499 'c' bytes
// plus the two-byte character would need 501 bytes, so the character and the tail are dropped and
// 499 bytes remain.
TEST(NotificationsTest, TradingNoticeContentIsCutToFiveHundred) {
    // 499 single bytes and then a double-byte character that does not fit whole.
    const std::string content = std::string(499, 'c') + kGbkMiddle + "tail";
    RecordingSpi spi;
    Decode("M|1|1000023|admin|10:20:30|x|" + content + "|", &spi);
    const auto notice = OnlyCall(spi, "OnRtnTradingNotice").As<CThostFtdcTradingNoticeInfoField>();
    EXPECT_EQ(std::string(notice.FieldContent), std::string(499, 'c'));
}

// ---------------------------------------------------------------------------
// Bank transfers (B)

Record Transfer(const std::string& investor, const std::string& tradeCode) {
    // Field 3 is the main account, used when field 2 is "0". Field 5 is the trade code that
    // chooses the callback. Fields 10 to 12 are the three amounts.
    Record record("B");
    record.Set(2, investor).Set(3, "M001").Set(4, "x").Set(5, tradeCode).Set(6, "I1");
    record.Set(7, "I2").Set(8, "I3").Set(9, "CNY").Set(10, "10000").Set(11, "2.5");
    record.Set(12, "-3");
    return record;
}

// Trade code 202001 raises the bank-to-futures notice, and 202002 raises the futures-to-bank one.
// Any other code, including an empty one, raises nothing.
TEST(NotificationsTest, TransferChoosesCallbackByTradeCode) {
    struct Case {
        const char* tradeCode;
        const char* callback;  // null: nothing raised
    };
    const Case cases[] = {{"202001", "OnRtnFromBankToFutureByFuture"},
                          {"202002", "OnRtnFromFutureToBankByFuture"},
                          {"202003", nullptr},
                          {"", nullptr}};
    for (const Case& c : cases) {
        RecordingSpi spi;
        Decode(Transfer("1000023", c.tradeCode).Text(), &spi);
        // A null callback name marks the cases that must stay silent; these skip the field checks.
        if (c.callback == nullptr) {
            EXPECT_EQ(spi.Count(), 0u) << c.tradeCode;
            continue;
        }
        const RecordedCall call = OnlyCall(spi, c.callback);
        ASSERT_TRUE(call.Holds<CThostFtdcTransferNoticeField>());
        const auto notice = call.As<CThostFtdcTransferNoticeField>();
        EXPECT_EQ(notice.AccountFlag, '0');
        EXPECT_STREQ(notice.AccountID, "1000023");
        EXPECT_STREQ(notice.TradeCode, c.tradeCode);
        EXPECT_STREQ(notice.Info1, "I1");
        EXPECT_STREQ(notice.Info2, "I2");
        EXPECT_STREQ(notice.Info3, "I3");
        EXPECT_STREQ(notice.CurrencyID, "CNY");
        EXPECT_DOUBLE_EQ(notice.Amount1, 10000);
        EXPECT_DOUBLE_EQ(notice.Amount2, 2.5);
        EXPECT_DOUBLE_EQ(notice.Amount3, -3);
    }
}

// Investor "0" gives AccountFlag '1' and takes the AccountID from field 3.
TEST(NotificationsTest, TransferOfMainAccount) {
    RecordingSpi spi;
    Decode(Transfer("0", "202002").Text(), &spi);
    const auto notice =
        OnlyCall(spi, "OnRtnFromFutureToBankByFuture").As<CThostFtdcTransferNoticeField>();
    EXPECT_EQ(notice.AccountFlag, '1');
    EXPECT_STREQ(notice.AccountID, "M001");
}

// The currency "CNYX" is cut to its first three characters in the same way the trade code is cut.
TEST(NotificationsTest, TransferTradeCodeAndCurrencyAreCut) {
    RecordingSpi spi;
    Decode(Transfer("1000023", "2020011").Set(9, "CNYX").Text(), &spi);
    // Only six characters of the trade code count: 202001.
    const auto notice =
        OnlyCall(spi, "OnRtnFromBankToFutureByFuture").As<CThostFtdcTransferNoticeField>();
    EXPECT_STREQ(notice.TradeCode, "202001");
    EXPECT_STREQ(notice.CurrencyID, "CNY");
}

// A callee may read the notice through the published transfer record it is
// declared as; that must stay inside what the library passes.
class PublishedTransferReader : public CThostFtdcTraderSpi {
  public:
    // Copies as many bytes as the larger published record declares. The test below needs every one
    // of those bytes to be readable, and zero beyond the notice.
    void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* record) override {
        std::memcpy(&copy, record, sizeof copy);
        ++calls;
    }
    CThostFtdcRspTransferField copy{};
    int calls = 0;
};

// The static_assert keeps the premise true. If the notice were not the shorter record, the byte
// loop below would check nothing.
TEST(NotificationsTest, TransferNoticeCanBeReadAsPublishedRecord) {
    static_assert(sizeof(CThostFtdcRspTransferField) > sizeof(CThostFtdcTransferNoticeField),
                  "the published record is the longer one");
    PublishedTransferReader spi;
    Decode(Transfer("1000023", "202001").Text(), &spi);
    ASSERT_EQ(spi.calls, 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&spi.copy);
    // Every byte from the end of the notice record to the end of the published one must be zero.
    // Otherwise the callee would see leftover memory in the published record's extra fields.
    for (size_t i = sizeof(CThostFtdcTransferNoticeField); i < sizeof spi.copy; ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;  // beyond the notice: zero, not garbage
    }
    // The notice's own fields still sit at the start of the copy, so they can be read through the
    // shorter type.
    const auto* notice = reinterpret_cast<const CThostFtdcTransferNoticeField*>(&spi.copy);
    EXPECT_STREQ(notice->AccountID, "1000023");
}

// ---------------------------------------------------------------------------
// Sub-accounts (I)

TEST(NotificationsTest, SubAccountFields) {
    // Fields in order: investor, group, name and remark. MainAccountID is not carried and stays
    // empty, and AccountFlag is '0'.
    RecordingSpi spi;
    Decode("I|1000023|G7|" + kGbkZhang + "|note|", &spi);
    const RecordedCall call = OnlyCall(spi, "OnRtnGroupAccount");
    ASSERT_TRUE(call.Holds<CThostFtdcGroupAccountField>());
    const auto account = call.As<CThostFtdcGroupAccountField>();
    EXPECT_EQ(account.AccountFlag, '0');
    EXPECT_STREQ(account.InvestorID, "1000023");
    EXPECT_STREQ(account.GroupID, "G7");
    EXPECT_EQ(account.InvestorName, kGbkZhang);
    EXPECT_STREQ(account.Remark, "note");
    EXPECT_STREQ(account.MainAccountID, "");
}

// ---------------------------------------------------------------------------
// Robustness

TEST(NotificationsTest, UnknownLettersAndEmptyRecordsRaiseNothing) {
    // Unknown letters, an empty text, a lowercase letter, and the letters A and E with fields all
    // pass through the same spi without producing a single callback.
    RecordingSpi spi;
    for (const char* text : {"X|1|2|", "", "A|6012|1|x|Y|", "E|", "o|1000023|17|"}) {
        Decode(text, &spi);
    }
    EXPECT_EQ(spi.Count(), 0u);
}

TEST(NotificationsTest, NoCallbackTargetOrRecordIsHarmless) {
    // A null record, a null callback target, or both must return without a callback and without a
    // crash.
    DecodeNotification(nullptr, nullptr);
    Decode(PushedOrder("1000023", "1").Text(), nullptr);
    RecordingSpi spi;
    DecodeNotification(nullptr, &spi);
    EXPECT_EQ(spi.Count(), 0u);
}

// Each prefix of each full record, from the letter alone up to the whole text, is decoded in its
// own exact-size block. A parser that reads a field past the NUL would be caught, and a prefix may
// raise at most one callback.
TEST(NotificationsTest, ShortRecordsReadMissingFieldsAsEmpty) {
    // Every prefix of every letter's record decodes without reading past its end.
    const std::string records[] = {
        PushedOrder("0", "e").Set(28, "M001").Text(),
        PushedTrade("0", "4").Text(),
        FailedAction("22").Text(),
        Transfer("0", "202001").Text(),
        "R|1000023|SHFE|cu1506|1|1|1|3|41000|2|" + kGbkOverLimit + "|S3|S2|S1|8001|",
        "S|SHFE|2|09:00:00|cu1506|G1|cu1506|3|2|",
        "M|42|1000023|admin|10:20:30|x|text|",
        "I|1000023|G7|" + kGbkZhang + "|note|"};
    for (const std::string& full : records) {
        for (size_t length = 1; length <= full.size(); ++length) {
            RecordingSpi spi;
            Decode(full.substr(0, length), &spi);
            EXPECT_LE(spi.Count(), 1u);
        }
    }
    // A record cut right after the letter still decodes with empty fields.
    RecordingSpi spi;
    // The letter alone gives an order with every field empty. The status falls back to 'a', and
    // the empty sequence number becomes 0, right-aligned to twelve characters.
    Decode("O", &spi);
    const auto order = OnlyCall(spi, "OnRtnOrder").As<CThostFtdcOrderField>();
    EXPECT_STREQ(order.InvestorID, "");
    EXPECT_EQ(order.AccountFlag, '0');
    EXPECT_EQ(order.OrderStatus, 'a');
    EXPECT_STREQ(order.OrderLocalID, "           0");
}

TEST(NotificationsTest, LeadByteAtTheEndOfARecordStaysInside) {
    // A GBK lead byte right before the NUL has no trail: it is taken alone.
    RecordingSpi spi;
    // The text ends on the lead byte with no closing '|'. The name keeps that single byte, and the
    // remark reads as empty.
    Decode("I|1000023|G7|\x81", &spi);
    const auto account = OnlyCall(spi, "OnRtnGroupAccount").As<CThostFtdcGroupAccountField>();
    EXPECT_STREQ(account.InvestorName, "\x81");
    EXPECT_STREQ(account.Remark, "");
}

}  // namespace
}  // namespace frontapi
