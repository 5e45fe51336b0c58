#pragma once
// One managed account: a sub-account (id > 0) or a main account (id 0,
// identified by its code), with its whole trading day: the contract table
// with rates and quotes, funds, orders, trades, positions, details,
// combination positions and product groups. The windows read these lists
// directly and never change them.
#include <cstdint>
#include <memory>

#include "BridgeAbi.h"
#include "model/ContractIndex.h"
#include "model/RecordList.h"

struct AccountNode {
    int32_t id = 0;     // sub-account number; 0 for a main account
    int32_t index = 0;  // position in the kernel list that owns the node
    char name[32] = {};
    char groupName[32] = {};
    char groupId[16] = {};
    char code[16] = {};      // account code of every bridge query for this account
    char mainCode[64] = {};  // a sub-account's main account
    char remark[64] = {};    // a sub-account's remark from the service

    // The contract table, sorted (see ContractTable.h); combination contracts
    // point at their legs inside the same table.
    std::unique_ptr<ContractRecord[]> contracts;
    int32_t contractCount = 0;
    FundsRecord funds = {};
    RecordList<ProductGroup> products{256};
    RecordList<OrderRecord> orders{128};
    RecordList<TradeRecord> trades{256};
    RecordList<PositionRecord> positions{16};
    RecordList<CombinedDetailRecord> spreadPositions{16};
    RecordList<PositionDetailRecord> details{256};
    ContractIndex contractIndex;  // instrument -> index into contracts, letter case ignored
};

// The contract with that instrument (letter case ignored); null for an empty
// or unknown instrument.
ContractRecord* FindContract(AccountNode& account, const char* instrument);
const ContractRecord* FindContract(const AccountNode& account, const char* instrument);
// The last stored order with that order number, or null.
OrderRecord* FindOrder(AccountNode& account, int32_t orderNumber);
// Index of the last stored order with that order number, or -1.
int FindOrderIndex(const AccountNode& account, int32_t orderNumber);
// Index of the stored trade that is this one (the same instrument, trade
// number and direction: trade numbers are the exchange's, and an exchange
// numbers both sides of a match alike), or -1. A trade without a number is
// never found.
int FindTradeIndex(const AccountNode& account, const TradeRecord& trade);
