// Decoders of the answers that carry trading records: funds, quotes, contracts,
// positions, position details, combined details, trades and orders. Each builds
// its record zeroed for the one callback it raises; a failure raises the
// callback with a null record and the server's error.
#include <cstring>

#include "Fields.h"
#include "proto/AnswerFields.h"
#include "proto/DecoderTable.h"

namespace frontapi {

using frontwire::FieldReader;

namespace {

// Fills every byte of the record with zero, so any text field a decoder never reads stays an empty
// string and any number stays zero. It is used both on plain records and on the ContractStorage
// union.
template <typename T>
void Zero(T& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// Reads the account field 4 and the status field 5. On failure raises the
// callback through fail with the error of fields 6 and 7 and returns false.
template <size_t N, typename Fail>
bool ReadAccountAndStatus(FieldReader& fields, char (&account)[N], Fail fail) {
    // The reader is taken by reference, so after this call and a successful status it stands on
    // the first payload field, and each decoder continues reading its own fields from there.
    ReadText(fields, account);
    if (ReadAnswerStatus(fields)) {
        return true;
    }
    // The error record lives on this stack frame only, so fail receives a pointer that is valid
    // just for the duration of the callback it raises.
    CThostFtdcRspInfoField info = ReadRspInfo(fields);
    fail(&info);
    return false;
}

// The contract record reaches the callee through the instrument pointer; the
// storage is large enough for either view so a callee that reads the published
// record never reads past it.
union ContractStorage {
    // The decoder fills this member, field by field.
    CThostFtdcContractField contract;
    // This member is the view that OnRspQryInstrument is handed. Both members share the same
    // zeroed bytes.
    CThostFtdcInstrumentField instrument;
};
// Because the contract member is at least as large as the instrument member, the union is exactly
// as large as the contract, and Zero on the union clears every byte of both views.
static_assert(sizeof(CThostFtdcContractField) >= sizeof(CThostFtdcInstrumentField),
              "the contract record extends the instrument view");

}  // namespace

// Decodes the trading-account answer into one record. Every path returns 1, and DecodeAnswer
// forwards a decoder's result only for its login code, so the value has no effect on the caller.
int OnQueryAccountResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcTradingAccountField account;
    Zero(account);
    // DecodeAnswer passes flag as '1' when the answer letter begins with 'a' or 'p', and as '0'
    // otherwise.
    account.AccountFlag = flag;
    // The lambda captures spi and header by reference. Both are locals of this function, so they
    // remain valid while ReadAccountAndStatus runs it.
    const bool ok =
        ReadAccountAndStatus(fields, account.AccountID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryTradingAccount(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    // From here on, the reads must keep the server's field order exactly, because each call
    // consumes the next field whether or not it is kept.
    ReadText(fields, account.TradingDay);
    account.Balance = fields.Double();
    account.PreBalance = fields.Double();
    account.Available = fields.Double();
    account.CurrMargin = fields.Double();
    account.FrozenMargin = fields.Double();
    account.FrozenCommission = fields.Double();
    // These two fields sit between the frozen commission and the commission and have no place in
    // the account record.
    fields.Skip(2);
    account.Commission = fields.Double();
    account.PositionProfit = fields.Double();
    account.CloseProfit = fields.Double();
    account.Deposit = fields.Double();
    account.Withdraw = fields.Double();
    // This one field sits between the withdrawal and the credit and is dropped.
    fields.Skip();
    account.Credit = fields.Double();
    account.Reserve = fields.Double();
    if (spi != nullptr) {
        spi->OnRspQryTradingAccount(&account, nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// The quote answer carries an account field like every other answer, but the quote record has no
// place for it.
int OnQueryQuoteResult(const char* record, char /*flag*/, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    // This buffer exists only so the shared account-and-status reader has somewhere to put the
    // account field. Its contents are never used.
    char account[frontwire::kFieldBufferSize];  // not part of a quote
    const bool ok = ReadAccountAndStatus(fields, account, [&](CThostFtdcRspInfoField* info) {
        if (spi != nullptr) {
            spi->OnRspQryDepthMarketData(nullptr, info, header.requestID, header.isLast);
        }
    });
    if (!ok) {
        return 1;
    }
    CThostFtdcDepthMarketDataField quote;
    Zero(quote);
    ReadText(fields, quote.TradingDay);
    ReadText(fields, quote.ExchangeID);
    ReadText(fields, quote.InstrumentID);
    // ExchangeInstID is filled with the same text as InstrumentID, because the answer carries only
    // one instrument code.
    CopyText(quote.ExchangeInstID, quote.InstrumentID);
    quote.LastPrice = fields.Double();
    quote.PreSettlementPrice = fields.Double();
    quote.PreClosePrice = fields.Double();
    quote.PreOpenInterest = fields.Double();
    quote.OpenPrice = fields.Double();
    quote.HighestPrice = fields.Double();
    quote.LowestPrice = fields.Double();
    quote.Volume = fields.Int();
    quote.Turnover = fields.Double();
    quote.OpenInterest = fields.Double();
    quote.ClosePrice = fields.Double();
    quote.SettlementPrice = fields.Double();
    quote.UpperLimitPrice = fields.Double();
    quote.LowerLimitPrice = fields.Double();
    quote.PreDelta = fields.Double();
    quote.CurrDelta = fields.Double();
    quote.AveragePrice = fields.Double();
    ReadText(fields, quote.UpdateTime);
    quote.UpdateMillisec = fields.Int();

    // Each entry points at the four fields of one book depth level. This lets a single loop read
    // all five levels.
    struct Level {
        double* bidPrice;
        int* bidVolume;
        double* askPrice;
        int* askVolume;
    };
    const Level levels[] = {
        {&quote.BidPrice1, &quote.BidVolume1, &quote.AskPrice1, &quote.AskVolume1},
        {&quote.BidPrice2, &quote.BidVolume2, &quote.AskPrice2, &quote.AskVolume2},
        {&quote.BidPrice3, &quote.BidVolume3, &quote.AskPrice3, &quote.AskVolume3},
        {&quote.BidPrice4, &quote.BidVolume4, &quote.AskPrice4, &quote.AskVolume4},
        {&quote.BidPrice5, &quote.BidVolume5, &quote.AskPrice5, &quote.AskVolume5},
    };
    // Each level consumes four fields in the order bid price, bid volume, ask price, ask volume,
    // so 20 fields are read in all. Level 1 is read first.
    for (const Level& level : levels) {
        *level.bidPrice = fields.Double();
        *level.bidVolume = fields.Int();
        *level.askPrice = fields.Double();
        *level.askVolume = fields.Int();
    }
    if (spi != nullptr) {
        // An empty instrument ID is reported as a null quote with no error. This is how an answer
        // with no matching quote reaches the callee.
        spi->OnRspQryDepthMarketData(quote.InstrumentID[0] != '\0' ? &quote : nullptr, nullptr,
                                     header.requestID, header.isLast);
    }
    return 1;
}

// The record is built in the contract view and published through the instrument view of the same
// storage.
int OnQueryContractResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    ContractStorage storage;
    Zero(storage);
    CThostFtdcContractField& contract = storage.contract;
    contract.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, contract.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryInstrument(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    ReadText(fields, contract.ExchangeID);
    ReadText(fields, contract.InstrumentID);
    CopyText(contract.ExchangeInstID, contract.InstrumentID);
    ReadText(fields, contract.ProductID);
    // These reads begin at the product ID, in the server's order. Several of the fields that
    // follow are integers or single characters rather than text.
    contract.VolumeMultiple = fields.Int();
    contract.PriceTick = fields.Double();
    ReadText(fields, contract.InstrumentName);
    contract.MaxLimitOrderVolume = fields.Int();
    contract.MaxMarketOrderVolume = fields.Int();
    contract.IsTrading = fields.Int();
    contract.ProductClass = fields.First();
    // Integer division and remainder by 100 split the six-digit value. For example, 123405 gives a
    // DeliveryYear of 1234 and a DeliveryMonth of 5.
    const int delivery = fields.Int();  // yyyymm
    contract.DeliveryYear = delivery / 100;
    contract.DeliveryMonth = delivery % 100;
    contract.MinMarketOrderVolume = fields.Int();
    contract.MinLimitOrderVolume = fields.Int();
    ReadText(fields, contract.CreateDate);
    ReadText(fields, contract.OpenDate);
    ReadText(fields, contract.ExpireDate);
    ReadText(fields, contract.StartDelivDate);
    ReadText(fields, contract.EndDelivDate);
    contract.InstLifePhase = fields.First();
    // Any nonzero service value becomes '1', and zero becomes '2'.
    contract.PositionDateType = fields.Int() != 0 ? '1' : '2';
    fields.Skip(3);
    // Fields 29-40: column by column, each column the four rows of one hedge flag.
    for (int column = 0; column < 3; ++column) {
        // The column loop is the outer loop, so the first four values fill rows 0 to 3 of column
        // 0, the next four fill column 1, and the last four fill column 2. That is 12 values in
        // all.
        for (int row = 0; row < 4; ++row) {
            contract.MarginRates[row][column] = fields.Double();
        }
    }
    contract.MaxMarginSideAlgorithm = fields.First();
    contract.PositionType = fields.First();
    fields.Skip(4);
    // The loop reads one double for each element of RateList, so the number of fields consumed
    // follows the array's declared length.
    for (double& rate : contract.RateList) {
        rate = fields.Double();
    }
    fields.Skip(2);
    // Twelve more values are read in the same column-by-column order as MarginRates.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            contract.RateBlockB[row][column] = fields.Double();
        }
    }
    if (spi != nullptr) {
        // An empty exchange ID is taken to mean that no contract was returned, so the callee gets
        // a null record with no error.
        spi->OnRspQryInstrument(contract.ExchangeID[0] != '\0' ? &storage.instrument : nullptr,
                                nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// Builds one position record. Its costs are derived from prices rather than read from the answer.
int OnQueryPositionResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcInvestorPositionField position;
    Zero(position);
    position.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, position.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryInvestorPosition(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    char exchangeID[16];  // the record has no exchange; it only decides the position date
    ReadText(fields, exchangeID);
    ReadText(fields, position.InstrumentID);
    // Direction and hedge come as service characters and are mapped to the record's codes. The
    // order of these reads follows the answer's field order.
    position.PosiDirection = PosiDirectionFromService(fields.First());
    position.HedgeFlag = HedgeFromService(fields.First());
    position.Position = fields.Int();
    const double openPrice = fields.Double();
    const double positionPrice = fields.Double();
    position.UseMargin = fields.Double();
    // The answer carries a single margin, so the exchange margin is set to the same value.
    position.ExchangeMargin = position.UseMargin;
    const int multiple = fields.Int();
    // The open price is scaled by lots and contract multiple. For example, 3500 × 2 lots × 10
    // gives an OpenCost of 70000. The PositionCost on the next line uses the position price in the
    // same way.
    position.OpenCost = openPrice * position.Position * multiple;
    position.PositionCost = positionPrice * position.Position * multiple;
    // The server sends a single frozen volume. Which side it lands on depends on the direction,
    // and the other side stays zero from Zero.
    const int frozen = fields.Int();
    if (position.PosiDirection == THOST_FTDC_PD_Long) {
        position.ShortFrozen = frozen;  // closing a long position sells
    } else {
        position.LongFrozen = frozen;
    }
    position.PositionProfit = fields.Double();
    position.PreSettlementPrice = fields.Double();
    position.SettlementPrice = fields.Double();
    ReadText(fields, position.TradingDay);
    position.TodayPosition = fields.Int();
    position.MarginRateByMoney = fields.Double();
    position.MarginRateByVolume = fields.Double();
    // Only SHFE keeps earlier days' positions apart from today's.
    if (fields.First() == '2') {
        // A service value of '2' always means today's position. Any other value means history for
        // SHFE and today for every other exchange.
        position.PositionDate = THOST_FTDC_PSD_Today;
    } else {
        position.PositionDate =
            std::strcmp(exchangeID, "SHFE") == 0 ? THOST_FTDC_PSD_History : THOST_FTDC_PSD_Today;
    }
    if (spi != nullptr) {
        spi->OnRspQryInvestorPosition(&position, nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// Builds one position-detail record. It may replace the server's two position profits with values
// computed from the settlement price.
int OnQueryPositionDetailResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcInvestorPositionDetailField detail;
    Zero(detail);
    detail.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, detail.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryInvestorPositionDetail(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    ReadText(fields, detail.ExchangeID);
    ReadText(fields, detail.InstrumentID);
    detail.Direction = DirectionFromService(fields.First());
    detail.HedgeFlag = HedgeFromService(fields.First());
    detail.Volume = fields.Int();
    detail.OpenPrice = fields.Double();
    detail.Margin = fields.Double();
    detail.ExchMargin = detail.Margin;
    // The multiple is not stored in the detail record. It is kept only for the profit
    // recomputation below.
    const int multiple = fields.Int();
    detail.PositionProfitByTrade = fields.Double();
    detail.PositionProfitByDate = fields.Double();
    detail.LastSettlementPrice = fields.Double();
    detail.SettlementPrice = fields.Double();
    ReadText(fields, detail.TradingDay);
    detail.MarginRateByMoney = fields.Double();
    detail.MarginRateByVolume = fields.Double();
    fields.Skip();
    // TradeID is read with ReadRaw rather than ReadText, as are the other order and trade
    // identifiers in this file.
    ReadRaw(fields, detail.TradeID);
    ReadText(fields, detail.OpenDate);
    detail.CloseVolume = fields.Int();
    detail.CloseProfitByTrade = fields.Double();
    detail.CloseProfitByDate = fields.Double();
    detail.CloseAmount = fields.Double();
    detail.TradeType = fields.First();

    // With a settlement price the profits are recomputed from it; a position
    // opened today is marked from its open price, an older one from the last
    // settlement.
    if (detail.Volume != 0 && detail.SettlementPrice != 0.0) {
        // Sign example: buy 2 lots with multiple 10, open at 3500, settlement at 3520, last
        // settlement at 3510. ByTrade is (3520 − 3500) × 20 = 400. ByDate is 400 if the position
        // was opened today and (3520 − 3510) × 20 = 200 otherwise. A sell flips both signs.
        const double sign = detail.Direction == THOST_FTDC_D_Buy ? 1.0 : -1.0;
        const double scale = static_cast<double>(detail.Volume) * multiple * sign;
        const bool openedToday =
            frontwire::ParseLong(detail.TradingDay) == frontwire::ParseLong(detail.OpenDate);
        const double base = openedToday ? detail.OpenPrice : detail.LastSettlementPrice;
        detail.PositionProfitByTrade = (detail.SettlementPrice - detail.OpenPrice) * scale;
        detail.PositionProfitByDate = (detail.SettlementPrice - base) * scale;
    }
    if (spi != nullptr) {
        spi->OnRspQryInvestorPositionDetail(&detail, nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// Reads one leg of a combined position. Runs of fields that the combined record does not hold are
// skipped in fixed counts.
int OnQueryCombinePositionDetailResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcInvestorPositionCombineDetailField detail;
    Zero(detail);
    detail.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, detail.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryInvestorPositionCombineDetail(nullptr, info, header.requestID,
                                                           header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    ReadText(fields, detail.ExchangeID);
    ReadText(fields, detail.InstrumentID);
    detail.Direction = DirectionFromService(fields.First());
    detail.HedgeFlag = HedgeFromService(fields.First());
    detail.TotalAmt = fields.Int();
    fields.Skip();
    detail.Margin = fields.Double();
    detail.ExchMargin = detail.Margin;
    // These five skipped fields sit between the margin and the trading day. The second Skip(5)
    // below drops the five fields between the open date and the combined instrument ID.
    fields.Skip(5);
    ReadText(fields, detail.TradingDay);
    detail.MarginRateByMoney = fields.Double();
    detail.MarginRateByVolume = fields.Double();
    fields.Skip();
    ReadRaw(fields, detail.TradeID);
    ReadText(fields, detail.OpenDate);
    fields.Skip(5);
    ReadText(fields, detail.CombInstrumentID);
    ReadText(fields, detail.ComTradeID);
    detail.LegID = fields.Int();
    detail.LegMultiple = fields.Int();
    if (spi != nullptr) {
        spi->OnRspQryInvestorPositionCombineDetail(&detail, nullptr, header.requestID,
                                                   header.isLast);
    }
    return 1;
}

// Builds one trade record from the answer. Several of its fields are filled from values read
// earlier rather than from the answer.
int OnQueryTradeResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcTradeField trade;
    Zero(trade);
    trade.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, trade.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryTrade(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    // ClientID is derived from the investor ID, so this call must come after ReadAccountAndStatus
    // has filled InvestorID.
    ClientIDFromInvestor(trade.ClientID, trade.InvestorID);
    ReadText(fields, trade.ExchangeID);
    ReadText(fields, trade.InstrumentID);
    CopyText(trade.ExchangeInstID, trade.InstrumentID);
    trade.BrokerOrderSeq = fields.Int();
    trade.Direction = DirectionFromService(fields.First());
    trade.OffsetFlag = OffsetFromService(fields.First());
    trade.HedgeFlag = HedgeFromService(fields.First());
    trade.Volume = fields.Int();
    trade.Price = fields.Double();
    ReadRaw(fields, trade.TradeID);
    ReadText(fields, trade.TradeTime);
    ReadRaw(fields, trade.OrderSysID);
    ReadText(fields, trade.TradeDate);
    ReadText(fields, trade.TradingDay);
    ReadRaw(fields, trade.OrderRef);
    trade.TradeType = fields.First();
    // The user ID repeats the investor ID, and the role and sources are fixed values, because the
    // answer carries none of them.
    CopyText(trade.UserID, trade.InvestorID);
    trade.TradingRole = ' ';
    trade.PriceSource = '0';
    trade.TradeSource = '0';
    // The local ID is formatted from BrokerOrderSeq, which was read earlier, so this call depends
    // on that read having already happened.
    FormatOrderLocalID(trade.OrderLocalID, trade.BrokerOrderSeq);
    if (spi != nullptr) {
        spi->OnRspQryTrade(&trade, nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// Builds one order record. The order's status, remaining volume and local ID are all derived from
// fields in the answer.
int OnQueryOrderResult(const char* record, char flag, AnswerContext& context) {
    FieldReader fields(record);
    const AnswerHeader header = ReadAnswerHeader(fields);
    CThostFtdcTraderSpi* spi = context.spi;
    CThostFtdcOrderField order;
    Zero(order);
    order.AccountFlag = flag;
    const bool ok =
        ReadAccountAndStatus(fields, order.InvestorID, [&](CThostFtdcRspInfoField* info) {
            if (spi != nullptr) {
                spi->OnRspQryOrder(nullptr, info, header.requestID, header.isLast);
            }
        });
    if (!ok) {
        return 1;
    }
    ClientIDFromInvestor(order.ClientID, order.InvestorID);
    ReadText(fields, order.ExchangeID);
    ReadText(fields, order.InstrumentID);
    CopyText(order.ExchangeInstID, order.InstrumentID);
    order.BrokerOrderSeq = fields.Int();
    // One service character yields both the order status and the submit status. The query source
    // is passed so that the mapping used is the one for query answers.
    const OrderStatusCodes status =
        OrderStatusFromService(fields.First(), OrderStatusSource::kQuery);
    order.OrderStatus = status.orderStatus;
    order.OrderSubmitStatus = status.submitStatus;
    ReadText(fields, order.StatusMsg);
    order.Direction = DirectionFromService(fields.First());
    order.CombOffsetFlag[0] = OffsetFromService(fields.First());
    order.CombHedgeFlag[0] = HedgeFromService(fields.First());
    order.VolumeTotalOriginal = fields.Int();
    order.OrderPriceType = PriceTypeFromService(fields.First());
    order.LimitPrice = fields.Double();
    order.VolumeTraded = fields.Int();
    // The remaining volume is computed from the original volume and the traded volume, so it must
    // follow both of those reads.
    order.VolumeTotal = VolumeLeft(order.VolumeTotalOriginal, order.VolumeTraded);
    ReadRaw(fields, order.OrderSysID);
    ReadText(fields, order.InsertTime);
    ReadText(fields, order.CancelTime);
    ReadRaw(fields, order.OrderRef);
    order.RequestID = fields.Int();
    ReadText(fields, order.InsertDate);
    ReadText(fields, order.TradingDay);
    order.FrontID = fields.Int();
    order.SessionID = fields.Int();
    ReadText(fields, order.UserID);
    order.ForceCloseReason = fields.First();
    ReadText(fields, order.ActiveUserID);
    ReadText(fields, order.UserProductInfo);
    order.TimeCondition = fields.First();
    fields.Skip();
    order.VolumeCondition = fields.First();
    order.MinVolume = fields.Int();
    order.ContingentCondition = fields.First();
    order.StopPrice = fields.Double();
    order.IsSwapOrder = fields.Int();
    // When the answer leaves UserID empty, the investor ID is used in its place. A UserID the
    // server sends is kept.
    if (order.UserID[0] == '\0') {
        CopyText(order.UserID, order.InvestorID);
    }
    FormatOrderLocalID(order.OrderLocalID, order.BrokerOrderSeq);
    order.OrderSource = '0';
    order.OrderType = THOST_FTDC_ORDT_Normal;
    if (spi != nullptr) {
        spi->OnRspQryOrder(&order, nullptr, header.requestID, header.isLast);
    }
    return 1;
}

// DecodeAnswer scans this table only after finding no match in kAdminDecoders, and it takes the
// first entry whose code matches. Code 6011 is not listed here, so none of these results is
// forwarded to the caller.
const DecoderEntry kTradingDecoders[] = {
    {6012, OnQueryAccountResult},        {6013, OnQueryTradeResult},
    {6014, OnQueryPositionResult},       {6017, OnQueryQuoteResult},
    {6018, OnQueryContractResult},       {6019, OnQueryOrderResult},
    {6035, OnQueryPositionDetailResult}, {6036, OnQueryCombinePositionDetailResult},
};
// The count is computed from the array itself, so adding or removing an entry keeps it correct
// without any other change.
const size_t kTradingDecoderCount = sizeof kTradingDecoders / sizeof kTradingDecoders[0];

}  // namespace frontapi
