// The engine's owning arrays: a length and a block of items.
#pragma once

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
