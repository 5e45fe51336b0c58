/*
 * Gives the fuzz targets a trader callback target whose overrides all hand their records to Read
 * or Answer, which count the call and pass each non-null record to Inspect. Inspect folds every
 * byte of the record, at its type's size, into a running sum, so a record shorter than its type is
 * read past its end, and then checks that each text member listed for that type has a NUL inside
 * its array, aborting through Fail if not. Calls and Sum let a target see whether and how much was
 * delivered. The instrument and transfer callbacks check their record as another record type.
 */
#pragma once
// A callback target that reads every byte of every record it is handed and
// checks that each text member ends inside its array, as a careful caller that
// copies the records would. A text without its NUL aborts the run: a caller's
// strcpy would read on into the next member.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "RecordTexts.h"
#include "ThostFtdcTraderApi.h"

namespace fuzzsupport {

// Aborts instead of returning so that libFuzzer keeps the input as a crash, with the failed
// check's name on stderr.
inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Only the member's own bytes are searched; a text filling the whole array, e.g. nine letters in a
// 9-byte array, fails.
inline void CheckText(const char* name, const char* text, size_t size) {
    if (std::memchr(text, '\0', size) == nullptr) {
        Fail(name);
    }
}

// Touches every byte, so that a record that is not whole shows up under ASan.
inline unsigned ReadBytes(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    unsigned sum = 0;
    // The result feeds sum_, which Sum returns, so every load has an observable use; its value is
    // never checked.
    for (size_t i = 0; i < size; ++i) {
        sum = sum * 31 + bytes[i];
    }
    return sum;
}

// QOR_RECORD_TEXTS expands the macro once per listed record member; only branches whose record
// type is T are kept by if constexpr, so a type that is not listed checks nothing.
template <typename T>
void CheckTexts(const T& record) {
#define QOR_CHECK_TEXT(R, M)                             \
    if constexpr (std::is_same<T, R>::value) {           \
        CheckText(#R "." #M, record.M, sizeof record.M); \
    }
    QOR_RECORD_TEXTS(QOR_CHECK_TEXT)
#undef QOR_CHECK_TEXT
}

class ReadingSpi : public CThostFtdcTraderSpi {
  public:
    // Calls counts callbacks, including those whose record pointers were null.
    unsigned Calls() const { return calls_; }
    unsigned Sum() const { return sum_; }

    // One callback with a record.
    template <typename T>
    void Read(const T* record) {
        // The count rises before Inspect's null check, so a callback with a null record still
        // counts.
        ++calls_;
        Inspect(record);
    }
    // One answer callback.
    template <typename T>
    void Answer(const T* record, const CThostFtdcRspInfoField* info, int requestID, bool isLast) {
        ++calls_;
        Inspect(record);
        Inspect(info);
        // The request ID and last flag are folded into the sum so that they are read too; unsigned
        // addition wraps without harm.
        sum_ += static_cast<unsigned>(requestID) + (isLast ? 1u : 0u);
    }

    void OnRspUserLogin(CThostFtdcRspUserLoginField* p, CThostFtdcRspInfoField* i, int n,
                        bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspUserLogout(CThostFtdcUserLogoutField* p, CThostFtdcRspInfoField* i, int n,
                         bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* p, CThostFtdcRspInfoField* i,
                                 int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* p,
                                           CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField* p, CThostFtdcRspInfoField* i, int n,
                          bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspOrderPatch(CThostFtdcInputPatchOrderField* p, CThostFtdcRspInfoField* i, int n,
                         bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspOrderAction(CThostFtdcInputOrderActionField* p, CThostFtdcRspInfoField* i, int n,
                          bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQueryMaxOrderVolume(CThostFtdcQueryMaxOrderVolumeField* p, CThostFtdcRspInfoField* i,
                                  int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryGroups(CThostFtdcGroupField* p, CThostFtdcRspInfoField* i, int n,
                        bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryGroupAccounts(CThostFtdcGroupAccountField* p, CThostFtdcRspInfoField* i, int n,
                               bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryMainAccounts(CThostFtdcMainAccountField* p, CThostFtdcRspInfoField* i, int n,
                              bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryOrder(CThostFtdcOrderField* p, CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryTrade(CThostFtdcTradeField* p, CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* p, CThostFtdcRspInfoField* i,
                                  int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* p, CThostFtdcRspInfoField* i, int n,
                                bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryExchange(CThostFtdcExchangeField* p, CThostFtdcRspInfoField* i, int n,
                          bool l) override {
        Answer(p, i, n, l);
    }
    // The contract record travels behind the published record's pointer.
    void OnRspQryInstrument(CThostFtdcInstrumentField* p, CThostFtdcRspInfoField* i, int n,
                            bool l) override {
        // The record is read and checked at the contract record's size and with its text list, not
        // the published type's.
        Answer(reinterpret_cast<CThostFtdcContractField*>(p), i, n, l);
    }
    void OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* p, CThostFtdcRspInfoField* i,
                                 int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* p, CThostFtdcRspInfoField* i, int n,
                                bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* p,
                                        CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryInvestorPositionCombineDetail(CThostFtdcInvestorPositionCombineDetailField* p,
                                               CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    void OnRspQryBrokerTradingParams(CThostFtdcBrokerTradingParamsField* p,
                                     CThostFtdcRspInfoField* i, int n, bool l) override {
        Answer(p, i, n, l);
    }
    // Push callbacks carry one record and no answer info, so they go through Read.
    void OnRtnOrder(CThostFtdcOrderField* p) override { Read(p); }
    void OnRtnTrade(CThostFtdcTradeField* p) override { Read(p); }
    void OnRtnRiskRecord(CThostFtdcRiskRecordField* p) override { Read(p); }
    void OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* p) override { Read(p); }
    void OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* p) override { Read(p); }
    void OnRtnGroupAccount(CThostFtdcGroupAccountField* p) override { Read(p); }
    // The transfer callbacks carry a transfer notice in storage of the
    // published record's size: a caller may read either layout.
    void OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* p) override { Transfer(p); }
    void OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* p) override { Transfer(p); }

  private:
    template <typename T>
    void Inspect(const T* record) {
        if (record != nullptr) {
            sum_ += ReadBytes(record, sizeof *record);
            CheckTexts(*record);
        }
    }
    // The record is read at its published size first; its texts are then checked as transfer
    // notice members.
    void Transfer(const CThostFtdcRspTransferField* p) {
        Read(p);
        if (p != nullptr) {
            CheckTexts(*reinterpret_cast<const CThostFtdcTransferNoticeField*>(p));
        }
    }

    // Both counters start at zero in each object, so a fresh ReadingSpi counts from zero.
    unsigned calls_ = 0;
    unsigned sum_ = 0;
};

}  // namespace fuzzsupport
