// The value-cell pool behind the hash-map variable storage of script objects. A new block is
// filled with the byte 0x78 and its cells are chained so that the free head is the last cell:
// a fresh block hands out its cells from the highest address down.

#include "core/ValuePool.h"

#include "core/MemoryManager.h"

#include <cstring>

SRValuePool __rvalue = {nullptr, nullptr, 0, 0};

namespace {

// The first cell of a block: 20 bytes in, rounded down to a multiple of 16 (never before the
// end of the link word).
RValue* FirstCell(void* block)
{
    uintptr_t a = ((uintptr_t)block + 20) & ~(uintptr_t)15;
    return (RValue*)a;
}

void* NextBlock(void* block)
{
    void* next;
    memcpy(&next, block, sizeof next);
    return next;
}

bool AddBlock()
{
    void* block = MemoryManager::Alloc(RVALUE_POOL_BLOCK_BYTES, __FILE__, __LINE__, false);
    if (!block)
        return false;
    memset((char*)block + sizeof(void*), 0x78, RVALUE_POOL_BLOCK_BYTES - sizeof(void*));
    memcpy(block, &__rvalue.m_pBlocks, sizeof(void*));
    __rvalue.m_pBlocks = block;
    RValue* cells = FirstCell(block);
    RValue* prev = nullptr;
    for (int i = 0; i < RVALUE_POOL_BLOCK_CELLS; ++i) {
        cells[i].ptr = prev;
        prev = &cells[i];
    }
    // The old free chain (empty when a block is needed) continues after the new cells.
    cells[0].ptr = __rvalue.m_pFree;
    __rvalue.m_pFree = prev;
    __rvalue.m_freeCount += RVALUE_POOL_BLOCK_CELLS;
    return true;
}

} // namespace

RValue* RValuePool_Get()
{
    if (!__rvalue.m_pFree && !AddBlock())
        return nullptr;
    RValue* cell = __rvalue.m_pFree;
    __rvalue.m_pFree = (RValue*)cell->ptr;
    --__rvalue.m_freeCount;
    ++__rvalue.m_inUse;
    return cell;
}

bool RValuePool_Owns(const RValue* cell)
{
    for (void* b = __rvalue.m_pBlocks; b; b = NextBlock(b)) {
        const RValue* first = FirstCell(b);
        if (cell >= first && cell < first + RVALUE_POOL_BLOCK_CELLS)
            return true;
    }
    return false;
}

void RValuePool_Give(RValue* cell)
{
    if (!cell || !RValuePool_Owns(cell))
        return;
    cell->ptr = __rvalue.m_pFree;
    __rvalue.m_pFree = cell;
    ++__rvalue.m_freeCount;
    --__rvalue.m_inUse;
}
