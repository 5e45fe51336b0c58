// Positions (6014), position details (6035) and combined position details
// (6036) of a sub-account or of all sub-accounts on a main account.
#include "AccountMath.h"
#include "DeskAnswers.h"

namespace tradesim {

namespace {

// One position row: details of one instrument, side and hedge; on SHFE
// today's and earlier details make separate rows.
struct PositionRow {
    const Instrument* instrument = nullptr;
    char side = '0';
    char hedge = '1';
    bool today = false;  // a today's row (SHFE only)
    int volume = 0;
    int todayVolume = 0;
    double openAmount = 0;      // Σ open price × volume
    double positionAmount = 0;  // Σ open price (today) or pre-settlement price × volume
    double margin = 0;
    double profit = 0;
    int frozen = 0;  // claimed by pending close orders
};

std::vector<PositionRow> CollectPositions(const DeskState& state, const Target& target,
                                          const std::string& code) {
    std::vector<PositionRow> rows;
    auto rowFor = [&rows](const Instrument* instrument, char side, char hedge,
                          bool today) -> PositionRow& {
        for (PositionRow& row : rows) {
            if (row.instrument == instrument && row.side == side && row.hedge == hedge &&
                row.today == today) {
                return row;
            }
        }
        rows.push_back(PositionRow{instrument, side, hedge, today});
        return rows.back();
    };
    for (const AccountState* account : target.accounts) {
        for (const PositionDetail& d : account->details) {
            const Instrument* instrument = state.data.FindInstrument(d.instrument);
            if (instrument == nullptr || d.volume <= 0 || (!code.empty() && d.instrument != code)) {
                continue;
            }
            const bool today = d.openDate == state.tradingDay;
            const bool split = instrument->exchange == "SHFE";
            PositionRow& row = rowFor(instrument, d.direction, d.hedge, split && today);
            row.volume += d.volume;
            row.todayVolume += today ? d.volume : 0;
            row.openAmount += d.openPrice * d.volume;
            row.positionAmount += (today ? d.openPrice : instrument->preSettlement) * d.volume;
            row.margin += DetailMargin(state.data, d);
            row.profit += DetailProfit(state.data, d, state.tradingDay);
        }
        for (const OrderEntry& o : account->orders) {
            if (!o.Pending() || o.offset == '0') {
                continue;
            }
            // A buy closes short positions, a sell long ones.
            const char side = o.direction == '0' ? '1' : '0';
            for (PositionRow& row : rows) {
                if (row.instrument->code == o.instrument && row.side == side &&
                    row.hedge == o.hedge &&
                    (row.instrument->exchange != "SHFE" || row.today == (o.offset == '2'))) {
                    row.frozen += o.Remaining();
                    break;
                }
            }
        }
    }
    return rows;
}

double ByMoney(const Instrument& instrument, char side) {
    return side == '0' ? instrument.accountMargin.longByMoney
                       : instrument.accountMargin.shortByMoney;
}

double ByVolume(const Instrument& instrument, char side) {
    return side == '0' ? instrument.accountMargin.longByVolume
                       : instrument.accountMargin.shortByVolume;
}

}  // namespace

Records AnswerPositions(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    for (const PositionRow& row : CollectPositions(state, target, request.Text(10))) {
        const Instrument& i = *row.instrument;
        const bool split = i.exchange == "SHFE";
        answer.Add(FieldList()
                       .Text(i.exchange)
                       .Text(i.code)
                       .Char(row.side)
                       .Char(row.hedge)
                       .Int(row.volume)
                       .Price(row.openAmount / row.volume)
                       .Price(row.positionAmount / row.volume)
                       .Money(row.margin)
                       .Int(i.multiplier)
                       .Int(row.frozen)
                       .Money(row.profit)
                       .Price(i.preSettlement)
                       .Price(0)
                       .Text(state.tradingDay)
                       .Int(row.todayVolume)
                       .Ratio(ByMoney(i, row.side))
                       .Ratio(ByVolume(i, row.side))
                       .Char(split && row.today ? '2' : '1'));
    }
    return answer.Records();
}

Records AnswerPositionDetails(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    const std::string& code = request.Text(10);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    for (const AccountState* account : target.accounts) {
        for (const PositionDetail& d : account->details) {
            const Instrument* i = state.data.FindInstrument(d.instrument);
            if (i == nullptr || (d.volume <= 0 && d.closeVolume <= 0) ||
                (!code.empty() && d.instrument != code)) {
                continue;
            }
            const double sign = d.direction == '0' ? 1 : -1;
            const double byTrade = (LastPrice(*i) - d.openPrice) * d.volume * i->multiplier * sign;
            answer.Add(FieldList()
                           .Text(i->exchange)
                           .Text(i->code)
                           .Char(d.direction)
                           .Char(d.hedge)
                           .Int(d.volume)
                           .Price(d.openPrice)
                           .Money(DetailMargin(state.data, d))
                           .Int(i->multiplier)
                           .Money(byTrade)
                           .Money(DetailProfit(state.data, d, state.tradingDay))
                           .Price(i->preSettlement)
                           .Price(0)
                           .Text(state.tradingDay)
                           .Ratio(ByMoney(*i, d.direction))
                           .Ratio(ByVolume(*i, d.direction))
                           .Empty()
                           .Text(d.tradeId)
                           .Text(d.openDate)
                           .Int(d.closeVolume)
                           .Money(d.closeProfitByTrade)
                           .Money(d.closeProfitByDate)
                           .Money(d.closeAmount)
                           .Char(d.combination.empty() ? '0' : '4'));
        }
    }
    return answer.Records();
}

Records AnswerCombinedDetails(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    const std::string& combination = request.Text(10);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    for (const AccountState* account : target.accounts) {
        for (const PositionDetail& d : account->details) {
            const Instrument* i = state.data.FindInstrument(d.instrument);
            if (i == nullptr || d.volume <= 0 || d.combination.empty() ||
                (!combination.empty() && d.combination != combination)) {
                continue;
            }
            answer.Add(FieldList()
                           .Text(i->exchange)
                           .Text(i->code)
                           .Char(d.direction)
                           .Char(d.hedge)
                           .Int(d.volume)
                           .Empty()
                           .Money(DetailMargin(state.data, d))
                           .Empty(5)
                           .Text(state.tradingDay)
                           .Ratio(ByMoney(*i, d.direction))
                           .Ratio(ByVolume(*i, d.direction))
                           .Empty()
                           .Text(d.tradeId)
                           .Text(d.openDate)
                           .Empty(5)
                           .Text(d.combination)
                           .Text(d.combTradeId)
                           .Int(d.legId)
                           .Int(1));
        }
    }
    return answer.Records();
}

}  // namespace tradesim
