// The administrator's per-trading-day files.
#include <gtest/gtest.h>
#include <windows.h>

#include "KernelTestSupport.h"
#include "kernel/TradingKernel.h"
#include "kernel/UserFiles.h"

namespace {

// Returns General/Date, or an empty string when the file or key is missing.
std::string DateOf(const std::string& path) {
    char date[32] = {};
    GetPrivateProfileStringA("General", "Date", "", date, sizeof date, path.c_str());
    return date;
}

// Returns any key's value, up to 63 characters, or an empty string when it is absent.
std::string ValueOf(const std::string& path, const char* section, const char* key) {
    char value[64] = {};
    GetPrivateProfileStringA(section, key, "", value, sizeof value, path.c_str());
    return value;
}

}  // namespace

// ResetDayFile returns true when it rewrites the file, because the file is missing or carries
// another date, and then the old sections are gone. It returns false and leaves the file as it is
// when the date matches.
TEST(UserFiles, DayFileStartsAgainOnANewTradeDate) {
    ScratchDir dir;
    const std::string path = dir.File("scriptorder.ini");

    EXPECT_TRUE(ResetDayFile(path, "20240131"));  // missing file
    EXPECT_EQ("20240131", DateOf(path));

    WritePrivateProfileStringA("OrderSrc", "12", "1", path.c_str());
    EXPECT_FALSE(ResetDayFile(path, "20240131"));  // same day: kept
    EXPECT_EQ("1", ValueOf(path, "OrderSrc", "12"));

    EXPECT_TRUE(ResetDayFile(path, "20240201"));
    EXPECT_EQ("20240201", DateOf(path));
    EXPECT_EQ("", ValueOf(path, "OrderSrc", "12"));  // the old day's entries are gone
}

// ordrtime.tmp is dated 20240130, so it is reset and loses [T]. scriptorder.ini already has
// 20240131, so its 7=2 stays. The user directory is userRoot plus the investor id.
TEST(UserFiles, KernelResetsBothFilesOfTheAdministrator) {
    ScratchDir dir;
    WriteTextFile(dir.File("8001\\ordrtime.tmp"), "[General]\r\nDate=20240130\r\n[T]\r\na=1\r\n");
    WriteTextFile(dir.File("8001\\scriptorder.ini"),
                  "[General]\r\nDate=20240131\r\n[OrderSrc]\r\n7=2\r\n");
    ManualTime time;
    RecordingSink sink;
    KernelEnvironment env;
    env.time = &time;
    env.sink = &sink;
    env.programDirectory = dir.Path();
    env.userRoot = dir.Path();
    TradeBridgeApi api = MakeFakeBridgeApi();
    FakeBridge().investorId = "8001";
    env.bridgeTable = &api;
    TradingKernel kernel(env);
    ASSERT_TRUE(kernel.Create());
    ASSERT_TRUE(kernel.Start());
    EXPECT_EQ(dir.Path() + "8001\\", kernel.UserDirectory());
    kernel.ResetTradingDayFiles("20240131");
    EXPECT_EQ("20240131", DateOf(dir.File("8001\\ordrtime.tmp")));
    EXPECT_EQ("", ValueOf(dir.File("8001\\ordrtime.tmp"), "T", "a"));
    EXPECT_EQ("2", ValueOf(dir.File("8001\\scriptorder.ini"), "OrderSrc", "7"));
}
