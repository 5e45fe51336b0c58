#pragma once
// The contract cache file of one account, "%s%s\\Contract%c%s.dat": the trade
// date as a 4-byte integer, then every ContractRecord in the order received.
// The load writes it record by record and reads the table back from it through
// the same open file (one open and close per account: each costs a round trip
// to the Wine server).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "BridgeAbi.h"
#include "kernel/ContractCacheFile.h"

// userDirectory ends with a backslash; kind is the account kind character.
std::string ContractCachePath(const std::string& userDirectory, char kind, const char* key);

class ContractCacheWriter {
  public:
    ContractCacheWriter() = default;
    ContractCacheWriter(const ContractCacheWriter&) = delete;
    ContractCacheWriter& operator=(const ContractCacheWriter&) = delete;
    ~ContractCacheWriter() { Close(); }

    // Creates the file (replacing an old one) and writes the trade date.
    bool Begin(const std::string& path, int32_t tradeDate);
    bool Append(const ContractRecord& contract);
    // The count records back from the file (checked as ReadContractCache
    // does, a file of the wrong length deleted), then closes it.
    ContractCacheRead Finish(int count, int32_t tradeDate,
                             std::unique_ptr<ContractRecord[]>* table);
    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Closes the file; false when what was written did not reach it.
    bool Close();
    // Closes and deletes the file.
    void Discard();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

// The count records of the file; the file must be exactly 4 + count records
// long and carry tradeDate. A file of the wrong length is deleted.
ContractCacheRead ReadContractCache(const std::string& path, int count, int32_t tradeDate,
                                    std::unique_ptr<ContractRecord[]>* table);
