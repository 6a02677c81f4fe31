#include "PhysicsRoom.h"

#include "gameloop/BuiltinVariablesAccess.h"

#include <gtest/gtest.h>

namespace {

using Bodies = PhysicsRoom;

TEST_F(Bodies, DensityAndTheKinematicFlagChooseTheKind)
{
    const struct {
        float density;
        bool kinematic;
        int type;
    } cases[] = {{0, false, 0}, {0, true, 1}, {1, true, 2}, {1, false, 2}};
    for (const auto& c : cases) {
        const int obj = BoxObject(5, 5, c.density);
        Object_Data(obj)->m_physicsKinematic = c.kinematic;
        CInstance* inst = m_room.AddInstance(0, 0, obj);
        ASSERT_NE(inst->i_physicsobject, nullptr);
        EXPECT_EQ(inst->i_physicsobject->GetType(), c.type) << c.density << " " << c.kinematic;
    }
}

TEST_F(Bodies, FurtherFixturesJoinTheBodyAsItIs)
{
    const int a = BoxObject(5, 5, 0), b = BoxObject(5, 5, 1);
    Collide(a, b);
    Create_Object_Lists();
    CInstance* first = m_room.AddInstance(0, 0, a);
    CInstance* second = m_room.AddInstance(0, 0, b);
    EXPECT_EQ(Fixture(first)->mask, World()->Slot(World()->GetCollisionCategory(b)).category)
        << "a new body refreshes the filters of the others";

    // A second fixture, of no density: index 1, the body stays dynamic, the filter of the
    // other body is not refreshed (a marked mask stays).
    Fixture(first)->mask = 0xDEAD;
    CPhysicsFixture* f = CPhysicsFixtureFactory::CreateFixture();
    f->SetCircleShape(1);
    EXPECT_EQ(Command_PhysicsBindFixture(second, f->m_id, -1, 0, 0), 1);
    CPhysicsFixtureFactory::DestroyFixture(f->m_id);
    EXPECT_EQ(second->i_physicsobject->GetType(), 2);
    EXPECT_EQ(Fixture(first)->mask, 0xDEADu);
    EXPECT_EQ(Fixture(second, 1)->category, Fixture(second, 0)->category);

    EXPECT_EQ(second->i_physicsobject->RemoveFixture(1), 1);
    EXPECT_EQ(second->i_physicsobject->RemoveFixture(1), 0);
    EXPECT_EQ(second->i_physicsobject->GetFriction(1), 0.0f);
}

TEST_F(Bodies, LinearVelocityTurnsAStaticBodyKinematicOnlyWhenNotZero)
{
    const int obj = BoxObject(5, 5, 0);
    const struct {
        double velocity;
        int type;
        float moved; // pixels after one step
    } cases[] = {{0, 0, 0}, {5, 1, 5.0f / 60}};
    for (const auto& c : cases) {
        CInstance* inst = m_room.AddInstance(100, 100, obj);
        RValue v{};
        v.val = c.velocity; // kind 0: a number
        ASSERT_TRUE(SV_PhyLinearVelocityX(inst, INT32_MIN, &v));
        EXPECT_EQ(inst->i_physicsobject->GetType(), c.type) << c.velocity;
        Steps(1);
        EXPECT_NEAR(inst->i_x - 100, c.moved, 1e-4) << c.velocity;
    }
}

TEST_F(Bodies, BodiesGoWithTheirOwnWorld)
{
    const int obj = BoxObject(5, 5, 1);
    CInstance* kept = m_room.AddInstance(0, 0, obj);
    CInstance* leaving = m_room.AddInstance(50, 0, obj);
    CPhysicsWorld* first = World();

    // Another world runs when the instance goes: its body leaves the world it is in.
    m_room.m_pPhysicsWorld = new CPhysicsWorld(0.1f, 60);
    leaving->i_marked = true;
    m_room.RemoveMarked();
    int bodies = 0;
    for (CInstance* inst = m_room.m_Active.m_pFirst; inst; inst = inst->i_next)
        bodies += inst->i_physicsobject != nullptr;
    EXPECT_EQ(bodies, 1);

    // A world that goes first takes its bodies from the instances still alive.
    delete first;
    EXPECT_EQ(kept->i_physicsobject, nullptr);
}

} // namespace
