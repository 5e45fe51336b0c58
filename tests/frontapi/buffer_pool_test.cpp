// The fixed-block pool: size rules, exhaustion, reuse of returned blocks and
// concurrent use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "api/BufferPool.h"

namespace frontapi {
namespace {

struct BlockSizeCase {
    size_t requested;
    bool pageAligned;
    size_t pageSize;
    size_t expected;
};

TEST(BufferPoolRules, BlockSize) {
    const BlockSizeCase cases[] = {
        {512, false, 4096, 512},   {0, false, 4096, 4088},   {100, false, 4096, 100},
        {0, true, 4096, 4088},     {0, true, 8192, 8184},    {512, true, 4096, 4088},
        {4088, true, 4096, 4088},  {4089, true, 4096, 8184}, {8184, true, 4096, 8184},
        {8185, true, 4096, 12280}, {1, true, 65536, 65528},
    };
    for (const BlockSizeCase& c : cases) {
        EXPECT_EQ(EBufferPool::EffectiveBlockSize(c.requested, c.pageAligned, c.pageSize),
                  c.expected)
            << "requested " << c.requested << " aligned " << c.pageAligned << " page "
            << c.pageSize;
    }
}

TEST(BufferPoolRules, SlotCount) {
    struct Case {
        unsigned requested;
        unsigned processors;
        unsigned expected;
    };
    const Case cases[] = {
        {0, 1, 2},   {0, 2, 3}, {0, 3, 3}, {0, 8, 8},   {0, 0, 2},
        {0, 64, 32}, {2, 8, 2}, {1, 1, 1}, {40, 4, 32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EBufferPool::EffectiveSlotCount(c.requested, c.processors), c.expected)
            << "requested " << c.requested << " processors " << c.processors;
    }
}

TEST(BufferPool, LibraryPoolParameters) {
    EBufferPool& pool = TaskBufferPool();
    EXPECT_TRUE(pool.Ready());
    EXPECT_EQ(pool.BlockSize(), 512u);
    EXPECT_EQ(pool.BlocksPerChunk(), 256u);
    EXPECT_EQ(pool.SlotCount(), 2u);
    EXPECT_GE(pool.ChunkCount(), 2u);
}

TEST(BufferPool, ZeroBlockSizeMeans4088) {
    EBufferPool pool(0, 2, 1, false);
    EXPECT_EQ(pool.BlockSize(), 4088u);
    void* block = pool.Allocate();
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5a, pool.BlockSize());
    pool.Free(block);
}

TEST(BufferPool, PageAlignedBlocksStartAfterTheirHeader) {
    EBufferPool pool(512, 3, 1, true);
    const size_t page = EBufferPool::PageSize();
    EXPECT_EQ(pool.BlockSize(), page - 8);
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % page, 8u);
        std::memset(block, i, pool.BlockSize());
        blocks.push_back(block);
    }
    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

// Every block is usable over its whole size without touching its neighbours.
TEST(BufferPool, BlocksAreDistinctAndWholeAndAligned) {
    EBufferPool pool(100, 8, 2, false);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 40; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        std::memset(block, i + 1, pool.BlockSize());
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
    EXPECT_EQ(pool.InUse(), 40u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t b = 0; b < pool.BlockSize(); ++b) {
            ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i + 1)) << "block " << i;
        }
    }
    for (unsigned char* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
    pool.Free(nullptr);
    EXPECT_EQ(pool.InUse(), 0u);
}

TEST(BufferPool, ExhaustionReturnsNullAndRecoversWhenABlockComesBack) {
    // One slot, at most two chunks of four blocks.
    EBufferPool pool(64, 4, 1, false, 2);
    ASSERT_TRUE(pool.Ready());
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        void* block = pool.Allocate();
        ASSERT_NE(block, nullptr) << i;
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.InUse(), 8u);
    EXPECT_EQ(pool.ChunkCount(), 2u);

    // The slot holds the drained second chunk; a block that comes back to the
    // first chunk (no longer in any slot) must still be found.
    void* back = blocks[1];
    pool.Free(back);
    blocks.erase(blocks.begin() + 1);
    void* again = pool.Allocate();
    EXPECT_EQ(again, back);
    EXPECT_EQ(pool.Allocate(), nullptr);
    blocks.push_back(again);

    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
    for (int i = 0; i < 8; ++i) {
        blocks[i] = pool.Allocate();
        EXPECT_NE(blocks[i], nullptr) << i;
    }
    EXPECT_EQ(pool.Allocate(), nullptr);
    for (void* block : blocks) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.ChunkCount(), 2u);
}

TEST(BufferPool, ExhaustedSlotsFallBackToEachOther) {
    // Two slots of one chunk each, no further chunk allowed.
    EBufferPool pool(64, 4, 2, false, 2);
    std::vector<void*> blocks;
    void* block;
    while ((block = pool.Allocate()) != nullptr) {
        blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), 8u);
    // Whatever slot the next request lands on, the one free block is found.
    for (int round = 0; round < 4; ++round) {
        pool.Free(blocks[round]);
        EXPECT_EQ(pool.Allocate(), blocks[round]) << round;
        EXPECT_EQ(pool.Allocate(), nullptr) << round;
    }
    for (void* b : blocks) {
        pool.Free(b);
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

TEST(BufferPool, DrainedChunkIsReusedFromTheSpareQueue) {
    EBufferPool pool(64, 4, 1, false);
    ASSERT_EQ(pool.ChunkCount(), 1u);
    std::vector<void*> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(pool.Allocate());
        ASSERT_NE(first.back(), nullptr);
    }
    // The last block of the first chunk brought a second chunk into the slot.
    EXPECT_EQ(pool.ChunkCount(), 2u);
    for (void* block : first) {
        pool.Free(block);
    }
    std::vector<void*> second;
    for (int i = 0; i < 4; ++i) {
        second.push_back(pool.Allocate());
        ASSERT_NE(second.back(), nullptr);
    }
    // The second chunk ran dry too: its replacement is the first chunk, no new one.
    EXPECT_EQ(pool.ChunkCount(), 2u);
    const std::set<void*> firstSet(first.begin(), first.end());
    for (void* block : second) {
        EXPECT_EQ(firstSet.count(block), 0u);
    }
    void* reused = pool.Allocate();
    EXPECT_EQ(firstSet.count(reused), 1u);
    EXPECT_EQ(pool.ChunkCount(), 2u);
    pool.Free(reused);
    for (void* block : second) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

// A chunk can serve its slot and wait in the spare queue at the same time;
// draining and refilling it there must not lose or duplicate blocks.
TEST(BufferPool, ChunkInSlotAndSpareQueue) {
    EBufferPool pool(64, 2, 1, false, 2);
    void* a1 = pool.Allocate();
    void* a2 = pool.Allocate();  // first chunk drained: a second one serves the slot
    void* b1 = pool.Allocate();
    void* b2 = pool.Allocate();  // second chunk drained, no third: the slot keeps it
    ASSERT_TRUE(a1 && a2 && b1 && b2);
    EXPECT_EQ(pool.Allocate(), nullptr);
    pool.Free(a1);                   // spare queue: first
    pool.Free(b1);                   // spare queue: first, second (also the slot's chunk)
    EXPECT_EQ(pool.Allocate(), b1);  // drains the second chunk again; the first serves
    pool.Free(b1);                   // the second chunk comes back while still queued
    EXPECT_EQ(pool.Allocate(), a1);
    EXPECT_EQ(pool.Allocate(), b1);
    EXPECT_EQ(pool.Allocate(), nullptr);
    for (void* block : {a1, a2, b1, b2}) {
        pool.Free(block);
    }
    EXPECT_EQ(pool.InUse(), 0u);
    std::set<void*> all;
    void* block;
    while ((block = pool.Allocate()) != nullptr) {
        all.insert(block);
    }
    EXPECT_EQ(all, (std::set<void*>{a1, a2, b1, b2}));
    for (void* b : all) {
        pool.Free(b);
    }
}

std::string reportedText;

TEST(BufferPool, MissingInitialChunksAreReported) {
    reportedText.clear();
    NoMemoryReporter previous = SetNoMemoryReporter([](const char* text) { reportedText += text; });
    EBufferPool pool(64, 4, 2, false, 1);
    SetNoMemoryReporter(previous);
    EXPECT_FALSE(pool.Ready());
    EXPECT_EQ(reportedText, "Not Enough Memory ( EBP 1 ).  ");
    // The chunk that could be had still serves.
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(pool.Allocate());
        EXPECT_NE(blocks.back(), nullptr);
    }
    EXPECT_EQ(pool.Allocate(), nullptr);
    for (void* block : blocks) {
        pool.Free(block);
    }
}

// Threads allocate, fill, check and free blocks at the same time; under the
// sanitizers this also checks the locking. With a chunk limit some requests
// fail, which must not disturb the blocks that were handed out.
void Hammer(EBufferPool& pool, int threads, int rounds, size_t hold) {
    std::vector<std::thread> workers;
    std::vector<int> failures(threads, 0);
    std::vector<int> corrupt(threads, 0);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            std::vector<unsigned char*> held;
            const unsigned char mark = static_cast<unsigned char>(t + 1);
            for (int r = 0; r < rounds; ++r) {
                auto* block = static_cast<unsigned char*>(pool.Allocate());
                if (block == nullptr) {
                    ++failures[t];
                } else {
                    std::memset(block, mark, pool.BlockSize());
                    held.push_back(block);
                }
                if (held.size() > hold || (block == nullptr && !held.empty())) {
                    unsigned char* back = held[r % held.size()];
                    for (size_t b = 0; b < pool.BlockSize(); ++b) {
                        corrupt[t] += back[b] != mark ? 1 : 0;
                    }
                    held.erase(held.begin() + static_cast<long>(r % held.size()));
                    pool.Free(back);
                }
            }
            for (unsigned char* block : held) {
                pool.Free(block);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (int t = 0; t < threads; ++t) {
        EXPECT_EQ(corrupt[t], 0) << "thread " << t;
    }
    EXPECT_EQ(pool.InUse(), 0u);
}

TEST(BufferPoolConcurrency, ManyThreadsUnlimited) {
    EBufferPool pool(512, 16, 2, false);
    Hammer(pool, 8, 20000, 40);
    // Blocks come back to their chunks: the chunks are reused, not multiplied.
    EXPECT_LE(pool.ChunkCount(), 8u * 41u / 16u + 16u);
}

TEST(BufferPoolConcurrency, ManyThreadsWithChunkLimit) {
    EBufferPool pool(64, 8, 3, false, 4);
    Hammer(pool, 8, 20000, 6);
    // How many chunks the threads needed depends on how they were scheduled.
    EXPECT_GE(pool.ChunkCount(), 3u);
    EXPECT_LE(pool.ChunkCount(), 4u);
    // Once everything is back the whole pool is available again.
    std::vector<void*> blocks;
    void* block;
    while ((block = pool.Allocate()) != nullptr) {
        blocks.push_back(block);
    }
    EXPECT_EQ(blocks.size(), 32u);
    EXPECT_EQ(pool.ChunkCount(), 4u);
    for (void* b : blocks) {
        pool.Free(b);
    }
}

}  // namespace
}  // namespace frontapi
