#pragma once
// A main account's rows stand for its sub-accounts' records: cancelling a main
// account's order cancels the sub-account orders it copies, and force-closing
// a main account's position closes the matching positions of its
// sub-accounts. This file finds those records, and plans the orders of a
// force close (at the limit price, so that they fill at once). Plain C++ with
// no window, so that the tests drive it directly.
#include <vector>

#include "model/AccountNode.h"

// A main account stands for the sub-accounts whose main-account code is its
// code (main accounts all have number 0, so the number cannot tell them
// apart).
bool BelongsToMain(const AccountNode& sub, const AccountNode& main);

struct OrderCopy {
    AccountNode* account;
    int index;  // into the sub-account's orders
};
// The sub-account orders a main account's order copies: in each sub-account
// of the main account (in the list's order), the first order with the same
// instrument and the same exchange order identifier. An order without an
// identifier (empty or blanks only) has no copies.
std::vector<OrderCopy> CopiesOfMainOrder(const RecordList<AccountNode*>& subAccounts,
                                         const AccountNode& main, const OrderRecord& order);

// One order of a force close: it closes position `position` of `account`.
struct ForceCloseOrder {
    AccountNode* account;
    int position;              // into the account's positions
    char direction;            // '1' sells a long position, '0' buys a short one back
    char offset;               // '3' for today's position, else '1'
    const wchar_t* priceWord;  // "跌停价" or "涨停价"
    int volume;                // the available lots
    char hedge;
};
struct ForceClosePlan {
    std::vector<ForceCloseOrder> orders;
    int frozen = 0;  // positions with nothing available: the user is told
};
// The orders that force-close the account's positions at these indices, in
// this order. A sub-account closes its own positions; a main account closes,
// in each of its sub-accounts, the last position of the same instrument,
// side, date and hedge flag. A position whose lots are all held by closing
// orders places nothing and counts as frozen; a sub-account's closed record
// (no lots) is neither.
ForceClosePlan PlanForceClose(AccountNode& account, const std::vector<int>& positions,
                              const RecordList<AccountNode*>& subAccounts);
