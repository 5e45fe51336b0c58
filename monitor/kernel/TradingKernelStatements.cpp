// The kernel's settlement statement operations: the request (answered from the
// cache when it can be), the delivery to whoever waits for the statement, and
// the cache of daily statements.
#include <windows.h>

#include <cstring>

#include "kernel/GbkWide.h"
#include "kernel/StatementCache.h"
#include "kernel/StatementDate.h"
#include "kernel/TradingKernel.h"

namespace {

// "查询结算单失败，系统内存不足。"
constexpr const char* kStatementNoMemory =
    "\xb2\xe9\xd1\xaf\xbd\xe1\xcb\xe3\xb5\xa5\xca\xa7\xb0\xdc\xa3\xac\xcf\xb5\xcd\xb3\xc4\xda\xb4"
    "\xe6\xb2\xbb\xd7\xe3\xa1\xa3";

// Only a date made of digits names a cache file; anything else could lead the
// path out of the cache directory.
bool IsDateText(const char* text) {
    // A null or empty text is refused, so a daily request without a date skips the cache and goes
    // to the bridge.
    if (text == nullptr || text[0] == '\0') {
        return false;
    }
    // Digits only and at most eight characters: "12345678" passes, "1234567a" fails at the letter
    // and "123456789" fails on length.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return std::strlen(text) <= 8;
}

// CREATE_ALWAYS replaces any earlier file; on a failed or short write the partial file is deleted,
// so a half-written statement is never delivered.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // An empty statement counts as written without calling WriteFile, which leaves an empty file.
    const bool ok =
        bytes.empty() ||
        (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    CloseHandle(file);
    if (!ok) {
        DeleteFileA(path.c_str());
    }
    return ok;
}

}  // namespace

// programDirectory ends with a backslash, so the file sits directly in the program directory, one
// per administrator identifier.
std::string TradingKernel::StatementTempPath() const {
    return env_.programDirectory + InvestorId() + "settle.tmp";
}

// The cache is tried first, only for a daily request whose date is all digits. A cached statement
// is copied into the temp file and delivered with fromCache set, so it is not stored again. Any
// miss or write failure falls through to the bridge.
int TradingKernel::QuerySettlement(const char* text, int kind) {
    if (selectedAccount == nullptr) {
        return -1;
    }
    const int accountId = selectedAccount->id;
    if (kind == kStatementDaily && IsDateText(text)) {
        std::string statement;
        const std::string cached = StatementCachePath(UserDirectory(), accountId, text);
        if (ReadStatementCache(cached, &statement) == CacheRefusal::None) {
            const std::string temp = StatementTempPath();
            if (WriteWholeFile(temp, statement)) {
                DeliverStatement(false, accountId, temp.c_str(), true);
                return 0;
            }
        }
    }
    if (Bridge().QuerySettlementInfo == nullptr) {
        return BRIDGE_ERR_UNSUPPORTED;
    }
    // The account code may fill its whole field without a terminator, so it is copied into a
    // buffer one byte longer whose last byte stays zero.
    char code[sizeof selectedAccount->code + 1] = {};
    std::memcpy(code, selectedAccount->code, sizeof selectedAccount->code);
    return Bridge().QuerySettlementInfo(accountId, code, text != nullptr ? text : "", kind, 0);
}

// While the initial load runs (loaded still 0), results go to the windows as notifications. After
// the load they go to the open settlement dialog, and failures go to an error box when no dialog
// is open.
void TradingKernel::DeliverStatement(bool failed, int accountId, const char* text, bool fromCache) {
    const bool loading = loaded == 0;
    // A null text counts as failure even when failed is false, and the out-of-memory message is
    // shown in its place.
    if (failed || text == nullptr) {
        const char* message = text != nullptr ? text : kStatementNoMemory;
        if (loading) {
            env_.sink->SendNotify(kNotifyProgress, 0, reinterpret_cast<intptr_t>(message));
        } else if (statementReceiver_ != nullptr) {
            statementReceiver_->ShowStatementFailure(message);
        } else {
            env_.sink->ShowMessage(WideFromGbk(message).c_str(), BoxKind::ErrorTopmost, false);
        }
        return;
    }
    // Only statements that came from the bridge are cached; one already read from the cache is not
    // written back.
    if (!fromCache) {
        StoreStatement(accountId, text);
    }
    if (loading) {
        env_.sink->SendNotify(kNotifyStatement, 0, reinterpret_cast<intptr_t>(text));
    } else if (statementReceiver_ != nullptr) {
        statementReceiver_->ShowStatementFile(text);
    }
    // The file is deleted as soon as the receiver returns, even when nobody was shown it, so the
    // path is valid only during that call.
    DeleteFileA(text);
}

// The statement's date comes from its text, read with the bridge's trade-system short name (0 when
// the bridge lacks that function). The file is cached under that date, and 0 is returned when
// reading, dating or writing fails.
int32_t TradingKernel::StoreStatement(int accountId, const char* path) {
    std::string text;
    if (path == nullptr || !ReadFileBytes(path, &text)) {
        return 0;
    }
    const int tradeSystemType = Bridge().GetShortNameOfTradeSystem != nullptr
                                    ? Bridge().GetShortNameOfTradeSystem(nullptr)
                                    : 0;
    const int32_t date = StatementDate(text, tradeSystemType);
    if (date == 0) {
        return 0;
    }
    const std::string userDirectory = UserDirectory();
    // Parent first, then the cache directory; the results are ignored, and a real failure shows up
    // as WriteStatementCache failing.
    CreateDirectoryA(userDirectory.c_str(), nullptr);
    CreateDirectoryA(StatementCacheDirectory(userDirectory).c_str(), nullptr);
    const std::string cached = StatementCachePath(userDirectory, accountId, std::to_string(date));
    return WriteStatementCache(cached, text) ? date : 0;
}

void TradingKernel::OnSettlementEvent(int channel, LPARAM data) {
    // With no event record the request is delivered as a failure carrying the out-of-memory
    // message.
    if (data == 0) {
        DeliverStatement(true, 0, nullptr, false);
        return;
    }
    const SettlementEvent& event = *reinterpret_cast<const SettlementEvent*>(data);
    // The text field need not be terminated within its 32 bytes.
    char text[sizeof event.text + 1] = {};
    std::memcpy(text, event.text, sizeof event.text);
    // A nonzero channel marks failure, and the text is then passed on as the message rather than
    // as a file path.
    DeliverStatement(channel != 0, event.accountId, text, false);
}
