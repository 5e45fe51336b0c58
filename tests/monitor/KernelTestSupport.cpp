#include "KernelTestSupport.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

FakeBridgeState g_state;

void CopyText(char* out, const std::string& text) {
    if (out != nullptr) {
        std::strcpy(out, text.c_str());
    }
}

}  // namespace

FakeBridgeState& FakeBridge() {
    return g_state;
}

TradeBridgeApi MakeFakeBridgeApi() {
    g_state = FakeBridgeState{};
    const char* ids[BRIDGE_EXCHANGE_COUNT] = {"SHFE", "DCE", "CZCE", "CFFEX", "INE"};
    for (int i = 0; i < BRIDGE_EXCHANGE_COUNT; ++i) {
        std::strcpy(g_state.exchanges[i].id, ids[i]);
        g_state.exchanges[i].rank = i;
    }
    constexpr int kUnsupported = BRIDGE_ERR_UNSUPPORTED;
    TradeBridgeApi api;
    api.GetTraderDllVersion = []() { return g_state.version; };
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
    api.TradeInitialize = [](void*, unsigned int, int, int, const char*, const char*, const char*,
                             const char*, const char*, const char*, const char*, const char*,
                             int) { return BRIDGE_INIT_FAILED; };
    api.TradeFinalize = [](void*) { return ++g_state.finalizeCount, 0; };
    api.TraderDllAlloc = [](size_t) -> void* { return nullptr; };
    api.TraderDllFree = [](void* record) { g_state.freed.push_back(record); };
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
    api.IsReady = []() { return 1; };
    api.IsCffex = []() { return 0; };
    api.GetExchange = [](int index) -> const BridgeExchange* {
        if (index < 0 || index >= BRIDGE_EXCHANGE_COUNT || !g_state.exchangePresent[index]) {
            return nullptr;
        }
        return &g_state.exchanges[index];
    };
    api.GetExchangeByCode = [](const char*) { return -1; };
    api.SetExchangeTime = [](int index, int hhmmss, uint32_t tick) {
        g_state.exchangeTimeCalls.push_back({index, hhmmss, tick});
        if (g_state.followSetExchangeTime && index >= 0 && index < BRIDGE_EXCHANGE_COUNT) {
            g_state.exchanges[index].syncTime = hhmmss;
            g_state.exchanges[index].syncTick = tick;
        }
        return 0;
    };
    api.QueryGroups = []() { return kUnsupported; };
    api.QueryGroupAccounts = []() { return kUnsupported; };
    api.QueryMainAccounts = []() { return kUnsupported; };
    api.QueryTradingAccount = [](int, const char*, const char*, int) { return kUnsupported; };
    api.QueryInvestorPosition = [](int, const char*, int) { return kUnsupported; };
    api.QuerySinglePosition = [](int accountId, const char* code, const PositionRecord* position,
                                 char direction, char hedge, int reserved) {
        g_state.singlePositionCalls.push_back(
            {accountId, code, position->instrument, direction, hedge, reserved});
        return 0;
    };
    api.QueryOrder = [](int, const char*, int) { return kUnsupported; };
    api.QueryTrade = [](int, const char*, int, int, int) { return kUnsupported; };
    api.QueryContract = [](int, const char*) { return kUnsupported; };
    api.QueryMaxOrderVolume = [](int, const char*, const ContractRecord*, double, char, char,
                                 char) { return kUnsupported; };
    api.QueryInvestorPositionDetail = [](int, const char*) { return kUnsupported; };
    api.QueryCombinePositionDetail = [](int, const char*) { return kUnsupported; };
    api.QueryQuote = []() { return kUnsupported; };
    api.QueryMarginRate = [](int, const char*, const char*, const ContractRecord*, char, int) {
        return kUnsupported;
    };
    api.QueryCommissionRate = [](int, const char*, const char*, int) { return kUnsupported; };
    api.QueryTradingParams = []() { return kUnsupported; };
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
    api.GetMaxSubscribable = []() { return BRIDGE_MAX_SUBSCRIBABLE; };
    api.SubscribeQuote = [](const SubscriptionEntry*, int) { return 0; };
    return api;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("monitor-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path_ = dir.string();
    if (path_.empty() || path_.back() != '\\') {
        path_ += '\\';
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(path_), ignored);
}

std::string GbkBytes(const wchar_t* text) {
    const int length = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return std::string();
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(936, 0, text, -1, &bytes[0], length, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(length - 1));
    return bytes;
}

void WriteTextFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
