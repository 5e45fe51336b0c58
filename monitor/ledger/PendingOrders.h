#pragma once
// Which of an account's orders are pending (status '1' or '3'), kept up by
// each order return, so that the margins, frozen amounts and frozen close
// volumes are recomputed over the pending orders instead of every order of
// the day. The entries stay in the orders list's order, so sums over them add
// the same amounts in the same order as a scan of the whole list. Each entry
// remembers its order's contract in the account's table and in the market's
// quote table, found when it entered the list.
#include <vector>

#include "ledger/LedgerContext.h"

class PendingOrders {
  public:
    struct Entry {
        int index;                       // into the orders list
        const ContractRecord* contract;  // the account's, or null: look it up
        const ContractRecord* quoted;    // the market's, or null: look it up
    };

    // From a scan of the whole list (after a load, a refresh or a reset).
    void Rebuild(const LedgerContext& context, const AccountNode& account);
    // The order at index was changed or appended.
    void Update(const LedgerContext& context, const AccountNode& account, int index);
    // The list and tables are still the ones last kept up: orders are only
    // appended or changed in place during the day, so another block or length
    // of the orders, or another contract table, means they were replaced. A
    // reload to the same length in the same block does not show here: after
    // a load or refresh the owner rebuilds.
    bool Follows(const LedgerContext& context, const AccountNode& account) const;
    // Entries in the orders list's order.
    const std::vector<Entry>& Entries() const { return entries_; }

    // While the list follows the account (Follows): the entry's order's
    // contract in the account's table, and the market's contract carrying its
    // quote; null when unknown. A remembered contract is used while it still
    // carries the order's instrument (a table freed and made again may come
    // back at the same address), else it is looked up.
    const ContractRecord* ContractOf(const AccountNode& account, const Entry& entry) const;
    const ContractRecord* QuotedOf(const LedgerContext& context, const AccountNode& account,
                                   const Entry& entry) const;

  private:
    Entry Remembered(const LedgerContext& context, const AccountNode& account, int index) const;
    void Synced(const LedgerContext& context, const AccountNode& account);

    std::vector<Entry> entries_;
    int size_ = -1;
    const OrderRecord* block_ = nullptr;
    const ContractRecord* table_ = nullptr;
    int tableCount_ = 0;
    const ContractRecord* quoteTable_ = nullptr;
    int quoteTableCount_ = 0;
};

// Calls visit(order, contract, quoted) for each pending order of the account
// that keep(order) accepts, in the list's order: through the kept-up entries
// when given and still following the list, by a scan of every order otherwise. contract is the
// order's in the account's table; quoted points at the market's contract when withQuote and the
// entries are given, and is null otherwise (looked up where needed).
template <typename Keep, typename Visit>
void ForEachPendingOrder(const LedgerContext& context, const AccountNode& account,
                         const PendingOrders* pending, bool withQuote, Keep keep, Visit visit) {
    if (pending != nullptr && pending->Follows(context, account)) {
        for (const PendingOrders::Entry& entry : pending->Entries()) {
            const OrderRecord& order = account.orders[entry.index];
            if (!keep(order)) {
                continue;
            }
            const ContractRecord* contract = pending->ContractOf(account, entry);
            if (withQuote) {
                const ContractRecord* quoted = pending->QuotedOf(context, account, entry);
                visit(order, contract, &quoted);
            } else {
                visit(order, contract, static_cast<const ContractRecord* const*>(nullptr));
            }
        }
        return;
    }
    for (const OrderRecord& order : account.orders) {
        if (IsPending(order) && keep(order)) {
            visit(order, FindContract(account, order.instrument),
                  static_cast<const ContractRecord* const*>(nullptr));
        }
    }
}
