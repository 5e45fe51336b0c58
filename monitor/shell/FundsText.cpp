/*
 * Formats an account's identity and funds as lines for the fixed font. Each label is padded to ten
 * columns, and each value is right-aligned in sixteen. Widths count every non-ASCII character as
 * two columns, so Chinese labels line up with ASCII figures.
 */
#include "shell/FundsText.h"

#include <cwchar>

#include "kernel/GbkWide.h"
#include "kernel/KernelText.h"
#include "model/AccountNode.h"

namespace {

constexpr size_t kLabelColumns = 10;  // in the fixed font a Chinese character takes two
constexpr size_t kValueColumns = 16;

size_t Columns(const std::wstring& text) {
    size_t columns = 0;
    for (wchar_t c : text) {
        // "手续费:" measures 3×2+1 = 7 columns, so AppendLine pads it with three spaces to reach ten.
        columns += c < 0x80 ? 1 : 2;
    }
    return columns;
}

void AppendLine(std::wstring* text, const wchar_t* label, const std::wstring& value) {
    std::wstring line = label;
    line += L":";
    while (Columns(line) < kLabelColumns) {
        line += L' ';
    }
    // Left-pads the value so figures end in the same column: "1234.50" (7 columns) gets 9 spaces.
    // A value of 16 or more columns gets none and pushes the line wider.
    for (size_t width = Columns(value); width < kValueColumns; ++width) {
        line += L' ';
    }
    *text += line + value + L"\r\n";
}

std::wstring Money(double value) {
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0], L"%.2f", value);
    return text;
}

// "-" where the service keeps no such amount for the account.
std::wstring MoneyIfSet(double value) {
    // Zero and negative amounts both print "-".
    return value > 0 ? Money(value) : L"-";
}

}  // namespace

std::wstring FundsText(const AccountNode& account) {
    const FundsRecord& f = account.funds;
    std::wstring text;
    if (account.id != 0) {
        AppendLine(&text, L"子账号", std::to_wstring(account.id));
    } else {
        AppendLine(&text, L"主账号", WideFromGbk(FieldText(account.code)));
    }
    AppendLine(&text, L"账号名称", WideFromGbk(FieldText(account.name)));
    text += L"\r\n";
    AppendLine(&text, L"上日权益", Money(f.previousEquity));
    AppendLine(&text, L"出入金", Money(f.depositsMinusWithdrawals));
    AppendLine(&text, L"平仓盈亏", Money(f.closeProfit));
    AppendLine(&text, L"持仓盈亏", Money(f.positionProfit));
    AppendLine(&text, L"手续费", Money(f.commission));
    AppendLine(&text, L"当前权益", Money(f.equity));
    // The two margin fields are shown summed as one figure.
    AppendLine(&text, L"保证金", Money(f.margin + f.margin2));
    AppendLine(&text, L"挂单冻结", Money(f.frozen));
    AppendLine(&text, L"可用资金", Money(f.available));
    // The risk degree is kept as a fraction and shown as a percentage: 0.4567 prints 45.67.
    AppendLine(&text, L"风险度 %", Money(f.riskDegree * 100));
    AppendLine(&text, L"优先资金", MoneyIfSet(f.priorityCapital));
    AppendLine(&text, L"期初投入", MoneyIfSet(f.initialInvestment));
    return text;
}
