#pragma once
// tradebridge.dll loaded by name, as the desktop program loads it, with every
// operation looked up by name.
#include <windows.h>

#include <string>
#include <vector>

#include "BridgeAbi.h"

// Every operation of the interface: X(name).
// clang-format off
#define BRIDGE_OPERATIONS(X) \
    X(GetTraderDllVersion) \
    X(GetNameOfTradeSystem) \
    X(GetShortNameOfTradeSystem) \
    X(GetServerCount) \
    X(GetServerName) \
    X(TradeInitialize) \
    X(TradeFinalize) \
    X(TraderDllAlloc) \
    X(TraderDllFree) \
    X(GetTradeDate) \
    X(GetInvestor) \
    X(IsReady) \
    X(IsCffex) \
    X(GetExchange) \
    X(GetExchangeByCode) \
    X(QueryGroups) \
    X(QueryGroupAccounts) \
    X(QueryMainAccounts) \
    X(QueryTradingAccount) \
    X(QueryInvestorPosition) \
    X(QuerySinglePosition) \
    X(QueryOrder) \
    X(QueryTrade) \
    X(QueryContract) \
    X(QueryMaxOrderVolume) \
    X(QueryInvestorPositionDetail) \
    X(QueryCombinePositionDetail) \
    X(QueryQuote) \
    X(QueryMarginRate) \
    X(QueryCommissionRate) \
    X(QueryTradingParams) \
    X(OrderInsert) \
    X(OrderAction) \
    X(OrderPatch) \
    X(ProcessCloseToday) \
    X(QuerySettlementInfo) \
    X(QueryMoneyHistory) \
    X(QueryTradeStatistics) \
    X(QueryBrokerNotice) \
    X(ChangePassword) \
    X(SetExchangeTime) \
    X(QueryBank) \
    X(QueryBankAccount) \
    X(QueryBankBalance) \
    X(QueryBankTransferDetail) \
    X(QueryFutureToBankLimit) \
    X(TransferBankToFuture) \
    X(TransferFutureToBank) \
    X(QueryCFMMC) \
    X(GetMaxSubscribable) \
    X(SubscribeQuote) \
    X(UseEventQueue) \
    X(TakeBridgeEvent) \
    X(GetTraderDllAllocStats)
// clang-format on

struct BridgeDll {
#define BRIDGE_MEMBER(name) PFN_##name name = nullptr;
    BRIDGE_OPERATIONS(BRIDGE_MEMBER)
#undef BRIDGE_MEMBER

    HMODULE module = nullptr;
    std::vector<std::string> missing;  // names not exported

    // Loads "tradebridge.dll" once for the process; false when it cannot be loaded.
    static BridgeDll& Get();
    bool Loaded() const {
        return module != nullptr;
    }

    BridgeAllocStats Stats() const {
        BridgeAllocStats stats{};
        GetTraderDllAllocStats(&stats);
        return stats;
    }
};
