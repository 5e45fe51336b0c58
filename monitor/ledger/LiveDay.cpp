/*
 * Applies one trading day's live pushes to the account nodes: order and trade returns, rate
 * answers, quotes and transfers. After each push, positions, profits and funds are recomputed and
 * the sink is told; list notices go only to the selected account. Beside each account a
 * PendingOrders set is kept. holders_ maps an upper-case instrument to the accounts holding it,
 * for quotes. Combination contracts are requoted through an index from each leg. The last
 * sub-account trade is remembered so that a main account's copy finds its source quickly.
 */
#include "ledger/LiveDay.h"

#include <algorithm>
#include <cctype>

#include "ledger/CloseCharges.h"
#include "ledger/FundsRules.h"
#include "ledger/MarginRules.h"
#include "ledger/PositionRules.h"
#include "ledger/QuoteRules.h"
#include "ledger/SortedInsert.h"
#include "model/RecordSort.h"

namespace {

// Instruments are looked up without regard to letter case, as the contract index does.
std::string InstrumentKey(const char* instrument, size_t size) {
    // The field may fill its array without a terminator, so size bounds the length; letters are
    // upper-cased so that any spelling gives one key.
    std::string key(instrument, strnlen(instrument, size));
    for (char& c : key) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

bool IsCombination(const ContractRecord& contract) {
    return contract.productClass == kCombinationClass && contract.leg1[0] != 0 &&
           contract.leg2[0] != 0;
}

}  // namespace

void NormalizeTrade(const LedgerContext& context, const AccountNode& account, TradeRecord* trade) {
    // Terminated first so FindContract reads a string. The contract's own spelling then replaces
    // it, so later exact SameText comparisons match the contract table.
    trade->instrument[sizeof trade->instrument - 1] = 0;
    if (const ContractRecord* contract = FindContract(account, trade->instrument)) {
        std::memcpy(trade->instrument, contract->instrument, sizeof trade->instrument);
        trade->instrument[sizeof trade->instrument - 1] = 0;
        // Where the exchange does not keep today's positions apart, a close-today is booked as a
        // plain close; context.market must be set whenever the contract is found.
        if (trade->offset == kCloseToday && !context.market->DistinguishesCloseToday(*contract)) {
            trade->offset = kClose;
        }
    }
    trade->commission = TradeCommission(context, account, *trade);
}

AccountNode* LiveDay::Desk() const {
    if (desk_.subAccounts == nullptr || desk_.subAccounts->Empty()) {
        return nullptr;
    }
    // The first sub-account holds the desk's contract table and quotes; null when there are no
    // sub-accounts.
    return (*desk_.subAccounts)[0];
}

// Finds the sub-account whose trade this main-account trade copies: same trade id, instrument and
// direction, with the sub-account's mainCode equal to the main account's code.
const AccountNode* LiveDay::CopiedFrom(const AccountNode& main, const TradeRecord& trade) const {
    auto same = [&trade](const TradeRecord& own) {
        return SameText(own.tradeId, trade.tradeId) && SameText(own.instrument, trade.instrument) &&
               own.direction == trade.direction;
    };
    if (desk_.subAccounts == nullptr) {
        return nullptr;
    }
    // Fast path: the trade OnTradeReturn last booked to a sub-account. The index and id are
    // checked again in case another account now sits at that index.
    if (lastTradeIndex_ >= 0 && lastTradeIndex_ < desk_.subAccounts->Size() && same(lastTrade_)) {
        const AccountNode* sub = (*desk_.subAccounts)[lastTradeIndex_];
        if (sub->id == lastTradeAccountId_ && SameText(sub->mainCode, main.code)) {
            return sub;
        }
    }
    // Otherwise among the newest trades of the main account's sub-accounts.
    constexpr int kNewest = 16;
    for (const AccountNode* sub : *desk_.subAccounts) {
        if (!SameText(sub->mainCode, main.code)) {
            continue;
        }
        const int count = sub->trades.Size();
        // Only the last 16 trades of each sub-account are compared, newest first; an older copy is
        // not found and null results.
        for (int i = count - 1; i >= 0 && i >= count - kNewest; --i) {
            if (same(sub->trades[i])) {
                return sub;
            }
        }
    }
    return nullptr;
}

void LiveDay::NotifyFunds(const AccountNode& account, int notifyValue) {
    sink_.PostNotify(account.id == 0 ? kNotifyMainAccount : kNotifySubAccount, account.index,
                     notifyValue);
}

void LiveDay::RecomputeAccount(AccountNode& account, int notifyValue) {
    // Loaded or recharged trades were charged by their offset; the closes
    // are charged by the lots they took, as the service charges them.
    ChargeClosesByLots(context_, account);
    // operator[] creates the set on first use; it is rebuilt from the account's orders before the
    // margins read it.
    PendingOrders& pending = pending_[&account];
    pending.Rebuild(context_, account);
    RecomputeMargins(context_, account, &pending);
    NotifyFunds(account, notifyValue);
}

void LiveDay::RecomputeKept(AccountNode& account, PendingOrders& pending) {
    RecomputeMargins(context_, account, &pending);
    NotifyFunds(account, 0);
}

PendingOrders& LiveDay::KeptPending(AccountNode& account) {
    PendingOrders& pending = pending_[&account];
    // A kept set is reused while it still follows the account's orders and is rebuilt otherwise.
    if (!pending.Follows(context_, account)) {
        pending.Rebuild(context_, account);
    }
    return pending;
}

const PendingOrders& LiveDay::PendingOf(AccountNode& account) {
    return KeptPending(account);
}

void LiveDay::OnRates(AccountNode& account, const char* instrument, bool margins, char hedge) {
    const ContractRecord* contract = FindContract(account, instrument);
    if (contract == nullptr) {
        return;
    }
    // Commission rates recharge every trade of the instrument by offset. Margin rates apply only
    // when margins are recomputed: they reprice the open details of that hedge, then the
    // instrument's positions.
    if (!margins) {
        for (TradeRecord& trade : account.trades) {
            if (SameText(trade.instrument, contract->instrument)) {
                trade.commission = TradeCommission(context_, account, trade);
            }
        }
    } else if (context_.recomputesMargins) {
        for (PositionDetailRecord& detail : account.details) {
            if (detail.volume > 0 && detail.hedge == hedge &&
                SameText(detail.instrument, contract->instrument)) {
                DetailMargin(context_, account, &detail);
            }
        }
        RefreshPositionMargins(context_, account, contract->instrument);
        sink_.PositionsChanged(account, contract->instrument);
        if (IsSelected(account)) {
            sink_.SendNotify(kNotifyPositions, kPositionsMargins, -1);
        }
    }
    // Runs for both kinds, so the closes are recharged by lots and the funds summed again.
    RecomputeAccount(account, 0);
}

OrderReturn LiveDay::OnOrderReturn(AccountNode& account, OrderRecord* record, uint32_t tick) {
    // Taken before the return is applied, so Update adjusts it for the one changed order.
    PendingOrders& pending = KeptPending(account);
    OrderReturn result = ApplyOrderReturn(account, record, tick);
    if (result.appendFailed || result.index < 0) {
        return result;
    }
    pending.Update(context_, account, result.index);
    if (result.appended) {
        OrderRecord& order = account.orders[result.index];
        // A new order gets its average price and is copied back into the caller's record. The
        // notice passes -1 for the whole list, or an index for one row.
        order.averagePrice = OrderAveragePrice(account, order);
        *record = order;
        if (IsSelected(account)) {
            sink_.SendNotify(kNotifyOrders, 0, -1);
        }
    } else if (IsSelected(account)) {
        sink_.SendNotify(kNotifyOrders, 0, result.index);
    }
    // The fill goes through OnTradeReturn, whose duplicate check keeps the same trade pushed later
    // from being booked twice.
    if (result.hasFill) {
        OnTradeReturn(account, result.fill);
    }
    UpdateFrozenClose(context_, account, &pending);
    sink_.PositionsChanged(account, record->instrument);
    if (IsSelected(account)) {
        const char* instrument = record->instrument;
        for (int i = 0; i < account.positions.Size(); ++i) {
            if (SameText(account.positions[i].instrument, instrument)) {
                sink_.SendNotify(kNotifyPositions, kPositionsFrozen, i);
            }
        }
    }
    RecomputeKept(account, pending);
    return result;
}

bool LiveDay::OnTradeReturn(AccountNode& account, const TradeRecord& record) {
    if (record.volume <= 0) {
        return true;
    }
    TradeRecord trade = record;
    NormalizeTrade(context_, account, &trade);
    // Checked after NormalizeTrade, so the trade is compared in the spelling and offset it would
    // be stored with.
    if (FindTradeIndex(account, trade) >= 0) {
        return true;  // pushed again, or already in an answer: booked once
    }
    const int orderIndex = FindOrderIndex(account, trade.orderNumber);
    if (trade.orderSysId[0] == 0 && orderIndex >= 0) {
        std::memcpy(trade.orderSysId, account.orders[orderIndex].orderSysId,
                    sizeof trade.orderSysId);
    }
    const int index = account.trades.Append(trade);
    if (index < 0) {
        return false;
    }
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyTrades, 0, index);
    }
    SettleLastStepwise(account.trades, TradeBefore);
    if (orderIndex >= 0) {
        OrderRecord& order = account.orders[orderIndex];
        order.averagePrice = OrderAveragePrice(account, order);
        if (IsSelected(account)) {
            sink_.SendNotify(kNotifyOrders, 0, orderIndex);
        }
    }
    PendingOrders& pending = KeptPending(account);
    const int positionCount = account.positions.Size();
    // Only a main account's closes look for the sub-account they copy; ApplyTradeToPositions
    // receives that owner or null.
    const AccountNode* owner =
        account.id == 0 && trade.offset != kOpen ? CopiedFrom(account, trade) : nullptr;
    if (account.id != 0) {
        // Stored after the owner lookup, for CopiedFrom's fast path when the main account's copy
        // arrives.
        lastTradeIndex_ = account.index;
        lastTradeAccountId_ = account.id;
        lastTrade_ = trade;
    }
    // What the load's or refresh's answers still to come carry already is
    // left to them.
    const AnswersToCome toCome = answersToCome_ ? answersToCome_(account) : AnswersToCome{};
    TradeEffect effect;
    // While positions are still to come, the trade is not applied and effect keeps its defaults.
    // While only details are to come, positions are updated without keeping details.
    if (!toCome.positions) {
        LedgerContext context = context_;
        context.keepsDetails = context_.keepsDetails && !toCome.details;
        effect = ApplyTradeToPositions(context, account, trade, owner);
    }
    if (account.positions.Size() > positionCount) {
        // A new position record: a pending close order may already hold part of it.
        UpdateFrozenClose(context_, account, &pending);
    }
    // Combination positions are rebuilt only while details are kept, and only for a leg trade or
    // when spread positions exist.
    const bool combinations = context_.keepsDetails && (trade.tradeType == kCombinationLeg ||
                                                        !account.spreadPositions.Empty());
    if (combinations) {
        BuildCombinationPositions(context_, account);
    }
    UpdateProfits(context_, account, trade.instrument);
    sink_.PositionsChanged(account, trade.instrument);
    if (IsSelected(account)) {
        sink_.SendNotify(kNotifyPositions, kPositionsReplaced, effect.position);
        if (effect.detailsChanged) {
            sink_.SendNotify(kNotifyDetails, 0, -1);
        }
        if (combinations) {
            sink_.SendNotify(kNotifyCombinedPositions, 0, -1);
        }
    }
    sink_.PostNotify(kNotifySubscribe, 0, 0);
    UpdateHolder(account, trade.instrument);
    RecomputeKept(account, pending);
    return !effect.appendFailed;
}

ContractRecord* LiveDay::OnQuote(const QuoteRecord& quote, bool pushed) {
    AccountNode* desk = Desk();
    if (desk == nullptr) {
        return nullptr;
    }
    // One byte longer and zeroed, so an instrument that fills the quote's field is still
    // terminated.
    char instrument[sizeof quote.instrument + 1] = {};
    std::memcpy(instrument, quote.instrument, sizeof quote.instrument);
    ContractRecord* contract = FindContract(*desk, instrument);
    if (contract == nullptr) {
        return nullptr;
    }
    int bits = 0;
    const ContractRecord* first = nullptr;
    const ContractRecord* second = nullptr;
    if (IsCombination(*contract)) {
        first = FindContract(*desk, contract->leg1);
        second = FindContract(*desk, contract->leg2);
    }
    // When both legs are found, the combination's own best bid and ask go to comboQuote and its
    // quote is computed from the legs' quotes. Otherwise the quote is applied as pushed.
    if (first != nullptr && second != nullptr) {
        contract->comboQuote[0] = quote.bids[0].price;
        contract->comboQuote[1] = quote.bids[0].volume;
        contract->comboQuote[2] = quote.asks[0].price;
        contract->comboQuote[3] = quote.asks[0].volume;
        bits = CombinationQuote(contract, first->quote, second->quote);
    } else {
        bits = ApplyQuote(contract, quote);
    }
    // A quote that was not pushed only updates the contract: no profits, funds or notices.
    if (!pushed) {
        return contract;
    }
    if (bits & kQuoteLastChanged) {
        if (!holdersValid_) {
            RebuildHolders();
        }
        auto found =
            holders_.find(InstrumentKey(contract->instrument, sizeof contract->instrument));
        if (found != holders_.end()) {
            const double price = MarkPrice(contract);
            for (const Holder& holder : found->second) {
                AccountNode& account = *holder.account;
                // Funds are summed again only for accounts whose profits UpdateProfitsAt reports
                // as changed.
                if (UpdateProfitsAt(context_, account, contract->instrument, price,
                                    holder.multiple)) {
                    RecomputeFunds(context_, &account.funds);
                    NotifyFunds(account, 0);
                }
            }
        }
    }
    // The contract's address travels in lParam and stays valid because SendNotify returns only
    // after the window has handled it.
    sink_.SendNotify(kNotifyQuote, bits, reinterpret_cast<intptr_t>(contract));
    QuoteCombinations(*contract);
    return contract;
}

void LiveDay::QuoteCombinations(const ContractRecord& leg) {
    AccountNode* desk = Desk();
    // The leg index is rebuilt when the desk's table is replaced or its count changes. desk is not
    // null, since OnQuote gets here only after finding it.
    if (combinationTable_ != desk->contracts.get() ||
        combinationTableCount_ != desk->contractCount) {
        combinationsOfLeg_.clear();
        for (int i = 0; i < desk->contractCount; ++i) {
            const ContractRecord& contract = desk->contracts[i];
            if (IsCombination(contract)) {
                combinationsOfLeg_[InstrumentKey(contract.leg1, sizeof contract.leg1)].push_back(i);
                combinationsOfLeg_[InstrumentKey(contract.leg2, sizeof contract.leg2)].push_back(i);
            }
        }
        combinationTable_ = desk->contracts.get();
        combinationTableCount_ = desk->contractCount;
    }
    auto found = combinationsOfLeg_.find(InstrumentKey(leg.instrument, sizeof leg.instrument));
    if (found == combinationsOfLeg_.end()) {
        return;
    }
    for (int index : found->second) {
        ContractRecord& combination = desk->contracts[index];
        const ContractRecord* first = FindContract(*desk, combination.leg1);
        const ContractRecord* second = FindContract(*desk, combination.leg2);
        if (first == nullptr || second == nullptr) {
            continue;
        }
        // Requoted from both legs' current quotes, so a move of either leg reaches the
        // combination.
        const int bits = CombinationQuote(&combination, first->quote, second->quote);
        sink_.SendNotify(kNotifyQuote, bits, reinterpret_cast<intptr_t>(&combination));
    }
}

void LiveDay::OnTransfer(AccountNode& account, const TransferEvent& transfer, bool deposit) {
    FundsRecord& funds = account.funds;
    // A withdrawal subtracts its amount; the two capital values are replaced, not added.
    funds.depositsMinusWithdrawals += deposit ? transfer.amount : -transfer.amount;
    funds.priorityCapital = transfer.priorityCapital;
    funds.initialInvestment = transfer.initialInvestment;
    RecomputeFunds(context_, &funds);
    NotifyFunds(account, 0);
}

LiveDay::Holder LiveDay::HolderOf(AccountNode& account, const char* instrument) const {
    const ContractRecord* contract = FindContract(account, instrument);
    // Profit is scaled by the contract's volume multiple, which is 1 when the contract is unknown
    // or its multiple is not positive.
    return Holder{&account, contract != nullptr && contract->volumeMultiple > 0
                                ? contract->volumeMultiple
                                : 1};
}

void LiveDay::RebuildHolders() {
    holders_.clear();
    holdersValid_ = true;
    for (RecordList<AccountNode*>* list : {desk_.subAccounts, desk_.mainAccounts}) {
        if (list == nullptr) {
            continue;
        }
        for (AccountNode* account : *list) {
            const char* previous = "";
            for (const PositionRecord& position : account->positions) {
                // Positions are sorted by instrument, so repeats of one instrument are adjacent
                // and skipped; the find keeps one holder per account under a key.
                if (SameText(position.instrument, previous)) {
                    continue;
                }
                previous = position.instrument;
                std::vector<Holder>& holders =
                    holders_[InstrumentKey(position.instrument, sizeof position.instrument)];
                if (std::find(holders.begin(), holders.end(), account) == holders.end()) {
                    holders.push_back(HolderOf(*account, position.instrument));
                }
            }
        }
    }
}

void LiveDay::UpdateHolder(AccountNode& account, const char* instrument) {
    if (!holdersValid_) {
        return;  // built whole at the next quote
    }
    bool holds = false;
    for (const PositionRecord& position : account.positions) {
        if (SameText(position.instrument, instrument)) {
            holds = true;
            break;
        }
    }
    // operator[] may leave an empty list under the key. The account is added while it still holds
    // the instrument and removed once it does not.
    std::vector<Holder>& holders = holders_[InstrumentKey(instrument, 64)];
    auto found = std::find(holders.begin(), holders.end(), &account);
    if (holds && found == holders.end()) {
        holders.push_back(HolderOf(account, instrument));
    } else if (!holds && found != holders.end()) {
        holders.erase(found);
    }
}
