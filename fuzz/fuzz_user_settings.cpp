// The administrator's settings files and the program directory's param.ini of
// any bytes. The input is a byte choosing the trade system type, then the
// user's qoradmin.ini, the program directory's qoradmin.ini and param.ini,
// separated by NUL bytes; the platform's profile reading is modelled. Every
// setting is the user file's value over the program file's over the built-in
// default, flags 0 or 1, the hedge flag one of '1' '2' '3', the sound paths
// ended inside their arrays, and the trading periods, refresh interval, market
// hours and trading codes taken as their format says whatever numbers the
// file holds. The user's column widths and orders fit their lists.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "FuzzInput.h"
#include "ModelSettingsFiles.h"
#include "kernel/KernelSettingsFile.h"
#include "kernel/ParamValues.h"
#include "kernel/SettingsFiles.h"
#include "kernel/SoundTable.h"
#include "kernel/TradingPeriods.h"
#include "shell/list/ColumnLayout.h"

namespace {

using fuzzsupport::Expect;
using fuzzsupport::IniModel;

// This name and the next are passed to SettingsFiles in the checks and also key the modelled files
// in LLVMFuzzerTestOneInput, so the loaders' reads of the user and program files reach the two
// IniModels built from the input.
const char kUserFile[] = "U\\8001\\qoradmin.ini";
const char kProgramFile[] = ".\\qoradmin.ini";

// The settings as the settings' table lists them: key, default, flag.
struct Setting {
    // The key is read from the "param" section of both files.
    const char* key;
    // A pointer to member, so one loop can compare every row against its field of KernelSettings.
    int32_t KernelSettings::*member;
    int32_t fallback;
    // When set, any nonzero layered value is expected as 1; for example OnTop=7 must load as 1,
    // while TimeOutE=-3 must stay -3.
    bool flag;
};

const Setting kSettings[] = {
    {"OnTop", &KernelSettings::onTop, 0, true},
    {"HighlightQuote", &KernelSettings::highlightQuote, 1, true},
    {"QuoteFromTarn", &KernelSettings::quoteFromTarn, 0, true},
    {"DefaultPrice", &KernelSettings::defaultPrice, 0, false},
    {"NoConfirm", &KernelSettings::noConfirm, 0, true},
    {"DirectCancelOrder", &KernelSettings::directCancelOrder, 1, true},
    {"DirectModifyOrder", &KernelSettings::directModifyOrder, 0, true},
    {"ResetToNow", &KernelSettings::resetToNow, 1, true},
    {"ResetVolume", &KernelSettings::resetVolume, 1, true},
    {"ResetToOpen", &KernelSettings::resetToOpen, 1, true},
    {"ShowBSOnClick", &KernelSettings::showBSOnClick, 1, true},
    {"DblclkToOrder", &KernelSettings::dblclkToOrder, 0, true},
    {"AutoCancel", &KernelSettings::autoCancel, 0, true},
    {"ReInputOrderM", &KernelSettings::reInputOrderM, 1, true},
    {"TimeOutM", &KernelSettings::timeOutM, 0, false},
    {"MaxReInputOffsetM", &KernelSettings::maxReInputOffsetM, 0, false},
    {"PriceOffsetM", &KernelSettings::priceOffsetM, 0, false},
    {"ReInputOrderE", &KernelSettings::reInputOrderE, 1, true},
    {"TimeOutE", &KernelSettings::timeOutE, 5, false},
    {"MaxReInputOffsetE", &KernelSettings::maxReInputOffsetE, 0, false},
    {"PriceOffsetE", &KernelSettings::priceOffsetE, 0, false},
    {"ExpressPrice", &KernelSettings::expressPrice, 0, false},
    {"ActionOnLimit", &KernelSettings::actionOnLimit, 1, true},
    {"MaxVolumePerOrder", &KernelSettings::maxVolumePerOrder, 0, false},
    {"MaxOrderPriceOffset", &KernelSettings::maxOrderPriceOffset, 0, false},
    {"MaxOrderBSOffset", &KernelSettings::maxOrderBSOffset, 0, false},
    {"NoForceCloseNotify", &KernelSettings::noForceCloseNotify, 0, true},
    {"NoForceCloseAllNotify", &KernelSettings::noForceCloseAllNotify, 0, true},
};

// Kept only for the trade log's settings record: the value or its flag.
const Setting kLogged[] = {
    {"AvoidSelfTrading", &KernelSettings::avoidSelfTrading, 1, false},
    {"Autopending", &KernelSettings::autopending, 1, false},
    {"PendingNotify", &KernelSettings::pendingNotify, 1, false},
    {"ReInputOrderL", &KernelSettings::reInputOrderL, 1, false},
    {"ReInputOrderP", &KernelSettings::reInputOrderP, 1, false},
    {"TimeOutL", &KernelSettings::timeOutL, 5, false},
    {"TimeOutP", &KernelSettings::timeOutP, 5, false},
    {"MaxReInputOffsetL", &KernelSettings::maxReInputOffsetL, 0, false},
    {"MaxReInputOffsetP", &KernelSettings::maxReInputOffsetP, 0, false},
    {"PriceOffsetL", &KernelSettings::priceOffsetL, 0, false},
    {"PriceOffsetP", &KernelSettings::priceOffsetP, 0, false},
    {"StopLPrice", &KernelSettings::stopLPrice, 0, false},
    {"StopPPrice", &KernelSettings::stopPPrice, 0, false},
    {"StopExpiredDefault", &KernelSettings::stopExpiredDefault, 1, false},
    {"StopTriggerMethodL", &KernelSettings::stopTriggerMethodL, 0, false},
    {"StopTriggerMethodP", &KernelSettings::stopTriggerMethodP, 1, false},
    {"StopTriggerL", &KernelSettings::stopTriggerL, 2, false},
    {"StopTriggerP", &KernelSettings::stopTriggerP, 1, false},
};

// User file over program file over the default.
int32_t Layered(const IniModel& user, const IniModel& program, const char* section, const char* key,
                int fallback) {
    // The program file's value, or the default, becomes the fallback for the user file, so a key
    // present in the user file always wins: program OnTop=5 with no user key gives 5, and a user
    // OnTop=0 then gives 0.
    const unsigned installed = program.Int(section, key, fallback);
    return static_cast<int32_t>(user.Int(section, key, static_cast<int>(installed)));
}

void CheckKernelSettings(const IniModel& user, const IniModel& program, int systemType) {
    // The loader reads through the modelled files, so ModelFiles must already hold the user and
    // program models before this runs.
    const KernelSettings s = LoadKernelSettings(SettingsFiles(kUserFile, kProgramFile), systemType);
    for (const Setting& k : kSettings) {
        const int32_t raw = Layered(user, program, "param", k.key, k.fallback);
        Expect(s.*k.member == (k.flag ? (raw != 0 ? 1 : 0) : raw), k.key);
    }
    for (const Setting& k : kLogged) {
        const int32_t raw = Layered(user, program, "param", k.key, k.fallback);
        // For system types 2 and 3 these two keys must load as 0 whatever the files say; the other
        // logged keys may be stored either raw or collapsed to 0 or 1.
        const bool forcedOff = systemType > 1 && (std::strcmp(k.key, "Autopending") == 0 ||
                                                  std::strcmp(k.key, "PendingNotify") == 0);
        if (forcedOff) {
            Expect(s.*k.member == 0, "Autopending or PendingNotify not off for this system");
        } else {
            Expect(s.*k.member == raw || s.*k.member == (raw != 0 ? 1 : 0), k.key);
        }
    }
    // The default is the character code of '1', and a value is kept only when it equals the code
    // of '1', '2' or '3'; so Hedgec=50 gives '2', while Hedgec=2 or Hedgec=4 gives '1'.
    const int32_t hedge = Layered(user, program, "param", "Hedgec", '1');
    const char expected =
        hedge == '1' || hedge == '2' || hedge == '3' ? static_cast<char>(hedge) : '1';
    Expect(s.hedgec == expected, "Hedgec");
}

// Expected paths for the first ten sounds when the user file has no sN key; a sound past the tenth
// defaults to the empty path.
const char* const kDefaultSounds[10] = {
    "sound\\\xcf\xc2\xb5\xa5\xb3\xc9\xb9\xa6.wav",
    "sound\\\xcf\xc2\xb5\xa5\xca\xa7\xb0\xdc.wav",
    "sound\\\xb3\xb7\xb5\xa5\xb3\xc9\xb9\xa6.wav",
    "sound\\\xb3\xb7\xb5\xa5\xca\xa7\xb0\xdc.wav",
    "sound\\\xb3\xc9\xbd\xbb.wav",
    "sound\\\xbf\xaa\xc5\xcc.wav",
    "sound\\\xca\xd5\xc5\xcc.wav",
    "sound\\\xd6\xb9\xcb\xf0\xb4\xa5\xb7\xa2.wav",
    "sound\\\xd6\xb9\xd3\xaf\xb4\xa5\xb7\xa2.wav",
    "sound\\\xcc\xf5\xbc\xfe\xb5\xa5\xb4\xa5\xb7\xa2.wav",
};

void CheckSounds(const IniModel& user, const IniModel& program) {
    SoundTable table;
    // Filling every path with 'x' first means a path the loader leaves unwritten has no NUL and
    // fails the check below.
    std::memset(table.paths, 'x', sizeof table.paths);
    LoadSoundTable(SettingsFiles(kUserFile, kProgramFile), &table);
    Expect(table.enabled == Layered(user, program, "Sound", "Enabled", 0), "Sound Enabled");
    for (int i = 0; i < kSoundCount; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "s%d", i + 1);
        Expect(std::memchr(table.paths[i], '\0', kSoundPathSize) != nullptr,
               "sound path not ended in its array");
        // Only the user file is consulted for sound paths, not the program file.
        const std::string* value = user.Find("Sound", key);
        std::string expected =
            value != nullptr ? *value : std::string(i < 10 ? kDefaultSounds[i] : "");
        // The expected text is cut to what fits the array with its NUL, then at any NUL inside the
        // value, since the loaded path is compared as a C string.
        expected = expected.substr(0, kSoundPathSize - 1);
        expected = expected.substr(0, expected.find('\0'));
        Expect(expected == table.paths[i], "sound path");
    }
    for (int i = 0; i < kAlarmCount; ++i) {
        char key[8];
        std::snprintf(key, sizeof key, "t%d", i + 1);
        // Alarm times likewise come only from the user file, defaulting to 0.
        Expect(table.alarms[i] == static_cast<int32_t>(user.Int("Sound", key, 0)), "alarm time");
    }
}

void CheckParam(const IniModel& param) {
    const int seconds = static_cast<int>(param.Int("Param", "QueryInterval", 1));
    const uint32_t ms = QueryIntervalMs(seconds);
    // A count under 1 is taken as one second, and the product saturates: 5 gives 5000 ms, 0 or -2
    // gives 1000, and 5000000 gives 0xFFFFFFFF.
    const uint64_t wanted = seconds < 1 ? 1000 : static_cast<uint64_t>(seconds) * 1000;
    Expect(ms == (wanted > 0xFFFFFFFFu ? 0xFFFFFFFFu : wanted), "query interval");

    MarketHours hours;
    hours.open = static_cast<int32_t>(param.Int("Time", "Open", 850));
    hours.close = static_cast<int32_t>(param.Int("Time", "Close", 1530));
    const int32_t clocks[] = {0, 85959, 90000, 153000, 235959, 240000, INT32_MIN, INT32_MAX};
    for (int32_t clock : clocks) {
        // Open and close are hhmm and the clock is hhmmss, so both are scaled by 100 in 64 bits to
        // avoid overflow; with 850 and 1530, the window is 85000 < clock <= 153000, so 85959,
        // 90000 and 153000 are inside and 0 and 235959 are not.
        const bool inside = static_cast<int64_t>(hours.open) * 100 < clock &&
                            clock <= static_cast<int64_t>(hours.close) * 100;
        Expect(ReconnectRefreshes(hours, clock) == inside, "market hours");
    }

    for (int e = 1; e <= kClockExchanges; ++e) {
        char key[16];
        std::snprintf(key, sizeof key, "Exchange%d", e);
        char text[256];
        param.Text("Time", key, "", text, sizeof text);
        ExchangePeriods periods;
        // The 0x55 fill is positive and not a multiple of 100, so any period ParsePeriods leaves
        // unwritten fails the hhmm00 check.
        std::memset(periods, 0x55, sizeof periods);
        ParsePeriods(text, periods);
        for (int i = 0; i < kPeriodsPerExchange; ++i) {
            for (int j = 0; j < 2; ++j) {
                // Every bound must be nonnegative and end in 00 whatever numbers the text holds.
                Expect(periods[i][j] >= 0 && periods[i][j] % 100 == 0, "a period is not hhmm00");
            }
        }
        for (int32_t clock : clocks) {
            const int index = FindPeriod(periods, clock);
            // A negative index means no period; otherwise the clock must lie in that period's
            // half-open range, start included and end excluded.
            Expect(index < 0 || (periods[index][0] <= clock && clock < periods[index][1]),
                   "a clock outside the period found");
            // Called only so that it runs on every table and clock; its result is not checked.
            PeriodEndsSoon(periods, clock);
        }
    }

    char text[64];
    // For example "7,8" gives '7', '8', '0', while "78" gives '7', '2', '0' because the second
    // code's position is past the end.
    param.Text("Param", "Trading", "4,2,0", text, sizeof text);
    char codes[3] = {};
    ParseTradingCodes(text, codes);
    const char* defaults = "420";
    const size_t length = std::strlen(text);
    for (int i = 0; i < 3; ++i) {
        // Code i is the byte at 2i when the text gives it (with its commas).
        bool given = length > static_cast<size_t>(2 * i);
        // Every earlier code must be followed by a comma at its odd position; one missing comma
        // sends this and all later codes to their defaults.
        for (int j = 0; j < i && given; ++j) {
            given = text[2 * j + 1] == ',';
        }
        Expect(codes[i] == (given ? text[2 * i] : defaults[i]), "trading code");
    }
}

const ColumnLayoutKey* const kLists[] = {
    &kSubAccountColumns,
    &kMainAccountColumns,
    &kOrderColumns,
    &kPositionColumns,
    &kQuoteColumns,
    &kRiskRecordColumns,
    &kOperationColumns,
    &kTradeDetailOrderColumns,
    &kTradeDetailTradeColumns,
    &kTradeDetailPositionColumns,
};

void CheckColumns(const IniModel& user) {
    for (const ColumnLayoutKey* list : kLists) {
        char widths[1024];
        // The widths are given as the user value with an empty skin value, and only their count is
        // checked.
        user.Text(UserWidthSection(0, 0).c_str(), list->widthKey, "", widths, sizeof widths);
        Expect(ResolveColumnWidths(*list, "", widths).size() == static_cast<size_t>(list->columns),
               "column widths count");
        char order[1024];
        user.Text("ColPos", list->orderKey, "", order, sizeof order);
        const std::vector<int> columns = ResolveColumnOrder(*list, order);
        Expect(columns.size() == static_cast<size_t>(list->columns), "column order count");
        // With exactly as many entries as columns, each index in range and none seen twice, the
        // order is a permutation of 0 to columns-1.
        std::vector<bool> seen(columns.size(), false);
        for (int column : columns) {
            Expect(column >= 0 && column < list->columns && !seen[static_cast<size_t>(column)],
                   "column order is not a permutation");
            seen[static_cast<size_t>(column)] = true;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::FuzzInput input(data, size);
    // The system type is 0 to 3; the three files follow, each ended by a NUL byte.
    const int systemType = input.Byte() % 4;
    const IniModel user(input.Until('\0'));
    const IniModel program(input.Until('\0'));
    const IniModel param(input.Until('\0'));
    auto& files = fuzzsupport::ModelFiles();
    // Clearing drops the previous input's files; param is not placed in the map but checked
    // through the parsing calls directly.
    files.clear();
    files[kUserFile] = user;
    files[kProgramFile] = program;

    // The map must be filled before these checks, since the loaders read the settings files
    // through it.
    CheckKernelSettings(user, program, systemType);
    CheckSounds(user, program);
    CheckParam(param);
    CheckColumns(user);
    return 0;
}
