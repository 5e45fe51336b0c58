/*
 * Holds the monitor's trading state and binds its two libraries, tallylog and the trade bridge.
 * The constructor reads market hours and periods from the param file and starts every exchange
 * clock at the local clock. Start binds the libraries, resets the state and sets the window
 * timers. Reset, LoadUserSettings, ReleaseAccounts and Destroy tear down accounts, groups and the
 * open trade log in stages. OnTimer and OnConnectionState react to the window's timers and to the
 * bridge's connection changes. FindAccount looks an account up by its main code or by its numeric
 * sub-account id.
 */
#include "kernel/TradingKernel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kernel/DefaultVolumes.h"
#include "kernel/KernelSettingsFile.h"
#include "kernel/LiveComputations.h"
#include "kernel/LiveEvents.h"
#include "kernel/SettingsFiles.h"
#include "kernel/UserFiles.h"
#include "kernel/Weekday.h"

namespace {

// The account header's key: 16 bytes, not always zero-terminated.
constexpr std::size_t kAccountKeySize = 16;

}  // namespace

TradingKernel::TradingKernel(KernelEnvironment environment)
    : env_(std::move(environment)), live_(std::make_unique<LiveEvents>(*this)) {
    // Every exchange clock starts at the local clock, so period checks have a time before any
    // other value is stored.
    const int32_t now = ClockOf(env_.time->Now());
    for (int32_t& clock : clocks_.exchangeClock) {
        clock = now;
    }
    const ParamFile param(ParamFilePath());
    const MarketHours hours = param.Hours();
    marketOpen = hours.open;
    marketClose = hours.close;
    param.Periods(periods);
    // With nothrow, a failed allocation leaves the pointer null instead of throwing. The trailing
    // () value-initialises every entry.
    subscription.reset(new (std::nothrow) SubscriptionEntry[kSubscriptionCapacity]());
    subscriptionScratch.reset(new (std::nothrow) SubscriptionEntry[kSubscriptionCapacity]());
    // The kernel's own positions, margins and funds at every step of the load.
    computations_ = std::make_unique<LiveComputations>(*this);
}

TradingKernel::~TradingKernel() {
    // Destroy may already have run, and destroyed_ keeps it from running a second time.
    if (!destroyed_) {
        Destroy();
    }
    if (bridge_.IsBound()) {
        // Stop the bridge's threads before its code is unloaded.
        bridge_.Api().TradeFinalize(window);
    }
    if (window != nullptr) {
        // The user data is cleared before DestroyWindow, so messages arriving during destruction
        // find none.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        window = nullptr;
    }
}

bool TradingKernel::Start() {
    // Each library is bound only once; a later Start after a successful bind skips loading it
    // again.
    if (!tallyLog_.IsBound()) {
        const TallyBindResult result = tallyLog_.Load(env_.tallyLogFile.c_str());
        if (result != TallyBindResult::Bound) {
            FailStart(TallyLogBinding::FailureText(result));
            return false;
        }
    }
    if (!bridge_.IsBound()) {
        // A function table supplied in the environment is adopted instead of loading the bridge
        // file.
        const BridgeBindResult result = env_.bridgeTable != nullptr
                                            ? bridge_.Adopt(*env_.bridgeTable)
                                            : bridge_.Load(env_.bridgeFile.c_str());
        if (result != BridgeBindResult::Bound) {
            FailStart(TradeBridgeBinding::FailureText(result));
            return false;
        }
    }
    // Only the state left by a failed start is turned back to usable; any other create state
    // stands.
    if (createState == kCreateNoLibrary) {
        createState = kCreateUsable;
    }
    // One wake-up per burst of events instead of one window message per record.
    if (Bridge().UseEventQueue != nullptr && Bridge().TakeBridgeEvent != nullptr) {
        Bridge().UseEventQueue(1);
    }
    // The interval is read again on every Start, so a changed param file takes effect on the next
    // Start.
    minQueryIntervalMs = ParamFile(ParamFilePath()).MinQueryIntervalMs();
    Reset();
    if (window != nullptr) {
        // A timer value of 0 means the timer is not running, so repeated starts never set a second
        // timer.
        if (clockTimer == 0) {
            clockTimer = SetTimer(window, kClockTimerId, kClockTimerMs, nullptr);
        }
        // The exchange timer runs only when the bridge offers SetExchangeTime.
        if (exchangeTimer == 0 && Bridge().SetExchangeTime != nullptr) {
            exchangeTimer = SetTimer(window, kExchangeTimerId, kExchangeTimerMs, nullptr);
        }
    }
    return true;
}

void TradingKernel::FailStart(const wchar_t* text) {
    // Marks the kernel as having no library; Start turns this back once both libraries bind.
    createState = kCreateNoLibrary;
    env_.sink->ShowMessage(text, BoxKind::Error, true);
}

std::string TradingKernel::InvestorId() const {
    char identifier[BRIDGE_INVESTOR_ID_SIZE + 1] = {};
    if (Bridge().GetInvestor != nullptr) {
        Bridge().GetInvestor(nullptr, identifier, nullptr);
        // The forced terminator ends the text even when the bridge fills the whole buffer. Without
        // GetInvestor, the identifier stays empty.
        identifier[BRIDGE_INVESTOR_ID_SIZE] = '\0';
    }
    return identifier;
}

std::string TradingKernel::UserDirectory() const {
    return ::UserDirectory(env_.userRoot, InvestorId().c_str());
}

std::string TradingKernel::UserSettingsFile() const {
    return UserDirectory() + "qoradmin.ini";
}

void TradingKernel::StoreParam(const char* key, int32_t value) {
    SetKernelSetting(settings_, key, value);
    char text[16];
    // 16 bytes hold any int32 written in decimal with its sign. The in-memory setting is changed
    // before the [param] entry in the user's file.
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    WritePrivateProfileStringA("param", key, text, UserSettingsFile().c_str());
}

void TradingKernel::LoadUserSettings() {
    live_->ReadBridgeFacts();  // the trade date and system of this login
    const SettingsFiles files(UserSettingsFile(), env_.programDirectory + "qoradmin.ini");
    // Without the bridge's entry, settings load as trade-system type 0.
    const int tradeSystemType = Bridge().GetShortNameOfTradeSystem != nullptr
                                    ? Bridge().GetShortNameOfTradeSystem(nullptr)
                                    : 0;
    settings_ = LoadKernelSettings(files, tradeSystemType);
    if (sounds_ == nullptr) {
        // The sound table is allocated once and kept across calls; if allocation fails, sounds are
        // not loaded.
        sounds_.reset(new (std::nothrow) SoundTable());
    }
    if (sounds_ != nullptr) {
        LoadSoundTable(files, sounds_.get());
    }
    // The selection is cleared before the nodes it may point to are deleted.
    selectedAccount = nullptr;
    ReleaseAccounts();
    groups.Clear();
    refreshing = 0;
    saveFailures = 0;
}

void TradingKernel::ApplyDefaultVolumes() {
    const std::string file = UserSettingsFile();
    auto section = [&file](const char* name) {
        // A 32 KiB buffer is used. GetPrivateProfileSectionA truncates a longer section and
        // returns the copied length, which trims the string to the section text.
        std::string text(32768, '\0');
        const DWORD length = GetPrivateProfileSectionA(
            name, &text[0], static_cast<DWORD>(text.size()), file.c_str());
        text.resize(length);
        return ParseDefaultVolumeSection(text);
    };
    const DefaultVolumeTable open = section(kDefaultOpenVolumeSection);
    const DefaultVolumeTable close = section(kDefaultCloseVolumeSection);
    // Sub-accounts and then main accounts receive the same open and close tables.
    for (AccountNode* account : subAccounts) {
        ::ApplyDefaultVolumes(open, close, *account);
    }
    for (AccountNode* account : mainAccounts) {
        ::ApplyDefaultVolumes(open, close, *account);
    }
}

void TradingKernel::Reset() {
    // The order is: finalize the bridge, stop the load chain, clear the selection before the
    // accounts are deleted, then close the trade log and zero the counters.
    if (Bridge().TradeFinalize != nullptr) {
        Bridge().TradeFinalize(window);
    }
    loadChain_.Stop();
    selectedAccount = nullptr;
    ReleaseAccounts();
    groups.Clear();
    CloseTradeLog();
    loadPhase = 0;
    loadAccount = 0;
    loaded = 0;
    lastManualQueryTick = 0;
    tradeConnState = 0;
    quoteConnState = 0;
}

void TradingKernel::ReleaseAccounts() {
    for (AccountNode* node : subAccounts) {
        // The lists own their nodes: each node is deleted first, and only then are the lists
        // emptied.
        delete node;
    }
    for (AccountNode* node : mainAccounts) {
        delete node;
    }
    subAccounts.Clear();
    mainAccounts.Clear();
    live_->Day().InvalidateHolders();
}

void TradingKernel::CloseTradeLog() {
    if (tradeLog != nullptr) {
        if (TallyLog().Close != nullptr) {
            TallyLog().Close(tradeLog);
        }
        // The handle is cleared even when the library has no Close entry, so it is never closed
        // twice.
        tradeLog = nullptr;
    }
}

void TradingKernel::SelectAccount(bool isMain, int index) {
    const RecordList<AccountNode*>& list = isMain ? mainAccounts : subAccounts;
    // An index outside the chosen list selects nothing, and the notices below are still sent.
    selectedAccount = index >= 0 && index < list.Size() ? list[index] : nullptr;
    MessageSink& sink = *env_.sink;
    // The four list notices (orders, trades, positions, details) go out through SendNotify first;
    // the account-list and selection notices follow through PostNotify.
    sink.SendNotify(kNotifyOrders, 0, -1);
    sink.SendNotify(kNotifyTrades, 0, -1);
    sink.SendNotify(kNotifyPositions, 0xFFFF, -1);
    sink.SendNotify(kNotifyDetails, 0, -1);
    sink.PostNotify(isMain ? kNotifyMainAccount : kNotifySubAccount, 0xFFFF, 0);
    sink.PostNotify(kNotifySelection, 0, 0);
}

AccountNode* TradingKernel::FindAccount(char kind, const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    if (kind == ACCOUNT_KIND_MAIN) {
        for (AccountNode* node : mainAccounts) {
            // Main-account codes are compared over at most 16 bytes, since the key need not end in
            // a zero.
            if (std::strncmp(node->code, key, kAccountKeySize) == 0) {
                return node;
            }
        }
        return nullptr;
    }
    // Other kinds parse the key as a decimal sub-account id, and the copy adds the terminator a
    // 16-byte key may lack. For example, "42" and "42x" both find sub-account 42, while "abc",
    // "0", "-3" or a value above INT32_MAX find nothing.
    char text[kAccountKeySize + 1] = {};
    std::strncpy(text, key, kAccountKeySize);
    char* end = nullptr;
    errno = 0;
    const long id = std::strtol(text, &end, 10);
    if (end == text || errno != 0 || id <= 0 || id > INT32_MAX) {
        return nullptr;
    }
    return FindSubAccount(static_cast<int>(id));
}

AccountNode* TradingKernel::FindSubAccount(int id) const {
    return subAccountLookup_.Find(subAccounts, id);
}

bool TradingKernel::IsInTradingPeriod(int exchange, bool checkWeekday) const {
    if (exchange < 0 || exchange >= kClockExchanges) {
        return false;
    }
    if (checkWeekday && Bridge().GetTradeDate != nullptr) {
        char text[BRIDGE_TRADE_DATE_SIZE + 7] = {};
        const int tradeDate = Bridge().GetTradeDate(text);
        // A weekend trade date means no trading period at all; a zero or negative date skips the
        // weekday check.
        if (tradeDate > 0 && IsWeekend(tradeDate)) {
            return false;
        }
    }
    // Otherwise the exchange trades when its own clock falls inside one of its periods.
    return FindPeriod(periods[exchange], clocks_.exchangeClock[exchange]) >= 0;
}

bool TradingKernel::PeriodEndsSoon(int exchange) const {
    if (exchange < 0 || exchange >= kClockExchanges) {
        return false;
    }
    return ::PeriodEndsSoon(periods[exchange], clocks_.exchangeClock[exchange]);
}

void TradingKernel::OnTimer(UINT_PTR timerId) {
    // Queued events left behind by a handler that opened a message box.
    TakeQueuedEvents();
    if (timerId == kClockTimerId) {
        // The task timeout check runs on the clock timer only when a callback has been set; the
        // position requery runs on every clock tick.
        if (taskTimeoutCheck_) {
            taskTimeoutCheck_();
        }
        positionRequery_.Tick(loaded, subAccounts, Bridge());
    } else if (timerId == kExchangeTimerId) {
        RunExchangeTimer(clocks_, Bridge(), env_.time->TickCount(), sounds_.get(), *env_.sink);
    }
}

void TradingKernel::OnConnectionState(int channel, int32_t state) {
    // Any connection change clears the refreshing flag.
    refreshing = 0;
    int32_t& stored = channel == 0 ? tradeConnState : quoteConnState;
    // A reconnect is a change from a negative stored state to a positive one: -1 followed by 2
    // counts, 0 followed by 2 does not.
    const bool reconnect = stored < 0 && state > 0;
    stored = state;
    env_.sink->PostNotify(kNotifyConnection, channel, state);
    // Before accounts are loaded, only the state and its notice are kept; reconnect handling and
    // messages are skipped.
    if (loaded <= 0) {
        return;
    }
    if (reconnect) {
        if (channel != 0) {
            // On the other channel, subscriptions are counted again from zero and a subscribe
            // notice is posted.
            subscribedCount = 0;
            env_.sink->PostNotify(kNotifySubscribe, 0, 0);
        } else if (ReconnectRefreshes(MarketHours{marketOpen, marketClose},
                                      clocks_.exchangeClock[0])) {
            lastManualQueryTick = 0;
            // When refreshStarter_ is set, it replaces the plain Refresh.
            if (refreshStarter_) {
                refreshStarter_();
            } else {
                Refresh();
            }
        }
    }
    if (state == BRIDGE_STATE_BROKEN) {
        const std::string file = UserSettingsFile();
        const int32_t today = DateOf(env_.time->Now());
        // The broken-connection warning is shown at most once per day. The date stored in the
        // user's settings file is compared with today's date and updated before the message
        // appears.
        if (today > ReadLastNoticeDate(file)) {
            WriteLastNoticeDate(file, today);
            env_.sink->ShowMessage(
                L"与服务器的网络连接已断开，正在重新连接。本信息每日仅提示一次。", BoxKind::Warning,
                false);
        }
    } else if (state == BRIDGE_STATE_DISCONNECTED) {
        env_.sink->ShowMessage(L"您已被交易服务器断开。  ", BoxKind::Warning, false);
    }
}

void TradingKernel::ResetTradingDayFiles(const char* tradeDate) {
    ::ResetDayFiles(UserDirectory(), tradeDate);
}

void TradingKernel::Destroy() {
    // Timers are killed only while the window exists, but their values are zeroed either way.
    if (window != nullptr) {
        if (clockTimer != 0) {
            KillTimer(window, kClockTimerId);
        }
        if (exchangeTimer != 0) {
            KillTimer(window, kExchangeTimerId);
        }
    }
    clockTimer = 0;
    exchangeTimer = 0;
    subscription.reset();
    subscriptionScratch.reset();
    subscriptionLength = 0;
    CloseTradeLog();
    selectedAccount = nullptr;
    ReleaseAccounts();
    subAccounts.Release();
    mainAccounts.Release();
    groups.Release();
    riskRecords.Release();
    operations.Release();
    // Marks teardown as done, so the destructor does not repeat it.
    destroyed_ = true;
}
