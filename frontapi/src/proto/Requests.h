#pragma once
// Building the request texts that go to the server, one per sent Req... operation.
// Each builder formats into buf (256 or 512 bytes as the operation needs) and
// returns the text length, or -1 when it does not fit.
#include <cstddef>

#include "ThostFtdcTraderApi.h"
#include "api/SessionState.h"

namespace frontapi {

// Everything a request text needs besides the caller's record.
struct RequestContext {
    const char* macText = "";
    const char* loginUserID = "";
    const char* loginScope = "";
    unsigned tickCount = 0;  // millisecond tick count at the time of sending
};

// Buffer sizes of the request texts: the short one for login, logout, both
// password updates and the settlement query, the long one for all others.
constexpr size_t kShortRequestSize = 256;
constexpr size_t kLongRequestSize = 512;

// Function codes of the sent requests.
enum RequestCode : int {
    kCodeQryGroups = 4050,
    kCodeQryGroupAccounts = 4051,
    kCodeQryMainAccounts = 4052,
    kCodeOrderPatch = 4053,
    kCodeUserLogin = 6011,
    kCodeQryTradingAccount = 6012,
    kCodeQryTrade = 6013,
    kCodeQryInvestorPosition = 6014,
    kCodeQryDepthMarketData = 6017,
    kCodeQryInstrument = 6018,
    kCodeQryOrder = 6019,
    kCodeOrderInsert = 6021,
    kCodeOrderAction = 6022,
    kCodeUserPasswordUpdate = 6023,
    kCodeTradingAccountPasswordUpdate = 6024,
    kCodeQryBrokerTradingParams = 6026,
    kCodeQryInvestorPositionDetail = 6035,
    kCodeQryInvestorPositionCombineDetail = 6036,
    kCodeQryExchange = 6038,
    kCodeQueryMaxOrderVolume = 6044,
    kCodeUserLogout = 6061,
    kCodeQrySettlementInfo = 6072,
};

// Character codes of the service in requests.
char RequestDirectionCode(char direction);  // '0' buy, else '1'
char RequestOffsetCode(char offset);        // '3' -> '2', '4' and '1' -> '1', else '0'
char RequestHedgeCode(char hedge);          // '2', '3' kept, else '1'

// Text members are read only up to their declared size, so a member without its
// NUL never leads the builder beyond the record. A character code holding NUL
// leaves its field empty instead of ending the text early.

// These two cut the passwords (and the login's UserProductInfo) at the first '|'
// or '\'' and write the cut back into the caller's record.
int BuildUserLogin(const RequestContext& context, CThostFtdcReqUserLoginField* request,
                   int requestID, char* buf, size_t size);
int BuildUserPasswordUpdate(const RequestContext& context,
                            CThostFtdcUserPasswordUpdateField* request, int requestID, char* buf,
                            size_t size);

int BuildUserLogout(const RequestContext& context, const CThostFtdcUserLogoutField& request,
                    int requestID, char* buf, size_t size);
int BuildTradingAccountPasswordUpdate(const RequestContext& context,
                                      const CThostFtdcTradingAccountPasswordUpdateField& request,
                                      int requestID, char* buf, size_t size);
int BuildOrderInsert(const RequestContext& context, const CThostFtdcInputOrderField& request,
                     int requestID, char* buf, size_t size);
int BuildOrderPatch(const RequestContext& context, const CThostFtdcInputPatchOrderField& request,
                    int requestID, char* buf, size_t size);
int BuildOrderAction(const RequestContext& context, const CThostFtdcInputOrderActionField& request,
                     int requestID, char* buf, size_t size);
int BuildQueryMaxOrderVolume(const RequestContext& context,
                             const CThostFtdcQueryMaxOrderVolumeField& request, int requestID,
                             char* buf, size_t size);
int BuildQryGroups(const RequestContext& context, int requestID, char* buf, size_t size);
int BuildQryGroupAccounts(const RequestContext& context, int requestID, char* buf, size_t size);
int BuildQryMainAccounts(const RequestContext& context, int requestID, char* buf, size_t size);
int BuildQryOrder(const RequestContext& context, const CThostFtdcQryOrderField& request,
                  int requestID, char* buf, size_t size);
int BuildQryTrade(const RequestContext& context, const CThostFtdcQryTradeField& request,
                  int requestID, char* buf, size_t size);
int BuildQryInvestorPosition(const RequestContext& context,
                             const CThostFtdcQryInvestorPositionField& request, int requestID,
                             char* buf, size_t size);
int BuildQryTradingAccount(const RequestContext& context,
                           const CThostFtdcQryTradingAccountField& request, int requestID,
                           char* buf, size_t size);
int BuildQryExchange(const RequestContext& context, const CThostFtdcQryExchangeField& request,
                     int requestID, char* buf, size_t size);
int BuildQryInstrument(const RequestContext& context, const CThostFtdcQryInstrumentField& request,
                       int requestID, char* buf, size_t size);
int BuildQryDepthMarketData(const RequestContext& context,
                            const CThostFtdcQryDepthMarketDataField& request, int requestID,
                            char* buf, size_t size);
int BuildQrySettlementInfo(const RequestContext& context,
                           const CThostFtdcQrySettlementInfoField& request, int requestID,
                           char* buf, size_t size);
int BuildQryInvestorPositionDetail(const RequestContext& context,
                                   const CThostFtdcQryInvestorPositionDetailField& request,
                                   int requestID, char* buf, size_t size);
int BuildQryInvestorPositionCombineDetail(
    const RequestContext& context, const CThostFtdcQryInvestorPositionCombineDetailField& request,
    int requestID, char* buf, size_t size);
int BuildQryBrokerTradingParams(const RequestContext& context,
                                const CThostFtdcQryBrokerTradingParamsField& request, int requestID,
                                char* buf, size_t size);

}  // namespace frontapi
