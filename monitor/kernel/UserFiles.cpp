/*
 * Builds an administrator's directory path and keeps its small ini files through the platform's
 * profile calls. A per-trading-day file is emptied and re-dated when its [General] Date is not the
 * trading date, and the last notice date is a plain integer key.
 */
#include "kernel/UserFiles.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

std::string UserDirectory(const std::string& userRoot, const char* identifier) {
    return userRoot + (identifier != nullptr ? identifier : "") + "\\";
}

// A missing file reads as an empty Date, so it differs from any non-empty tradeDate and is created
// holding only the new Date.
bool ResetDayFile(const std::string& path, const char* tradeDate) {
    char date[16] = {};
    GetPrivateProfileStringA("General", "Date", "", date, sizeof date, path.c_str());
    if (std::strcmp(date, tradeDate) == 0) {
        return false;
    }
    DeleteFileA(path.c_str());
    WritePrivateProfileStringA("General", "Date", tradeDate, path.c_str());
    return true;
}

void ResetDayFiles(const std::string& userDirectory, const char* tradeDate) {
    ResetDayFile(userDirectory + kOrderTimeFile, tradeDate);
    ResetDayFile(userDirectory + kScriptOrderFile, tradeDate);
}

int32_t ReadLastNoticeDate(const std::string& userSettingsFile) {
    return static_cast<int32_t>(
        GetPrivateProfileIntA("Config", "lndw", 0, userSettingsFile.c_str()));
}

void WriteLastNoticeDate(const std::string& userSettingsFile, int32_t yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(yyyymmdd));
    WritePrivateProfileStringA("Config", "lndw", text, userSettingsFile.c_str());
}
