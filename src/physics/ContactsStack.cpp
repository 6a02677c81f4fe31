// Contact records and their stack. A step of a pile of bodies reports over a thousand touching
// pairs, several times each, so Push finds the record of a pair through an index instead of
// searching the records.

#include "physics/ContactsStack.h"

#include "core/Console.h"

#include <algorithm>

namespace {

constexpr int STACK_GROWTH = 10;
// The index size must be a power of two, because Entry masks the hash with size - 1; doubling from
// 64 keeps it one.
constexpr size_t MIN_INDEX = 64;

bool Names(const SContactRecord& r, const SBoundFixture* a, const SBoundFixture* b)
{
    return (r.fixtureA == a && r.fixtureB == b) || (r.fixtureA == b && r.fixtureB == a);
}

} // namespace

int SContactRecord::PointCount() const
{
    // Summed on each call, since Push can still add manifolds to the record.
    int total = 0;
    for (int i = 0; i < manifoldCount; ++i)
        total += manifolds[i].pointCount;
    return total;
}

bool SContactRecord::Locate(int n, int& manifold, int& point) const
{
    if (n < 0)
        return false;
    int before = 0;
    for (int i = 0; i < manifoldCount; ++i) {
        // With manifolds of 2 and 1 points, n = 2 passes the first (upTo 2 is not above 2) and
        // lands in the second as manifold 1, point 0.
        int upTo = before + manifolds[i].pointCount;
        if (upTo > n) {
            manifold = i;
            point = n - before;
            return true;
        }
        before = upTo;
    }
    return false;
}

ContactsStack::ContactsStack() : m_records(STACK_GROWTH) {}

ContactsStack::SIndexEntry& ContactsStack::Entry(const SBoundFixture* a, const SBoundFixture* b)
{
    // Ordering the two addresses makes (a, b) and (b, a) hash to the same entry.
    const uintptr_t lo = std::min((uintptr_t)a, (uintptr_t)b), hi = std::max((uintptr_t)a, (uintptr_t)b);
    const size_t mask = m_index.size() - 1;
    size_t i = (size_t)((lo * 0x9E3779B97F4A7C15ull ^ hi * 0xC2B2AE3D27D4EB4Full) >> 17) & mask;
    // An entry with an older stamp counts as free and ends the probe. Push keeps at least half of
    // the entries free, so the loop terminates; the index must not be empty here.
    while (m_index[i].stamp == m_stamp && (m_index[i].lo != lo || m_index[i].hi != hi))
        i = (i + 1) & mask;
    SIndexEntry& e = m_index[i];
    // The key is written even into a free entry, but the entry only comes into use when the caller
    // sets its stamp.
    e.lo = lo;
    e.hi = hi;
    return e;
}

void ContactsStack::ResetIndex()
{
    m_indexed = 0;
    // Moving the stamp on puts every entry out of use without touching the array.
    if (++m_stamp == 0) {
        // After 2^32 resets an entry's stamp could match again: every entry is cleared.
        std::fill(m_index.begin(), m_index.end(), SIndexEntry());
        m_stamp = 1;
    }
}

void ContactsStack::Reindex(size_t size)
{
    // Fresh entries carry stamp 0, which m_stamp never keeps, so they all read as free.
    if (size > m_index.size())
        m_index.assign(size, SIndexEntry());
    ResetIndex();
    for (int i = 0; i < m_count; ++i) {
        const SContactRecord& r = m_records[(size_t)i];
        SIndexEntry& e = Entry(r.fixtureA, r.fixtureB);
        // Two records can name the same pair once Invalidate has nulled fixtures: (A, B) and (A,
        // C) both become (A, null) when B and C go. The earlier record keeps the entry.
        if (e.stamp == m_stamp)
            continue;
        e.record = i;
        e.stamp = m_stamp;
        ++m_indexed;
    }
}

void ContactsStack::Push(SBoundFixture* a, SBoundFixture* b, const SContactManifold& manifold)
{
    // Growth has to come before Entry, because Reindex may reallocate m_index and leave the
    // reference dangling. With 64 entries the 32nd pair still fits, and the next one doubles the
    // index to 128.
    if ((size_t)(m_indexed + 1) * 2 > m_index.size())
        Reindex(std::max(MIN_INDEX, m_index.size() * 2));
    SIndexEntry& e = Entry(a, b);
    // Pop leaves entries behind, so the record number may lie past m_count or belong to another
    // pair by now; both are checked before the record is trusted.
    if (e.stamp == m_stamp && e.record < m_count && Names(m_records[(size_t)e.record], a, b)) {
        SContactRecord& r = m_records[(size_t)e.record];
        if (r.manifoldCount >= SContactRecord::MAX_MANIFOLDS) {
            dbg_csol->Output("WARNING: Too many manifolds in collision\n");
            return;
        }
        r.manifolds[r.manifoldCount++] = manifold;
        return;
    }
    if (m_count >= (int)m_records.size())
        m_records.resize(m_records.size() + STACK_GROWTH);
    // A stale entry of this same pair is already counted in m_indexed and is simply pointed at the
    // new record.
    if (e.stamp != m_stamp) {
        e.stamp = m_stamp;
        ++m_indexed;
    }
    e.record = m_count;
    SContactRecord& r = m_records[(size_t)m_count++];
    // Storage is reused, so old manifolds may remain in the record; the count of 1 hides them.
    r.manifoldCount = 1;
    r.fixtureA = a;
    r.fixtureB = b;
    r.manifolds[0] = manifold;
}

SContactRecord* ContactsStack::Pop()
{
    if (m_count == 0)
        return nullptr;
    // Taking the last record also drops the entries that earlier pops left stale, so they do not
    // fill the index.
    if (m_count == 1)
        ResetIndex();
    return &m_records[(size_t)--m_count];
}

void ContactsStack::Invalidate(const SBoundFixture* fixture)
{
    for (int i = 0; i < m_count; ++i) {
        SContactRecord& r = m_records[(size_t)i];
        if (r.fixtureA == fixture)
            r.fixtureA = nullptr;
        if (r.fixtureB == fixture)
            r.fixtureB = nullptr;
    }
    // The records' pairs changed: later reports of a pair now find the first record naming it.
    Reindex(m_index.size());
}

void ContactsStack::Clear()
{
    m_count = 0;
    ResetIndex();
}
