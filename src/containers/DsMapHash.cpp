// The ds map's table. Three structures share the entries:
// - bucket chains (doubly linked node indices) give the iteration order, which depends on the
//   bucket count and on insertion order within a bucket, exactly as the text form expects;
// - an open-addressing index of (hash, node) pairs with linear probing finds entries by hash
//   in constant time; deletion shifts later pairs back, so pairs of one hash stay in insertion
//   order and the first match of a probe is the first match of its bucket chain;
// - nodes live in chunks that never move and are recycled through a free list.
#include "containers/DsMapHash.h"

#include "core/MemoryManager.h"

#include <cstring>

namespace {

constexpr int kIndexStartBits = 3;

} // namespace

Hash<MapStore>::Hash(int buckets)
    : m_pBuckets(nullptr), m_mask(0), m_count(0), m_pChunks(nullptr), m_chunkSlots(0), m_nodesMade(0), m_freeNodes(-1),
      m_pIndex(nullptr), m_indexMask(0), m_indexShift(32)
{
    if (buckets < 1)
        buckets = 1;
    m_pBuckets = (Bucket*)KZ_ALLOC((size_t)buckets * sizeof(Bucket), false);
    if (!m_pBuckets) {
        buckets = 1;
        m_pBuckets = (Bucket*)KZ_ALLOC(sizeof(Bucket), false);
    }
    memset(m_pBuckets, 0xFF, (size_t)buckets * sizeof(Bucket));
    m_mask = buckets - 1;
}

Hash<MapStore>::~Hash()
{
    Clear(eDelete_Delete);
    const int32_t chunks = m_nodesMade == 0 ? 0 : 1 + (m_nodesMade > kFirstChunk ? ((m_nodesMade - kFirstChunk - 1) >> kChunkShift) + 1 : 0);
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
    // A new chunk starts at node 0, at node 16 and at every 256 nodes after that.
    const bool starts = i == 0 || (i >= kFirstChunk && ((i - kFirstChunk) & ((1 << kChunkShift) - 1)) == 0);
    if (starts) {
        const int32_t c = i == 0 ? 0 : 1 + ((i - kFirstChunk) >> kChunkShift);
        if (c >= m_chunkSlots) {
            const int32_t slots = m_chunkSlots == 0 ? 4 : m_chunkSlots * 2;
            if (!MemoryManager::SetLength((void**)&m_pChunks, (size_t)slots * sizeof(Node*), __FILE__, __LINE__))
                return -1;
            m_chunkSlots = slots;
        }
        const size_t nodes = i == 0 ? kFirstChunk : (size_t)1 << kChunkShift;
        m_pChunks[c] = (Node*)KZ_ALLOC(sizeof(Node) * nodes, false); // nodes are set up when used
        if (!m_pChunks[c])
            return -1;
    }
    ++m_nodesMade;
    return i;
}

bool Hash<MapStore>::GrowIndex()
{
    const int bits = m_pIndex ? 33 - m_indexShift : kIndexStartBits;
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
    if (old) {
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
    }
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

MapStore* Hash<MapStore>::Insert(uint32_t hash, const RValue* key, const RValue* value)
{
    // Keep the index at most three quarters full (so it always has an empty slot).
    if (((size_t)m_count + 1) * 4 > ((size_t)m_indexMask + (m_pIndex ? 1 : 0)) * 3 && !GrowIndex())
        return nullptr;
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
    Bucket& b = m_pBuckets[hash & (uint32_t)m_mask];
    node->next = -1;
    node->prev = b.last;
    if (b.last >= 0)
        NodeAt(b.last)->next = i;
    else
        b.first = i;
    b.last = i;
    IndexAdd(hash, i);
    ++m_count;
    return &node->store;
}

void Hash<MapStore>::Unlink(Node* node)
{
    Bucket& b = m_pBuckets[node->hash & (uint32_t)m_mask];
    if (node->prev >= 0)
        NodeAt(node->prev)->next = node->next;
    else
        b.first = node->next;
    if (node->next >= 0)
        NodeAt(node->next)->prev = node->prev;
    else
        b.last = node->prev;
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
    IndexRemove(node->hash, node->self);
    Unlink(node);
    Dispose(node, deleteType);
}

int Hash<MapStore>::Delete(uint32_t hash, int deleteType)
{
    for (int32_t n = m_pBuckets[hash & (uint32_t)m_mask].first; n >= 0; n = NodeAt(n)->next) {
        if (NodeAt(n)->hash == hash) {
            Remove(&NodeAt(n)->store, deleteType);
            return 1;
        }
    }
    return 0;
}

void Hash<MapStore>::Clear(int deleteType)
{
    for (int b = m_mask; b >= 0; --b) {
        int32_t n = m_pBuckets[b].first;
        m_pBuckets[b].first = m_pBuckets[b].last = -1;
        while (n >= 0) {
            Node* node = NodeAt(n);
            n = node->next;
            Dispose(node, deleteType);
        }
    }
    if (m_pIndex)
        memset(m_pIndex, 0xFF, ((size_t)m_indexMask + 1) * sizeof(IndexSlot));
}

MapStore* Hash<MapStore>::First() const
{
    for (int b = 0; b <= m_mask; ++b) {
        if (m_pBuckets[b].first >= 0)
            return &NodeAt(m_pBuckets[b].first)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::Last() const
{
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
    for (int b = (int)(node->hash & (uint32_t)m_mask) - 1; b >= 0; --b) {
        if (m_pBuckets[b].last >= 0)
            return &NodeAt(m_pBuckets[b].last)->store;
    }
    return nullptr;
}

MapStore* Hash<MapStore>::FirstInBucket(uint32_t hash) const
{
    const int32_t n = m_pBuckets[hash & (uint32_t)m_mask].first;
    return n >= 0 ? &NodeAt(n)->store : nullptr;
}

uint32_t Hash<MapStore>::HashOf(const MapStore* store)
{
    return NodeOf(store)->hash;
}
