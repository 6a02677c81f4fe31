// The one allocator behind all engine memory: size-class buckets for small blocks,
// tagged headed blocks from the system heap for larger ones, all under one recursive lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class MemoryManager {
public:
    // Creates the lock once; every other call also creates it on first use.
    static void Init();
    static void Quit();

    // A block of n bytes (null for 0); bucket block up to 256 bytes, headed block above.
    static void* Alloc(size_t n, const char* file, int line, bool clear);
    // As Alloc, but 0 bytes gives an 8-byte bucket block.
    static void* _Alloc(size_t n, const char* file, int line, bool clear);
    // A block whose address is a multiple of align (a power of two); null for 0 bytes.
    static void* AllocAligned(size_t n, size_t align, const char* file, int line, bool clear);
    // Grows p to n bytes (never shrinks); the new part is zero-filled. Null p allocates.
    // Null when the larger block cannot be had (p stays valid). NOTE: a pointer that is no block
    // of this manager is a caller error: the process stops. The result of growing an aligned
    // block is an ordinary block.
    static void* ReAlloc(void* p, size_t n, const char* file, int line, bool clear);
    // Stores ReAlloc(*pp, n) back through pp. True on success, a length of 0 included (a null
    // *pp then stays null: an empty table); false when the block cannot grow, *pp left as it was.
    static bool SetLength(void** pp, size_t n, const char* file, int line);
    // Releases a block of this manager or of the system heap; null does nothing.
    static void Free(void* p);
    // True for headed and aligned blocks of this manager; false for bucket blocks and foreign memory.
    static bool IsAllocated(void* p);
    // The usable length of a block of this manager: the stored length of a headed block, the
    // block size of a bucket block; 0 for null and foreign memory.
    static int GetSize(void* p);

    // Writes the total in use on the debug console.
    static void DumpMemory(FILE* unused);
    static void CheckMemory() {}
    static int GetStackTrace() { return 0; }

    static int64_t m_Total;
    static int64_t m_InUse;
    static int64_t m_StandardCount;
    static int64_t m_StandardSize;
};

// A memory-manager copy of text (free it with MemoryManager::Free); null gives null.
char* KZStrDup(const char* text);

// Counts frames; called once per frame by the frame loop.
void Memory_Tick();
extern int g_FrameCounter;

// Appends a formatted event to the memory log when one is open (none is, by default).
void memLogEvent(const char* fmt, ...);

#define KZ_ALLOC(n, clear) MemoryManager::Alloc((n), __FILE__, __LINE__, (clear))
#define KZ_REALLOC(p, n) MemoryManager::ReAlloc((p), (n), __FILE__, __LINE__, false)
#define KZ_FREE(p) MemoryManager::Free(p)
