/*
 * Rebuilds end-of-day records of sub-accounts from the demo data. Bookings collects one day's
 * trades and money movements, and PastRecords chains the equity backward from the sub-account's
 * pre-balance so that the last past day ends where the trading day starts. PositionsHeld replays
 * the start positions opened up to a given day into a fresh ledger to get position details and
 * margin. PastTradingDays chooses the days: five weekdays before the trading day by default,
 * otherwise the configured days that precede it.
 */
#include "StatementHistory.h"

#include "Clock.h"
#include "venue/Contract.h"
#include "venue/DeskLink.h"

namespace tradesim {

namespace {

double Commission(const DemoData& data, const std::string& instrument, char offset, double price,
                  int volume) {
    const Instrument* i = data.FindInstrument(instrument);
    // An instrument missing from the data costs no commission.
    return i != nullptr ? venue::TradeCommission(ContractOf(*i), offset, price, volume) : 0;
}

// The day's bookings, without the equity chain.
DayRecord Bookings(const DemoData& data, const SubAccount& account, const std::string& day) {
    // Start positions opened that day become opening trades with offset '0'. History kinds 'd',
    // 'w' and 'm' are deposits, withdrawals and position profit; any other kind is a trade whose
    // amount counts as close profit. All sums are rounded to cents at the end.
    DayRecord r;
    r.date = day;
    for (const StartPosition& p : data.positions) {
        if (p.account == account.number && p.openDate == day) {
            PastTrade t{p.instrument, p.direction, '0', p.openPrice, p.volume, 0};
            t.commission = Commission(data, t.instrument, t.offset, t.price, t.volume);
            r.trades.push_back(t);
        }
    }
    for (const PastEntry& e : data.history) {
        if (e.account != account.number || e.date != day) {
            continue;
        }
        switch (e.kind) {
            case 'd':
                r.deposit += e.amount;
                break;
            case 'w':
                r.withdraw += e.amount;
                break;
            case 'm':
                r.positionProfit += e.amount;
                break;
            default: {
                PastTrade t{e.instrument, e.direction, e.offset, e.price, e.volume, 0};
                t.commission = Commission(data, t.instrument, t.offset, t.price, t.volume);
                r.trades.push_back(t);
                r.closeProfit += e.amount;
                break;
            }
        }
    }
    for (const PastTrade& t : r.trades) {
        r.commission += t.commission;
    }
    r.deposit = venue::Cents(r.deposit);
    r.withdraw = venue::Cents(r.withdraw);
    r.closeProfit = venue::Cents(r.closeProfit);
    r.positionProfit = venue::Cents(r.positionProfit);
    r.commission = venue::Cents(r.commission);
    return r;
}

}  // namespace

std::vector<std::string> PastTradingDays(const DemoData& data, const std::string& tradingDay) {
    std::vector<std::string> days;
    // Walks back up to five weekdays, inserting at the front so the oldest day comes first, and
    // stops early if PreviousWeekday returns empty.
    if (data.settings.pastDays.empty()) {
        std::string day = tradingDay;
        for (int i = 0; i < 5; ++i) {
            day = PreviousWeekday(day);
            if (day.empty()) {
                break;
            }
            days.insert(days.begin(), day);
        }
        return days;
    }
    for (const std::string& day : data.settings.pastDays) {
        // The configured order is kept. String comparison of yyyymmdd dates matches date order.
        if (day < tradingDay) {
            days.push_back(day);
        }
    }
    return days;
}

std::vector<DayRecord> PastRecords(const DemoData& data, const SubAccount& account,
                                   const std::vector<std::string>& days) {
    std::vector<DayRecord> records;
    for (const std::string& day : days) {
        records.push_back(Bookings(data, account, day));
    }
    // The last past day ends with the equity the trading day starts with.
    double balance = account.preBalance;
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        r->balance = balance;
        r->preBalance = venue::Cents(balance - (r->deposit - r->withdraw + r->closeProfit +
                                                r->positionProfit - r->commission));
        balance = r->preBalance;
    }
    return records;
}

HeldPositions PositionsHeld(const DemoData& data, const std::vector<const SubAccount*>& accounts,
                            const std::string& day, const std::string& tradingDay) {
    venue::ContractTable contracts;
    for (const Instrument& instrument : data.instruments) {
        contracts.Add(ContractOf(instrument));
    }
    const DeskSettings& s = data.settings;
    // A fresh ledger per call, so positions never carry over between days.
    venue::Ledger ledger(
        contracts, tradingDay,
        venue::FundsRules{s.marginPriceType, s.algorithm, s.availIncludeCloseProfit});
    for (const SubAccount* account : accounts) {
        ledger.AddAccount(account->number, account->mainAccount, account->preBalance);
    }
    for (const StartPosition& p : data.positions) {
        // Positions without an open date, opened after the day, or opened on or after the trading
        // day are left out.
        if (!p.openDate.empty() && p.openDate <= day && p.openDate < tradingDay) {
            ledger.AddDetail(p.account, DetailOf(data, p));  // others' are refused
        }
    }
    HeldPositions held;
    for (const SubAccount* account : accounts) {
        const std::vector<venue::Detail> own = ledger.Details(account->number);
        held.details.insert(held.details.end(), own.begin(), own.end());
        held.margin += ledger.FundsOf(account->number).margin;
    }
    held.margin = venue::Cents(held.margin);
    return held;
}

}  // namespace tradesim
