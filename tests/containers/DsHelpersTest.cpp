// The engine's map and queue builders for asynchronous events and extension callbacks.
#include "ContainerTestSupport.h"
#include "containers/DsHelpers.h"
#include "core/Errors.h"
#include "support/Values.h"

#include <gtest/gtest.h>

namespace {

// Clears the tables on both sides of a test, because the helpers work on global ids that would
// otherwise carry over.
class DsHelpers : public testing::Test {
protected:
    void SetUp() override { DestroyAllContainers(); }
    void TearDown() override { DestroyAllContainers(); }
};

// Find returns a pointer to the map's entry, so the lock is held until the text has been built.
// The map must exist, as GetDsMap gives null for a dead id.
std::string Lookup(int map, const char* key)
{
    DS_AutoMutex lock;
    KZRValue k = Str(key);
    MapStore* e = GetDsMap(map)->Find(&k);
    return e ? TextOf(e->m_value) + ":" + KindName(&e->m_value) : "<absent>";
}

} // namespace

TEST_F(DsHelpers, MapsAreBuiltFromTriples)
{
    // Each triple is key, number, text; a null text selects the number. The second "id" is ignored
    // because the key is already present, which leaves 2 entries from 3 triples.
    const int id = CreateDsMap(3, "id", 3.0, (const char*)nullptr, "status", 0.0, "ok", "id", 9.0, (const char*)nullptr);
    ASSERT_GE(id, 0);
    EXPECT_EQ(GetDsMap(id)->Size(), 2);
    EXPECT_EQ(Lookup(id, "id"), "3:number");
    EXPECT_EQ(Lookup(id, "status"), "ok:string");

    EXPECT_EQ(AddToDsMap(id, "id", 5.0), 1) << "the map exists";
    EXPECT_EQ(Lookup(id, "id"), "3:number") << "a present key keeps its value";
    EXPECT_EQ(AddToDsMap(id, "text", "t"), 1);
    EXPECT_EQ(Lookup(id, "text"), "t:string");
    EXPECT_EQ(AddToDsMap(id, nullptr, 1.0), 0);

    const int empty = CreateDsMap(0);
    EXPECT_EQ(GetDsMap(empty)->Size(), 0);
    DestroyDsMap(empty);
    EXPECT_EQ(GetDsMap(empty), nullptr);
    EXPECT_EQ(AddToDsMap(empty, "x", 1.0), 0);
    EXPECT_EQ(GetDsMap(-1), nullptr);

    KZErrorCapture errors;
    DestroyDsMap(empty);
    EXPECT_EQ(errors.Count(), 0) << "a destroyed id is silent";
    // mapnumb is one past the last table index, unlike the destroyed id above, which is still
    // within the table.
    DestroyDsMap(mapnumb);
    EXPECT_EQ(errors.Count(), 1) << "an id never handed out is reported";
}

TEST_F(DsHelpers, QueuesOfCallbacks)
{
    const int q = DsQueueCreate();
    int payload = 0;
    // Each pair is number, text, and a non-null text wins: this enqueues the number 1 and then
    // "two".
    DsQueueEnqueue(q, 2, 1.0, (const char*)nullptr, 0.0, "two");
    DsQueueEnqueuePtr(q, 1, 0.0, (void*)&payload);
    EXPECT_EQ(DsQueueSize(q), 3);

    KZRValue out;
    DsQueueDequeue(q, &out);
    EXPECT_EQ(Real(out), 1.0);
    DsQueueDequeue(q, &out);
    EXPECT_EQ(TextOf(out), "two");
    DsQueueDequeue(q, &out);
    EXPECT_EQ(out.ptr, (void*)&payload);
    // The queue is empty by now, so the result is overwritten with undefined and does not keep the
    // pointer from the previous call.
    DsQueueDequeue(q, &out);
    EXPECT_EQ(out.kind, (uint32_t)KIND_UNDEFINED);

    DsQueueEnqueue(q, 1, 4.0, (const char*)nullptr);
    DsQueueClear(q);
    EXPECT_EQ(DsQueueSize(q), 0);

    KZErrorCapture errors;
    EXPECT_EQ(DsQueueSize(-1), 0);
    DsQueueEnqueue(-1, 1, 1.0, (const char*)nullptr);
    DsQueueDequeue(-1, &out);
    DsQueueClear(-1);
    EXPECT_EQ(errors.Count(), 0) << "negative ids do nothing";
    // q + 1 names no live queue. Both values are tried, and each one reports separately.
    DsQueueEnqueue(q + 1, 2, 1.0, (const char*)nullptr, 2.0, (const char*)nullptr);
    EXPECT_EQ(errors.Count(), 2) << "one report per value for an invalid id";
    EXPECT_EQ(DsQueueSize(q + 1), 0);
}
