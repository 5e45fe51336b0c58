// The kernel's trade-log operations: opening the day's log, cleaning old days
// and the records written at login and at the end of the initial load.
#include <windows.h>

#include "kernel/GbkWide.h"
#include "kernel/TradeLogFiles.h"
#include "kernel/TradingKernel.h"
#include "kernel/UserFiles.h"

bool TradingKernel::OpenTradeLog(const char* identifier, int32_t tradeDate) {
    // Any log still open is closed first, so reopening for another day does not overwrite a live
    // handle.
    CloseTradeLog();
    const std::string userDirectory = ::UserDirectory(env_.userRoot, identifier);
    // The user directory is created before the log directory inside it; the results are ignored
    // when they already exist.
    CreateDirectoryA(userDirectory.c_str(), nullptr);
    CreateDirectoryA(TradeLogDirectory(userDirectory).c_str(), nullptr);
    const std::string path = TradeLogPath(userDirectory, tradeDate);
    TallyLogHandle handle = nullptr;
    // A missing Open entry point is treated like an open error, and its message is looked up the
    // same way.
    const int error = TallyLog().Open != nullptr
                          ? TallyLog().Open(path.c_str(), TALLYLOG_MODE_FLUSHED, &handle)
                          : TALLYLOG_E_OPEN;
    // A success code with a null handle also fails; tradeLog is then left as CloseTradeLog left
    // it.
    if (error != TALLYLOG_OK || handle == nullptr) {
        const char* reason = TallyLog().GetErrorMsg != nullptr ? TallyLog().GetErrorMsg(error) : "";
        const std::wstring text =
            L"无法创建日志，" + WideFromGbk(reason) + L"。\n\n" + WideFromGbk(path.c_str());
        env_.sink->ShowMessage(text.c_str(), BoxKind::Error, false);
        return false;
    }
    tradeLog = handle;
    return true;
}

void TradingKernel::CleanTradeLogs(int32_t tradeDate) {
    CleanTradeLogFiles(UserDirectory(), tradeDate);
}

void TradingKernel::WriteDiskRecord() {
    // An empty user root measures the free space of the current directory's drive.
    const DiskSpace space = FreeDiskSpace(env_.userRoot.empty() ? "." : env_.userRoot);
    TradeLog().DiskSpace(space.drive, space.freeMegabytes);
}

void TradingKernel::WriteSettingsRecord() {
    TradeLog().Settings(settings_);
}
