// Funds (6012), quotes (6017), contracts (6018), trading parameters (6026)
// and exchanges (6038).
#include "DeskAnswers.h"
#include "venue/Contract.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

// Appends twelve ratios: the same four rates (long and short, by money and by volume) once for
// each hedge flag.
void AddRates(FieldList& fields, const MarginRate& rate) {
    // Columns by hedge flag '1', '2', '3'; the desk charges all three alike.
    for (int hedge = 0; hedge < 3; ++hedge) {
        fields.Ratio(rate.longByMoney)
            .Ratio(rate.longByVolume)
            .Ratio(rate.shortByMoney)
            .Ratio(rate.shortByVolume);
    }
}

}  // namespace

// Funds and quotes come from the venue: marked to its live prices.
Records AnswerFunds(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    Target target = state.Resolve(caller, request.flag, id);
    // A target that holds no accounts gets a single failure record built here, and the venue is
    // not asked.
    if (!target.HoldsAccounts()) {
        AnswerSet answer(request, id, request.flag == '1');
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    // The head records whether the target is a main account, so the venue can answer for all its
    // sub-accounts together.
    return state.venue->FundsAnswer(
        AnswerHeadFor(request, id, target.kind == Target::Kind::kMainAccount));
}

Records AnswerQuotes(DeskState& state, Caller& caller, const Request& request) {
    // Quotes are not tied to an account: the head carries the caller's admin identity, and field
    // 10 is passed to the venue unchanged.
    return state.venue->QuoteAnswer(AnswerHeadFor(request, caller.admin, request.flag == '1'),
                                    request.Text(10));
}

Records AnswerContracts(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    const std::string& exchange = request.Text(9);
    const std::string& code = request.Text(10);
    const std::string& product = request.Text(11);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    // Unlike funds, only an outright resolve error refuses here; a target that holds no accounts
    // still gets the contract list.
    if (target.error != nullptr) {
        Fail(answer, *target.error);
        return answer.Records();
    }
    for (const Instrument& i : state.data.instruments) {
        // Exchange, code and product each filter only when non-empty, so with all three empty
        // every instrument is listed.
        if ((!exchange.empty() && i.exchange != exchange) || (!code.empty() && i.code != code) ||
            (!product.empty() && i.product != product)) {
            continue;
        }
        // Listed a year before delivery; expiry and delivery dates in the delivery month.
        const std::string month = std::to_string(i.delivery);
        // Subtracting 100 from the year-month delivery number steps back one year, and appending
        // "01" gives the first day of that month.
        const std::string listed = std::to_string(i.delivery - 100) + "01";
        FieldList fields;
        // Columns are positional: adding or dropping any Text, Int, Char or Empty here shifts
        // every later field the client reads.
        fields.Text(i.exchange)
            .Text(i.code)
            .Text(i.product)
            .Int(i.multiplier)
            .Ratio(i.tick)
            .Text(i.name)
            .Int(i.maxLimitVolume)
            .Int(i.maxMarketVolume)
            .Int(1)
            .Char(i.productClass)
            .Int(i.delivery)
            .Int(1)
            .Int(1)
            .Text(listed)
            .Text(listed)
            .Text(month + "15")
            .Text(month + "16")
            .Text(month + "20")
            .Char('1')
            .Int(venue::ExchangeSplitsToday(i.exchange) ? 1 : 0)
            .Empty(3);
        // The exchange's margin fills this twelve-ratio block and the account's margin fills the
        // matching block at the end.
        AddRates(fields, i.exchangeMargin);
        fields.Char(i.singleSide ? '1' : '0').Char('2').Empty(4);
        const CommissionRate& c = i.commission;
        // Commission is sent as open, close and close-today, each by money and then by volume.
        fields.Ratio(c.openByMoney)
            .Ratio(c.openByVolume)
            .Ratio(c.closeByMoney)
            .Ratio(c.closeByVolume)
            .Ratio(c.closeTodayByMoney)
            .Ratio(c.closeTodayByVolume)
            .Empty(2);
        AddRates(fields, i.accountMargin);
        answer.Add(fields);
    }
    return answer.Records();
}

Records AnswerTradingParams(DeskState& state, Caller&, const Request& request) {
    // Field 7 is used only to fill the answer head; the three desk-wide settings are the same for
    // every caller.
    AnswerSet answer(request, request.Text(7), request.flag == '1');
    const DeskSettings& s = state.data.settings;
    answer.Add(
        FieldList().Char(s.marginPriceType).Char(s.algorithm).Char(s.availIncludeCloseProfit));
    return answer.Records();
}

Records AnswerExchanges(DeskState& state, Caller& caller, const Request& request) {
    // Field 9 filters by exchange id, and an empty field lists every exchange.
    const std::string& id = request.Text(9);
    AnswerSet answer(request, caller.admin, request.flag == '1');
    for (const Exchange& e : state.data.exchanges) {
        if (id.empty() || e.id == id) {
            answer.Add(FieldList().Text(e.id).Text(e.name));
        }
    }
    return answer.Records();
}

}  // namespace tradesim
