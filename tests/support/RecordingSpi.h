/*
 * Implements the trader API's callback interface so that each callback becomes a RecordedCall
 * appended to a vector under a mutex, with a condition variable woken after each append. Callbacks
 * may arrive on library threads; the test thread reads through Calls, Count, CountOf, CallsOf or
 * WaitFor, which take the same mutex and return copies or counts. Record bytes are copied with a
 * size chosen per callback, and tests rebuild the typed record later with As<T>, which checks that
 * size against sizeof(T). Three macros generate most overrides, one per callback signature shape,
 * and all of them funnel into Add.
 */
#pragma once
// A callback target that records every callback it receives: the callback's
// name, a copy of its record (the pointers are only valid during the call), a
// copy of its RspInfo, the request id and bIsLast. Safe to read from the test
// thread while the library's threads call it.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ThostFtdcTraderApi.h"

namespace testsupport {

// One callback as the test sees it; the record is kept as raw bytes because callbacks carry many
// record types, and the typed view is rebuilt on demand.
struct RecordedCall {
    std::string name;                   // e.g. "OnRspUserLogin"
    bool hasRecord = false;             // the record pointer was not null
    std::vector<unsigned char> record;  // bytes of the record, when there was one
    bool hasRspInfo = false;            // the RspInfo pointer was not null
    // Stored by value, so ErrorMsg stays readable after the callback has returned.
    CThostFtdcRspInfoField rspInfo{};
    int requestID = 0;
    bool isLast = false;
    int value = 0;  // nReason of OnFrontDisconnected, nTimeLapse of OnHeartBeatWarning

    // A copy of the record as T; a zeroed T when there was none or the size differs.
    template <typename T>
    T As() const {
        // The size must match exactly; e.g. a call recorded with sizeof(CThostFtdcContractField)
        // bytes gives a zeroed CThostFtdcInstrumentField unless the two sizes are equal, so only
        // Holds separates a size mismatch from a record that really is all zeros.
        T out{};
        if (hasRecord && record.size() == sizeof(T)) {
            // memcpy builds a separate T, so the result does not alias the stored bytes.
            std::memcpy(&out, record.data(), sizeof(T));
        }
        return out;
    }
    // True when the callback carried a record of exactly sizeof(T) bytes.
    template <typename T>
    bool Holds() const {
        return hasRecord && record.size() == sizeof(T);
    }
    // Empty when the callback had no RspInfo; otherwise ErrorMsg is read as a C string from the
    // copied field.
    std::string ErrorMsg() const { return hasRspInfo ? std::string(rspInfo.ErrorMsg) : ""; }
};

// Every override funnels into Add, so locking and notification live in one place, whichever
// library thread makes the call.
class RecordingSpi : public CThostFtdcTraderSpi {
  public:
    // Returns a snapshot; callbacks arriving later do not change the returned vector.
    std::vector<RecordedCall> Calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    size_t Count() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_.size();
    }
    // Counts by exact name; an empty name matches nothing here, unlike WaitFor, where it matches
    // every call.
    size_t CountOf(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const RecordedCall& call : calls_) {
            n += call.name == name ? 1 : 0;
        }
        return n;
    }
    // The calls of one callback, in the order received.
    std::vector<RecordedCall> CallsOf(const std::string& name) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<RecordedCall> out;
        for (const RecordedCall& call : calls_) {
            if (call.name == name) {
                out.push_back(call);
            }
        }
        return out;
    }
    // Also resets what WaitFor counts, so a wait after Clear counts only calls that arrive later.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }
    // Waits until at least count calls of name have arrived (any name when name
    // is empty). Returns false when the time runs out first.
    bool WaitFor(const std::string& name, size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate recounts under the lock on every wake-up, so a count already reached
        // returns true at once and spurious wake-ups are absorbed; e.g. WaitFor("OnRspQryOrder",
        // 3, ...) with two such calls recorded sleeps until Add pushes a third or the timeout
        // ends.
        return arrived_.wait_for(lock, timeout, [&] {
            size_t n = 0;
            for (const RecordedCall& call : calls_) {
                n += name.empty() || call.name == name ? 1 : 0;
            }
            return n >= count;
        });
    }

    // Connection events carry no record or RspInfo, so hasRecord and hasRspInfo stay false and
    // requestID stays 0.
    void OnFrontConnected() override { Add("OnFrontConnected", nullptr, 0, nullptr, 0, false); }
    // nReason is kept in value, the only place this callback's data goes.
    void OnFrontDisconnected(int nReason) override {
        Add("OnFrontDisconnected", nullptr, 0, nullptr, 0, false, nReason);
    }
    void OnHeartBeatWarning(int nTimeLapse) override {
        Add("OnHeartBeatWarning", nullptr, 0, nullptr, 0, false, nTimeLapse);
    }
    // OnRspError has no record; only the RspInfo, request id and bIsLast are kept.
    void OnRspError(CThostFtdcRspInfoField* info, int id, bool last) override {
        Add("OnRspError", nullptr, 0, info, id, last);
    }

// Answer callbacks: record, RspInfo, request id, bIsLast.
#define RECORDING_RSP(Name, Record)                                                       \
    void Name(Record* record, CThostFtdcRspInfoField* info, int id, bool last) override { \
        Add(#Name, record, sizeof(*record), info, id, last);                              \
    }
// Pushed records without RspInfo; Stored is the record the library really passes.
#define RECORDING_RTN(Name, Record, Stored)                    \
    void Name(Record* record) override {                       \
        Add(#Name, record, sizeof(Stored), nullptr, 0, false); \
    }
// Pushed records with RspInfo.
#define RECORDING_ERR(Name, Record)                                    \
    void Name(Record* record, CThostFtdcRspInfoField* info) override { \
        Add(#Name, record, sizeof(*record), info, 0, false);           \
    }

    // Each line expands to an override whose recorded name is the stringized callback name and
    // whose byte count is sizeof(*record), the declared record type; sizeof is worked out at
    // compile time and never reads through the pointer, so a null record just leaves hasRecord
    // false.
    RECORDING_RSP(OnRspAuthenticate, CThostFtdcRspAuthenticateField)
    RECORDING_RSP(OnRspUserLogin, CThostFtdcRspUserLoginField)
    RECORDING_RSP(OnRspUserLogout, CThostFtdcUserLogoutField)
    RECORDING_RSP(OnRspUserPasswordUpdate, CThostFtdcUserPasswordUpdateField)
    RECORDING_RSP(OnRspTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField)
    RECORDING_RSP(OnRspOrderInsert, CThostFtdcInputOrderField)
    RECORDING_RSP(OnRspOrderPatch, CThostFtdcInputPatchOrderField)
    RECORDING_RSP(OnRspParkedOrderInsert, CThostFtdcParkedOrderField)
    RECORDING_RSP(OnRspParkedOrderAction, CThostFtdcParkedOrderActionField)
    RECORDING_RSP(OnRspOrderAction, CThostFtdcInputOrderActionField)
    RECORDING_RSP(OnRspQueryMaxOrderVolume, CThostFtdcQueryMaxOrderVolumeField)
    RECORDING_RSP(OnRspSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
    RECORDING_RSP(OnRspRemoveParkedOrder, CThostFtdcRemoveParkedOrderField)
    RECORDING_RSP(OnRspRemoveParkedOrderAction, CThostFtdcRemoveParkedOrderActionField)
    RECORDING_RSP(OnRspQryGroups, CThostFtdcGroupField)
    RECORDING_RSP(OnRspQryGroupAccounts, CThostFtdcGroupAccountField)
    RECORDING_RSP(OnRspQryMainAccounts, CThostFtdcMainAccountField)
    RECORDING_RSP(OnRspQryOrder, CThostFtdcOrderField)
    RECORDING_RSP(OnRspQryTrade, CThostFtdcTradeField)
    RECORDING_RSP(OnRspQryInvestorPosition, CThostFtdcInvestorPositionField)
    RECORDING_RSP(OnRspQryTradingAccount, CThostFtdcTradingAccountField)
    RECORDING_RSP(OnRspQryInvestor, CThostFtdcInvestorField)
    RECORDING_RSP(OnRspQryTradingCode, CThostFtdcTradingCodeField)
    RECORDING_RSP(OnRspQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField)
    RECORDING_RSP(OnRspQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField)
    RECORDING_RSP(OnRspQryExchange, CThostFtdcExchangeField)
    RECORDING_RSP(OnRspQryDepthMarketData, CThostFtdcDepthMarketDataField)
    RECORDING_RSP(OnRspQrySettlementInfo, CThostFtdcSettlementInfoField)
    RECORDING_RSP(OnRspQryTransferBank, CThostFtdcTransferBankField)
    RECORDING_RSP(OnRspQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField)
    RECORDING_RSP(OnRspQryNotice, CThostFtdcNoticeField)
    RECORDING_RSP(OnRspQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField)
    RECORDING_RSP(OnRspQryInvestorPositionCombineDetail,
                  CThostFtdcInvestorPositionCombineDetailField)
    RECORDING_RSP(OnRspQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField)
    RECORDING_RSP(OnRspQryEWarrantOffset, CThostFtdcEWarrantOffsetField)
    RECORDING_RSP(OnRspQryTransferSerial, CThostFtdcTransferSerialField)
    RECORDING_RSP(OnRspQryAccountregister, CThostFtdcAccountregisterField)
    RECORDING_RSP(OnRspQryContractBank, CThostFtdcContractBankField)
    RECORDING_RSP(OnRspQryParkedOrder, CThostFtdcParkedOrderField)
    RECORDING_RSP(OnRspQryParkedOrderAction, CThostFtdcParkedOrderActionField)
    RECORDING_RSP(OnRspQryTradingNotice, CThostFtdcTradingNoticeField)
    RECORDING_RSP(OnRspQryBrokerTradingParams, CThostFtdcBrokerTradingParamsField)
    RECORDING_RSP(OnRspQryBrokerTradingAlgos, CThostFtdcBrokerTradingAlgosField)
    RECORDING_RSP(OnRspFromBankToFutureByFuture, CThostFtdcReqTransferField)
    RECORDING_RSP(OnRspFromFutureToBankByFuture, CThostFtdcReqTransferField)
    RECORDING_RSP(OnRspQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField)

    // The contract answer comes through the instrument pointer; it is a contract record.
    void OnRspQryInstrument(CThostFtdcInstrumentField* record, CThostFtdcRspInfoField* info, int id,
                            bool last) override {
        // The byte count is sizeof(CThostFtdcContractField), not the declared instrument type, so
        // tests read this answer with As<CThostFtdcContractField>;
        // Holds<CThostFtdcInstrumentField> is true only if the two sizes are equal.
        Add("OnRspQryInstrument", record, sizeof(CThostFtdcContractField), info, id, last);
    }

    // The third argument's size decides how many bytes are copied; for most pushes it is the
    // declared type, but for the two transfer results by future below it is
    // CThostFtdcTransferNoticeField, which those calls must be read back as. Pushes record
    // requestID 0 and isLast false.
    RECORDING_RTN(OnRtnOrder, CThostFtdcOrderField, CThostFtdcOrderField)
    RECORDING_RTN(OnRtnTrade, CThostFtdcTradeField, CThostFtdcTradeField)
    RECORDING_RTN(OnRtnRiskRecord, CThostFtdcRiskRecordField, CThostFtdcRiskRecordField)
    RECORDING_RTN(OnRtnInstrumentStatus, CThostFtdcInstrumentStatusField,
                  CThostFtdcInstrumentStatusField)
    RECORDING_RTN(OnRtnTradingNotice, CThostFtdcTradingNoticeInfoField,
                  CThostFtdcTradingNoticeInfoField)
    RECORDING_RTN(OnRtnGroupAccount, CThostFtdcGroupAccountField, CThostFtdcGroupAccountField)
    RECORDING_RTN(OnRtnErrorConditionalOrder, CThostFtdcErrorConditionalOrderField,
                  CThostFtdcErrorConditionalOrderField)
    RECORDING_RTN(OnRtnFromBankToFutureByBank, CThostFtdcRspTransferField,
                  CThostFtdcRspTransferField)
    RECORDING_RTN(OnRtnFromFutureToBankByBank, CThostFtdcRspTransferField,
                  CThostFtdcRspTransferField)
    RECORDING_RTN(OnRtnRepealFromBankToFutureByBank, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    RECORDING_RTN(OnRtnRepealFromFutureToBankByBank, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    // The two transfer results by future are transfer notices behind the pointer.
    RECORDING_RTN(OnRtnFromBankToFutureByFuture, CThostFtdcRspTransferField,
                  CThostFtdcTransferNoticeField)
    RECORDING_RTN(OnRtnFromFutureToBankByFuture, CThostFtdcRspTransferField,
                  CThostFtdcTransferNoticeField)
    RECORDING_RTN(OnRtnRepealFromBankToFutureByFutureManual, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    RECORDING_RTN(OnRtnRepealFromFutureToBankByFutureManual, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    RECORDING_RTN(OnRtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField,
                  CThostFtdcNotifyQueryAccountField)
    RECORDING_RTN(OnRtnRepealFromBankToFutureByFuture, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    RECORDING_RTN(OnRtnRepealFromFutureToBankByFuture, CThostFtdcRspRepealField,
                  CThostFtdcRspRepealField)
    RECORDING_RTN(OnRtnOpenAccountByBank, CThostFtdcOpenAccountField, CThostFtdcOpenAccountField)
    RECORDING_RTN(OnRtnCancelAccountByBank, CThostFtdcCancelAccountField,
                  CThostFtdcCancelAccountField)
    RECORDING_RTN(OnRtnChangeAccountByBank, CThostFtdcChangeAccountField,
                  CThostFtdcChangeAccountField)

    RECORDING_ERR(OnErrRtnOrderInsert, CThostFtdcInputOrderField)
    RECORDING_ERR(OnErrRtnOrderAction, CThostFtdcOrderActionField)
    RECORDING_ERR(OnErrRtnBankToFutureByFuture, CThostFtdcReqTransferField)
    RECORDING_ERR(OnErrRtnFutureToBankByFuture, CThostFtdcReqTransferField)
    RECORDING_ERR(OnErrRtnRepealBankToFutureByFutureManual, CThostFtdcReqRepealField)
    RECORDING_ERR(OnErrRtnRepealFutureToBankByFutureManual, CThostFtdcReqRepealField)
    RECORDING_ERR(OnErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField)

#undef RECORDING_RSP
#undef RECORDING_RTN
#undef RECORDING_ERR

  private:
    // Everything is copied before the lock is taken, so a library thread holds the mutex only for
    // the push; size bytes are read from record, so size must not exceed the object the library
    // passed.
    void Add(const char* name, const void* record, size_t size, const CThostFtdcRspInfoField* info,
             int id, bool last, int value = 0) {
        RecordedCall call;
        call.name = name;
        if (record != nullptr) {
            call.hasRecord = true;
            const unsigned char* bytes = static_cast<const unsigned char*>(record);
            call.record.assign(bytes, bytes + size);
        }
        if (info != nullptr) {
            call.hasRspInfo = true;
            call.rspInfo = *info;
        }
        call.requestID = id;
        call.isLast = last;
        call.value = value;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Moved in so the record bytes are not copied a second time.
            calls_.push_back(std::move(call));
        }
        // Notified after the lock is released so woken waiters need not block on the mutex at
        // once; notify_all because several waits for different names may be pending.
        arrived_.notify_all();
    }

    // mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    // mutable because WaitFor is const yet must wait on it.
    mutable std::condition_variable arrived_;
    // Calls in arrival order across all threads, as serialized by the mutex.
    std::vector<RecordedCall> calls_;
};

}  // namespace testsupport
