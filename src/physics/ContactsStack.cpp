// Contact records and their stack. Push searches linearly: one step has few touching pairs.

#include "physics/ContactsStack.h"

#include "core/Console.h"

namespace {
constexpr int STACK_GROWTH = 10;
}

int SContactRecord::PointCount() const
{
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

void ContactsStack::Push(SBoundFixture* a, SBoundFixture* b, const SContactManifold& manifold)
{
    for (int i = 0; i < m_count; ++i) {
        SContactRecord& r = m_records[(size_t)i];
        if ((r.fixtureA == a && r.fixtureB == b) || (r.fixtureA == b && r.fixtureB == a)) {
            if (r.manifoldCount >= SContactRecord::MAX_MANIFOLDS) {
                dbg_csol->Output("WARNING: Too many manifolds in collision\n");
                return;
            }
            r.manifolds[r.manifoldCount++] = manifold;
            return;
        }
    }
    if (m_count >= (int)m_records.size())
        m_records.resize(m_records.size() + STACK_GROWTH);
    SContactRecord& r = m_records[(size_t)m_count++];
    r.manifoldCount = 1;
    r.fixtureA = a;
    r.fixtureB = b;
    r.manifolds[0] = manifold;
}

SContactRecord* ContactsStack::Pop()
{
    if (m_count == 0)
        return nullptr;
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
}
