// CDS_Priority: the priority queue behind ds_priority ids, an unsorted collection of
// (value, priority) pairs searched linearly for the smallest or largest priority.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CDS_Priority {
public:
    CDS_Priority();
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    // Appends counted copies of value and priority (both arrays grow by 16 when full).
    void Add(const RValue* value, const RValue* priority);
    // The priority of the first pair whose value equals value within theprec, or null.
    RValue* Find(const RValue* value);
    // Gives the first pair whose value equals value a new priority.
    void Change(const RValue* value, const RValue* priority);
    // Removes the first pair whose value equals value; the last pair takes its place.
    void Delete(const RValue* value);
    // The value with the smallest (largest) priority, the lowest index among equals; null when
    // empty.
    RValue* FindMin();
    RValue* FindMax();
    // out = the number 0, then a copy of the value with the smallest (largest) priority, whose
    // pair is removed (the last pair takes its place).
    void DeleteMin(RValue* out);
    void DeleteMax(RValue* out);
    // No values held; the number held.
    bool Empty() const { return m_count == 0; }
    int Size() const { return m_count; }
    // Releases both arrays.
    void Clear();
    // Becomes a copy of other (null: Clear).
    void Assign(const CDS_Priority* other);
    // Marks every element of both arrays for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 502): count, the priorities, then the values. The caller frees it.
    char* WriteToString();
    // Replaces the contents from a text of version 502 (or 501); false, unchanged, for a text of
    // another version or a damaged one.
    bool ReadFromString(const char* text, bool legacy);

    int m_count;
    int m_valueCapacity;
    RValue* m_pValues;
    int m_priorityCapacity;
    RValue* m_pPriorities;

private:
    int FindIndex(const RValue* value) const;
    // The index of the best priority: the smallest (sign -1) or largest (sign 1).
    int BestIndex(int sign) const;
    void DeleteBest(RValue* out, int sign);
    void RemoveAt(int index);

    int32_t m_valuesReserved;
    int32_t m_prioritiesReserved;
};
