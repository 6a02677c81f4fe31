// The priority queue container: two parallel arrays of counted copies. Minimum and maximum are
// linear scans that keep the lowest index among equal priorities; removal fills the hole with
// the last pair, so indices of other pairs change.
#include "containers/DsPriority.h"

#include "containers/DsValues.h"
#include "containers/Stream.h"
#include "core/ValueCompare.h"

#include <utility>

// With both capacities 0, the first Add takes the growth path and the loops in Clear never touch
// the null pointers. The two capacities change together everywhere, so pair i is always
// m_pValues[i] with m_pPriorities[i].
CDS_Priority::CDS_Priority()
    : m_count(0), m_valueCapacity(0), m_pValues(nullptr), m_priorityCapacity(0), m_pPriorities(nullptr),
      m_valuesReserved(0), m_prioritiesReserved(0)
{
}

CDS_Priority::~CDS_Priority()
{
    Clear();
}

void CDS_Priority::Add(const RValue* value, const RValue* priority)
{
    // The arguments may point into these arrays, for example a pointer returned by Find, so they
    // are copied before growing can move the blocks.
    RValue v, p;
    COPY_RValue(&v, value);
    COPY_RValue(&p, priority);
    // A full queue of 16 pairs grows to 32. If either reservation fails, the copies are released,
    // the new pair is dropped and the count and capacities stay as they were.
    if (m_count >= m_valueCapacity) {
        const int64_t n = (int64_t)m_count + 16;
        if (!DS_Reserve(&m_pValues, &m_valuesReserved, n) || !DS_Reserve(&m_pPriorities, &m_prioritiesReserved, n)) {
            FREE_RValue(&v);
            FREE_RValue(&p);
            return;
        }
        m_valueCapacity = m_priorityCapacity = (int)n;
    }
    FREE_RValue(&m_pValues[m_count]);
    FREE_RValue(&m_pPriorities[m_count]);
    DS_MoveInto(&m_pValues[m_count], &v);
    DS_MoveInto(&m_pPriorities[m_count], &p);
    ++m_count;
}

int CDS_Priority::FindIndex(const RValue* value) const
{
    // The lowest matching index wins, so with duplicate values Find, Change and Delete act on one
    // pair only.
    for (int i = 0; i < m_count; ++i) {
        if (KZCompareVal(m_pValues[i], *value, theprec) == 0)
            return i;
    }
    return -1;
}

RValue* CDS_Priority::Find(const RValue* value)
{
    const int i = FindIndex(value);
    // The pointer leads into the array itself, so use it before the next Add, removal or Clear.
    return i < 0 ? nullptr : &m_pPriorities[i];
}

void CDS_Priority::Change(const RValue* value, const RValue* priority)
{
    const int i = FindIndex(value);
    if (i >= 0)
        ASSIGN_RValue(&m_pPriorities[i], priority);
}

void CDS_Priority::RemoveAt(int i)
{
    // Needs 0 <= i < m_count. Removing index 1 from A, B, C, D leaves A, D, C.
    const int last = m_count - 1;
    if (i != last) {
        ASSIGN_RValue(&m_pValues[i], &m_pValues[last]);
        ASSIGN_RValue(&m_pPriorities[i], &m_pPriorities[last]);
    }
    // The last pair's references go now rather than linger past the count.
    FREE_RValue(&m_pValues[last]);
    FREE_RValue(&m_pPriorities[last]);
    // The vacated slots stay inside the capacity, where Add, Clear, Assign and Mark4GC still visit
    // them, so they must hold a valid plain value.
    RV_SetReal(&m_pValues[last], 0.0);
    RV_SetReal(&m_pPriorities[last], 0.0);
    m_count = last;
}

void CDS_Priority::Delete(const RValue* value)
{
    const int i = FindIndex(value);
    if (i >= 0)
        RemoveAt(i);
}

int CDS_Priority::BestIndex(int sign) const
{
    // Multiplying by sign turns one test into both searches. For priorities 5, 2, 2 and sign -1,
    // index 1 beats index 0, and index 2 only ties, so the result is 1. An empty queue would also
    // give 0, so callers check the count first.
    int best = 0;
    for (int i = 1; i < m_count; ++i) {
        if (KZCompareVal(m_pPriorities[i], m_pPriorities[best], theprec) * sign > 0)
            best = i;
    }
    return best;
}

RValue* CDS_Priority::FindMin()
{
    return m_count == 0 ? nullptr : &m_pValues[BestIndex(-1)];
}

RValue* CDS_Priority::FindMax()
{
    return m_count == 0 ? nullptr : &m_pValues[BestIndex(1)];
}

void CDS_Priority::DeleteBest(RValue* out, int sign)
{
    FREE_RValue(out);
    RV_SetReal(out, 0.0);
    if (m_count == 0)
        return;
    const int best = BestIndex(sign);
    FREE_RValue(out);
    // The copy must precede RemoveAt, which overwrites or releases that slot.
    COPY_RValue(out, &m_pValues[best]);
    RemoveAt(best);
}

void CDS_Priority::DeleteMin(RValue* out)
{
    DeleteBest(out, -1);
}

void CDS_Priority::DeleteMax(RValue* out)
{
    DeleteBest(out, 1);
}

void CDS_Priority::Clear()
{
    // The loops run to the capacity, not the count, because spare slots hold values too.
    for (int i = 0; i < m_valueCapacity; ++i)
        FREE_RValue(&m_pValues[i]);
    for (int i = 0; i < m_priorityCapacity; ++i)
        FREE_RValue(&m_pPriorities[i]);
    DS_FreeValues(&m_pValues, &m_valuesReserved);
    DS_FreeValues(&m_pPriorities, &m_prioritiesReserved);
    m_count = m_valueCapacity = m_priorityCapacity = 0;
}

void CDS_Priority::Assign(const CDS_Priority* other)
{
    if (!other) {
        Clear();
        return;
    }
    if (other == this || !DS_Reserve(&m_pValues, &m_valuesReserved, other->m_valueCapacity)
        || !DS_Reserve(&m_pPriorities, &m_prioritiesReserved, other->m_priorityCapacity))
        return;
    // Both blocks are reserved above, so neither assignment can fail.
    DS_AssignValues(&m_pValues, &m_valuesReserved, m_valueCapacity, other->m_pValues, other->m_valueCapacity);
    // The helper is given the old capacities, so the fields are updated only after both calls.
    DS_AssignValues(&m_pPriorities, &m_prioritiesReserved, m_priorityCapacity, other->m_pPriorities,
                    other->m_priorityCapacity);
    m_count = other->m_count;
    m_valueCapacity = other->m_valueCapacity;
    m_priorityCapacity = other->m_priorityCapacity;
}

void CDS_Priority::Mark4GC(unsigned char* markMap, int length)
{
    for (int i = 0; i < m_valueCapacity; ++i)
        DS_MarkValue(&m_pValues[i], markMap, length);
    for (int i = 0; i < m_priorityCapacity; ++i)
        DS_MarkValue(&m_pPriorities[i], markMap, length);
}

char* CDS_Priority::WriteToString()
{
    CStream s(0);
    s.WriteInteger(502);
    // Spare slots are not written: 3 pairs held in 16 slots read back with capacity 3, and the
    // next Add grows that to 19.
    s.WriteInteger(m_count);
    DS_WriteValues(&s, m_pPriorities, m_count);
    DS_WriteValues(&s, m_pValues, m_count);
    return DS_StreamToText(&s);
}

bool CDS_Priority::ReadFromString(const char* text, bool legacy)
{
    CStream s(0);
    int32_t version = 0;
    int32_t count = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 501 && version != 502))
        return false;
    const int mode = DS_ReadMode(version == 501, legacy);
    if (!DS_ReadCount(&s, mode, 2, &count))
        return false;
    CDS_Priority read;
    if (count > 0
        && (!DS_Reserve(&read.m_pValues, &read.m_valuesReserved, count)
            || !DS_Reserve(&read.m_pPriorities, &read.m_prioritiesReserved, count)))
        return false;
    // Set before the values are read, so that on a failed read the destructor of read releases
    // what had already arrived.
    read.m_valueCapacity = read.m_priorityCapacity = count;
    if (!DS_ReadValues(read.m_pPriorities, &s, count, mode) || !DS_ReadValues(read.m_pValues, &s, count, mode))
        return false;
    read.m_count = count;
    // Clearing first means the swaps hand read an empty state. Each pointer must travel with its
    // capacity and reserved count.
    Clear();
    std::swap(m_count, read.m_count);
    std::swap(m_valueCapacity, read.m_valueCapacity);
    std::swap(m_pValues, read.m_pValues);
    std::swap(m_priorityCapacity, read.m_priorityCapacity);
    std::swap(m_pPriorities, read.m_pPriorities);
    std::swap(m_valuesReserved, read.m_valuesReserved);
    std::swap(m_prioritiesReserved, read.m_prioritiesReserved);
    return true;
}
