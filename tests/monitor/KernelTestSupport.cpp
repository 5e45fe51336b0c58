/*
 * Implements the kernel test helpers: a bridge table whose lambdas capture nothing, a temporary
 * directory per object, and helpers for reading and writing the files the tests check. Every table
 * operation reads its answers from the one global FakeBridgeState and records its calls there.
 * MakeFakeBridgeApi resets that state, so a test must call it before it sets results or reads
 * recorded calls, and all tables it returns share the same state. ReadTradeLog runs tallyview.exe
 * from this executable's own directory and splits what it prints into records.
 */
#include "KernelTestSupport.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The one state every table operation reads and writes; FakeBridge returns a reference to it, and
// MakeFakeBridgeApi overwrites it.
FakeBridgeState g_state;

// A null buffer is skipped; otherwise the buffer must hold the whole text plus its terminator.
void CopyText(char* out, const std::string& text) {
    if (out != nullptr) {
        std::strcpy(out, text.c_str());
    }
}

// Writes the call down and answers what the test asked for.
int Query(const std::string& name, const std::string& arguments = std::string()) {
    // Empty arguments leave the bare name, so parameterless queries such as QueryGroups are
    // recorded as one word.
    g_state.queries.push_back(arguments.empty() ? name : name + " " + arguments);
    const auto found = g_state.results.find(name);
    // An entry in results for this name wins over the shared default queryResult, so one query can
    // fail while the others succeed.
    return found != g_state.results.end() ? found->second : g_state.queryResult;
}

// Joins id, code and flag with single spaces; id 0, code "M1" and flag 0 give "0 M1 0".
std::string Arguments(int id, const char* code, int flag) {
    return std::to_string(id) + " " + code + " " + std::to_string(flag);
}

}  // namespace

// Searches only the present slots, so an exchange marked absent never matches, and an unknown code
// gives -1. The answer is the slot's rank field, not its index, so a test can reorder exchanges by
// changing ranks.
int FakeBridgeState::exchangeRank(const char* exchange) const {
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        if (exchangePresent[i] && std::strcmp(exchanges[i].id, exchange) == 0) {
            return exchanges[i].rank;
        }
    }
    return -1;
}

FakeBridgeState& FakeBridge() {
    return g_state;
}

// Resetting g_state first drops the results, recorded calls and flags of any earlier test; the
// slots are then named in a fixed order with rank equal to index.
TradeBridgeApi MakeFakeBridgeApi() {
    g_state = FakeBridgeState{};
    const char* ids[BRIDGE_EXCHANGE_COUNT] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        std::strcpy(g_state.exchanges[i].id, ids[i]);
        g_state.exchanges[i].rank = i;
    }
    // A constexpr local can be used in the lambdas below without capturing it.
    constexpr int kUnsupported = BRIDGE_ERR_UNSUPPORTED;
    TradeBridgeApi api;
    api.GetTraderDllVersion = []() { return g_state.version; };
    // The name comes back empty; only the return value, tradeSystemType, is under the test's
    // control.
    api.GetNameOfTradeSystem = [](char* buffer) {
        CopyText(buffer, "");
        return g_state.tradeSystemType;
    };
    api.GetShortNameOfTradeSystem = [](char* buffer) {
        CopyText(buffer, "");
        return g_state.tradeSystemType;
    };
    api.GetServerCount = []() { return 0; };
    api.GetServerName = [](int, char* buffer, int) {
        CopyText(buffer, "");
        return 0;
    };
    // Initialisation always reports BRIDGE_INIT_FAILED.
    api.TradeInitialize = [](void*, unsigned int, int, int, const char*, const char*, const char*,
                             const char*, const char*, const char*, const char*, const char*,
                             int) { return BRIDGE_INIT_FAILED; };
    // The comma operator counts the call and then returns 0.
    api.TradeFinalize = [](void*) { return ++g_state.finalizeCount, 0; };
    // Allocation always gives null; frees are only recorded, so a test can check which records the
    // kernel handed back.
    api.TraderDllAlloc = [](size_t) -> void* { return nullptr; };
    api.TraderDllFree = [](void* record) { g_state.freed.push_back(record); };
    // Writes tradeDate in decimal (20240131 becomes "20240131"), cut to BRIDGE_TRADE_DATE_SIZE
    // including the terminator, and also returns it as a number.
    api.GetTradeDate = [](char* buffer) {
        if (buffer != nullptr) {
            std::snprintf(buffer, BRIDGE_TRADE_DATE_SIZE, "%d", g_state.tradeDate);
        }
        return g_state.tradeDate;
    };
    api.GetInvestor = [](char* name, char* identifier, char*) {
        CopyText(name, "Administrator");
        CopyText(identifier, g_state.investorId);
        return 0;
    };
    api.IsReady = []() { return g_state.ready; };
    api.IsCffex = []() { return 0; };
    // Returns a pointer into g_state, so a test's later changes to exchanges are seen at once; an
    // out-of-range index or an absent slot gives null.
    api.GetExchange = [](int index) -> const BridgeExchange* {
        if (index < 0 || index >= BRIDGE_EXCHANGE_COUNT || !g_state.exchangePresent[index]) {
            return nullptr;
        }
        return &g_state.exchanges[index];
    };
    api.GetExchangeByCode = [](const char* exchange) { return g_state.exchangeRank(exchange); };
    // Every call is recorded. The slot moves only when followSetExchangeTime is set and the index
    // is valid, so clearing the flag leaves the slot untouched while the call still shows in
    // exchangeTimeCalls.
    api.SetExchangeTime = [](int index, int hhmmss, uint32_t tick) {
        g_state.exchangeTimeCalls.push_back({index, hhmmss, tick});
        if (g_state.followSetExchangeTime && index >= 0 && index < BRIDGE_EXCHANGE_COUNT) {
            g_state.exchanges[index].syncTime = hhmmss;
            g_state.exchanges[index].syncTick = tick;
        }
        return 0;
    };
    // The load queries go through Query, so each one is recorded and answered from results or
    // queryResult.
    api.QueryGroups = []() { return Query("QueryGroups"); };
    api.QueryGroupAccounts = []() { return Query("QueryGroupAccounts"); };
    api.QueryMainAccounts = []() { return Query("QueryMainAccounts"); };
    // The date follows the three shared arguments: id 1001, code "S1001", following 0 and date
    // "20240131" give "1001 S1001 0 20240131".
    api.QueryTradingAccount = [](int id, const char* code, const char* date, int following) {
        return Query("QueryTradingAccount", Arguments(id, code, following) + " " + date);
    };
    api.QueryInvestorPosition = [](int id, const char* code, int loading) {
        return Query("QueryInvestorPosition", Arguments(id, code, loading));
    };
    // This call does not go through Query: it copies the instrument out of the position into
    // singlePositionCalls and always answers 0.
    api.QuerySinglePosition = [](int accountId, const char* code, const PositionRecord* position,
                                 char direction, char hedge, int reserved) {
        g_state.singlePositionCalls.push_back(
            {accountId, code, position->instrument, direction, hedge, reserved});
        return 0;
    };
    api.QueryOrder = [](int id, const char* code, int loading) {
        return Query("QueryOrder", Arguments(id, code, loading));
    };
    // The two unnamed ints are dropped, so the recorded text has the same shape as QueryOrder's.
    api.QueryTrade = [](int id, const char* code, int, int, int loading) {
        return Query("QueryTrade", Arguments(id, code, loading));
    };
    api.QueryContract = [](int id, const char* code) {
        return Query("QueryContract", std::to_string(id) + " " + code);
    };
    // Order entry and the settlement, bank and password calls answer kUnsupported and record
    // nothing.
    api.QueryMaxOrderVolume = [](int, const char*, const ContractRecord*, double, char, char,
                                 char) { return kUnsupported; };
    api.QueryInvestorPositionDetail = [](int id, const char* code) {
        return Query("QueryInvestorPositionDetail", std::to_string(id) + " " + code);
    };
    api.QueryCombinePositionDetail = [](int id, const char* code) {
        return Query("QueryCombinePositionDetail", std::to_string(id) + " " + code);
    };
    api.QueryQuote = []() { return Query("QueryQuote"); };
    api.QueryMarginRate = [](int id, const char* code, const char* instrument,
                             const ContractRecord*, char hedge, int loading) {
        return Query("QueryMarginRate",
                     Arguments(id, code, loading) + " " + instrument + " " + hedge);
    };
    api.QueryCommissionRate = [](int id, const char* code, const char* instrument, int loading) {
        return Query("QueryCommissionRate", Arguments(id, code, loading) + " " + instrument);
    };
    api.QueryTradingParams = []() { return Query("QueryTradingParams"); };
    api.OrderInsert = [](int, const char*, const ContractRecord*, double, int, char, char, char,
                         char, int*, char*) { return kUnsupported; };
    api.OrderAction = [](const OrderRecord*, const char*) { return kUnsupported; };
    api.OrderPatch = [](int, const char*, const char*, double, int, char, char, char, double,
                        double) { return kUnsupported; };
    api.ProcessCloseToday = [](const ContractRecord*) { return 0; };
    api.QuerySettlementInfo = [](int, const char*, const char*, int, int) { return kUnsupported; };
    api.QueryMoneyHistory = [](int, const char*, const char*, const char*) { return kUnsupported; };
    api.QueryTradeStatistics = [](int, const char*) { return kUnsupported; };
    api.QueryBrokerNotice = []() { return kUnsupported; };
    api.ChangePassword = [](const char*, const char*) { return kUnsupported; };
    api.QueryBank = []() { return kUnsupported; };
    api.QueryBankAccount = []() { return kUnsupported; };
    api.QueryBankBalance = [](const char*, const char*) { return kUnsupported; };
    api.QueryBankTransferDetail = []() { return kUnsupported; };
    api.QueryFutureToBankLimit = []() { return kUnsupported; };
    api.TransferBankToFuture = [](const char*, const char*, const char*, double) {
        return kUnsupported;
    };
    api.TransferFutureToBank = [](const char*, const char*, const char*, double) {
        return kUnsupported;
    };
    api.QueryCFMMC = []() { return kUnsupported; };
    // The limit is fixed at BRIDGE_MAX_SUBSCRIBABLE, and subscriptions are accepted without being
    // recorded.
    api.GetMaxSubscribable = []() { return BRIDGE_MAX_SUBSCRIBABLE; };
    api.SubscribeQuote = [](const SubscriptionEntry*, int) { return 0; };
    return api;
}

// The name joins the process id with a counter kept per process, so separate test processes and
// several objects in one process get different paths. A leftover directory of the same name is
// removed first.
ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("monitor-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path_ = dir.string();
    // File depends on this trailing backslash when it appends a name.
    if (path_.empty() || path_.back() != '\\') {
        path_ += '\\';
    }
}

// The error_code overload keeps a failed removal, such as a file still open, from throwing out of
// the destructor.
ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

// Finds tallyview.exe by cutting this executable's path just after its last backslash.
bool ReadTradeLog(const std::string& path, std::vector<std::string>* lines) {
    lines->clear();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string program(self);
    program = program.substr(0, program.find_last_of('\\') + 1) + "tallyview.exe";
    // cmd /c strips the outer quotes.
    const std::string command = "\"\"" + program + "\" -u \"" + path + "\"\"";
    // Binary mode lets \r\n reach the splitting loop unchanged; the loop then strips the \r
    // itself.
    FILE* pipe = _popen(command.c_str(), "rb");
    if (pipe == nullptr) {
        return false;
    }
    std::string out;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    // The exit code alone decides the result, but lines read before a failure are still returned.
    const int exitCode = _pclose(pipe);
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
        // Everything before the first tab is the time stamp; a line without a tab is kept whole. A
        // final newline ends the loop without adding an empty line, but an empty line in the
        // middle is kept.
        const std::size_t tab = line.find('\t');
        lines->push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        start = end + 1;
    }
    return exitCode == 0;
}

// Creates any missing parent directories, then replaces an existing file; binary mode writes the
// bytes without newline translation.
void WriteTextFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// Any attribute answer counts, so a directory at the path also reports true.
bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
