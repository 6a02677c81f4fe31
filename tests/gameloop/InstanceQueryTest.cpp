/*
 * Checks the commands that look up instances by shape, point, count or distance, and those that
 * test, change or destroy what lies at a place. Each test builds a few 10 by 10 instances in a
 * known order, so an expected answer can be written as a small number: the instance's place in the
 * order of creation, or 0 for none. The whole suite runs twice with the same expectations, with
 * option_use_fast_collision off and on. A target can be -3 for all instances, an object index or
 * an instance id from 100001 upwards.
 */
#include "core/Errors.h"
#include "gameloop/Command.h"
#include "CollisionWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Each test runs walking (false) and through the collision tree (true): the answers agree.
class InstanceQueries : public CollisionWorld, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CollisionWorld::SetUp();
        // Set after the base's own set-up so that nothing done there can replace the test's
        // parameter.
        option_use_fast_collision = GetParam();
        m_sprite = MakeSprite(0, 0, 10, 10);
    }
    // Id minus 100000, 0 for null.
    static int Id(const CInstance* inst) { return inst ? inst->i_id - 100000 : 0; }
    int m_sprite = -1;
};

// The objects are rock 0, pebble 1 and tree 2, and the found column counts instances from 1. A
// rock target also accepts the pebble through its parent, but a pebble target does not accept a
// plain rock.
TEST_P(InstanceQueries, ShapeQueriesFindTheFirstOfTheTarget)
{
    int rock = MakeSpriteObject(m_sprite);
    int pebble = MakeSpriteObject(m_sprite, false, rock); // a kind of rock
    int tree = MakeSpriteObject(m_sprite);
    // Has to come after all three objects exist and before the queries, since the rows with target
    // 0 depend on the pebble's parent.
    PatchParents();
    CInstance* self = m_room.AddInstance(0, 0, rock); // 1: box 0..9
    m_room.AddInstance(100, 0, pebble);              // 2: 100..109
    m_room.AddInstance(200, 0, tree);                // 3: 200..209
    struct {
        const char* shape;
        float x1, y1, x2, y2;
        int target;
        bool notme;
        int found;
    } cases[] = {
        {"point", 105, 5, 0, 0, -3, false, 2},
        {"point", 5, 5, 0, 0, -3, true, 0},
        {"point", 5, 5, 0, 0, -3, false, 1},
        {"point", 205, 5, 0, 0, 0, false, 0},      // a tree is no rock
        {"point", 105, 5, 0, 0, 0, false, 2},      // a pebble is
        {"point", 105, 5, 0, 0, 1, false, 2},
        {"point", 5, 5, 0, 0, 100001, true, 0},    // own id with notme: nothing
        {"point", 105, 5, 0, 0, 100002, false, 2},
        {"point", 105, 5, 0, 0, 100003, false, 0}, // another instance
        {"point", 105, 5, 0, 0, 77, false, 0},     // no such object
        {"rect", 50, -10, 150, 2, -3, false, 2},
        {"rect", 150, 20, 50, -10, -3, false, 2},  // corners in any order
        {"rect", -0.5f, -0.5f, 10.5f, 10.5f, -3, true, 0},
        {"rect", -0.5f, -0.5f, 10.5f, 10.5f, -3, false, 1},
        {"rect", 0, 0, 300, 300, 2, false, 3},
        {"rect", 0, 0, 300, 300, 100003, false, 3},
        {"line", -10, 5, 150, 5, -3, true, 2},
        {"line", 300, 5, -10, 5, 2, false, 3},     // drawn right to left
        {"line", 150, -50, 150, 50, -3, false, 0}, // vertical, between them
        {"line", 104, -50, 104, 50, -3, false, 2}, // vertical, through the pebble
        {"line", 20, 20, 99, 99, -3, false, 0},
        {"ellipse", 90, -10, 120, 20, -3, false, 2},
        {"ellipse", 90, -10, 120, 20, 2, false, 0},
    };
    for (const auto& c : cases) {
        std::string shape = c.shape;
        // A point uses only x1 and y1, which is why those rows hold zeros for the second corner.
        CInstance* found = shape == "point"  ? Command_CollisionPoint(self, c.x1, c.y1, c.target, true, c.notme)
                           : shape == "rect" ? Command_CollisionRectangle(self, c.x1, c.y1, c.x2, c.y2, c.target,
                                                                          true, c.notme)
                           : shape == "line" ? Command_CollisionLine(self, c.x1, c.y1, c.x2, c.y2, c.target, true,
                                                                     c.notme)
                                             : Command_CollisionEllipse(self, c.x1, c.y1, c.x2, c.y2, c.target, true,
                                                                        c.notme);
        // The message repeats the whole row, because a failed comparison of two ids would not tell
        // which case it was.
        EXPECT_EQ(Id(found), c.found) << shape << " " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2
                                      << " target " << c.target << " notme " << c.notme;
    }
    // These two commands take no calling instance, so there is nobody for them to leave out.
    EXPECT_EQ(Id(Command_InstancePosition(105, 5, -3)), 2);
    EXPECT_TRUE(Command_ObjectAt(205, 5, tree));
    EXPECT_FALSE(Command_ObjectAt(205, 5, rock));
}

// Nearness is measured to the position and not to the box: from 0,0 the instances at 10 and -10
// tie, although the second one's box -10..-1 comes closer. A tie goes to the instance created
// first, for the nearest and the furthest alike.
TEST_P(InstanceQueries, CountsNearestAndFurthest)
{
    int a = MakeSpriteObject(m_sprite), b = MakeSpriteObject(m_sprite);
    CInstance* a1 = m_room.AddInstance(10, 0, a);
    m_room.AddInstance(-10, 0, a); // as near as the first
    CInstance* b1 = m_room.AddInstance(50, 0, b);
    EXPECT_EQ(Command_InstanceNumber(-3), 3);
    EXPECT_EQ(Command_InstanceNumber(a), 2);
    EXPECT_EQ(Command_InstanceNumber(a1->i_id), 1);
    EXPECT_EQ(Command_InstanceNumber(99), 0);
    EXPECT_EQ(Id(Command_InstanceNearest(0, 0, a)), 1); // the first of equals
    EXPECT_EQ(Id(Command_InstanceNearest(0, 0, -3)), 1);
    EXPECT_EQ(Id(Command_InstanceFurthest(0, 0, -3)), 3);
    EXPECT_EQ(Id(Command_InstanceFurthest(0, 0, a)), 1);
    // An instance id is accepted when counting, as above, but finds nothing when asking for the
    // nearest.
    EXPECT_EQ(Command_InstanceNearest(0, 0, b1->i_id), nullptr);
    EXPECT_EQ(Command_InstanceNearest(0, 0, 99), nullptr);

    // A change made this step counts for the new object at once and for the old one until
    // the lists are relinked.
    a1->ChangeObjectIndex(b);
    // The new object counts b1 and the changed a1, while a1 also still stands in the old object's
    // list.
    EXPECT_EQ(Command_InstanceNumber(b), 2);
    EXPECT_EQ(Command_InstanceNumber(a), 2);
    a1->RelinkObjectTypes();
    // Emptied together with the relinking, which completes the change: b stays at 2, so a1 is not
    // counted twice, and a drops to 1.
    g_InstanceChangeArray.Clear();
    EXPECT_EQ(Command_InstanceNumber(b), 2);
    EXPECT_EQ(Command_InstanceNumber(a), 1);
    b1->i_marked = true;
    // The mark alone takes the instance out of the counts; it has not been removed from the room
    // yet.
    EXPECT_EQ(Command_InstanceNumber(b), 1);
    EXPECT_EQ(Command_InstanceNumber(b1->i_id), 0);
}

// The tests ask about the caller's box at another x. At 25 it would be 25..34 and overlap the
// wall's 30..39, at 55 it would be 55..64 and overlap the ghost's 60..69, and at 45 it fits
// between them.
TEST_P(InstanceQueries, PlaceTestsLeaveTheCallerWhereItWas)
{
    int player = MakeSpriteObject(m_sprite);
    int wall = MakeSpriteObject(m_sprite, true);
    int ghost = MakeSpriteObject(m_sprite);
    CInstance* self = m_room.AddInstance(0.5f, 0, player);
    m_room.AddInstance(30, 0, wall);  // 30..39, solid
    m_room.AddInstance(60, 0, ghost); // 60..69, not solid
    struct {
        float x;
        bool empty, free;
        int place; // Command_InstancePlace for all
    } cases[] = {
        {0, true, true, 0},    // only itself there
        {25, false, false, 2}, // overlaps the wall
        {55, false, true, 3},  // overlaps the ghost: not empty, but free
        {45, true, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Command_IsEmpty(self, c.x, 0), c.empty) << c.x;
        EXPECT_EQ(Command_IsFree(self, c.x, 0), c.free) << c.x;
        EXPECT_EQ(Id(Command_InstancePlace(self, c.x, 0, -3)), c.place) << c.x;
        // With true all instances block, as for Command_IsEmpty; with false only solid ones do, as
        // for Command_IsFree.
        EXPECT_EQ(Contact_TestFree(self, c.x, 0, true), c.empty);
        EXPECT_EQ(Bounce_Test(self, c.x, 0, false), c.free);
        // The start at 0.5 has a fraction so that a position put back only to the whole pixel
        // would show up here.
        EXPECT_EQ(self->i_x, 0.5f);
        EXPECT_EQ(self->i_y, 0.0f);
    }
    EXPECT_TRUE(Command_IsMeeting(self, ghost, 55, 0));
    EXPECT_FALSE(Command_IsMeeting(self, wall, 55, 0));
    // The box has to come back too, since later collision tests would otherwise use the one from
    // the last place tried.
    EXPECT_EQ(Box(self), "0,0,9,9");
}

TEST_P(InstanceQueries, DestroyAndChangeAtAPoint)
{
    int a = MakeSpriteObject(m_sprite), b = MakeSpriteObject(m_sprite);
    CInstance* a1 = m_room.AddInstance(0, 0, a);
    CInstance* a2 = m_room.AddInstance(5, 0, a);
    CInstance* a3 = m_room.AddInstance(50, 0, a);
    // The boxes 0..9 and 5..14 both hold x = 7, so every instance at the point changes and not
    // just the first; a3 at 50..59 is out of reach.
    Command_ChangeAt(7, 5, b, false);
    EXPECT_EQ(a1->i_objindex, b);
    EXPECT_EQ(a2->i_objindex, b);
    EXPECT_EQ(a3->i_objindex, a);
    {
        KZErrorCapture errors;
        Command_ChangeAt(55, 5, 42, false);
        EXPECT_THAT(errors.Text(), testing::HasSubstr("Asking to change into non-existing object: 42\n"));
        EXPECT_EQ(a3->i_objindex, a);
    }
    // No object is named here: whatever holds the point is marked, and by now both instances are
    // of object b.
    Command_DestroyAt(6, 5);
    EXPECT_TRUE(a1->i_marked);
    EXPECT_TRUE(a2->i_marked);
    EXPECT_FALSE(a3->i_marked);
    EXPECT_EQ(CInstance::ms_markedCount, 2);
    m_room.RemoveMarked();
}

// testing::Bool supplies false and then true, and the lambda turns them into the test name endings
// Walk and Tree.
INSTANTIATE_TEST_SUITE_P(Ways, InstanceQueries, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Tree" : "Walk"; });

} // namespace
