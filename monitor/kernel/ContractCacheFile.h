#pragma once
// The bytes of an account's contract cache file: the trade date as a 4-byte
// integer, then whole ContractRecords. No file access here, so that the rules
// hold for any bytes a damaged file may hold.
#include <cstdint>
#include <memory>
#include <string_view>

#include "BridgeAbi.h"

enum class ContractCacheRead {
    Read,
    Unreadable,  // missing, of the wrong length, another day's, or short
    NoMemory,
};

// The length of a cache of count records; 0 when count < 1.
uint64_t ContractCacheSize(int count);

// The count records of a cache file's bytes, which must be exactly
// ContractCacheSize(count) long and start with tradeDate. *wrongLength is set
// when the length is wrong (the caller deletes such a file). Every text of a
// record read ends inside its array, as the records written do, and the legs'
// references are cleared: the table is built again from the texts.
ContractCacheRead DecodeContractCache(std::string_view bytes, int count, int32_t tradeDate,
                                      std::unique_ptr<ContractRecord[]>* table, bool* wrongLength);
