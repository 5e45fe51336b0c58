// The administrator's queries (groups, sub-accounts, main accounts) and the
// password changes.
#include <gtest/gtest.h>

#include <set>

#include "DeskHarness.h"

namespace {

using desktest::Answer;
using desktest::DeskHarness;
using desktest::ExpectList;
using tradesim::Gbk;

class DeskAdmin : public ::testing::Test {
  protected:
    // Every test starts with 8001 logged in on the harness's own caller.
    void SetUp() override { ASSERT_TRUE(h.Login("8001", "123456").Ok()); }
    DeskHarness h;
};

TEST_F(DeskAdmin, GroupsOfTheAdministrator) {
    // Service 4050 with flag '1' lists the administrator's groups as lower-case p…a records.
    std::vector<Answer> answers = h.Ask(4050, '1', {"8001", "", "S01"});
    ExpectList(answers, true);
    // Three groups, in the order G01, G02, G03.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].Field(6), Gbk("稳健组"));
    EXPECT_EQ(answers[0].Field(8), "G01");
    EXPECT_EQ(answers[2].Field(8), "G03");
}

TEST_F(DeskAdmin, SubAccountsOfTheManagedGroups) {
    std::vector<Answer> answers = h.Ask(4051, '1', {"8001", "", "S01"});
    ExpectList(answers, true);
    ASSERT_GE(answers.size(), 20u);
    std::set<std::string> groups;
    std::set<std::string> numbers;
    for (const Answer& a : answers) {
        EXPECT_TRUE(a.Ok());
        // Every sub-account number has seven digits and field 10 is "0".
        EXPECT_EQ(a.Field(6).size(), 7u) << a.raw;
        EXPECT_EQ(a.Field(10), "0");
        groups.insert(a.Field(8));
        numbers.insert(a.Field(6));
    }
    EXPECT_EQ(groups, (std::set<std::string>{"G01", "G02", "G03"}));
    EXPECT_EQ(numbers.size(), answers.size());
    EXPECT_EQ(numbers.count("1000031"), 0u);  // another administrator's
    EXPECT_EQ(answers[0].Field(6), "1000001");
    EXPECT_EQ(answers[0].Field(7), Gbk("陈晨"));
    EXPECT_EQ(answers[0].Field(9), "M001");
    EXPECT_EQ(answers[0].Field(11), Gbk("重点关注"));
}

TEST_F(DeskAdmin, MainAccountsCarryingManagedSubAccounts) {
    std::vector<Answer> answers = h.Ask(4052, '1', {"8001", "", "S01"});
    ExpectList(answers, true);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].Field(6), "M001");
    EXPECT_EQ(answers[0].Field(7), Gbk("主账户一"));
    EXPECT_EQ(answers[1].Field(6), "M002");
}

TEST(DeskAdminEmpty, AnAdministratorWithoutGroupsGetsEmptyAnswers) {
    tradesim::DemoData data = desktest::LoadShipped();
    // Clears 8002's groups before the desk is built from the data.
    data.FindAdministrator("8002")->groups.clear();
    DeskHarness h(std::move(data));
    ASSERT_TRUE(h.Login("8002", "654321").Ok());
    for (int code : {4050, 4051, 4052}) {
        std::vector<Answer> answers = h.Ask(code, '1', {"8002", "", "S02"});
        ASSERT_EQ(answers.size(), 1u);
        // An empty list is one 'a' record with status Y and nothing after the status.
        EXPECT_EQ(answers[0].raw, "a|" + std::to_string(code) + "|" +
                                      std::to_string(h.LastRequestId()) + "|8002|Y|");
    }
}

TEST_F(DeskAdmin, AdministratorPasswordChangeTakesEffectAtTheNextLogin) {
    // 6023 with flag '1' changes the administrator's own password, with fields account, old, new
    // and "1". A wrong old password gives status N.
    Answer wrong = h.AskOne(6023, '1', {"8001", "nope", "abc999", "1"});
    EXPECT_EQ(wrong.Field(5), "N");
    EXPECT_EQ(wrong.ErrorUtf8(), "原密码错误");
    Answer empty = h.AskOne(6023, '1', {"8001", "123456", "", "1"});
    EXPECT_EQ(empty.ErrorUtf8(), "新密码不能为空");

    Answer ok = h.AskOne(6023, '1', {"8001", "123456", "abc999", "1"});
    // An administrator's answer is lower case, while the sub-account change below answers with
    // 'A'.
    EXPECT_EQ(ok.Letter(), 'a');
    ASSERT_TRUE(ok.Ok()) << ok.raw;
    // A successful change echoes the old password in field 6 and the new one in field 7.
    EXPECT_EQ(ok.Field(6), "123456");
    EXPECT_EQ(ok.Field(7), "abc999");

    // A fresh Caller logs in anew: the old password is refused and the new one accepted.
    tradesim::Caller other;
    EXPECT_EQ(h.LoginAs(other, "8001", "123456").ErrorUtf8(), "密码错误");
    EXPECT_TRUE(h.LoginAs(other, "8001", "abc999").Ok());
}

TEST_F(DeskAdmin, SubAccountPasswords) {
    // 6023 changes 1000002's password from 111111, and 6024 changes its other password from
    // 222222.
    Answer trading = h.AskOne(6023, '0', {"1000002", "111111", "333333", "0"});
    EXPECT_EQ(trading.Letter(), 'A');
    EXPECT_TRUE(trading.Ok()) << trading.raw;
    // The second 6023 fails because the old password is now 333333.
    Answer again = h.AskOne(6023, '0', {"1000002", "111111", "444444", "0"});
    EXPECT_EQ(again.ErrorUtf8(), "原密码错误");

    Answer fund = h.AskOne(6024, '0', {"1000002", "222222", "555555", "0"});
    ASSERT_TRUE(fund.Ok()) << fund.raw;
    EXPECT_EQ(fund.Field(6), "1000002");
    EXPECT_EQ(fund.Field(7), "222222");
    EXPECT_EQ(fund.Field(8), "555555");

    // 1000031 belongs to another administrator, so 8001 may not change it.
    Answer foreign = h.AskOne(6024, '0', {"1000031", "222222", "555555", "0"});
    EXPECT_EQ(foreign.ErrorUtf8(), "无权操作该账号");
    Answer unknown = h.AskOne(6023, '0', {"1999999", "111111", "555555", "0"});
    EXPECT_EQ(unknown.ErrorUtf8(), "资金账号不存在");
    // A main account under 6023 with flag '1' is refused as unsupported.
    Answer main = h.AskOne(6023, '1', {"M001", "x", "y", "1"});
    EXPECT_EQ(main.ErrorUtf8(), "暂不支持此功能");
}

// A password holding '|' arrives cut into two fields; the desk refuses it
// instead of storing the part before the '|'.
TEST_F(DeskAdmin, PasswordsWithTheSeparatorAreRefused) {
    // The extra field "cd" stands for the part after a '|', so the request has one field too many
    // and is refused.
    Answer shifted = h.AskOne(6024, '0', {"1000003", "222222", "ab", "cd", "0"});
    EXPECT_EQ(shifted.Field(5), "N");
    EXPECT_EQ(shifted.ErrorUtf8(), "密码含有非法字符");
    Answer own = h.AskOne(6023, '1', {"8001", "123456", "x", "0", "1"});
    EXPECT_EQ(own.ErrorUtf8(), "密码含有非法字符");
    // Nothing changed: the old passwords still work.
    EXPECT_TRUE(h.AskOne(6024, '0', {"1000003", "222222", "333333", "0"}).Ok());
    tradesim::Caller other;
    EXPECT_TRUE(h.LoginAs(other, "8001", "123456").Ok());
}

}  // namespace
