/*
 * Checks and decodes the bytes of a contract cache. The length must equal the date plus count
 * records exactly, and the leading date must equal the trade date. The records are then copied raw
 * into a new array. Each text is forced to end inside its array and the legs' slots are zeroed
 * before the table is handed over.
 */
#include "kernel/ContractCacheFile.h"

#include <cstring>
#include <new>

namespace {

template <std::size_t N>
void Terminate(char (&text)[N]) {
    // Writing NUL into the last byte bounds the string; a text that already ended earlier is
    // unchanged.
    text[N - 1] = '\0';
}

// What the load writes always ends in a NUL; a damaged file may not, and the
// kernel and the windows read these as C strings.
void TerminateTexts(ContractRecord& c) {
    Terminate(c.exchange);
    Terminate(c.instrument);
    Terminate(c.exchangeInstrument);
    Terminate(c.productName);
    Terminate(c.productId);
    Terminate(c.leg1);
    Terminate(c.leg2);
    for (int h = 0; h < 3; ++h) {
        Terminate(c.contractMargins[h].instrument);
        Terminate(c.accountMargins[h].instrument);
    }
    Terminate(c.commission.instrument);
    Terminate(c.quote.instrument);
}

}  // namespace

uint64_t ContractCacheSize(int count) {
    if (count < 1) {
        return 0;
    }
    // The product is taken in 64 bits: count 3 gives 4 + 3 × sizeof(ContractRecord) with no int
    // overflow.
    return sizeof(int32_t) + sizeof(ContractRecord) * static_cast<uint64_t>(count);
}

ContractCacheRead DecodeContractCache(std::string_view bytes, int count, int32_t tradeDate,
                                      std::unique_ptr<ContractRecord[]>* table, bool* wrongLength) {
    *wrongLength = false;
    if (count < 1) {
        return ContractCacheRead::Unreadable;
    }
    if (bytes.size() != ContractCacheSize(count)) {
        *wrongLength = true;
        return ContractCacheRead::Unreadable;
    }
    int32_t date = 0;
    std::memcpy(&date, bytes.data(), sizeof date);
    // Another day's file is Unreadable but not of the wrong length, so it is left on disk.
    if (date != tradeDate) {
        return ContractCacheRead::Unreadable;
    }
    std::unique_ptr<ContractRecord[]> records(new (std::nothrow)
                                                  ContractRecord[static_cast<std::size_t>(count)]);
    if (records == nullptr) {
        return ContractCacheRead::NoMemory;
    }
    // The records start 4 bytes in, so they are copied rather than read in place.
    std::memcpy(static_cast<void*>(records.get()), bytes.data() + sizeof date,
                sizeof(ContractRecord) * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        TerminateTexts(records[i]);
        records[i].leg1Contract.slot = 0;
        records[i].leg2Contract.slot = 0;
    }
    *table = std::move(records);
    return ContractCacheRead::Read;
}
