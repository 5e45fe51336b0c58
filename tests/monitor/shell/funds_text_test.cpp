// The funds dialog's text: the account, then each figure of its funds record
// on a line of its own, the figures right-aligned in the fixed font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/AccountNode.h"
#include "shell/FundsText.h"

namespace {

std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    return lines;
}

// Columns in the fixed font: a Chinese character takes two.
size_t Columns(const std::wstring& line) {
    size_t columns = 0;
    for (wchar_t c : line) {
        columns += c < 0x80 ? 1 : 2;
    }
    return columns;
}

}  // namespace

TEST(FundsTextTest, SubAccountShowsEveryFigure) {
    AccountNode account;
    account.id = 1000003;
    std::strcpy(account.name, "\xCD\xF5\xC7\xBF");  // 王强 in GBK
    FundsRecord& f = account.funds;
    f.previousEquity = 1000000;
    f.depositsMinusWithdrawals = -5000.5;
    f.closeProfit = 1200;
    f.positionProfit = -300.25;
    f.commission = 12.5;
    f.equity = 995887.25;
    f.margin = 40000;
    f.margin2 = 2500.5;
    f.frozen = 800;
    f.available = 952586.75;
    f.riskDegree = 0.04268;
    f.priorityCapital = 600000;
    f.initialInvestment = 1000000;

    const std::vector<std::wstring> lines = Lines(FundsText(account));
    // Each line: the label and a colon, the figure at the right end.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"子账号", L"1000003"},      {L"账号名称", L"王强"},      {L"", L""},
        {L"上日权益", L"1000000.00"}, {L"出入金", L"-5000.50"},    {L"平仓盈亏", L"1200.00"},
        {L"持仓盈亏", L"-300.25"},    {L"手续费", L"12.50"},       {L"当前权益", L"995887.25"},
        {L"保证金", L"42500.50"},     {L"挂单冻结", L"800.00"},    {L"可用资金", L"952586.75"},
        {L"风险度 %", L"4.27"},       {L"优先资金", L"600000.00"}, {L"期初投入", L"1000000.00"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        const std::wstring& label = expected[i].first;
        const std::wstring& value = expected[i].second;
        if (label.empty()) {
            EXPECT_TRUE(line.empty()) << "line " << i;
            continue;
        }
        EXPECT_EQ(line.substr(0, label.size() + 1), label + L":") << "line " << i;
        ASSERT_GE(line.size(), value.size());
        EXPECT_EQ(line.substr(line.size() - value.size()), value) << "line " << i;
        EXPECT_EQ(line[line.size() - value.size() - 1], L' ') << "line " << i;
        EXPECT_EQ(Columns(line), 26u) << "line " << i << " is not right-aligned";
    }
}

TEST(FundsTextTest, MainAccountByCodeWithoutCapitalSplit) {
    AccountNode account;
    account.id = 0;
    std::strcpy(account.code, "M001");
    std::strcpy(account.name, "\xD6\xF7\xD5\xCB\xBB\xA7");  // 主账户
    account.funds.equity = 5000;

    const std::vector<std::wstring> lines = Lines(FundsText(account));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), L"主账号:");
    EXPECT_NE(lines[0].find(L"M001"), std::wstring::npos);
    EXPECT_NE(lines[1].find(L"主账户"), std::wstring::npos);
    // A main account has no priority capital or initial investment.
    EXPECT_EQ(lines[lines.size() - 2].back(), L'-');
    EXPECT_EQ(lines.back().back(), L'-');
}
