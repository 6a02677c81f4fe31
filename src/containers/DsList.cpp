// The list container: counted copies in one growable array. Elements past the length never
// hold references (they are the number 0, or undefined after a clear), which lets appends copy
// without releasing. Searches and sorts compare with KZCompareVal within theprec.
#include "containers/DsList.h"

#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "containers/Stream.h"
#include "core/Random.h"
#include "core/ValueCompare.h"

#include <cmath>
#include <cstring>
#include <utility>

CDS_List::CDS_List() : m_length(0), m_capacity(0), m_pValues(nullptr), m_reserved(0), m_clearing(false) {}

CDS_List::~CDS_List()
{
    // As Clear, without resetting elements that are about to go.
    DS_AutoMutex lock;
    m_clearing = true;
    for (int i = 0; i < m_length; ++i) {
        RValue* v = &m_pValues[i];
        if (DS_IsMarked(v))
            DS_DestroyMarked(v);
        else if (RV_HoldsRef(v))
            FREE_RValue__Pre(v);
    }
    DS_FreeValues(&m_pValues, &m_reserved);
}

CDS_List* CDS_List::AddGrowing(const RValue* value)
{
    // The copy comes first: value may live in the block that growing moves.
    RValue copy;
    COPY_RValue(&copy, value);
    const int step = m_capacity < 128 ? 16 : m_capacity / 8;
    if (!GrowTo((int64_t)m_length + step)) {
        FREE_RValue(&copy);
        return this;
    }
    DS_MoveInto(&m_pValues[m_length], &copy);
    ++m_length;
    return this;
}

bool CDS_List::GrowTo(int64_t n)
{
    if (n > 0x7FFFFFFF || !DS_Reserve(&m_pValues, &m_reserved, n))
        return false;
    m_capacity = (int)n;
    return true;
}

void CDS_List::Insert(int position, const RValue* value)
{
    if (position < 0 || position > m_length)
        return;
    // The copy comes first: value may be an element that growing or the shift moves.
    RValue copy;
    COPY_RValue(&copy, value);
    if (m_length >= m_capacity && !GrowTo((int64_t)m_length + 16)) {
        FREE_RValue(&copy);
        return;
    }
    memmove(&m_pValues[position + 1], &m_pValues[position], (size_t)(m_length - position) * sizeof(RValue));
    DS_MoveInto(&m_pValues[position], &copy);
    ++m_length;
}

RValue* CDS_List::Set(int position, const RValue* value, RValue* out)
{
    if (position < 0)
        return nullptr;
    RValue copy;
    COPY_RValue(&copy, value);
    const int64_t length = position >= m_length ? (int64_t)position + 1 : m_length;
    if (length >= m_capacity && !GrowTo(length + 16)) {
        FREE_RValue(&copy);
        return nullptr;
    }
    m_length = (int)length;
    if (out)
        ASSIGN_RValue(out, &m_pValues[position]);
    FREE_RValue(&m_pValues[position]);
    DS_MoveInto(&m_pValues[position], &copy);
    return out;
}

void CDS_List::Replace(int position, const RValue* value)
{
    if (position >= 0 && position < m_length)
        ASSIGN_RValue(&m_pValues[position], value);
}

void CDS_List::Delete(int position)
{
    if (position < 0 || position >= m_length)
        return;
    FREE_RValue(&m_pValues[position]);
    memmove(&m_pValues[position], &m_pValues[position + 1], (size_t)(m_length - position - 1) * sizeof(RValue));
    --m_length;
    RV_SetReal(&m_pValues[m_length], 0.0);
}

int CDS_List::Find(const RValue* value) const
{
    const RValue* v = m_pValues;
    if (value->kind == KIND_NUMBER) {
        // The common search for a number, with KZCompareVal's tolerance rule inlined.
        const double x = value->val;
        const double eps = theprec;
        for (int i = 0; i < m_length; ++i) {
            if (v[i].kind == KIND_NUMBER || v[i].kind == KIND_BOOL) {
                if (!(std::fabs(v[i].val - x) > eps))
                    return i;
            } else if (KZCompareVal(v[i], *value, eps) == 0) {
                return i;
            }
        }
        return -1;
    }
    for (int i = 0; i < m_length; ++i) {
        if (KZCompareVal(v[i], *value, theprec) == 0)
            return i;
    }
    return -1;
}

void CDS_List::Sort(bool ascending)
{
    RValue* v = m_pValues;
    for (int i = 1; i < m_length; ++i) {
        for (int j = i; j > 0 && (KZCompareVal(v[j - 1], v[j], theprec) > 0) == ascending; --j)
            std::swap(v[j - 1], v[j]);
    }
}

void CDS_List::Shuffle()
{
    if (m_length <= 0)
        return;
    const int64_t rounds = (int64_t)m_length * 8;
    for (int64_t r = 0; r < rounds; ++r) {
        const uint32_t a = KZRandom(m_length);
        const uint32_t b = KZRandom(m_length);
        std::swap(m_pValues[a], m_pValues[b]);
    }
}

void CDS_List::Clear()
{
    DS_AutoMutex lock;
    if (m_clearing)
        return;
    m_clearing = true;
    for (int i = 0; i < m_length; ++i) {
        RValue* v = &m_pValues[i];
        if (DS_IsMarked(v))
            DS_DestroyMarked(v);
        v->kind &= 0xFFFFu;
        FREE_RValue(v);
    }
    m_length = 0;
    m_clearing = false;
}

void CDS_List::Assign(const CDS_List* other)
{
    if (!other) {
        Clear();
        return;
    }
    if (other == this || !DS_AssignValues(&m_pValues, &m_reserved, m_capacity, other->m_pValues, other->m_capacity))
        return;
    // NOTE: a nested container has one owner. Copying the marks would let either list destroy
    // it, and the other would later destroy whatever container next took the freed id.
    for (int i = 0; i < other->m_capacity; ++i)
        m_pValues[i].kind &= ~(DS_MARK_MAP | DS_MARK_LIST);
    m_length = other->m_length;
    m_capacity = other->m_capacity;
}

void CDS_List::Mark4GC(unsigned char* markMap, int length)
{
    for (int i = 0; i < m_length; ++i)
        DS_MarkValue(&m_pValues[i], markMap, length);
}

char* CDS_List::WriteToString()
{
    CStream s(0);
    s.WriteInteger(302);
    s.WriteInteger(m_length);
    DS_WriteValues(&s, m_pValues, m_length);
    return DS_StreamToText(&s);
}

bool CDS_List::ReadFromString(const char* text, bool legacy)
{
    CStream s(0);
    int32_t version = 0;
    int32_t count = 0;
    if (!DS_OpenText(&s, text, &version) || (version != 301 && version != 302))
        return false;
    const int mode = DS_ReadMode(version == 301, legacy);
    if (!DS_ReadCount(&s, mode, 1, &count))
        return false;
    CDS_List read;
    if (count > 0 && !read.GrowTo(count))
        return false;
    // The length covers every element from the start, so the destructor releases what a failed
    // read leaves (the elements not read yet are still the number 0).
    read.m_length = count;
    if (!DS_ReadValues(read.m_pValues, &s, count, mode))
        return false;
    Clear();
    DS_FreeValues(&m_pValues, &m_reserved);
    std::swap(m_length, read.m_length);
    std::swap(m_capacity, read.m_capacity);
    std::swap(m_pValues, read.m_pValues);
    std::swap(m_reserved, read.m_reserved);
    return true;
}
