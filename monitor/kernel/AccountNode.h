#pragma once
// One managed account: a sub-account (id > 0) or a main account (id 0,
// identified by its code). Holds what the kernel's account operations and
// the clock timer use so far; the trading lists grow with the load chain.
#include <cstdint>

#include "BridgeAbi.h"
#include "RecordList.h"

struct AccountNode {
    int32_t id = 0;     // sub-account number; 0 for a main account
    int32_t index = 0;  // position in the kernel list that owns the node
    char name[32] = {};
    char groupName[32] = {};
    char groupId[16] = {};
    char code[16] = {};      // account code of every bridge query for this account
    char mainCode[64] = {};  // a sub-account's main account
    RecordList<PositionRecord> positions{16};
};
