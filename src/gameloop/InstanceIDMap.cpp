// The instance id map: chained buckets indexed by the id's low bits. Ids are handed out in
// sequence, so the low bits spread them evenly; the bucket table doubles when the chains grow
// past two entries on average, so a lookup stays a step or two however many instances exist.
// Entries are recycled through a free list.

#include "gameloop/Instance.h"

#include "core/MemoryManager.h"

namespace {

constexpr uint32_t INITIAL_BUCKETS = 512;

} // namespace

CInstanceIDMap::~CInstanceIDMap()
{
    if (m_pBuckets) {
        for (uint32_t b = 0; b <= m_mask; ++b) {
            for (Entry* e = m_pBuckets[b].m_pHead; e;) {
                Entry* next = e->m_pNext;
                MemoryManager::Free(e);
                e = next;
            }
        }
        MemoryManager::Free(m_pBuckets);
    }
    while (Entry* e = m_pFreeEntries) {
        m_pFreeEntries = e->m_pNext;
        MemoryManager::Free(e);
    }
}

bool CInstanceIDMap::Grow()
{
    uint32_t count = m_pBuckets ? (m_mask + 1) * 2 : INITIAL_BUCKETS;
    auto* buckets = (Bucket*)MemoryManager::Alloc(sizeof(Bucket) * count, __FILE__, __LINE__, true);
    if (!buckets)
        return false;
    uint32_t mask = count - 1;
    // Old chains are moved in order, so entries of one id keep their order.
    if (m_pBuckets) {
        for (uint32_t b = 0; b <= m_mask; ++b) {
            for (Entry* e = m_pBuckets[b].m_pHead; e;) {
                Entry* next = e->m_pNext;
                Bucket& to = buckets[(uint32_t)e->m_id & mask];
                e->m_pNext = nullptr;
                e->m_pPrev = to.m_pTail;
                (to.m_pTail ? to.m_pTail->m_pNext : to.m_pHead) = e;
                to.m_pTail = e;
                e = next;
            }
        }
        MemoryManager::Free(m_pBuckets);
    }
    m_pBuckets = buckets;
    m_mask = mask;
    return true;
}

bool CInstanceIDMap::Insert(int id, CInstance* inst)
{
    if (!m_pBuckets || (uint32_t)m_count > 2 * (m_mask + 1)) {
        if (!Grow() && !m_pBuckets)
            return false;
    }
    Entry* e = m_pFreeEntries;
    if (e)
        m_pFreeEntries = e->m_pNext;
    else if (!(e = (Entry*)MemoryManager::Alloc(sizeof(Entry), __FILE__, __LINE__, false)))
        return false;
    e->m_id = id;
    e->m_pInstance = inst;
    e->m_pNext = nullptr;
    Bucket& b = m_pBuckets[(uint32_t)id & m_mask];
    e->m_pPrev = b.m_pTail;
    (b.m_pTail ? b.m_pTail->m_pNext : b.m_pHead) = e;
    b.m_pTail = e;
    ++m_count;
    return true;
}

void CInstanceIDMap::Unlink(Entry* e)
{
    Bucket& b = m_pBuckets[(uint32_t)e->m_id & m_mask];
    (e->m_pPrev ? e->m_pPrev->m_pNext : b.m_pHead) = e->m_pNext;
    (e->m_pNext ? e->m_pNext->m_pPrev : b.m_pTail) = e->m_pPrev;
    e->m_pNext = m_pFreeEntries;
    m_pFreeEntries = e;
    --m_count;
}

bool CInstanceIDMap::Delete(int id)
{
    if (!m_pBuckets)
        return false;
    for (Entry* e = m_pBuckets[(uint32_t)id & m_mask].m_pHead; e; e = e->m_pNext) {
        if (e->m_id == id) {
            Unlink(e);
            return true;
        }
    }
    return false;
}

bool CInstanceIDMap::Delete(int id, CInstance* inst)
{
    if (!m_pBuckets)
        return false;
    for (Entry* e = m_pBuckets[(uint32_t)id & m_mask].m_pHead; e; e = e->m_pNext) {
        if (e->m_id == id && e->m_pInstance == inst) {
            Unlink(e);
            return true;
        }
    }
    return false;
}

CInstance* CInstanceIDMap::TakeAny()
{
    if (!m_pBuckets || m_count == 0)
        return nullptr;
    // Buckets before the last one emptied are usually empty already.
    for (uint32_t n = 0; n <= m_mask; ++n) {
        uint32_t b = (m_scanFrom + n) & m_mask;
        if (Entry* e = m_pBuckets[b].m_pHead) {
            m_scanFrom = b;
            CInstance* inst = e->m_pInstance;
            Unlink(e);
            return inst;
        }
    }
    return nullptr;
}
