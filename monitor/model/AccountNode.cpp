/*
 * Lookups into one account's contract table, orders and trades. Contracts go through the
 * case-insensitive hash index. Orders and trades are scanned from the end, so the most recently
 * stored match wins.
 */
#include "model/AccountNode.h"

#include <cstring>

ContractRecord* FindContract(AccountNode& account, const char* instrument) {
    const int index = account.contractIndex.Find(account.contracts.get(), instrument);
    // Any index outside [0, contractCount) reads as not found.
    return index >= 0 && index < account.contractCount ? &account.contracts[index] : nullptr;
}

const ContractRecord* FindContract(const AccountNode& account, const char* instrument) {
    return FindContract(const_cast<AccountNode&>(account), instrument);
}

int FindOrderIndex(const AccountNode& account, int32_t orderNumber) {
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

int FindTradeIndex(const AccountNode& account, const TradeRecord& trade) {
    // Two trades without ids, with the same instrument and direction, would compare equal below,
    // so an empty id is never searched.
    if (trade.tradeId[0] == '\0') {
        return -1;
    }
    for (int i = account.trades.Size() - 1; i >= 0; --i) {
        const TradeRecord& held = account.trades[i];
        if (held.direction == trade.direction &&
            std::strncmp(held.tradeId, trade.tradeId, sizeof held.tradeId) == 0 &&
            std::strncmp(held.instrument, trade.instrument, sizeof held.instrument) == 0) {
            return i;
        }
    }
    return -1;
}
