/*
 * Recharges closes on exchanges without close-today by replaying the day's trades. ReplayCloses
 * groups an account's trades by instrument, side and hedge, and works out the lots held before the
 * day. It then gives each close, in arrival order, the commission for its split between earlier
 * lots and today's. ChargeClosesByLots writes that commission to a sub-account's own trades. For a
 * main account it writes it to the close copies that match a sub-account's trades by instrument,
 * direction and trade id.
 */
#include "ledger/CloseCharges.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/MarginRules.h"

namespace {

// The trades of one instrument, side and hedge: the opens of the side and
// the closes of it.
struct SideTrades {
    std::string instrument;
    char side = 0;
    char hedge = 0;
    // Lots opened and closed on this side today; trades holds indices into the account's trades,
    // opens and closes alike.
    int opened = 0;
    int closed = 0;
    std::vector<int> trades;
};

std::string SideKey(const char* instrument, char side, char hedge) {
    std::string key(instrument);
    key += '|';
    key += side;
    key += hedge;
    return key;
}

// Calls charge(trade index, commission) for each close of the account on an
// exchange without close-today.
template <typename Charge>
void ReplayCloses(const LedgerContext& context, const AccountNode& account, Charge charge) {
    std::unordered_map<std::string, SideTrades> sides;
    for (int i = 0; i < account.trades.Size(); ++i) {
        const TradeRecord& trade = account.trades[i];
        const ContractRecord* contract = FindContract(account, trade.instrument);
        if (contract == nullptr || context.market->DistinguishesCloseToday(*contract)) {
            continue;
        }
        // An open is grouped by the side it opens and a close by the side it closes, so a buy open
        // and a sell close of one long position meet in one group.
        const bool opens = trade.offset == kOpen;
        const char side = opens ? OpenedSide(trade.direction) : ClosedSide(trade.direction);
        SideTrades& group = sides[SideKey(trade.instrument, side, trade.hedge)];
        group.instrument = trade.instrument;
        group.side = side;
        group.hedge = trade.hedge;
        (opens ? group.opened : group.closed) += trade.volume;
        group.trades.push_back(i);
    }
    for (auto& entry : sides) {
        SideTrades& group = entry.second;
        if (group.closed == 0) {
            continue;
        }
        int held = 0;
        for (const PositionRecord& position : account.positions) {
            if (position.direction == group.side && position.hedge == group.hedge &&
                SameText(position.instrument, group.instrument.c_str())) {
                held += position.volume;
            }
        }
        // Lots held before the day: 3 held now after opening 5 and closing 4 today gives 3 - 5 + 4
        // = 2; a negative result counts as none.
        int earlier = std::max(0, held - group.opened + group.closed);
        // In the order the trades arrived (their ordering numbers).
        std::stable_sort(group.trades.begin(), group.trades.end(), [&account](int a, int b) {
            return account.trades[a].sequence < account.trades[b].sequence;
        });
        // Not null: a group is formed only from trades whose contract was found.
        const ContractRecord* contract = FindContract(account, group.instrument.c_str());
        for (int index : group.trades) {
            const TradeRecord& trade = account.trades[index];
            if (trade.offset == kOpen) {
                continue;
            }
            // Earlier lots are used up first: a close of 3 with 2 earlier lots left takes 2 from
            // them and 1 from today's opens, the last argument.
            const int fromEarlier = std::min(earlier, trade.volume);
            earlier -= fromEarlier;
            charge(index, CloseCommission(*contract, trade.offset, trade.price, trade.volume,
                                          trade.volume - fromEarlier));
        }
    }
}

std::string TradeKey(const TradeRecord& trade) {
    std::string key(trade.instrument);
    key += '|';
    key += trade.direction;
    // strnlen stops at the array's end when the id fills it without a terminator.
    key.append(trade.tradeId, strnlen(trade.tradeId, sizeof trade.tradeId));
    return key;
}

}  // namespace

void ChargeClosesByLots(const LedgerContext& context, AccountNode& account) {
    if (account.id != 0) {
        ReplayCloses(context, account, [&account](int index, double commission) {
            account.trades[index].commission = commission;
        });
        return;
    }
    const RecordList<AccountNode*>* subAccounts =
        context.market != nullptr ? context.market->SubAccounts() : nullptr;
    if (subAccounts == nullptr) {
        return;
    }
    std::unordered_map<std::string, int> copies;
    for (int i = 0; i < account.trades.Size(); ++i) {
        if (account.trades[i].offset != kOpen) {
            // When two closes share a key, the later index is kept.
            copies[TradeKey(account.trades[i])] = i;
        }
    }
    if (copies.empty()) {
        return;
    }
    for (const AccountNode* sub : *subAccounts) {
        if (!SameText(sub->mainCode, account.code)) {
            continue;
        }
        ReplayCloses(context, *sub, [&](int index, double commission) {
            auto copy = copies.find(TradeKey(sub->trades[index]));
            if (copy != copies.end()) {
                account.trades[copy->second].commission = commission;
            }
        });
    }
}
