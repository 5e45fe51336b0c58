#include "api/BufferPool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <thread>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace frontapi {

// A block starts with one 8-byte word: while the block is free it links the
// chunk's free list, while it is handed out it names the owning chunk.
union alignas(8) EBufferPool::BlockHeader {
    Chunk* owner;
    BlockHeader* nextFree;
    unsigned char raw[8];
};

struct EBufferPool::Chunk {
    std::mutex lock;
    BlockHeader* freeHead = nullptr;
    // Changed only under `lock`; read without it when choosing a spare chunk.
    std::atomic<unsigned> freeCount{0};
    Chunk* nextInList = nullptr;  // all chunks, guarded by chunkListLock_
    Chunk* nextSpare = nullptr;   // spare queue, guarded by spareLock_
    bool inSpare = false;         // guarded by spareLock_
};

namespace {

size_t RoundUp(size_t value, size_t unit) {
    return (value + unit - 1) / unit * unit;
}

constexpr char kNoMemoryText[] = "Not Enough Memory ( EBP 1 ).  ";

void ShowNoMemory(const char* text) {
#ifdef _WIN32
    // Windows: the user sees the failure and the process is asked to end.
    MessageBoxA(nullptr, text, "Fatal Error", MB_OK | MB_ICONERROR | MB_TOPMOST);
    PostQuitMessage(0);
#else
    std::fputs(text, stderr);
    std::fflush(stderr);
#endif
}

std::atomic<NoMemoryReporter> noMemoryReporter{ShowNoMemory};

void ReportNoMemory() {
    noMemoryReporter.load()(kNoMemoryText);
}

}  // namespace

NoMemoryReporter SetNoMemoryReporter(NoMemoryReporter reporter) {
    return noMemoryReporter.exchange(reporter ? reporter : ShowNoMemory);
}

size_t EBufferPool::PageSize() {
#ifdef _WIN32
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize ? info.dwPageSize : 4096;
#else
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : 4096;
#endif
}

size_t EBufferPool::EffectiveBlockSize(size_t requested, bool pageAligned, size_t pageSize) {
    if (pageAligned) {
        // Block plus header fill whole pages.
        return ((requested + 7 + pageSize) / pageSize) * pageSize - kBlockHeaderSize;
    }
    return requested == 0 ? 4088 : requested;
}

unsigned EBufferPool::EffectiveSlotCount(unsigned requested, unsigned processors) {
    unsigned count = requested;
    if (count == 0) {
        count = processors == 0 ? 1 : processors;
        if (count == 1 || count == 2) {
            ++count;
        }
    }
    return std::min(count, kMaxSlots);
}

EBufferPool::EBufferPool(size_t blockSize, unsigned blocksPerChunk, unsigned slots,
                         bool pageAligned, size_t maxChunks)
    : pageSize_(PageSize()), maxChunks_(maxChunks) {
    static_assert(sizeof(BlockHeader) == kBlockHeaderSize, "block header is one 8-byte word");
    blockSize_ = EffectiveBlockSize(blockSize, pageAligned, pageSize_);
    blockStride_ = RoundUp(blockSize_ + kBlockHeaderSize, 8);
    blocksPerChunk_ = std::max(blocksPerChunk, 1u);
    slotCount_ = EffectiveSlotCount(slots, std::thread::hardware_concurrency());
    chunkHeaderSize_ = pageAligned ? pageSize_ : RoundUp(sizeof(Chunk), 8);
    chunkBytes_ = RoundUp(chunkHeaderSize_ + blocksPerChunk_ * blockStride_, pageSize_);

    ready_ = true;
    for (unsigned s = 0; s < slotCount_; ++s) {
        Chunk* chunk = NewChunk();
        if (chunk == nullptr) {
            ready_ = false;
            break;
        }
        slots_[s].store(chunk, std::memory_order_release);
    }
    if (!ready_) {
        ReportNoMemory();
    }
}

EBufferPool::~EBufferPool() {
    Chunk* chunk = chunkList_;
    while (chunk != nullptr) {
        Chunk* next = chunk->nextInList;
        chunk->~Chunk();
        ::operator delete(static_cast<void*>(chunk), std::align_val_t(pageSize_));
        chunk = next;
    }
}

size_t EBufferPool::ChunkCount() const {
    std::lock_guard<std::mutex> hold(chunkListLock_);
    return chunkCount_;
}

EBufferPool::Chunk* EBufferPool::NewChunk() {
    std::lock_guard<std::mutex> hold(chunkListLock_);
    if (maxChunks_ != 0 && chunkCount_ >= maxChunks_) {
        return nullptr;
    }
    void* memory = ::operator new(chunkBytes_, std::align_val_t(pageSize_), std::nothrow);
    if (memory == nullptr) {
        return nullptr;
    }
    Chunk* chunk = new (memory) Chunk;
    unsigned char* first = static_cast<unsigned char*>(memory) + chunkHeaderSize_;
    // Thread the blocks in address order so that a fresh chunk hands out its
    // first block first.
    BlockHeader* next = nullptr;
    for (unsigned i = blocksPerChunk_; i-- > 0;) {
        BlockHeader* block = new (first + i * blockStride_) BlockHeader;
        block->nextFree = next;
        next = block;
    }
    chunk->freeHead = next;
    chunk->freeCount.store(blocksPerChunk_, std::memory_order_relaxed);
    chunk->nextInList = chunkList_;
    chunkList_ = chunk;
    ++chunkCount_;
    return chunk;
}

void EBufferPool::PushSpare(Chunk* chunk) {
    std::lock_guard<std::mutex> hold(spareLock_);
    // A chunk that serves a slot can also sit in the queue; it must never be
    // linked twice.
    if (chunk->inSpare) {
        return;
    }
    chunk->inSpare = true;
    chunk->nextSpare = nullptr;
    if (spareTail_ != nullptr) {
        spareTail_->nextSpare = chunk;
    } else {
        spareHead_ = chunk;
    }
    spareTail_ = chunk;
}

EBufferPool::Chunk* EBufferPool::TakeReplacement() {
    {
        std::lock_guard<std::mutex> hold(spareLock_);
        while (spareHead_ != nullptr) {
            Chunk* chunk = spareHead_;
            spareHead_ = chunk->nextSpare;
            if (spareHead_ == nullptr) {
                spareTail_ = nullptr;
            }
            chunk->inSpare = false;
            chunk->nextSpare = nullptr;
            // A queued chunk may have been drained meanwhile through a slot;
            // it comes back to the queue with its next returned block.
            if (chunk->freeCount.load(std::memory_order_relaxed) > 0) {
                return chunk;
            }
        }
    }
    return NewChunk();
}

bool EBufferPool::Refill(unsigned slot, Chunk* expected) {
    Chunk* replacement = TakeReplacement();
    if (replacement == nullptr) {
        return false;
    }
    if (!slots_[slot].compare_exchange_strong(expected, replacement, std::memory_order_acq_rel)) {
        // Another thread replaced the slot's chunk first: keep ours reachable.
        PushSpare(replacement);
    }
    return true;
}

void* EBufferPool::Allocate() {
    unsigned slot = roundRobin_.fetch_add(1, std::memory_order_relaxed) % slotCount_;
    unsigned moves = 0;
    bool refillTried = false;
    while (moves <= slotCount_) {
        Chunk* chunk = slots_[slot].load(std::memory_order_acquire);
        if (chunk != nullptr) {
            std::unique_lock<std::mutex> hold(chunk->lock);
            BlockHeader* block = chunk->freeHead;
            if (block != nullptr) {
                chunk->freeHead = block->nextFree;
                chunk->freeCount.fetch_sub(1, std::memory_order_relaxed);
                if (chunk->freeHead == nullptr) {
                    // Ran dry: give the slot a spare or a new chunk; without
                    // one the slot keeps the empty chunk.
                    Refill(slot, chunk);
                }
                hold.unlock();
                block->owner = chunk;
                inUse_.fetch_add(1, std::memory_order_relaxed);
                return reinterpret_cast<unsigned char*>(block) + kBlockHeaderSize;
            }
            // The slot kept an empty chunk earlier; blocks may since have come
            // back to spare chunks, which the slot would otherwise never see.
            if (!refillTried) {
                refillTried = true;
                if (Refill(slot, chunk)) {
                    continue;
                }
            }
        } else if (!refillTried) {
            refillTried = true;
            if (Refill(slot, nullptr)) {
                continue;
            }
        }
        slot = (slot + 1) % slotCount_;
        ++moves;
        refillTried = false;
    }
    return nullptr;
}

void EBufferPool::Free(void* memory) {
    if (memory == nullptr) {
        return;
    }
    BlockHeader* block =
        reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(memory) - kBlockHeaderSize);
    Chunk* chunk = block->owner;
    inUse_.fetch_sub(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> hold(chunk->lock);
    block->nextFree = chunk->freeHead;
    chunk->freeHead = block;
    if (chunk->freeCount.fetch_add(1, std::memory_order_relaxed) == 0) {
        PushSpare(chunk);
    }
}

EBufferPool& TaskBufferPool() {
    static EBufferPool pool(512, 256, 2, false);
    return pool;
}

namespace {
// Build the pool when the library loads, not on the first request.
[[maybe_unused]] EBufferPool& g_loadTimePool = TaskBufferPool();
}  // namespace

}  // namespace frontapi
