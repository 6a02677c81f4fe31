// The shared pool of 16-byte value cells that hold the variables of objects stored by slot
// in a hash map (instances, the global object). Cells come from 1 MB blocks and are never
// given back to the heap, so instance variables do not allocate one by one.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Cells per block (not 65,536: the block's link word and alignment take the first 20 bytes).
constexpr int RVALUE_POOL_BLOCK_CELLS = 65535;
// Bytes of one block.
constexpr int RVALUE_POOL_BLOCK_BYTES = 1048596;

// The pool: the list of blocks, the chain of free cells and the two counts.
struct SRValuePool {
    void* m_pBlocks;    // newest block first; each block starts with a link to the previous one
    RValue* m_pFree;    // free cells, chained through their first word
    int32_t m_inUse;
    int32_t m_freeCount;
};
extern SRValuePool __rvalue;

// A cell from the pool (a new block when none is free). Its content is left to the caller.
RValue* RValuePool_Get();
// Gives a cell back to the pool; cells that are not the pool's are ignored.
void RValuePool_Give(RValue* cell);
// True when the address lies in one of the pool's blocks.
bool RValuePool_Owns(const RValue* cell);
