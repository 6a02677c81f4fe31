/*
 * Follows contacts from the library's reports to the collision events that instances receive. The
 * first three tests step a room and compare g_physicsLog, where "1/2:4x2" is the floor or sensor
 * (1) meeting the box (2) with four points in two manifolds. The others work on SContactRecord and
 * ContactsStack directly: reports of one pair merge into one record, which is found again
 * whichever fixture is named first.
 */
#include "PhysicsRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Contacts = PhysicsRoom;

TEST_F(Contacts, RestingPairMergesItsSubStepsIntoOneEventEachPerStep)
{
    World()->SetGravity(0, 10);
    // At 120 updates a second one room step takes two library steps, hence the two manifolds
    // expected below.
    World()->m_updateSpeed = 120;
    const int floor = BoxObject(50, 5, 0), box = BoxObject(5, 5, 1);
    Collide(box, floor);
    Collide(floor, box);
    Create_Object_Lists();
    CInstance* f = m_room.AddInstance(100, 100, floor);
    CInstance* b = m_room.AddInstance(100, 90, box);
    Steps(2);
    for (int step = 0; step < 3; ++step) {
        // Clearing before each step lets the exact comparison catch a doubled event as well as a
        // missing one. The order of the two entries is left open.
        g_physicsLog.clear();
        Steps(1);
        // Two library steps each report the box's two corner points: one record of two
        // manifolds, whose four points both instances read.
        EXPECT_TRUE(g_physicsLog == "1/2:4x2 2/1:4x2 " || g_physicsLog == "2/1:4x2 1/2:4x2 ") << g_physicsLog;
    }
    EXPECT_EQ(World()->GetCurrentContactPointCount(b), 0) << "outside an event";
    float x, y;
    EXPECT_FALSE(World()->GetCurrentContactPosition(b, 0, x, y));
    EXPECT_FALSE(World()->GetCurrentContactNormal(f, 0, x, y));
    EXPECT_NEAR(b->i_y, 90, 0.5);
}

TEST_F(Contacts, SensorRaisesItsPairOnceWhenTouchingStarts)
{
    World()->SetGravity(0, 10);
    const int sensor = BoxObject(50, 20, 0), box = BoxObject(5, 5, 1);
    Object_Data(sensor)->m_physicsSensor = true;
    Collide(box, sensor);
    Collide(sensor, box);
    Create_Object_Lists();
    m_room.AddInstance(100, 100, sensor); // 80..120
    CInstance* b = m_room.AddInstance(100, 70, box);
    std::vector<int> eventSteps;
    for (int step = 0; step < 50; ++step) {
        g_physicsLog.clear();
        Steps(1);
        if (!g_physicsLog.empty()) {
            eventSteps.push_back(step);
            // A sensor's report has no contact points, but it still counts as one manifold, so the
            // event runs with 0x1.
            EXPECT_TRUE(g_physicsLog == "1/2:0x1 2/1:0x1 " || g_physicsLog == "2/1:0x1 1/2:0x1 ") << g_physicsLog;
        }
    }
    EXPECT_EQ(eventSteps.size(), 1u);
    EXPECT_GT(b->i_y, 100) << "the box falls into the sensor and stays inside it";
    // The sensor ends at 120, so a box of half height 5 overlaps it until 125.
    EXPECT_LT(b->i_y, 125);
}

// Destroys the body before logging, so that the log shows what the instance can still read once
// its contact is gone.
void qsl_DropOwnBody(CInstance* self, CInstance* other)
{
    self->DestroyPhysicsBody();
    qsl_PhysicsCollide(self, other);
}

TEST_F(Contacts, EventThatRemovesItsBodyLeavesThePairToThePartner)
{
    World()->SetGravity(0, 10);
    const int floor = BoxObject(50, 5, 0), box = BoxObject(5, 5, 1);
    Collide(floor, box);
    AddHandler(box, EVENT_COLLISION, floor, 1, qsl_DropOwnBody);
    Create_Object_Lists();
    m_room.AddInstance(100, 100, floor);
    CInstance* b = m_room.AddInstance(100, 90, box);
    Steps(1);
    EXPECT_EQ(b->i_physicsobject, nullptr);
    // Whichever instance runs first, the box's own event no longer finds the contact; the
    // floor reads the points while the box's body still exists.
    EXPECT_TRUE(g_physicsLog == "2/1:0x0 1/2:2x1 " || g_physicsLog == "1/2:2x1 2/1:0x0 ") << g_physicsLog;
    // With the body gone, the floor must get no further events from the old pair either.
    g_physicsLog.clear();
    Steps(2);
    EXPECT_EQ(g_physicsLog, "");
}

TEST_F(Contacts, PointsCountOverTheManifoldsInOrder)
{
    // Point numbers run on across manifolds: 0 is in the first, 1 and 2 in the second. Number 2
    // skips the first manifold's single point and becomes point 1 of manifold 1, and 3, the total,
    // is the first number refused.
    SContactRecord r;
    r.manifoldCount = 2;
    r.manifolds[0].pointCount = 1;
    r.manifolds[1].pointCount = 2;
    const struct {
        int n;
        bool valid;
        int manifold, point;
    } cases[] = {{-1, false, 0, 0}, {0, true, 0, 0}, {1, true, 1, 0}, {2, true, 1, 1}, {3, false, 0, 0}};
    for (const auto& c : cases) {
        int m = -1, p = -1;
        ASSERT_EQ(r.Locate(c.n, m, p), c.valid) << c.n;
        if (c.valid) {
            EXPECT_EQ(m, c.manifold) << c.n;
            EXPECT_EQ(p, c.point) << c.n;
        }
    }
    EXPECT_EQ(r.PointCount(), 3);
}

TEST_F(Contacts, StackMergesPairsInEitherOrderGrowsByTenAndDropsTheNinthReport)
{
    ContactsStack stack;
    SBoundFixture a, b, others[11];
    SContactManifold m;
    m.pointCount = 1;
    // The first push is (b, a), and the record keeps that order however later reports name the
    // pair.
    for (int i = 0; i < 9; ++i)
        stack.Push(i % 2 ? &a : &b, i % 2 ? &b : &a, m);
    for (SBoundFixture& o : others)
        stack.Push(&o, &a, m);
    // One merged pair and eleven new ones make 12 records, which no longer fit in 10.
    EXPECT_EQ(stack.Count(), 12);
    EXPECT_EQ(stack.Capacity(), 20);
    EXPECT_EQ(stack.At(0).manifoldCount, SContactRecord::MAX_MANIFOLDS);
    // Fixture a is in all twelve records, but only its own side is cleared, so the partners can
    // still be checked below.
    stack.Invalidate(&a);
    SContactRecord* last = stack.Pop();
    EXPECT_EQ(last->fixtureA, &others[10]) << "last in, first out";
    EXPECT_EQ(last->fixtureB, nullptr) << "a removed fixture is no longer named";
    while (stack.Count() > 1)
        stack.Pop();
    EXPECT_EQ(stack.Pop()->fixtureA, &b);
    EXPECT_EQ(stack.Pop(), nullptr);
}

TEST_F(Contacts, ThousandsOfPairsFindTheirRecordsThroughPopsAndRemovals)
{
    ContactsStack stack;
    std::vector<SBoundFixture> f(2001);
    SContactManifold m;
    // A chain of pairs, so that every fixture is in two of them; each reported twice, the second
    // time the other way round.
    for (int i = 0; i < 2000; ++i)
        stack.Push(&f[(size_t)i], &f[(size_t)i + 1], m);
    // Running backwards as well as swapping the fixtures makes the lookup find records all through
    // the stack, not just near one end.
    for (int i = 1999; i >= 0; --i)
        stack.Push(&f[(size_t)i + 1], &f[(size_t)i], m);
    ASSERT_EQ(stack.Count(), 2000);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(stack.At(i).fixtureA, &f[(size_t)i]) << i;
        ASSERT_EQ(stack.At(i).manifoldCount, 2) << i;
    }
    while (stack.Count() > 1000)
        stack.Pop();
    // This pair's record was at index 1998 and went with the pops, so a lookup that still
    // remembered it would fail here.
    stack.Push(&f[1999], &f[1998], m);
    EXPECT_EQ(stack.Count(), 1001) << "a popped pair gets a new record";
    EXPECT_EQ(stack.At(1000).fixtureA, &f[1999]);
    EXPECT_EQ(stack.At(1000).manifoldCount, 1);
    stack.Push(&f[0], &f[1], m);
    EXPECT_EQ(stack.At(0).manifoldCount, 3);

    // A removed fixture: its records name nothing in its place, and match as they read now.
    stack.Invalidate(&f[1]);
    // Null is matched like a fixture: record 0 now reads (f0, null), so this push merges into it
    // as its fourth manifold.
    stack.Push(&f[0], nullptr, m);
    EXPECT_EQ(stack.Count(), 1001);
    EXPECT_EQ(stack.At(0).manifoldCount, 4);
    stack.Push(&f[2], &f[1], m);
    EXPECT_EQ(stack.Count(), 1002);
    EXPECT_EQ(stack.At(1).manifoldCount, 2) << "(f1, f2) now reads (null, f2)";

    while (stack.Pop()) {
    }
    // This pair had a record before the stack was emptied, so a count above 1 would mean that old
    // data came back.
    stack.Push(&f[5], &f[6], m);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.At(0).manifoldCount, 1);
}

} // namespace
