/*
 * Keeps an index list of an account's pending orders, each with the contract pointers found when
 * it was stored, in step with the orders list. Rebuild scans every order, and Update inserts,
 * replaces or removes one index by binary search, so entries stay sorted by index. Both first
 * record, through Synced, the orders block, the length and both contract tables, which Follows
 * compares later to tell whether the entries still describe the current list. ContractOf and
 * QuotedOf reuse a remembered pointer only while its contract's instrument text still equals the
 * order's.
 */
#include "ledger/PendingOrders.h"

#include <algorithm>

namespace {

// True only when the contract exists and its instrument text is the order's; the same test is used
// when remembering a pointer and when reusing it.
bool StillCarries(const ContractRecord* contract, const char* instrument) {
    return contract != nullptr && SameText(contract->instrument, instrument);
}

// Only a contract spelt exactly as the order is remembered, so that a
// remembered one can be checked by its text; another spelling is looked up
// each time.
const ContractRecord* Rememberable(const ContractRecord* contract, const char* instrument) {
    return StillCarries(contract, instrument) ? contract : nullptr;
}

}  // namespace

// The market's quote contract is remembered only when a quote table was present at the last
// Synced; a contract found under another spelling is stored as null.
PendingOrders::Entry PendingOrders::Remembered(const LedgerContext& context,
                                               const AccountNode& account, int index) const {
    const OrderRecord& order = account.orders[index];
    Entry entry{index, Rememberable(FindContract(account, order.instrument), order.instrument),
                nullptr};
    if (quoteTable_ != nullptr) {
        entry.quoted =
            Rememberable(context.market->QuoteContract(order.instrument), order.instrument);
    }
    return entry;
}

// Snapshots what Follows compares, taken before each change so the snapshot matches the list the
// entries are built from.
void PendingOrders::Synced(const LedgerContext& context, const AccountNode& account) {
    size_ = account.orders.Size();
    block_ = account.orders.begin();
    table_ = account.contracts.get();
    tableCount_ = account.contractCount;
    quoteTable_ = context.market->QuoteTable(&quoteTableCount_);
}

void PendingOrders::Rebuild(const LedgerContext& context, const AccountNode& account) {
    Synced(context, account);
    entries_.clear();
    for (int i = 0; i < account.orders.Size(); ++i) {
        if (IsPending(account.orders[i])) {
            entries_.push_back(Remembered(context, account, i));
        }
    }
}

void PendingOrders::Update(const LedgerContext& context, const AccountNode& account, int index) {
    Synced(context, account);
    // Entries are sorted by index, so lower_bound finds the entry for index or the place it
    // belongs. Example: indexes 2, 5, 9 and index 6 give the position of 9.
    auto at = std::lower_bound(entries_.begin(), entries_.end(), index,
                               [](const Entry& entry, int i) { return entry.index < i; });
    const bool listed = at != entries_.end() && at->index == index;
    // An index outside the list counts as not pending, so it can only remove a listed entry.
    const bool pending =
        index >= 0 && index < account.orders.Size() && IsPending(account.orders[index]);
    if (pending && listed) {
        *at = Remembered(context, account, index);  // the instrument may have been corrected
    } else if (pending) {
        entries_.insert(at, Remembered(context, account, index));
    } else if (listed) {
        entries_.erase(at);
    }
}

bool PendingOrders::Follows(const LedgerContext& context, const AccountNode& account) const {
    int quoteTableCount = 0;
    // Asked afresh on each call: a quote table rebuilt at another address or with another count
    // makes Follows false.
    const ContractRecord* quoteTable = context.market->QuoteTable(&quoteTableCount);
    return size_ == account.orders.Size() && block_ == account.orders.begin() &&
           table_ == account.contracts.get() && tableCount_ == account.contractCount &&
           quoteTable_ == quoteTable && quoteTableCount_ == quoteTableCount;
}

const ContractRecord* PendingOrders::ContractOf(const AccountNode& account,
                                                const Entry& entry) const {
    const char* instrument = account.orders[entry.index].instrument;
    return StillCarries(entry.contract, instrument) ? entry.contract
                                                    : FindContract(account, instrument);
}

const ContractRecord* PendingOrders::QuotedOf(const LedgerContext& context,
                                              const AccountNode& account,
                                              const Entry& entry) const {
    const char* instrument = account.orders[entry.index].instrument;
    return StillCarries(entry.quoted, instrument) ? entry.quoted
                                                  : context.market->QuoteContract(instrument);
}
