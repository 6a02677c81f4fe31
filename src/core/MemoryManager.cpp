// The engine's allocator. Blocks of up to 256 bytes come from six size-class buckets of
// fixed-size blocks carved from large chunks that are never given back; larger blocks come from
// the system heap behind a 16-byte header (length and two tags). Ownership is decided without
// touching memory the manager does not own: chunk address ranges live in a sorted table, and
// headed and aligned blocks are registered in hash tables, so a pointer from plain malloc can be
// passed to Free and IsAllocated safely. One recursive lock guards everything; ReAlloc calls the
// other operations while holding it.
#include "core/MemoryManager.h"

#include "core/Console.h"
#include "core/Mutex.h"

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

int64_t MemoryManager::m_Total = 0;
int64_t MemoryManager::m_InUse = 0;
int64_t MemoryManager::m_StandardCount = 0;
int64_t MemoryManager::m_StandardSize = 0;
int g_FrameCounter = 0;

namespace {

constexpr int kBuckets = 6;
constexpr size_t kLargestBucket = 256;
constexpr size_t kBlockSize[kBuckets] = {8, 16, 32, 64, 128, 256};
// Chunks are large so that making one is rare: 128 KB for 8-byte blocks up to 1 MB for 256.
constexpr size_t kBlocksPerChunk[kBuckets] = {16383, 16383, 8191, 8191, 4095, 4095};
constexpr uint8_t kChunkFill = 0x78;

constexpr uint32_t kTag1 = 0xDEADC0DE;
constexpr uint32_t kTag2 = 0xBAADB00B;

// In front of every headed block; 16 bytes so the caller's block keeps malloc's alignment.
struct BlockHeader {
    size_t length;
    uint32_t tag1;
    uint32_t tag2;
};
static_assert(sizeof(BlockHeader) == 16);

struct Bucket {
    void* chunks;      // newest chunk; each chunk starts with a link to the previous one
    void* freeList;    // a free block's first word links the next free block
    int64_t used;
    int64_t freeCount;
};
Bucket s_buckets[kBuckets];

// The block area of one chunk, [lo, hi); the table is sorted by lo.
struct ChunkRange {
    uintptr_t lo;
    uintptr_t hi;
    int bucket;
};
ChunkRange* s_ranges = nullptr;
int s_rangeCount = 0;
int s_rangeCapacity = 0;
uintptr_t s_rangesLow = UINTPTR_MAX;
uintptr_t s_rangesHigh = 0;

// Open-addressing table from an address to a word (linear probing, backward-shift deletion),
// stored on the system heap. Used for the registries of headed and aligned blocks.
class PtrTable {
public:
    bool Find(uintptr_t key, uintptr_t* value) const
    {
        if (m_count == 0)
            return false;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key) {
                if (value)
                    *value = m_slots[i].value;
                return true;
            }
            if (m_slots[i].key == 0)
                return false;
        }
    }

    bool Insert(uintptr_t key, uintptr_t value)
    {
        if ((m_count + 1) * 2 > m_mask + 1 && !Grow())
            return false;
        size_t i = Home(key);
        while (m_slots[i].key != 0 && m_slots[i].key != key)
            i = (i + 1) & m_mask;
        if (m_slots[i].key == 0)
            ++m_count;
        m_slots[i] = {key, value};
        return true;
    }

    bool Remove(uintptr_t key, uintptr_t* value)
    {
        if (m_count == 0)
            return false;
        size_t i = Home(key);
        while (m_slots[i].key != key) {
            if (m_slots[i].key == 0)
                return false;
            i = (i + 1) & m_mask;
        }
        if (value)
            *value = m_slots[i].value;
        // Pull later entries of the probe run back so no lookup stops at the hole.
        for (size_t j = (i + 1) & m_mask; m_slots[j].key != 0; j = (j + 1) & m_mask) {
            size_t home = Home(m_slots[j].key);
            bool stays = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = {0, 0};
        --m_count;
        return true;
    }

private:
    struct Slot {
        uintptr_t key;
        uintptr_t value;
    };

    size_t Home(uintptr_t key) const
    {
        uint64_t h = (uint64_t)key >> 4;
        h *= 0x9E3779B97F4A7C15ull;
        return (size_t)(h >> m_shift);
    }

    bool Grow()
    {
        size_t capacity = m_slots ? (m_mask + 1) * 2 : 256;
        Slot* slots = static_cast<Slot*>(calloc(capacity, sizeof(Slot)));
        if (!slots)
            return false;
        Slot* old = m_slots;
        size_t oldCapacity = m_slots ? m_mask + 1 : 0;
        m_slots = slots;
        m_mask = capacity - 1;
        m_shift = 64 - std::countr_zero(capacity);
        m_count = 0;
        for (size_t i = 0; i < oldCapacity; ++i)
            if (old[i].key != 0)
                Insert(old[i].key, old[i].value);
        free(old);
        return true;
    }

    Slot* m_slots = nullptr;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_count = 0;
};

PtrTable s_headed;   // caller address of every headed block
PtrTable s_aligned;  // aligned address -> underlying block, for aligned blocks that start inside it

// NOTE: made on first use and never destroyed, so allocations made by static initialisers and
// destructors of other modules are safe.
Mutex* MemoryMutex()
{
    static Mutex* const mutex = new Mutex("MemoryManagerMutex");
    return mutex;
}

struct MemoryLock {
    MemoryLock() { MemoryMutex()->Lock(); }
    ~MemoryLock() { MemoryMutex()->Unlock(); }
};

int BucketFor(size_t n)
{
    return n <= 8 ? 0 : std::bit_width(n - 1) - 3;
}

// The bucket whose chunk holds address a, or -1.
int FindChunk(uintptr_t a)
{
    if (a < s_rangesLow || a >= s_rangesHigh)
        return -1;
    int lo = 0, hi = s_rangeCount;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (s_ranges[mid].lo <= a)
            lo = mid + 1;
        else
            hi = mid;
    }
    return (lo > 0 && a < s_ranges[lo - 1].hi) ? s_ranges[lo - 1].bucket : -1;
}

bool AddRange(uintptr_t lo, uintptr_t hi, int bucket)
{
    if (s_rangeCount == s_rangeCapacity) {
        int capacity = s_rangeCapacity ? s_rangeCapacity * 2 : 32;
        void* grown = realloc(s_ranges, (size_t)capacity * sizeof(ChunkRange));
        if (!grown)
            return false;
        s_ranges = static_cast<ChunkRange*>(grown);
        s_rangeCapacity = capacity;
    }
    int at = s_rangeCount;
    while (at > 0 && s_ranges[at - 1].lo > lo) {
        s_ranges[at] = s_ranges[at - 1];
        --at;
    }
    s_ranges[at] = {lo, hi, bucket};
    ++s_rangeCount;
    if (lo < s_rangesLow)
        s_rangesLow = lo;
    if (hi > s_rangesHigh)
        s_rangesHigh = hi;
    return true;
}

// Makes a chunk for a bucket whose free list is empty and links all its blocks, highest first.
bool NewChunk(int bucket)
{
    const size_t S = kBlockSize[bucket];
    const size_t N = kBlocksPerChunk[bucket];
    const size_t fill = S * (N + 2);
    char* chunk = new (std::nothrow) char[sizeof(void*) + fill];
    if (!chunk)
        return false;
    memset(chunk + sizeof(void*), kChunkFill, fill);
    // Every block is aligned on its own size.
    uintptr_t first = ((uintptr_t)chunk + sizeof(void*) + S) & ~(uintptr_t)(S - 1);
    if (!AddRange(first, first + S * N, bucket)) {
        delete[] chunk;
        return false;
    }
    Bucket& b = s_buckets[bucket];
    *reinterpret_cast<void**>(chunk) = b.chunks;
    b.chunks = chunk;
    void* below = b.freeList;
    for (size_t i = 0; i < N; ++i) {
        void** block = reinterpret_cast<void**>(first + i * S);
        *block = below;
        below = block;
    }
    b.freeList = below;
    b.freeCount += (int64_t)N;
    return true;
}

void* BucketAlloc(int bucket, bool clear)
{
    Bucket& b = s_buckets[bucket];
    if (!b.freeList && !NewChunk(bucket))
        return nullptr;
    void* block = b.freeList;
    b.freeList = *static_cast<void**>(block);
    // NOTE: after many frees the list runs through memory in no order, and reading the next
    // link is a cache miss that the next allocation would wait for; fetching it now overlaps it
    // with the caller's work.
    if (b.freeList)
        __builtin_prefetch(b.freeList, 1);
    --b.freeCount;
    ++b.used;
    if (clear)
        memset(block, 0, kBlockSize[bucket]);
    return block;
}

void* HeadedAlloc(size_t n, bool clear)
{
    if (n > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(malloc(n + sizeof(BlockHeader)));
    if (!header)
        return nullptr;
    header->length = n;
    header->tag1 = kTag1;
    header->tag2 = kTag2;
    void* p = header + 1;
    if (!s_headed.Insert((uintptr_t)p, 0)) {
        free(header);
        return nullptr;
    }
    MemoryManager::m_Total += (int64_t)n;
    MemoryManager::m_InUse += (int64_t)n;
    MemoryManager::m_StandardSize += (int64_t)n;
    MemoryManager::m_StandardCount += 1;
    if (clear)
        memset(p, 0, n);
    return p;
}

// The usable length of p, or false when p is no block of this manager. Lock held.
bool BlockSizeLocked(void* p, size_t* size)
{
    uintptr_t a = (uintptr_t)p;
    int bucket = FindChunk(a);
    if (bucket >= 0) {
        if (a & (kBlockSize[bucket] - 1))
            return false;
        *size = kBlockSize[bucket];
        return true;
    }
    if (s_headed.Find(a, nullptr)) {
        *size = (static_cast<BlockHeader*>(p) - 1)->length;
        return true;
    }
    uintptr_t under;
    if (s_aligned.Find(a, &under)) {
        size_t underSize;
        if (!BlockSizeLocked((void*)under, &underSize))
            return false;
        *size = underSize - (a - under);
        return true;
    }
    return false;
}

void FreeLocked(void* p)
{
    uintptr_t a = (uintptr_t)p;
    int bucket = FindChunk(a);
    if (bucket >= 0) {
        // Aligned requests served from a bucket always start at the block (blocks are aligned
        // on their size), so an address inside a block is a caller error; ignoring it keeps the
        // free list sound.
        if (a & (kBlockSize[bucket] - 1)) {
            dbg_csol->Output("MemoryManager::Free: %p is inside a block, not at its start\n", p);
            return;
        }
        Bucket& b = s_buckets[bucket];
        *static_cast<void**>(p) = b.freeList;
        b.freeList = p;
        ++b.freeCount;
        --b.used;
        return;
    }
    if (s_headed.Remove(a, nullptr)) {
        BlockHeader* header = static_cast<BlockHeader*>(p) - 1;
        MemoryManager::m_Total -= (int64_t)header->length;
        MemoryManager::m_InUse -= (int64_t)header->length;
        MemoryManager::m_StandardSize -= (int64_t)header->length;
        MemoryManager::m_StandardCount -= 1;
        free(header);
        return;
    }
    uintptr_t under;
    if (s_aligned.Remove(a, &under)) {
        FreeLocked((void*)under);
        return;
    }
    // A block that the system heap gave out directly.
    free(p);
}

} // namespace

void MemoryManager::Init()
{
    MemoryMutex();
}

void MemoryManager::Quit() {}

void* MemoryManager::_Alloc(size_t n, const char*, int, bool clear)
{
    MemoryLock lock;
    if (n <= kLargestBucket)
        return BucketAlloc(BucketFor(n), clear);
    return HeadedAlloc(n, clear);
}

void* MemoryManager::Alloc(size_t n, const char* file, int line, bool clear)
{
    if (n == 0)
        return nullptr;
    return _Alloc(n, file, line, clear);
}

void* MemoryManager::AllocAligned(size_t n, size_t align, const char* file, int line, bool clear)
{
    if (n == 0 || !std::has_single_bit(align) || n > SIZE_MAX - (align - 1))
        return nullptr;
    MemoryLock lock;
    void* p = _Alloc(n + align - 1, file, line, false);
    if (!p)
        return nullptr;
    uintptr_t a = ((uintptr_t)p + align - 1) & ~(uintptr_t)(align - 1);
    if (a != (uintptr_t)p && !s_aligned.Insert(a, (uintptr_t)p)) {
        FreeLocked(p);
        return nullptr;
    }
    if (clear)
        memset((void*)a, 0, n);
    return (void*)a;
}

void* MemoryManager::ReAlloc(void* p, size_t n, const char* file, int line, bool)
{
    if (!p)
        return n == 0 ? nullptr : Alloc(n, file, line, true);
    MemoryLock lock;
    size_t size;
    if (!BlockSizeLocked(p, &size)) {
        dbg_csol->Output("Why are we reallocing a block that we didn't alloc?!\n");
        fflush(stdout);
        abort();
    }
    if (n <= size)
        return p;
    void* q = _Alloc(n, file, line, false);
    if (!q)
        return nullptr;
    memcpy(q, p, size);
    memset(static_cast<char*>(q) + size, 0, n - size);
    FreeLocked(p);
    return q;
}

bool MemoryManager::SetLength(void** pp, size_t n, const char* file, int line)
{
    // NOTE: ReAlloc of a null block to 0 bytes is null, which is an empty table here, not a
    // failure. On failure the caller keeps its block rather than losing it to a null.
    if (n == 0)
        return true;
    void* p = ReAlloc(*pp, n, file, line, false);
    if (!p)
        return false;
    *pp = p;
    return true;
}

void MemoryManager::Free(void* p)
{
    if (!p)
        return;
    MemoryLock lock;
    FreeLocked(p);
}

bool MemoryManager::IsAllocated(void* p)
{
    if (!p)
        return false;
    MemoryLock lock;
    return s_headed.Find((uintptr_t)p, nullptr) || s_aligned.Find((uintptr_t)p, nullptr);
}

int MemoryManager::GetSize(void* p)
{
    if (!p)
        return 0;
    MemoryLock lock;
    size_t size;
    if (!BlockSizeLocked(p, &size))
        return 0;
    return size > (size_t)INT32_MAX ? INT32_MAX : (int)size;
}

void MemoryManager::DumpMemory(FILE*)
{
    dbg_csol->Output("Total memory used = %lld(0x%08llx) bytes\n", (long long)m_Total,
                     (unsigned long long)m_Total);
}

char* KZStrDup(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(MemoryManager::Alloc(n, __FILE__, __LINE__, false));
    if (copy)
        memcpy(copy, text, n);
    return copy;
}

void Memory_Tick()
{
    ++g_FrameCounter;
}

// Nothing in this runner opens a memory event log, so there is never anywhere to write.
void memLogEvent(const char*, ...) {}
