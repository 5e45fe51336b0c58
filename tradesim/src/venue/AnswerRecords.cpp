/*
 * Serialises the trading records that query answers carry, one function per record kind, each
 * chaining RecordWriter calls in a fixed field order. That order is the layout a reader relies on.
 * Fields marked not read, zero placeholders and Empty() gaps are still written, so every later
 * field keeps its position. Values the record does not hold come from the caller: the trading day,
 * and for details the contract's exchange, multiplier, pre-settlement price and margin rates,
 * chosen by the detail's direction.
 */
#include "venue/AnswerRecords.h"

#include "venue/RecordText.h"
#include "venue/VenueCodes.h"

namespace tradesim {
namespace venue {

std::string FundsPayload(const std::string& tradingDay, const Funds& funds) {
    RecordWriter record;
    // The all-frozen figure is derived as frozenMargin plus frozenCommission; for example 1200.50
    // and 3.20 write 1203.70.
    record.Text(tradingDay)
        .Money(funds.balance)
        .Money(funds.preBalance)
        .Money(funds.available)
        .Money(funds.margin)
        .Money(funds.frozenMargin)
        .Money(funds.frozenCommission)
        .Money(funds.frozenMargin + funds.frozenCommission)  // all frozen (not read)
        .Rate(funds.riskDegree)                              // (not read)
        .Money(funds.commission)
        .Money(funds.positionProfit)
        .Money(funds.closeProfit)
        .Money(funds.deposit)
        .Money(funds.withdraw)
        .Money(0)   // (not read)
        .Money(0)   // credit
        .Money(0);  // reserve
    return record.Str();
}

std::string QuotePayload(const std::string& tradingDay, const Quote& quote) {
    RecordWriter record;
    record.Text(tradingDay)
        .Text(quote.exchange)
        .Text(quote.instrument)
        .Price(quote.last)
        .Price(quote.preSettlement)
        .Price(quote.preClose)
        .Int(static_cast<long long>(quote.preOpenInterest))
        .Price(quote.open)
        .Price(quote.high)
        .Price(quote.low)
        .Int(quote.volume)
        .Money(quote.turnover)
        .Int(static_cast<long long>(quote.openInterest))
        .Price(0)  // close: set after the close
        .Price(0)  // settlement: set after the close
        .Price(quote.upperLimit)
        .Price(quote.lowerLimit)
        .Int(0)  // deltas
        .Int(0)
        .Price(quote.average)
        .Text(quote.updateTime)
        .Int(quote.updateMillisec);
    // After the fixed fields, each of the kQuoteLevels levels writes bid price, bid volume, ask
    // price and ask volume in turn, so bids and asks interleave level by level rather than forming
    // two blocks.
    for (int k = 0; k < kQuoteLevels; ++k) {
        record.Price(quote.bid[k].price).Int(quote.bid[k].volume);
        record.Price(quote.ask[k].price).Int(quote.ask[k].volume);
    }
    return record.Str();
}

std::string PositionPayload(const std::string& tradingDay, const PositionRow& row) {
    RecordWriter record;
    // Any side other than kBuy is written as '1', so the side field is only ever '0' or '1'.
    record.Text(row.exchange)
        .Text(row.instrument)
        .Char(row.side == kBuy ? '0' : '1')
        .Char(row.hedge)
        .Int(row.volume)
        .Price(row.openAverage)
        .Price(row.positionAverage)
        .Money(row.margin)
        .Int(row.multiplier)
        .Int(row.frozen)
        .Money(row.positionProfit)
        .Price(row.preSettlement)
        .Price(0)  // settlement: set after the close
        .Text(tradingDay)
        .Int(row.todayVolume)
        .Rate(row.rateByMoney)
        .Rate(row.rateByVolume)
        .Char(row.date);
    return record.Str();
}

namespace {

// Picks the account margin's long rate for kBuy and its short rate for any other direction;
// RateByVolume does the same for the per-lot part.
double RateByMoney(const Contract& contract, char side) {
    return side == kBuy ? contract.accountMargin.longByMoney : contract.accountMargin.shortByMoney;
}

double RateByVolume(const Contract& contract, char side) {
    return side == kBuy ? contract.accountMargin.longByVolume
                        : contract.accountMargin.shortByVolume;
}

}  // namespace

std::string DetailPayload(const std::string& tradingDay, const Contract& contract,
                          const Detail& detail) {
    RecordWriter record;
    // The exchange, multiplier and pre-settlement price come from the contract passed in, not from
    // the detail, so the caller must pass the contract of the detail's own instrument.
    record.Text(contract.exchange)
        .Text(detail.instrument)
        .Char(detail.direction)
        .Char(detail.hedge)
        .Int(detail.volume)
        .Price(detail.openPrice)
        .Money(detail.margin)
        .Int(contract.multiplier)
        .Money(detail.positionProfitByTrade)
        .Money(detail.positionProfitByDate)
        .Price(contract.preSettlement)
        .Price(0)  // settlement: set after the close
        .Text(tradingDay)
        .Rate(RateByMoney(contract, detail.direction))
        .Rate(RateByVolume(contract, detail.direction))
        .Empty()
        .Text(detail.tradeId)
        .Text(detail.openDate)
        .Int(detail.closeVolume)
        .Money(detail.closeProfitByTrade)
        .Money(detail.closeProfitByDate)
        .Money(detail.closeAmount)
        .Char(detail.tradeType);
    return record.Str();
}

std::string CombinedDetailPayload(const std::string& tradingDay, const Contract& contract,
                                  const Detail& leg) {
    RecordWriter record;
    // Follows DetailPayload's layout with its price and profit fields left empty. The first
    // Empty(5) stands for multiplier, both position profits, pre-settlement and settlement. The
    // second stands for close volume, both close profits, close amount and trade type. The
    // combination fields that follow therefore come after all of DetailPayload's fields.
    record.Text(contract.exchange)
        .Text(leg.instrument)
        .Char(leg.direction)
        .Char(leg.hedge)
        .Int(leg.volume)
        .Empty()
        .Money(leg.margin)
        .Empty(5)
        .Text(tradingDay)
        .Rate(RateByMoney(contract, leg.direction))
        .Rate(RateByVolume(contract, leg.direction))
        .Empty()
        .Text(leg.tradeId)
        .Text(leg.openDate)
        .Empty(5)
        .Text(leg.combination)
        .Text(leg.combTradeId)
        .Int(leg.legId)
        .Int(1);
    return record.Str();
}

std::string TradePayload(const Trade& trade) {
    RecordWriter record;
    // Unlike the other payloads it takes no trading day; the trade's own date and trading day are
    // written.
    record.Text(trade.exchange)
        .Text(trade.instrument)
        .Int(trade.orderSequence)
        .Char(trade.direction)
        .Char(trade.offset)
        .Char(trade.hedge)
        .Int(trade.volume)
        .Price(trade.price)
        .Text(trade.tradeId)
        .Text(trade.time)
        .Text(trade.orderSysId)
        .Text(trade.date)
        .Text(trade.tradingDay)
        .Text(trade.orderRef)
        .Char(trade.tradeType);
    return record.Str();
}

std::string OrderPayload(const std::string& tradingDay, const Order& order) {
    const OrderTicket& ticket = order.ticket;
    RecordWriter record;
    // The trading day fills both date fields and the user id fills both user fields; each copy
    // holds its own position, so neither can be dropped.
    record.Text(ticket.exchange)
        .Text(ticket.instrument)
        .Int(order.sequence)
        .Char(order.status)
        .Text(order.statusText, 80)
        .Char(ticket.direction)
        .Char(ticket.offset)
        .Char(ticket.hedge)
        .Int(ticket.volume)
        .Char(ticket.priceType)
        .Price(ticket.limitPrice)
        .Int(order.traded)
        .Text(order.sysId)
        .Text(order.insertTime)
        .Text(order.cancelTime)
        .Text(ticket.orderRef)
        .Int(ticket.requestId)
        .Text(tradingDay)  // insert date
        .Text(tradingDay)
        .Int(ticket.frontId)
        .Int(ticket.sessionId)
        .Text(ticket.userId)
        .Char(ticket.forceCloseReason)
        .Text(ticket.userId)  // active user
        .Text(ticket.userProductInfo)
        .Char(ticket.timeCondition)
        .Text(ticket.gtdDate)  // (not read)
        .Char(ticket.volumeCondition)
        .Int(ticket.minVolume)
        .Char(ticket.contingentCondition)
        .Price(ticket.stopPrice)
        .Int(ticket.isSwapOrder);
    return record.Str();
}

}  // namespace venue
}  // namespace tradesim
