/*
 * Translates between the desk's demo data and the venue's own types, in both directions.
 * ContractOf, DetailOf and MakeVenueSetup build the venue's starting state from DemoData:
 * contracts, sub-accounts, positions, transfers, day orders, risk thresholds and session changes.
 * MirrorAccount copies a sub-account's funds figures, position details, orders and trades back
 * from the venue into an AccountState, replacing the lists each time. The other functions turn an
 * incoming Request, read by field position, or a stored OrderEntry into the venue's order, cancel,
 * patch and list tickets.
 */
#include "venue/DeskLink.h"

#include "venue/VenueCodes.h"

namespace tradesim {

namespace {

// The brace order follows MarginRates' fields: long by money, long by volume, short by money,
// short by volume.
venue::MarginRates Rates(const MarginRate& rate) {
    return venue::MarginRates{rate.longByMoney, rate.longByVolume, rate.shortByMoney,
                              rate.shortByVolume};
}

// '\0' marks an unset character field, so Or(r.Char(24), '3') gives '3' for an empty field and the
// field itself otherwise.
char Or(char value, char fallback) {
    return value != '\0' ? value : fallback;
}

}  // namespace

// Copies field for field. A Contract field without a line here keeps its default in the venue,
// such as multiplier 1, tick 1 or volume limits 500 and 250.
venue::Contract ContractOf(const Instrument& i) {
    venue::Contract c;
    c.exchange = i.exchange;
    c.code = i.code;
    c.name = i.name;
    c.product = i.product;
    c.productClass = i.productClass;
    c.multiplier = i.multiplier;
    c.tick = i.tick;
    c.delivery = i.delivery;
    c.preSettlement = i.preSettlement;
    c.upperLimit = i.upperLimit;
    c.lowerLimit = i.lowerLimit;
    c.maxLimitVolume = i.maxLimitVolume;
    c.maxMarketVolume = i.maxMarketVolume;
    c.singleSide = i.singleSide;
    c.exchangeMargin = Rates(i.exchangeMargin);
    c.accountMargin = Rates(i.accountMargin);
    const CommissionRate& f = i.commission;
    // The aggregate order matches CommissionRates: open, close and close today, each by money then
    // by volume.
    c.commission =
        venue::CommissionRates{f.openByMoney,   f.openByVolume,      f.closeByMoney,
                               f.closeByVolume, f.closeTodayByMoney, f.closeTodayByVolume};
    c.leg1 = i.leg1;
    c.leg2 = i.leg2;
    return c;
}

venue::Detail DetailOf(const DemoData& data, const StartPosition& p) {
    venue::Detail d;
    d.instrument = p.instrument;
    d.direction = p.direction;
    d.hedge = p.hedge;
    d.volume = p.volume;
    d.openPrice = p.openPrice;
    d.openDate = p.openDate;
    d.tradeId = p.tradeId;
    // The detail is a combination leg only when p.combination names a known instrument; otherwise
    // tradeType, combination and leg keep Detail's defaults. legId is 0 for a position on leg1 and
    // 1 for any other instrument.
    if (const Instrument* combination = data.FindInstrument(p.combination)) {
        d.tradeType = venue::kTradeCombinationLeg;
        d.combination = p.combination;
        d.combTradeId = p.combTradeId;
        d.legId = combination->leg1 == p.instrument ? 0 : 1;
    }
    return d;
}

venue::VenueSetup MakeVenueSetup(const DemoData& data, const std::string& tradingDay,
                                 uint32_t seed) {
    venue::VenueSetup setup;
    setup.tradingDay = tradingDay;
    setup.seed = seed;
    setup.rules = venue::FundsRules{data.settings.marginPriceType, data.settings.algorithm,
                                    data.settings.availIncludeCloseProfit};
    // Contracts keep the order of data.instruments.
    for (const Instrument& instrument : data.instruments) {
        setup.contracts.push_back(ContractOf(instrument));  // futures come first
    }
    for (const SubAccount& sub : data.subAccounts) {
        // Each account starts from its number, its main account and its previous balance.
        setup.accounts.push_back({sub.number, sub.mainAccount, sub.preBalance});
    }
    for (const StartPosition& p : data.positions) {
        venue::StartPosition position;
        position.account = p.account;
        position.detail = DetailOf(data, p);
        setup.positions.push_back(position);
    }
    for (const DayTransfer& t : data.transfers) {
        setup.transfers.push_back(venue::StartTransfer{t.account, t.deposit, t.amount});
    }
    // Every day order starts as a limit order at its recorded price, with userId set to its
    // account.
    for (const DayOrder& o : data.orders) {
        venue::StartOrder order;
        venue::OrderTicket& ticket = order.ticket;
        ticket.account = o.account;
        ticket.instrument = o.instrument;
        ticket.direction = o.direction;
        ticket.offset = o.offset;
        ticket.hedge = o.hedge;
        ticket.priceType = venue::kLimitPrice;
        ticket.limitPrice = o.price;
        ticket.volume = o.volume;
        ticket.userId = o.account;
        order.traded = o.traded;
        order.time = o.time;
        // State letters map to venue statuses: 'p' partly traded, 't' traded, 'c' cancelled with
        // its cancel time, 'r' refused with its text, and any other letter queued.
        switch (o.state) {
            case 'p':
                order.status = venue::kStatusPartlyTraded;
                break;
            case 't':
                order.status = venue::kStatusTraded;
                break;
            case 'c':
                order.status = venue::kStatusCancelled;
                order.cancelTime = o.cancelTime;
                break;
            case 'r':
                order.status = venue::kStatusRefused;
                order.statusText = o.text;
                break;
            default:
                order.status = venue::kStatusQueued;
                break;
        }
        setup.orders.push_back(order);
    }
    setup.riskThresholds = data.settings.riskLevels;
    for (const SessionTime& t : data.sessions) {
        setup.sessions.push_back(venue::SessionChange{t.time, t.exchange, t.status});
    }
    return setup;
}

void MirrorAccount(const venue::Venue& venue, const std::string& tradingDay,
                   const std::string& number, AccountState* account) {
    // Only deposit, withdraw and close profit are taken from the venue's funds; no other funds
    // figure is written here.
    AccountState& state = *account;
    const venue::Funds funds = venue.FundsOf(number);
    state.deposit = funds.deposit;
    state.withdraw = funds.withdraw;
    state.closeProfit = funds.closeProfit;

    // Details, orders and trades are cleared and rebuilt, so the account matches the venue's
    // current lists, including anything the venue removed.
    state.details.clear();
    for (const venue::Detail& d : venue.DetailsOf(number)) {
        PositionDetail p;
        p.instrument = d.instrument;
        p.direction = d.direction;
        p.hedge = d.hedge;
        p.volume = d.volume;
        p.openPrice = d.openPrice;
        p.openDate = d.openDate;
        p.tradeId = d.tradeId;
        p.combination = d.combination;
        p.combTradeId = d.combTradeId;
        p.legId = d.legId;
        p.closeVolume = d.closeVolume;
        p.closeProfitByTrade = d.closeProfitByTrade;
        p.closeProfitByDate = d.closeProfitByDate;
        p.closeAmount = d.closeAmount;
        state.details.push_back(p);
    }

    state.orders.clear();
    for (const venue::Order& o : venue.OrdersOf(number)) {
        const venue::OrderTicket& t = o.ticket;
        OrderEntry e;
        e.account = t.account;
        e.orderSysId = o.sysId;
        e.brokerOrderSeq = o.sequence;
        e.exchange = t.exchange;
        e.instrument = t.instrument;
        e.status = o.status;
        e.direction = t.direction;
        e.offset = t.offset;
        e.hedge = t.hedge;
        e.priceType = t.priceType;
        e.volume = t.volume;
        e.volumeTraded = o.traded;
        e.limitPrice = t.limitPrice;
        // Every order is dated with the tradingDay argument rather than a date held by the venue.
        e.insertDate = tradingDay;
        e.insertTime = o.insertTime;
        e.cancelTime = o.cancelTime;
        e.orderRef = t.orderRef;
        e.userId = t.userId;
        e.requestId = t.requestId;
        e.frontId = t.frontId;
        e.sessionId = t.sessionId;
        e.forceCloseReason = t.forceCloseReason;
        e.timeCondition = t.timeCondition;
        e.gtdDate = t.gtdDate;
        e.volumeCondition = t.volumeCondition;
        e.minVolume = t.minVolume;
        e.contingentCondition = t.contingentCondition;
        e.stopPrice = t.stopPrice;
        e.isSwapOrder = t.isSwapOrder;
        state.orders.push_back(e);
    }

    state.trades.clear();
    for (const venue::Trade& t : venue.TradesOf(number)) {
        TradeEntry e;
        e.account = t.account;
        e.tradeId = t.tradeId;
        e.orderSysId = t.orderSysId;
        e.brokerOrderSeq = t.orderSequence;
        e.exchange = t.exchange;
        e.instrument = t.instrument;
        e.direction = t.direction;
        e.offset = t.offset;
        e.hedge = t.hedge;
        e.volume = t.volume;
        e.price = t.price;
        e.tradeDate = t.date;
        e.tradeTime = t.time;
        e.orderRef = t.orderRef;
        e.commission = t.commission;
        state.trades.push_back(e);
    }
}

venue::AnswerHead AnswerHeadFor(const Request& request, const std::string& account,
                                bool mainAccount) {
    venue::AnswerHead head;
    head.code = request.code;
    head.requestId = request.requestId;
    head.account = account;
    head.mainAccount = mainAccount;
    return head;
}

// Request fields are read by position: 7 account, 9 user, 10 order ref, 12 instrument, 13 to 15
// direction, offset and hedge, 16 volume, 18 price, 19 request id.
venue::OrderTicket OrderTicketFor(const Request& r, const Caller& caller, int frontId) {
    venue::OrderTicket t;
    t.account = r.Text(7);
    // An empty user id in field 9 falls back to the account.
    t.userId = r.Text(9).empty() ? t.account : r.Text(9);
    t.orderRef = r.Text(10);
    t.instrument = r.Text(12);
    t.direction = r.Char(13);
    t.offset = r.Char(14);
    t.hedge = r.Char(15);
    t.volume = r.Int(16);
    // Any price type other than kAnyPrice becomes a limit order, and an any-price order carries
    // limit price 0 whatever field 18 holds.
    t.priceType = r.Char(17) == venue::kAnyPrice ? venue::kAnyPrice : venue::kLimitPrice;
    t.limitPrice = t.priceType == venue::kAnyPrice ? 0 : r.Double(18);
    t.requestId = r.Int(19);
    // Unset condition fields take fixed defaults through Or; set ones pass through unchanged.
    t.forceCloseReason = Or(r.Char(20), '0');
    t.timeCondition = Or(r.Char(24), '3');
    t.gtdDate = r.Text(25);
    t.volumeCondition = Or(r.Char(26), '1');
    t.minVolume = r.Int(27);
    t.contingentCondition = Or(r.Char(28), '1');
    t.stopPrice = r.Double(29);
    t.isSwapOrder = r.Int(30);
    // frontId comes from this function's argument and sessionId from the Caller, never from the
    // request.
    t.frontId = frontId;
    t.sessionId = caller.sessionId;
    return t;
}

// Copies what locates a stored order: account, exchange, instrument, system id, order ref, user,
// and the front and session that placed it.
venue::CancelTicket CancelTicketOf(const OrderEntry& order) {
    venue::CancelTicket t;
    t.account = order.account;
    t.exchange = order.exchange;
    t.instrument = order.instrument;
    t.sysId = order.orderSysId;
    t.orderRef = order.orderRef;
    t.userId = order.userId;
    t.frontId = order.frontId;
    t.sessionId = order.sessionId;
    return t;
}

venue::CancelTicket CancelTicketFor(const Request& r, const OrderEntry& order) {
    venue::CancelTicket t = CancelTicketOf(order);
    // The request's field 9 replaces the stored user id even when it is empty.
    t.userId = r.Text(9);
    t.actionFlag = r.Char(10);
    t.volumeChange = r.Int(17);
    t.limitPrice = r.Double(18);
    t.requestId = r.Int(20);
    // callRequestId keeps the call's own request id, while requestId above is field 20 of the
    // request.
    t.callRequestId = r.requestId;
    t.orderActionRef = r.Int(21);
    return t;
}

// Built from request fields only: price is field 17 and the two commissions are fields 19 and 20.
venue::PatchTicket PatchTicketFor(const Request& r) {
    venue::PatchTicket t;
    t.account = r.Text(7);
    t.userId = r.Text(9);
    t.orderRef = r.Text(10);
    t.instrument = r.Text(12);
    t.direction = r.Char(13);
    t.offset = r.Char(14);
    t.hedge = r.Char(15);
    t.volume = r.Int(16);
    t.price = r.Double(17);
    t.baseCommission = r.Double(19);
    t.extraCommission = r.Double(20);
    return t;
}

// Fields 9 to 13 fill exchange, instrument, id and the start and end of the time range, in that
// order.
venue::ListFilter ListFilterFor(const Request& r) {
    venue::ListFilter filter;
    filter.exchange = r.Text(9);
    filter.instrument = r.Text(10);
    filter.id = r.Text(11);
    filter.timeFrom = r.Text(12);
    filter.timeTo = r.Text(13);
    return filter;
}

}  // namespace tradesim
