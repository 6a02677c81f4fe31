/*
 * Checks how object pairs declared with events turn into collision categories and masks, and so
 * which bodies touch. Each test first declares its objects and pairs, then builds the object
 * lists, and only then adds instances. The results are read from the world's slots, from the
 * filters on the fixtures, or from where a falling box ends up.
 */
#include "PhysicsRoom.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

namespace {

using CollisionSlots = PhysicsRoom;

TEST_F(CollisionSlots, OnlyObjectsWithEventsBetweenThemCollide)
{
    // A box dropped onto a static floor: it passes through without events between the two,
    // and rests on it with an event on either side.
    const struct {
        bool boxEvent, floorEvent, rests;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        // gtest calls SetUp before the body and TearDown after it, so this order gives each case a
        // fresh room and still leaves one for the final TearDown.
        TearDown();
        SetUp();
        World()->SetGravity(0, 10);
        const int floor = BoxObject(50, 5, 0), box = BoxObject(5, 5, 1), other = BoxObject(5, 5, 1);
        if (c.boxEvent)
            Collide(box, floor);
        if (c.floorEvent)
            Collide(floor, box);
        Collide(other, other); // some pair exists in every case
        Create_Object_Lists();
        m_room.AddInstance(100, 100, floor);
        CInstance* b = m_room.AddInstance(100, 80, box);
        Steps(60);
        // The floor's top is at 100 - 5 = 95, so a box of half height 5 rests at 90. Past 110 it
        // has cleared the floor's lower edge at 105.
        if (c.rests)
            EXPECT_NEAR(b->i_y, 90, 0.5) << c.boxEvent << c.floorEvent;
        else
            EXPECT_GT(b->i_y, 110) << c.boxEvent << c.floorEvent;
    }
}

TEST_F(CollisionSlots, ChildSharesItsParentsSlotOnlyWithAsManyPairs)
{
    const int wall = BoxObject(5, 5, 0), parent = BoxObject(5, 5, 1);
    const int sameChild = BoxObject(5, 5, 1, parent), busyChild = BoxObject(5, 5, 1, parent);
    const int extra = BoxObject(5, 5, 0);
    PatchParents();
    Collide(parent, wall);      // inherited by both children
    Collide(busyChild, extra); // one pair more
    Create_Object_Lists();
    for (int obj : {wall, parent, sameChild, busyChild, extra})
        m_room.AddInstance(0, 0, obj);
    const int parentSlot = World()->GetCollisionCategory(parent);
    ASSERT_GE(parentSlot, 0);
    EXPECT_EQ(World()->GetCollisionCategory(sameChild), -1) << "it uses its parent's slot";
    const int busySlot = World()->GetCollisionCategory(busyChild);
    ASSERT_GE(busySlot, 0);
    EXPECT_NE(busySlot, parentSlot);
    const CollisionSlot& w = World()->Slot(World()->GetCollisionCategory(wall));
    // An exact match: sameChild adds no bit of its own.
    EXPECT_EQ(w.mask, World()->Slot(parentSlot).category | World()->Slot(busySlot).category)
        << "the wall's mask takes in both slots";
}

TEST_F(CollisionSlots, ThirtyThirdObjectIsReportedAndCollidesWithNothing)
{
    int objects[33];
    for (int& o : objects) {
        o = BoxObject(5, 5, 1);
        Collide(o, o);
    }
    Create_Object_Lists();
    // Capturing starts after the set-up, so the single error counted comes from adding the
    // instances.
    KZErrorCapture errors;
    CInstance* last = nullptr;
    for (int o : objects)
        last = m_room.AddInstance(0, 0, o);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("Unable to assign a collision category for object __newobject32.\n"
                                              "Consider using parenting to reduce collision overheads where possible."),
              std::string::npos)
        << errors.Text();
    ASSERT_NE(Fixture(last), nullptr);
    // Filters are matched by ANDing masks with categories, so zeros match nothing.
    EXPECT_EQ(Fixture(last)->category, 0u);
    EXPECT_EQ(Fixture(last)->mask, 0u);
    EXPECT_EQ(World()->Slot(31).category, 1u << 31);
}

} // namespace
