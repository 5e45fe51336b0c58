#pragma once
// The trade-log files of an administrator: "%s%s\\tradelog\\%i.qhl" under the
// user directory, the clean-up of old days and the free disk space.
#include <cstdint>
#include <string>

// How long a day's log is kept: files of the last 30 days stay.
constexpr int32_t kTradeLogKeepDays = 30;

// "<userDirectory>tradelog\\" and the day's file in it.
std::string TradeLogDirectory(const std::string& userDirectory);
std::string TradeLogPath(const std::string& userDirectory, int32_t tradeDate);

// True when a log named by its date should be deleted on tradeDate: its date
// plus 30 days is earlier than tradeDate.
bool TradeLogExpired(int32_t fileDate, int32_t tradeDate);

// Deletes, in the tradelog directory, every *.qhl file (not directory) whose
// name does not start with a digit or whose date has expired. Returns the
// number of files deleted.
int CleanTradeLogFiles(const std::string& userDirectory, int32_t tradeDate);

// Free megabytes for the caller on the drive that holds path (whole MiB,
// capped at INT32_MAX), and the drive letter of its full path; 0 when the
// drive cannot be asked.
struct DiskSpace {
    char drive = '?';
    int32_t freeMegabytes = 0;
};
DiskSpace FreeDiskSpace(const std::string& path);
