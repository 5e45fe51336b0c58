// Decoding of the records the server pushes (orders, trades, failed order
// actions, risk records, instrument status, trading notices, bank transfers,
// sub-accounts). Field 1 is the letter; each record is built zeroed for the one
// callback it raises.
#include <cstring>

#include "Fields.h"
#include "proto/AnswerFields.h"
#include "proto/Answers.h"

namespace frontapi {

using frontwire::FieldReader;

namespace {

// Clears every byte of the record, text members and padding included, so any text field the
// decoder never reads stays an empty NUL-terminated string and any number stays zero.
template <typename T>
void Zero(T& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// Orders and trades of a main account carry "0" as investor; the main
// account's id comes in a later field.
bool IsMainAccount(const char* investorID) {
    return std::strcmp(investorID, "0") == 0;
}

// Fields are read strictly in wire order, and each Skip steps over a field the callback record has
// no member for, so adding, removing or moving one read shifts every later field. For a main
// account InvestorID is read twice: first the "0" marker, then the real account id near the end,
// which overwrites it.
void DecodeOrder(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcOrderField order;
    Zero(order);
    ReadText(fields, order.InvestorID);
    // Computed now because InvestorID is overwritten further down for a main account; ClientID is
    // likewise derived from the marker value before that overwrite.
    const bool mainAccount = IsMainAccount(order.InvestorID);
    order.AccountFlag = mainAccount ? '1' : '0';
    ClientIDFromInvestor(order.ClientID, order.InvestorID);
    order.BrokerOrderSeq = fields.Int();
    ReadRaw(fields, order.OrderSysID);
    ReadText(fields, order.ExchangeID);
    ReadText(fields, order.InstrumentID);
    order.Direction = DirectionFromService(fields.First());
    order.CombOffsetFlag[0] = OffsetFromService(fields.First());
    order.CombHedgeFlag[0] = HedgeFromService(fields.First());
    order.VolumeTotalOriginal = fields.Int();
    const OrderStatusCodes status =
        OrderStatusFromService(fields.First(), OrderStatusSource::kNotification);
    order.OrderStatus = status.orderStatus;
    order.OrderSubmitStatus = status.submitStatus;
    fields.Skip(2);
    order.VolumeTraded = fields.Int();
    // VolumeTotal is not on the wire; it is derived by VolumeLeft from the original and traded
    // counts just read.
    order.VolumeTotal = VolumeLeft(order.VolumeTotalOriginal, order.VolumeTraded);
    fields.Skip();
    order.LimitPrice = fields.Double();
    order.OrderPriceType = PriceTypeFromService(fields.First());
    ReadText(fields, order.StatusMsg);
    ReadText(fields, order.InsertTime);
    fields.Skip();
    ReadText(fields, order.InsertDate);
    ReadText(fields, order.TradingDay);
    ReadRaw(fields, order.OrderRef);
    ReadText(fields, order.CancelTime);
    order.RequestID = fields.Int();
    order.FrontID = fields.Int();
    order.SessionID = fields.Int();
    // The same wire field holds the account id for a main account (replacing the "0" marker) and
    // the user id for a sub-account.
    if (mainAccount) {
        ReadText(fields, order.InvestorID);
    } else {
        ReadText(fields, order.UserID);
    }
    order.ForceCloseReason = fields.First();
    ReadText(fields, order.ActiveUserID);
    ReadText(fields, order.UserProductInfo);
    fields.Skip();
    order.TimeCondition = fields.First();
    fields.Skip();
    order.VolumeCondition = fields.First();
    order.MinVolume = fields.Int();
    order.ContingentCondition = fields.First();
    order.StopPrice = fields.Double();
    order.IsSwapOrder = fields.Int();
    // A main account's order never fills UserID here, so it takes the investor id, which by now is
    // the real account id; a sub-account with an empty user field gets the same fallback.
    if (order.UserID[0] == '\0') {
        CopyText(order.UserID, order.InvestorID);
    }
    // OrderLocalID is derived from BrokerOrderSeq rather than read, so orders and trades of one
    // broker sequence get the same local id.
    FormatOrderLocalID(order.OrderLocalID, order.BrokerOrderSeq);
    order.OrderSource = '0';
    order.OrderType = THOST_FTDC_ORDT_Normal;
    spi->OnRtnOrder(&order);
}

// Same layout approach as DecodeOrder, but a sub-account's id field is skipped instead of read
// into UserID.
void DecodeTrade(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcTradeField trade;
    Zero(trade);
    ReadText(fields, trade.InvestorID);
    const bool mainAccount = IsMainAccount(trade.InvestorID);
    trade.AccountFlag = mainAccount ? '1' : '0';
    ClientIDFromInvestor(trade.ClientID, trade.InvestorID);
    trade.BrokerOrderSeq = fields.Int();
    ReadRaw(fields, trade.OrderSysID);
    ReadText(fields, trade.ExchangeID);
    ReadText(fields, trade.InstrumentID);
    trade.Direction = DirectionFromService(fields.First());
    trade.OffsetFlag = OffsetFromService(fields.First());
    trade.HedgeFlag = HedgeFromService(fields.First());
    fields.Skip(2);
    trade.Price = fields.Double();
    trade.Volume = fields.Int();
    ReadRaw(fields, trade.TradeID);
    fields.Skip(4);
    ReadText(fields, trade.TradeTime);
    ReadText(fields, trade.TradeDate);
    ReadText(fields, trade.TradingDay);
    ReadRaw(fields, trade.OrderRef);
    fields.Skip(4);
    if (mainAccount) {
        ReadText(fields, trade.InvestorID);
    } else {
        fields.Skip();
    }
    fields.Skip(3);
    trade.TradeType = fields.First();
    // Unlike orders, UserID is always set to the investor id, so a sub-account trade reports its
    // investor id as user.
    CopyText(trade.UserID, trade.InvestorID);
    trade.TradingRole = ' ';
    trade.PriceSource = '0';
    trade.TradeSource = '0';
    FormatOrderLocalID(trade.OrderLocalID, trade.BrokerOrderSeq);
    // A record without traded volume is no trade.
    if (trade.Volume >= 1) {
        spi->OnRtnTrade(&trade);
    }
}

// Two request ids are read: the one before FrontID becomes the callback's nRequestID argument, the
// later one goes into action.RequestID. The callback is raised only for a nonzero error id, with
// bIsLast always true, so a record carrying error 0 is decoded and dropped.
void DecodeFailedAction(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcInputOrderActionField action;
    Zero(action);
    ReadText(fields, action.InvestorID);
    fields.Skip();
    ReadRaw(fields, action.OrderSysID);
    ReadText(fields, action.ExchangeID);
    ReadText(fields, action.InstrumentID);
    action.VolumeChange = fields.Int();
    action.LimitPrice = fields.Double();
    ReadRaw(fields, action.OrderRef);
    const int requestID = fields.Int();
    action.FrontID = fields.Int();
    action.SessionID = fields.Int();
    ReadText(fields, action.UserID);
    action.RequestID = fields.Int();
    action.OrderActionRef = fields.Int();
    action.ActionFlag = fields.First();
    // The error block is a separate zeroed record whose id and message follow the action fields on
    // the wire.
    CThostFtdcRspInfoField info;
    Zero(info);
    info.ErrorID = fields.Int();
    ReadText(fields, info.ErrorMsg);
    if (action.UserID[0] == '\0') {
        CopyText(action.UserID, action.InvestorID);
    }
    if (info.ErrorID != 0) {
        spi->OnRspOrderAction(&action, &info, requestID, true);
    }
}

// AccountFlag is always '0' here; no main-account marker is checked.
void DecodeRiskRecord(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcRiskRecordField risk;
    Zero(risk);
    risk.AccountFlag = '0';
    ReadText(fields, risk.InvestorID);
    ReadText(fields, risk.ExchangeID);
    ReadText(fields, risk.InstrumentID);
    risk.Direction = DirectionFromService(fields.First());
    risk.CombOffsetFlag[0] = OffsetFromService(fields.First());
    risk.CombHedgeFlag[0] = HedgeFromService(fields.First());
    risk.Volume = fields.Int();
    risk.LimitPrice = fields.Double();
    risk.OrderPriceType = PriceTypeFromService(fields.First());
    ReadText(fields, risk.RiskMessage);
    // The three stamps arrive in reverse order, Stamp3 first.
    ReadText(fields, risk.Stamp3);
    ReadText(fields, risk.Stamp2);
    ReadText(fields, risk.Stamp1);
    ReadText(fields, risk.UserID);
    if (risk.UserID[0] == '\0') {
        CopyText(risk.UserID, risk.InvestorID);
    }
    spi->OnRtnRiskRecord(&risk);
}

// Only '1', '2' and '4' have their own status; every other code, '3' and NUL included, maps to
// NoTrading.
char InstrumentStatusFromService(char code) {
    switch (code) {
        case '1':
            return THOST_FTDC_IS_AuctionOrdering;
        case '2':
            return THOST_FTDC_IS_Continous;
        case '4':
            return THOST_FTDC_IS_Closed;
        default:
            return THOST_FTDC_IS_NoTrading;
    }
}

void DecodeInstrumentStatus(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcInstrumentStatusField status;
    Zero(status);
    ReadText(fields, status.ExchangeID);
    status.InstrumentStatus = InstrumentStatusFromService(fields.First());
    ReadText(fields, status.EnterTime);
    ReadText(fields, status.ExchangeInstID);
    ReadText(fields, status.SettlementGroupID);
    ReadText(fields, status.InstrumentID);
    status.TradingSegmentSN = fields.Int();
    const char reason = fields.First();
    // A NUL reason byte defaults to '1', so EnterReason is never left empty.
    status.EnterReason = reason != '\0' ? reason : '1';
    // A record without an exchange id raises no callback.
    if (status.ExchangeID[0] != '\0') {
        spi->OnRtnInstrumentStatus(&status);
    }
}

// One field between SendTime and FieldContent has no member and is skipped.
void DecodeTradingNotice(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcTradingNoticeInfoField notice;
    Zero(notice);
    notice.SequenceNo = fields.Int();
    ReadText(fields, notice.InvestorID);
    ReadText(fields, notice.SenderID);
    ReadText(fields, notice.SendTime);
    fields.Skip();
    ReadText(fields, notice.FieldContent);
    spi->OnRtnTradingNotice(&notice);
}

// The transfer notice reaches the callee through the published transfer
// pointer; the storage covers the published record too, so a callee that reads
// it as such never reads past it.
union TransferStorage {
    CThostFtdcRspTransferField published;
    CThostFtdcTransferNoticeField notice;
};

constexpr int kTradeCodeBankToFuture = 202001;
constexpr int kTradeCodeFutureToBank = 202002;

// The notice is filled through the notice member but handed to both callbacks as the published
// transfer type. For a main account the first field is the "0" marker and the next holds the real
// id; for a sub-account the first field is the id and the next is skipped.
void DecodeTransfer(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    TransferStorage storage;
    Zero(storage);
    CThostFtdcTransferNoticeField& notice = storage.notice;
    ReadText(fields, notice.AccountID);
    if (IsMainAccount(notice.AccountID)) {
        notice.AccountFlag = '1';
        ReadText(fields, notice.AccountID);
    } else {
        notice.AccountFlag = '0';
        fields.Skip();
    }
    fields.Skip();
    ReadText(fields, notice.TradeCode);
    ReadText(fields, notice.Info1);
    ReadText(fields, notice.Info2);
    ReadText(fields, notice.Info3);
    ReadText(fields, notice.CurrencyID);
    notice.Amount1 = fields.Double();
    notice.Amount2 = fields.Double();
    notice.Amount3 = fields.Double();
    // TradeCode stays in the record as text and is parsed only to choose the callback; any code
    // other than the two constants is decoded and then dropped.
    const long long tradeCode = frontwire::ParseLong(notice.TradeCode);
    if (tradeCode == kTradeCodeBankToFuture) {
        spi->OnRtnFromBankToFutureByFuture(&storage.published);
    } else if (tradeCode == kTradeCodeFutureToBank) {
        spi->OnRtnFromFutureToBankByFuture(&storage.published);
    }
}

// AccountFlag is always '0' for these records.
void DecodeGroupAccount(FieldReader& fields, CThostFtdcTraderSpi* spi) {
    CThostFtdcGroupAccountField account;
    Zero(account);
    account.AccountFlag = '0';
    ReadText(fields, account.InvestorID);
    ReadText(fields, account.GroupID);
    ReadText(fields, account.InvestorName);
    ReadText(fields, account.Remark);
    spi->OnRtnGroupAccount(&account);
}

}  // namespace

// Dispatch goes by the record's first byte alone, while the reader, built on the same text, skips
// the whole letter field, so every decoder starts at field 2. Null input and unknown letters
// return without a callback.
void DecodeNotification(const char* record, CThostFtdcTraderSpi* spi) {
    if (record == nullptr || spi == nullptr) {
        return;
    }
    FieldReader fields(record);
    fields.Skip();  // the letter
    switch (record[0]) {
        case 'O':
            DecodeOrder(fields, spi);
            break;
        case 'T':
            DecodeTrade(fields, spi);
            break;
        case 'F':
            DecodeFailedAction(fields, spi);
            break;
        case 'R':
            DecodeRiskRecord(fields, spi);
            break;
        case 'S':
            DecodeInstrumentStatus(fields, spi);
            break;
        case 'M':
            DecodeTradingNotice(fields, spi);
            break;
        case 'B':
            DecodeTransfer(fields, spi);
            break;
        case 'I':
            DecodeGroupAccount(fields, spi);
            break;
        default:
            break;
    }
}

}  // namespace frontapi
