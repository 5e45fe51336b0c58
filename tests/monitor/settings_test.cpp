// User settings: the administrator's file over the program directory's file
// over the built-in default; the sound table; param.ini.
#include <gtest/gtest.h>

#include <string>

#include "KernelTestSupport.h"
#include "kernel/KernelSettingsFile.h"
#include "kernel/ParamFile.h"
#include "kernel/SettingsFiles.h"
#include "kernel/SoundTable.h"
#include "kernel/TradingKernel.h"

namespace {

// One layered setting: its text in each file, the member it lands in, and the value expected after
// loading.
struct SettingCase {
    const char* key;
    const char* program;  // null: not in the program directory's file
    const char* user;     // null: not in the user's file
    int32_t KernelSettings::*member;
    int32_t expected;
};

// Cases with neither file show the built-in default, and with both files the user's value wins
// (ResetToNow 0 then 1 gives 1). Flags are stored as 1 for any non-zero text (OnTop 5 and
// QuoteFromTarn 2 give 1), while numbers such as TimeOutM keep their value.
const SettingCase kSettingCases[] = {
    {"NoConfirm", nullptr, nullptr, &KernelSettings::noConfirm, 0},
    {"HighlightQuote", nullptr, nullptr, &KernelSettings::highlightQuote, 1},
    {"TimeOutE", nullptr, nullptr, &KernelSettings::timeOutE, 5},
    {"StopTriggerL", nullptr, nullptr, &KernelSettings::stopTriggerL, 2},
    {"StopTriggerMethodP", nullptr, nullptr, &KernelSettings::stopTriggerMethodP, 1},
    {"DirectCancelOrder", "0", nullptr, &KernelSettings::directCancelOrder, 0},
    {"DefaultPrice", "3", nullptr, &KernelSettings::defaultPrice, 3},
    {"ResetToNow", "0", "1", &KernelSettings::resetToNow, 1},
    {"TimeOutM", "4", "7", &KernelSettings::timeOutM, 7},
    {"MaxVolumePerOrder", nullptr, "50", &KernelSettings::maxVolumePerOrder, 50},
    {"OnTop", nullptr, "5", &KernelSettings::onTop, 1},  // flags: non-zero is 1
    {"QuoteFromTarn", "2", nullptr, &KernelSettings::quoteFromTarn, 1},
    {"ActionOnLimit", "1", "0", &KernelSettings::actionOnLimit, 0},
    {"PriceOffsetP", "2", "0", &KernelSettings::priceOffsetP, 0},
    {"AvoidSelfTrading", "0", nullptr, &KernelSettings::avoidSelfTrading, 0},
    {"StopLPrice", nullptr, "3", &KernelSettings::stopLPrice, 3},
};

// Builds INI text with a section header line. The lines passed in must carry their own CRLF
// endings.
std::string IniOf(const char* section, const std::string& lines) {
    return std::string("[") + section + "]\r\n" + lines;
}

}  // namespace

// Every program value goes to program.ini and every user value to user.ini under [param]. The
// files are loaded for trade system type 0 and each member is checked. SettingsFiles takes the
// user file first.
TEST(KernelSettings, UserFileOverProgramFileOverBuiltIn) {
    ScratchDir dir;
    std::string program;
    std::string user;
    for (const SettingCase& c : kSettingCases) {
        if (c.program != nullptr) {
            program += std::string(c.key) + "=" + c.program + "\r\n";
        }
        if (c.user != nullptr) {
            user += std::string(c.key) + "=" + c.user + "\r\n";
        }
    }
    WriteTextFile(dir.File("program.ini"), IniOf("param", program));
    WriteTextFile(dir.File("user.ini"), IniOf("param", user));
    const KernelSettings settings =
        LoadKernelSettings(SettingsFiles(dir.File("user.ini"), dir.File("program.ini")), 0);
    for (const SettingCase& c : kSettingCases) {
        EXPECT_EQ(c.expected, settings.*c.member) << c.key;
    }
}

// Hedgec is read as a character code: 49, 50 and 51 give '1', '2' and '3'. Any other number,
// including 0, 3, 48 and 52, and an absent key give '1'.
TEST(KernelSettings, HedgeCodeOutsideOneToThreeIsSpeculation) {
    struct Case {
        const char* value;
        char hedge;
    };
    const Case cases[] = {{nullptr, '1'}, {"49", '1'}, {"50", '2'}, {"51", '3'},
                          {"52", '1'},    {"48", '1'}, {"0", '1'},  {"3", '1'}};
    for (const Case& c : cases) {
        // Each case gets a fresh directory, so the absent case has neither file.
        ScratchDir dir;
        if (c.value != nullptr) {
            WriteTextFile(dir.File("user.ini"), IniOf("param", std::string("Hedgec=") + c.value));
        }
        const KernelSettings settings =
            LoadKernelSettings(SettingsFiles(dir.File("user.ini"), dir.File("program.ini")), 0);
        EXPECT_EQ(c.hedge, settings.hedgec) << (c.value != nullptr ? c.value : "absent");
    }
}

// A window changes one setting by its key, as the file would give it.
TEST(KernelSettings, SetByKeyAsTheFileGivesIt) {
    struct Case {
        const char* key;
        int32_t value;
        int32_t KernelSettings::*member;
        int32_t expected;
    };
    // A flag such as NoConfirm is stored as 1 for any non-zero value. Other settings keep the
    // value as given.
    const Case cases[] = {
        {"NoConfirm", 1, &KernelSettings::noConfirm, 1},
        {"NoConfirm", 7, &KernelSettings::noConfirm, 1},  // a flag: any non-zero is 1
        {"DefaultPrice", 2, &KernelSettings::defaultPrice, 2},
        {"LastPriceCentered", 1, &KernelSettings::lastPriceCentered, 1},
        {"TimeOutE", 12, &KernelSettings::timeOutE, 12},
    };
    for (const Case& c : cases) {
        KernelSettings settings;
        EXPECT_TRUE(SetKernelSetting(settings, c.key, c.value)) << c.key;
        EXPECT_EQ(c.expected, settings.*c.member) << c.key;
    }
    // An unknown key, or a known key in other letter case, returns false and leaves the settings
    // untouched.
    KernelSettings settings;
    EXPECT_FALSE(SetKernelSetting(settings, "NoSuchKey", 1));
    EXPECT_FALSE(SetKernelSetting(settings, "noconfirm", 1));  // keys are spelled as stored
    EXPECT_EQ(0, settings.noConfirm);
}

// The user file turns both options on. Types 0 and 1 keep them, and types 2 and 7 force them to 0.
TEST(KernelSettings, PendingOptionsOffForTradeSystemsAboveOne) {
    ScratchDir dir;
    WriteTextFile(dir.File("user.ini"), IniOf("param", "Autopending=1\r\nPendingNotify=1\r\n"));
    const SettingsFiles files(dir.File("user.ini"), dir.File("program.ini"));
    for (int type : {0, 1, 2, 7}) {
        const KernelSettings settings = LoadKernelSettings(files, type);
        const int32_t expected = type > 1 ? 0 : 1;
        EXPECT_EQ(expected, settings.autopending) << type;
        EXPECT_EQ(expected, settings.pendingNotify) << type;
    }
}

// The key sN maps to paths[N-1] and tN to alarms[N-1], read from the user file only. The program
// file's s1 and t2 are ignored, so paths[0] keeps its built-in name. Slots 0, 4 and 9 have
// built-in paths under sound\, and slot 11 has none.
TEST(SoundTable, PathsAndAlarmsFromTheUserFileAlone) {
    ScratchDir dir;
    WriteTextFile(dir.File("program.ini"),
                  IniOf("Sound", "Enabled=1\r\ns1=program.wav\r\nt2=100000\r\n"));
    WriteTextFile(dir.File("user.ini"),
                  IniOf("Sound", "s2=user.wav\r\ns11=alarm.wav\r\nt1=93000\r\n"));
    SoundTable table;
    LoadSoundTable(SettingsFiles(dir.File("user.ini"), dir.File("program.ini")), &table);
    EXPECT_EQ(1, table.enabled);  // Enabled falls back to the program file
    EXPECT_STREQ("sound\\\xcf\xc2\xb5\xa5\xb3\xc9\xb9\xa6.wav", table.paths[0]);  // 下单成功
    EXPECT_STREQ("user.wav", table.paths[1]);
    EXPECT_STREQ("sound\\\xb3\xc9\xbd\xbb.wav", table.paths[4]);  // 成交
    EXPECT_STREQ("sound\\\xcc\xf5\xbc\xfe\xb5\xa5\xb4\xa5\xb7\xa2.wav", table.paths[9]);
    EXPECT_STREQ("alarm.wav", table.paths[10]);
    EXPECT_STREQ("", table.paths[11]);
    EXPECT_EQ(93000, table.alarms[0]);
    EXPECT_EQ(0, table.alarms[1]);  // the program file does not count for alarms
}

// PlaySound hands a path to the sink only when enabled is non-zero and that slot's path is
// non-empty. Indexes 0 and 15 produce nothing here.
TEST(SoundTable, PlaysOnlyWhenEnabledAndSet) {
    SoundTable table;
    std::snprintf(table.paths[4], kSoundPathSize, "trade.wav");
    RecordingSink sink;
    PlaySound(table, kSoundTrade, sink);
    EXPECT_TRUE(sink.sounds.empty());
    table.enabled = 1;
    PlaySound(table, kSoundTrade, sink);
    PlaySound(table, kSoundMarketOpen, sink);  // no path
    PlaySound(table, 0, sink);
    PlaySound(table, 15, sink);
    ASSERT_EQ(1u, sink.sounds.size());
    EXPECT_EQ("trade.wav", sink.sounds[0]);
}

// The user file is userRoot + investor id + "\qoradmin.ini", with the program directory's
// qoradmin.ini below it. TimeOutM 9 from the user file beats 3, NoConfirm 1 comes from the program
// file, and Hedgec 52 falls back to '1'.
TEST(KernelSettings, LoadUserSettingsReadsTheAdministratorsFile) {
    ScratchDir dir;
    WriteTextFile(dir.File("qoradmin.ini"), IniOf("param", "TimeOutM=3\r\nNoConfirm=1\r\n"));
    WriteTextFile(dir.File("8001\\qoradmin.ini"),
                  IniOf("param", "TimeOutM=9\r\nHedgec=52\r\nAutopending=1\r\n") +
                      IniOf("Sound", "Enabled=1\r\nt3=150000\r\n"));
    ManualTime time;
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.userRoot = dir.Path();
    TradeBridgeApi api = MakeFakeBridgeApi();
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    ASSERT_TRUE(kernel.Create());
    ASSERT_TRUE(kernel.Start());
    // The investor id and trade system type are set on the bridge after Start and still decide the
    // file and the pending options that LoadUserSettings applies.
    FakeBridge().investorId = "8001";
    FakeBridge().tradeSystemType = 2;
    EXPECT_EQ(nullptr, kernel.Sounds());

    // This account, group, refresh flag and failure count are planted so the checks below can show
    // that LoadUserSettings clears them.
    AccountNode* node = new AccountNode;
    node->id = 7;
    kernel.subAccounts.Append(node);
    kernel.selectedAccount = node;
    GroupRecord group = {};
    kernel.groups.Append(group);
    kernel.refreshing = 1;
    kernel.saveFailures = 5;
    kernel.LoadUserSettings();

    EXPECT_EQ(dir.Path() + "8001\\qoradmin.ini", kernel.UserSettingsFile());
    EXPECT_EQ(9, kernel.Settings().timeOutM);
    EXPECT_EQ(1, kernel.Settings().noConfirm);
    EXPECT_EQ('1', kernel.Settings().hedgec);
    EXPECT_EQ(0, kernel.Settings().autopending);  // trade system type 2
    ASSERT_NE(nullptr, kernel.Sounds());
    EXPECT_EQ(1, kernel.Sounds()->enabled);
    EXPECT_EQ(150000, kernel.Sounds()->alarms[2]);
    EXPECT_EQ(nullptr, kernel.selectedAccount);
    EXPECT_EQ(0, kernel.subAccounts.Size());
    EXPECT_EQ(0, kernel.groups.Size());
    EXPECT_EQ(0, kernel.refreshing);
    EXPECT_EQ(0, kernel.saveFailures);
}

// An absent or empty Trading key gives "420". Digits fill the codes from the front, and missing
// ones keep the default ("5" gives "520"). The zeroed four-byte buffer lets EXPECT_STREQ compare
// the three codes. RiskMethod is 1 without a file and is also read from a lowercase [param]
// section.
TEST(ParamFile, TradingCodesAndRiskMethod) {
    struct Case {
        const char* trading;  // null: absent
        const char* codes;
    };
    const Case cases[] = {{nullptr, "420"}, {"3,1,1", "311"}, {"5", "520"}, {"", "420"}};
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string text = "[Param]\r\n";
        if (c.trading != nullptr) {
            text += std::string("Trading=") + c.trading + "\r\n";
        }
        WriteTextFile(dir.File("param.ini"), text);
        char codes[4] = {};
        ParamFile(dir.File("param.ini")).TradingCodes(codes);
        EXPECT_STREQ(c.codes, codes) << (c.trading != nullptr ? c.trading : "absent");
    }
    ScratchDir dir;
    EXPECT_EQ(1, ParamFile(dir.File("param.ini")).RiskMethod());
    WriteTextFile(dir.File("param.ini"), "[param]\r\nRiskMethod=2\r\n");
    EXPECT_EQ(2, ParamFile(dir.File("param.ini")).RiskMethod());
}

// The kernel's constructor alone reads param.ini from the program directory. Open=900 replaces the
// open hour and the absent Close stays 1530. periods[i] comes from Exchange(i+1), so the absent
// Exchange1 leaves zeros, and the second pair of Exchange4 (1300,1515) lands in periods[3][1].
TEST(ParamFile, MarketHoursAndPeriodsAtConstruction) {
    ScratchDir dir;
    WriteTextFile(dir.File("param.ini"),
                  "[Time]\r\nOpen=900\r\nExchange2=2100,2330\r\n"
                  "Exchange4=915,1130,1300,1515\r\n");
    ManualTime time;
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    TradingKernel kernel(env);
    EXPECT_EQ(900, kernel.marketOpen);
    EXPECT_EQ(1530, kernel.marketClose);
    EXPECT_EQ(0, kernel.periods[0][0][0]);
    EXPECT_EQ(210000, kernel.periods[1][0][0]);
    EXPECT_EQ(233000, kernel.periods[1][0][1]);
    EXPECT_EQ(0, kernel.periods[1][1][0]);
    EXPECT_EQ(130000, kernel.periods[3][1][0]);
    EXPECT_EQ(151500, kernel.periods[3][1][1]);
}
