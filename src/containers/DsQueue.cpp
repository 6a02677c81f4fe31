// The queue container: values live in one array between a head and an end index. Dequeuing
// moves the head instead of the values, and the array is compacted only when many dead
// elements have gathered in front. The text form keeps the whole array, dead elements and
// unused capacity included, so a read restores end, head and capacity exactly.
#include "containers/DsQueue.h"

#include "containers/DsValues.h"
#include "containers/Stream.h"

#include <utility>

CDS_Queue::CDS_Queue() : m_end(0), m_head(0), m_capacity(0), m_pValues(nullptr), m_reserved(0) {}

CDS_Queue::~CDS_Queue()
{
    Clear();
    DS_FreeValues(&m_pValues, &m_reserved);
}

CDS_Queue* CDS_Queue::Enqueue(const RValue* value)
{
    // The copy comes first: value may live in the block that growing moves.
    RValue copy;
    COPY_RValue(&copy, value);
    if (m_end >= m_capacity) {
        if (!DS_Reserve(&m_pValues, &m_reserved, (int64_t)m_end + 16)) {
            FREE_RValue(&copy);
            return this;
        }
        m_capacity = m_end + 16;
    }
    // The element may still hold a value from before a compaction.
    FREE_RValue(&m_pValues[m_end]);
    DS_MoveInto(&m_pValues[m_end], &copy);
    ++m_end;
    return this;
}

RValue* CDS_Queue::Dequeue()
{
    if (m_head == m_end)
        return nullptr;
    const int old = m_head++;
    if (old <= 15 || old < m_end / 2)
        return &m_pValues[old];
    // Compaction moves at most old - 1 elements, so the returned element is never touched.
    const int live = m_end - m_head;
    for (int i = 0; i < live; ++i)
        ASSIGN_RValue(&m_pValues[i], &m_pValues[m_head + i]);
    m_end = live;
    m_head = 0;
    return &m_pValues[old];
}

RValue* CDS_Queue::Head()
{
    return m_head == m_end ? nullptr : &m_pValues[m_head];
}

RValue* CDS_Queue::Tail()
{
    return m_head == m_end ? nullptr : &m_pValues[m_end - 1];
}

void CDS_Queue::Clear()
{
    for (int i = 0; i < m_capacity; ++i)
        FREE_RValue(&m_pValues[i]);
    m_end = 0;
    m_head = 0;
    m_capacity = 0;
}

void CDS_Queue::Assign(const CDS_Queue* other)
{
    if (!other) {
        Clear();
        return;
    }
    if (other == this || !DS_AssignValues(&m_pValues, &m_reserved, m_capacity, other->m_pValues, other->m_capacity))
        return;
    m_end = other->m_end;
    m_head = other->m_head;
    m_capacity = other->m_capacity;
}

void CDS_Queue::Mark4GC(unsigned char* markMap, int length)
{
    for (int i = 0; i < m_capacity; ++i)
        DS_MarkValue(&m_pValues[i], markMap, length);
}

char* CDS_Queue::WriteToString()
{
    CStream s(0);
    s.WriteInteger(202);
    s.WriteInteger(m_end);
    s.WriteInteger(m_head);
    s.WriteInteger(m_capacity);
    DS_WriteValues(&s, m_pValues, m_capacity);
    return DS_StreamToText(&s);
}

bool CDS_Queue::ReadFromString(const char* text, bool legacy)
{
    CStream s(0);
    int32_t version = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 201 && version != 202))
        return false;
    const int mode = DS_ReadMode(version == 201, legacy);
    if (s.Remaining() < 8)
        return false;
    const int32_t end = s.ReadInteger();
    const int32_t head = s.ReadInteger();
    int32_t capacity = 0;
    if (!DS_ReadCount(&s, mode, 1, &capacity) || head < 0 || head > end || end > capacity)
        return false;
    CDS_Queue read;
    if (capacity > 0 && !DS_Reserve(&read.m_pValues, &read.m_reserved, capacity))
        return false;
    read.m_capacity = capacity;
    if (!DS_ReadValues(read.m_pValues, &s, capacity, mode))
        return false;
    read.m_end = end;
    read.m_head = head;
    Clear();
    std::swap(m_end, read.m_end);
    std::swap(m_head, read.m_head);
    std::swap(m_capacity, read.m_capacity);
    std::swap(m_pValues, read.m_pValues);
    std::swap(m_reserved, read.m_reserved);
    return true;
}
