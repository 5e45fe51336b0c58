#pragma once
// The single kernel object of the desktop program: owns the hidden window that
// receives the bridge's events and runs the two timers, the bindings of the
// trade bridge and the trade-log library, the account model, the settings and
// the exchange clocks. Everything runs on the user-interface thread.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "BridgeAbi.h"
#include "bridge/TallyLogBinding.h"
#include "bridge/TradeBridgeBinding.h"
#include "kernel/AccountLookup.h"
#include "kernel/ExchangeClock.h"
#include "kernel/KernelComputations.h"
#include "kernel/LoadChain.h"
#include "kernel/ParamFile.h"
#include "kernel/PositionRequery.h"
#include "kernel/SoundTable.h"
#include "kernel/StatementReceiver.h"
#include "kernel/TempFileReaper.h"
#include "kernel/TimeSource.h"
#include "kernel/TradeLogWriter.h"
#include "kernel/TradingPeriods.h"
#include "model/AccountNode.h"
#include "model/KernelSettings.h"
#include "model/MessageSink.h"
#include "model/OperationLog.h"
#include "model/RecordList.h"

constexpr UINT_PTR kClockTimerId = 1;
constexpr UINT kClockTimerMs = 1000;
constexpr UINT_PTR kExchangeTimerId = 2;
constexpr UINT kExchangeTimerMs = 200;

// createState values.
constexpr int32_t kCreateUsable = 0;
constexpr int32_t kCreateNoWindow = 1;
constexpr int32_t kCreateNoLibrary = 2;

constexpr int kSubscriptionCapacity = 4096;

// QuerySettlement kinds.
constexpr int kStatementMonthly = 0;
constexpr int kStatementDaily = 1;

// What the kernel is built with. The time source and the sink must outlive it.
struct KernelEnvironment {
    TimeSource* time = nullptr;
    MessageSink* sink = nullptr;
    std::string programDirectory = ".\\";  // param.ini and qoradmin.ini; ends with "\\"
    std::string userRoot;                  // the users' root; ends with "\\"
    std::string bridgeFile = BRIDGE_DLL_NAME;
    std::string tallyLogFile = "tallylog.dll";
    // When set, Start takes this table (through the same checks) instead of
    // loading bridgeFile.
    const TradeBridgeApi* bridgeTable = nullptr;
};

class LiveEvents;
class OrderDesk;

class TradingKernel {
  public:
    explicit TradingKernel(KernelEnvironment environment);
    TradingKernel(const TradingKernel&) = delete;
    TradingKernel& operator=(const TradingKernel&) = delete;
    ~TradingKernel();

    // Registers the window class and creates the hidden "QorKernel" window.
    bool Create();
    // Binds tallylog and tradebridge, reads the refresh interval, resets and
    // starts the timers that are not running yet.
    bool Start();
    // The administrator's settings and the sound table; empties the account model.
    void LoadUserSettings();
    // Ends the bridge session and forgets everything of the last login.
    void Reset();
    void SelectAccount(bool isMain, int index);
    // kind '1': main account by code; else sub-account by the decimal number in key.
    AccountNode* FindAccount(char kind, const char* key) const;
    AccountNode* FindSubAccount(int id) const;
    bool IsInTradingPeriod(int exchange, bool checkWeekday) const;
    bool PeriodEndsSoon(int exchange) const;
    void OnTimer(UINT_PTR timerId);
    // BridgeEvent: kind, channel (signed), lParam.
    void OnBridgeEvent(int kind, int channel, LPARAM data);
    // The events waiting in the bridge's queue (BridgeEvent 60), each handled
    // as OnBridgeEvent, oldest first; nothing without the queue.
    void TakeQueuedEvents();
    // Stops the timers and releases the buffers, the trade log and the lists.
    void Destroy();

    // The user's refresh of orders, trades, positions, details and funds of
    // every account; false when refused (too soon, or one still running).
    bool Refresh() { return loadChain_.Refresh(); }
    // Funds of one account, outside the load; false when not sent.
    bool QueryFunds(const AccountNode* account) { return loadChain_.QueryFunds(account); }
    LoadChain& Load() { return loadChain_; }
    // The seam to the position, margin and funds computations.
    KernelComputations& Computations() { return *computations_; }
    // The bridge's temporary files named by its events, deleted off this thread.
    TempFileReaper& TempFiles() { return tempFiles_; }
    void SetComputations(std::unique_ptr<KernelComputations> computations) {
        computations_ = std::move(computations);
    }

    // At login: restarts ordrtime.tmp and scriptorder.ini of a new trading day.
    void ResetTradingDayFiles(const char* tradeDate);
    void CloseTradeLog();

    // Trade log (TradingKernelTradeLog.cpp). OpenTradeLog shows why a log could
    // not be opened and gives false; the login then stops.
    bool OpenTradeLog(const char* identifier, int32_t tradeDate);
    void CleanTradeLogs(int32_t tradeDate);
    void WriteDiskRecord();
    void WriteSettingsRecord();
    // The records of the open log (nothing is written while it is closed).
    TradeLogWriter TradeLog() const { return TradeLogWriter(TallyLog(), tradeLog); }

    // Settlement statements (TradingKernelStatements.cpp). QuerySettlement: text is
    // yyyymmdd (kind 1, daily) or yyyymm (kind 0, monthly) for the selected
    // account; 0 when sent or answered from the cache, -1 without a selected
    // account, else the bridge's error number.
    int QuerySettlement(const char* text, int kind);
    void DeliverStatement(bool failed, int accountId, const char* text, bool fromCache);
    // Caches a daily statement file; its date, or 0 when nothing was stored.
    int32_t StoreStatement(int accountId, const char* path);
    // The open settlement dialog registers itself (null when it closes).
    void SetStatementReceiver(StatementReceiver* receiver) { statementReceiver_ = receiver; }
    StatementReceiver* OpenStatementReceiver() const { return statementReceiver_; }
    // ".\\<identifier>settle.tmp": a cached statement while it is delivered.
    std::string StatementTempPath() const;

    // The operations log (TradingKernelOperations.cpp): what the administrator
    // did from this program, with its outcome. Appends an entry of that type
    // (GBK, at most seven bytes), with a copy of the order when there is one,
    // and tells the windows (KernelNotify 18 with the entry).
    void LogOperation(const char* type, const OrderRecord* order);

    // The administrator identifier the bridge reports ("" before login).
    std::string InvestorId() const;
    // "%s%s\\" and "%s%s\\qoradmin.ini" of the administrator the bridge reports.
    std::string UserDirectory() const;
    std::string UserSettingsFile() const;
    // A setting the administrator changed in a window: the kernel's copy at
    // once, and "param" of the user's settings file.
    void StoreParam(const char* key, int32_t value);
    // The user's default order volumes into every account's contracts (after a load).
    void ApplyDefaultVolumes();
    // "NoConfirm" for now only (orders the user confirmed as a whole, as a
    // force close): the kernel's copy, not the file; gives the value before.
    int32_t SetNoConfirmForNow(int32_t value) {
        std::swap(settings_.noConfirm, value);
        return value;
    }
    std::string ParamFilePath() const { return env_.programDirectory + "param.ini"; }

    const TradeBridgeApi& Bridge() const { return bridge_.Api(); }
    const TallyLogApi& TallyLog() const { return tallyLog_.Api(); }
    const KernelSettings& Settings() const { return settings_; }
    const SoundTable* Sounds() const { return sounds_.get(); }
    // The live events of the day: order, trade and quote returns and the rest.
    LiveEvents& Live() { return *live_; }
    const ExchangeClockState& Clocks() const { return clocks_; }
    MessageSink& Sink() const { return *env_.sink; }
    TimeSource& Time() const { return *env_.time; }

    // Hooks for the parts built on the kernel: the refresh of all accounts
    // after a reconnect (Refresh when unset), the task engine's time-out
    // check on every clock tick, and a look at every record event before the
    // kernel handles it and hands the record back.
    void SetRefreshStarter(std::function<void()> start) { refreshStarter_ = std::move(start); }
    void SetTaskTimeoutCheck(std::function<void()> check) { taskTimeoutCheck_ = std::move(check); }
    void SetBridgeEventObserver(std::function<void(int kind, int channel, LPARAM data)> observer) {
        eventObserver_ = std::move(observer);
    }

    // State read by the windows.
    HWND window = nullptr;
    UINT_PTR clockTimer = 0;
    UINT_PTR exchangeTimer = 0;
    int32_t createState = kCreateUsable;
    TallyLogHandle tradeLog = nullptr;
    int32_t tradeConnState = 0;
    int32_t quoteConnState = 0;
    int32_t loaded = 0;
    int32_t refreshing = 0;
    int32_t saveFailures = 0;
    int32_t loadPhase = 0;
    int32_t loadAccount = 0;
    uint32_t lastManualQueryTick = 0;
    uint32_t minQueryIntervalMs = 1000;
    int32_t marketOpen = 850;
    int32_t marketClose = 1530;
    ExchangePeriods periods[kClockExchanges] = {};
    int32_t subscribedCount = 0;
    AccountNode* selectedAccount = nullptr;
    // The order entry of the windows; the start-up owns it while the program runs.
    OrderDesk* orderDesk = nullptr;
    RecordList<GroupRecord> groups{32};
    RecordList<AccountNode*> subAccounts{64};
    RecordList<AccountNode*> mainAccounts{128};
    RecordList<RiskRecord> riskRecords{128};
    OperationLog operations{128};
    std::unique_ptr<SubscriptionEntry[]> subscription;
    std::unique_ptr<SubscriptionEntry[]> subscriptionScratch;
    int32_t subscriptionLength = 0;
    // The administrator's name as the bridge reports it at login (GBK); the
    // main window's title is "%s - Kestrel" with it.
    char investorName[BRIDGE_INVESTOR_NAME_SIZE] = {};
    // Margin price basis, floating-profit algorithm, close-profit inclusion.
    char tradingParams[3] = {'4', '2', '0'};

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnConnectionState(int channel, int32_t state);
    void ReleaseAccounts();
    void FailStart(const wchar_t* text);
    void OnSettlementEvent(int channel, LPARAM data);

    KernelEnvironment env_;
    TallyLogBinding tallyLog_;
    TradeBridgeBinding bridge_;
    KernelSettings settings_;
    std::unique_ptr<SoundTable> sounds_;  // kept for the life of the process once loaded
    ExchangeClockState clocks_;
    PositionRequery positionRequery_;
    bool destroyed_ = false;
    std::function<void()> refreshStarter_;
    std::function<void()> taskTimeoutCheck_;
    std::function<void(int, int, LPARAM)> eventObserver_;
    std::unique_ptr<LiveEvents> live_;
    StatementReceiver* statementReceiver_ = nullptr;
    LoadChain loadChain_{*this};
    mutable AccountLookup subAccountLookup_;
    TempFileReaper tempFiles_;
    std::unique_ptr<KernelComputations> computations_{new KernelComputations(*env_.sink)};
};
