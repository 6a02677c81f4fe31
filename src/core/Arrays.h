// The engine's owning arrays: a length and a block of items.
#pragma once

#include "core/MemoryManager.h"

#include <cstring>

// Items from the memory manager; the length is the number of slots.
template <class T>
struct cARRAY_MEMORY {
    int m_length = 0;
    T* m_items = nullptr;

    // Resizes to n slots (growing zero-fills, the block never shrinks); 0 releases everything.
    void setLength(int n);
};

// For n = 0, frees every headed string the array holds (small bucket strings are left alone)
// and the block itself.
template <>
void cARRAY_MEMORY<const char*>::setLength(int n);

// Pointers to objects that the array's user creates and deletes; the array holds only the
// pointers (shrinking it deletes nothing).
template <class T>
struct cARRAY_CLASS {
    int m_length = 0;
    T* m_items = nullptr;

    // Resizes to n slots (new slots are null); 0 frees the block. False when memory ran out.
    bool setLength(int n)
    {
        if (n <= 0) {
            MemoryManager::Free(m_items);
            m_items = nullptr;
            m_length = 0;
            return true;
        }
        if (n > m_length) {
            void* block = MemoryManager::ReAlloc(m_items, sizeof(T) * (size_t)n, __FILE__, __LINE__, true);
            if (!block)
                return false;
            m_items = (T*)block;
            memset((void*)(m_items + m_length), 0, sizeof(T) * (size_t)(n - m_length));
        }
        m_length = n;
        return true;
    }
};
