/*
 * Looks up an account's contracts by instrument through the account's contract index and its
 * orders by order number, with the const lookup reusing the non-const one.
 */
#include "AccountNode.h"

ContractRecord* FindContract(AccountNode& account, const char* instrument) {
    const int index = account.contractIndex.Find(account.contracts.get(), instrument);
    // The index is checked against contractCount, so a stale or negative answer from the index
    // gives null, not a record past the table.
    return index >= 0 && index < account.contractCount ? &account.contracts[index] : nullptr;
}

const ContractRecord* FindContract(const AccountNode& account, const char* instrument) {
    return FindContract(const_cast<AccountNode&>(account), instrument);
}

int FindOrderIndex(const AccountNode& account, int32_t orderNumber) {
    // The walk runs from the end, so of two orders with the same number the one added last is
    // found.
    for (int i = account.orders.Size() - 1; i >= 0; --i) {
        if (account.orders[i].orderNumber == orderNumber) {
            return i;
        }
    }
    return -1;
}

OrderRecord* FindOrder(AccountNode& account, int32_t orderNumber) {
    const int index = FindOrderIndex(account, orderNumber);
    return index >= 0 ? &account.orders[index] : nullptr;
}
