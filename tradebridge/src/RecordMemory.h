// Memory of the records handed to the kernel: every record comes from
// AllocRecord and goes back through FreeRecord (TraderDllFree). Live blocks
// are registered, so that a foreign pointer or a second free is refused
// without touching memory that is not ours.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BridgeAbi.h"

namespace tradebridge {

// A zeroed block of size bytes (at least 1), or null when memory ran out.
void* AllocRecord(size_t size);

// Returns a block from AllocRecord; null is ignored (true). False, with
// nothing done, for a pointer that is not a live record.
bool FreeRecord(void* record);

// Counters since the process started.
BridgeAllocStats RecordStats();

// A typed zeroed record.
template <typename T>
T* NewRecord() {
    return static_cast<T*>(AllocRecord(sizeof(T)));
}

}  // namespace tradebridge
