// Pushed notifications: order and trade returns, risk records, instrument
// states, trading notices, account changes and bank transfers.
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

void TraderSession::OnRtnOrder(CThostFtdcOrderField* pOrder) {
    if (stopping_ || pOrder == nullptr) {
        return;
    }
    OrderRecord order;
    ToOrderRecord(*pOrder, &order);
    NumberOrder(*pOrder, &order);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (orderNumbers_.IsOwnSession(pOrder->FrontID, pOrder->SessionID)) {
            // The service took our order: a refusal of its insertion can no longer come.
            sentOrders_.erase(std::string(FieldText(pOrder->OrderRef)));
        }
        if (order.orderStatus == '0' || order.orderStatus == '5') {
            // A final order: no answer to a cancel of it is outstanding any more.
            for (auto it = cancels_.begin(); it != cancels_.end();) {
                it = it->second == order.orderNumber ? cancels_.erase(it) : std::next(it);
            }
        }
    }
    poster_.PostCopy(BRIDGE_EV_ORDER_RETURN, 0, order);
}

void TraderSession::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    if (stopping_ || pTrade == nullptr) {
        return;
    }
    TradeRecord trade;
    ToTradeRecord(*pTrade, ++tradeSequence_, &trade);
    NumberTrade(*pTrade, &trade);
    poster_.PostCopy(BRIDGE_EV_TRADE_RETURN, 0, trade);
}

void TraderSession::OnRtnRiskRecord(CThostFtdcRiskRecordField* pRiskRecord) {
    if (stopping_ || pRiskRecord == nullptr) {
        return;
    }
    RiskRecord risk;
    ToRiskRecord(*pRiskRecord, LocalTimeText().c_str(), &risk);
    poster_.PostCopy(BRIDGE_EV_RISK_RECORD, 0, risk);
}

void TraderSession::OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) {
    if (stopping_ || pInstrumentStatus == nullptr) {
        return;
    }
    const int index = Exchanges::IndexOf(FieldText(pInstrumentStatus->ExchangeID));
    std::string_view product = Trim(FieldText(pInstrumentStatus->InstrumentID));
    if (product.empty()) {
        product = Trim(FieldText(pInstrumentStatus->ExchangeInstID));
    }
    int state;
    {
        // Status comes per product; the kernel hears of each exchange's change once.
        std::lock_guard<std::mutex> lock(mutex_);
        state = markets_.Apply(index, product, pInstrumentStatus->InstrumentStatus);
    }
    if (state == 0) {
        return;
    }
    const uint32_t value = static_cast<uint32_t>(state) | (static_cast<uint32_t>(index) << 16);
    poster_.PostValue(BRIDGE_EV_MARKET_STATUS, 0, static_cast<intptr_t>(value));
}

void TraderSession::OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* pTradingNoticeInfo) {
    if (stopping_ || pTradingNoticeInfo == nullptr) {
        return;
    }
    RiskNoticeEvent notice;
    ToRiskNotice(*pTradingNoticeInfo, &notice);
    // The account codes learned at login decide where they know the code (a
    // main-account code may be all digits); the code's form only otherwise.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string code(
            FieldText(notice.subAccount[0] != '\0' ? notice.subAccount : notice.mainAccount));
        if (mainOfSub_.count(code) != 0) {
            notice.mainAccount[0] = '\0';
            CopyText(notice.subAccount, code);
        } else if (mainCodes_.count(code) != 0) {
            notice.subAccount[0] = '\0';
            CopyText(notice.mainAccount, code);
        }
    }
    poster_.PostCopy(BRIDGE_EV_RISK_NOTICE, 0, notice);
}

void TraderSession::OnRtnGroupAccount(CThostFtdcGroupAccountField* pGroupAccount) {
    if (stopping_ || pGroupAccount == nullptr) {
        return;
    }
    AccountEvent event;
    ToAccountEvent(*pGroupAccount, &event);
    if (event.mainCode[0] == '\0') {
        // The notification leaves the main account out; keep the one we know.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = mainOfSub_.find(std::string(FieldText(event.code)));
        if (it != mainOfSub_.end()) {
            CopyText(event.mainCode, it->second);
        }
    }
    poster_.PostCopy(BRIDGE_EV_ACCOUNT_DATA, 0, event);
}

void TraderSession::OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    if (stopping_ || pRspTransfer == nullptr) {
        return;
    }
    TransferEvent event;
    ToTransferEvent(*reinterpret_cast<const CThostFtdcTransferNoticeField*>(pRspTransfer), &event);
    poster_.PostCopy(BRIDGE_EV_DEPOSIT, 0, event);
}

void TraderSession::OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    if (stopping_ || pRspTransfer == nullptr) {
        return;
    }
    TransferEvent event;
    ToTransferEvent(*reinterpret_cast<const CThostFtdcTransferNoticeField*>(pRspTransfer), &event);
    poster_.PostCopy(BRIDGE_EV_WITHDRAWAL, 0, event);
}

}  // namespace tradebridge
