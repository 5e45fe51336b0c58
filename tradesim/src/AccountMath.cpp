/*
 * Computes per-lot margin and commission, per-position margin and floating profit, account funds
 * and closable volume for simulated trading accounts. A combination instrument (productClass '3')
 * is priced as the sum of its two legs, each at its own previous settlement, with the second leg
 * on the opposite side for margin. ComputeFunds sums every account into one Funds from position
 * details, trades and pending orders, then derives balance and available. ClosableVolume subtracts
 * volume already committed by pending close orders from held opposite-side volume.
 */
#include "AccountMath.h"

#include <algorithm>
#include <map>

#include "venue/Contract.h"

namespace tradesim {

namespace {

double Sign(char direction) {
    // Direction '0' gives +1 and any other value gives -1, so profit on '0' positions rises with
    // price.
    return direction == '0' ? 1.0 : -1.0;
}

char OtherSide(char side) {
    return side == '0' ? '1' : '0';
}

// Closes under SHFE rules keep today's and earlier positions apart.
bool SplitsToday(const Instrument& instrument) {
    return venue::ExchangeSplitsToday(instrument.exchange);
}

}  // namespace

double LastPrice(const Instrument& instrument) {
    // Because the last price is the previous settlement, positions opened before the trading day
    // always show zero floating profit.
    return instrument.preSettlement;
}

double MarginPerLot(const DemoData& data, const Instrument& instrument, char side, double price) {
    // Legs are priced at their own previous settlement, so the price argument is ignored here; a
    // missing leg makes the whole margin 0.
    if (instrument.productClass == '3') {
        const Instrument* leg1 = data.FindInstrument(instrument.leg1);
        const Instrument* leg2 = data.FindInstrument(instrument.leg2);
        if (leg1 == nullptr || leg2 == nullptr) {
            return 0;
        }
        return MarginPerLot(data, *leg1, side, leg1->preSettlement) +
               MarginPerLot(data, *leg2, OtherSide(side), leg2->preSettlement);
    }
    const MarginRate& r = instrument.accountMargin;
    const double value = instrument.multiplier * price;
    // Example: multiplier 10, price 100, longByMoney 0.1, longByVolume 5 gives 1000 * 0.1 + 5 =
    // 105 per lot.
    return side == '0' ? value * r.longByMoney + r.longByVolume
                       : value * r.shortByMoney + r.shortByVolume;
}

double CommissionPerLot(const DemoData& data, const Instrument& instrument, char offset,
                        double price) {
    if (instrument.productClass == '3') {
        const Instrument* leg1 = data.FindInstrument(instrument.leg1);
        const Instrument* leg2 = data.FindInstrument(instrument.leg2);
        if (leg1 == nullptr || leg2 == nullptr) {
            return 0;
        }
        return CommissionPerLot(data, *leg1, offset, leg1->preSettlement) +
               CommissionPerLot(data, *leg2, offset, leg2->preSettlement);
    }
    const CommissionRate& c = instrument.commission;
    const double value = instrument.multiplier * price;
    // Offset '1' uses close rates, '2' close-today rates, and any other value open rates.
    switch (offset) {
        case '1':
            return value * c.closeByMoney + c.closeByVolume;
        case '2':
            return value * c.closeTodayByMoney + c.closeTodayByVolume;
        default:
            return value * c.openByMoney + c.openByVolume;
    }
}

double DetailMargin(const DemoData& data, const PositionDetail& detail) {
    const Instrument* instrument = data.FindInstrument(detail.instrument);
    // Unknown instruments and non-positive volumes contribute nothing.
    if (instrument == nullptr || detail.volume <= 0) {
        return 0;
    }
    return detail.volume *
           MarginPerLot(data, *instrument, detail.direction, instrument->preSettlement);
}

double DetailProfit(const DemoData& data, const PositionDetail& detail,
                    const std::string& tradingDay) {
    const Instrument* instrument = data.FindInstrument(detail.instrument);
    if (instrument == nullptr || detail.volume <= 0) {
        return 0;
    }
    // Example: opened today at 98, previous settlement 100, volume 2, multiplier 10, side '0'
    // gives (100 - 98) * 2 * 10 = 40.
    const double base =
        detail.openDate == tradingDay ? detail.openPrice : instrument->preSettlement;
    return (LastPrice(*instrument) - base) * detail.volume * instrument->multiplier *
           Sign(detail.direction);
}

double OpenCost(const DemoData& data, const Instrument& instrument, char direction, double price,
                int volume) {
    // Commission always uses the open rates, offset '0'.
    return volume * (MarginPerLot(data, instrument, direction, price) +
                     CommissionPerLot(data, instrument, '0', price));
}

Funds ComputeFunds(const DemoData& data, const std::vector<const AccountState*>& accounts,
                   const std::string& tradingDay) {
    Funds f;
    for (const AccountState* account : accounts) {
        f.preBalance += account->info->preBalance;
        f.deposit += account->deposit;
        f.withdraw += account->withdraw;
        f.closeProfit += account->closeProfit;
        // Single-side products are charged the larger of their long and short margins.
        std::map<std::string, double> singleLong;
        // The maps are rebuilt for each account, so the larger-side rule applies within one
        // account only.
        std::map<std::string, double> singleShort;
        for (const PositionDetail& d : account->details) {
            const Instrument* instrument = data.FindInstrument(d.instrument);
            if (instrument == nullptr) {
                continue;
            }
            const double margin = DetailMargin(data, d);
            if (instrument->singleSide) {
                (d.direction == '0' ? singleLong : singleShort)[instrument->product] += margin;
            } else {
                f.margin += margin;
            }
            f.positionProfit += DetailProfit(data, d, tradingDay);
        }
        for (const auto& [product, longMargin] : singleLong) {
            // Example: long 300 and short 200 add 300; erasing the product leaves the next loop to
            // add only products with short margin alone.
            f.margin += std::max(longMargin, singleShort[product]);
            singleShort.erase(product);
        }
        for (const auto& [product, shortMargin] : singleShort) {
            f.margin += shortMargin;
        }
        for (const TradeEntry& t : account->trades) {
            f.commission += t.commission;
        }
        for (const OrderEntry& o : account->orders) {
            const Instrument* instrument = data.FindInstrument(o.instrument);
            // Only pending orders on known instruments freeze funds.
            if (!o.Pending() || instrument == nullptr) {
                continue;
            }
            // Price type '1' freezes at previous settlement, any other type at the limit price.
            const double price = o.priceType == '1' ? instrument->preSettlement : o.limitPrice;
            // Only opening orders freeze margin, while every pending order freezes commission.
            if (o.offset == '0') {
                f.frozenMargin +=
                    o.Remaining() * MarginPerLot(data, *instrument, o.direction, price);
            }
            f.frozenCommission +=
                o.Remaining() * CommissionPerLot(data, *instrument, o.offset, price);
        }
    }
    f.balance =
        f.preBalance + f.deposit - f.withdraw + f.closeProfit + f.positionProfit - f.commission;
    // Available deducts held margin plus everything frozen by pending orders.
    f.available = f.balance - f.margin - f.frozenMargin - f.frozenCommission;
    return f;
}

int ClosableVolume(const AccountState& account, const Instrument& instrument, char direction,
                   char hedge, char offset, const std::string& tradingDay) {
    const char side = OtherSide(direction);  // a sell closes a long position
    const bool split = SplitsToday(instrument);
    // Without the split every detail counts; with it, a close-today offset '2' counts only today's
    // details and other offsets only earlier ones.
    auto counts = [&](bool today, char orderOffset) {
        if (!split) {
            return true;
        }
        return orderOffset == '2' ? today : !today;
    };
    int held = 0;
    for (const PositionDetail& d : account.details) {
        if (d.instrument == instrument.code && d.direction == side && d.hedge == hedge &&
            counts(d.openDate == tradingDay, offset)) {
            held += d.volume;
        }
    }
    for (const OrderEntry& o : account.orders) {
        if (o.Pending() && o.instrument == instrument.code && o.direction == direction &&
            o.hedge == hedge && o.offset != '0' && (!split || o.offset == offset)) {
            held -= o.Remaining();
        }
    }
    // Pending closes may exceed held volume, so the result is clamped at zero.
    return std::max(held, 0);
}

}  // namespace tradesim
