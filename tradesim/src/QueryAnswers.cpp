// Funds (6012), quotes (6017), contracts (6018), trading parameters (6026)
// and exchanges (6038).
#include <algorithm>

#include "AccountMath.h"
#include "Clock.h"
#include "DeskAnswers.h"

namespace tradesim {

namespace {

constexpr int kQuoteLevels = 5;

std::vector<const AccountState*> ReadOnly(const std::vector<AccountState*>& accounts) {
    return std::vector<const AccountState*>(accounts.begin(), accounts.end());
}

// A fixed open interest per instrument, so that quotes look alive but stay the same.
int OpenInterest(const DemoData& data, const Instrument& instrument) {
    const auto index = &instrument - data.instruments.data();
    return 20000 + static_cast<int>(index) * 1370;
}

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

Records AnswerFunds(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (!target.HoldsAccounts()) {
        Fail(answer, target.Refusal());
        return answer.Records();
    }
    const Funds f = ComputeFunds(state.data, ReadOnly(target.accounts), state.tradingDay);
    answer.Add(FieldList()
                   .Text(state.tradingDay)
                   .Money(f.balance)
                   .Money(f.preBalance)
                   .Money(f.available)
                   .Money(f.margin)
                   .Money(f.frozenMargin)
                   .Money(f.frozenCommission)
                   .Money(0)
                   .Money(0)
                   .Money(f.commission)
                   .Money(f.positionProfit)
                   .Money(f.closeProfit)
                   .Money(f.deposit)
                   .Money(f.withdraw)
                   .Money(0)
                   .Money(0)
                   .Money(0));
    return answer.Records();
}

// Quotes are static: the pre-settlement price with five levels a tick apart
// on either side, kept inside the price limits.
Records AnswerQuotes(DeskState& state, Caller& caller, const Request& request) {
    const std::string& code = request.Text(10);
    AnswerSet answer(request, caller.admin, request.flag == '1');
    const std::string time = CurrentTime();
    for (const Instrument& i : state.data.instruments) {
        if (!code.empty() && i.code != code) {
            continue;
        }
        const double last = LastPrice(i);
        const int interest = OpenInterest(state.data, i);
        FieldList fields;
        fields.Text(state.tradingDay)
            .Text(i.exchange)
            .Text(i.code)
            .Price(last)
            .Price(i.preSettlement)
            .Price(i.preSettlement)
            .Int(interest)
            .Price(last)
            .Price(last)
            .Price(last)
            .Int(0)
            .Money(0)
            .Int(interest)
            .Price(0)
            .Price(0)
            .Price(i.upperLimit)
            .Price(i.lowerLimit)
            .Int(0)
            .Int(0)
            .Price(0)
            .Text(time)
            .Int(0);
        for (int level = 1; level <= kQuoteLevels; ++level) {
            const double bid = std::max(last - level * i.tick, i.lowerLimit);
            const double ask = std::min(last + level * i.tick, i.upperLimit);
            fields.Price(bid).Int(level * 10).Price(ask).Int(level * 12);
        }
        answer.Add(fields);
    }
    return answer.Records();
}

Records AnswerContracts(DeskState& state, Caller& caller, const Request& request) {
    const std::string& id = request.Text(7);
    const std::string& exchange = request.Text(9);
    const std::string& code = request.Text(10);
    const std::string& product = request.Text(11);
    AnswerSet answer(request, id, request.flag == '1');
    Target target = state.Resolve(caller, request.flag, id);
    if (target.error != nullptr) {
        Fail(answer, *target.error);
        return answer.Records();
    }
    for (const Instrument& i : state.data.instruments) {
        if ((!exchange.empty() && i.exchange != exchange) || (!code.empty() && i.code != code) ||
            (!product.empty() && i.product != product)) {
            continue;
        }
        // Listed a year before delivery; expiry and delivery dates in the delivery month.
        const std::string month = std::to_string(i.delivery);
        const std::string listed = std::to_string(i.delivery - 100) + "01";
        FieldList fields;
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
            .Int(i.exchange == "SHFE" ? 1 : 0)
            .Empty(3);
        AddRates(fields, i.exchangeMargin);
        fields.Char(i.singleSide ? '1' : '0').Char('2').Empty(4);
        const CommissionRate& c = i.commission;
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
    AnswerSet answer(request, request.Text(7), request.flag == '1');
    const DeskSettings& s = state.data.settings;
    answer.Add(
        FieldList().Char(s.marginPriceType).Char(s.algorithm).Char(s.availIncludeCloseProfit));
    return answer.Records();
}

Records AnswerExchanges(DeskState& state, Caller& caller, const Request& request) {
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
