// Trades (6013) and orders (6019) of a sub-account or of all sub-accounts on a
// main account.
#include "DeskAnswers.h"
#include "StatusText.h"

namespace tradesim {

namespace {

bool Matches(const std::string& filter, const std::string& value) {
    return filter.empty() || filter == value;
}

// Times compare as hh:mm:ss texts; an empty bound is open.
bool InTimeRange(const std::string& time, const std::string& start, const std::string& end) {
    return (start.empty() || time >= start) && (end.empty() || time <= end);
}

}  // namespace

Records AnswerTrades(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    for (const AccountState* account : target.accounts) {
        for (const TradeEntry& t : account->trades) {
            if (!Matches(request.Text(9), t.exchange) || !Matches(request.Text(10), t.instrument) ||
                !Matches(request.Text(11), t.tradeId) ||
                !InTimeRange(t.tradeTime, request.Text(12), request.Text(13))) {
                continue;
            }
            answer.Add(FieldList()
                           .Text(t.exchange)
                           .Text(t.instrument)
                           .Int(t.brokerOrderSeq)
                           .Char(t.direction)
                           .Char(t.offset)
                           .Char(t.hedge)
                           .Int(t.volume)
                           .Price(t.price)
                           .Text(t.tradeId)
                           .Text(t.tradeTime)
                           .Text(t.orderSysId)
                           .Text(t.tradeDate)
                           .Text(state.tradingDay)
                           .Text(t.orderRef)
                           .Char('0'));
        }
    }
    return answer.Records();
}

Records AnswerOrders(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    for (const AccountState* account : target.accounts) {
        for (const OrderEntry& o : account->orders) {
            if (!Matches(request.Text(9), o.exchange) || !Matches(request.Text(10), o.instrument) ||
                !Matches(request.Text(11), o.orderSysId) ||
                !InTimeRange(o.insertTime, request.Text(12), request.Text(13))) {
                continue;
            }
            answer.Add(FieldList()
                           .Text(o.exchange)
                           .Text(o.instrument)
                           .Int(o.brokerOrderSeq)
                           .Char(o.status)
                           .Text(OrderStatusText(o.status))
                           .Char(o.direction)
                           .Char(o.offset)
                           .Char(o.hedge)
                           .Int(o.volume)
                           .Char(o.priceType)
                           .Price(o.limitPrice)
                           .Int(o.volumeTraded)
                           .Text(o.orderSysId)
                           .Text(o.insertTime)
                           .Text(o.cancelTime)
                           .Text(o.orderRef)
                           .Int(o.requestId)
                           .Text(o.insertDate)
                           .Text(state.tradingDay)
                           .Int(o.frontId)
                           .Int(o.sessionId)
                           .Text(o.userId)
                           .Char(o.forceCloseReason)
                           .Text(o.userId)
                           .Empty()
                           .Char(o.timeCondition)
                           .Empty()
                           .Char(o.volumeCondition)
                           .Int(o.minVolume)
                           .Char(o.contingentCondition)
                           .Price(o.stopPrice)
                           .Int(o.isSwapOrder));
        }
    }
    return answer.Records();
}

}  // namespace tradesim
