#include "DeskState.h"

#include <algorithm>
#include <cstdio>

#include "AccountMath.h"
#include "Clock.h"

namespace tradesim {

DeskState::DeskState(DemoData demo, DeskOptions deskOptions)
    : data(std::move(demo)), options(std::move(deskOptions)) {
    tradingDay = data.settings.tradingDay.empty() ? CurrentDate() : data.settings.tradingDay;
    for (SubAccount& sub : data.subAccounts) {
        accounts[sub.number].info = &sub;
    }
    OpenStartPositions();
}

void DeskState::OpenStartPositions() {
    for (const StartPosition& p : data.positions) {
        AccountState& account = accounts[p.account];
        const Instrument* instrument = data.FindInstrument(p.instrument);
        if (account.info == nullptr || instrument == nullptr) {
            continue;  // the loader has checked both
        }
        PositionDetail d;
        d.instrument = p.instrument;
        d.direction = p.direction;
        d.hedge = p.hedge;
        d.volume = p.volume;
        d.openPrice = p.openPrice;
        d.openDate = p.openDate.empty() ? tradingDay : p.openDate;
        d.tradeId = p.tradeId;
        d.combination = p.combination;
        d.combTradeId = p.combTradeId;
        if (const Instrument* c = data.FindInstrument(p.combination)) {
            d.legId = c->leg1 == p.instrument ? 0 : 1;
        }
        account.details.push_back(d);
        if (d.openDate != tradingDay) {
            continue;
        }
        // A position opened today comes with the order and the trade that opened it.
        OrderEntry o;
        o.account = p.account;
        o.orderSysId = NewOrderSysId();
        o.brokerOrderSeq = NewBrokerOrderSeq();
        o.exchange = instrument->exchange;
        o.instrument = p.instrument;
        o.status = '3';
        o.direction = p.direction;
        o.offset = '0';
        o.hedge = p.hedge;
        o.volume = p.volume;
        o.volumeTraded = p.volume;
        o.limitPrice = p.openPrice;
        o.insertDate = tradingDay;
        char time[16];
        std::snprintf(time, sizeof time, "09:%02d:%02d", 1 + o.brokerOrderSeq / 60 % 59,
                      o.brokerOrderSeq % 60);
        o.insertTime = time;
        o.orderRef = std::to_string(o.brokerOrderSeq);
        o.userId = p.account;
        o.frontId = options.frontId;
        account.orders.push_back(o);

        TradeEntry t;
        t.account = p.account;
        t.tradeId = p.tradeId;
        t.orderSysId = o.orderSysId;
        t.brokerOrderSeq = o.brokerOrderSeq;
        t.exchange = o.exchange;
        t.instrument = o.instrument;
        t.direction = o.direction;
        t.offset = '0';
        t.hedge = o.hedge;
        t.volume = o.volume;
        t.price = o.limitPrice;
        t.tradeDate = tradingDay;
        t.tradeTime = o.insertTime;
        t.orderRef = o.orderRef;
        t.commission = t.volume * CommissionPerLot(data, *instrument, '0', t.price);
        account.trades.push_back(t);
    }
}

Administrator* DeskState::AdminOf(const Caller& caller) {
    return caller.admin.empty() ? nullptr : data.FindAdministrator(caller.admin);
}

bool DeskState::Manages(const Administrator& admin, const SubAccount& account) const {
    return std::find(admin.groups.begin(), admin.groups.end(), account.group) != admin.groups.end();
}

std::vector<const SubAccount*> DeskState::ManagedSubAccounts(const Administrator& admin) const {
    std::vector<const SubAccount*> out;
    for (const SubAccount& sub : data.subAccounts) {
        if (Manages(admin, sub)) {
            out.push_back(&sub);
        }
    }
    return out;
}

std::vector<const MainAccount*> DeskState::ManagedMainAccounts(const Administrator& admin) const {
    std::vector<const MainAccount*> out;
    for (const MainAccount& main : data.mainAccounts) {
        for (const SubAccount& sub : data.subAccounts) {
            if (sub.mainAccount == main.code && Manages(admin, sub)) {
                out.push_back(&main);
                break;
            }
        }
    }
    return out;
}

std::vector<std::string> DeskState::VisibleAccounts(const Administrator& admin) const {
    std::vector<std::string> ids;
    for (const SubAccount* sub : ManagedSubAccounts(admin)) {
        ids.push_back(sub->number);
    }
    for (const MainAccount* main : ManagedMainAccounts(admin)) {
        ids.push_back(main->code);
    }
    return ids;
}

Target DeskState::Resolve(const Caller& caller, char flag, const std::string& id) {
    Target target;
    const Administrator* admin = AdminOf(caller);
    if (admin == nullptr) {
        target.error = &errors::kNotLoggedIn;
        return target;
    }
    if (flag == '1') {
        if (id == admin->id) {
            target.kind = Target::Kind::kAdministrator;
            return target;
        }
        const MainAccount* main = data.FindMainAccount(id);
        if (main == nullptr) {
            target.error = &errors::kUnknownAccount;
            return target;
        }
        const std::vector<const MainAccount*> visible = ManagedMainAccounts(*admin);
        if (std::find(visible.begin(), visible.end(), main) == visible.end()) {
            target.error = &errors::kNotManaged;
            return target;
        }
        target.kind = Target::Kind::kMainAccount;
        target.main = main;
        // A main account carries every sub-account booked on it.
        for (auto& [number, account] : accounts) {
            if (account.info->mainAccount == main->code) {
                target.accounts.push_back(&account);
            }
        }
        return target;
    }
    auto it = accounts.find(id);
    if (it == accounts.end()) {
        target.error = &errors::kUnknownAccount;
        return target;
    }
    if (!Manages(*admin, *it->second.info)) {
        target.error = &errors::kNotManaged;
        return target;
    }
    target.kind = Target::Kind::kSubAccount;
    target.sub = &it->second;
    target.accounts.push_back(&it->second);
    return target;
}

std::string DeskState::NewOrderSysId() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08d", nextOrderSysId_++);
    return buffer;
}

std::string DeskState::NewTradeId() {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08d", nextTradeId_++);
    return buffer;
}

}  // namespace tradesim
