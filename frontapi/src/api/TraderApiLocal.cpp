// The requests that the library answers itself, on the local task thread.
#include "api/TraderApiImpl.h"

namespace frontapi {

// A null record is queued as all zeros, like an empty request.
#define FRONTAPI_LOCAL_REQUEST(Operation, Record, Type)             \
    int TraderApiImpl::Operation(Record* p, int nRequestID) {       \
        return QueueLocalRequest(localTasks_, Type, nRequestID, p); \
    }

// Each use defines one request method that never contacts the server. It passes the caller's
// record pointer, the request ID and the task type to QueueLocalRequest on localTasks_, and
// returns whatever that call returns. There is no null check here, unlike the sent requests. The
// two transfer requests share CThostFtdcReqTransferField and differ only in their task constant,
// so a mistyped constant would still compile and would queue the wrong kind of task.
FRONTAPI_LOCAL_REQUEST(ReqAuthenticate, CThostFtdcReqAuthenticateField, kTaskAuthenticate)
FRONTAPI_LOCAL_REQUEST(ReqParkedOrderInsert, CThostFtdcParkedOrderField, kTaskParkedOrderInsert)
FRONTAPI_LOCAL_REQUEST(ReqParkedOrderAction, CThostFtdcParkedOrderActionField,
                       kTaskParkedOrderAction)
FRONTAPI_LOCAL_REQUEST(ReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField,
                       kTaskSettlementInfoConfirm)
FRONTAPI_LOCAL_REQUEST(ReqRemoveParkedOrder, CThostFtdcRemoveParkedOrderField,
                       kTaskRemoveParkedOrder)
FRONTAPI_LOCAL_REQUEST(ReqRemoveParkedOrderAction, CThostFtdcRemoveParkedOrderActionField,
                       kTaskRemoveParkedOrderAction)
FRONTAPI_LOCAL_REQUEST(ReqQryTradingCode, CThostFtdcQryTradingCodeField, kTaskQryTradingCode)
FRONTAPI_LOCAL_REQUEST(ReqQryTransferBank, CThostFtdcQryTransferBankField, kTaskQryTransferBank)
FRONTAPI_LOCAL_REQUEST(ReqQryNotice, CThostFtdcQryNoticeField, kTaskQryNotice)
FRONTAPI_LOCAL_REQUEST(ReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField,
                       kTaskQrySettlementInfoConfirm)
FRONTAPI_LOCAL_REQUEST(ReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField,
                       kTaskQryCFMMCTradingAccountKey)
FRONTAPI_LOCAL_REQUEST(ReqQryEWarrantOffset, CThostFtdcQryEWarrantOffsetField,
                       kTaskQryEWarrantOffset)
FRONTAPI_LOCAL_REQUEST(ReqQryTransferSerial, CThostFtdcQryTransferSerialField,
                       kTaskQryTransferSerial)
FRONTAPI_LOCAL_REQUEST(ReqQryAccountregister, CThostFtdcQryAccountregisterField,
                       kTaskQryAccountregister)
FRONTAPI_LOCAL_REQUEST(ReqQryContractBank, CThostFtdcQryContractBankField, kTaskQryContractBank)
FRONTAPI_LOCAL_REQUEST(ReqQryParkedOrder, CThostFtdcQryParkedOrderField, kTaskQryParkedOrder)
FRONTAPI_LOCAL_REQUEST(ReqQryParkedOrderAction, CThostFtdcQryParkedOrderActionField,
                       kTaskQryParkedOrderAction)
FRONTAPI_LOCAL_REQUEST(ReqQryTradingNotice, CThostFtdcQryTradingNoticeField, kTaskQryTradingNotice)
FRONTAPI_LOCAL_REQUEST(ReqQryBrokerTradingAlgos, CThostFtdcQryBrokerTradingAlgosField,
                       kTaskQryBrokerTradingAlgos)
FRONTAPI_LOCAL_REQUEST(ReqFromBankToFutureByFuture, CThostFtdcReqTransferField,
                       kTaskFromBankToFutureByFuture)
FRONTAPI_LOCAL_REQUEST(ReqFromFutureToBankByFuture, CThostFtdcReqTransferField,
                       kTaskFromFutureToBankByFuture)
FRONTAPI_LOCAL_REQUEST(ReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField,
                       kTaskQueryBankAccountMoneyByFuture)
FRONTAPI_LOCAL_REQUEST(ReqQryInvestor, CThostFtdcQryInvestorField, kTaskQryInvestor)
FRONTAPI_LOCAL_REQUEST(ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField,
                       kTaskQryInstrumentMarginRate)
FRONTAPI_LOCAL_REQUEST(ReqQryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField,
                       kTaskQryInstrumentCommissionRate)

#undef FRONTAPI_LOCAL_REQUEST

}  // namespace frontapi
