#pragma once
// An account's contract table: the record built from the bridge's contract
// event, the order of the table, its product groups, the legs of the
// combinations and the index by instrument.
#include <memory>

#include "BridgeAbi.h"
#include "model/AccountNode.h"

// The kernel's contract record for a contract event: texts, class codes, the
// four integer attributes, tick and price decimals, the legs' names of a
// combination and the account and contract margin rates per hedge.
void BuildContractRecord(const ContractEvent& event, ContractRecord* out);

// Sort rank of an exchange identifier; -1 when unknown (GetExchangeByCode).
using ExchangeRankFn = int (*)(const char* exchange);

// Combinations after every other class; other classes by class code; then
// known exchanges by rank before unknown ones; then instrument (byte-wise).
bool ContractBefore(const ContractRecord& a, int rankA, const ContractRecord& b, int rankB);

// Makes table[0..count) the account's contract table: sorted, product groups
// rebuilt, combination legs resolved and the index rebuilt. False without
// memory (the account then keeps an empty table).
bool InstallContractTable(AccountNode& account, std::unique_ptr<ContractRecord[]> table, int count,
                          ExchangeRankFn rank);
