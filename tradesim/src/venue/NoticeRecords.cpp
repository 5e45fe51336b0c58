/*
 * Builds each pushed notice as a positional RecordWriter record tagged with its one-letter type,
 * with every field written in a fixed order. Fields are located by position alone: Empty()
 * placeholders hold the slots of fields left blank, and inserting, removing or reordering a call
 * shifts every later field. Order and trade notices switch to their main-account form when a
 * non-empty mainAccount is passed, while transfer notices choose that form from an empty
 * note.account.
 */
#include "venue/NoticeRecords.h"

#include "venue/RecordText.h"

namespace tradesim {
namespace venue {

std::string OrderNotice(const std::string& tradingDay, const Order& order,
                        const std::string& mainAccount) {
    const OrderTicket& ticket = order.ticket;
    // In the main form the investor becomes "0" and the main account's code takes the user-id slot
    // further on; the real user id is still written two fields after that.
    const bool main = !mainAccount.empty();
    RecordWriter record("O");
    record.Text(main ? "0" : ticket.account)
        .Int(order.sequence)
        .Text(order.sysId)
        .Text(ticket.exchange)
        .Text(ticket.instrument)
        .Char(ticket.direction)
        .Char(ticket.offset)
        .Char(ticket.hedge)
        .Int(ticket.volume)
        .Char(order.status)
        .Int(order.Remaining())  // (not read)
        .Empty()
        .Int(order.traded)
        .Empty()
        .Price(ticket.limitPrice)
        .Char(ticket.priceType)
        .Text(order.statusText, 80)
        .Text(order.insertTime)
        .Empty()
        .Text(tradingDay)  // insert date
        .Text(tradingDay)
        .Text(ticket.orderRef)
        .Text(order.cancelTime)
        .Int(ticket.requestId)
        .Int(ticket.frontId)
        .Int(ticket.sessionId)
        .Text(main ? mainAccount : ticket.userId)
        .Char(ticket.forceCloseReason)
        .Text(ticket.userId)
        .Text(ticket.userProductInfo)
        .Empty()
        .Char(ticket.timeCondition)
        .Text(ticket.gtdDate)  // (not read)
        .Char(ticket.volumeCondition)
        .Int(ticket.minVolume)
        .Char(ticket.contingentCondition)
        .Price(ticket.stopPrice)
        .Int(ticket.isSwapOrder);
    return record.Str();
}

std::string TradeNotice(const Trade& trade, const std::string& mainAccount) {
    // Unlike the order notice, the non-main form leaves the main-account slot empty rather than
    // writing a user id there.
    const bool main = !mainAccount.empty();
    RecordWriter record("T");
    record.Text(main ? "0" : trade.account)
        .Int(trade.orderSequence)
        .Text(trade.orderSysId)
        .Text(trade.exchange)
        .Text(trade.instrument)
        .Char(trade.direction)
        .Char(trade.offset)
        .Char(trade.hedge)
        .Empty(2)
        .Price(trade.price)
        .Int(trade.volume)
        .Text(trade.tradeId)
        .Money(trade.commission)  // (not read)
        .Empty(3)
        .Text(trade.time)
        .Text(trade.date)
        .Text(trade.tradingDay)
        .Text(trade.orderRef)
        .Empty(4)
        .Text(main ? mainAccount : std::string())
        .Empty(3)
        .Char(trade.tradeType);
    return record.Str();
}

std::string FailedCancelNotice(const CancelTicket& cancel, int errorId,
                               const std::string& errorText) {
    // No main-account form here: the cancel's own account is always the first field, and the error
    // number and text come from the caller, not from the ticket.
    RecordWriter record("F");
    record.Text(cancel.account)
        .Empty()
        .Text(cancel.sysId)
        .Text(cancel.exchange)
        .Text(cancel.instrument)
        .Int(cancel.volumeChange)
        .Price(cancel.limitPrice)
        .Text(cancel.orderRef)
        .Int(cancel.callRequestId)
        .Int(cancel.frontId)
        .Int(cancel.sessionId)
        .Text(cancel.userId)
        .Int(cancel.requestId)
        .Int(cancel.orderActionRef)
        .Char(cancel.actionFlag)
        .Int(errorId)
        .Text(errorText, 80);
    return record.Str();
}

std::string RiskNotice(const RiskNote& note) {
    RecordWriter record("R");
    record.Text(note.account)
        .Text(note.exchange)
        .Text(note.instrument)
        .Char(note.direction)
        .Char(note.offset)
        .Char(note.hedge)
        .Int(note.volume)
        .Price(note.price)
        .Char(note.priceType)
        .Text(note.message, 256)
        .Text(note.serial, 8)
        .Text(note.time, 8)
        .Text(note.date, 8)
        .Text(note.userId, 15);
    return record.Str();
}

std::string StatusNotice(const std::string& exchange, char status, const std::string& enterTime,
                         const std::string& instrument, int segment, char reason) {
    RecordWriter record("S");
    // The instrument is written twice, once on either side of the empty settlement-group slot.
    record.Text(exchange, 8)
        .Char(status)
        .Text(enterTime, 8)
        .Text(instrument)
        .Empty()  // settlement group
        .Text(instrument)
        .Int(segment)
        .Char(reason);
    return record.Str();
}

std::string TradingNotice(int sequence, const std::string& investor, const std::string& sender,
                          const std::string& sendTime, const std::string& content) {
    RecordWriter record("M");
    record.Int(sequence)
        .Text(investor, 12)
        .Text(sender, 12)
        .Text(sendTime, 8)
        .Empty()
        .Text(content, 500);
    return record.Str();
}

std::string TransferNotice(const TransferNote& note) {
    // This is the opposite test to the order and trade notices: an empty sub-account, not a
    // non-empty main code, selects the main form, and only then is mainAccount written.
    const bool main = note.account.empty();
    RecordWriter record("B");
    record.Text(main ? "0" : note.account)
        .Text(main ? note.mainAccount : std::string())
        .Empty()
        .Int(note.tradeCode)
        .Text(note.date, 8)
        .Text(note.time, 8)
        .Text(note.serial, 8)
        .Text("CNY")
        .Money(note.amount)
        .Money(note.priorityCapital)
        .Money(note.initialInvestment);
    return record.Str();
}

std::string SubAccountNotice(const std::string& number, const std::string& group,
                             const std::string& name, const std::string& remark) {
    RecordWriter record("I");
    record.Text(number, 12).Text(group, 19).Text(name, 80).Text(remark, 63);
    return record.Str();
}

}  // namespace venue
}  // namespace tradesim
