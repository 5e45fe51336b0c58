// Login, logout and the refusals of the desk.
#include <gtest/gtest.h>

#include <set>

#include "DeskHarness.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using tradesim::Gbk;

TEST(DeskLogin, AcceptsTheDemoAdministrator) {
    DeskHarness h;
    Answer a = h.Login("8001", "123456");
    EXPECT_EQ(a.Letter(), 'a');
    EXPECT_EQ(a.Field(4), "8001");
    ASSERT_TRUE(a.Ok()) << a.raw;
    EXPECT_EQ(a.Field(6), Gbk("张明"));
    EXPECT_EQ(a.Field(7), "S01");
    EXPECT_EQ(a.Field(8), "20250612");
    EXPECT_EQ(a.Field(10), "1");  // front id
    EXPECT_GT(std::atoi(a.Field(11).c_str()), 0);
    // The four exchange times are hhmmss integers of a real clock.
    for (size_t n = 12; n <= 15; ++n) {
        const int t = std::atoi(a.Field(n).c_str());
        EXPECT_TRUE(t >= 0 && t / 10000 < 24 && t / 100 % 100 < 60 && t % 100 < 60) << t;
    }
    EXPECT_EQ(h.caller().admin, "8001");
}

TEST(DeskLogin, SessionsGetTheirOwnIdsAndTheConfiguredFront) {
    tradesim::DeskOptions options;
    options.frontId = 7;
    DeskHarness h(desktest::LoadShipped(), options);
    tradesim::Caller first;
    tradesim::Caller second;
    Answer a = h.LoginAs(first, "8001", "123456");
    Answer b = h.LoginAs(second, "8002", "654321");
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_EQ(a.Field(10), "7");
    EXPECT_NE(a.Field(11), b.Field(11));
    // A second login on the same session keeps its session id.
    Answer again = h.LoginAs(first, "8001", "123456");
    EXPECT_EQ(again.Field(11), a.Field(11));
}

struct Refusal {
    const char* user;
    const char* password;
    int errorId;
    const char* text;
};

TEST(DeskLogin, RefusesWithTheTextsTheClientRecognises) {
    const Refusal cases[] = {
        {"8001", "wrong", -1, "密码错误"},  {"8001", "", -1, "密码错误"},
        {"9999", "123456", -1, "密码错误"},  // an unknown user looks like a wrong password
        {"8003", "888888", -2, "禁止登录"},  // refused by the data
        {"8003", "bad", -1, "密码错误"},     // the password is checked first
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        DeskHarness h;
        Answer a = h.Login(c.user, c.password);
        EXPECT_EQ(a.Letter(), 'a');
        EXPECT_EQ(a.Field(4), c.user);
        EXPECT_EQ(a.Field(5), "N");
        EXPECT_EQ(a.ErrorId(), c.errorId);
        EXPECT_EQ(a.ErrorUtf8(), c.text);
        EXPECT_TRUE(h.caller().admin.empty());
    }
}

TEST(DeskLogin, RefuseAllOptionRefusesEvenGoodPasswords) {
    tradesim::DeskOptions options;
    options.refuseLogins = Gbk("禁止登录");
    DeskHarness h(desktest::LoadShipped(), options);
    Answer a = h.Login("8001", "123456");
    EXPECT_EQ(a.raw, "a|6011|1|8001|N|-2|" + Gbk("禁止登录") + "|");
    EXPECT_TRUE(h.caller().admin.empty());
}

// A refusal text holding '|' must not shift the answer's fields; the byte 0x7C
// inside a double-byte character ("亅" is 81 7C) is no separator and stays.
TEST(DeskLogin, RefusalTextsNeverSplitTheirField) {
    tradesim::DeskOptions options;
    options.refuseLogins = Gbk("维护中|亅稍后再试");
    DeskHarness h(desktest::LoadShipped(), options);
    Answer a = h.Login("8001", "123456");
    EXPECT_EQ(a.ErrorUtf8(), "维护中 亅稍后再试");
    EXPECT_EQ(a.fields.size(), 7u);
}

// A value echoed from the request that ends in a lone GBK lead byte (possible
// only at the end of the record) must not take the separator after it for its
// trail byte: the answer would lose a field and the client would read the
// account's end as the status.
TEST(DeskLogin, EchoedValuesNeverSwallowTheirSeparator) {
    struct Case {
        const char* user;  // the last field of the request record
        const char* echoed;
    };
    const Case cases[] = {{"800\x89", "800"}, {"\x81", ""}, {"8\xD6\xD0\xFE", "8\xD6\xD0"}};
    for (const Case& c : cases) {
        DeskHarness h;
        const std::string request = std::string("R|00E04C123456|1|6011|5|1|") + c.user;
        const std::vector<std::string> answers = h.desk().Handle(h.caller(), request.c_str());
        ASSERT_EQ(answers.size(), 1u);
        const Answer a = desktest::Split(answers[0]);
        EXPECT_EQ(a.raw, std::string("a|6011|1|") + c.echoed + "|N|-1|" + Gbk("密码错误") + "|");
        EXPECT_EQ(a.fields.size(), 7u) << a.raw;
    }
}

TEST(DeskLogin, EverythingButLoginNeedsALoggedInSession) {
    DeskHarness h;
    const int codes[] = {4050, 4051, 4052, 4053, 6012, 6013, 6014, 6017, 6018, 6019, 6021,
                         6022, 6023, 6024, 6026, 6035, 6036, 6038, 6044, 6061, 6072};
    for (int code : codes) {
        SCOPED_TRACE(code);
        Answer a = h.AskOne(code, '0', {"1000001"});
        EXPECT_EQ(a.Letter(), 'A');
        EXPECT_EQ(a.Field(5), "N");
        EXPECT_EQ(a.ErrorUtf8(), "未登录");
    }
}

TEST(DeskLogin, LogoutEndsTheSession) {
    DeskHarness h;
    ASSERT_TRUE(h.Login("8001", "123456").Ok());
    Answer out = h.AskOne(6061, '1', {"8001", ""});
    EXPECT_EQ(out.raw, "a|6061|2|8001|Y|");
    Answer after = h.AskOne(4050, '1', {"8001", "", "S01"});
    EXPECT_EQ(after.ErrorUtf8(), "未登录");
}

TEST(DeskLogin, UnknownCodesAndForeignRecordsGetNoAnswerOrARefusal) {
    DeskHarness h;
    ASSERT_TRUE(h.Login("8001", "123456").Ok());
    Answer unknown = h.AskOne(6099, '1', {"8001"});
    EXPECT_EQ(unknown.Field(5), "N");
    EXPECT_EQ(unknown.ErrorUtf8(), "暂不支持此功能");
    // Records that are no requests are ignored.
    for (const char* record : {"", "X|1|2|", "R|mac|1||", "A|6011|1|8001|Y|"}) {
        EXPECT_TRUE(h.desk().Handle(h.caller(), record).empty()) << record;
    }
}

}  // namespace

namespace {

// A session learns every exchange's state when it logs in, not only at the
// exchange's next change; a refused login learns nothing.
TEST(DeskLogin, TellsTheExchangesStateAtLogin) {
    DeskHarness h;
    ASSERT_FALSE(h.Login("8001", "000000").Ok());
    EXPECT_TRUE(h.LastPushes().empty());
    ASSERT_TRUE(h.Login("8001", "123456").Ok());
    std::set<std::string> exchanges;
    for (const tradesim::venue::Push& push : h.LastPushes()) {
        EXPECT_EQ(push.audience, tradesim::venue::Push::kSession);
        const Answer status = desktest::Split(push.record);
        ASSERT_EQ(status.Field(1), "S") << push.record;
        EXPECT_EQ(status.Field(3).size(), 1u);
        EXPECT_NE(std::string("1234").find(status.Field(3)), std::string::npos);
        exchanges.insert(status.Field(2));
    }
    EXPECT_EQ(exchanges, (std::set<std::string>{"SHFE", "INE", "DCE", "CZCE", "CFFEX"}));
    EXPECT_EQ(h.LastPushes().size(), exchanges.size());
}

}  // namespace
