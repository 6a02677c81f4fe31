/*
 * Drives a physics world directly, one Update at a time, and checks how many library steps that
 * makes, when paths move instances and how bodies and instances exchange positions. The WorldStep
 * fixture hooks the library step, so each test can read the time steps from s_steps.
 */
#include "PhysicsRoom.h"

#include "gameplay/Path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> s_steps; // time steps of the library steps, as the hook saw them

void RecordStep(float timeStep, int iterations)
{
    EXPECT_EQ(iterations, 10);
    s_steps.push_back(timeStep);
}

class WorldStep : public PhysicsRoom {
protected:
    void SetUp() override
    {
        PhysicsRoom::SetUp();
        s_steps.clear();
        // The base SetUp resets the hook to null, so it is installed after that call.
        CPhysicsWorld::ms_stepHook = RecordStep;
    }
};

TEST_F(WorldStep, SubStepsFollowUpdateSpeedOverRoomSpeed)
{
    // One game step covers update / room library steps, the last one shortened to the remainder:
    // 60 / 40 = 1.5 gives a full step and half a step. A room speed of 0 or below gives none.
    const struct {
        int update, room;
        std::vector<float> steps;
    } cases[] = {
        {60, 60, {1.0f / 60}},
        {60, 30, {1.0f / 60, 1.0f / 60}},
        {60, 40, {1.0f / 60, 0.5f * (1.0f / 60)}},
        {30, 60, {0.5f * (1.0f / 30)}},
        {60, 0, {}},
        {60, -1, {}},
    };
    for (const auto& c : cases) {
        s_steps.clear();
        World()->m_updateSpeed = c.update;
        World()->Update(c.room, false);
        ASSERT_EQ(s_steps.size(), c.steps.size()) << c.update << "/" << c.room;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_FLOAT_EQ(s_steps[i], c.steps[i]) << c.update << "/" << c.room << " step " << i;
    }
}

TEST_F(WorldStep, PathsRunUnlessTheRoomSpeedIsNotPositiveAndAPausedWorldOnlyRunsThem)
{
    Path_Init();
    const int path = Path_Add();
    Path_Data(path)->AddPoint(0, 0, 100);
    Path_Data(path)->AddPoint(1000, 0, 100);
    const int floor = BoxObject(8, 8, 0), box = BoxObject(8, 8, 1);
    Collide(box, floor);
    Create_Object_Lists();
    CInstance* mover = m_room.AddInstance(100, 100, floor);
    CInstance* faller = m_room.AddInstance(100, 84, box); // resting on the mover
    // The path runs right from the instance's place at 4 pixels a step, so one update takes x from
    // 100 to 104.
    mover->Assign_Path(path, 4, 1, 0, true, 0);

    for (int speed : {0, -1}) {
        World()->Update(speed, true);
        EXPECT_EQ(mover->i_x, 100) << "room speed " << speed;
    }
    World()->m_paused = true;
    World()->Update(60, true);
    EXPECT_EQ(mover->i_x, 104) << "the path still runs";
    float x, y;
    mover->i_physicsobject->GetPosition(x, y);
    // 104 pixels at 0.1 metres per pixel are 10.4 metres.
    EXPECT_FLOAT_EQ(x, 10.4f) << "and a static body follows it";
    EXPECT_TRUE(s_steps.empty());
    EXPECT_EQ(faller->i_y, 84);
    // The boxes already touch, so an empty log shows that a paused world raises no collision
    // events.
    EXPECT_EQ(g_physicsLog, "");

    World()->m_paused = false;
    Steps(3);
    EXPECT_EQ(s_steps.size(), 3u);
    EXPECT_NE(g_physicsLog, "") << "touching boxes raise events once the world runs";
    Path_Init();
}

TEST_F(WorldStep, BodyStartsAtTheTurnedOffsetAndWritesBackToTheInstance)
{
    const int obj = BoxObject(4, 4, 0);
    CInstance* inst = m_room.AddInstance(100, 100, obj);
    // The object's own body is replaced by one bound with an offset.
    inst->DestroyPhysicsBody();
    // The angle must be set before CreateBody, which turns the offset by it.
    inst->i_imageangle = 90;
    CPhysicsFixture* fixture = CPhysicsFixtureFactory::CreateFixture();
    fixture->SetBoxShape(0.4f, 0.4f);
    ASSERT_EQ(World()->CreateBody(fixture, inst, 10, 0), 0);
    CPhysicsFixtureFactory::DestroyFixture(fixture->m_id);

    float x, y;
    inst->i_physicsobject->GetPosition(x, y);
    EXPECT_NEAR(x, 10.0f, 1e-5);
    // The offset of 10 pixels to the right, turned by 90 degrees, points down the screen: (100,
    // 110) in pixels, or (10, 11) in metres.
    EXPECT_NEAR(y, 11.0f, 1e-5);
    EXPECT_NEAR(inst->i_physicsobject->GetAngle(), -M_PI / 2, 1e-6);
    // Clearing the position shows that the step restores it from the body, taking the turned
    // offset off again: 110 - 10 = 100.
    inst->i_x = inst->i_y = 0;
    Steps(1);
    EXPECT_NEAR(inst->i_x, 100.0f, 1e-3);
    EXPECT_NEAR(inst->i_y, 100.0f, 1e-3);
    EXPECT_NEAR(inst->i_imageangle, 90.0f, 1e-3);
}

} // namespace
