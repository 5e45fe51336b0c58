#pragma once
// Index of an account's contract table by instrument identifier, without
// regard to letter case. The hash is h = 5381, h = h * 33 + the character in
// upper case, taken modulo the bucket count; a bucket chains table indices.
#include <cstdint>
#include <memory>

#include "BridgeAbi.h"

uint32_t InstrumentHash(const char* instrument);
// Byte-wise comparison with ASCII letters folded to upper case; at most n bytes.
int CompareInstrumentNoCase(const char* a, const char* b, std::size_t n);

class ContractIndex {
  public:
    // Indexes table[0..count); false (and an empty index) without memory.
    bool Build(const ContractRecord* table, int count);
    void Clear();
    // Index of the contract with that instrument, or -1 (also for an empty one).
    int Find(const ContractRecord* table, const char* instrument) const;
    int Buckets() const { return bucketCount_; }

  private:
    std::unique_ptr<int32_t[]> heads_;  // first table index of each bucket, -1 = none
    std::unique_ptr<int32_t[]> next_;   // next table index in the same bucket, -1 = end
    int bucketCount_ = 0;
};
