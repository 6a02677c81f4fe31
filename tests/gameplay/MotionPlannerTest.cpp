// The step planners through the script functions: a 32x32 mover and a solid 32x32 wall at
// x 200. Linear and potential steps towards goals, blocked goals, turning on the spot, the
// potential settings, and the path planners, which leave the mover where it was.
#include "GameplayGame.h"

#include "core/Errors.h"
#include "gameplay/MotionPlanner.h"
#include "gameplay/Path.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Moves one instance with the step and path planners and checks its position, its heading and the
// points written to the path. Tests put the mover in place, call a planner by its script name and
// read the result from the instance or the path. At y 0 the mover's 32-pixel box overlaps the wall
// from x 169 to 231, which decides where steps are blocked. The potential settings are static
// state that outlasts a test, so TearDown puts back the values the other tests count on: turns of
// 30 degrees, tried in steps of 10, looking 3 steps ahead, turning on the spot.
class MotionPlanner : public GameplayGame {
protected:
    // Position of obj_wall in the game's object list. The _object functions take such an index
    // last, where the plain ones take a flag, so a 0 there means obj_mover.
    static constexpr int OBJ_WALL = 1;

    void SetUp() override
    {
        LoadGame(R"({"header": {"projectName": "Planner"},
            "objects": [{"name": "obj_mover", "sprite": 0}, {"name": "obj_wall", "sprite": 0, "solid": true}],
            "rooms": [{"name": "room0", "width": 640, "height": 480,
                       "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 200, "y": 0, "object": 1}]}]})");
        Begin();
        m_mover = Instance_Find(100001);
        ASSERT_NE(m_mover, nullptr);
        m_path = Path_Add();
    }
    void TearDown() override
    {
        Motion_Potential_Settings(30, 10, 3, true);
        GameplayGame::TearDown();
    }
    double Ask(const char* name, const std::vector<KZRValue>& args) { return GameNumber(m_mover, name, args); }
    // The heading is reset along with the position, because planners change it and potential steps
    // depend on it.
    void Place(float x, float y, float direction = 0.0f)
    {
        m_mover->SetPosition(x, y);
        m_mover->SetDirection(direction);
    }
    const CPath* Path() const { return Path_Data(m_path); }

    CInstance* m_mover = nullptr;
    int m_path = -1;
};

TEST_F(MotionPlanner, LinearSteps)
{
    // The result tells whether the goal was within the step, not whether the mover got there.
    // Going from 165 to 170 would make the box cover 170 to 201 and meet the wall at 200, so it
    // stays put and still gets 1. From 150 a step of 20 ends at the same 170, but the goal is
    // farther off, so the answer is 0. Heading 90 is up, towards smaller y.
    const struct {
        const char* what;
        float x, y, gx, gy, step;
        double result;
        float nx, ny, direction;
    } cases[] = {
        {"onto a goal within the step", 0, 0, 5, 0, 10, 1, 5, 0, 0},
        {"a step of 10 towards a far goal", 0, 100, 0, 0, 10, 0, 0, 90, 90},
        {"a blocked goal within the step still answers 1", 165, 0, 170, 0, 10, 1, 165, 0, 0},
        {"a blocked step does not move", 150, 0, 300, 0, 20, 0, 150, 0, 0},
        {"already there", 7, 7, 7, 7, 10, 1, 7, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Place(c.x, c.y);
        EXPECT_EQ(Ask("mp_linear_step", {Num(c.gx), Num(c.gy), Num(c.step), Num(0)}), c.result);
        EXPECT_FLOAT_EQ(m_mover->i_x, c.nx);
        EXPECT_FLOAT_EQ(m_mover->i_y, c.ny);
        EXPECT_FLOAT_EQ(m_mover->i_direction, c.direction);
    }
    // Avoiding only a given object: the wall is not in the way of another object's test.
    Place(165, 0);
    EXPECT_EQ(Ask("mp_linear_step_object", {Num(170), Num(0), Num(10), Num(0)}), 1.0);
    EXPECT_EQ(m_mover->i_x, 170.0f) << "obj_mover itself is not met";
    Place(165, 0);
    // Now the wall counts: 1 again, but without a move.
    EXPECT_EQ(Ask("mp_linear_step_object", {Num(170), Num(0), Num(10), Num(OBJ_WALL)}), 1.0);
    EXPECT_EQ(m_mover->i_x, 165.0f);
}

TEST_F(MotionPlanner, PotentialStepsGoAroundOrTurnOnTheSpot)
{
    Place(100, 100, 90);
    EXPECT_EQ(Ask("mp_potential_step", {Num(100), Num(50), Num(10), Num(0)}), 0.0);
    EXPECT_FLOAT_EQ(m_mover->i_x, 100.0f);
    EXPECT_FLOAT_EQ(m_mover->i_y, 90.0f) << "straight up while the way is free";
    EXPECT_FLOAT_EQ(m_mover->i_direction, 90.0f);
    // The goal lies at 90 degrees, too far from heading 0 for one step, so the turn stops at 0 +
    // 30.
    Place(100, 100, 0);
    EXPECT_EQ(Ask("mp_potential_step", {Num(100), Num(50), Num(10), Num(0)}), 0.0);
    EXPECT_FLOAT_EQ(m_mover->i_direction, 30.0f) << "at most 30 degrees from its heading";

    Place(100, 100, 90);
    EXPECT_EQ(Ask("mp_potential_step", {Num(100), Num(95), Num(10), Num(0)}), 1.0);
    EXPECT_FLOAT_EQ(m_mover->i_y, 95.0f) << "onto a goal within the step";

    // Inside the wall every direction meets it: the mover turns by the largest turn.
    Place(200, 0, 0);
    EXPECT_EQ(Ask("mp_potential_step_object", {Num(600), Num(0), Num(1), Num(OBJ_WALL)}), 0.0);
    EXPECT_EQ(m_mover->i_x, 200.0f);
    EXPECT_FLOAT_EQ(m_mover->i_direction, 30.0f);
    // With the last setting off, a blocked mover keeps its heading; a turn would have made it 30 +
    // 45 = 75.
    GameCall(m_mover, "mp_potential_settings", {Num(45), Num(10), Num(3), Num(0)});
    EXPECT_EQ(Ask("mp_potential_step_object", {Num(600), Num(0), Num(1), Num(OBJ_WALL)}), 0.0);
    EXPECT_FLOAT_EQ(m_mover->i_direction, 30.0f) << "not on the spot";

    // A goal behind the wall: the mover keeps 3 steps of clearance and turns aside.
    GameCall(m_mover, "mp_potential_settings", {Num(90), Num(10), Num(3), Num(1)});
    Place(150, 0, 0);
    EXPECT_EQ(Ask("mp_potential_step", {Num(400), Num(0), Num(10), Num(0)}), 0.0);
    EXPECT_GT(m_mover->i_direction, 180.0f) << "turned downwards, away from the room's top";
    EXPECT_GT(m_mover->i_y, 0.0f);
}

TEST_F(MotionPlanner, Settings)
{
    // The three numbers are raised to at least 1, while the flag is taken as it is. Fractions
    // survive, as 2.5 shows below.
    GameCall(m_mover, "mp_potential_settings", {Num(0), Num(0), Num(0), Num(0)});
    EXPECT_EQ(Motion_Potential::Pot_Maxrot, 1.0f);
    EXPECT_EQ(Motion_Potential::Pot_Step, 1.0f);
    EXPECT_EQ(Motion_Potential::Pot_Ahead, 1.0f);
    EXPECT_FALSE(Motion_Potential::Pot_OnSpot);
    GameCall(m_mover, "mp_potential_settings", {Num(20), Num(5), Num(2.5), Num(1)});
    EXPECT_EQ(Motion_Potential::Pot_Maxrot, 20.0f);
    EXPECT_EQ(Motion_Potential::Pot_Step, 5.0f);
    EXPECT_EQ(Motion_Potential::Pot_Ahead, 2.5f);
    EXPECT_TRUE(Motion_Potential::Pot_OnSpot);
}

TEST_F(MotionPlanner, LinearPathStopsAtTheWall)
{
    Place(0, 0, 45);
    // Points 0, 10, ... 160 make 17; at 170 the box would reach 201. The result is 0, yet the path
    // keeps the part that was walked.
    EXPECT_EQ(Ask("mp_linear_path", {Num(m_path), Num(400), Num(0), Num(10), Num(0)}), 0.0);
    ASSERT_EQ(Path()->GetCount(), 17) << "0 to 160: the next step meets the wall";
    EXPECT_EQ(Path()->GetPoint(16).x, 160.0f);
    EXPECT_EQ(Path()->GetKind(), 0);
    EXPECT_FALSE(Path()->GetClosed());
    EXPECT_EQ(m_mover->i_x, 0.0f) << "the mover stays where it was";
    EXPECT_EQ(m_mover->i_direction, 45.0f);

    EXPECT_EQ(Ask("mp_linear_path", {Num(m_path), Num(0), Num(25), Num(10), Num(0)}), 1.0);
    // Four points, not 21: a new plan replaces the old one. The last step is shortened from 10 to
    // 5 to land on the goal.
    ASSERT_EQ(Path()->GetCount(), 4) << "0, 10, 20 and the goal";
    EXPECT_EQ(Path()->GetPoint(3).y, 25.0f);
    EXPECT_FLOAT_EQ(Path()->GetPathLength(), 25.0f);
    EXPECT_EQ(m_mover->i_y, 0.0f);

    // A step of 0 would never get closer to the goal.
    EXPECT_EQ(Ask("mp_linear_path", {Num(m_path), Num(50), Num(0), Num(0), Num(0)}), 0.0) << "step 0";
    EXPECT_EQ(Path()->GetCount(), 4) << "refused before the path is touched";
    EXPECT_EQ(Ask("mp_linear_path_object", {Num(m_path), Num(400), Num(0), Num(10), Num(0)}), 1.0)
        << "only obj_mover avoided: the wall is no obstacle";
}

TEST_F(MotionPlanner, PotentialPaths)
{
    Place(0, 100, 0);
    // Half of the straight distance of 100 can never reach the goal.
    EXPECT_EQ(Ask("mp_potential_path", {Num(m_path), Num(100), Num(100), Num(10), Num(0.5), Num(0)}), 0.0)
        << "a factor below 1";
    EXPECT_EQ(Path()->GetCount(), 0);

    // Ten steps of 10 and the start make 11 points; the factor of 2 would have allowed a length of
    // 200.
    EXPECT_EQ(Ask("mp_potential_path", {Num(m_path), Num(100), Num(100), Num(10), Num(2), Num(0)}), 1.0);
    ASSERT_EQ(Path()->GetCount(), 11);
    EXPECT_EQ(Path()->GetPoint(0).x, 0.0f);
    EXPECT_EQ(Path()->GetPoint(10).x, 100.0f);
    EXPECT_FLOAT_EQ(Path()->GetPathLength(), 100.0f);
    EXPECT_EQ(m_mover->i_x, 0.0f) << "the mover stays where it was";
    EXPECT_EQ(m_mover->i_y, 100.0f);

    // Inside the wall nothing moves: after 100 stalled passes the planner gives up.
    Place(200, 0, 0);
    // The length limit cannot end this plan: 400 pixels times 10 allows 4000, and the length stays
    // 0. Only the count of stalled passes stops it.
    EXPECT_EQ(Ask("mp_potential_path_object", {Num(m_path), Num(600), Num(0), Num(1), Num(10), Num(OBJ_WALL)}), 0.0);
    EXPECT_EQ(Path()->GetCount(), 102) << "the start, then one point for each pass";
    EXPECT_EQ(Path()->GetPathLength(), 0.0f);
    EXPECT_EQ(m_mover->i_direction, 0.0f) << "turned on the spot while planning, restored after";

    // A path longer than the factor allows.
    Place(150, 0, 0);
    // Factor 1 allows just the straight 250 pixels, and the detour around the wall is longer.
    EXPECT_EQ(Ask("mp_potential_path", {Num(m_path), Num(400), Num(0), Num(10), Num(1), Num(0)}), 0.0);
    EXPECT_EQ(m_mover->i_x, 150.0f);
}

TEST_F(MotionPlanner, PathPlannersRefuseWhatTheyCannotPlan)
{
    Place(0, 100);
    {
        KZErrorCapture errors;
        KZRValue r = GameCall(m_mover, "mp_linear_path", {Num(9), Num(100), Num(100), Num(10), Num(0)});
        EXPECT_THAT(errors.Text(), HasSubstr("Trying to assign to a non-existing path."));
        EXPECT_EQ(r.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED);
        // The same capture is still open, so the count of 2 covers both calls.
        GameCall(m_mover, "mp_potential_path_object", {Num(9), Num(100), Num(100), Num(10), Num(2), Num(0)});
        EXPECT_EQ(errors.Count(), 2);
    }
    // A goal or factor that is no finite number would never be reached nor given up.
    EXPECT_EQ(Ask("mp_linear_path", {Num(m_path), Num(NAN), Num(100), Num(10), Num(0)}), 0.0);
    EXPECT_EQ(Ask("mp_potential_path", {Num(m_path), Num(100), Num(INFINITY), Num(10), Num(2), Num(0)}), 0.0);
    // The goal is finite here, but an infinite factor gives a length limit no path can exceed.
    EXPECT_EQ(Ask("mp_potential_path", {Num(m_path), Num(100), Num(0), Num(10), Num(INFINITY), Num(0)}), 0.0);
    EXPECT_EQ(m_mover->i_x, 0.0f);
}

} // namespace
