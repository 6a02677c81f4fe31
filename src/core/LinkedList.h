// LinkedList: an intrusive doubly linked list whose nodes carry their own m_pNext (towards the
// tail) and m_pPrev links, with a delete mode that says how Clear disposes of the nodes.
// ObjectPool: a free list of objects of one type, refilled in batches that double each time,
// so that code making and dropping many small records does not touch the allocator in the
// common case.
#pragma once

#include "core/DeleteType.h"
#include "core/MemoryManager.h"

#include <new>

// T has public members m_pNext and m_pPrev of a pointer type that T* converts to (T itself or
// a base of T).
template <class T>
class LinkedList {
public:
    T* m_pFirst = nullptr;
    T* m_pLast = nullptr;
    int m_Count = 0;
    eDeleteType m_DeleteType = eDelete_Delete;

    // The node after and before node (null at the ends).
    static T* Next(const T* node) { return static_cast<T*>(node->m_pNext); }
    static T* Prev(const T* node) { return static_cast<T*>(node->m_pPrev); }

    // Links an unlinked node at the head.
    void AddHead(T* node) { InsertBefore(node, m_pFirst); }
    // Links an unlinked node at the tail.
    void AddTail(T* node) { InsertAfter(node, m_pLast); }
    // Links an unlinked node before `before` (null: at the tail).
    void InsertBefore(T* node, T* before) { InsertAfter(node, before ? Prev(before) : m_pLast); }
    // Links an unlinked node after `after` (null: at the head).
    void InsertAfter(T* node, T* after)
    {
        T* before = after ? Next(after) : m_pFirst;
        node->m_pPrev = after;
        node->m_pNext = before;
        if (after)
            after->m_pNext = node;
        else
            m_pFirst = node;
        if (before)
            before->m_pPrev = node;
        else
            m_pLast = node;
        ++m_Count;
    }
    // Unlinks a node of this list and clears its links.
    void Remove(T* node)
    {
        T* prev = Prev(node);
        T* next = Next(node);
        if (prev)
            prev->m_pNext = next;
        else
            m_pFirst = next;
        if (next)
            next->m_pPrev = prev;
        else
            m_pLast = prev;
        node->m_pNext = node->m_pPrev = nullptr;
        --m_Count;
    }
    // Disposes of every node by the delete mode, from the head; the list is empty.
    void Clear()
    {
        for (T* node = m_pFirst; node;) {
            T* next = Next(node);
            switch (m_DeleteType) {
            case eDelete_None:
                node->m_pNext = node->m_pPrev = nullptr;
                break;
            case eDelete_Delete:
                delete node;
                break;
            case eDelete_Free:
                MemoryManager::Free(node);
                break;
            case eDelete_ReleaseFree:
                node->~T();
                MemoryManager::Free(node);
                break;
            }
            node = next;
        }
        m_pFirst = m_pLast = nullptr;
        m_Count = 0;
    }
};

// Objects of type T (default-constructible) made in memory-manager blocks of their own. Taken
// and put back at the head of the free list.
template <class T>
class ObjectPool {
public:
    explicit ObjectPool(int batchSize) : m_batchSize(batchSize) { m_free.m_DeleteType = eDelete_ReleaseFree; }
    // NOTE: no destructor work: pools live in statics, and the memory manager may be gone by
    // the time static destructors run; Free releases the objects.
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Adds n new objects to the free list.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            void* block = MemoryManager::Alloc(sizeof(T), __FILE__, __LINE__, false);
            if (!block)
                return;
            m_free.AddHead(new (block) T());
        }
    }
    // One object: the one put back last. An empty pool is first refilled with a batch, and
    // the next batch will be twice as big. Null only when memory ran out.
    T* Get()
    {
        if (!m_free.m_pFirst) {
            Fill(m_batchSize);
            m_batchSize *= 2;
            if (!m_free.m_pFirst)
                return nullptr;
        }
        T* obj = m_free.m_pFirst;
        m_free.Remove(obj);
        return obj;
    }
    // Puts an unlinked object back at the head.
    void Put(T* obj) { m_free.AddHead(obj); }
    // Destroys and frees every object in the pool.
    void Free() { m_free.Clear(); }
    // Objects in the pool.
    int Count() const { return m_free.m_Count; }

    int m_batchSize;

private:
    LinkedList<T> m_free;
};
