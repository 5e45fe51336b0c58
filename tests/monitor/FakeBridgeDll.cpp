// A stand-in tradebridge.dll for the binding tests: every operation exported
// under its name with the interface's signature. Built in variants:
//   FAKE_BRIDGE_VERSION       the version GetTraderDllVersion reports
//   FAKE_BRIDGE_OMIT_REQUIRED leaves out QueryOrder (a required operation)
//   FAKE_BRIDGE_ONLY_REQUIRED leaves out every optional operation
// Operations answer "unsupported"; TradeFinalize calls are counted.
#include "BridgeAbi.h"

// C linkage and dllexport export each function under its plain, unmangled name, so it can be found
// by a name lookup.
#define FAKE_EXPORT extern "C" __declspec(dllexport)

namespace {
// Counts TradeFinalize calls since the module loaded; tests read it through FakeFinalizeCount.
int g_finalizeCount = 0;
}

// Reports whatever FAKE_BRIDGE_VERSION the variant was built with, so different builds can present
// different versions.
FAKE_EXPORT int GetTraderDllVersion(void) {
    return FAKE_BRIDGE_VERSION;
}
// Writes an empty string when given a buffer and tolerates null; returns 0 either way.
FAKE_EXPORT int GetNameOfTradeSystem(char* buffer) {
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    return 0;
}
// The short name gives the same empty answer by delegating to GetNameOfTradeSystem.
FAKE_EXPORT int GetShortNameOfTradeSystem(char* buffer) {
    return GetNameOfTradeSystem(buffer);
}
FAKE_EXPORT int GetServerCount(void) {
    return 0;
}
// Clears the first byte only when the buffer is non-null and its size is positive.
FAKE_EXPORT int GetServerName(int, char* buffer, int size) {
    if (buffer != nullptr && size > 0) {
        buffer[0] = '\0';
    }
    return 0;
}
// Ignores every argument and always reports BRIDGE_INIT_FAILED, so no session is ever started.
FAKE_EXPORT int TradeInitialize(void*, unsigned int, int, int, const char*, const char*,
                                const char*, const char*, const char*, const char*, const char*,
                                const char*, int) {
    return BRIDGE_INIT_FAILED;
}
FAKE_EXPORT int TradeFinalize(void*) {
    // The comma expression increments the counter first, then returns 0.
    return ++g_finalizeCount, 0;
}
// Returns null for any size; TraderDllFree does nothing, which matches, since nothing is ever
// allocated.
FAKE_EXPORT void* TraderDllAlloc(size_t) {
    return nullptr;
}
FAKE_EXPORT void TraderDllFree(void*) {}
FAKE_EXPORT int GetTradeDate(char* buffer) {
    if (buffer != nullptr) {
        buffer[0] = '\0';
    }
    return 0;
}
// Clears the name and identifier buffers when given, leaves the third untouched, and still returns
// -1.
FAKE_EXPORT int GetInvestor(char* name, char* identifier, char*) {
    if (name != nullptr) {
        name[0] = '\0';
    }
    if (identifier != nullptr) {
        identifier[0] = '\0';
    }
    return -1;
}
FAKE_EXPORT int IsReady(void) {
    return 0;
}
FAKE_EXPORT int IsCffex(void) {
    return 0;
}
// No exchanges exist: lookup by index gives null, and lookup by code gives -1.
FAKE_EXPORT const BridgeExchange* GetExchange(int) {
    return nullptr;
}
FAKE_EXPORT int GetExchangeByCode(const char*) {
    return -1;
}
// This query and those after it return BRIDGE_ERR_UNSUPPORTED without touching their arguments.
FAKE_EXPORT int QueryGroups(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryGroupAccounts(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryMainAccounts(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryTradingAccount(int, const char*, const char*, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryInvestorPosition(int, const char*, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QuerySinglePosition(int, const char*, const PositionRecord*, char, char, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
#ifndef FAKE_BRIDGE_OMIT_REQUIRED
// Builds that define FAKE_BRIDGE_OMIT_REQUIRED export no QueryOrder symbol at all, so a lookup by
// that name fails.
FAKE_EXPORT int QueryOrder(int, const char*, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
#endif
FAKE_EXPORT int QueryTrade(int, const char*, int, int, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryContract(int, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryMaxOrderVolume(int, const char*, const ContractRecord*, double, char, char,
                                    char) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int OrderInsert(int, const char*, const ContractRecord*, double, int, char, char, char,
                            char, int*, char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int OrderAction(const OrderRecord*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int OrderPatch(int, const char*, const char*, double, int, char, char, char, double,
                           double) {
    return BRIDGE_ERR_UNSUPPORTED;
}
// Unlike the queries, this returns 0 for any contract pointer.
FAKE_EXPORT int ProcessCloseToday(const ContractRecord*) {
    return 0;
}
FAKE_EXPORT int QuerySettlementInfo(int, const char*, const char*, int, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryMoneyHistory(int, const char*, const char*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryTradeStatistics(int, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryBrokerNotice(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int ChangePassword(const char*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}

#ifndef FAKE_BRIDGE_ONLY_REQUIRED
// Everything from here to the matching endif is left out when FAKE_BRIDGE_ONLY_REQUIRED is
// defined.
FAKE_EXPORT int QueryInvestorPositionDetail(int, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryCombinePositionDetail(int, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryQuote(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryMarginRate(int, const char*, const char*, const ContractRecord*, char, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryCommissionRate(int, const char*, const char*, int) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryTradingParams(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
// Accepts any exchange time and reports success.
FAKE_EXPORT int SetExchangeTime(int, int, uint32_t) {
    return 0;
}
FAKE_EXPORT int QueryBank(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryBankAccount(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryBankBalance(const char*, const char*) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryBankTransferDetail(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryFutureToBankLimit(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int TransferBankToFuture(const char*, const char*, const char*, double) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int TransferFutureToBank(const char*, const char*, const char*, double) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int QueryCFMMC(void) {
    return BRIDGE_ERR_UNSUPPORTED;
}
FAKE_EXPORT int GetMaxSubscribable(void) {
    // Passes on the header's BRIDGE_MAX_SUBSCRIBABLE unchanged.
    return BRIDGE_MAX_SUBSCRIBABLE;
}
// Accepts any subscription list and count and reports success without storing anything.
FAKE_EXPORT int SubscribeQuote(const SubscriptionEntry*, int) {
    return 0;
}
#endif

// Test support: how often TradeFinalize was called.
FAKE_EXPORT int FakeFinalizeCount(void) {
    // Sits outside both conditional blocks, so every variant exports the counter.
    return g_finalizeCount;
}
