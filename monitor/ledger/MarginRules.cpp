/*
 * Prices single records to the cent, with commissions from a contract's per-offset rate pairs and
 * margins from the account's rate block for a hedge. Rates always come from the account's own
 * contract table through FindContract. Quote prices come from context.market's contracts, and a
 * missing quote or a zero price falls back step by step. A detail's margin is written by
 * DetailMargin and then only summed by PositionMargin. A pending order's frozen amounts go through
 * OrderFrozenOf, and a combination order is priced through its two legs instead of its own
 * contract.
 */
#include "ledger/MarginRules.h"

#include <algorithm>
#include <cmath>

// Rounds the scaled value to the nearest whole number, so for example 3.456 becomes 345.6, then
// 346, then 3.46.
double Cents(double amount) {
    return std::round(amount * 100.0) / 100.0;
}

char CommissionOffset(const LedgerContext& context, const ContractRecord& contract, char offset) {
    // Only close-today is remapped, and open and close pass through unchanged. context.market must
    // be non-null whenever a close-today offset arrives.
    if (offset == kCloseToday && !context.market->DistinguishesCloseToday(contract)) {
        return kClose;
    }
    return offset;
}

double CommissionOf(const ContractRecord& contract, char offset, double price, int volume) {
    const CommissionBlock& rates = contract.commission;
    // Any offset other than close-today or close, including unknown values, is charged at the open
    // pair. For example, perLot 2, byMoney 0.0001, multiple 10, price 4000 and 3 lots give (2 + 4)
    // × 3 = 18.
    double byMoney = rates.openByMoney;
    double perLot = rates.openPerLot;
    if (offset == kCloseToday) {
        byMoney = rates.closeTodayByMoney;
        perLot = rates.closeTodayPerLot;
    } else if (offset == kClose) {
        byMoney = rates.closeByMoney;
        perLot = rates.closePerLot;
    }
    return Cents((perLot + contract.volumeMultiple * price * byMoney) * volume);
}

double CloseCommission(const ContractRecord& contract, char offset, double price, int volume,
                       int todayLots) {
    // todayLots is clamped into 0..volume. With volume 5 and todayLots 2 under close, 2 lots pay
    // close-today rates and 3 pay close rates. Under close-today, all 5 lots pay close-today
    // rates.
    const int today = std::min(std::max(todayLots, 0), volume);
    const char rest = offset == kCloseToday ? kCloseToday : kClose;
    return Cents(CommissionOf(contract, kCloseToday, price, today) +
                 CommissionOf(contract, rest, price, volume - today));
}

double MarginPrice(const LedgerContext& context, const ContractRecord* quoted, double own) {
    // '1', '2' and '3' select the pre-settlement, last and average prices. Any other basis returns
    // own without reading quoted at all.
    const char basis = context.params.marginPriceBasis;
    if (basis != '1' && basis != '2' && basis != '3') {
        return own;
    }
    double price = 0;
    if (quoted != nullptr) {
        const QuoteRecord& quote = quoted->quote;
        price = QuotePrice(basis == '1'   ? quote.preSettlement
                           : basis == '2' ? quote.last
                                          : quote.average);
        // A zero basis price falls back to the pre-settlement price. If that is also 0, or if
        // quoted is null, own is returned.
        if (price == 0) {
            price = QuotePrice(quote.preSettlement);
        }
    }
    return price != 0 ? price : own;
}

double MarginPerLot(const ContractRecord& contract, char side, char hedge, double price) {
    // An unrecognised hedge yields a margin of 0. Any side other than long is charged at the short
    // rates.
    const int block = HedgeIndex(hedge);
    if (block < 0) {
        return 0;
    }
    const RateBlock& rates = contract.accountMargins[block];
    if (side == kLong) {
        return contract.volumeMultiple * price * rates.longByMoney + rates.longPerLot;
    }
    return contract.volumeMultiple * price * rates.shortByMoney + rates.shortPerLot;
}

namespace {

double PreSettlement(const ContractRecord* quoted, double fallback) {
    // Gives the pre-settlement price of the market's contract, or fallback when the contract is
    // unknown or its price is 0.
    const double price = quoted != nullptr ? QuotePrice(quoted->quote.preSettlement) : 0;
    return price != 0 ? price : fallback;
}

}  // namespace

void DetailMargin(const LedgerContext& context, const AccountNode& account,
                  PositionDetailRecord* detail) {
    const ContractRecord* contract = FindContract(account, detail->instrument);
    if (contract == nullptr) {
        detail->margin = 0;
        return;
    }
    // The quote contract may be null, and both price paths then fall back to the detail's open
    // price. Today's details use the basis price, while earlier ones use the pre-settlement price.
    // For example, 2 long lots with multiple 10, price 4000 and longByMoney 0.1 give 4000 per lot,
    // so 8000.
    const ContractRecord* quoted = context.market->QuoteContract(detail->instrument);
    const double price = detail->openDate == context.tradeDate
                             ? MarginPrice(context, quoted, detail->openPrice)
                             : PreSettlement(quoted, detail->openPrice);
    detail->margin =
        Cents(MarginPerLot(*contract, detail->direction, detail->hedge, price) * detail->volume);
}

double PositionMargin(const LedgerContext& context, const RecordList<PositionDetailRecord>& details,
                      const PositionRecord& position) {
    double sum = 0;
    for (const PositionDetailRecord& detail : details) {
        if (detail.volume <= 0 || detail.marginExempt != 0 ||
            detail.direction != position.direction || detail.hedge != position.hedge ||
            !SameText(detail.instrument, position.instrument)) {
            continue;
        }
        const bool today = detail.openDate == context.tradeDate;
        // kDateKindAll counts every matching detail. Today's kind counts only details opened on
        // the trade date, and any other kind counts only earlier ones.
        if (position.dateKind == kDateKindAll || (position.dateKind == kDateKindToday) == today) {
            sum += detail.margin;
        }
    }
    return sum;
}

namespace {

FrozenAmounts CombinationFrozen(const LedgerContext& context, const AccountNode& account,
                                const ContractRecord& combination, const OrderRecord& order,
                                char offset, int remaining) {
    // The combination is bought by buying its first leg and selling its second.
    FrozenAmounts frozen;
    const ContractRecord* first = FindContract(account, combination.leg1);
    const ContractRecord* second = FindContract(account, combination.leg2);
    // A leg missing from the account's table leaves the margin and the commission at 0.
    if (first == nullptr || second == nullptr) {
        return frozen;
    }
    // An unquoted leg is priced at 0, which leaves only its per-lot rates in effect.
    const double firstPrice = PreSettlement(context.market->QuoteContract(combination.leg1), 0);
    const double secondPrice = PreSettlement(context.market->QuoteContract(combination.leg2), 0);
    // Only an open freezes margin. It uses the larger per-lot margin of the two legs, not their
    // sum, with the second leg on the opposite side.
    if (offset == kOpen) {
        const char firstSide = OpenedSide(order.direction);
        const char secondSide = firstSide == kLong ? kShort : kLong;
        const double perLot = std::max(MarginPerLot(*first, firstSide, order.hedge, firstPrice),
                                       MarginPerLot(*second, secondSide, order.hedge, secondPrice));
        frozen.margin = Cents(perLot * remaining);
    }
    frozen.commission = Cents(CommissionOf(*first, offset, firstPrice, remaining) +
                              CommissionOf(*second, offset, secondPrice, remaining));
    return frozen;
}

}  // namespace

FrozenAmounts OrderFrozen(const LedgerContext& context, const AccountNode& account,
                          const OrderRecord& order) {
    if (!IsPending(order)) {
        return FrozenAmounts{};
    }
    return OrderFrozenOf(context, account, order, FindContract(account, order.instrument));
}

FrozenAmounts OrderFrozenOf(const LedgerContext& context, const AccountNode& account,
                            const OrderRecord& order, const ContractRecord* contract,
                            const ContractRecord* const* givenQuote) {
    FrozenAmounts frozen;
    // A non-pending order, one with nothing left, or one with an unknown contract freezes nothing.
    const int remaining = order.totalVolume - order.tradedVolume;
    if (!IsPending(order) || remaining < 1 || contract == nullptr) {
        return frozen;
    }
    // Any offset other than close or close-today is treated as an open.
    const char offset =
        order.offset == kCloseToday || order.offset == kClose ? order.offset : kOpen;
    if (contract->productClass == kCombinationClass && contract->leg1[0] != 0 &&
        contract->leg2[0] != 0) {
        return CombinationFrozen(context, account, *contract, order, offset, remaining);
    }
    // The desk's quote is needed only for a market order or a margin priced by it.
    const char basis = context.params.marginPriceBasis;
    const bool quoteBased = basis == '1' || basis == '2' || basis == '3';
    double price = order.limitPrice;
    const ContractRecord* quoted = nullptr;
    // The quote lookup is skipped when a limit price exists and the margin is not quote-based. A
    // caller-given pointer replaces the lookup even when it holds null.
    if (price == 0 || (offset == kOpen && quoteBased)) {
        quoted =
            givenQuote != nullptr ? *givenQuote : context.market->QuoteContract(order.instrument);
    }
    // A market order with no quote keeps price 0, so only the per-lot rates count.
    if (price == 0 && quoted != nullptr) {
        // A market order is valued at the price it will meet.
        price = QuotePrice(order.direction == kBuy ? quoted->quote.asks[0].price
                                                   : quoted->quote.bids[0].price);
    }
    if (offset == kOpen) {
        // When quoted is null, the margin is valued at the order's own price.
        const double marginPrice = MarginPrice(context, quoted, price);
        frozen.margin =
            Cents(MarginPerLot(*contract, OpenedSide(order.direction), order.hedge, marginPrice) *
                  remaining);
    }
    // The rates of the order's own offset, close-today too where the exchange
    // keeps no today's positions apart, as the service freezes them (the
    // trade is charged by the lots it takes, which the order cannot know).
    frozen.commission = CommissionOf(*contract, offset, price, remaining);
    return frozen;
}

double TradeCommission(const LedgerContext& context, const AccountNode& account,
                       const TradeRecord& trade) {
    // An instrument missing from the account's table gives 0. Close-today is charged at close
    // rates where the exchange does not keep it apart.
    const ContractRecord* contract = FindContract(account, trade.instrument);
    if (contract == nullptr) {
        return 0;
    }
    return CommissionOf(*contract, CommissionOffset(context, *contract, trade.offset), trade.price,
                        trade.volume);
}
