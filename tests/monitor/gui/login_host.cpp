// QorAdmin's start-up with the program's own parts, for the driven login
// tests: it writes every text that the login dialog's hint line is given to
// a file (UTF-8, one a line, in the order given, whether or not the paced
// line painted it), and with "statement" it asks the
// trade bridge for the first sub-account's statement of the trade date while
// the load runs, as a service does whose administrator must confirm it.
//   login_host HINTS_FILE [statement]
// Copied into a program directory like QorAdmin.exe; ends as QorAdmin does.
#include <windows.h>

#include <cstdio>
#include <string>

#include "ProgramParts.h"
#include "kernel/TradingKernel.h"

namespace {

FILE* g_hints = nullptr;
bool g_askStatement = false;
TradingKernel* g_kernel = nullptr;

void AskStatement() {
    if (g_kernel == nullptr || g_kernel->subAccounts.Empty()) {
        return;
    }
    const AccountNode* account = g_kernel->subAccounts[0];
    char tradeDate[BRIDGE_TRADE_DATE_SIZE] = {};
    g_kernel->Bridge().GetTradeDate(tradeDate);
    g_kernel->Bridge().QuerySettlementInfo(account->id, account->code, tradeDate, 1, 0);
}

// Every text the login dialog's hint line is given, as it is given.
void WriteHint(const std::wstring& text) {
    char utf8[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
    std::fprintf(g_hints, "%s\n", utf8);
    std::fflush(g_hints);
    // The group accounts are in: the first sub-account is known. Asked at
    // once (not from a timer, which waits for a quiet queue), so the answer
    // comes right after the main accounts', well within the load.
    if (g_askStatement && text == L"正在查询主账号...") {
        g_askStatement = false;
        AskStatement();
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || (g_hints = _wfopen(argv[1], L"w")) == nullptr) {
        return 2;
    }
    g_askStatement = argc > 2 && std::wstring(argv[2]) == L"statement";
    ProgramParts parts;
    parts.loginHints = WriteHint;
    const auto runLogin = parts.startUp.runLogin;
    parts.startUp.runLogin = [&runLogin](TradingKernel& kernel, WindowMessageSink& sink,
                                         const std::string& userRoot, std::string* password) {
        g_kernel = &kernel;
        const bool accepted = runLogin(kernel, sink, userRoot, password);
        g_kernel = nullptr;
        return accepted;
    };
    const int code = StartUp(parts.startUp);
    std::fclose(g_hints);
    return code;
}
