#include "ledger/MainAccountMargins.h"

#include <algorithm>

#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"

namespace {

// One account's margins of a single-side product: held by its positions and
// frozen by its pending orders, by side.
struct ProductSides {
    double heldLong = 0;
    double heldShort = 0;
    double pendingLong = 0;
    double pendingShort = 0;

    double HeldLarger() const { return std::max(heldLong, heldShort); }
    double WithPendingLarger() const {
        return std::max(heldLong + pendingLong, heldShort + pendingShort);
    }
};

bool OfProduct(const ContractRecord* contract, const char* productName) {
    return IsSingleSide(contract) && SameText(contract->productName, productName);
}

// The same sums as RecomputeMargins makes for the account's product group.
ProductSides SidesOf(const LedgerContext& context, const AccountNode& account,
                     const char* productName) {
    ProductSides sides;
    for (const PositionRecord& position : account.positions) {
        if (OfProduct(FindContract(account, position.instrument), productName)) {
            (position.direction == kLong ? sides.heldLong : sides.heldShort) += position.margin;
        }
    }
    for (const OrderRecord& order : account.orders) {
        if (!IsPending(order)) {
            continue;
        }
        const ContractRecord* contract = FindContract(account, order.instrument);
        if (!OfProduct(contract, productName)) {
            continue;
        }
        const double margin = OrderFrozenOf(context, account, order, contract).margin;
        if (margin > 0) {
            (order.direction == kBuy ? sides.pendingLong : sides.pendingShort) += margin;
        }
    }
    return sides;
}

}  // namespace

SingleSideAdjustment MainAccountSingleSide(const LedgerContext& context,
                                           const AccountNode& account) {
    SingleSideAdjustment adjustment;
    const RecordList<AccountNode*>* subAccounts =
        account.id == 0 && context.market != nullptr ? context.market->SubAccounts() : nullptr;
    if (subAccounts == nullptr) {
        return adjustment;
    }
    for (const ProductGroup& group : account.products) {
        // RecomputeMargins left held plus pending by side in the group. With
        // one side empty every sub-account is on the other: the rules agree.
        if (!(group.longMargin > 0 && group.shortMargin > 0)) {
            continue;
        }
        const ProductSides own = SidesOf(context, account, group.productName);
        ProductSides rest = own;
        auto charge = [&adjustment](const ProductSides& sides) {
            adjustment.held += sides.HeldLarger();
            adjustment.withPending += sides.WithPendingLarger();
            (sides.heldLong >= sides.heldShort ? adjustment.longSum : adjustment.shortSum) +=
                sides.HeldLarger();
        };
        for (const AccountNode* sub : *subAccounts) {
            if (!SameText(sub->mainCode, account.code)) {
                continue;
            }
            const ProductSides sides = SidesOf(context, *sub, group.productName);
            charge(sides);
            rest.heldLong -= sides.heldLong;
            rest.heldShort -= sides.heldShort;
            rest.pendingLong -= sides.pendingLong;
            rest.pendingShort -= sides.pendingShort;
        }
        // What no sub-account of this desk holds (sums of cents may leave a
        // trace below 0).
        for (double* part :
             {&rest.heldLong, &rest.heldShort, &rest.pendingLong, &rest.pendingShort}) {
            *part = std::max(0.0, *part);
        }
        charge(rest);
        // Less what the plain rule charged.
        adjustment.held -= own.HeldLarger();
        adjustment.withPending -= own.WithPendingLarger();
        (own.heldLong >= own.heldShort ? adjustment.longSum : adjustment.shortSum) -=
            own.HeldLarger();
    }
    return adjustment;
}
