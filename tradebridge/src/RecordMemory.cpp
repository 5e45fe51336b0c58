/*
 * Allocates zeroed blocks and registers each live one in a process-wide set under a mutex.
 * FreeRecord therefore frees only addresses that AllocRecord returned and that are not yet freed.
 * RecordStats reads the counters and the live count under the same lock.
 */
#include "RecordMemory.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace tradebridge {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_set<void*> live;
    int64_t allocations = 0;
    int64_t frees = 0;
};

Registry& TheRegistry() {
    // Never deleted, so no destructor runs at exit.
    static Registry* registry = new Registry;  // outlives every late free at exit
    return *registry;
}

}  // namespace

void* AllocRecord(size_t size) {
    // A size of 0 still gets one byte, so each live record has its own non-null address.
    void* block = std::calloc(1, size != 0 ? size : 1);
    if (block == nullptr) {
        return nullptr;
    }
    Registry& registry = TheRegistry();
    try {
        std::lock_guard<std::mutex> lock(registry.mutex);
        registry.live.insert(block);
        ++registry.allocations;
    } catch (...) {  // the set could not grow
        std::free(block);
        return nullptr;
    }
    return block;
}

bool FreeRecord(void* record) {
    if (record == nullptr) {
        return true;
    }
    Registry& registry = TheRegistry();
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        if (registry.live.erase(record) == 0) {
            return false;
        }
        ++registry.frees;
    }
    std::free(record);
    return true;
}

BridgeAllocStats RecordStats() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    BridgeAllocStats stats;
    stats.allocations = registry.allocations;
    stats.frees = registry.frees;
    stats.live = static_cast<int64_t>(registry.live.size());
    return stats;
}

}  // namespace tradebridge
