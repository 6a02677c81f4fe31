// The ds map's table. Three structures share the entries:
// - bucket chains (doubly linked node indices) give the iteration order, which depends on the
//   bucket count and on insertion order within a bucket, exactly as the text form expects;
// - an open-addressing index of (hash, node) pairs with linear probing finds entries by hash
//   in constant time; deletion shifts later pairs back, so pairs of one hash stay in insertion
//   order and the first match of a probe is the first match of its bucket chain;
// - nodes live in chunks that never move and are recycled through a free list.
// Most maps hold a few entries (a decoded JSON object, a small record), and a bucket array of
// 256 buckets with an index would be most of their memory. So a table starts small: the same
// links chain all its nodes into one list in iteration order, found by a scan, and the bucket
// chains and the index are built from that list when it grows past kSmallEntries.
#include "containers/DsMapHash.h"

#include "core/MemoryManager.h"

#include <cstring>

namespace {

constexpr int kIndexStartBits = 3;

} // namespace

Hash<MapStore>::Hash(int buckets)
    : m_pBuckets(nullptr), m_mask(buckets < 1 ? 0 : buckets - 1), m_count(0), m_head(-1), m_tail(-1), m_nodesMade(0),
      m_freeNodes(-1), m_pLowChunks{nullptr, nullptr}, m_pChunks(nullptr), m_chunkSlots(0), m_indexMask(0),
      m_pIndex(nullptr), m_indexShift(32)
{
}

Hash<MapStore>::~Hash()
{
    if (m_count > 0)
        Clear(eDelete_Delete);
    KZ_FREE(m_pLowChunks[0]);
    KZ_FREE(m_pLowChunks[1]);
    const int32_t chunks = m_nodesMade > kFirstChunk ? ((m_nodesMade - kFirstChunk - 1) >> kChunkShift) + 1 : 0;
    for (int32_t c = 0; c < chunks; ++c)
        KZ_FREE(m_pChunks[c]);
    KZ_FREE(m_pChunks);
    KZ_FREE(m_pIndex);
    KZ_FREE(m_pBuckets);
}

int32_t Hash<MapStore>::NewNode()
{
    if (m_freeNodes >= 0) {
        const int32_t i = m_freeNodes;
        m_freeNodes = NodeAt(i)->next;
        return i;
    }
    if (m_nodesMade >= 0x7FFFFFFF - kFirstChunk)
        return -1;
    const int32_t i = m_nodesMade;
    if (i == kInlineNodes || i == 2 * kInlineNodes) {
        // The small chunks: 4 nodes (one 256-byte block), then 8.
        const int c = i == kInlineNodes ? 0 : 1;
        m_pLowChunks[c] = (Node*)KZ_ALLOC(sizeof(Node) * (size_t)i, false); // nodes are set up when used
        if (!m_pLowChunks[c])
            return -1;
    } else if (i >= kFirstChunk && ((i - kFirstChunk) & ((1 << kChunkShift) - 1)) == 0) {
        const int32_t c = (i - kFirstChunk) >> kChunkShift;
        if (c >= m_chunkSlots) {
            const int32_t slots = m_chunkSlots == 0 ? 4 : m_chunkSlots * 2;
            if (!MemoryManager::SetLength((void**)&m_pChunks, (size_t)slots * sizeof(Node*), __FILE__, __LINE__))
                return -1;
            m_chunkSlots = slots;
        }
        m_pChunks[c] = (Node*)KZ_ALLOC(sizeof(Node) << kChunkShift, false);
        if (!m_pChunks[c])
            return -1;
    }
    ++m_nodesMade;
    return i;
}

bool Hash<MapStore>::MakeLarge()
{
    const size_t buckets = (size_t)m_mask + 1;
    auto* bucketArray = (Bucket*)KZ_ALLOC(buckets * sizeof(Bucket), false);
    if (!bucketArray)
        return false;
    // Room for the entries held and the one being added, at most three quarters full.
    int bits = kIndexStartBits;
    while (((size_t)m_count + 1) * 4 > ((size_t)1 << bits) * 3)
        ++bits;
    const size_t slots = (size_t)1 << bits;
    auto* index = (IndexSlot*)KZ_ALLOC(slots * sizeof(IndexSlot), false);
    if (!index) {
        KZ_FREE(bucketArray);
        return false;
    }
    memset(bucketArray, 0xFF, buckets * sizeof(Bucket));
    memset(index, 0xFF, slots * sizeof(IndexSlot));
    m_pBuckets = bucketArray;
    m_pIndex = index;
    m_indexMask = (uint32_t)slots - 1;
    m_indexShift = 32 - bits;
    // The list is in iteration order, so appending each node to its bucket in turn gives the
    // chains their order, and adding to the index in turn keeps pairs of one hash oldest first.
    int32_t n = m_head;
    while (n >= 0) {
        Node* node = NodeAt(n);
        const int32_t next = node->next;
        LinkLarge(node, n);
        n = next;
    }
    m_head = m_tail = -1;
    return true;
}

void Hash<MapStore>::LinkLarge(Node* node, int32_t i)
{
    Bucket& b = m_pBuckets[node->hash & (uint32_t)m_mask];
    node->next = -1;
    node->prev = b.last;
    if (b.last >= 0)
        NodeAt(b.last)->next = i;
    else
        b.first = i;
    b.last = i;
    IndexAdd(node->hash, i);
}

bool Hash<MapStore>::GrowIndex()
{
    const int bits = 33 - m_indexShift;
    if (bits > 31)
        return false;
    const size_t slots = (size_t)1 << bits;
    auto* index = (IndexSlot*)KZ_ALLOC(slots * sizeof(IndexSlot), false);
    if (!index)
        return false;
    memset(index, 0xFF, slots * sizeof(IndexSlot));
    IndexSlot* old = m_pIndex;
    const uint32_t oldMask = m_indexMask;
    m_pIndex = index;
    m_indexMask = (uint32_t)slots - 1;
    m_indexShift = 32 - bits;
    // NOTE: the old pairs are moved run by run, each run from its start (the slot after an
    // empty one), so pairs of one hash keep their insertion order in the new index.
    uint32_t start = 0;
    while (old[start].node >= 0)
        ++start;
    for (uint32_t i = 1; i <= oldMask + 1; ++i) {
        const IndexSlot& s = old[(start + i) & oldMask];
        if (s.node >= 0)
            IndexAdd(s.hash, s.node);
    }
    KZ_FREE(old);
    return true;
}

void Hash<MapStore>::IndexAdd(uint32_t hash, int32_t node)
{
    uint32_t slot = Home(hash);
    while (m_pIndex[slot].node >= 0)
        slot = (slot + 1) & m_indexMask;
    m_pIndex[slot].hash = hash;
    m_pIndex[slot].node = node;
}

void Hash<MapStore>::IndexRemove(uint32_t hash, int32_t node)
{
    uint32_t hole = Home(hash);
    while (m_pIndex[hole].node != node)
        hole = (hole + 1) & m_indexMask;
    // Shift back every later pair of the run that may sit in the hole (its home lies
    // cyclically at or before the hole).
    for (uint32_t j = (hole + 1) & m_indexMask; m_pIndex[j].node >= 0; j = (j + 1) & m_indexMask) {
        const uint32_t home = Home(m_pIndex[j].hash);
        if (((j - home) & m_indexMask) >= ((j - hole) & m_indexMask)) {
            m_pIndex[hole] = m_pIndex[j];
            hole = j;
        }
    }
    m_pIndex[hole].node = -1;
    m_pIndex[hole].hash = 0xFFFFFFFFu;
}

void Hash<MapStore>::LinkSmall(Node* node, int32_t i)
{
    // After the last node of a bucket at or below the new one's: walking back from the tail
    // passes only the nodes of later buckets.
    const uint32_t bucket = node->hash & (uint32_t)m_mask;
    int32_t after = m_tail;
    while (after >= 0 && BucketOf(after) > bucket)
        after = NodeAt(after)->prev;
    node->prev = after;
    node->next = after >= 0 ? NodeAt(after)->next : m_head;
    if (after >= 0)
        NodeAt(after)->next = i;
    else
        m_head = i;
    if (node->next >= 0)
        NodeAt(node->next)->prev = i;
    else
        m_tail = i;
}

MapStore* Hash<MapStore>::Insert(uint32_t hash, const RValue* key, const RValue* value)
{
    if (!m_pBuckets) {
        if (m_count >= kSmallEntries && !MakeLarge())
            return nullptr;
    } else if (((size_t)m_count + 1) * 4 > ((size_t)m_indexMask + 1) * 3 && !GrowIndex()) {
        // Keep the index at most three quarters full (so it always has an empty slot).
        return nullptr;
    }
    const int32_t i = NewNode();
    if (i < 0)
        return nullptr;
    Node* node = NodeAt(i);
    RV_Clear(&node->store.m_key);
    RV_Clear(&node->store.m_value);
    COPY_RValue(&node->store.m_key, key);
    COPY_RValue(&node->store.m_value, value);
    node->hash = hash;
    node->self = i;
    if (m_pBuckets)
        LinkLarge(node, i);
    else
        LinkSmall(node, i);
    ++m_count;
    return &node->store;
}

void Hash<MapStore>::Unlink(Node* node)
{
    int32_t* first = &m_head;
    int32_t* last = &m_tail;
    if (m_pBuckets) {
        Bucket& b = m_pBuckets[node->hash & (uint32_t)m_mask];
        first = &b.first;
        last = &b.last;
    }
    if (node->prev >= 0)
        NodeAt(node->prev)->next = node->next;
    else
        *first = node->next;
    if (node->next >= 0)
        NodeAt(node->next)->prev = node->prev;
    else
        *last = node->prev;
}

void Hash<MapStore>::Dispose(Node* node, int deleteType)
{
    if (deleteType != eDelete_Free) {
        FREE_RValue(&node->store.m_key);
        FREE_RValue(&node->store.m_value);
    } else {
        RV_Clear(&node->store.m_key);
        RV_Clear(&node->store.m_value);
    }
    node->next = m_freeNodes;
    node->prev = -1;
    m_freeNodes = node->self;
    --m_count;
}

void Hash<MapStore>::Remove(MapStore* store, int deleteType)
{
    Node* node = NodeOf(store);
    if (m_pIndex)
        IndexRemove(node->hash, node->self);
    Unlink(node);
    Dispose(node, deleteType);
}

int Hash<MapStore>::Delete(uint32_t hash, int deleteType)
{
    int32_t n = m_pBuckets ? m_pBuckets[hash & (uint32_t)m_mask].first : m_head;
    for (; n >= 0; n = NodeAt(n)->next) {
        if (NodeAt(n)->hash == hash) {
            Remove(&NodeAt(n)->store, deleteType);
            return 1;
        }
    }
    return 0;
}

void Hash<MapStore>::ClearSmall(int deleteType)
{
    // The large table's order of disposal: buckets from the last, each bucket oldest first.
    int32_t end = m_tail;
    m_head = m_tail = -1;
    while (end >= 0) {
        const uint32_t bucket = BucketOf(end);
        int32_t start = end;
        while (NodeAt(start)->prev >= 0 && BucketOf(NodeAt(start)->prev) == bucket)
            start = NodeAt(start)->prev;
        const int32_t before = NodeAt(start)->prev;
        for (int32_t n = start;;) {
            Node* node = NodeAt(n);
            const int32_t next = node->next;
            Dispose(node, deleteType);
            if (n == end)
                break;
            n = next;
        }
        end = before;
    }
}

void Hash<MapStore>::Clear(int deleteType)
{
    if (!m_pBuckets) {
        ClearSmall(deleteType);
        return;
    }
    for (int b = m_mask; b >= 0; --b) {
        int32_t n = m_pBuckets[b].first;
        m_pBuckets[b].first = m_pBuckets[b].last = -1;
        while (n >= 0) {
            Node* node = NodeAt(n);
            n = node->next;
            Dispose(node, deleteType);
        }
    }
    memset(m_pIndex, 0xFF, ((size_t)m_indexMask + 1) * sizeof(IndexSlot));
}

MapStore* Hash<MapStore>::First() const
{
    if (!m_pBuckets)
        return m_head >= 0 ? &NodeAt(m_head)->store : nullptr;
    for (int b = 0; b <= m_mask; ++b) {
        if (m_pBuckets[b].first >= 0)
            return &NodeAt(m_pBuckets[b].first)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::Last() const
{
    if (!m_pBuckets)
        return m_tail >= 0 ? &NodeAt(m_tail)->store : nullptr;
    for (int b = m_mask; b >= 0; --b) {
        if (m_pBuckets[b].last >= 0)
            return &NodeAt(m_pBuckets[b].last)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::Next(const MapStore* store) const
{
    const Node* node = NodeOf(store);
    if (node->next >= 0)
        return &NodeAt(node->next)->store;
    if (!m_pBuckets)
        return nullptr;
    for (int b = (int)(node->hash & (uint32_t)m_mask) + 1; b <= m_mask; ++b) {
        if (m_pBuckets[b].first >= 0)
            return &NodeAt(m_pBuckets[b].first)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::Previous(const MapStore* store) const
{
    const Node* node = NodeOf(store);
    if (node->prev >= 0)
        return &NodeAt(node->prev)->store;
    if (!m_pBuckets)
        return nullptr;
    for (int b = (int)(node->hash & (uint32_t)m_mask) - 1; b >= 0; --b) {
        if (m_pBuckets[b].last >= 0)
            return &NodeAt(m_pBuckets[b].last)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::FirstInBucket(uint32_t hash) const
{
    const uint32_t bucket = hash & (uint32_t)m_mask;
    if (m_pBuckets) {
        const int32_t n = m_pBuckets[bucket].first;
        return n >= 0 ? &NodeAt(n)->store : nullptr;
    }
    // The list is in bucket order: the bucket's first node is the first at or past it.
    for (int32_t n = m_head; n >= 0; n = NodeAt(n)->next) {
        const uint32_t b = BucketOf(n);
        if (b >= bucket)
            return b == bucket ? &NodeAt(n)->store : nullptr;
    }
    return nullptr;
}

uint32_t Hash<MapStore>::HashOf(const MapStore* store)
{
    return NodeOf(store)->hash;
}
