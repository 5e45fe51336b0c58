// The trade log: calendar arithmetic of the clean-up, the clean-up itself,
// every record text as written through tallylog, and the kernel opening the
// day's log (read back with tallyview).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CalendarDays.h"
#include "KernelSettings.h"
#include "KernelTestSupport.h"
#include "TradeLogFiles.h"
#include "TradeLogWriter.h"
#include "TradingKernel.h"

namespace {

struct LoggedRecord {
    int code;
    std::vector<std::string> texts;
    bool operator==(const LoggedRecord& other) const {
        return code == other.code && texts == other.texts;
    }
};

std::vector<LoggedRecord> g_logged;
int g_fakeHandle = 0;

TallyLogApi CapturingApi() {
    TallyLogApi api;
    api.Log = [](TallyLogHandle handle, int code, const char* text, int r1, int r2) {
        EXPECT_EQ(&g_fakeHandle, handle);
        EXPECT_EQ(0, r1);
        EXPECT_EQ(0, r2);
        g_logged.push_back({code, {text}});
        return 0;
    };
    api.Logs = [](TallyLogHandle handle, int code, const char* const* texts, int count, int r1,
                  int r2) {
        EXPECT_EQ(&g_fakeHandle, handle);
        EXPECT_EQ(2, count);
        EXPECT_EQ(0, r1 | r2);
        g_logged.push_back({code, {texts[0], texts[1]}});
        return 0;
    };
    return api;
}

void PrintTo(const LoggedRecord& record, std::ostream* out) {
    *out << record.code;
    for (const std::string& text : record.texts) {
        *out << " [" << text << "]";
    }
}

}  // namespace

TEST(CalendarDays, AddDaysCarriesMonthsAndYears) {
    struct Case {
        int32_t date;
        int32_t days;
        int32_t expected;
    };
    const Case cases[] = {
        {20240101, 30, 20240131}, {20231231, 30, 20240130}, {20240215, 30, 20240316},
        {20230215, 30, 20230317}, {20000215, 30, 20000316}, {21000215, 30, 21000317},
        {20241215, 30, 20250114}, {20240131, 0, 20240131},  {20240301, -1, 20240229},
        {20230301, -1, 20230228}, {20240132, 0, 20240201},  {20241301, 0, 20250101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, AddDays(c.date, c.days)) << c.date << " + " << c.days;
    }
}

TEST(TradeLogFiles, KeepsTheLastThirtyDays) {
    // On 2024-01-31 the log of 2024-01-01 (+30 = 2024-01-31) stays, 2023-12-31 goes.
    EXPECT_FALSE(TradeLogExpired(20240101, 20240131));
    EXPECT_TRUE(TradeLogExpired(20231231, 20240131));
    EXPECT_FALSE(TradeLogExpired(20240131, 20240131));
    EXPECT_FALSE(TradeLogExpired(20240201, 20240131));  // a later day's log stays
    EXPECT_FALSE(TradeLogExpired(20240201, 20240302));  // 2024 is a leap year
    EXPECT_TRUE(TradeLogExpired(20240201, 20240303));
    EXPECT_EQ("u\\tradelog\\20240131.qhl", TradeLogPath("u\\", 20240131));
}

TEST(TradeLogFiles, CleanDeletesOldDaysAndNamesWithoutADate) {
    ScratchDir dir;
    const std::string logs = dir.Path() + "tradelog\\";
    for (const char* name : {"20240101.qhl", "20231231.qhl", "20240131.qhl", "20230101.qhl",
                             "notes.qhl", "_20240131.qhl", "20231231.txt"}) {
        WriteTextFile(logs + name, "x");
    }
    CreateDirectoryA((logs + "20200101.qhl").c_str(), nullptr);  // a directory stays

    EXPECT_EQ(4, CleanTradeLogFiles(dir.Path(), 20240131));

    for (const char* kept : {"20240101.qhl", "20240131.qhl", "20231231.txt", "20200101.qhl"}) {
        EXPECT_TRUE(FileExists(logs + kept)) << kept;
    }
    for (const char* gone : {"20231231.qhl", "20230101.qhl", "notes.qhl", "_20240131.qhl"}) {
        EXPECT_FALSE(FileExists(logs + gone)) << gone;
    }
    EXPECT_EQ(0, CleanTradeLogFiles(dir.Path() + "missing\\", 20240131));
}

TEST(TradeLogWriter, EveryRecordWithItsCodeAndText) {
    struct Case {
        const char* name;
        std::function<void(const TradeLogWriter&)> write;
        LoggedRecord expected;
    };
    const Case cases[] = {
        {"orders memory",
         [](auto& w) { w.MemoryShortage(ShortageList::Orders); },
         {0, {GbkBytes(L"2|内存不足，部分委托未能保存")}}},
        {"trades memory",
         [](auto& w) { w.MemoryShortage(ShortageList::Trades); },
         {0, {GbkBytes(L"2|内存不足，部分成交未能保存")}}},
        {"positions memory",
         [](auto& w) { w.MemoryShortage(ShortageList::Positions); },
         {0, {GbkBytes(L"2|内存不足，部分持仓未能保存")}}},
        {"details memory",
         [](auto& w) { w.MemoryShortage(ShortageList::Details); },
         {0, {GbkBytes(L"2|内存不足，部分持仓明细未能保存")}}},
        {"risk memory",
         [](auto& w) { w.MemoryShortage(ShortageList::RiskRecords); },
         {0, {GbkBytes(L"2|内存不足，部分风控记录未能保存")}}},
        {"close today",
         [](auto& w) { w.CloseTodayReplaced("DCE"); },
         {0, {GbkBytes(L"0|市场DCE无需使用平今，以平仓代替")}}},
        {"disk", [](auto& w) { w.DiskSpace('C', 20480); }, {3001, {"1|C:|20480M"}}},
        {"version", [](auto& w) { w.Version(); }, {3002, {"0|1.4.20"}}},
        {"manual order",
         [](auto& w) { w.OrderRequest("rb2405", '0', '1', '1', 3650.5, 3, RequestOrigin::Manual); },
         {3011, {GbkBytes(L"rb2405|0|1|1|3650.500|3|手动")}}},
        {"task order",
         [](auto& w) {
             w.OrderRequest("IF2402", '1', '3', '2', 3400.2, 1, RequestOrigin::Automatic);
         },
         {3011, {GbkBytes(L"IF2402|1|3|2|3400.200|1|自动")}}},
        {"refused",
         [](auto& w) { w.OrderRefused(GbkBytes(L"资金不足").c_str()); },
         {3012, {"1||", GbkBytes(L"资金不足")}}},
        {"refusal text with a bar", [](auto& w) { w.OrderRefused("a|b"); }, {3012, {"1||", "a|b"}}},
        {"accepted", [](auto& w) { w.OrderAccepted(1234); }, {3012, {"0|", "1234"}}},
        {"manual cancel",
         [](auto& w) { w.CancelRequest(77, RequestOrigin::Manual); },
         {3013, {GbkBytes(L"77|手动")}}},
        {"task cancel",
         [](auto& w) { w.CancelRequest(78, RequestOrigin::Automatic); },
         {3013, {GbkBytes(L"78|自动")}}},
        {"cancel error number", [](auto& w) { w.CancelFailed(-100); }, {3014, {"1|-100"}}},
        {"cancel error text",
         [](auto& w) { w.CancelFailedText(GbkBytes(L"撤单失败").c_str()); },
         {3014, {GbkBytes(L"1|撤单失败")}}},
        {"cancel rejected",
         [](auto& w) { w.CancelRejected(GbkBytes(L"不可撤").c_str()); },
         {3014, {"1|", GbkBytes(L"不可撤")}}},
        {"cancel rejected without text",
         [](auto& w) { w.CancelRejected(nullptr); },
         {3014, {"1|", GbkBytes(L"系统内存不足")}}},
        {"task progress",
         [](auto& w) {
             w.TaskProgress(3, 1, TaskLevel::Warning,
                            GbkBytes(L"跌停状态，使用跌停价下单").c_str());
         },
         {3015, {GbkBytes(L"3|1|1|跌停状态，使用跌停价下单")}}},
        {"task refused",
         [](auto& w) { w.TaskRefused(4, 2, GbkBytes(L"仓位不足").c_str()); },
         {3015, {"4|2|2|", GbkBytes(L"仓位不足")}}},
        {"tasks finished",
         [](auto& w) { w.TasksFinished(); },
         {3015, {GbkBytes(L"0||0|所有任务均已结束")}}},
        {"tasks failed",
         [](auto& w) { w.TasksFinishedWithFailures(2); },
         {3015, {GbkBytes(L"0||1|所有任务均已结束，其中2个任务失败")}}},
        {"tasks aborted",
         [](auto& w) { w.TasksAborted(); },
         {3015, {GbkBytes(L"0||1|用户中止了所有任务")}}},
        {"market open",
         [](auto& w) { w.MarketOpened(GbkBytes(L"上期所").c_str()); },
         {3016, {GbkBytes(L"1|上期所")}}},
        {"market close", [](auto& w) { w.MarketClosed("DCE"); }, {3016, {"2|DCE"}}},
        {"market cleared", [](auto& w) { w.MarketStatusCleared(); }, {3016, {"0|"}}},
        {"split order",
         [](auto& w) { w.SplitOrderRequest("cu2403", '1', '1', 68000, 7, 2, 3, 2); },
         {3017, {"cu2403|1|1|68000.000|7|2|3|2"}}},
        {"any code", [](auto& w) { w.Log(1234, "x"); }, {1234, {"x"}}},
    };
    const TradeLogWriter writer(CapturingApi(), &g_fakeHandle);
    for (const Case& c : cases) {
        g_logged.clear();
        c.write(writer);
        ASSERT_EQ(1u, g_logged.size()) << c.name;
        EXPECT_EQ(c.expected, g_logged[0]) << c.name;
    }
}

TEST(TradeLogWriter, SettingsRecordHasItsThirtyFiveFields) {
    KernelSettings settings;  // the built-in defaults
    EXPECT_EQ("0|1|1|1|1|1|1|0|0|1|0|0|5|1|0|0|2|0|0|5|1|0|1|1|0|0|5|1|0|1|0|0|0|0|1|",
              SettingsRecordText(settings));

    settings.noConfirm = 1;
    settings.autopending = 0;
    settings.defaultPrice = 3;
    settings.priceOffsetM = 2;
    settings.hedgec = '3';
    settings.timeOutE = 9;
    settings.reInputOrderE = 7;  // any non-zero flag is written as 1
    settings.stopLPrice = 11;
    settings.maxReInputOffsetP = 4;
    settings.stopExpiredDefault = 6;
    settings.dblclkToOrder = 1;
    settings.avoidSelfTrading = 0;
    EXPECT_EQ("1|1|1|1|1|0|1|3|2|3|0|0|9|1|0|0|2|11|0|5|1|0|1|1|0|0|5|1|4|6|0|1|0|0|0|",
              SettingsRecordText(settings));

    g_logged.clear();
    TradeLogWriter(CapturingApi(), &g_fakeHandle).Settings(KernelSettings());
    ASSERT_EQ(1u, g_logged.size());
    EXPECT_EQ(3004, g_logged[0].code);
}

TEST(TradeLogWriter, AClosedLogWritesNothing) {
    g_logged.clear();
    const TradeLogWriter closed(CapturingApi(), nullptr);
    EXPECT_FALSE(closed.IsOpen());
    closed.Version();
    closed.OrderAccepted(1);
    const TradeLogWriter withoutOperations(TallyLogApi{}, &g_fakeHandle);
    withoutOperations.Version();
    withoutOperations.OrderAccepted(1);
    EXPECT_TRUE(g_logged.empty());
}

namespace {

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

    // tallyview -u of the file: one line per record, time stamps cut off.
    std::vector<std::string> ReadBack(const std::string& path) {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        std::string program(self);
        program = program.substr(0, program.find_last_of('\\') + 1) + "tallyview.exe";
        const std::string command = "\"\"" + program + "\" -u \"" + path + "\"\"";
        std::vector<std::string> lines;
        FILE* pipe = _popen(command.c_str(), "rb");
        if (pipe == nullptr) {
            return lines;
        }
        std::string out;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            out.append(buffer, got);
        }
        EXPECT_EQ(0, _pclose(pipe)) << out;
        std::size_t start = 0;
        while (start < out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) {
                end = out.size();
            }
            std::string line = out.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::size_t tab = line.find('\t');
            lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
            start = end + 1;
        }
        return lines;
    }

    ScratchDir dir;
    ManualTime time;
    RecordingSink sink;
    TradeBridgeApi api;
    std::unique_ptr<TradingKernel> kernel;
};

}  // namespace

TEST_F(KernelTradeLog, LoginRecordsReadBackAndASecondLoginReopensTheDay) {
    const std::string path = dir.Path() + "users\\8001\\tradelog\\20240131.qhl";
    WriteTextFile(dir.Path() + "users\\8001\\tradelog\\20231231.qhl", "old");
    WriteTextFile(dir.Path() + "users\\8001\\tradelog\\readme.qhl", "junk");

    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    EXPECT_NE(nullptr, kernel->tradeLog);
    kernel->CleanTradeLogs(20240131);
    kernel->WriteDiskRecord();
    kernel->TradeLog().Version();
    kernel->LoadUserSettings();
    kernel->WriteSettingsRecord();
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_FALSE(FileExists(dir.Path() + "users\\8001\\tradelog\\20231231.qhl"));
    EXPECT_FALSE(FileExists(dir.Path() + "users\\8001\\tradelog\\readme.qhl"));

    // The second login of the day appends to the same file.
    ASSERT_TRUE(kernel->OpenTradeLog("8001", 20240131));
    kernel->TradeLog().OrderRequest("rb2405", '0', '0', '1', 3650, 2, RequestOrigin::Manual);
    kernel->TradeLog().OrderRefused(GbkBytes(L"资金不足").c_str());
    kernel->CloseTradeLog();
    EXPECT_EQ(nullptr, kernel->tradeLog);

    const std::vector<std::string> lines = ReadBack(path);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("3001\t1|", 0)) << lines[0];
    EXPECT_EQ('M', lines[0].back()) << lines[0];
    EXPECT_EQ("3002\t0|1.4.20", lines[1]);
    EXPECT_EQ("3004\t0|1|1|1|1|1|1|0|0|1|0|0|5|1|0|0|2|0|0|5|1|0|1|1|0|0|5|1|0|1|0|0|0|0|1|",
              lines[2]);
    EXPECT_EQ("3011\trb2405|0|0|1|3650.000|2|手动", lines[3]);
    EXPECT_EQ("3012\t1||\t资金不足", lines[4]);
}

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
