/*
 * Exercises the memory manager through its two kinds of block: small requests come from buckets of
 * fixed sizes, larger ones are headed blocks that are counted and remembered by address. The tests
 * follow a block through allocation, growth and release, and compare the shared counters before
 * and after to show that nothing is lost. They also cover aligned and foreign blocks, refused
 * frees, failed growth and use from several threads. The counters are static and may already be
 * non-zero, so tests compare differences instead of absolute values.
 */
#include "core/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A snapshot of the manager's four counters. Taken before and after a piece of work, two equal
// snapshots mean that the headed blocks made in between were released again.
struct Counters {
    int64_t total, inUse, count, size;
    static Counters Now()
    {
        return {MemoryManager::m_Total, MemoryManager::m_InUse, MemoryManager::m_StandardCount,
                MemoryManager::m_StandardSize};
    }
    // Compares the four members, so a drift in a single counter is enough to fail.
    bool operator==(const Counters&) const = default;
};

bool AllBytes(const void* p, size_t n, unsigned char value)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != value)
            return false;
    return true;
}

} // namespace

TEST(MemoryManager, ZeroBytes)
{
    // The two entry points differ for zero bytes: Alloc returns null, while _Alloc gives a real
    // block from the smallest bucket, which must be freed.
    EXPECT_EQ(MemoryManager::Alloc(0, __FILE__, __LINE__, false), nullptr);
    void* p = MemoryManager::_Alloc(0, __FILE__, __LINE__, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(MemoryManager::GetSize(p), 8);
    EXPECT_FALSE(MemoryManager::IsAllocated(p));
    MemoryManager::Free(p);
    MemoryManager::Free(nullptr);
    EXPECT_EQ(MemoryManager::ReAlloc(nullptr, 0, __FILE__, __LINE__, false), nullptr);
}

TEST(MemoryManager, SmallRequestsUseBucketsLargerOnesHeadedBlocks)
{
    struct Case {
        // Bucket sizes are powers of two from 8 to 256 and a request is rounded up, so 33 bytes
        // take a 64-byte block. At 257 the headed blocks begin.
        size_t n;
        int blockSize;  // 0: headed
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {10, 16}, {33, 64}, {200, 256}, {256, 256}, {257, 0}, {5000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Counters before = Counters::Now();
        void* p = KZ_ALLOC(c.n, true);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllBytes(p, c.n, 0));
        // Dirties the block, so that a later zeroed request which gets it back from the free list
        // passes only if it is really cleared.
        memset(p, 0xAB, c.n);
        if (c.blockSize) {
            EXPECT_EQ((uintptr_t)p % c.blockSize, 0u) << "bucket blocks are aligned on their size";
            EXPECT_FALSE(MemoryManager::IsAllocated(p));
            EXPECT_EQ(MemoryManager::GetSize(p), c.blockSize);
            // Bucket blocks leave the counters alone; headed blocks add the requested size to
            // three of them and one to the block count.
            EXPECT_EQ(Counters::Now(), before);
        } else {
            EXPECT_TRUE(MemoryManager::IsAllocated(p));
            EXPECT_EQ(MemoryManager::GetSize(p), (int)c.n);
            Counters after = Counters::Now();
            EXPECT_EQ(after.total, before.total + (int64_t)c.n);
            EXPECT_EQ(after.inUse, before.inUse + (int64_t)c.n);
            EXPECT_EQ(after.size, before.size + (int64_t)c.n);
            EXPECT_EQ(after.count, before.count + 1);
        }
        MemoryManager::Free(p);
        EXPECT_EQ(Counters::Now(), before);
    }
}

TEST(MemoryManager, FreshChunkHandsOutBlocksFromTheTopDown)
{
    // Allocate until the free list runs dry and a new chunk is made: its 16383 blocks come out
    // 8 bytes apart, each lower than the one before.
    std::vector<char*> blocks{static_cast<char*>(KZ_ALLOC(8, false))};
    // Counts the latest steps of exactly -8. A step of another size, as when old free blocks are
    // used up, sets it back to 0. A chunk of 16383 blocks has 16382 such steps, and the bound of
    // 2000000 ends the loop if they never come.
    int run = 0;
    while (run < 16382 && blocks.size() < 2000000) {
        blocks.push_back(static_cast<char*>(KZ_ALLOC(8, false)));
        run = blocks.back() == blocks[blocks.size() - 2] - 8 ? run + 1 : 0;
    }
    EXPECT_EQ(run, 16382);
    for (char* p : blocks)
        MemoryManager::Free(p);
    // The block freed last is the next one handed out.
    void* again = KZ_ALLOC(5, false);
    // The blocks were freed in order, so the last entry is on top of the free list. 5 bytes round
    // up to the same 8-byte bucket.
    EXPECT_EQ(again, blocks.back());
    MemoryManager::Free(again);
}

TEST(MemoryManager, ReAllocNeverShrinksAndZeroFillsGrowth)
{
    char* p = static_cast<char*>(KZ_ALLOC(10, false));
    memcpy(p, "abcdefghij", 10);
    EXPECT_EQ(KZ_REALLOC(p, 16), p) << "a 10-byte request lives in a 16-byte block";
    EXPECT_EQ(KZ_REALLOC(p, 0), p) << "never released here";
    EXPECT_EQ(memcmp(p, "abcdefghij", 10), 0);

    char* q = static_cast<char*>(KZ_REALLOC(p, 100));
    ASSERT_NE(q, p);
    EXPECT_EQ(memcmp(q, "abcdefghij", 10), 0);
    // Zero filling starts at the old block size, 16, not at the 10 bytes first asked for: bytes 10
    // to 15 belonged to the old block and hold whatever was there. 16 + 84 = 100.
    EXPECT_TRUE(AllBytes(q + 16, 84, 0));

    Counters before = Counters::Now();
    char* r = static_cast<char*>(KZ_REALLOC(q, 1000));
    EXPECT_EQ(memcmp(r, "abcdefghij", 10), 0);
    // The 100-byte request lived in a 128-byte block, so the cleared part is 1000 - 128 = 872
    // bytes.
    EXPECT_TRUE(AllBytes(r + 128, 872, 0));
    // The full 1000 is added, because the bucket block it grew from was never counted.
    EXPECT_EQ(MemoryManager::m_Total, before.total + 1000);
    EXPECT_EQ(KZ_REALLOC(r, 300), r);

    memset(r, 7, 1000);
    char* s = static_cast<char*>(KZ_REALLOC(r, 4000));
    EXPECT_TRUE(AllBytes(s, 1000, 7));
    // A headed block knows its exact size, so here clearing begins right at byte 1000.
    EXPECT_TRUE(AllBytes(s + 1000, 3000, 0));
    // The old 1000 bytes leave the total as the new 4000 enter it, and the block count stays one
    // above the start.
    EXPECT_EQ(MemoryManager::m_Total, before.total + 4000);
    EXPECT_EQ(MemoryManager::m_StandardCount, before.count + 1);
    MemoryManager::Free(s);
    EXPECT_EQ(Counters::Now(), before);

    void* t = nullptr;
    EXPECT_TRUE(MemoryManager::SetLength(&t, 0, __FILE__, __LINE__)); // an empty table
    EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(MemoryManager::SetLength(&t, 20, __FILE__, __LINE__));
    ASSERT_NE(t, nullptr);
    void* kept = t;
    EXPECT_TRUE(MemoryManager::SetLength(&t, 0, __FILE__, __LINE__));
    // Length 0 on an existing block keeps both pointer and contents, as ReAlloc does; it is not a
    // way to free the table.
    EXPECT_EQ(t, kept);
    EXPECT_TRUE(AllBytes(t, 20, 0));
    MemoryManager::Free(t);
}

TEST(MemoryManager, ManyHeadedBlocksStayKnownWhileOthersAreFreed)
{
    Counters before = Counters::Now();
    std::vector<void*> blocks;
    // Sizes run from 257 to 306, above the bucket limit, so each block is headed. The size follows
    // from the index, which lets the later check recompute it.
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(KZ_ALLOC(257 + i % 50, false));
    std::vector<bool> freed(blocks.size());
    for (size_t k = 0; k < blocks.size(); k += 2) {
        // 7919 shares no factor with 5000, so different k give different blocks and none is freed
        // twice. k = 2 gives 15838 % 5000 = 838. As k is even, the 2500 even indices are the ones
        // freed.
        size_t i = (k * 7919) % blocks.size();  // a scattered order
        MemoryManager::Free(blocks[i]);
        freed[i] = true;
    }
    int known = 0, wrong = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (freed[i])
            continue;
        ++known;
        // Removing neighbours from the record of headed blocks must not hide a survivor or change
        // its size.
        wrong += !MemoryManager::IsAllocated(blocks[i]) || MemoryManager::GetSize(blocks[i]) != 257 + (int)i % 50;
    }
    EXPECT_GT(known, 1000);
    EXPECT_EQ(wrong, 0);
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!freed[i])
            MemoryManager::Free(blocks[i]);
    EXPECT_EQ(Counters::Now(), before);
}

TEST(MemoryManager, FailedGrowthKeepsTheOldBlock)
{
    // One size from a bucket and one headed, since the two grow by different routes.
    for (size_t n : {20, 400}) {
        char* p = static_cast<char*>(KZ_ALLOC(n, true));
        memset(p, 9, n);
        // A size that cannot be provided. ReAlloc returns null and leaves the old block with its
        // owner, so p is still valid and must be freed.
        EXPECT_EQ(KZ_REALLOC(p, SIZE_MAX - 1), nullptr);
        void* slot = p;
        EXPECT_FALSE(MemoryManager::SetLength(&slot, SIZE_MAX - 1, __FILE__, __LINE__));
        // SetLength reports the failure by its result and does not overwrite the caller's pointer
        // with null, which would lose the block.
        EXPECT_EQ(slot, p);
        EXPECT_TRUE(AllBytes(p, n, 9));
        MemoryManager::Free(p);
    }
}

TEST(MemoryManager, ForeignBlocksAreNeverRead)
{
    // Plain malloc blocks of every size class are not the manager's; Free hands them to free().
    for (size_t n : {1, 8, 16, 100, 300, 5000}) {
        void* p = malloc(n);
        EXPECT_FALSE(MemoryManager::IsAllocated(p));
        // Size 0 is the answer for an address the manager does not know, so callers can ask about
        // any pointer without owning it.
        EXPECT_EQ(MemoryManager::GetSize(p), 0);
        MemoryManager::Free(p);
    }
    int onStack = 0;
    EXPECT_FALSE(MemoryManager::IsAllocated(&onStack));
    EXPECT_FALSE(MemoryManager::IsAllocated(nullptr));
    EXPECT_EQ(MemoryManager::GetSize(nullptr), 0);
}

TEST(MemoryManager, AlignedBlocks)
{
    EXPECT_EQ(MemoryManager::AllocAligned(0, 16, __FILE__, __LINE__, false), nullptr);
    // An alignment that is not a power of two is refused with null.
    EXPECT_EQ(MemoryManager::AllocAligned(10, 3, __FILE__, __LINE__, false), nullptr);

    // Served from a bucket: bucket blocks are aligned on their size, so the block itself is returned.
    void* small = MemoryManager::AllocAligned(100, 64, __FILE__, __LINE__, true);
    ASSERT_NE(small, nullptr);
    // 100 bytes come from the 128-byte bucket, whose alignment covers 64 as well.
    EXPECT_EQ((uintptr_t)small % 64, 0u);
    EXPECT_TRUE(AllBytes(small, 100, 0));
    MemoryManager::Free(small);

    Counters before = Counters::Now();
    char* big = static_cast<char*>(MemoryManager::AllocAligned(1000, 4096, __FILE__, __LINE__, true));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ((uintptr_t)big % 4096, 0u);
    EXPECT_TRUE(AllBytes(big, 1000, 0));
    EXPECT_TRUE(MemoryManager::IsAllocated(big));
    // The usable size may exceed the request because of the alignment. Growth keeps that many
    // bytes and clears from there on, so the check below starts at usable and not at 1000.
    int usable = MemoryManager::GetSize(big);
    EXPECT_GE(usable, 1000);
    memset(big, 5, 1000);
    char* grown = static_cast<char*>(KZ_REALLOC(big, 20000));
    EXPECT_TRUE(AllBytes(grown, 1000, 5));
    EXPECT_TRUE(AllBytes(grown + usable, 20000 - usable, 0));
    MemoryManager::Free(grown);
    EXPECT_EQ(Counters::Now(), before);
}

TEST(MemoryManager, FreeOfAnAddressInsideABlockIsRefused)
{
    char* p = static_cast<char*>(KZ_ALLOC(64, false));
    // The refusal is reported on standard output, so that is captured around the call.
    testing::internal::CaptureStdout();
    MemoryManager::Free(p + 8);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("inside a block"), std::string::npos);
    // The free list stays sound: the block itself is still ours to free and hand out again.
    MemoryManager::Free(p);
    void* again = KZ_ALLOC(64, false);
    // If the inner address had been put on the free list, it could have come out here in place of
    // the block.
    EXPECT_EQ(again, p);
    MemoryManager::Free(again);
}

TEST(MemoryManagerDeathTest, ReAllocOfAForeignBlockStops)
{
    // This style runs the test program again for the child instead of continuing from a plain
    // fork, which suits a program that also starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* foreign = malloc(32);
    // The message goes to standard output; the child sends it to its error stream to match it.
    EXPECT_DEATH(
        {
            dup2(2, 1);
            KZ_REALLOC(foreign, 64);
        },
        "Why are we reallocing a block that we didn't alloc");
    // The death happens in the child, so this process still owns its block. It came from malloc
    // and goes back with free.
    free(foreign);
}

TEST(MemoryManager, StrDup)
{
    EXPECT_EQ(KZStrDup(nullptr), nullptr);
    const char* text = "hello, world";
    char* copy = KZStrDup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_STREQ(copy, text);
    MemoryManager::Free(copy);
}

TEST(MemoryManager, DumpMemoryPrintsTotalInDecimalAndHex)
{
    void* p = KZ_ALLOC(300, false);
    // Built after the allocation, from the live total, because earlier tests may have left memory
    // in use. The hex number is padded to at least eight digits.
    char expected[80];
    snprintf(expected, sizeof expected, "Total memory used = %lld(0x%08llx) bytes\n",
             (long long)MemoryManager::m_Total, (unsigned long long)MemoryManager::m_Total);
    testing::internal::CaptureStdout();
    MemoryManager::DumpMemory(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    MemoryManager::Free(p);
}

TEST(MemoryManager, ThreadsShareTheManagerSafely)
{
    Counters before = Counters::Now();
    // Each worker fills its blocks with its own seed and checks them before release. A block
    // handed to two threads at once would show the other's byte.
    auto work = [](int seed) {
        uint32_t state = (uint32_t)seed * 2654435761u + 1;
        std::vector<std::pair<unsigned char*, size_t>> live;
        for (int i = 0; i < 20000; ++i) {
            state = state * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so about 10 steps in 16 allocate until 64 blocks are
            // live. Other steps free the newest block.
            if (live.size() < 64 && (state >> 28) < 10) {
                // Sizes 1 to 600 fall on both sides of the 256-byte limit, mixing bucket and
                // headed blocks.
                size_t n = 1 + (state >> 8) % 600;
                auto* p = static_cast<unsigned char*>(KZ_ALLOC(n, false));
                memset(p, seed, n);
                live.push_back({p, n});
            } else if (!live.empty()) {
                auto [p, n] = live.back();
                live.pop_back();
                ASSERT_TRUE(AllBytes(p, n, (unsigned char)seed));
                MemoryManager::Free(p);
            }
        }
        for (auto [p, n] : live)
            MemoryManager::Free(p);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t)
        threads.emplace_back(work, t);
    for (auto& t : threads)
        t.join();
    // Read after the joins, when no worker can still change the counters.
    EXPECT_EQ(Counters::Now(), before);
}
