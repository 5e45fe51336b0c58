#pragma once
// The rows of the position details pop-up (明细) of a main account's
// position: the positions its sub-accounts hold in the contract and side, with
// the cells the positions list shows. Built anew from the kernel's lists on
// every refill. Plain C++ with no window, so that the tests drive it directly.
#include <cstdint>
#include <string>
#include <vector>

#include "model/AccountNode.h"
#include "windows/OrderTable.h"

constexpr int kPositionDetailColumnCount = 11;
const wchar_t* PositionDetailColumnName(int column);  // empty outside 0..10
int PositionDetailDefaultWidth(int column);           // 0 outside 0..10

struct PositionDetailRow {
    int32_t subAccount;  // the number a click hands to the sub-account monitor
    int position;        // into the sub-account's positions
    std::wstring cells[kPositionDetailColumnCount];
};

// One row per position of the instrument and side (direction '2' long, '3'
// short) held by a sub-account of the main account, sub-accounts in the
// list's order and each one's positions in its list's order. A position
// record with no lots left (closed, kept by the kernel) is left out.
std::vector<PositionDetailRow> BuildPositionDetailRows(const RecordList<AccountNode*>& subAccounts,
                                                       const AccountNode& main,
                                                       const char* instrument, char direction,
                                                       OrderTextConverter convert);
