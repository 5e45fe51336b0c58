/*
 * Builds the trade-log paths under a user directory, removes logs past the keep period and
 * measures free disk space. CleanTradeLogFiles walks the *.qhl files and passes each name's
 * leading date to TradeLogExpired, which adds kTradeLogKeepDays through AddDays. FreeDiskSpace
 * first resolves the path to a full one, so that its first character gives the drive.
 */
#include "kernel/TradeLogFiles.h"

#include <windows.h>

#include <cstdio>

#include "kernel/CalendarDays.h"

std::string TradeLogDirectory(const std::string& userDirectory) {
    return userDirectory + "tradelog\\";
}

std::string TradeLogPath(const std::string& userDirectory, int32_t tradeDate) {
    char name[32];
    // 32 bytes hold any 32-bit value with its sign plus the ".qhl" suffix.
    std::snprintf(name, sizeof name, "%i.qhl", static_cast<int>(tradeDate));
    return TradeLogDirectory(userDirectory) + name;
}

bool TradeLogExpired(int32_t fileDate, int32_t tradeDate) {
    // The comparison is strict, so a file whose date plus the keep days equals tradeDate is kept.
    return AddDays(fileDate, kTradeLogKeepDays) < tradeDate;
}

namespace {

// The leading decimal digits of a file name (at most nine, so it fits).
int32_t LeadingNumber(const char* name) {
    int32_t value = 0;
    // At most nine digits keep the value below 10^9, so it cannot overflow int32_t. The scan stops
    // at the first non-digit, such as the '.' before "qhl".
    for (int i = 0; i < 9 && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

}  // namespace

int CleanTradeLogFiles(const std::string& userDirectory, int32_t tradeDate) {
    const std::string directory = TradeLogDirectory(userDirectory);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "*.qhl").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int deleted = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        const char* name = found.cFileName;
        // A name without a leading digit has no date and is deleted outright; "abc.qhl" goes, for
        // example.
        const bool dated = name[0] >= '0' && name[0] <= '9';
        if (!dated || TradeLogExpired(LeadingNumber(name), tradeDate)) {
            // Only successful deletes are counted; a file that cannot be deleted is skipped
            // silently.
            if (DeleteFileA((directory + name).c_str())) {
                ++deleted;
            }
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return deleted;
}

DiskSpace FreeDiskSpace(const std::string& path) {
    DiskSpace space;
    char full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    // 0 means failure, and a value at or above MAX_PATH is the size that would have been needed;
    // both leave the default '?' drive and 0 MB.
    if (length == 0 || length >= MAX_PATH) {
        return space;
    }
    space.drive = full[0];
    constexpr ULONGLONG kMegabyte = 1024 * 1024;
    ULARGE_INTEGER available = {};
    if (GetDiskFreeSpaceExA(full, &available, nullptr, nullptr)) {
        const ULONGLONG megabytes = available.QuadPart / kMegabyte;
        // Clamped, so only more than about 2 PiB free would report INT32_MAX megabytes.
        space.freeMegabytes = megabytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(megabytes);
        return space;
    }
    // The older computation from the clusters of the drive's root.
    const char root[4] = {full[0], ':', '\\', '\0'};
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    // Reached only when GetDiskFreeSpaceExA fails. The first factor is widened to 64 bits, so the
    // whole product is computed without DWORD overflow.
    if (GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        const ULONGLONG megabytes =
            static_cast<ULONGLONG>(freeClusters) * sectorsPerCluster * bytesPerSector / kMegabyte;
        space.freeMegabytes = megabytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(megabytes);
    }
    return space;
}
