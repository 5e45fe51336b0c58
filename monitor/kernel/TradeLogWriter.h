#pragma once
// The records of the daily trade log: every code and text the kernel, the task
// engine and the windows write, each as one named operation, written through
// tallylog on the open handle. Texts are GBK. Writing never fails visibly: a
// closed log or a missing operation writes nothing.
#include <cstdint>
#include <string>

#include "bridge/TallyLogBinding.h"

struct KernelSettings;

// Record codes.
constexpr int kLogNotice = 0;
constexpr int kLogDiskSpace = 3001;
constexpr int kLogVersion = 3002;
constexpr int kLogSettings = 3004;
constexpr int kLogOrderRequest = 3011;
constexpr int kLogOrderResult = 3012;
constexpr int kLogCancelRequest = 3013;
constexpr int kLogCancelRefused = 3014;
constexpr int kLogTaskProgress = 3015;
constexpr int kLogMarketStatus = 3016;
constexpr int kLogSplitOrder = 3017;

// The lists whose append can fail for lack of memory (notice record 0).
enum class ShortageList { Orders, Trades, Positions, Details, RiskRecords };

// Who asked for an order or a cancel: a window ("手动") or the task engine ("自动").
enum class RequestOrigin { Manual, Automatic };

// Task progress levels of record 3015.
enum class TaskLevel { Information = 0, Warning = 1, Error = 2 };

// The program version written at login.
constexpr unsigned kVersionMajor = 1;
constexpr unsigned kVersionMinor = 4;
constexpr unsigned kVersionBuild = 20;

class TradeLogWriter {
  public:
    TradeLogWriter(const TallyLogApi& api, TallyLogHandle handle) : api_(api), handle_(handle) {}

    // Any code with one text, or with two texts kept apart.
    void Log(int code, const std::string& text) const;
    void Logs(int code, const std::string& first, const std::string& second) const;

    // 0: "2|内存不足，部分...未能保存" for the list.
    void MemoryShortage(ShortageList list) const;
    // 0: "0|市场%s无需使用平今，以平仓代替" (exchange identifier).
    void CloseTodayReplaced(const char* exchange) const;
    // 3001: "1|%c:|%iM".
    void DiskSpace(char drive, int32_t freeMegabytes) const;
    // 3002: "0|1.4.20".
    void Version() const;
    // 3004: the 35 settings fields, each followed by "|".
    void Settings(const KernelSettings& settings) const;
    // 3011: "%s|%c|%c|%c|%.3f|%i|手动" or "...|自动".
    void OrderRequest(const char* instrument, char direction, char offset, char hedge, double price,
                      int volume, RequestOrigin origin) const;
    // 3012: "1||" and the refusal text.
    void OrderRefused(const char* text) const;
    // 3012: "0|" and the order number.
    void OrderAccepted(int orderNumber) const;
    // 3013: "%i|手动" or "%i|自动".
    void CancelRequest(int orderNumber, RequestOrigin origin) const;
    // 3014: "1|%i" with the bridge's error number.
    void CancelFailed(int error) const;
    // 3014: "1|%s" with the text of a rejection the task engine owns.
    void CancelFailedText(const char* text) const;
    // 3014: "1|" and the text of a rejection event (null: "系统内存不足").
    void CancelRejected(const char* text) const;
    // 3015: "%i|%i|%i|%s": sequence, task type, level, text.
    void TaskProgress(int sequence, int type, TaskLevel level, const char* text) const;
    // 3015: "%i|%i|2|" and the refusal text of the bridge.
    void TaskRefused(int sequence, int type, const char* text) const;
    // 3015: "0||0|所有任务均已结束".
    void TasksFinished() const;
    // 3015: "0||1|所有任务均已结束，其中%i个任务失败".
    void TasksFinishedWithFailures(int failed) const;
    // 3015: "0||1|用户中止了所有任务".
    void TasksAborted() const;
    // 3016: "1|%s" (exchange name).
    void MarketOpened(const char* exchangeName) const;
    // 3016: "2|%s".
    void MarketClosed(const char* exchangeName) const;
    // 3016: "0|".
    void MarketStatusCleared() const;
    // 3017: "%s|%c|%c|%.3f|%i|%i|%i|%i": instrument, direction, hedge, price,
    // volume, close-today, close and open lots.
    void SplitOrderRequest(const char* instrument, char direction, char hedge, double price,
                           int volume, int closeToday, int close, int open) const;

    bool IsOpen() const { return handle_ != nullptr; }

  private:
    TallyLogApi api_;
    TallyLogHandle handle_;
};

// The text of the settings record 3004.
std::string SettingsRecordText(const KernelSettings& settings);
