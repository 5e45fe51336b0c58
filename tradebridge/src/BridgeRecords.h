// Conversion of the trading library's CTP records into the bridge records the
// kernel stores (layouts in BridgeAbi.h). Pure functions: no window, no
// threads, no allocation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BridgeAbi.h"
#include "ThostFtdcUserApiStruct.h"

namespace tradebridge {

// The account a kernel query names: sub-account number (> 0) or main account
// (number 0, identified by its code).
struct AccountRef {
    char flag = '0';         // '0' sub-account, '1' main account (AccountFlag of requests)
    std::string investorId;  // InvestorID of requests
    AccountHeader header{};  // header of the records answered for it
};

// From the kernel's (account id, account code); false when neither names an
// account (id <= 0 with an empty code).
bool MakeAccountRef(int accountId, const char* accountCode, AccountRef* out);

// Header from a record's AccountFlag and InvestorID.
AccountHeader MakeHeader(char accountFlag, std::string_view investorId);

// The kernel's order number of an order: its numeric order reference, or
// the broker's sequence number when the reference is not a positive number.
// The TradingDay of a statement request: for the daily kind the date
// (yyyymmdd; empty asks for the latest statement), for the monthly kind the
// month (yyyymm; a date stands for its month). False for any other text or kind.
bool StatementDay(std::string_view text, int kind, std::string* day);
int32_t OrderNumberOf(std::string_view orderRef, int32_t brokerOrderSeq);

void ToOrderRecord(const CThostFtdcOrderField& order, OrderRecord* out);
// A refused insertion as an order that was rejected ('5', '4') with the text.
void ToRejectedOrder(const CThostFtdcInputOrderField& input, const AccountHeader& account,
                     const char* exchange, int32_t orderNumber, std::string_view text,
                     OrderRecord* out);
void ToTradeRecord(const CThostFtdcTradeField& trade, int32_t sequence, TradeRecord* out);
void ToDetailRecord(const CThostFtdcInvestorPositionDetailField& detail,
                    const AccountHeader& account, PositionDetailRecord* out);
void ToCombinedDetailRecord(const CThostFtdcInvestorPositionCombineDetailField& detail,
                            const AccountHeader& account, PositionDetailRecord* out);
void ToContractEvent(const CThostFtdcContractField& contract, const AccountHeader& account,
                     ContractEvent* out);
// The end of an account's contracts: the account and an empty instrument.
void ToContractEnd(const AccountHeader& account, ContractEvent* out);
// Product name shared by an instrument's family: its name without the
// trailing delivery digits ("铜2508" gives "铜"); the product id when nothing
// is left.
std::string ProductNameOf(std::string_view instrumentName, std::string_view productId);
void ToQuoteRecord(const CThostFtdcDepthMarketDataField& quote, QuoteRecord* out);
// True when two quotes differ in anything but their update time.
bool QuoteChanged(const QuoteRecord& before, const QuoteRecord& after);
void ToFundsRecord(const CThostFtdcTradingAccountField& funds, const AccountHeader& account,
                   FundsRecord* out);
// The funds as a short text (the temporary file of the funds event).
std::string FundsText(const CThostFtdcTradingAccountField& funds);
void ToGroupRecord(const CThostFtdcGroupField& group, GroupRecord* out);
void ToAccountEvent(const CThostFtdcGroupAccountField& account, AccountEvent* out);
void ToMainAccountEvent(const CThostFtdcMainAccountField& account, AccountEvent* out);
// localTime "hh:mm:ss" is used when none of the record's stamps is a time.
void ToRiskRecord(const CThostFtdcRiskRecordField& risk, const char* localTime, RiskRecord* out);
void ToRiskNotice(const CThostFtdcTradingNoticeInfoField& notice, RiskNoticeEvent* out);
void ToTransferEvent(const CThostFtdcTransferNoticeField& transfer, TransferEvent* out);
void ToMarginRateEvent(const CThostFtdcInstrumentMarginRateField& rate,
                       const AccountHeader& account, MarginRateEvent* out);
void ToCommissionRateEvent(const CThostFtdcInstrumentCommissionRateField& rate,
                           const AccountHeader& account, CommissionRateEvent* out);
void ToMaxVolumeEvent(const CThostFtdcQueryMaxOrderVolumeField& answer,
                      const AccountHeader& account, MaxVolumeEvent* out);
void ToTradingParams(const CThostFtdcBrokerTradingParamsField& params, TradingParamsEvent* out);

// Position answers: the service may answer today's and earlier positions of
// one instrument, side and hedge as separate records; the kernel wants one
// event each and splits them itself. The events carry amounts (value kind 1).
class PositionMerger {
  public:
    void Add(const CThostFtdcInvestorPositionField& position);
    // The merged events in first-seen order, all with the given header.
    std::vector<PositionEvent> Events(const AccountHeader& account) const;
    bool Empty() const { return entries_.empty(); }

  private:
    struct Entry {
        std::string instrument;
        char direction;
        char hedge;
        int64_t volume;
        double openCost;
        double positionCost;
        double settlementPrice;
    };
    std::vector<Entry> entries_;
};

// The rate list of one contract as the trading library reads it from its
// parameter file: fields 1-12 margin rates by hedge, 19-24 commission.
std::string RateListOf(const CThostFtdcContractField& contract);

}  // namespace tradebridge
