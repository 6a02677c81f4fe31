// The contacts a world step reported, merged per pair of fixtures: each record keeps up to 8
// manifolds (one per report) with their world normal and points in metres. Filled while the
// library steps, emptied last in, first out when the collision events are dispatched. The
// records are indexed by their pair of fixtures, so that a report finds its record at once.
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
    void Clear();
    int Count() const { return m_count; }
    int Capacity() const { return (int)m_records.size(); }
    const SContactRecord& At(int i) const { return m_records[(size_t)i]; }

private:
    // An entry of the index: the pair (lower address first) and the record last made for it,
    // in use while its stamp is the index's.
    struct SIndexEntry {
        uintptr_t lo = 0, hi = 0;
        int32_t record = 0;
        uint32_t stamp = 0;
    };
    // The entry of the pair (a, b): the one in use for it, else the free one it would take.
    SIndexEntry& Entry(const SBoundFixture* a, const SBoundFixture* b);
    // Empties the index (every entry out of use).
    void ResetIndex();
    // Indexes the stored records anew, the first record of a pair winning, in an index of at
    // least size entries.
    void Reindex(size_t size);

    std::vector<SContactRecord> m_records; // the storage, kept between updates
    int32_t m_count = 0;
    // Open addressing with linear probing; a power-of-two size at least twice the entries in
    // use. An entry may name a record that was popped since: a find checks the record.
    std::vector<SIndexEntry> m_index;
    int32_t m_indexed = 0;
    uint32_t m_stamp = 1;
};
