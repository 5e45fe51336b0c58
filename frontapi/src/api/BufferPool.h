// Fixed-block allocator for the local task queue: chunks of equal blocks,
// handed out round-robin from a few allocation slots so that concurrent
// callers rarely meet on the same lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

namespace frontapi {

// Reports a pool that cannot get its first chunks. The default shows the text
// to the user (a message box on Windows, standard error elsewhere); tests put
// their own in. Returns the previous reporter; null restores the default.
using NoMemoryReporter = void (*)(const char* text);
NoMemoryReporter SetNoMemoryReporter(NoMemoryReporter reporter);

class EBufferPool {
  public:
    static constexpr size_t kBlockHeaderSize = 8;
    static constexpr unsigned kMaxSlots = 32;

    // blockSize 0 means 4088 (page size - 8 with page alignment); slots 0 means
    // one per processor (plus one on one- or two-processor machines).
    // maxChunks limits the number of chunks (0: no limit); meant for tests.
    EBufferPool(size_t blockSize, unsigned blocksPerChunk, unsigned slots, bool pageAligned,
                size_t maxChunks = 0);
    ~EBufferPool();

    EBufferPool(const EBufferPool&) = delete;
    EBufferPool& operator=(const EBufferPool&) = delete;

    // Returns blockSize() usable bytes, or null when no block can be had.
    void* Allocate();
    // Gives a block of this pool back; null is ignored.
    void Free(void* block);

    size_t BlockSize() const { return blockSize_; }
    unsigned BlocksPerChunk() const { return blocksPerChunk_; }
    unsigned SlotCount() const { return slotCount_; }
    size_t InUse() const { return inUse_.load(std::memory_order_relaxed); }
    size_t ChunkCount() const;
    // False when the initial chunks (one per slot) could not be had.
    bool Ready() const { return ready_; }

    // The rules above, exposed for the callers that size things from them.
    static size_t EffectiveBlockSize(size_t requested, bool pageAligned, size_t pageSize);
    static unsigned EffectiveSlotCount(unsigned requested, unsigned processors);
    static size_t PageSize();

  private:
    struct Chunk;
    union BlockHeader;

    Chunk* NewChunk();
    Chunk* TakeReplacement();  // spare queue first, then a new chunk; may return null
    // Installs a replacement for `expected` in the slot; false when none could be had.
    bool Refill(unsigned slot, Chunk* expected);
    void PushSpare(Chunk* chunk);

    size_t blockSize_;
    size_t blockStride_;
    unsigned blocksPerChunk_;
    unsigned slotCount_;
    size_t pageSize_;
    size_t chunkHeaderSize_;
    size_t chunkBytes_;
    size_t maxChunks_;
    bool ready_ = false;

    std::atomic<Chunk*> slots_[kMaxSlots] = {};
    std::atomic<unsigned> roundRobin_{0};
    std::atomic<size_t> inUse_{0};

    std::mutex spareLock_;
    Chunk* spareHead_ = nullptr;
    Chunk* spareTail_ = nullptr;

    mutable std::mutex chunkListLock_;
    Chunk* chunkList_ = nullptr;
    size_t chunkCount_ = 0;
};

// The library's pool for local tasks: 512-byte blocks, 256 per chunk, two
// slots, no page alignment. Built on first use and kept until unload.
EBufferPool& TaskBufferPool();

}  // namespace frontapi
