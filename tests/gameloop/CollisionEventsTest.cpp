#include "gameloop/CollisionEvents.h"
#include "gameloop/Command.h"
#include "CollisionWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// What the collision handlers saw: "<self>/<other>@<x> " with ids minus 100000.
std::string s_log;
int s_spawnObject = -1; // the handler that spawns makes one instance of this object

void Note(CInstance* self, CInstance* other)
{
    s_log += std::to_string(self->i_id - 100000) + "/" + std::to_string(other->i_id - 100000) + "@" +
             std::to_string((int)self->i_x) + " ";
}

void qsl_Collide(CInstance* self, CInstance* other) { Note(self, other); }

void qsl_Spawn(CInstance* self, CInstance* other)
{
    Note(self, other);
    if (s_spawnObject >= 0) {
        Command_Create(s_spawnObject, self->i_x, self->i_y);
        s_spawnObject = -1;
    }
}

// Each test runs with the object-pair way (false) and the tree way (true).
class CollisionEvents : public CollisionWorld, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CollisionWorld::SetUp();
        option_use_fast_collision = GetParam();
        s_log.clear();
        s_spawnObject = -1;
        g_collisions = 0; // the pair way only ever counts up
        m_sprite = MakeSprite(0, 0);
    }
    bool Tree() const { return GetParam(); }
    int m_sprite = -1;
};

TEST_P(CollisionEvents, SelfCollidingObjectGetsItsEventPerOverlappingPair)
{
    int obj = MakeSpriteObject(m_sprite);
    AddHandler(obj, EVENT_COLLISION, obj, 0, qsl_Collide);
    Create_Object_Lists();
    m_room.AddInstance(0, 0, obj);
    m_room.AddInstance(10, 0, obj);
    m_room.AddInstance(500, 0, obj); // overlaps nothing
    HandleCollision();
    if (Tree()) {
        // The later instance searches first (the test list is pushed at its front) and records
        // the pair once; the earlier one then skips it.
        EXPECT_EQ(s_log, "2/1@10 1/2@0 ");
    } else {
        // The pair list tests every instance against every other: both orders, so each of
        // the two gets its event twice.
        EXPECT_EQ(s_log, "1/2@0 2/1@10 2/1@10 1/2@0 ");
    }
    EXPECT_EQ(g_collisions, Tree() ? 1 : 2);
}

TEST_P(CollisionEvents, OverlapWithoutEventsMakesNoPair)
{
    int a = MakeSpriteObject(m_sprite), b = MakeSpriteObject(m_sprite);
    int c = MakeSpriteObject(m_sprite);
    AddHandler(c, EVENT_COLLISION, c, 0, qsl_Collide); // an unrelated pair exists
    Create_Object_Lists();
    m_room.AddInstance(0, 0, a);
    m_room.AddInstance(5, 5, b);
    HandleCollision();
    EXPECT_EQ(s_log, "");
    EXPECT_EQ(g_collisions, 0);
}

TEST_P(CollisionEvents, EventOnOneSideRunsBothSidesSearchingFirst)
{
    int a = MakeSpriteObject(m_sprite), b = MakeSpriteObject(m_sprite);
    AddHandler(a, EVENT_COLLISION, b, 0, qsl_Collide);
    AddHandler(b, EVENT_COLLISION, a, 1, qsl_Collide);
    Create_Object_Lists();
    m_room.AddInstance(0, 0, a);
    m_room.AddInstance(5, 0, b);
    HandleCollision();
    // Pairs: A's instance first (A owns the pair). Tree: the later instance searched first.
    EXPECT_EQ(s_log, Tree() ? "2/1@5 1/2@0 " : "1/2@0 2/1@5 ");

    // A handler for a parent fires for a child's instances.
    s_log.clear();
    int child = MakeSpriteObject(m_sprite, false, b);
    PatchParents();
    Create_Object_Lists();
    m_room.ClearInstances();
    m_room.AddInstance(0, 0, a);
    m_room.AddInstance(5, 0, child);
    HandleCollision();
    EXPECT_EQ(s_log, Tree() ? "4/3@5 3/4@0 " : "3/4@0 4/3@5 ");
}

TEST_P(CollisionEvents, SolidInstancesAreMovedBackAroundTheEvents)
{
    int wall = MakeSpriteObject(m_sprite, true);
    int mover = MakeSpriteObject(m_sprite);
    AddHandler(mover, EVENT_COLLISION, wall, 0, qsl_Collide);
    Create_Object_Lists();
    m_room.AddInstance(40, 0, wall); // box 40..71
    CInstance* m = m_room.AddInstance(0, 0, mover);

    struct {
        float hspeed;
        float after; // where the mover ends
    } cases[] = {
        {10, 0}, // after the event it moves to 10 (box 10..41), still overlapping: back to 0
        {5, 5},  // moves to 5 (box 5..36): free, it stays there
    };
    for (const auto& c : cases) {
        s_log.clear();
        m->i_xprevious = 0;
        m->i_pathpositionprevious = 0.25f;
        m->i_pathposition = 0.5f;
        m->SetHspeed(c.hspeed);
        m->SetPosition(20, 0); // the step moved it into the wall
        HandleCollision();
        // The event saw it back at its previous position.
        EXPECT_EQ(s_log, "2/1@0 ");
        EXPECT_EQ(m->i_x, c.after) << c.hspeed;
        EXPECT_EQ(m->i_pathposition, 0.25f);
    }
}

TEST_P(CollisionEvents, StillInstancesCollideEveryStep)
{
    int obj = MakeSpriteObject(m_sprite);
    AddHandler(obj, EVENT_COLLISION, obj, 0, qsl_Collide);
    Create_Object_Lists();
    m_room.AddInstance(0, 0, obj);
    m_room.AddInstance(10, 0, obj);
    for (int step = 0; step < 3; ++step) {
        s_log.clear();
        HandleCollision();
        EXPECT_NE(s_log, "") << "step " << step;
    }
}

TEST_P(CollisionEvents, InactiveAndNewInstancesTakeNoPart)
{
    int obj = MakeSpriteObject(m_sprite);
    AddHandler(obj, EVENT_COLLISION, obj, 0, qsl_Spawn);
    Create_Object_Lists();
    CInstance* a = m_room.AddInstance(0, 0, obj);
    CInstance* b = m_room.AddInstance(10, 0, obj);
    b->i_deactivated = true;
    HandleCollision();
    EXPECT_EQ(s_log, "");

    // The first event makes a third overlapping instance: it collides only from the next pass.
    b->i_deactivated = false;
    a->SetPosition(1, 0); // moved: the tree way searches for it again
    s_spawnObject = obj;
    HandleCollision();
    EXPECT_NE(s_log, "");
    EXPECT_EQ(s_log.find("3/"), std::string::npos) << s_log;
    EXPECT_EQ(s_log.find("/3"), std::string::npos) << s_log;
    s_log.clear();
    HandleCollision();
    EXPECT_NE(s_log.find("3/"), std::string::npos) << s_log;
}

INSTANTIATE_TEST_SUITE_P(Ways, CollisionEvents, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tree" : "Pairs"; });

} // namespace
