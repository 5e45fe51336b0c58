// The operations of tradebridge.dll (names in tradebridge.def). The DLL holds
// at most one session; everything the kernel asks goes to it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <type_traits>

#include "BridgeAbi.h"
#include "DeliveryQueue.h"
#include "Exchanges.h"
#include "IniProfile.h"
#include "Platform.h"
#include "Proxy.h"
#include "QuoteBook.h"
#include "RecordMemory.h"
#include "ServerList.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"
#include "WindowSink.h"

using namespace tradebridge;

namespace {

// Section of the settings files that belongs to this trade system.
constexpr char kShortName[] = "Kestrel";
// Program-wide settings file, opened through ProgramFile both for the server groups and as the
// second profile of the session settings.
constexpr char kProgramSettings[] = "qoradmin.ini";
// Section name passed to every SettingInt lookup.
constexpr char kBridgeSection[] = "Bridge";
constexpr int kTradeSystemType = 0;  // statements carry "日期：", details follow trades
// Upper bound on the front addresses handed to one session; servers past it are skipped.
constexpr int kMaxFronts = 16;

// All state of the DLL, reached only through TheBridge.
struct Bridge {
    std::mutex mutex;  // guards the session's life
    // Exchanges, quotes and the event queue belong to the bridge, not the session, so some exports
    // reach them with no session and without the mutex.
    Exchanges exchanges;
    QuoteBook quotes{64};
    // The session is built with a reference to this sink, so StopSession must end the session
    // before releasing it.
    std::unique_ptr<WindowSink> sink;
    std::unique_ptr<TraderSession> session;
    // Events of the sessions when the receiver asked for the queue; it
    // outlives the sessions, so that nothing queued is lost between them.
    DeliveryQueue events;
    // Atomic because UseEventQueue writes it without taking the mutex; StartSession reads it once,
    // so a change takes effect only at the next session.
    std::atomic<bool> queueEvents{false};
};

// Never destroyed: stopping threads while the DLL unloads could deadlock.
Bridge& TheBridge() {
    // Initialization of a function-local static happens once, even if several threads make the
    // first call together.
    static Bridge* bridge = new Bridge;
    return *bridge;
}

// Reads an integer from the Bridge section, with fallback as ParseInt's default, and clamps it:
// with low 100 and high 60000, "50" gives 100 and "90000" gives 60000.
int SettingInt(const Profile& profile, const char* key, int fallback, int low, int high) {
    const int value = ParseInt(profile.Get(kBridgeSection, key), fallback);
    return std::clamp(value, low, high);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Rereads the program settings file on each call, so server count and names follow the file as it
// is at that moment.
std::vector<ServerGroup> ProgramServerGroups() {
    IniProfile program(ProgramFile(kProgramSettings));
    return ReadServerGroups(program, kShortName);
}

// With no session it still releases the sink and resets the exchanges and quotes.
void StopSession(Bridge& bridge) {
    if (bridge.session) {
        bridge.session->Stop();
        bridge.session.reset();
    }
    bridge.sink.reset();
    bridge.exchanges.Reset();
    bridge.quotes.Clear();  // the next session's kernel subscribes anew
}

// Runs under the bridge mutex and ends any previous session first, so a failed start, even one
// with a bad server index, leaves no session running.
int StartSession(HWND window, UINT message, int serverIndex, const char* account,
                 const char* password, const char* dynamicPassword, const char* settingsPath,
                 const char* clientVersion) {
    // Checked before taking the lock: a null window, an account that is blank after trimming, or a
    // null password fail without touching the running session.
    if (window == nullptr || Trim(SafeText(account)).empty() || password == nullptr) {
        return BRIDGE_INIT_LOGIN_FAILED;
    }
    Bridge& bridge = TheBridge();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    StopSession(bridge);

    // serverIndex indexes the groups ReadServerGroups returns; out of range gives
    // BRIDGE_INIT_FAILED.
    const std::vector<ServerGroup> groups = ProgramServerGroups();
    if (serverIndex < 0 || serverIndex >= static_cast<int>(groups.size())) {
        return BRIDGE_INIT_FAILED;
    }
    IniProfile program(ProgramFile(kProgramSettings));
    // With no settings path the user profile is built from an empty path; proxy settings come from
    // the user profile alone, tuning keys from the combined settings.
    IniProfile user(SafeText(settingsPath).empty() ? std::string() : std::string(settingsPath));
    const LayeredProfile settings(user, program);
    const ProxySettings proxy = ReadProxySettings(user);

    SessionConfig config;
    config.serverIndex = serverIndex;
    // At most kMaxFronts fronts are kept; disabled servers and servers for which MakeFrontAddress
    // reports an error are skipped.
    for (const ServerAddress& server : groups[serverIndex].tradeServers) {
        if (server.disabled || static_cast<int>(config.fronts.size()) >= kMaxFronts) {
            continue;
        }
        std::string front;
        if (MakeFrontAddress(server, proxy, ResolveHostAddress, &front) != FrontError::kNone) {
            continue;
        }
        config.fronts.push_back(front);
    }
    // If every server was skipped the start fails, after the previous session has already been
    // stopped.
    if (config.fronts.empty()) {
        return BRIDGE_INIT_FAILED;
    }
    const std::string userDirectory = DirectoryOf(user.Path());
    config.flowPath =
        (userDirectory.empty() ? TempDirectory() + "tradebridge\\" : userDirectory + "flow\\");
    // The account is trimmed; the password is passed on exactly as given.
    config.account = std::string(Trim(account));
    config.password = password;
    config.dynamicPassword = std::string(SafeText(dynamicPassword));
    config.productInfo = std::string(SafeText(clientVersion));
    // Timeouts are set in seconds and stored in milliseconds: LoginTimeoutSec 30 gives 30000, and
    // 0 is clamped up to 1, giving 1000.
    config.quotePollMs = SettingInt(settings, "QuotePollMs", 500, 100, 60000);
    config.loginTimeoutMs = SettingInt(settings, "LoginTimeoutSec", 30, 1, 600) * 1000;
    config.queryTimeoutMs = SettingInt(settings, "QueryTimeoutSec", 60, 1, 3600) * 1000;
    // The quote limit is applied to the shared QuoteBook here, before the session exists, and is
    // capped at BRIDGE_MAX_SUBSCRIBABLE.
    bridge.quotes.SetMaxEntries(
        SettingInt(settings, "MaxSubscribable", 64, 1, BRIDGE_MAX_SUBSCRIBABLE));

    try {
        bridge.events.Rearm();  // the new session's first event wakes its window
        // The sink gets the queue only if the receiver asked for it before this start; otherwise
        // it gets null.
        bridge.sink = std::make_unique<WindowSink>(window, message,
                                                   bridge.queueEvents ? &bridge.events : nullptr);
        bridge.session = std::make_unique<TraderSession>(*bridge.sink, bridge.exchanges,
                                                         bridge.quotes, std::move(config));
    } catch (const std::bad_alloc&) {
        // Allocation failure tears down whatever was built, so no half-made sink or session
        // survives.
        StopSession(bridge);
        return BRIDGE_INIT_NO_MEMORY;
    }
    // A session that fails to start is torn down at once.
    if (!bridge.session->Start()) {
        StopSession(bridge);
        return BRIDGE_INIT_NO_MEMORY;  // the API object could not be made
    }
    return 0;
}

// Runs fn on the session, or answers "not connected" without one.
template <typename Fn>
int WithSession(Fn fn) {
    // Holds the mutex for the whole call, so TradeInitialize or TradeFinalize cannot stop or
    // replace the session while fn runs, and calls made through here run one at a time.
    Bridge& bridge = TheBridge();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    if (!bridge.session) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    return fn(*bridge.session);
}

// A non-empty instrument argument wins over the contract's; with neither, the session receives
// null.
const char* InstrumentOf(const char* instrument, const ContractRecord* contract) {
    if (instrument != nullptr && instrument[0] != '\0') {
        return instrument;
    }
    return contract != nullptr ? contract->instrument : nullptr;
}

}  // namespace

extern "C" {

// --- version, names, servers ----------------------------------------------

int GetTraderDllVersion(void) {
    return BRIDGE_DLL_VERSION;
}

int GetNameOfTradeSystem(char* buffer) {
    // A null buffer is allowed; the trade-system type is returned either way.
    if (buffer != nullptr) {
        CopyText(buffer, BRIDGE_SYSTEM_NAME_SIZE, texts::kSystemName);
    }
    return kTradeSystemType;
}

int GetShortNameOfTradeSystem(char* buffer) {
    if (buffer != nullptr) {
        CopyText(buffer, BRIDGE_SYSTEM_NAME_SIZE, kShortName);
    }
    return kTradeSystemType;
}

int GetServerCount(void) {
    return static_cast<int>(ProgramServerGroups().size());
}

int GetServerName(int index, char* buffer, int size) {
    const std::vector<ServerGroup> groups = ProgramServerGroups();
    std::string name;
    if (index >= 0 && index < static_cast<int>(groups.size())) {
        name = groups[index].name;
    }
    // A null buffer or a non-positive size returns 0 without writing anything.
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // An out-of-range index copies an empty name; the return value is the length of the text that
    // landed in the buffer, which CopyText bounds by size.
    CopyText(buffer, static_cast<size_t>(size), name);
    return static_cast<int>(std::strlen(buffer));
}

// --- session ---------------------------------------------------------------

int TradeInitialize(void* window, unsigned int message, int serverIndex, int /*reserved0*/,
                    const char* /*reserved1*/, const char* account, const char* password,
                    const char* dynamicPassword, const char* /*reserved2*/,
                    const char* /*reserved3*/, const char* settingsPath, const char* clientVersion,
                    int /*reserved4*/) {
    // No C++ exception may cross the C boundary: allocation failures map to BRIDGE_INIT_NO_MEMORY,
    // anything else to BRIDGE_INIT_INTERNAL.
    try {
        return StartSession(static_cast<HWND>(window), message, serverIndex, account, password,
                            dynamicPassword, settingsPath, clientVersion);
    } catch (const std::bad_alloc&) {
        return BRIDGE_INIT_NO_MEMORY;
    } catch (...) {
        return BRIDGE_INIT_INTERNAL;
    }
}

int TradeFinalize(void* /*window*/) {
    // The window argument is ignored; with no session this still resets the sink, exchanges and
    // quotes, and it always returns 0.
    Bridge& bridge = TheBridge();
    std::lock_guard<std::mutex> lock(bridge.mutex);
    StopSession(bridge);
    return 0;
}

void* TraderDllAlloc(size_t size) {
    return AllocRecord(size);
}

void TraderDllFree(void* record) {
    FreeRecord(record);
}

int UseEventQueue(int on) {
    // Only changes what the next TradeInitialize passes to its sink; a running session keeps the
    // choice it started with. Always returns 1.
    TheBridge().queueEvents = on != 0;
    return 1;
}

int TakeBridgeEvent(BridgeQueuedEvent* event) {
    DeliveryQueue::Entry entry;
    // Takes no bridge lock, since the queue outlives sessions; returns 0 for a null event or when
    // Take finds nothing, otherwise copies one entry and returns 1.
    if (event == nullptr || !TheBridge().events.Take(&entry)) {
        return 0;
    }
    event->kind = entry.kind;
    event->channel = entry.channel;
    event->value = entry.value;
    return 1;
}

void GetTraderDllAllocStats(BridgeAllocStats* stats) {
    if (stats != nullptr) {
        *stats = RecordStats();
    }
}

// --- state -----------------------------------------------------------------

int GetTradeDate(char* buffer) {
    // Output buffers are cleared first, so the caller sees empty text when there is no session.
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    const int date = WithSession([&](TraderSession& session) { return session.TradeDate(buffer); });
    // Any result that is not positive is reported as 0.
    return date > 0 ? date : 0;
}

int GetInvestor(char* name, char* identifier, char* /*reserved*/) {
    // Both outputs are cleared before the call, so a failure leaves empty text rather than stale
    // data.
    if (name != nullptr) {
        name[0] = '\0';
    }
    if (identifier != nullptr) {
        identifier[0] = '\0';
    }
    const int result =
        WithSession([&](TraderSession& session) { return session.Investor(name, identifier); });
    // Any nonzero result, whether from the session or from WithSession, becomes -1.
    return result == 0 ? 0 : -1;
}

int IsReady(void) {
    // Only a result of exactly 1 counts as ready; every other value gives 0.
    return WithSession([](TraderSession& session) { return session.Ready() ? 1 : 0; }) == 1 ? 1 : 0;
}

int IsCffex(void) {
    return 0;
}

// Reads the bridge's exchange table without the session mutex; the table survives between sessions
// but StopSession resets it.
const BridgeExchange* GetExchange(int index) {
    return TheBridge().exchanges.Get(index);
}

int GetExchangeByCode(const char* exchange) {
    // Static lookup by code that needs no session.
    return Exchanges::IndexOf(SafeText(exchange));
}

int SetExchangeTime(int index, int hhmmss, uint32_t tick) {
    // Returns 0 on success and BRIDGE_ERR_BAD_ARGUMENT when SetTime refuses the index or time.
    return TheBridge().exchanges.SetTime(index, hhmmss, tick) ? 0 : BRIDGE_ERR_BAD_ARGUMENT;
}

// --- queries ---------------------------------------------------------------

int QueryGroups(void) {
    // The query exports below pass their arguments straight to the matching session method; any
    // parameter left unnamed is ignored.
    return WithSession([](TraderSession& session) { return session.QueryGroups(); });
}

int QueryGroupAccounts(void) {
    return WithSession([](TraderSession& session) { return session.QueryGroupAccounts(); });
}

int QueryMainAccounts(void) {
    return WithSession([](TraderSession& session) { return session.QueryMainAccounts(); });
}

int QueryContract(int accountId, const char* accountCode) {
    return WithSession(
        [&](TraderSession& session) { return session.QueryContract(accountId, accountCode); });
}

int QueryQuote(void) {
    return WithSession([](TraderSession& session) { return session.QueryQuote(); });
}

int QueryOrder(int accountId, const char* accountCode, int /*loading*/) {
    return WithSession(
        [&](TraderSession& session) { return session.QueryOrder(accountId, accountCode); });
}

int QueryTrade(int accountId, const char* accountCode, int /*reserved0*/, int /*reserved1*/,
               int /*loading*/) {
    return WithSession(
        [&](TraderSession& session) { return session.QueryTrade(accountId, accountCode); });
}

int QueryInvestorPosition(int accountId, const char* accountCode, int /*loading*/) {
    return WithSession(
        [&](TraderSession& session) { return session.QueryPosition(accountId, accountCode); });
}

int QuerySinglePosition(int accountId, const char* accountCode, const PositionRecord* position,
                        char direction, char hedge, int /*reserved*/) {
    // A null position is rejected before the lock is taken.
    if (position == nullptr) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    // The instrument is copied into a local buffer the size of the record's field, so the session
    // works on its own text rather than on the caller's record.
    char instrument[sizeof position->instrument];
    CopyText(instrument, FieldText(position->instrument));
    return WithSession([&](TraderSession& session) {
        return session.QuerySinglePosition(accountId, accountCode, instrument, direction, hedge);
    });
}

int QueryInvestorPositionDetail(int accountId, const char* accountCode) {
    return WithSession(
        [&](TraderSession& session) { return session.QueryDetail(accountId, accountCode); });
}

int QueryCombinePositionDetail(int accountId, const char* accountCode) {
    return WithSession([&](TraderSession& session) {
        return session.QueryCombinedDetail(accountId, accountCode);
    });
}

int QueryTradingAccount(int accountId, const char* accountCode, const char* /*tradeDate*/,
                        int /*following*/) {
    // The trade date and following arguments are not passed on.
    return WithSession(
        [&](TraderSession& session) { return session.QueryFunds(accountId, accountCode); });
}

int QueryTradingParams(void) {
    return WithSession([](TraderSession& session) { return session.QueryTradingParams(); });
}

int QueryMarginRate(int accountId, const char* accountCode, const char* instrument,
                    const ContractRecord* contract, char hedge, int /*loading*/) {
    // The instrument comes from the argument or, if that is empty, from the contract.
    const char* code = InstrumentOf(instrument, contract);
    return WithSession([&](TraderSession& session) {
        return session.QueryMarginRate(accountId, accountCode, code, hedge);
    });
}

int QueryCommissionRate(int accountId, const char* accountCode, const char* instrument,
                        int /*loading*/) {
    // No contract fallback here: the instrument argument goes through as given, null included.
    return WithSession([&](TraderSession& session) {
        return session.QueryCommissionRate(accountId, accountCode, instrument);
    });
}

int QueryMaxOrderVolume(int accountId, const char* instrument, const ContractRecord* contract,
                        double price, char direction, char offset, char hedge) {
    // Unlike the other queries, no account code is passed; the session gets only the account id.
    const char* code = InstrumentOf(instrument, contract);
    return WithSession([&](TraderSession& session) {
        return session.QueryMaxVolume(accountId, code, price, direction, offset, hedge);
    });
}

int QuerySettlementInfo(int accountId, const char* accountCode, const char* date, int kind,
                        int /*reserved*/) {
    return WithSession([&](TraderSession& session) {
        return session.QuerySettlement(accountId, accountCode, date, kind);
    });
}

// --- orders ----------------------------------------------------------------

int OrderInsert(int accountId, const char* instrument, const ContractRecord* contract, double price,
                int volume, char direction, char offset, char hedge, char priceType,
                int* orderNumber, char* text) {
    // The instrument is resolved as in the queries; the exchange comes only from the contract and
    // is empty without one.
    const char* code = InstrumentOf(instrument, contract);
    const char* exchange = contract != nullptr ? contract->exchange : "";
    // Copied into a local buffer of the record field's size before the lock is taken.
    char exchangeText[sizeof(ContractRecord::exchange)];
    CopyText(exchangeText, SafeText(exchange));
    const int result = WithSession([&](TraderSession& session) {
        return session.InsertOrder(accountId, code, exchangeText, price, volume, direction, offset,
                                   hedge, priceType, orderNumber, text);
    });
    // Without a session the caller's text buffer gets the not-connected message, so the failure
    // comes with readable text.
    if (result == BRIDGE_ERR_NOT_CONNECTED && text != nullptr) {
        CopyText(text, BRIDGE_TEXT_SIZE, texts::kNotConnectedText);
    }
    return result;
}

int OrderAction(const OrderRecord* order, const char* /*reason*/) {
    // A null order is rejected before the lock; the reason text is not used.
    if (order == nullptr) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    return WithSession([&](TraderSession& session) { return session.CancelOrder(*order); });
}

int OrderPatch(int accountId, const char* instrument, const char* /*exchange*/, double price,
               int volume, char direction, char offset, char hedge, double baseCommission,
               double extraCommission) {
    // The exchange argument is dropped; everything else, including both commissions, goes to
    // PatchPosition.
    return WithSession([&](TraderSession& session) {
        return session.PatchPosition(accountId, instrument, price, volume, direction, offset, hedge,
                                     baseCommission, extraCommission);
    });
}

int ProcessCloseToday(const ContractRecord* contract) {
    if (contract == nullptr) {
        return 0;
    }
    // Returns 1 when Exchanges reports that the contract's exchange distinguishes close-today, and
    // 0 otherwise, including for a null contract.
    return Exchanges::DistinguishesCloseToday(FieldText(contract->exchange)) ? 1 : 0;
}

// --- quotes ----------------------------------------------------------------

int GetMaxSubscribable(void) {
    // Reads the QuoteBook limit without the mutex; after a start it is the clamped MaxSubscribable
    // setting.
    return TheBridge().quotes.MaxEntries();
}

int SubscribeQuote(const SubscriptionEntry* entries, int count) {
    // Works on the shared QuoteBook without the mutex or a session check, and returns its result
    // unchanged.
    return TheBridge().quotes.Subscribe(entries, count);
}

// --- operations the service does not offer --------------------------------

int QueryMoneyHistory(int, const char*, const char*, const char*) {
    // Each export in this group ignores its arguments and always returns BRIDGE_ERR_UNSUPPORTED.
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryTradeStatistics(int, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryBrokerNotice(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int ChangePassword(const char*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryBank(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryBankAccount(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryBankBalance(const char*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryBankTransferDetail(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryFutureToBankLimit(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int TransferBankToFuture(const char*, const char*, const char*, double) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int TransferFutureToBank(const char*, const char*, const char*, double) {
    return BRIDGE_ERR_UNSUPPORTED;
}

int QueryCFMMC(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}

}  // extern "C"

// Every export must match its type in the shared header.
static_assert(std::is_same_v<decltype(&GetTraderDllVersion), PFN_GetTraderDllVersion>);
static_assert(std::is_same_v<decltype(&GetNameOfTradeSystem), PFN_GetNameOfTradeSystem>);
static_assert(std::is_same_v<decltype(&GetShortNameOfTradeSystem), PFN_GetShortNameOfTradeSystem>);
static_assert(std::is_same_v<decltype(&GetServerCount), PFN_GetServerCount>);
static_assert(std::is_same_v<decltype(&GetServerName), PFN_GetServerName>);
static_assert(std::is_same_v<decltype(&TradeInitialize), PFN_TradeInitialize>);
static_assert(std::is_same_v<decltype(&TradeFinalize), PFN_TradeFinalize>);
static_assert(std::is_same_v<decltype(&TraderDllAlloc), PFN_TraderDllAlloc>);
static_assert(std::is_same_v<decltype(&TraderDllFree), PFN_TraderDllFree>);
static_assert(std::is_same_v<decltype(&GetTradeDate), PFN_GetTradeDate>);
static_assert(std::is_same_v<decltype(&GetInvestor), PFN_GetInvestor>);
static_assert(std::is_same_v<decltype(&IsReady), PFN_IsReady>);
static_assert(std::is_same_v<decltype(&IsCffex), PFN_IsCffex>);
static_assert(std::is_same_v<decltype(&GetExchange), PFN_GetExchange>);
static_assert(std::is_same_v<decltype(&GetExchangeByCode), PFN_GetExchangeByCode>);
static_assert(std::is_same_v<decltype(&SetExchangeTime), PFN_SetExchangeTime>);
static_assert(std::is_same_v<decltype(&QueryGroups), PFN_QueryGroups>);
static_assert(std::is_same_v<decltype(&QueryGroupAccounts), PFN_QueryGroupAccounts>);
static_assert(std::is_same_v<decltype(&QueryMainAccounts), PFN_QueryMainAccounts>);
static_assert(std::is_same_v<decltype(&QueryContract), PFN_QueryContract>);
static_assert(std::is_same_v<decltype(&QueryQuote), PFN_QueryQuote>);
static_assert(std::is_same_v<decltype(&QueryOrder), PFN_QueryOrder>);
static_assert(std::is_same_v<decltype(&QueryTrade), PFN_QueryTrade>);
static_assert(std::is_same_v<decltype(&QueryInvestorPosition), PFN_QueryInvestorPosition>);
static_assert(std::is_same_v<decltype(&QuerySinglePosition), PFN_QuerySinglePosition>);
static_assert(
    std::is_same_v<decltype(&QueryInvestorPositionDetail), PFN_QueryInvestorPositionDetail>);
static_assert(
    std::is_same_v<decltype(&QueryCombinePositionDetail), PFN_QueryCombinePositionDetail>);
static_assert(std::is_same_v<decltype(&QueryTradingAccount), PFN_QueryTradingAccount>);
static_assert(std::is_same_v<decltype(&QueryTradingParams), PFN_QueryTradingParams>);
static_assert(std::is_same_v<decltype(&QueryMarginRate), PFN_QueryMarginRate>);
static_assert(std::is_same_v<decltype(&QueryCommissionRate), PFN_QueryCommissionRate>);
static_assert(std::is_same_v<decltype(&QueryMaxOrderVolume), PFN_QueryMaxOrderVolume>);
static_assert(std::is_same_v<decltype(&QuerySettlementInfo), PFN_QuerySettlementInfo>);
static_assert(std::is_same_v<decltype(&OrderInsert), PFN_OrderInsert>);
static_assert(std::is_same_v<decltype(&OrderAction), PFN_OrderAction>);
static_assert(std::is_same_v<decltype(&OrderPatch), PFN_OrderPatch>);
static_assert(std::is_same_v<decltype(&ProcessCloseToday), PFN_ProcessCloseToday>);
static_assert(std::is_same_v<decltype(&GetMaxSubscribable), PFN_GetMaxSubscribable>);
static_assert(std::is_same_v<decltype(&SubscribeQuote), PFN_SubscribeQuote>);
// The unsupported exports are checked as well, so their unnamed parameters still match the
// header's types.
static_assert(std::is_same_v<decltype(&QueryMoneyHistory), PFN_QueryMoneyHistory>);
static_assert(std::is_same_v<decltype(&QueryTradeStatistics), PFN_QueryTradeStatistics>);
static_assert(std::is_same_v<decltype(&QueryBrokerNotice), PFN_QueryBrokerNotice>);
static_assert(std::is_same_v<decltype(&ChangePassword), PFN_ChangePassword>);
static_assert(std::is_same_v<decltype(&QueryBank), PFN_QueryBank>);
static_assert(std::is_same_v<decltype(&QueryBankAccount), PFN_QueryBankAccount>);
static_assert(std::is_same_v<decltype(&QueryBankBalance), PFN_QueryBankBalance>);
static_assert(std::is_same_v<decltype(&QueryBankTransferDetail), PFN_QueryBankTransferDetail>);
static_assert(std::is_same_v<decltype(&QueryFutureToBankLimit), PFN_QueryFutureToBankLimit>);
static_assert(std::is_same_v<decltype(&TransferBankToFuture), PFN_TransferBankToFuture>);
static_assert(std::is_same_v<decltype(&TransferFutureToBank), PFN_TransferFutureToBank>);
static_assert(std::is_same_v<decltype(&QueryCFMMC), PFN_QueryCFMMC>);
static_assert(std::is_same_v<decltype(&GetTraderDllAllocStats), PFN_GetTraderDllAllocStats>);
static_assert(std::is_same_v<decltype(&UseEventQueue), PFN_UseEventQueue>);
// A mismatch fails the build, instead of letting a caller invoke an export through a wrong
// function pointer type, which would be undefined behavior.
static_assert(std::is_same_v<decltype(&TakeBridgeEvent), PFN_TakeBridgeEvent>);
