// CDS_Stack: the last-in-first-out container behind ds_stack ids.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CDS_Stack {
public:
    CDS_Stack();
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    // Pushes a counted copy of value (capacity grows by 16 when full). Returns the stack.
    CDS_Stack* Push(const RValue* value);
    // Removes the top and returns it; it keeps its value until a later push overwrites it, so
    // copy it first. Null when empty.
    RValue* Pop();
    // The top element, or null when empty.
    RValue* Top();
    // No values held; the number held.
    bool Empty() const { return m_count == 0; }
    int Size() const { return m_count; }
    // Releases the values and frees the array.
    void Clear();
    // Becomes a copy of other (null: Clear).
    void Assign(const CDS_Stack* other);
    // Marks the held values for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 102): count, then the values bottom first. The caller frees it.
    char* WriteToString();
    // Replaces the contents from a text of version 102 (or 101); false, unchanged, for a text
    // of another version or a damaged one.
    bool ReadFromString(const char* text, bool legacy);

    int m_count;
    int m_capacity;
    RValue* m_pValues;

private:
    int32_t m_reserved; // elements of the block that are initialised
};
