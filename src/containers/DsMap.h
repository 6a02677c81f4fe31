// CDS_Map: the map from values to values behind ds_map ids. Keys are hashed by a CRC-32 (text
// of strings, the double of numbers, so int32 5, int64 5 and 5 are one key) and then compared
// themselves within theprec, so two keys with one hash stay two entries. A map owns the lists
// and maps that its marked values name: clearing or destroying it destroys them.
//
// Pointers to entries (MapStore*, keys, values) stay valid until that entry is removed.
#pragma once

#include "containers/DsMapHash.h"
#include "core/RValue.h"

#include <cstdint>

// The hash of a map key: CalcCRC_string of a string's text; CalcCRC of the 8 payload bytes for
// arrays, pointers, vectors, objects and accessors; 0 for undefined and unset; otherwise
// CalcCRC of the 8 bytes of the key as a double.
uint32_t DS_MapKeyHash(const RValue* key);

class CDS_Map {
public:
    // 256 buckets.
    CDS_Map();
    // buckets buckets with mask buckets - 1; a count below 1 or above 2^20 gives the default 256.
    explicit CDS_Map(int buckets);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    // The entry whose key equals key (same hash, then KZCompareVal within theprec), or null.
    MapStore* Find(const RValue* key) const;
    bool Exists(const RValue* key) const { return Find(key) != nullptr; }
    // Adds counted copies of key and value; 0 (nothing changed) when the key is present, else 1.
    int Add(const RValue* key, const RValue* value);
    // Adds the string key with the text as a string (when not null) or else the number.
    int Add(const char* key, double number, const char* text);
    // Overwrites the value of a present key (1), or adds the entry (0).
    int Replace(const RValue* key, const RValue* value);
    // Overwrites key and value of a present key, or adds the entry. out (when given) receives
    // the value held before, or the new value when the key was absent. Returns out.
    RValue* Set(const RValue* key, const RValue* value, RValue* out);
    // Removes the entry of key; 1, or 0 when absent.
    int Delete(const RValue* key);
    // The key of the first or last entry in iteration order; null when empty.
    RValue* FindFirst() const;
    RValue* FindLast() const;
    // The key after (before) the first entry, in iteration order, whose key equals key within
    // theprec; null when key is absent or is the last (first).
    RValue* FindNext(const RValue* key) const;
    RValue* FindPrevious(const RValue* key) const;
    // No values held; the number held.
    bool Empty() const { return m_pHash->Count() == 0; }
    int Size() const { return m_pHash->Count(); }
    // Destroys the nested containers that marked values name, then deletes every entry (the
    // buckets stay). Holds the data-structure lock.
    void Clear();
    // Deletes the entries (no nested destruction) and appends copies of other's in its order.
    // Marked values are copied as plain numbers: the copy names the same nested containers but
    // does not own them.
    void Assign(const CDS_Map* other);
    // Marks every key and value for the collector.
    void Mark4GC(unsigned char* markMap, int length);
    // The text form (version 402): count, then key and value of each entry in iteration order.
    // The caller frees it.
    char* WriteToString();
    // Replaces the entries from a text of version 402 or 401, or from the legacy
    // "flag:key:value,..." form. The text is read in full before the map changes; false, and
    // the map unchanged, for another version or a damaged text. Nested containers named by the
    // old entries are not destroyed.
    bool ReadFromString(const char* text, bool legacy);
    // True while Clear runs (nested containers that name this map leave it alone).
    bool IsClearing() const { return m_clearing; }

    // Walks the entries in iteration order: for (MapStore* e = First(); e; e = Next(e)).
    MapStore* First() const { return m_pHash->First(); }
    MapStore* Next(const MapStore* entry) const { return m_pHash->Next(entry); }

    Hash<MapStore>* m_pHash;

private:
    // The first entry in iteration order whose key equals key (KZCompareVal within theprec).
    MapStore* FirstEqualInOrder(const RValue* key) const;
    // Reads the legacy form into this (empty) map; false when damaged.
    bool ReadLegacy(const char* text);
    // Reads the hex form into this (empty) map; false for another version or damage.
    bool ReadHex(const char* text);

    bool m_clearing;
};
