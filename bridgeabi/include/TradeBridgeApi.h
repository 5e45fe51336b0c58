/*
 * Keeps the bridge's whole operation list in one X-macro so that the export names, the table
 * members and the required flags cannot drift apart. Each entry becomes a function-pointer member
 * whose type is the PFN_ name pasted onto it. The struct reads only the name. The 0/1 flag is left
 * for other code that expands the same list.
 */
#pragma once
// The trade bridge's operations as one table of function pointers. The binding
// fills it from tradebridge.dll; tests fill it with their own functions.
#include "BridgeAbi.h"

// Every operation the program looks up, with 1 for the ones it cannot do
// without. The name is both the export and the table member.
#define QOR_TRADE_BRIDGE_OPERATIONS(X) \
    X(GetTraderDllVersion, 1)          \
    X(GetNameOfTradeSystem, 1)         \
    X(GetShortNameOfTradeSystem, 1)    \
    X(GetServerCount, 1)               \
    X(GetServerName, 1)                \
    X(TradeInitialize, 1)              \
    X(TradeFinalize, 1)                \
    X(TraderDllAlloc, 1)               \
    X(TraderDllFree, 1)                \
    X(GetTradeDate, 1)                 \
    X(GetInvestor, 1)                  \
    X(IsReady, 1)                      \
    X(IsCffex, 1)                      \
    X(GetExchange, 1)                  \
    X(GetExchangeByCode, 1)            \
    X(QueryGroups, 1)                  \
    X(QueryGroupAccounts, 1)           \
    X(QueryMainAccounts, 1)            \
    X(QueryTradingAccount, 1)          \
    X(QueryInvestorPosition, 1)        \
    X(QuerySinglePosition, 1)          \
    X(QueryOrder, 1)                   \
    X(QueryTrade, 1)                   \
    X(QueryContract, 1)                \
    X(QueryMaxOrderVolume, 1)          \
    X(QueryInvestorPositionDetail, 0)  \
    X(QueryCombinePositionDetail, 0)   \
    X(QueryQuote, 0)                   \
    X(QueryMarginRate, 0)              \
    X(QueryCommissionRate, 0)          \
    X(QueryTradingParams, 0)           \
    X(OrderInsert, 1)                  \
    X(OrderAction, 1)                  \
    X(OrderPatch, 1)                   \
    X(ProcessCloseToday, 1)            \
    X(QuerySettlementInfo, 1)          \
    X(QueryMoneyHistory, 1)            \
    X(QueryTradeStatistics, 1)         \
    X(QueryBrokerNotice, 1)            \
    X(ChangePassword, 1)               \
    X(SetExchangeTime, 0)              \
    X(QueryBank, 0)                    \
    X(QueryBankAccount, 0)             \
    X(QueryBankBalance, 0)             \
    X(QueryBankTransferDetail, 0)      \
    X(QueryFutureToBankLimit, 0)       \
    X(TransferBankToFuture, 0)         \
    X(TransferFutureToBank, 0)         \
    X(QueryCFMMC, 0)                   \
    X(GetMaxSubscribable, 0)           \
    X(SubscribeQuote, 0)               \
    X(UseEventQueue, 0)                \
    X(TakeBridgeEvent, 0)

// All 53 members start as nullptr, so a default-constructed table calls nothing. Any entry left
// unfilled stays null, which matters most for the 19 entries flagged 0.
struct TradeBridgeApi {
// Adds the PFN_ prefix by token pasting. For example, X(IsReady, 1) becomes "PFN_IsReady IsReady =
// nullptr;". The flag is dropped here, and the #undef after the expansion keeps this helper name
// free for other expansions.
#define QOR_BRIDGE_MEMBER(name, required) PFN_##name name = nullptr;
    // Members follow list order, from GetTraderDllVersion first to TakeBridgeEvent last.
    QOR_TRADE_BRIDGE_OPERATIONS(QOR_BRIDGE_MEMBER)
#undef QOR_BRIDGE_MEMBER
};
