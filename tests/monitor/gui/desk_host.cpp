// QorAdmin's start-up with the program's own parts, but logging in through the
// trade bridge directly instead of the login dialog: after the load it writes
// down whether the program's kernel holds its order desk and places, through
// that desk, a buy at the lower limit for the first sub-account (it queues),
// then ends the program as a declined login does.
//   desk_host RESULT_FILE
// Copied into a program directory like QorAdmin.exe; needs NoConfirm in
// users\8001\qoradmin.ini so that no question box waits for an answer.
#include <windows.h>

#include <cstdio>
#include <string>

#include "ProgramParts.h"
#include "SimulatorSteering.h"
#include "kernel/OrderDesk.h"
#include "kernel/TradingKernel.h"

namespace {

// Runs after the load: what the program's kernel offers the windows.
void CheckDesk(TradingKernel& kernel, FILE* out) {
    std::fprintf(out, "desk %s\n", kernel.orderDesk != nullptr ? "yes" : "no");
    if (kernel.orderDesk == nullptr || kernel.subAccounts.Empty())
        return;
    AccountNode* account = kernel.subAccounts[0];
    const ContractRecord* chosen = nullptr;
    for (int i = 0; i < account->contractCount && chosen == nullptr; ++i) {
        const ContractRecord& contract = account->contracts[i];
        const ContractRecord* quoted = FindContract(*kernel.subAccounts[0], contract.instrument);
        if (contract.productClass != '3' && quoted != nullptr && quoted->quote.lowerLimit != 0)
            chosen = &contract;
    }
    if (chosen == nullptr)
        return;
    const int before = account->orders.Size();
    const int placed =
        kernel.orderDesk->PlaceOrder(account, chosen->instrument, '0', '0', L"跌停价", 1, '1');
    std::fprintf(out, "placed %i\n", placed);
    const bool back = PumpMessagesUntil([&] { return account->orders.Size() > before; }, 20000);
    std::fprintf(out, "order %s %s\n", back ? "back" : "missing",
                 back ? account->orders[account->orders.Size() - 1].instrument : "");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    FILE* out = nullptr;
    if (argc < 2 || (out = _wfopen(argv[1], L"w")) == nullptr)
        return 2;
    ProgramParts parts;
    parts.startUp.runLogin = [out](TradingKernel& kernel, WindowMessageSink&,
                                   const std::string& userRoot, std::string*) {
        std::fprintf(out, "before login %s\n", kernel.orderDesk != nullptr ? "yes" : "no");
        if (kernel.Bridge().TradeInitialize(
                kernel.window, kBridgeEventMessage, 0, 0, "", "8001", "123456", "", "", "",
                (userRoot + "qoradmin-user.ini").c_str(), "1.4A", 1) != 0) {
            std::fprintf(out, "login refused\n");
            return false;
        }
        if (!PumpMessagesUntil([&] { return kernel.loaded == 1; }, 60000)) {
            std::fprintf(out, "no load\n");
            return false;
        }
        CheckDesk(kernel, out);
        std::fflush(out);
        return false;  // the program ends here; the desk is torn down with it
    };
    const int code = StartUp(parts.startUp);
    std::fprintf(out, "exit %i\n", code);
    std::fclose(out);
    return code;
}
