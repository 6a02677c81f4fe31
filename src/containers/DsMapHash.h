// Hash<MapStore>: the table behind a ds map. Entries sit in chained buckets chosen by
// hash AND mask, which fixes the iteration order (buckets 0 upwards, each bucket oldest first)
// that the text form and the find-first/next walk expose. Lookups do not walk the chains: a
// separate open-addressing index by full hash finds an entry in constant time whatever the
// bucket count, and the key itself is compared after the hash.
#pragma once

#include "core/DeleteType.h"
#include "core/RValue.h"

#include <cstdint>

// One entry: key first, then value; both counted copies.
struct MapStore {
    RValue m_key;
    RValue m_value;

    // Releases what the field held and stores a counted copy.
    void SetKey(const RValue* key) { ASSIGN_RValue(&m_key, key); }
    void SetValue(const RValue* value) { ASSIGN_RValue(&m_value, value); }
};

// What happens to an entry's store when its node goes (eDeleteType): 1 release key and value;
// 2 drop without releasing; 3 release (the same as 1 here, where stores live inside their nodes).

template <class T>
class Hash;

template <>
class Hash<MapStore> {
public:
    // A table of buckets buckets (at least 1) with mask buckets - 1.
    explicit Hash(int buckets);
    ~Hash();
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;

    // Entries held.
    int Count() const { return m_count; }
    // Bucket count - 1; an entry's bucket is hash AND mask.
    int Mask() const { return m_mask; }

    // The first entry with this hash for which same(store) is true, or null.
    template <class Same>
    MapStore* Find(uint32_t hash, Same same) const
    {
        if (!m_pIndex)
            return nullptr;
        for (uint32_t slot = Home(hash);; slot = (slot + 1) & m_indexMask) {
            const IndexSlot& s = m_pIndex[slot];
            if (s.node < 0)
                return nullptr;
            if (s.hash == hash) {
                MapStore* store = &NodeAt(s.node)->store;
                if (same(store))
                    return store;
            }
        }
    }
    // Appends a new entry with counted copies of key and value at the end of its bucket; null
    // when memory runs out.
    MapStore* Insert(uint32_t hash, const RValue* key, const RValue* value);
    // Removes one entry (found by Find or iteration), disposing of it by type.
    void Remove(MapStore* store, int deleteType);
    // Removes the first entry of bucket hash AND mask with that hash; 1, or 0 when none.
    int Delete(uint32_t hash, int deleteType);
    // Removes every entry (buckets from the last to the first), disposing of each by type.
    void Clear(int deleteType);

    // Iteration order: buckets 0 to mask, within a bucket oldest first. Null past either end.
    MapStore* First() const;
    MapStore* Last() const;
    MapStore* Next(const MapStore* store) const;
    MapStore* Previous(const MapStore* store) const;
    // The first entry of the bucket that hash falls in (then Next within the walk).
    MapStore* FirstInBucket(uint32_t hash) const;
    // The stored hash of an entry.
    static uint32_t HashOf(const MapStore* store);

private:
    struct Node {
        MapStore store; // first member: a MapStore* is its Node*
        uint32_t hash;
        int32_t prev; // -1: first of its bucket
        int32_t next; // -1: last of its bucket; the free list's link for free nodes
        int32_t self;
    };
    struct Bucket {
        int32_t first;
        int32_t last;
    };
    struct IndexSlot {
        uint32_t hash;
        int32_t node; // -1: empty
    };
    // Nodes live in chunks (16 nodes, then 256 each) that never move: stores handed out stay
    // valid until their entry goes.
    static constexpr int kFirstChunk = 16;
    static constexpr int kChunkShift = 8;

    Node* NodeAt(int32_t i) const
    {
        if (i < kFirstChunk)
            return m_pChunks[0] + i;
        const uint32_t j = (uint32_t)(i - kFirstChunk);
        return m_pChunks[1 + (j >> kChunkShift)] + (j & ((1u << kChunkShift) - 1));
    }
    static Node* NodeOf(const MapStore* store) { return (Node*)store; }
    uint32_t Home(uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_indexShift; }
    int32_t NewNode();
    bool GrowIndex();
    void IndexAdd(uint32_t hash, int32_t node);
    void IndexRemove(uint32_t hash, int32_t node);
    void Unlink(Node* node);
    void Dispose(Node* node, int deleteType);

    Bucket* m_pBuckets;
    int m_mask;
    int m_count;
    Node** m_pChunks;    // the chunk table
    int32_t m_chunkSlots; // entries of the chunk table
    int32_t m_nodesMade;  // nodes handed out from the chunks so far
    int32_t m_freeNodes; // head of the free list, -1 when empty
    IndexSlot* m_pIndex;
    uint32_t m_indexMask;
    int m_indexShift;
};
