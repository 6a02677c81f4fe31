// CDS_Queue: the first-in-first-out container behind ds_queue ids.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CDS_Queue {
public:
    CDS_Queue();
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    // Appends a counted copy of value at the end (capacity grows by 16 when full). Returns the
    // queue.
    CDS_Queue* Enqueue(const RValue* value);
    // Removes the head and returns it (it keeps its value until overwritten); null when empty.
    // Compacts the array once more than 15 dead elements make up about half of it.
    RValue* Dequeue();
    // The first or the last value, or null when empty.
    RValue* Head();
    RValue* Tail();
    // No values held; the number held (GetSize is the same).
    bool Empty() const { return m_head == m_end; }
    int Size() const { return m_end - m_head; }
    int GetSize() const { return Size(); }
    // Empties the queue and releases every element; the array is kept for reuse.
    void Clear();
    // Becomes a copy of other, dead elements and capacity included (null: Clear).
    void Assign(const CDS_Queue* other);
    // Marks every element up to the capacity for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 202): end, head, capacity, then all capacity elements. The
    // caller frees it.
    char* WriteToString();
    // Replaces the contents from a text of version 202 (or 201); false, unchanged, for a text
    // of another version or a damaged one.
    bool ReadFromString(const char* text, bool legacy);

    int m_end;
    int m_head;
    int m_capacity;
    RValue* m_pValues;

private:
    int32_t m_reserved; // elements of the block that are initialised
};
