// Answers of the requests that the service does not implement: the library
// answers them itself on the local task thread.
#pragma once

#include <cstddef>

#include "ThostFtdcTraderApi.h"

namespace frontapi {

class LocalTaskQueue;
struct LocalTask;

// What the answers need from the API object.
struct LocalTaskEnv {
    virtual ~LocalTaskEnv() = default;
    // The target of one answer; null drops the answer. A target handed out is
    // given back with SpiDone once the answer has been raised.
    virtual CThostFtdcTraderSpi* Spi() = 0;
    virtual void SpiDone() {}
    virtual const char* FlowPath() = 0;  // ends with the path separator
    virtual void InvestorName(char out[16]) = 0;
};

// Task types of the locally answered requests.
enum LocalTaskType : int {
    kTaskAuthenticate = 3001,
    kTaskParkedOrderInsert = 3002,
    kTaskParkedOrderAction = 3003,
    kTaskSettlementInfoConfirm = 3004,
    kTaskRemoveParkedOrder = 3005,
    kTaskRemoveParkedOrderAction = 3006,
    kTaskQryTradingCode = 3007,
    kTaskQryTransferBank = 3008,
    kTaskQryNotice = 3009,
    kTaskQrySettlementInfoConfirm = 3010,
    kTaskQryCFMMCTradingAccountKey = 3012,
    kTaskQryEWarrantOffset = 3013,
    kTaskQryTransferSerial = 3014,
    kTaskQryAccountregister = 3015,
    kTaskQryContractBank = 3016,
    kTaskQryParkedOrder = 3017,
    kTaskQryParkedOrderAction = 3018,
    kTaskQryTradingNotice = 3019,
    kTaskQryBrokerTradingAlgos = 3020,
    kTaskFromBankToFutureByFuture = 3021,
    kTaskFromFutureToBankByFuture = 3022,
    kTaskQueryBankAccountMoneyByFuture = 3023,
    kTaskQryInvestor = 3024,
    kTaskQryInstrumentMarginRate = 3050,
    kTaskQryInstrumentCommissionRate = 3051,
};

// Bytes of the request record of a local task type (what is copied into the
// queue); 0 for a type that is not a local request.
size_t LocalRecordSize(int type);

// Queues one local request with its whole record (LocalRecordSize(type)
// bytes; a null record counts as all zeros). Returns 0, or -2 when the queue
// could not take it (pool exhausted or not a local type).
int QueueLocalRequest(LocalTaskQueue& queue, int type, int requestID, const void* record);

// Raises the answer of one local task (unknown types and the quit marker get
// none). `length` bytes of `record` are the caller's request; missing bytes
// count as zeros.
void AnswerLocalTask(LocalTaskEnv& env, int type, int requestID, const void* record, size_t length);
void AnswerLocalTask(LocalTaskEnv& env, const LocalTask& task);

// Answer texts (GBK).
extern const char kTextCorrect[];      // "正确"
extern const char kTextUnsupported[];  // "暂不支持此功能"

}  // namespace frontapi
