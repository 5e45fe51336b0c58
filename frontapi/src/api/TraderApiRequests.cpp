// The requests that go to the server: each builds its text and sends it as one
// frame. A null record or a text that does not fit is not sent (-1).
#include "api/TraderApiImpl.h"
#include "net/Socket.h"
#include "proto/Requests.h"

namespace frontapi {
namespace {

// The context of one request. The login values are copied under the session
// lock, as the socket thread may be writing them at the same moment.
struct ContextCopy {
    // Private copies of the three session texts, sized like the SessionState members they are read
    // from. context points into these arrays, so the copy must outlive every use of its context.
    char macText[sizeof(SessionState::macText)];
    char loginUserID[sizeof(SessionState::loginUserID)];
    char loginScope[sizeof(SessionState::loginScope)];
    // Filled in the constructor to point at the arrays above. In every request method the
    // ContextCopy is a local, so the context is valid only for the duration of that call.
    RequestContext context;

    // withTick stamps context.tickCount with the current millisecond tick. Only order insert and
    // order patch pass true; every other request, including the cut and admin forms that use the
    // default, sends 0.
    explicit ContextCopy(const SessionState& session, bool withTick = false) {
        session.Read(session.macText, macText);
        session.Read(session.loginUserID, loginUserID);
        session.Read(session.loginScope, loginScope);
        // The members are NUL-terminated by the login decoder; keep it so even
        // if a writer ever filled one to its end.
        macText[sizeof macText - 1] = '\0';
        loginUserID[sizeof loginUserID - 1] = '\0';
        loginScope[sizeof loginScope - 1] = '\0';
        // From here on the builders see only these local copies and never the live session
        // members, so a login arriving on the socket thread cannot change a text mid-build.
        context.macText = macText;
        context.loginUserID = loginUserID;
        context.loginScope = loginScope;
        // Only the part of the tick that fits in unsigned is kept. Requests built without a tick
        // carry 0 here.
        context.tickCount = withTick ? static_cast<unsigned>(frontnet::TickCountMs()) : 0;
    }
};

}  // namespace

// Sends a request whose builder takes the caller's record by pointer (it cuts
// texts in the caller's record).
#define FRONTAPI_SEND_CUT(Operation, Record, Builder, Code, Size)           \
    int TraderApiImpl::Operation(Record* p, int nRequestID) {               \
        if (p == nullptr) {                                                 \
            return -1;                                                      \
        }                                                                   \
        ContextCopy copy(session_);                                         \
        char buf[Size];                                                     \
        int length = Builder(copy.context, p, nRequestID, buf, sizeof buf); \
        return length < 0 ? -1 : SendRequest(Code, buf, length);            \
    }

// Sends a request built from a read-only record.
#define FRONTAPI_SEND(Operation, Record, Builder, Code, Size, WithTick)      \
    int TraderApiImpl::Operation(Record* p, int nRequestID) {                \
        if (p == nullptr) {                                                  \
            return -1;                                                       \
        }                                                                    \
        ContextCopy copy(session_, WithTick);                                \
        char buf[Size];                                                      \
        int length = Builder(copy.context, *p, nRequestID, buf, sizeof buf); \
        return length < 0 ? -1 : SendRequest(Code, buf, length);             \
    }

// Sends an administrator query (no record: the login values say who asks).
#define FRONTAPI_SEND_ADMIN(Operation, Builder, Code)                    \
    int TraderApiImpl::Operation(int nRequestID) {                       \
        ContextCopy copy(session_);                                      \
        char buf[kLongRequestSize];                                      \
        int length = Builder(copy.context, nRequestID, buf, sizeof buf); \
        return length < 0 ? -1 : SendRequest(Code, buf, length);         \
    }

// Login and password update use the pointer form because their builders take the caller's record
// non-const and may cut texts in it, so the caller can see a changed record afterwards. Every
// other record is passed by const reference. Each method returns -1 for a null record or a
// negative builder length, and otherwise the result of SendRequest. Short requests build into
// kShortRequestSize buffers and the rest into kLongRequestSize. The three admin queries take no
// record, so null cannot fail them.
FRONTAPI_SEND_CUT(ReqUserLogin, CThostFtdcReqUserLoginField, BuildUserLogin, kCodeUserLogin,
                  kShortRequestSize)
FRONTAPI_SEND_CUT(ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, BuildUserPasswordUpdate,
                  kCodeUserPasswordUpdate, kShortRequestSize)

FRONTAPI_SEND(ReqUserLogout, CThostFtdcUserLogoutField, BuildUserLogout, kCodeUserLogout,
              kShortRequestSize, false)
FRONTAPI_SEND(ReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField,
              BuildTradingAccountPasswordUpdate, kCodeTradingAccountPasswordUpdate,
              kShortRequestSize, false)
FRONTAPI_SEND(ReqOrderInsert, CThostFtdcInputOrderField, BuildOrderInsert, kCodeOrderInsert,
              kLongRequestSize, true)
FRONTAPI_SEND(ReqOrderPatch, CThostFtdcInputPatchOrderField, BuildOrderPatch, kCodeOrderPatch,
              kLongRequestSize, true)
FRONTAPI_SEND(ReqOrderAction, CThostFtdcInputOrderActionField, BuildOrderAction, kCodeOrderAction,
              kLongRequestSize, false)
FRONTAPI_SEND(ReqQueryMaxOrderVolume, CThostFtdcQueryMaxOrderVolumeField, BuildQueryMaxOrderVolume,
              kCodeQueryMaxOrderVolume, kLongRequestSize, false)
FRONTAPI_SEND(ReqQryOrder, CThostFtdcQryOrderField, BuildQryOrder, kCodeQryOrder, kLongRequestSize,
              false)
FRONTAPI_SEND(ReqQryTrade, CThostFtdcQryTradeField, BuildQryTrade, kCodeQryTrade, kLongRequestSize,
              false)
FRONTAPI_SEND(ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField, BuildQryInvestorPosition,
              kCodeQryInvestorPosition, kLongRequestSize, false)
FRONTAPI_SEND(ReqQryTradingAccount, CThostFtdcQryTradingAccountField, BuildQryTradingAccount,
              kCodeQryTradingAccount, kLongRequestSize, false)
FRONTAPI_SEND(ReqQryExchange, CThostFtdcQryExchangeField, BuildQryExchange, kCodeQryExchange,
              kLongRequestSize, false)
FRONTAPI_SEND(ReqQryInstrument, CThostFtdcQryInstrumentField, BuildQryInstrument,
              kCodeQryInstrument, kLongRequestSize, false)
FRONTAPI_SEND(ReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField, BuildQryDepthMarketData,
              kCodeQryDepthMarketData, kLongRequestSize, false)
FRONTAPI_SEND(ReqQrySettlementInfo, CThostFtdcQrySettlementInfoField, BuildQrySettlementInfo,
              kCodeQrySettlementInfo, kShortRequestSize, false)
FRONTAPI_SEND(ReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField,
              BuildQryInvestorPositionDetail, kCodeQryInvestorPositionDetail, kLongRequestSize,
              false)
FRONTAPI_SEND(ReqQryInvestorPositionCombineDetail, CThostFtdcQryInvestorPositionCombineDetailField,
              BuildQryInvestorPositionCombineDetail, kCodeQryInvestorPositionCombineDetail,
              kLongRequestSize, false)
FRONTAPI_SEND(ReqQryBrokerTradingParams, CThostFtdcQryBrokerTradingParamsField,
              BuildQryBrokerTradingParams, kCodeQryBrokerTradingParams, kLongRequestSize, false)

FRONTAPI_SEND_ADMIN(ReqQryGroups, BuildQryGroups, kCodeQryGroups)
FRONTAPI_SEND_ADMIN(ReqQryGroupAccounts, BuildQryGroupAccounts, kCodeQryGroupAccounts)
FRONTAPI_SEND_ADMIN(ReqQryMainAccounts, BuildQryMainAccounts, kCodeQryMainAccounts)

#undef FRONTAPI_SEND_CUT
#undef FRONTAPI_SEND
#undef FRONTAPI_SEND_ADMIN

}  // namespace frontapi
