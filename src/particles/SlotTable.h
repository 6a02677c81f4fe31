// The growable pointer tables of particle types and systems: an index names an entry when it is
// in range and its slot is not empty.
#pragma once

#include "core/MemoryManager.h"

#include <cstddef>

// The first empty slot, the table growing by one slot when none is; -1 when it cannot grow.
template <class T>
int SlotTable_Take(T**& table, int& count)
{
    int slot = 0;
    while (slot < count && table[slot])
        ++slot;
    if (slot < count)
        return slot;
    void* grown = MemoryManager::ReAlloc(table, sizeof(T*) * (size_t)(count + 1), __FILE__, __LINE__, true);
    if (!grown)
        return -1;
    table = (T**)grown;
    table[count] = nullptr;
    return count++;
}
