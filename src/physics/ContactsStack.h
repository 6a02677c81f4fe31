// The contacts a world step reported, merged per pair of fixtures: each record keeps up to 8
// manifolds (one per report) with their world normal and points in metres. Filled while the
// library steps, emptied last in, first out when the collision events are dispatched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SBoundFixture;

// One reported manifold in world space.
struct SContactManifold {
    int32_t pointCount = 0;
    float normalX = 0.0f, normalY = 0.0f;
    float pointX[2] = {0.0f, 0.0f};
    float pointY[2] = {0.0f, 0.0f};
};

struct SContactRecord {
    static constexpr int MAX_MANIFOLDS = 8;
    int32_t manifoldCount = 0;
    SBoundFixture* fixtureA = nullptr; // null once that fixture was removed
    SBoundFixture* fixtureB = nullptr;
    SContactManifold manifolds[MAX_MANIFOLDS];

    // Total points over the manifolds.
    int PointCount() const;
    // Manifold and point of point n counted over the manifolds in order; false when n is out
    // of range.
    bool Locate(int n, int& manifold, int& point) const;
};

class ContactsStack {
public:
    ContactsStack();
    // Stores one report of the pair (a, b): into the pair's record when there is one (in
    // either order; a ninth report is dropped with a warning), else into a new record.
    void Push(SBoundFixture* a, SBoundFixture* b, const SContactManifold& manifold);
    // The last record, removed; null when empty. Valid until the next Push.
    SContactRecord* Pop();
    // Stored records that name the fixture stop naming it.
    void Invalidate(const SBoundFixture* fixture);
    void Clear() { m_count = 0; }
    int Count() const { return m_count; }
    int Capacity() const { return (int)m_records.size(); }
    const SContactRecord& At(int i) const { return m_records[(size_t)i]; }

private:
    std::vector<SContactRecord> m_records; // the storage, kept between updates
    int32_t m_count = 0;
};
