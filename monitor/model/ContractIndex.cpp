/*
 * A case-insensitive hash index kept beside the contract table rather than inside it. heads_ holds
 * one chain start per bucket and next_ links table positions, so Find must be given the same table
 * that Build indexed. Because the chains hold positions, the index has to be rebuilt whenever the
 * table is replaced or reordered.
 */
#include "model/ContractIndex.h"

#include <new>

namespace {

constexpr std::size_t kInstrumentSize = sizeof(ContractRecord{}.instrument);

unsigned char Upper(unsigned char c) {
    // Only ASCII a to z fold; every other byte, including GBK bytes, passes unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

uint32_t InstrumentHash(const char* instrument) {
    uint32_t h = 5381;
    // Stops at the field size even without a terminator. Example: "ag" gives 5381*33+'A' = 177638,
    // then 177638*33+'G' = 5862125.
    for (std::size_t i = 0; i < kInstrumentSize && instrument[i] != '\0'; ++i) {
        h = h * 33 + Upper(static_cast<unsigned char>(instrument[i]));
    }
    return h;
}

int CompareInstrumentNoCase(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = Upper(static_cast<unsigned char>(a[i]));
        const unsigned char cb = Upper(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        // Both bytes are equal and are terminators here, so the bytes after them are never
        // compared.
        if (ca == '\0') {
            return 0;
        }
    }
    return 0;
}

bool ContractIndex::Build(const ContractRecord* table, int count) {
    Clear();
    if (count <= 0) {
        return true;
    }
    // About two buckets per contract keeps the chains short; odd counts spread
    // the multiplicative hash better.
    const int buckets = count * 2 + 1;
    heads_.reset(new (std::nothrow) int32_t[static_cast<std::size_t>(buckets)]);
    next_.reset(new (std::nothrow) int32_t[static_cast<std::size_t>(count)]);
    // Both arrays are released on failure, so bucketCount_ stays 0 and Find returns -1.
    if (heads_ == nullptr || next_ == nullptr) {
        Clear();
        return false;
    }
    bucketCount_ = buckets;
    for (int b = 0; b < buckets; ++b) {
        heads_[b] = -1;
    }
    // Walk backwards so that each chain lists lower indices first: of two
    // spellings of one instrument the earlier contract is found.
    for (int i = count - 1; i >= 0; --i) {
        const uint32_t bucket =
            InstrumentHash(table[i].instrument) % static_cast<uint32_t>(buckets);
        // Each index is pushed onto the head of its chain; for example, indices 2 and 5 in one
        // bucket are pushed as 5 then 2, giving the chain 2 -> 5.
        next_[i] = heads_[bucket];
        heads_[bucket] = i;
    }
    return true;
}

void ContractIndex::Clear() {
    heads_.reset();
    next_.reset();
    bucketCount_ = 0;
}

int ContractIndex::Find(const ContractRecord* table, const char* instrument) const {
    // bucketCount_ 0 covers both an index that was never built and one whose Build failed, so
    // heads_ is not read while empty.
    if (instrument == nullptr || instrument[0] == '\0' || bucketCount_ == 0 || table == nullptr) {
        return -1;
    }
    const uint32_t bucket = InstrumentHash(instrument) % static_cast<uint32_t>(bucketCount_);
    for (int i = heads_[bucket]; i >= 0; i = next_[i]) {
        // The full name comparison, not the hash, settles collisions within a bucket.
        if (CompareInstrumentNoCase(table[i].instrument, instrument, kInstrumentSize) == 0) {
            return i;
        }
    }
    return -1;
}
