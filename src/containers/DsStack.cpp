// The stack container: one growable array of counted copies with the top at count - 1. A
// popped element keeps its reference until it is overwritten, as callers copy it right away.
#include "containers/DsStack.h"

#include "containers/DsValues.h"
#include "containers/Stream.h"

#include <utility>

CDS_Stack::CDS_Stack() : m_count(0), m_capacity(0), m_pValues(nullptr), m_reserved(0) {}

CDS_Stack::~CDS_Stack()
{
    Clear();
}

CDS_Stack* CDS_Stack::Push(const RValue* value)
{
    // The copy comes first: value may live in the block that growing moves.
    RValue copy;
    COPY_RValue(&copy, value);
    if (m_count >= m_capacity) {
        if (!DS_Reserve(&m_pValues, &m_reserved, (int64_t)m_count + 16)) {
            FREE_RValue(&copy);
            return this;
        }
        m_capacity = m_count + 16;
    }
    // The element may still hold a popped value.
    FREE_RValue(&m_pValues[m_count]);
    DS_MoveInto(&m_pValues[m_count], &copy);
    ++m_count;
    return this;
}

RValue* CDS_Stack::Pop()
{
    if (m_count == 0)
        return nullptr;
    --m_count;
    return &m_pValues[m_count];
}

RValue* CDS_Stack::Top()
{
    return m_count == 0 ? nullptr : &m_pValues[m_count - 1];
}

void CDS_Stack::Clear()
{
    // Popped elements above the count still hold references.
    for (int i = 0; i < m_capacity; ++i)
        FREE_RValue(&m_pValues[i]);
    DS_FreeValues(&m_pValues, &m_reserved);
    m_count = 0;
    m_capacity = 0;
}

void CDS_Stack::Assign(const CDS_Stack* other)
{
    if (!other) {
        Clear();
        return;
    }
    if (other == this || !DS_AssignValues(&m_pValues, &m_reserved, m_capacity, other->m_pValues, other->m_capacity))
        return;
    m_count = other->m_count;
    m_capacity = other->m_capacity;
}

void CDS_Stack::Mark4GC(unsigned char* markMap, int length)
{
    for (int i = 0; i < m_count; ++i)
        DS_MarkValue(&m_pValues[i], markMap, length);
}

char* CDS_Stack::WriteToString()
{
    CStream s(0);
    s.WriteInteger(102);
    s.WriteInteger(m_count);
    DS_WriteValues(&s, m_pValues, m_count);
    return DS_StreamToText(&s);
}

bool CDS_Stack::ReadFromString(const char* text, bool legacy)
{
    CStream s(0);
    int32_t version = 0;
    int32_t count = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 101 && version != 102))
        return false;
    const int mode = DS_ReadMode(version == 101, legacy);
    if (!DS_ReadCount(&s, mode, 1, &count))
        return false;
    CDS_Stack read;
    if (count > 0 && !DS_Reserve(&read.m_pValues, &read.m_reserved, count))
        return false;
    read.m_capacity = count;
    if (!DS_ReadValues(read.m_pValues, &s, count, mode))
        return false;
    read.m_count = count;
    Clear();
    std::swap(m_count, read.m_count);
    std::swap(m_capacity, read.m_capacity);
    std::swap(m_pValues, read.m_pValues);
    std::swap(m_reserved, read.m_reserved);
    return true;
}
