// The trade-log files: the clean-up of old days, and the kernel opening the
// day's log (read back with tallyview).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "kernel/TradeLogFiles.h"
#include "kernel/TradeLogWriter.h"
#include "kernel/TradingKernel.h"

// A log expires when its date + 30 days, by AddDays, falls before today. For example, 20231231 +
// 30 = 20240130, which is before 20240131, so that log goes. 20240201 + 30 = 20240302, so on
// 20240302 it stays and on 20240303 it goes.
TEST(TradeLogFiles, KeepsTheLastThirtyDays) {
    // On 2024-01-31 the log of 2024-01-01 (+30 = 2024-01-31) stays, 2023-12-31 goes.
    EXPECT_FALSE(TradeLogExpired(20240101, 20240131));
    EXPECT_TRUE(TradeLogExpired(20231231, 20240131));
    EXPECT_FALSE(TradeLogExpired(20240131, 20240131));
    EXPECT_FALSE(TradeLogExpired(20240201, 20240131));  // a later day's log stays
    EXPECT_FALSE(TradeLogExpired(20240201, 20240302));  // 2024 is a leap year
    EXPECT_TRUE(TradeLogExpired(20240201, 20240303));
    // The path is the user folder, which must end in a backslash, then tradelog\, the date and
    // .qhl.
    EXPECT_EQ("u\\tradelog\\20240131.qhl", TradeLogPath("u\\", 20240131));
}

// Cleaning deletes expired dated .qhl files and any .qhl whose name is not a date. It keeps other
// extensions and directories and returns the number deleted: here 20231231, 20230101, notes and
// _20240131, four in all.
TEST(TradeLogFiles, CleanDeletesOldDaysAndNamesWithoutADate) {
    ScratchDir dir;
    const std::string logs = dir.Path() + "tradelog\\";
    for (const char* name : {"20240101.qhl", "20231231.qhl", "20240131.qhl", "20230101.qhl",
                             "notes.qhl", "_20240131.qhl", "20231231.txt"}) {
        WriteTextFile(logs + name, "x");
    }
    // A directory that carries an old log's name is not deleted and is not counted.
    CreateDirectoryA((logs + "20200101.qhl").c_str(), nullptr);  // a directory stays

    EXPECT_EQ(4, CleanTradeLogFiles(dir.Path(), 20240131));

    for (const char* kept : {"20240101.qhl", "20240131.qhl", "20231231.txt", "20200101.qhl"}) {
        EXPECT_TRUE(FileExists(logs + kept)) << kept;
    }
    for (const char* gone : {"20231231.qhl", "20230101.qhl", "notes.qhl", "_20240131.qhl"}) {
        EXPECT_FALSE(FileExists(logs + gone)) << gone;
    }
    // A missing folder counts zero and is not an error.
    EXPECT_EQ(0, CleanTradeLogFiles(dir.Path() + "missing\\", 20240131));
}

namespace {

// The fixture builds a kernel in a scratch folder with a fake bridge whose investor is 8001 and
// user files under users\. Create and Start must both succeed. The sink is cleared afterwards, so
// each test sees only its own boxes.
class KernelTradeLog : public ::testing::Test {
  protected:
    void SetUp() override {
        api = MakeFakeBridgeApi();
        FakeBridge().investorId = "8001";
        KernelEnvironment env;
        env.time = &time;
        env.sink = &sink;
        env.programDirectory = dir.Path();
        env.userRoot = dir.Path() + "users\\";
        env.bridgeTable = &api;
        kernel = std::make_unique<TradingKernel>(env);
        ASSERT_TRUE(kernel->Create());
        ASSERT_TRUE(kernel->Start());  // binds the real tallylog.dll
        sink.Clear();
    }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
};

}  // namespace

// The first open of the day takes the disk, version and settings records. The second open appends
// two order records to the same file, so five lines are read back.
TEST_F(KernelTradeLog, LoginRecordsReadBackAndASecondLoginReopensTheDay) {
    const std::string path = dir.Path() + "users\\8001\\tradelog\\20240131.qhl";
    WriteTextFile(dir.Path() + "users\\8001\\tradelog\\20231231.qhl", "old");
    WriteTextFile(dir.Path() + "users\\8001\\tradelog\\readme.qhl", "junk");

    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    EXPECT_NE(nullptr, kernel->tradeLog);
    // Cleaning works on the investor's tradelog folder. It removes the expired 20231231 file and
    // readme.qhl, whose name is not a date.
    kernel->CleanTradeLogs(20240131);
    kernel->WriteDiskRecord();
    kernel->TradeLog().Version();
    kernel->LoadUserSettings();
    kernel->WriteSettingsRecord();
    // None of these steps may show a message box.
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_FALSE(FileExists(dir.Path() + "users\\8001\\tradelog\\20231231.qhl"));
    EXPECT_FALSE(FileExists(dir.Path() + "users\\8001\\tradelog\\readme.qhl"));

    // The second login of the day appends to the same file.
    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    kernel->TradeLog().OrderRequest("rb2405", '0', '0', '1', 3650, 2, RequestOrigin::Manual);
    kernel->TradeLog().OrderRefused(GbkBytes(L"资金不足").c_str());
    kernel->CloseTradeLog();
    EXPECT_EQ(nullptr, kernel->tradeLog);

    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTradeLog(path, &lines));
    ASSERT_EQ(5u, lines.size());
    // rfind with position 0 checks the prefix. The disk record starts with drive and free space
    // and ends in M, and the figures themselves vary by machine.
    EXPECT_EQ(0u, lines[0].rfind("3001\t1|", 0)) << lines[0];
    EXPECT_EQ('M', lines[0].back()) << lines[0];
    EXPECT_EQ("3002\t0|1.4.20", lines[1]);
    EXPECT_EQ("3004\t0|1|1|1|1|1|1|0|0|1|0|0|5|1|0|0|2|0|0|5|1|0|1|1|0|0|5|1|0|1|0|0|0|0|1|",
              lines[2]);
    EXPECT_EQ("3011\trb2405|0|0|1|3650.000|2|手动", lines[3]);
    // A two-text record reads back with a tab between its texts.
    EXPECT_EQ("3012\t1||\t资金不足", lines[4]);
}

// When open fails, tradeLog stays null and one error box gives the reason and the path, without
// marking a startup failure.
TEST_F(KernelTradeLog, ALogThatCannotBeOpenedStopsWithItsReason) {
    // The day's file name is taken by a directory.
    const std::string path = dir.Path() + "users\\8001\\tradelog\\20240131.qhl";
    ASSERT_TRUE(std::filesystem::create_directories(path));
    EXPECT_FALSE(kernel->OpenTradeLog("8001", 20240131));
    EXPECT_EQ(nullptr, kernel->tradeLog);
    ASSERT_EQ(1u, sink.boxes.size());
    const std::wstring widePath(path.begin(), path.end());
    EXPECT_EQ(L"无法创建日志，文件无法打开。\n\n" + widePath, sink.boxes[0].text);
    EXPECT_EQ(BoxKind::Error, sink.boxes[0].kind);
    EXPECT_FALSE(sink.boxes[0].startupFailure);
    // Nothing is written while no log is open.
    kernel->TradeLog().Version();
}

// Opening another day first closes the open handle, so tallylog now refuses the old one with
// TALLYLOG_E_HANDLE. Both days' files remain on disk.
TEST_F(KernelTradeLog, OpeningAgainClosesTheOpenLog) {
    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240130));
    TallyLogHandle first = kernel->tradeLog;
    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    EXPECT_NE(nullptr, kernel->tradeLog);
    // The first handle was closed: tallylog refuses it now.
    EXPECT_EQ(TALLYLOG_E_HANDLE, kernel->TallyLog().Log(first, 0, "x", 0, 0));
    EXPECT_TRUE(FileExists(dir.Path() + "users\\8001\\tradelog\\20240130.qhl"));
    EXPECT_TRUE(FileExists(dir.Path() + "users\\8001\\tradelog\\20240131.qhl"));
}
