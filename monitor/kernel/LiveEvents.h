#pragma once
// The kernel's handling of the live events of the day: insert and cancel
// rejections, order and trade returns, pushed quotes, max volumes, single
// positions, deposits and withdrawals, risk notices and records, market open
// and close, error texts and account data changes. The account records are
// changed by the live day (LiveDay); here the events are taken apart, the
// accounts resolved, and the trade log, boxes and sounds served.
#include <windows.h>

#include <functional>

#include "BridgeAbi.h"
#include "kernel/TradeLogWriter.h"
#include "ledger/LiveDay.h"

class TradingKernel;

class LiveEvents {
  public:
    explicit LiveEvents(TradingKernel& kernel);
    LiveEvents(const LiveEvents&) = delete;
    LiveEvents& operator=(const LiveEvents&) = delete;

    // Handles an event of the live day; false for kinds handled elsewhere.
    // The record stays the caller's to hand back.
    bool Handle(int kind, int channel, LPARAM data);

    LiveDay& Day() { return day_; }
    LedgerContext& Context() { return context_; }
    // The margin price basis, floating-profit algorithm and close-profit inclusion.
    void SetTradingParams(const char (&codes)[3]);
    // Trade date, trade-system type and the margin-rate query, from the bridge.
    void ReadBridgeFacts();

    // The task engine: sees every order return, and may claim a cancel rejection.
    void SetOrderObserver(std::function<void(AccountNode&, const OrderRecord&)> observer) {
        orderObserver_ = std::move(observer);
    }
    void SetCancelRejectClaim(std::function<bool(const CancelRejectEvent*)> claim) {
        cancelRejectClaim_ = std::move(claim);
    }
    // The risk notice pop-up; notices are shown (with "default.wav") only while it is set.
    void SetRiskNoticeShower(std::function<void(const RiskRecord&)> shower) {
        riskNoticeShower_ = std::move(shower);
    }

  private:
    class BridgeMarket : public LedgerMarket {
      public:
        explicit BridgeMarket(TradingKernel& kernel) : kernel_(kernel) {}
        const ContractRecord* QuoteContract(const char* instrument) const override;
        bool DistinguishesCloseToday(const ContractRecord& contract) const override;
        const ContractRecord* QuoteTable(int* count) const override;
        const RecordList<AccountNode*>* SubAccounts() const override;

      private:
        TradingKernel& kernel_;
    };

    void OnInsertRejected(const BridgeTextEvent* event);
    void OnCancelRejected(const CancelRejectEvent* event);
    void OnOrderReturn(const OrderRecord* record);
    void OnTradeReturn(const TradeRecord* record);
    void OnQuotePush(int channel, const QuoteRecord* quote);
    void OnMaxVolume(const MaxVolumeEvent* event);
    void OnSinglePosition(const PositionEvent* event);
    void OnTransfer(const TransferEvent* event, bool deposit);
    void OnRiskNotice(const RiskNoticeEvent* event);
    void OnRiskRecord(const RiskRecord* record);
    void OnMarketStatus(LPARAM data);
    void OnErrorText(int channel, const BridgeTextEvent* event);
    void OnAccountData(const AccountEvent* event);
    AccountNode* AccountOf(const AccountHeader& header) const;
    void PlayNumbered(int number);
    void MemoryWarning(ShortageList list, const wchar_t* text);

    TradingKernel& kernel_;
    BridgeMarket market_;
    LedgerContext context_;
    LiveDay day_;
    std::function<void(AccountNode&, const OrderRecord&)> orderObserver_;
    std::function<bool(const CancelRejectEvent*)> cancelRejectClaim_;
    std::function<void(const RiskRecord&)> riskNoticeShower_;
    // The kernel's load state last seen: a finished load or refresh brings new
    // positions and a new trading day.
    int32_t seenLoaded_ = -1;
    int32_t seenRefreshing_ = -1;
};

// The text of a refused order as the box shows it: cut before the service's
// "Server message:", with the hint to refresh when the refusal concerns
// closable volumes.
std::wstring InsertRejectText(const char* text);
