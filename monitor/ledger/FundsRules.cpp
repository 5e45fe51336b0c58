/*
 * Derives an account's funds from its records. RecomputeMargins sums trade commissions and takes
 * held margin from the stored position margins, charging single-side products on their larger side
 * only. It adds what pending orders freeze and folds in the main-account adjustment.
 * RecomputeFunds then turns these values into equity, available funds and risk degree under the
 * day's trading-parameter codes.
 */
#include "ledger/FundsRules.h"

#include <algorithm>

#include "ledger/MainAccountMargins.h"
#include "ledger/MarginRules.h"

void RecomputeFunds(const LedgerContext& context, FundsRecord* funds) {
    FundsRecord& f = *funds;
    f.equity = f.previousEquity + f.depositsMinusWithdrawals + f.closeProfit + f.positionProfit -
               f.commission;
    // Under any rule but '0' a close gain is left out of available funds, while a loss still
    // counts.
    double closeProfit = f.closeProfit;
    if (context.params.closeProfitRule != '0' && closeProfit >= 0) {
        closeProfit = 0;
    }
    // A rule outside '1' to '3' leaves floating profit out of available funds entirely.
    double positionProfit = 0;
    switch (context.params.floatingProfitRule) {
        case '1':
            positionProfit = f.positionProfit;
            break;
        case '2':
            positionProfit = std::min(0.0, f.positionProfit);
            break;
        case '3':
            positionProfit = std::max(0.0, f.positionProfit);
            break;
        default:
            break;
    }
    f.available = f.previousEquity + f.depositsMinusWithdrawals + closeProfit + positionProfit -
                  f.commission - f.margin - f.margin2 - f.frozen;
    const double margin = f.margin + f.margin2;
    // With no margin the degree is 0. For margin 5000 and equity 20000, method 2 gives 4 and any
    // other method gives 0.25. Equity below 0.01 gives 1.0 instead of being divided by.
    if (margin <= 0) {
        f.riskDegree = 0;
    } else if (context.riskMethod == 2) {
        f.riskDegree = f.equity / margin;
    } else {
        f.riskDegree = f.equity < 0.01 ? 1.0 : margin / f.equity;
    }
}

namespace {

ProductGroup* FindProduct(RecordList<ProductGroup>& products, const char* name) {
    for (ProductGroup& group : products) {
        if (SameText(group.productName, name)) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace

void RecomputeMargins(const LedgerContext& context, AccountNode& account,
                      const PendingOrders* pending) {
    if (!context.recomputesMargins) {
        RecomputeFunds(context, &account.funds);
        return;
    }
    FundsRecord& funds = account.funds;
    // Four running sums: the additions do not wait for each other.
    double sums[4] = {0, 0, 0, 0};
    const int tradeCount = account.trades.Size();
    for (int i = 0; i < tradeCount; ++i) {
        sums[i & 3] += account.trades[i].commission;
    }
    const double commission = (sums[0] + sums[1]) + (sums[2] + sums[3]);
    // The groups' side sums are rebuilt from zero on each call, first from positions, then from
    // pending orders.
    for (ProductGroup& group : account.products) {
        group.longMargin = 0;
        group.shortMargin = 0;
    }
    double margin = 0;
    double longSum = 0;
    double shortSum = 0;
    // Positions are sorted by instrument: one contract lookup per instrument.
    const ContractRecord* contract = nullptr;
    const char* contractOf = nullptr;
    for (const PositionRecord& position : account.positions) {
        if (contractOf == nullptr || !SameText(contractOf, position.instrument)) {
            contract = FindContract(account, position.instrument);
            contractOf = position.instrument;
        }
        // A position of a single-side product adds to its product's side sum instead of the
        // margin; a position whose contract is not found counts in full.
        ProductGroup* group =
            IsSingleSide(contract) ? FindProduct(account.products, contract->productName) : nullptr;
        if (group != nullptr) {
            (position.direction == kLong ? group->longMargin : group->shortMargin) +=
                position.margin;
            continue;
        }
        margin += position.margin;
        (position.direction == kLong ? longSum : shortSum) += position.margin;
    }
    // frozen starts with the held margin of ordinary positions. Once everything pending is added,
    // subtracting the held margin at the end leaves only what pending orders add.
    double frozen = margin;
    double singleSideHeld = 0;
    // Each single-side product holds its larger side: long 300 and short 500 add 500 to the margin
    // and to the short sum.
    for (const ProductGroup& group : account.products) {
        const double larger = std::max(group.longMargin, group.shortMargin);
        singleSideHeld += larger;
        (group.longMargin >= group.shortMargin ? longSum : shortSum) += larger;
    }
    margin += singleSideHeld;
    ForEachPendingOrder(
        context, account, pending, true, [](const OrderRecord&) { return true; },
        [&](const OrderRecord& order, const ContractRecord* contract,
            const ContractRecord* const* quoted) {
            // Frozen commission counts for every pending order. The order's margin goes to frozen
            // for an ordinary contract and to the product's side for a single-side one, so the
            // larger side is taken again below.
            const FrozenAmounts amounts = OrderFrozenOf(context, account, order, contract, quoted);
            frozen += amounts.commission;
            ProductGroup* group = IsSingleSide(contract)
                                      ? FindProduct(account.products, contract->productName)
                                      : nullptr;
            if (group == nullptr) {
                frozen += amounts.margin;
            } else if (amounts.margin > 0) {
                (order.direction == kBuy ? group->longMargin : group->shortMargin) +=
                    amounts.margin;
            }
        });
    // Held long 300 and short 500 plus a pending buy of 400 make long 700, so frozen gains 700. Of
    // that, 500 is held and 200 remains after the subtraction.
    for (const ProductGroup& group : account.products) {
        frozen += std::max(group.longMargin, group.shortMargin);
    }
    const SingleSideAdjustment mainAccount = MainAccountSingleSide(context, account);
    margin += mainAccount.held;
    frozen += mainAccount.withPending;
    longSum += mainAccount.longSum;
    shortSum += mainAccount.shortSum;
    frozen -= margin;
    funds.commission = Cents(commission);
    funds.margin = Cents(margin);
    funds.longMargin = Cents(longSum);
    funds.shortMargin = Cents(shortSum);
    funds.frozen = Cents(frozen);
    RecomputeFunds(context, &funds);
}

SideMargins ProductMargins(const LedgerContext& context, const AccountNode& account,
                           const char* productName) {
    SideMargins sums;
    for (const PositionRecord& position : account.positions) {
        const ContractRecord* contract = FindContract(account, position.instrument);
        if (IsSingleSide(contract) && SameText(contract->productName, productName)) {
            (position.direction == kLong ? sums.longMargin : sums.shortMargin) += position.margin;
        }
    }
    // Only pending open orders add frozen margin, on the side their direction opens.
    for (const OrderRecord& order : account.orders) {
        if (!IsPending(order) || order.offset != kOpen) {
            continue;
        }
        const ContractRecord* contract = FindContract(account, order.instrument);
        if (IsSingleSide(contract) && SameText(contract->productName, productName)) {
            (order.direction == kBuy ? sums.longMargin : sums.shortMargin) +=
                OrderFrozen(context, account, order).margin;
        }
    }
    return sums;
}
