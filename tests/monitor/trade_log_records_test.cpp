// The trade log's records: every code and text as written through tallylog,
// and the calendar arithmetic of the clean-up. Runs natively and under Wine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GbkBytes.h"
#include "kernel/CalendarDays.h"
#include "kernel/TradeLogWriter.h"
#include "model/KernelSettings.h"

namespace {

// One captured tallylog call, holding its code and its one or two texts. Equality compares both,
// so a record with the wrong code fails, and so does one split into a different number of texts.
struct LoggedRecord {
    int code;
    std::vector<std::string> texts;
    bool operator==(const LoggedRecord& other) const {
        return code == other.code && texts == other.texts;
    }
};

// The lambdas in CapturingApi capture nothing, so they reach the captured records and the expected
// handle through these globals. Each test clears g_logged before writing, so the records it checks
// are only its own.
std::vector<LoggedRecord> g_logged;
// Only the address of this int is used, as the handle given to each writer; its value is never
// read.
int g_fakeHandle = 0;

// Log captures a one-text call and Logs a two-text call. Both check that the handle is
// &g_fakeHandle and that the two trailing ints are zero, and both return 0.
TallyLogApi CapturingApi() {
    TallyLogApi api;
    api.Log = [](TallyLogHandle handle, int code, const char* text, int r1, int r2) {
        EXPECT_EQ(&g_fakeHandle, handle);
        EXPECT_EQ(0, r1);
        EXPECT_EQ(0, r2);
        g_logged.push_back({code, {text}});
        return 0;
    };
    // The call must carry exactly two texts, because texts[0] and texts[1] are read without
    // looking at count.
    api.Logs = [](TallyLogHandle handle, int code, const char* const* texts, int count, int r1,
                  int r2) {
        EXPECT_EQ(&g_fakeHandle, handle);
        EXPECT_EQ(2, count);
        // OR-ing the two values is zero only when both are zero.
        EXPECT_EQ(0, r1 | r2);
        g_logged.push_back({code, {texts[0], texts[1]}});
        return 0;
    };
    return api;
}

// gtest finds this by argument-dependent lookup and uses it in failure messages. For example, code
// 3012 with the texts "1||" and "x" prints as 3012 [1||] [x].
void PrintTo(const LoggedRecord& record, std::ostream* out) {
    *out << record.code;
    for (const std::string& text : record.texts) {
        *out << " [" << text << "]";
    }
}

}  // namespace

// The cases cover a carry into the next year and the leap days of 2024 and 2000, against 2023 and
// 2100. For example, 20240215 + 30 reaches Feb 29 after 14 days and March 16 after 30, while 2023
// reaches March 17. They also cover a step back of one day and an out-of-range day 32 or month 13,
// which are carried forward.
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
    // A failure prints the date and the day count of the case.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, AddDays(c.date, c.days)) << c.date << " + " << c.days;
    }
}

// Each case calls one writer method and expects exactly one tallylog call. Refusals and rejections
// go through Logs with their free text as a separate second text, so a bar inside it, as in "a|b",
// stays in that text instead of starting a new field.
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
             // The level field of Warning is written as 1. TaskRefused writes 2 there,
             // TasksFinished 0, and failures and aborts 1.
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
    // A single const writer serves every case, so every method called on it is const. g_logged is
    // cleared before each case, so the count check sees only that case's call.
    const TradeLogWriter writer(CapturingApi(), &g_fakeHandle);
    for (const Case& c : cases) {
        g_logged.clear();
        c.write(writer);
        // The ASSERT ends the test when a case makes no call or several, before g_logged[0] is
        // read.
        ASSERT_EQ(1u, g_logged.size()) << c.name;
        EXPECT_EQ(c.expected, g_logged[0]) << c.name;
    }
}

// The defaults give 35 fields, each followed by a bar, so the text ends with a bar.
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
    // Twelve settings change but only eleven fields do. reInputOrderE's 7 is written as 1, the
    // same as its default, and hedgec's character '3' appears as the digit 3.
    settings.reInputOrderE = 7;  // any non-zero flag is written as 1
    settings.stopLPrice = 11;
    settings.maxReInputOffsetP = 4;
    settings.stopExpiredDefault = 6;
    settings.dblclkToOrder = 1;
    settings.avoidSelfTrading = 0;
    EXPECT_EQ("1|1|1|1|1|0|1|3|2|3|0|0|9|1|0|0|2|11|0|5|1|0|1|1|0|0|5|1|4|6|0|1|0|0|0|",
              SettingsRecordText(settings));

    // Settings goes through the log under code 3004. Only the code and the count of calls are
    // checked here, since the text was checked above.
    g_logged.clear();
    TradeLogWriter(CapturingApi(), &g_fakeHandle).Settings(KernelSettings());
    ASSERT_EQ(1u, g_logged.size());
    EXPECT_EQ(3004, g_logged[0].code);
}

// A writer with a null handle reports itself closed. A writer whose TallyLogApi has no operations
// set skips its calls instead of failing. Neither adds a record.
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
