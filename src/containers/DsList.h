// CDS_List: the growable array of values behind ds_list ids, with positional insert, set,
// replace and delete, search, sort and shuffle. A list owns the lists and maps that its marked
// numbers name: clearing or destroying it destroys them.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CDS_List {
public:
    CDS_List();
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    // Appends a counted copy of value (capacity grows by 16 below 128, else by an eighth).
    // Returns the list.
    CDS_List* Add(const RValue* value)
    {
        if (m_length >= m_capacity)
            return AddGrowing(value);
        // Elements past the length hold no references (0 or undefined).
        COPY_RValue(&m_pValues[m_length], value);
        ++m_length;
        return this;
    }
    // Inserts a counted copy at position (0 .. length); other positions do nothing.
    void Insert(int position, const RValue* value);
    // Stores a counted copy at position (>= 0), extending the list when it lies past the end;
    // out (when given) first receives a copy of what the element held. Returns out; null for a
    // negative position.
    RValue* Set(int position, const RValue* value, RValue* out);
    // Overwrites the element at position (0 .. length - 1 only).
    void Replace(int position, const RValue* value);
    // Removes the element at position (0 .. length - 1 only), moving the rest down.
    void Delete(int position);
    // The index of the first element equal to value within theprec, or -1.
    int Find(const RValue* value) const;
    // The element at index, or null outside 0 .. length - 1.
    RValue* GetValue(int index) { return (index >= 0 && index < m_length) ? &m_pValues[index] : nullptr; }
    // No values held; the number held.
    bool Empty() const { return m_length == 0; }
    int Size() const { return m_length; }
    // Stable insertion sort ascending; descending puts runs of equal values in reverse order.
    void Sort(bool ascending);
    // 8 x length random exchanges of two elements.
    void Shuffle();
    // Destroys the nested containers that marked elements name, releases every element and
    // empties the list (the array stays). Holds the data-structure lock.
    void Clear();
    // Becomes a copy of other (null: Clear). Marked elements are copied as plain numbers: the
    // copy names the same nested containers but does not own them.
    void Assign(const CDS_List* other);
    // Marks the held values for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 302): length, then the elements. The caller frees it.
    char* WriteToString();
    // Replaces the contents (Clear, then the elements read) from a text of version 302 (or
    // 301); false, unchanged, for a text of another version or a damaged one.
    bool ReadFromString(const char* text, bool legacy);
    // True while Clear runs (nested containers that name this list leave it alone).
    bool IsClearing() const { return m_clearing; }

    int m_length;
    int m_capacity;
    RValue* m_pValues;

private:
    CDS_List* AddGrowing(const RValue* value);
    // Makes capacity at least n (the Insert and Set rule grows to exactly n).
    bool GrowTo(int64_t n);

    int32_t m_reserved; // elements of the block that are initialised
    bool m_clearing;
};
