#pragma once
// The administrator's directory under the users' root and its small files:
// the per-trading-day files reset at login and the date of the last
// broken-connection notice.
#include <cstdint>
#include <string>

// "%s%s\\": root (ending with a backslash) and administrator identifier.
std::string UserDirectory(const std::string& userRoot, const char* identifier);

// The per-trading-day files of the directory.
constexpr const char* kOrderTimeFile = "ordrtime.tmp";
constexpr const char* kScriptOrderFile = "scriptorder.ini";

// When [General] Date of the file differs from tradeDate (yyyymmdd text), the
// file is deleted and started again with Date = tradeDate. True when reset.
bool ResetDayFile(const std::string& path, const char* tradeDate);
// Both per-trading-day files of the administrator's directory.
void ResetDayFiles(const std::string& userDirectory, const char* tradeDate);

// [Config] lndw of the user's settings file: the date (yyyymmdd) on which the
// broken-connection notice was last shown; 0 when never.
int32_t ReadLastNoticeDate(const std::string& userSettingsFile);
void WriteLastNoticeDate(const std::string& userSettingsFile, int32_t yyyymmdd);
