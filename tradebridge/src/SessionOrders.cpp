// Orders: insert, cancel and position correction, and the refusals of each.
#include <cstdio>
#include <cstring>

#include "Platform.h"
#include "RecordMemory.h"
#include "SessionSupport.h"
#include "Text.h"
#include "Texts.h"
#include "TraderSession.h"

namespace tradebridge {

// Validates the arguments, takes a fresh reference from orderRef_, and records a SentOrder under
// it so a refusal can be rebuilt. On success it returns 0 and gives the reference to the caller as
// the order number.
int TraderSession::InsertOrder(int accountId, const char* instrument, const char* exchange,
                               double price, int volume, char direction, char offset, char hedge,
                               char priceType, int* orderNumber, char* text) {
    // Copies the reason into the caller's buffer, if there is one, of BRIDGE_TEXT_SIZE and returns
    // the error code.
    const auto refuse = [&](int error, const char* reason) {
        if (text != nullptr) {
            CopyText(text, BRIDGE_TEXT_SIZE, reason);
        }
        return error;
    };
    if (!loggedIn_ || api_ == nullptr) {
        return refuse(BRIDGE_ERR_NOT_CONNECTED, texts::kNotConnectedText);
    }
    AccountRef account;
    const std::string_view code = Trim(SafeText(instrument));
    // The instrument must be non-empty and short enough to fit InstrumentID with its terminator.
    // The volume must be at least 1, the direction '0' or '1', and the offset one of '0', '1', '3'
    // or '4'.
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &account) || code.empty() ||
        code.size() >= sizeof(TThostFtdcInstrumentIDType) || volume < 1 ||
        (direction != '0' && direction != '1') ||
        (offset != '0' && offset != '1' && offset != '3' && offset != '4') ||
        !(price >= 0 || priceType != '1')) {
        return refuse(BRIDGE_ERR_BAD_ARGUMENT, texts::kBadOrderText);
    }
    CThostFtdcInputOrderField order;
    std::memset(&order, 0, sizeof order);
    CopyText(order.InvestorID, account.investorId);
    CopyText(order.InstrumentID, code);
    // Inserts, cancels and corrections all draw from this atomic counter, so each request gets a
    // distinct reference.
    const int ref = ++orderRef_;
    std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ref);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(order.UserID, userId_);
        // The entry keeps the account header and exchange given here for OnRspOrderInsert. It is
        // removed when the send fails, on refusal, or when OnRtnOrder sees the order from this
        // client's own session.
        sentOrders_[order.OrderRef] = SentOrder{account.header, std::string(SafeText(exchange))};
    }
    const bool market = priceType == '1';
    order.OrderPriceType = market ? '1' : '2';
    order.Direction = direction;
    order.CombOffsetFlag[0] = offset;
    order.CombHedgeFlag[0] = HedgeCode(hedge);
    // A market order sends a zero limit price, whatever price was passed.
    order.LimitPrice = market ? 0.0 : price;
    order.VolumeTotalOriginal = volume;
    order.TimeCondition = market ? '1' : '3';  // market orders: immediate or cancel
    order.VolumeCondition = '1';
    order.MinVolume = 1;
    order.ContingentCondition = '1';
    order.ForceCloseReason = '0';
    order.RequestID = NextRequestId();
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderInsert(&order, order.RequestID);
    }
    if (result != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        sentOrders_.erase(order.OrderRef);
        // SendResult maps the library's code; -2 is reported with the queue-full text and any
        // other failure as not connected.
        return refuse(SendResult(result),
                      result == -2 ? texts::kQueueFullText : texts::kNotConnectedText);
    }
    if (orderNumber != nullptr) {
        *orderNumber = ref;
    }
    return 0;
}

// The order needs an investor and either a system id or a stored reference in reserved2. Without
// reserved2, the reference is rebuilt from orderNumber; reserved5 and reserved6 supply the front
// and session.
int TraderSession::CancelOrder(const OrderRecord& order) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    const std::string_view investor = Trim(FieldText(order.account.key));
    if (investor.empty() || (order.orderSysId[0] == '\0' && order.reserved2[0] == '\0')) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    CThostFtdcInputOrderActionField action;
    std::memset(&action, 0, sizeof action);
    CopyText(action.InvestorID, investor);
    // The action reference comes from the same counter as order references.
    const int actionRef = ++orderRef_;
    action.OrderActionRef = actionRef;
    if (order.reserved2[0] != '\0') {
        CopyText(action.OrderRef, FieldText(order.reserved2));
    } else {
        std::snprintf(action.OrderRef, sizeof action.OrderRef, "%d", order.orderNumber);
    }
    action.FrontID = order.reserved5;
    action.SessionID = order.reserved6;
    CopyText(action.ExchangeID, FieldText(order.exchange));
    CopyText(action.OrderSysID, FieldText(order.orderSysId));
    CopyText(action.InstrumentID, FieldText(order.instrument));
    action.ActionFlag = '0';  // delete
    const int requestId = NextRequestId();
    action.RequestID = requestId;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(action.UserID, userId_);
        // Maps the request id to the order, so OnRspOrderAction can name it. The entry goes on
        // send failure, on refusal, or when OnRtnOrder sees the order reach status '0' or '5'.
        cancels_[requestId] = order.orderNumber;
    }
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderAction(&action, requestId);
    }
    if (result != 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        cancels_.erase(requestId);
        return SendResult(result);
    }
    return 0;
}

// The price must be strictly positive; commissions are checked in the !(x >= 0) form, which also
// refuses NaN. Unlike InsertOrder, no entry is kept, so a refusal only reaches the user as error
// text.
int TraderSession::PatchPosition(int accountId, const char* instrument, double price, int volume,
                                 char direction, char offset, char hedge, double baseCommission,
                                 double extraCommission) {
    if (!loggedIn_ || api_ == nullptr) {
        return BRIDGE_ERR_NOT_CONNECTED;
    }
    AccountRef account;
    const std::string_view code = Trim(SafeText(instrument));
    if (accountId <= 0 || !MakeAccountRef(accountId, nullptr, &account) || code.empty() ||
        volume < 1 || !(price > 0) || (direction != '0' && direction != '1') ||
        !(baseCommission >= 0) || !(extraCommission >= 0)) {
        return BRIDGE_ERR_BAD_ARGUMENT;
    }
    CThostFtdcInputPatchOrderField patch;
    std::memset(&patch, 0, sizeof patch);
    CopyText(patch.InvestorID, account.investorId);
    CopyText(patch.InstrumentID, code);
    std::snprintf(patch.OrderRef, sizeof patch.OrderRef, "%d", ++orderRef_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CopyText(patch.UserID, userId_);
    }
    patch.Direction = direction;
    // Offsets '1' and '3' pass through; any other value is sent as '0'.
    patch.CombOffsetFlag[0] = offset == '1' || offset == '3' ? offset : '0';
    patch.CombHedgeFlag[0] = HedgeCode(hedge);
    patch.Price = price;
    patch.Volume = volume;
    patch.BaseCommission = baseCommission;
    patch.ExtraCommission = extraCommission;
    int result;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        result = api_->ReqOrderPatch(&patch, NextRequestId());
    }
    return SendResult(result);
}

void TraderSession::NumberOrder(const CThostFtdcOrderField& source, OrderRecord* order) {
    // orderNumbers_ is shared with the notification callbacks, so it is read under mutex_.
    std::lock_guard<std::mutex> lock(mutex_);
    order->orderNumber = orderNumbers_.OfOrder(order->account, source.FrontID, source.SessionID,
                                               FieldText(source.OrderRef), source.BrokerOrderSeq);
}

void TraderSession::NumberTrade(const CThostFtdcTradeField& source, TradeRecord* trade) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A trade is tied to its order only through BrokerOrderSeq.
    trade->orderNumber = orderNumbers_.OfTrade(trade->account, source.BrokerOrderSeq);
}

void TraderSession::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder,
                                     CThostFtdcRspInfoField* pRspInfo, int /*nRequestID*/,
                                     bool /*bIsLast*/) {
    // Accepted inserts are answered by order returns, so only refusals are handled here.
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    const std::string text = ErrorText(pRspInfo, texts::kInsertRefusedText);
    if (pInputOrder != nullptr) {
        // When no entry is found, the header is built from the refused order's investor and the
        // exchange stays empty.
        SentOrder sent{MakeHeader('0', FieldText(pInputOrder->InvestorID)), std::string()};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = sentOrders_.find(std::string(FieldText(pInputOrder->OrderRef)));
            if (it != sentOrders_.end()) {
                sent = it->second;
                sentOrders_.erase(it);
            }
        }
        // A rejected order is posted only when the reference parses to a positive number, and
        // always before the refusal text.
        const int32_t number = OrderNumberOf(FieldText(pInputOrder->OrderRef), 0);
        if (number > 0) {
            // The order as refused, so that it shows and a waiting task ends.
            OrderRecord order;
            ToRejectedOrder(*pInputOrder, sent.account, sent.exchange.c_str(), number, text,
                            &order);
            poster_.PostCopy(BRIDGE_EV_ORDER_RETURN, 0, order);
        }
    }
    poster_.PostText(BRIDGE_EV_INSERT_REJECTED, 1, text);
}

void TraderSession::OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                     bool /*bIsLast*/) {
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    CancelRejectEvent event;
    std::memset(&event, 0, sizeof event);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = cancels_.find(nRequestID);
        if (it != cancels_.end()) {
            event.orderNumber = it->second;
            cancels_.erase(it);
        }
    }
    // Falls back to parsing the action's OrderRef when the request id was not recorded; otherwise
    // the number stays 0.
    if (event.orderNumber == 0 && pInputOrderAction != nullptr) {
        event.orderNumber = OrderNumberOf(FieldText(pInputOrderAction->OrderRef), 0);
    }
    CopyText(event.text, ErrorText(pRspInfo, texts::kCancelRefusedText));
    poster_.PostCopy(BRIDGE_EV_CANCEL_REJECTED, 1, event);
}

void TraderSession::OnRspOrderPatch(CThostFtdcInputPatchOrderField* /*pInputPatchOrder*/,
                                    CThostFtdcRspInfoField* pRspInfo, int /*nRequestID*/,
                                    bool /*bIsLast*/) {
    // An accepted correction arrives as a trade; only a refusal is reported.
    if (stopping_ || !Failed(pRspInfo)) {
        return;
    }
    // A refused correction is reported with the same default text as a refused insert.
    poster_.PostText(BRIDGE_EV_ERROR_TEXT, 1, ErrorText(pRspInfo, texts::kInsertRefusedText));
}

}  // namespace tradebridge
