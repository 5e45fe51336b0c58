// Request texts: one row per sent operation, built with a fixed context so the
// exact bytes can be compared; then the cuts, bounds and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"
#include "proto/Requests.h"

namespace frontapi {
namespace {

// Every request text starts with "R" and this text, passed through unchanged as its second field.
constexpr char kMac[] = "00E04C123456";

// The context after login: the login user and scope fill the fields that queries without an
// account send, and the tick count 123456 appears in order texts.
RequestContext LoggedIn() {
    RequestContext context;
    context.macText = kMac;
    context.loginUserID = "admin01";
    context.loginScope = "S01";
    context.tickCount = 123456;
    return context;
}

// There is no login user or scope, so queries that would send them leave those fields empty, as in
// QryGroupsBeforeLogin.
RequestContext BeforeLogin() {
    RequestContext context;
    context.macText = kMac;
    context.tickCount = 123456;
    return context;
}

// Clears the whole member, then copies at most N-1 bytes, so the member always ends in a NUL and
// longer values are cut.
template <size_t N>
void Set(char (&member)[N], const char* value) {
    std::memset(member, 0, N);
    std::memcpy(member, value, std::min(std::strlen(value), N - 1));
}

// A close-today sell limit order of sub-account 1000023 entered by user 8001.
CThostFtdcInputOrderField CloseTodaySell() {
    CThostFtdcInputOrderField order{};
    Set(order.BrokerID, "9999");
    Set(order.InvestorID, "1000023");
    Set(order.InstrumentID, "rb1510");
    Set(order.OrderRef, "12");
    Set(order.UserID, "8001");
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = THOST_FTDC_D_Sell;
    Set(order.CombOffsetFlag, "3");
    Set(order.CombHedgeFlag, "1");
    order.LimitPrice = 3456.5;
    order.VolumeTotalOriginal = 2;
    order.TimeCondition = '\0';  // unset: the service's "good for the day"
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    order.RequestID = 77;
    return order;
}

using Builder = std::function<int(char* buf, size_t size)>;

// One sent operation: a name used as the test name, the buffer size to build into, the builder,
// and the exact text expected.
struct TextCase {
    const char* name;
    size_t bufferSize;
    Builder build;
    std::string expected;
};

// Each builder captures a context by value. The third argument of each Build call is the request
// ID that follows the MAC in the text, and the next field is the operation code, for example 6061
// for logout.
std::vector<TextCase> TextCases() {
    std::vector<TextCase> cases;
    const RequestContext in = LoggedIn();
    const RequestContext out = BeforeLogin();

    cases.push_back({"UserLogout", kShortRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcUserLogoutField r{};
                         Set(r.UserID, "8001");
                         return BuildUserLogout(in, r, 2, b, s);
                     },
                     "R|00E04C123456|2|6061||1|8001||"});
    // Separators inside these passwords are neither cut nor escaped: "a|b" and "c'd" go out as
    // they are, unlike the login passwords further below.
    cases.push_back({"TradingAccountPasswordUpdateKeepsSeparators", kShortRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcTradingAccountPasswordUpdateField r{};
                         r.AccountFlag = '0';
                         Set(r.AccountID, "1000023");
                         Set(r.OldPassword, "a|b");
                         Set(r.NewPassword, "c'd");
                         return BuildTradingAccountPasswordUpdate(in, r, 4, b, s);
                     },
                     "R|00E04C123456|4|6024||0|1000023|a|b|c'd|0|"});
    // Direction, offset and hedge go out as 1, 2 and 1 through the conversions checked in
    // RequestCodes. The price has three decimals, the request ID 77 is followed by the tick count
    // 123456, and the unset time condition goes out as 3.
    cases.push_back(
        {"OrderInsertCloseTodaySell", kLongRequestSize,
         [in](char* b, size_t s) { return BuildOrderInsert(in, CloseTodaySell(), 5, b, s); },
         "R|00E04C123456|5|6021||0|1000023||8001|12||rb1510|1|2|1|2|2|3456.500|77|0|"
         "123456|||3||1|1|1|0.000|0|"});
    // A UserID equal to the investor is sent empty. Unset price type, volume condition and
    // contingent condition go out as 2, 1 and 1. Offset "4" goes out as 1, and 3500.1234 is
    // rounded to 3500.123.
    cases.push_back({"OrderInsertDefaultsForUnsetCodes", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcInputOrderField r{};
                         Set(r.InvestorID, "1000023");
                         Set(r.UserID, "1000023");  // the investor itself: sent empty
                         Set(r.InstrumentID, "IF1506");
                         r.Direction = THOST_FTDC_D_Buy;
                         Set(r.CombOffsetFlag, "4");  // close yesterday
                         Set(r.CombHedgeFlag, "3");
                         r.LimitPrice = 3500.1234;
                         r.VolumeTotalOriginal = 1;
                         Set(r.GTDDate, "20150410");
                         r.StopPrice = 3490.0;
                         r.IsSwapOrder = 1;
                         r.RequestID = 3;
                         return BuildOrderInsert(in, r, 6, b, s);
                     },
                     "R|00E04C123456|6|6021||0|1000023|||||IF1506|0|1|3|1|2|3500.123|3|0|123456|"
                     "||3|20150410|1|0|1|3490.000|1|"});
    // Offset "2" goes out as 0, like open. Hedge "9" goes out as 1, the any-price type as 1 and
    // IOC as 1, while direction '7' goes out as 1, like sell.
    cases.push_back({"OrderInsertForceCloseOffsetAndUnknownHedge", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcInputOrderField r = CloseTodaySell();
                         Set(r.CombOffsetFlag, "2");  // force close: open code
                         Set(r.CombHedgeFlag, "9");
                         r.OrderPriceType = THOST_FTDC_OPT_AnyPrice;
                         r.TimeCondition = THOST_FTDC_TC_IOC;
                         r.Direction = '7';  // anything but buy sells
                         return BuildOrderInsert(in, r, 7, b, s);
                     },
                     "R|00E04C123456|7|6021||0|1000023||8001|12||rb1510|1|0|1|2|1|3456.500|77|0|"
                     "123456|||1||1|1|1|0.000|0|"});
    // Operation 4053. The price is written with three decimals and both commissions with two, so
    // 0.254 goes out as 0.25.
    cases.push_back({"OrderPatch", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcInputPatchOrderField r{};
                         Set(r.InvestorID, "1000023");
                         Set(r.InstrumentID, "IF1506");
                         Set(r.OrderRef, "7");
                         Set(r.UserID, "8001");
                         r.Direction = THOST_FTDC_D_Buy;
                         Set(r.CombOffsetFlag, "1");
                         Set(r.CombHedgeFlag, "2");
                         r.Price = 3500.25;
                         r.Volume = 3;
                         r.ExtraParam = 5;
                         r.BaseCommission = 1.5;
                         r.ExtraCommission = 0.254;
                         return BuildOrderPatch(in, r, 8, b, s);
                     },
                     "R|00E04C123456|8|4053||0|1000023||8001|7||IF1506|0|1|2|3|3500.250|5|1.50|"
                     "0.25|123456|||"});
    // A UserID equal to the investor is sent empty. The delete flag goes out as 0, and OrderSysID
    // keeps its leading blanks.
    cases.push_back({"OrderActionUserEqualToInvestor", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcInputOrderActionField r{};
                         Set(r.InvestorID, "1000023");
                         Set(r.UserID, "1000023");
                         r.ActionFlag = THOST_FTDC_AF_Delete;
                         r.FrontID = 3;
                         r.SessionID = 12345;
                         Set(r.OrderRef, "12");
                         Set(r.ExchangeID, "SHFE");
                         Set(r.OrderSysID, "  123");
                         r.VolumeChange = 0;
                         r.LimitPrice = 0.0;
                         Set(r.InstrumentID, "rb1510");
                         r.RequestID = 9;
                         r.OrderActionRef = 4;
                         return BuildOrderAction(in, r, 9, b, s);
                     },
                     "R|00E04C123456|9|6022||0|1000023|||0||3|12345|12|SHFE|  123|0|0.000|rb1510|"
                     "9|4|||"});
    // The modify flag goes out as 3. Zero FrontID and SessionID are written as 0, and 12.3456 is
    // rounded to 12.346. An empty exchange and instrument leave empty fields.
    cases.push_back({"OrderActionOtherUser", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcInputOrderActionField r{};
                         Set(r.InvestorID, "1000023");
                         Set(r.UserID, "8001");
                         r.ActionFlag = THOST_FTDC_AF_Modify;
                         Set(r.OrderRef, "12");
                         r.VolumeChange = 2;
                         r.LimitPrice = 12.3456;
                         return BuildOrderAction(in, r, 10, b, s);
                     },
                     "R|00E04C123456|10|6022||0|1000023||8001|3||0|0|12|||2|12.346||0|0|||"});
    cases.push_back({"QueryMaxOrderVolume", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQueryMaxOrderVolumeField r{};
                         r.AccountFlag = '1';  // not sent: the query always names a sub-account
                         Set(r.InvestorID, "1000023");
                         Set(r.InstrumentID, "rb1510");
                         r.Direction = THOST_FTDC_D_Sell;
                         r.OffsetFlag = THOST_FTDC_OF_CloseToday;
                         r.HedgeFlag = THOST_FTDC_HF_Speculation;
                         return BuildQueryMaxOrderVolume(in, r, 11, b, s);
                     },
                     "R|00E04C123456|11|6044||0|1000023|||rb1510|1|0.000|1|2|1|"});
    // Before login, the user and scope fields are empty; after login they carry admin01 and S01,
    // as in the next case.
    cases.push_back({"QryGroupsBeforeLogin", kLongRequestSize,
                     [out](char* b, size_t s) { return BuildQryGroups(out, 12, b, s); },
                     "R|00E04C123456|12|4050||1||||"});
    cases.push_back({"QryGroups", kLongRequestSize,
                     [in](char* b, size_t s) { return BuildQryGroups(in, 13, b, s); },
                     "R|00E04C123456|13|4050||1|admin01||S01|"});
    cases.push_back({"QryGroupAccounts", kLongRequestSize,
                     [in](char* b, size_t s) { return BuildQryGroupAccounts(in, 14, b, s); },
                     "R|00E04C123456|14|4051||1|admin01||S01|"});
    cases.push_back({"QryMainAccounts", kLongRequestSize,
                     [in](char* b, size_t s) { return BuildQryMainAccounts(in, 15, b, s); },
                     "R|00E04C123456|15|4052||1|admin01||S01|"});
    // The exchange comes before the instrument in the text, and the insert-time range closes it.
    cases.push_back({"QryOrder", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryOrderField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         Set(r.InstrumentID, "rb1510");
                         Set(r.ExchangeID, "SHFE");
                         Set(r.OrderSysID, "123");
                         Set(r.InsertTimeStart, "09:00:00");
                         Set(r.InsertTimeEnd, "15:00:00");
                         return BuildQryOrder(in, r, 16, b, s);
                     },
                     "R|00E04C123456|16|6019||0|1000023||SHFE|rb1510|123|09:00:00|15:00:00|"});
    cases.push_back({"QryTrade", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryTradeField r{};
                         r.AccountFlag = '1';
                         Set(r.InvestorID, "M01");
                         Set(r.InstrumentID, "rb1510");
                         Set(r.ExchangeID, "SHFE");
                         Set(r.TradeID, "456");
                         Set(r.TradeTimeStart, "09:00:00");
                         Set(r.TradeTimeEnd, "10:00:00");
                         return BuildQryTrade(in, r, 17, b, s);
                     },
                     "R|00E04C123456|17|6013||1|M01||SHFE|rb1510|456|09:00:00|10:00:00|"});
    cases.push_back({"QryInvestorPosition", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryInvestorPositionField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         Set(r.InstrumentID, "rb1510");
                         return BuildQryInvestorPosition(in, r, 18, b, s);
                     },
                     "R|00E04C123456|18|6014||0|1000023|||rb1510|"});
    cases.push_back({"QryTradingAccountOfSubAccount", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryTradingAccountField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         return BuildQryTradingAccount(in, r, 7, b, s);
                     },
                     "R|00E04C123456|7|6012||0|1000023||"});
    // A query whose record has no account sends flag 1 with the login user admin01 in the account
    // field.
    cases.push_back({"QryExchange", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryExchangeField r{};
                         Set(r.ExchangeID, "SHFE");
                         return BuildQryExchange(in, r, 19, b, s);
                     },
                     "R|00E04C123456|19|6038||1|admin01||SHFE|"});
    cases.push_back({"QryInstrument", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryInstrumentField r{};
                         r.AccountFlag = '1';
                         Set(r.InvestorID, "M01");
                         Set(r.ExchangeID, "DCE");
                         Set(r.ExchangeInstID, "m1509");  // not sent
                         Set(r.ProductID, "m");
                         return BuildQryInstrument(in, r, 20, b, s);
                     },
                     "R|00E04C123456|20|6018||1|M01||DCE||m|1|"});
    cases.push_back({"QryDepthMarketData", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryDepthMarketDataField r{};
                         Set(r.InstrumentID, "rb1510");
                         return BuildQryDepthMarketData(in, r, 21, b, s);
                     },
                     "R|00E04C123456|21|6017||1|admin01|||rb1510|"});
    // This query fits the short buffer size; a 0 field comes before the trading day.
    cases.push_back({"QrySettlementInfo", kShortRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQrySettlementInfoField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         Set(r.TradingDay, "20150406");
                         return BuildQrySettlementInfo(in, r, 22, b, s);
                     },
                     "R|00E04C123456|22|6072||0|1000023||0|20150406|"});
    cases.push_back({"QryInvestorPositionDetail", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryInvestorPositionDetailField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         Set(r.InstrumentID, "rb1510");
                         return BuildQryInvestorPositionDetail(in, r, 23, b, s);
                     },
                     "R|00E04C123456|23|6035||0|1000023|||rb1510|"});
    cases.push_back({"QryInvestorPositionCombineDetail", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryInvestorPositionCombineDetailField r{};
                         r.AccountFlag = '0';
                         Set(r.InvestorID, "1000023");
                         Set(r.CombInstrumentID, "SP a1509&a1601");
                         return BuildQryInvestorPositionCombineDetail(in, r, 24, b, s);
                     },
                     "R|00E04C123456|24|6036||0|1000023|||SP a1509&a1601|"});
    cases.push_back({"QryBrokerTradingParams", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryBrokerTradingParamsField r{};
                         r.AccountFlag = '1';
                         Set(r.InvestorID, "M01");
                         return BuildQryBrokerTradingParams(in, r, 25, b, s);
                     },
                     "R|00E04C123456|25|6026||1|M01||"});
    // A zero AccountFlag leaves its field empty, so no NUL byte ever enters the text.
    cases.push_back({"NulAccountFlagLeavesItsFieldEmpty", kLongRequestSize,
                     [in](char* b, size_t s) {
                         CThostFtdcQryTradingAccountField r{};
                         Set(r.InvestorID, "1000023");
                         return BuildQryTradingAccount(in, r, 26, b, s);
                     },
                     "R|00E04C123456|26|6012|||1000023||"});
    return cases;
}

class RequestText : public ::testing::TestWithParam<TextCase> {};

// The buffer is prefilled with 'x', so a missing terminator would show up as trailing x's. The
// return value must equal the text length.
TEST_P(RequestText, IsExact) {
    const TextCase& c = GetParam();
    std::vector<char> buf(c.bufferSize, 'x');
    int length = c.build(buf.data(), buf.size());
    ASSERT_EQ(length, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buf.data()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SentOperations, RequestText, ::testing::ValuesIn(TextCases()),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// Login and password change: the passwords (and the login's product info) are
// cut at the first '|' or '\'', and the cut stays in the caller's record.
TEST(RequestCuts, LoginSendsPasswordUpToSeparatorAndCutsCallerRecord) {
    CThostFtdcReqUserLoginField login{};
    Set(login.UserID, "8001");
    Set(login.Password, "se|cret");
    Set(login.UserProductInfo, "X");
    char buf[kShortRequestSize];
    // The login record is passed by pointer, unlike the query records, and the builder writes the
    // cut back through it.
    int length = BuildUserLogin(LoggedIn(), &login, 1, buf, sizeof buf);
    EXPECT_EQ(std::string(buf), "R|00E04C123456|1|6011|5|1|8001|se|X|");
    EXPECT_EQ(length, static_cast<int>(std::strlen(buf)));
    EXPECT_STREQ(login.Password, "se");
    EXPECT_EQ(login.Password[3], 'c');  // only the separator itself is overwritten
    EXPECT_STREQ(login.UserProductInfo, "X");
}

// Whichever of '|' or '\'' comes first ends the text. "pw'x|y" stops at the quote, and "Pro|d'"
// stops at the bar.
TEST(RequestCuts, LoginCutsProductInfoAndQuote) {
    CThostFtdcReqUserLoginField login{};
    Set(login.UserID, "8001");
    Set(login.Password, "pw'x|y");
    Set(login.UserProductInfo, "Pro|d'");
    char buf[kShortRequestSize];
    ASSERT_GT(BuildUserLogin(LoggedIn(), &login, 2, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), "R|00E04C123456|2|6011|5|1|8001|pw|Pro|");
    EXPECT_STREQ(login.Password, "pw");
    EXPECT_STREQ(login.UserProductInfo, "Pro");
}

// Both passwords are cut in the record and in the text. The AccountFlag 1 goes out after them, at
// the end.
TEST(RequestCuts, PasswordUpdateCutsBothPasswords) {
    CThostFtdcUserPasswordUpdateField update{};
    update.AccountFlag = '1';
    Set(update.UserID, "8001");
    Set(update.OldPassword, "o|ld");
    Set(update.NewPassword, "n'ew");
    char buf[kShortRequestSize];
    ASSERT_GT(BuildUserPasswordUpdate(LoggedIn(), &update, 3, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), "R|00E04C123456|3|6023||1|8001|o|n|1|");
    EXPECT_STREQ(update.OldPassword, "o");
    EXPECT_STREQ(update.NewPassword, "n");
}

TEST(RequestCuts, GbkTrailByteIsNotASeparator) {
    // 0xB0 0x7C is one double-byte character whose trail byte equals '|'.
    CThostFtdcReqUserLoginField login{};
    Set(login.UserID, "8001");
    Set(login.Password,
        "ab\xB0\x7C"
        "cd|ef");
    char buf[kShortRequestSize];
    ASSERT_GT(BuildUserLogin(LoggedIn(), &login, 1, buf, sizeof buf), 0);
    // The scan steps over the two-byte character, so the first separator it finds is the '|' after
    // "cd".
    EXPECT_STREQ(login.Password,
                 "ab\xB0\x7C"
                 "cd");
}

// With no NUL in either member, each whole member is sent, bounded by its size; no separator
// occurs, so nothing is cut.
TEST(RequestCuts, PasswordFilledToItsEndIsCutWithinTheMember) {
    CThostFtdcReqUserLoginField login{};
    Set(login.UserID, "8001");
    std::memset(login.Password, 'p', sizeof login.Password);  // no NUL at all
    std::memset(login.UserProductInfo, 'q', sizeof login.UserProductInfo);
    char buf[kShortRequestSize];
    ASSERT_GT(BuildUserLogin(LoggedIn(), &login, 1, buf, sizeof buf), 0);
    std::string expected = "R|00E04C123456|1|6011|5|1|8001|" +
                           std::string(sizeof login.Password, 'p') + "|" +
                           std::string(sizeof login.UserProductInfo, 'q') + "|";
    EXPECT_EQ(std::string(buf), expected);
}

// Login and password update take pointers, and a null pointer returns -1.
TEST(RequestCuts, NullRecordsAreRefused) {
    char buf[kShortRequestSize];
    EXPECT_EQ(BuildUserLogin(LoggedIn(), nullptr, 1, buf, sizeof buf), -1);
    EXPECT_EQ(BuildUserPasswordUpdate(LoggedIn(), nullptr, 1, buf, sizeof buf), -1);
}

// Bounds: a text member is read no further than its declared size, and a text
// that does not fit its buffer is refused without writing past it.
TEST(RequestBounds, UnterminatedMembersAreReadUpToTheirSize) {
    CThostFtdcInputOrderField order = CloseTodaySell();
    std::memset(order.InvestorID, 'I', sizeof order.InvestorID);
    std::memset(order.InstrumentID, 'N', sizeof order.InstrumentID);
    std::memset(order.OrderRef, 'R', sizeof order.OrderRef);
    std::memset(order.UserID, 'U', sizeof order.UserID);
    char buf[kLongRequestSize];
    // Each filled member must appear as a single bounded run of its letter, at the lengths given
    // below, between its neighbouring fields.
    ASSERT_GT(BuildOrderInsert(LoggedIn(), order, 5, buf, sizeof buf), 0);
    std::string text(buf);
    EXPECT_NE(text.find("|" + std::string(13, 'I') + "||" + std::string(16, 'U') + "|" +
                        std::string(13, 'R') + "||" + std::string(31, 'N') + "|1|2|"),
              std::string::npos)
        << text;
}

// Two 300-digit prices cannot fit kLongRequestSize. The builder returns -1 with an empty string at
// buf[0], and the 16 guard bytes after the passed size keep their '#'.
TEST(RequestBounds, TextThatDoesNotFitIsRefused) {
    CThostFtdcInputOrderField order = CloseTodaySell();
    order.LimitPrice = 1e300;  // 300 digits each
    order.StopPrice = -1e300;
    char buf[kLongRequestSize + 16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(BuildOrderInsert(LoggedIn(), order, 5, buf, kLongRequestSize), -1);
    EXPECT_EQ(buf[0], '\0');
    for (size_t i = kLongRequestSize; i < sizeof buf; ++i) {
        ASSERT_EQ(buf[i], '#') << "written past the buffer at " << i;
    }
}

// The text needs its length plus one byte for the NUL. That size succeeds, one byte less returns
// -1, and a null buffer of size 0 also returns -1.
TEST(RequestBounds, ExactFitAndOneShort) {
    CThostFtdcQryTradingAccountField query{};
    query.AccountFlag = '0';
    Set(query.InvestorID, "1000023");
    const std::string expected = "R|00E04C123456|7|6012||0|1000023||";
    std::vector<char> fits(expected.size() + 1);
    EXPECT_EQ(BuildQryTradingAccount(LoggedIn(), query, 7, fits.data(), fits.size()),
              static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(fits.data()), expected);
    std::vector<char> shortBuf(expected.size());
    EXPECT_EQ(BuildQryTradingAccount(LoggedIn(), query, 7, shortBuf.data(), shortBuf.size()), -1);
    EXPECT_EQ(BuildQryTradingAccount(LoggedIn(), query, 7, nullptr, 0), -1);
}

// Each row gives an API code and what it becomes as direction, offset and hedge. For '3' these are
// 1, 2 and 3, while NUL gives 1, 0 and 1, the same as '5'.
TEST(RequestCodes, ConversionsToTheService) {
    struct Row {
        char ctp;
        char direction;
        char offset;
        char hedge;
    };
    const Row rows[] = {
        {'0', '0', '0', '1'}, {'1', '1', '1', '1'}, {'2', '1', '0', '2'},  {'3', '1', '2', '3'},
        {'4', '1', '1', '1'}, {'5', '1', '0', '1'}, {'\0', '1', '0', '1'},
    };
    for (const Row& row : rows) {
        // NUL is printed as '0' so the trace stays readable, and the numeric value is appended to
        // tell it apart from a real '0'.
        SCOPED_TRACE(std::string("code ") + (row.ctp ? row.ctp : '0') + "/" +
                     std::to_string(static_cast<int>(row.ctp)));
        EXPECT_EQ(RequestDirectionCode(row.ctp), row.direction);
        EXPECT_EQ(RequestOffsetCode(row.ctp), row.offset);
        EXPECT_EQ(RequestHedgeCode(row.ctp), row.hedge);
    }
}

// The sent operations of the API object refuse a null record and, before
// Init, report that nothing was sent.
TEST(SentOperations, NullRecordOrNotStartedReturnsMinusOne) {
    // The API is created but never started with Init, so even the calls that are given a valid
    // record return -1.
    CThostFtdcTraderApi* api =
        CThostFtdcTraderApi::CreateFtdcTraderApi(::testing::TempDir().c_str());
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api->ReqUserLogin(nullptr, 1), -1);
    EXPECT_EQ(api->ReqUserPasswordUpdate(nullptr, 1), -1);
    EXPECT_EQ(api->ReqOrderInsert(nullptr, 1), -1);
    EXPECT_EQ(api->ReqOrderPatch(nullptr, 1), -1);
    EXPECT_EQ(api->ReqOrderAction(nullptr, 1), -1);
    EXPECT_EQ(api->ReqQryTradingAccount(nullptr, 1), -1);
    EXPECT_EQ(api->ReqQrySettlementInfo(nullptr, 1), -1);

    CThostFtdcReqUserLoginField login{};
    Set(login.UserID, "8001");
    Set(login.Password, "pw|x");
    EXPECT_EQ(api->ReqUserLogin(&login, 1), -1);
    EXPECT_STREQ(login.Password, "pw");  // cut even though nothing could be sent
    CThostFtdcInputOrderField order = CloseTodaySell();
    EXPECT_EQ(api->ReqOrderInsert(&order, 2), -1);
    // An operation without a record also returns -1 before Init; Release then disposes of the
    // object.
    EXPECT_EQ(api->ReqQryGroups(3), -1);
    api->Release();
}

}  // namespace
}  // namespace frontapi
