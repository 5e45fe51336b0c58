// Decoding of the login, administration and order-operation answers: literal
// answer records in, recorded callbacks and login state out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "RecordingSpi.h"
#include "api/SessionState.h"
#include "api/TraderApiImpl.h"
#include "proto/Answers.h"

namespace frontapi {
namespace {

using testsupport::RecordedCall;
using testsupport::RecordingSpi;

// GBK texts used in the records below.
const std::string kCorrect = "\xD5\xFD\xC8\xB7";                         // 正确
const std::string kWrongPassword = "\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";   // 密码错误
const std::string kLoginForbidden = "\xBD\xFB\xD6\xB9\xB5\xC7\xC2\xBC";  // 禁止登录
const std::string kForwardFailed =
    "\xD7\xAA\xB7\xA2\xC3\xFC\xC1\xEE\xCA\xA7\xB0\xDC";           // 转发命令失败
const std::string kMainAccountName = "\xD6\xF7\xD5\xCB\xBA\xC5";  // 主账号
const std::string kPersonName = "\xD5\xC5\xC8\xFD";               // 张三
const std::string kGroupName = "\xD7\xE9\xD2\xBB";                // 组一
const std::string kRemark = "\xB1\xB8\xD7\xA2";                   // 备注

class AdminAnswers : public ::testing::Test {
  protected:
    int Decode(const std::string& record, bool isLastFront = true) {
        AnswerContext context;
        context.spi = &spi;
        context.session = &session;
        context.isLastFront = isLastFront;
        return DecodeAnswer(record.c_str(), context);
    }
    // The single call the decoding raised.
    RecordedCall Only() {
        std::vector<RecordedCall> calls = spi.Calls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? RecordedCall{} : calls.front();
    }

    RecordingSpi spi;
    SessionState session;
};

// ---------------------------------------------------------------------------
// Login

TEST_F(AdminAnswers, LoginRefusalOnFrontBeforeTheLastMovesOnSilently) {
    // Field 5 'N' makes the answer a failure, with the error number in field 6 and its text in
    // field 7. On a front before the last, the wrong-password refusal is only stored in the
    // session and 0 is returned, so the caller can go on to the next front.
    EXPECT_EQ(Decode("a|6011|5|8001|N|-1|" + kWrongPassword + "|", false), 0);
    EXPECT_EQ(spi.Count(), 0u);
    EXPECT_EQ(std::string(session.loginFailureText), kWrongPassword);
}

TEST_F(AdminAnswers, LoginRefusalOnLastFrontIsReported) {
    // With isLastFront true, the same refusal returns 1 and raises OnRspUserLogin. The call has no
    // record, carries the error from fields 6 and 7, takes request ID 5 from field 3, and is
    // marked last because the letter is 'a'.
    EXPECT_EQ(Decode("a|6011|5|8001|N|-1|" + kWrongPassword + "|", true), 1);
    RecordedCall call = Only();
    EXPECT_EQ(call.name, "OnRspUserLogin");
    EXPECT_FALSE(call.hasRecord);
    ASSERT_TRUE(call.hasRspInfo);
    EXPECT_EQ(call.rspInfo.ErrorID, -1);
    EXPECT_EQ(call.ErrorMsg(), kWrongPassword);
    EXPECT_EQ(call.requestID, 5);
    EXPECT_TRUE(call.isLast);
}

TEST_F(AdminAnswers, ForwardFailureReportsTheEarlierReason) {
    // The forbidden-login refusal is stored first, so the forward failure that follows has a
    // reason to defer to.
    EXPECT_EQ(Decode("A|6011|5|8001|N|-2|" + kLoginForbidden + "|", false), 0);
    EXPECT_EQ(Decode("A|6011|5|8001|N|-9|" + kForwardFailed + "|", false), 0);
    // Decoding the forward failure (-9) on an earlier front leaves the stored reason as it was.
    EXPECT_EQ(std::string(session.loginFailureText), kLoginForbidden);  // not replaced
    // When -9 comes on the last front, the report keeps -9 as its error number but shows the
    // stored reason instead of its own text.
    EXPECT_EQ(Decode("A|6011|5|8001|N|-9|" + kForwardFailed + "|", true), 1);
    RecordedCall call = Only();
    EXPECT_EQ(call.rspInfo.ErrorID, -9);
    EXPECT_EQ(call.ErrorMsg(), kLoginForbidden);
}

TEST_F(AdminAnswers, RefusalTextsAreFoundInsideLongerMessages) {
    // A forward failure with nothing remembered is remembered itself; a later
    // real reason replaces it.
    EXPECT_EQ(Decode("A|6011|5|8001|N|-9|(" + kForwardFailed + ")|", false), 0);
    // The whole message is stored, parentheses included, because the known texts are found by
    // containment rather than by equality.
    EXPECT_EQ(std::string(session.loginFailureText), "(" + kForwardFailed + ")");
    EXPECT_EQ(Decode("A|6011|5|8001|N|-1|x " + kWrongPassword + " y|", false), 0);
    // The stored text is the full message with its surrounding characters, not only the matched
    // part.
    EXPECT_EQ(std::string(session.loginFailureText), "x " + kWrongPassword + " y");
    // Both records came on a front before the last, so neither reached the callback target.
    EXPECT_EQ(spi.Count(), 0u);
}

TEST_F(AdminAnswers, OtherRefusalIsReportedOnAnyFront) {
    // Error -3 with an unrecognised text is reported at once even though isLastFront is false, and
    // 1 is returned.
    EXPECT_EQ(Decode("A|6011|6|8001|N|-3|no such user|", false), 1);
    RecordedCall call = Only();
    EXPECT_EQ(call.ErrorMsg(), "no such user");
    // An unrecognised refusal is not stored: the failure text stays empty.
    EXPECT_EQ(session.loginFailureText[0], '\0');
}

TEST_F(AdminAnswers, LoginSuccessFillsRecordAndSession) {
    // A failure text is planted before the success so the last assertion can show that a success
    // leaves it alone.
    std::strcpy(session.loginFailureText, "kept");
    // Success layout: field 6 is the investor name, 7 the scope, 8 the trading day, and 9 is not
    // checked. Field 10 is the front ID, 11 the session ID, and 12 to 15 are four times written as
    // integers.
    EXPECT_EQ(Decode("A|6011|5|8001|Y|NAME|S01|20150406|x|3|12345|90000|90100|90200|91500|"), 1);
    RecordedCall call = Only();
    EXPECT_EQ(call.name, "OnRspUserLogin");
    ASSERT_TRUE(call.Holds<CThostFtdcRspUserLoginField>());
    auto login = call.As<CThostFtdcRspUserLoginField>();
    EXPECT_STREQ(login.TradingDay, "20150406");
    EXPECT_EQ(login.FrontID, 3);
    EXPECT_EQ(login.SessionID, 12345);
    // 90000 is taken as six digits with a leading zero and split in pairs, giving 09:00:00. In the
    // same way, 91500 becomes 09:15:00.
    EXPECT_STREQ(login.SHFETime, "09:00:00");
    EXPECT_STREQ(login.DCETime, "09:01:00");
    EXPECT_STREQ(login.CZCETime, "09:02:00");
    EXPECT_STREQ(login.FFEXTime, "09:15:00");
    // SystemName, MaxOrderRef and BrokerID are not taken from the record; they come out as fixed
    // values.
    EXPECT_STREQ(login.SystemName, "VivudorOzuzoda");
    EXPECT_STREQ(login.MaxOrderRef, "1");
    EXPECT_STREQ(login.UserID, "8001");
    EXPECT_STREQ(login.BrokerID, "");
    // LoginTime is the local clock: only its form can be checked.
    ASSERT_EQ(std::strlen(login.LoginTime), 8u);
    // Positions 2 and 5 must be colons; every other position must be a digit.
    for (int i : {0, 1, 3, 4, 6, 7}) {
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(login.LoginTime[i]))) << i;
    }
    EXPECT_EQ(login.LoginTime[2], ':');
    EXPECT_EQ(login.LoginTime[5], ':');
    ASSERT_TRUE(call.hasRspInfo);
    EXPECT_EQ(call.rspInfo.ErrorID, 0);
    // A successful login still carries response info: error 0 with the success text kCorrect.
    EXPECT_EQ(call.ErrorMsg(), kCorrect);
    EXPECT_EQ(call.requestID, 5);
    EXPECT_TRUE(call.isLast);

    // The same trading day, user, name and scope are copied into the session.
    EXPECT_STREQ(session.tradingDay, "20150406");
    EXPECT_STREQ(session.loginUserID, "8001");
    EXPECT_STREQ(session.investorName, "NAME");
    EXPECT_STREQ(session.loginScope, "S01");
    EXPECT_STREQ(session.loginFailureText, "kept");  // never cleared
}

TEST_F(AdminAnswers, LoginValuesAreCutToTheirMembers) {
    // The user, name and scope hold 15 characters each, and the trading day holds 8. The record
    // ends after field 12, so the last three times are missing.
    EXPECT_EQ(Decode("A|6011|5|USER567890123456789|Y|NAME567890123456789|SCOPE67890123456789|"
                     "2015040612|x|3|12345|235959|"),
              1);
    auto login = Only().As<CThostFtdcRspUserLoginField>();
    EXPECT_STREQ(login.UserID, "USER56789012345");
    EXPECT_STREQ(login.TradingDay, "20150406");
    // 235959 already has six digits and splits straight into 23:59:59.
    EXPECT_STREQ(login.SHFETime, "23:59:59");
    EXPECT_STREQ(login.DCETime, "00:00:00");  // missing fields read as 0
    EXPECT_STREQ(session.loginUserID, "USER56789012345");
    EXPECT_STREQ(session.investorName, "NAME56789012345");
    EXPECT_STREQ(session.loginScope, "SCOPE6789012345");
}

TEST_F(AdminAnswers, LoginWithoutCallbackTargetStillUpdatesState) {
    // This context has a session but no spi, so a decode can update login state without raising
    // anything.
    AnswerContext context;
    context.session = &session;
    context.isLastFront = false;
    const std::string refusal = "A|6011|5|8001|N|-1|" + kWrongPassword + "|";
    // The return value matches the one seen with a callback target: 0 for a refusal on an earlier
    // front.
    EXPECT_EQ(DecodeAnswer(refusal.c_str(), context), 0);
    EXPECT_EQ(std::string(session.loginFailureText), kWrongPassword);
    // Zeros in the time fields still decode; 1 is returned and the new trading day is stored.
    EXPECT_EQ(DecodeAnswer("A|6011|5|8001|Y|N|S|20150407|x|1|2|0|0|0|0|", context), 1);
    EXPECT_STREQ(session.tradingDay, "20150407");
}

TEST(AdminAnswersApi, TradingDayOfTheApiObjectFollowsTheLogin) {
    RecordingSpi spi;
    // The API object lives on the heap and is freed through Release rather than delete.
    auto* api = new TraderApiImpl(::testing::TempDir().c_str());
    api->RegisterSpi(&spi);
    EXPECT_STREQ(api->GetTradingDay(), "");
    // Two NUL-terminated records back to back: a login success, then one with the unknown code
    // 9999.
    const std::string body =
        std::string("A|6011|5|8001|Y|NAME|S01|20150406|x|3|12345|90000|90100|90200|91500|") + '\0' +
        "A|9999|1|x|Y|" + '\0';
    std::vector<char> buffer(body.begin(), body.end());
    // A further NUL follows the data; the length passed to ProcessData is body.size(), which does
    // not count it.
    buffer.push_back('\0');
    // ProcessData returns 1 and the API's trading day follows the login. The unknown record adds
    // no call, so exactly one callback is recorded.
    EXPECT_EQ(api->ProcessData(buffer.data(), body.size(), 1), 1);
    EXPECT_STREQ(api->GetTradingDay(), "20150406");
    EXPECT_EQ(spi.CountOf("OnRspUserLogin"), 1u);
    EXPECT_EQ(spi.Count(), 1u);
    api->Release();
}

// ---------------------------------------------------------------------------
// Dispatch

TEST_F(AdminAnswers, UnknownCodesAndEmptyInputAreIgnored) {
    // Code 9999 reaches no decoder; it returns 1 and raises nothing.
    EXPECT_EQ(Decode("A|9999|1|x|Y|a|b|"), 1);
    // A code field that is not a number is handled like an unknown code.
    EXPECT_EQ(Decode("A|abc|1|x|Y|"), 1);
    // Empty text and a null pointer are both accepted and return 1.
    EXPECT_EQ(Decode(""), 1);
    AnswerContext context;
    context.spi = &spi;
    EXPECT_EQ(DecodeAnswer(nullptr, context), 1);
    EXPECT_EQ(spi.Count(), 0u);
}

TEST(AdminAnswersNoTarget, EveryDecoderAcceptsAMissingCallbackTarget) {
    // One record per decoder code, mixing successes and failures; most are far shorter than a real
    // answer, so later fields are missing.
    const char* records[] = {
        "A|4050|1|x|Y|G|x|1|",        "A|4051|1|x|Y|1|n|g|m|0|r|",    "A|4052|1|x|Y|M|n|",
        "A|4053|1|1|Y|x|y|rb|0|0|1|", "A|6021|1|1|N|-1|e|y|rb|",      "A|6022|1|1|N|-1|e|SHFE|",
        "A|6023|1|1|Y|o|n|",          "A|6024|1|1|Y|1|o|n|",          "A|6026|1|1|Y|1|1|1|",
        "A|6038|1|x|Y|SHFE|n|",       "A|6044|1|1|Y|5|x|y|rb|0|0|1|", "A|6061|1|1|Y|",
        "A|6072|1|1|Y|text|",         "A|6061|1|1|N|-1|e|",
    };
    // Neither spi nor session is set; every decoder must still return 1.
    AnswerContext context;  // no callback target, no session
    for (const char* record : records) {
        EXPECT_EQ(DecodeAnswer(record, context), 1) << record;
    }
}

// ---------------------------------------------------------------------------
// Administrator queries

TEST_F(AdminAnswers, MainAccountWithoutIdIsANullRecord) {
    // An empty field 6 gives a call with no record. 'P' leaves isLast false, and a successful
    // administrator query carries no response info.
    Decode("P|4052|9|x|Y||" + kMainAccountName + "|");
    RecordedCall call = Only();
    EXPECT_EQ(call.name, "OnRspQryMainAccounts");
    EXPECT_FALSE(call.hasRecord);
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_EQ(call.requestID, 9);
    EXPECT_FALSE(call.isLast);
}

TEST_F(AdminAnswers, MainAccount) {
    // The blanks around M01 are dropped. The account flag still comes out '1' although the letter
    // is upper case.
    Decode("A|4052|9|x|Y| M01 |" + kMainAccountName + "|");
    RecordedCall call = Only();
    auto account = call.As<CThostFtdcMainAccountField>();
    EXPECT_EQ(account.AccountFlag, '1');
    EXPECT_STREQ(account.AccountID, "M01");  // trimmed
    EXPECT_EQ(std::string(account.AccountName), kMainAccountName);
    EXPECT_FALSE(call.hasRspInfo);
    EXPECT_TRUE(call.isLast);
}

TEST_F(AdminAnswers, GroupAndGroupWithoutName) {
    // Field 6 is the group name, field 7 is skipped and field 8 is the group ID. The second record
    // has an empty name and yields a call with no record.
    Decode("P|4050|3|x|Y|" + kGroupName + "|skipped|G01|");
    Decode("A|4050|3|x|Y||skipped|G02|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQryGroups");
    ASSERT_EQ(calls.size(), 2u);
    auto group = calls[0].As<CThostFtdcGroupField>();
    EXPECT_EQ(std::string(group.GroupName), kGroupName);
    EXPECT_STREQ(group.GroupID, "G01");
    EXPECT_FALSE(calls[0].isLast);
    EXPECT_FALSE(calls[1].hasRecord);
    EXPECT_TRUE(calls[1].isLast);
}

TEST_F(AdminAnswers, GroupAccountAndMissingTrailingFields) {
    // Field 6 is the investor ID, 7 the name, 8 the group, 9 the main account, 10 the account flag
    // and 11 the remark. Field 12 is surplus and has no effect on the checked members.
    Decode("p|4051|4|x|Y|1000023|" + kPersonName + "|G01|M01|0|" + kRemark + "|z|");
    // The record ends inside field 6 with no separator. That field is read to the end of the text,
    // and every later member stays empty or zero.
    Decode("A|4051|4|x|Y|1000024");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQryGroupAccounts");
    ASSERT_EQ(calls.size(), 2u);
    auto full = calls[0].As<CThostFtdcGroupAccountField>();
    EXPECT_EQ(full.AccountFlag, '0');  // from field 10, not from the letter
    EXPECT_STREQ(full.InvestorID, "1000023");
    EXPECT_EQ(std::string(full.InvestorName), kPersonName);
    EXPECT_STREQ(full.GroupID, "G01");
    EXPECT_STREQ(full.MainAccountID, "M01");
    EXPECT_EQ(std::string(full.Remark), kRemark);
    auto bare = calls[1].As<CThostFtdcGroupAccountField>();
    EXPECT_STREQ(bare.InvestorID, "1000024");
    EXPECT_STREQ(bare.InvestorName, "");
    EXPECT_STREQ(bare.GroupID, "");
    EXPECT_EQ(bare.AccountFlag, '\0');
}

TEST_F(AdminAnswers, AdministratorQueryFailureCarriesRspInfo) {
    // An administrator query failure gives no record, only the error from fields 6 and 7.
    Decode("A|4051|4|x|N|-7|denied|");
    RecordedCall call = Only();
    EXPECT_FALSE(call.hasRecord);
    EXPECT_EQ(call.rspInfo.ErrorID, -7);
    EXPECT_EQ(call.ErrorMsg(), "denied");
}

TEST_F(AdminAnswers, OverlongFieldsAreCutAtTheMemberCapacity) {
    std::string longName;
    for (int i = 0; i < 50; ++i) {
        longName += kPersonName.substr(0, 2);  // 100 bytes of double-byte characters
    }
    // AccountID keeps 12 characters and AccountName 80 bytes. Since 80 is even, the cut falls
    // between whole double-byte characters.
    Decode("A|4052|9|x|Y|ACCOUNT123456789|" + longName + "|");
    auto account = Only().As<CThostFtdcMainAccountField>();
    EXPECT_STREQ(account.AccountID, "ACCOUNT12345");  // 12 characters
    EXPECT_EQ(std::string(account.AccountName), longName.substr(0, 80));
    spi.Clear();
    // With one leading byte, the 80th byte would be the first half of a character, so the name
    // stops at 79 bytes: 'x' plus 78 bytes, which is 39 whole characters.
    Decode("A|4052|9|x|Y|M01|x" + longName + "|");  // 81 bytes: a character would be split
    EXPECT_EQ(std::string(Only().As<CThostFtdcMainAccountField>().AccountName),
              "x" + longName.substr(0, 78));
    spi.Clear();
    // Error texts are cut to 80 characters as well.
    Decode("A|6061|2|8001|N|-1|" + std::string(120, 'e') + "|");
    EXPECT_EQ(Only().ErrorMsg(), std::string(80, 'e'));
}

// ---------------------------------------------------------------------------
// Logout, passwords, settlement, exchanges, trading parameters

TEST_F(AdminAnswers, Logout) {
    // A successful logout copies the user from field 4 and reports error 0 with the success text.
    // The failure that follows gives no record.
    Decode("A|6061|2|8001|Y|");
    Decode("A|6061|3|8001|N|-1|not logged in|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspUserLogout");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[0].As<CThostFtdcUserLogoutField>().UserID, "8001");
    EXPECT_EQ(calls[0].rspInfo.ErrorID, 0);
    EXPECT_EQ(calls[0].ErrorMsg(), kCorrect);
    EXPECT_FALSE(calls[1].hasRecord);
    EXPECT_EQ(calls[1].rspInfo.ErrorID, -1);
    EXPECT_EQ(calls[1].ErrorMsg(), "not logged in");
}

TEST_F(AdminAnswers, UserPasswordUpdateFlagFollowsTheLetter) {
    // Lower-case 'a' sets the account flag to '1'; the upper-case 'A' below gives '0'.
    Decode("a|6023|15|8001|Y|old|new|");
    Decode("A|6023|16|1000023|N|-1|bad|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspUserPasswordUpdate");
    ASSERT_EQ(calls.size(), 2u);
    auto ok = calls[0].As<CThostFtdcUserPasswordUpdateField>();
    EXPECT_EQ(ok.AccountFlag, '1');
    EXPECT_STREQ(ok.UserID, "8001");
    EXPECT_STREQ(ok.OldPassword, "old");
    EXPECT_STREQ(ok.NewPassword, "new");
    // A successful password update carries no response info.
    EXPECT_FALSE(calls[0].hasRspInfo);
    auto refused = calls[1].As<CThostFtdcUserPasswordUpdateField>();
    EXPECT_EQ(refused.AccountFlag, '0');
    EXPECT_STREQ(refused.UserID, "1000023");
    // The refusal still sends a record with the user from field 4. Its passwords stay empty
    // because fields 6 and 7 hold the error.
    EXPECT_STREQ(refused.OldPassword, "");
    EXPECT_EQ(calls[1].rspInfo.ErrorID, -1);
    EXPECT_EQ(calls[1].ErrorMsg(), "bad");
}

TEST_F(AdminAnswers, TradingAccountPasswordUpdate) {
    // 'p' sets flag '1' and leaves isLast false.
    Decode("p|6024|16|M01|Y|M02|o|n|");
    Decode("A|6024|17|1000023|N|-4|weak|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspTradingAccountPasswordUpdate");
    ASSERT_EQ(calls.size(), 2u);
    auto ok = calls[0].As<CThostFtdcTradingAccountPasswordUpdateField>();
    EXPECT_EQ(ok.AccountFlag, '1');
    EXPECT_STREQ(ok.AccountID, "M02");  // field 6 replaces field 4
    EXPECT_STREQ(ok.OldPassword, "o");
    EXPECT_STREQ(ok.NewPassword, "n");
    EXPECT_FALSE(calls[0].hasRspInfo);
    EXPECT_FALSE(calls[0].isLast);
    auto refused = calls[1].As<CThostFtdcTradingAccountPasswordUpdateField>();
    EXPECT_EQ(refused.AccountFlag, '0');
    // On a refusal the account comes from field 4, because field 6 holds the error number.
    EXPECT_STREQ(refused.AccountID, "1000023");
    EXPECT_EQ(calls[1].ErrorMsg(), "weak");
}

TEST_F(AdminAnswers, SettlementPiecesArriveInOrder) {
    Decode("p|6072|14|M01|Y|line 1|a|b|");
    Decode("p|6072|14|M01|Y|line 2 " + kRemark + "|");
    // The final piece has no trailing separator and is kept as written. It is the only piece with
    // isLast, because its letter is 'a'.
    Decode("a|6072|14|M01|Y|end");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQrySettlementInfo");
    ASSERT_EQ(calls.size(), 3u);
    // The second piece is left as nullptr here and compared after the loop, since its text
    // includes kRemark.
    const char* pieces[] = {"line 1|a|b|", nullptr, "end"};
    for (size_t i = 0; i < calls.size(); ++i) {
        auto piece = calls[i].As<CThostFtdcSettlementInfoField>();
        EXPECT_EQ(piece.AccountFlag, '1');
        EXPECT_STREQ(piece.InvestorID, "M01");
        EXPECT_FALSE(calls[i].hasRspInfo);
        EXPECT_EQ(calls[i].requestID, 14);
        EXPECT_EQ(calls[i].isLast, i == 2);
        if (pieces[i] != nullptr) {
            EXPECT_STREQ(piece.Content, pieces[i]);
        }
    }
    EXPECT_EQ(std::string(calls[1].As<CThostFtdcSettlementInfoField>().Content),
              "line 2 " + kRemark + "|");
}

TEST_F(AdminAnswers, SettlementPieceIsCutAt500Bytes) {
    // The 600 bytes are cut to the 500 that Content keeps, and the upper-case letter gives flag
    // '0'.
    Decode("A|6072|14|1000023|Y|" + std::string(600, 's') + "|");
    auto piece = Only().As<CThostFtdcSettlementInfoField>();
    EXPECT_EQ(piece.AccountFlag, '0');
    EXPECT_EQ(std::string(piece.Content), std::string(500, 's'));
}

TEST_F(AdminAnswers, SettlementFailureKeepsTheRecord) {
    // Unlike the other failures in this file, a settlement failure still sends a record. It holds
    // the investor from field 4 and empty content, alongside the error.
    Decode("A|6072|14|1000023|N|-1|none|");
    RecordedCall call = Only();
    auto piece = call.As<CThostFtdcSettlementInfoField>();
    EXPECT_STREQ(piece.InvestorID, "1000023");
    EXPECT_STREQ(piece.Content, "");
    EXPECT_EQ(call.rspInfo.ErrorID, -1);
    EXPECT_EQ(call.ErrorMsg(), "none");
}

TEST_F(AdminAnswers, Exchanges) {
    // Field 6 is the exchange ID and field 7 its name; ExchangeProperty comes out '0'.
    Decode("P|6038|17|x|Y|SHFE|Shanghai|");
    // An empty ID gives a call with no record.
    Decode("A|6038|17|x|Y||none|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQryExchange");
    ASSERT_EQ(calls.size(), 2u);
    auto exchange = calls[0].As<CThostFtdcExchangeField>();
    EXPECT_STREQ(exchange.ExchangeID, "SHFE");
    EXPECT_STREQ(exchange.ExchangeName, "Shanghai");
    EXPECT_EQ(exchange.ExchangeProperty, '0');
    EXPECT_FALSE(calls[0].hasRspInfo);
    EXPECT_FALSE(calls[1].hasRecord);
    EXPECT_TRUE(calls[1].isLast);
}

TEST_F(AdminAnswers, TradingParams) {
    // Fields 6 to 8 are single characters copied into the three parameter members in order.
    Decode("A|6026|19|1000023|Y|1|2|0|");
    Decode("A|6026|20|1000023|N|-1|no|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQryBrokerTradingParams");
    ASSERT_EQ(calls.size(), 2u);
    auto params = calls[0].As<CThostFtdcBrokerTradingParamsField>();
    EXPECT_STREQ(params.InvestorID, "1000023");
    EXPECT_EQ(params.MarginPriceType, '1');
    EXPECT_EQ(params.Algorithm, '2');
    EXPECT_EQ(params.AvailIncludeCloseProfit, '0');
    EXPECT_FALSE(calls[0].hasRspInfo);
    EXPECT_FALSE(calls[1].hasRecord);
    EXPECT_EQ(calls[1].ErrorMsg(), "no");
}

TEST_F(AdminAnswers, MaxOrderVolume) {
    // Success layout: field 6 is the maximum volume, 7 and 8 are skipped, and 9 is the instrument.
    // Fields 10 to 12 are service codes turned into direction, offset and hedge: '1' becomes sell,
    // '2' close today, '3' hedge.
    Decode("a|6044|18|M01|Y|25|x|y|rb1510|1|2|3|z|w|");
    // On a refusal, fields 6 and 7 hold the error and 8 is skipped. Fields 9 to 12 stay where they
    // are, so the record is still filled; hedge code '9' falls back to speculation.
    Decode("A|6044|18|1000023|N|-1|no position|y|rb1510|0|1|9|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspQueryMaxOrderVolume");
    ASSERT_EQ(calls.size(), 2u);
    auto ok = calls[0].As<CThostFtdcQueryMaxOrderVolumeField>();
    EXPECT_EQ(ok.AccountFlag, '1');
    EXPECT_STREQ(ok.InvestorID, "M01");
    EXPECT_EQ(ok.MaxVolume, 25);
    EXPECT_STREQ(ok.InstrumentID, "rb1510");
    EXPECT_EQ(ok.Direction, THOST_FTDC_D_Sell);
    EXPECT_EQ(ok.OffsetFlag, THOST_FTDC_OF_CloseToday);
    EXPECT_EQ(ok.HedgeFlag, THOST_FTDC_HF_Hedge);
    ASSERT_TRUE(calls[0].hasRspInfo);  // empty on success
    EXPECT_EQ(calls[0].rspInfo.ErrorID, 0);
    EXPECT_EQ(calls[0].ErrorMsg(), "");
    auto refused = calls[1].As<CThostFtdcQueryMaxOrderVolumeField>();
    EXPECT_EQ(refused.AccountFlag, '0');
    EXPECT_EQ(refused.MaxVolume, 0);
    EXPECT_STREQ(refused.InstrumentID, "rb1510");
    EXPECT_EQ(refused.Direction, THOST_FTDC_D_Buy);
    EXPECT_EQ(refused.OffsetFlag, THOST_FTDC_OF_Close);
    EXPECT_EQ(refused.HedgeFlag, THOST_FTDC_HF_Speculation);
    EXPECT_EQ(calls[1].rspInfo.ErrorID, -1);
    EXPECT_EQ(calls[1].ErrorMsg(), "no position");
}

// ---------------------------------------------------------------------------
// Order operations

TEST_F(AdminAnswers, AcceptedOrderInsertRaisesNothing) {
    // An accepted order insert (code 6021, status 'Y') is not passed to the callback target.
    Decode("A|6021|11|1000023|Y|x|y|rb1510|1|2|1|2|3456.5|2|77|12|8001|0|3||1|1|1|0|0|");
    Decode("A|6021|11|1000023|N|0|queued|y|rb1510|");  // failure without an error number
    // Neither the accepted record nor the failure with error number 0 raised a callback.
    EXPECT_EQ(spi.Count(), 0u);
}

TEST_F(AdminAnswers, RefusedOrderInsertReportsThePayloadAfterTheError) {
    // Failure layout: 6 and 7 the error, 8 skipped, 9 the instrument, 10 to 12 the direction,
    // offset and hedge codes. Then 13 volume, 14 price, 15 price type, 16 request ID, 17 order
    // ref, 18 user, 19 force-close reason and 20 time condition. Last come 21 GTD date, 22 volume
    // condition, 23 minimum volume, 24 contingent condition, 25 stop price and 26 swap flag.
    Decode(
        "A|6021|11|1000023|N|-3|no funds|y|rb1510|1|2|1|2|3456.5|2|77| 12|8001|0|3|20150410|"
        "1|1|1|3400|1|");
    RecordedCall call = Only();
    EXPECT_EQ(call.name, "OnRspOrderInsert");
    EXPECT_EQ(call.rspInfo.ErrorID, -3);
    EXPECT_EQ(call.ErrorMsg(), "no funds");
    EXPECT_EQ(call.requestID, 11);
    EXPECT_TRUE(call.isLast);
    auto order = call.As<CThostFtdcInputOrderField>();
    EXPECT_STREQ(order.InvestorID, "1000023");
    EXPECT_STREQ(order.InstrumentID, "rb1510");  // field 9 of a failure
    EXPECT_EQ(order.Direction, THOST_FTDC_D_Sell);
    // Service offset '2' becomes '3' and is stored as a one-character string.
    EXPECT_STREQ(order.CombOffsetFlag, "3");
    EXPECT_STREQ(order.CombHedgeFlag, "1");
    EXPECT_EQ(order.VolumeTotalOriginal, 2);
    EXPECT_DOUBLE_EQ(order.LimitPrice, 3456.5);
    EXPECT_EQ(order.OrderPriceType, THOST_FTDC_OPT_LimitPrice);
    EXPECT_EQ(order.RequestID, 77);
    EXPECT_STREQ(order.OrderRef, " 12");  // raw: not trimmed
    EXPECT_STREQ(order.UserID, "8001");
    EXPECT_EQ(order.ForceCloseReason, '0');
    EXPECT_EQ(order.TimeCondition, '3');
    EXPECT_STREQ(order.GTDDate, "20150410");
    EXPECT_EQ(order.VolumeCondition, '1');
    EXPECT_EQ(order.MinVolume, 1);
    EXPECT_EQ(order.ContingentCondition, '1');
    EXPECT_DOUBLE_EQ(order.StopPrice, 3400.0);
    EXPECT_EQ(order.IsSwapOrder, 1);
}

TEST_F(AdminAnswers, OrderPatchIsAlwaysAnswered) {
    // Success layout: 6 and 7 skipped, 8 the instrument, 9 to 11 direction, offset and hedge
    // codes, 12 volume, 13 price. Then 14 the extra parameter, 15 the order ref kept as sent, 16
    // the user, and 17 and 18 the two commissions.
    Decode("A|4053|13|1000023|Y|x|y|IF1506|0|1|2|3|3500.25|5| 7|8001|1.5|0.25|");
    // The failure puts the error in 6 and 7 and skips 8. The instrument then comes from 9 and the
    // codes from 10 to 12, so offset '2' gives '3' and hedge '3' stays '3'.
    Decode("A|4053|14|1000023|N|-2|closed|y|IF1506|1|2|3|1|3500|0|7|8001|0|0|");
    std::vector<RecordedCall> calls = spi.CallsOf("OnRspOrderPatch");
    ASSERT_EQ(calls.size(), 2u);
    auto ok = calls[0].As<CThostFtdcInputPatchOrderField>();
    EXPECT_STREQ(ok.InvestorID, "1000023");
    EXPECT_STREQ(ok.InstrumentID, "IF1506");
    EXPECT_EQ(ok.Direction, THOST_FTDC_D_Buy);
    EXPECT_STREQ(ok.CombOffsetFlag, "1");
    EXPECT_STREQ(ok.CombHedgeFlag, "2");
    EXPECT_EQ(ok.Volume, 3);
    EXPECT_DOUBLE_EQ(ok.Price, 3500.25);
    EXPECT_EQ(ok.ExtraParam, 5);
    EXPECT_STREQ(ok.OrderRef, " 7");
    EXPECT_STREQ(ok.UserID, "8001");
    EXPECT_DOUBLE_EQ(ok.BaseCommission, 1.5);
    EXPECT_DOUBLE_EQ(ok.ExtraCommission, 0.25);
    // Unlike the insert, a successful patch is reported, with an empty response info and error 0.
    ASSERT_TRUE(calls[0].hasRspInfo);
    EXPECT_EQ(calls[0].rspInfo.ErrorID, 0);
    EXPECT_EQ(calls[0].ErrorMsg(), "");
    auto refused = calls[1].As<CThostFtdcInputPatchOrderField>();
    EXPECT_STREQ(refused.InstrumentID, "IF1506");
    EXPECT_EQ(refused.Direction, THOST_FTDC_D_Sell);
    EXPECT_STREQ(refused.CombOffsetFlag, "3");
    EXPECT_STREQ(refused.CombHedgeFlag, "3");
    EXPECT_EQ(calls[1].rspInfo.ErrorID, -2);
    EXPECT_EQ(calls[1].ErrorMsg(), "closed");
}

TEST_F(AdminAnswers, OrderActionOnlyRefusalsAreAnswered) {
    // An accepted order action raises nothing.
    Decode("A|6022|12|1000023|Y|SHFE|rb1510|0|0|9|12|8001|4|3|12345|123|0|");
    EXPECT_EQ(spi.Count(), 0u);
    // Failure layout: 8 exchange, 9 instrument, 10 volume change, 11 price, 12 request ID, 13
    // order ref and 14 user (empty here). Then 15 action ref, 16 front, 17 session, 18 order
    // system ID kept as sent, and 19 action flag.
    Decode("A|6022|12|1000023|N|-5|traded|SHFE|rb1510|1|3400.5|9|12||4|3|12345| 123|0|");
    RecordedCall call = Only();
    EXPECT_EQ(call.name, "OnRspOrderAction");
    EXPECT_EQ(call.rspInfo.ErrorID, -5);
    EXPECT_EQ(call.ErrorMsg(), "traded");
    auto action = call.As<CThostFtdcInputOrderActionField>();
    EXPECT_STREQ(action.InvestorID, "1000023");
    EXPECT_STREQ(action.ExchangeID, "SHFE");
    EXPECT_STREQ(action.InstrumentID, "rb1510");
    EXPECT_EQ(action.VolumeChange, 1);
    EXPECT_DOUBLE_EQ(action.LimitPrice, 3400.5);
    EXPECT_EQ(action.RequestID, 9);
    EXPECT_STREQ(action.OrderRef, "12");
    EXPECT_STREQ(action.UserID, "1000023");  // empty UserID: the investor
    EXPECT_EQ(action.OrderActionRef, 4);
    EXPECT_EQ(action.FrontID, 3);
    EXPECT_EQ(action.SessionID, 12345);
    EXPECT_STREQ(action.OrderSysID, " 123");  // raw
    EXPECT_EQ(action.ActionFlag, '0');
}

}  // namespace
}  // namespace frontapi
