// Hash<MapStore>: the table behind a ds map. Entries sit in chained buckets chosen by
// hash AND mask, which fixes the iteration order (buckets 0 upwards, each bucket oldest first)
// that the text form and the find-first/next walk expose. A small table (up to kSmallEntries
// entries) has no bucket array and no index: its nodes form one list already in that order,
// and lookups scan it. Past that size the bucket array is built, and lookups do not walk the
// chains: a separate open-addressing index by full hash finds an entry in constant time
// whatever the bucket count, and the key itself is compared after the hash.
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
    // Entries a table holds before it builds its bucket array and index.
    static constexpr int kSmallEntries = 8;

    // A table of buckets buckets (at least 1) with mask buckets - 1. Nothing is allocated until
    // the table grows past kSmallEntries.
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
        if (!m_pIndex) {
            // Entries of one hash share a bucket, where the walk keeps them oldest first: the
            // first match of the walk is the one the index would give.
            for (int32_t n = m_head; n >= 0;) {
                Node* node = NodeAt(n);
                if (node->hash == hash && same(&node->store))
                    return &node->store;
                n = node->next;
            }
            return nullptr;
        }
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
    // when memory runs out (the table is then as it was).
    MapStore* Insert(uint32_t hash, const RValue* key, const RValue* value);
    // Removes one entry (found by Find or iteration), disposing of it by type.
    void Remove(MapStore* store, int deleteType);
    // Removes the first entry of bucket hash AND mask with that hash; 1, or 0 when none.
    int Delete(uint32_t hash, int deleteType);
    // Removes every entry (buckets from the last to the first, each oldest first), disposing of
    // each by type. A table that has built its buckets keeps them.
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
        int32_t prev; // -1: first of its bucket (of the whole walk in a small table)
        int32_t next; // -1: last of its bucket (of the walk); the free list's link for free nodes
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
    // Nodes never move, so stores handed out stay valid until their entry goes. Nodes 0-3 live
    // in the table itself, 4-7 and 8-15 in two small chunks, and the rest in chunks of 256.
    static constexpr int kInlineNodes = 4;
    static constexpr int kFirstChunk = 16;
    static constexpr int kChunkShift = 8;

    Node* NodeAt(int32_t i) const
    {
        if (i >= kFirstChunk) [[likely]] {
            const uint32_t j = (uint32_t)(i - kFirstChunk);
            return m_pChunks[j >> kChunkShift] + (j & ((1u << kChunkShift) - 1));
        }
        if (i >= 2 * kInlineNodes)
            return m_pLowChunks[1] + (i - 2 * kInlineNodes);
        if (i >= kInlineNodes)
            return m_pLowChunks[0] + (i - kInlineNodes);
        return const_cast<Node*>(m_inline) + i;
    }
    static Node* NodeOf(const MapStore* store) { return (Node*)store; }
    uint32_t Home(uint32_t hash) const { return (hash * 0x9E3779B1u) >> m_indexShift; }
    uint32_t BucketOf(int32_t n) const { return NodeAt(n)->hash & (uint32_t)m_mask; }
    int32_t NewNode();
    bool MakeLarge();
    bool GrowIndex();
    void IndexAdd(uint32_t hash, int32_t node);
    void IndexRemove(uint32_t hash, int32_t node);
    // Appends node i to the end of its bucket's chain and adds it to the index.
    void LinkLarge(Node* node, int32_t i);
    // Puts node i into a small table's list, after the nodes of its bucket and those before.
    void LinkSmall(Node* node, int32_t i);
    void Unlink(Node* node);
    void Dispose(Node* node, int deleteType);
    void ClearSmall(int deleteType);

    Bucket* m_pBuckets; // null while the table is small
    int m_mask;
    int m_count;
    int32_t m_head; // a small table's walk: its first and last node, -1 when empty
    int32_t m_tail;
    int32_t m_nodesMade;  // nodes handed out so far
    int32_t m_freeNodes;  // head of the free list, -1 when empty
    Node* m_pLowChunks[2]; // nodes 4-7 and 8-15
    Node** m_pChunks;     // the table of the chunks of 256
    int32_t m_chunkSlots; // entries of that table
    uint32_t m_indexMask;
    IndexSlot* m_pIndex; // null while the table is small
    int m_indexShift;
    Node m_inline[kInlineNodes];
};
