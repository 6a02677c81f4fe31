// The movement functions on a 32x32 mover and a solid 32x32 wall in a room 640 wide: moves to
// contact, wrapping, heading for a point, random placement and distances.
#include "GameplayGame.h"

#include "core/Errors.h"

#include <cmath>

namespace {

// Calls the movement functions directly and compares the mover's fields afterwards; no test runs a
// frame, so the changes come from the calls alone. The expected numbers follow from this layout: a
// mover whose box is 0 to 31 at the origin, a wall from 200 to 231 in the top rows, and a room
// whose diagonal is 800. Directions are in degrees, with 0 to the right and 180 to the left.
const char* const kGame = R"({"header": {"projectName": "Moves"},
    "objects": [{"name": "obj_mover", "sprite": 0}, {"name": "obj_wall", "sprite": 0, "solid": true}],
    "rooms": [{"name": "room0", "width": 640, "height": 480,
               "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 200, "y": 0, "object": 1}]}]})";

class MoveFunctions : public GameplayGame {
protected:
    void SetUp() override
    {
        LoadGame(kGame);
        Begin();
        m_mover = Instance_Find(100001);
        ASSERT_NE(m_mover, nullptr);
    }
    CInstance* m_mover = nullptr;
};

TEST_F(MoveFunctions, ContactStopsBeforeTheWallAndOutsideLeavesIt)
{
    // A distance of 0 does not mean no move: it stands for the bound of 1000 steps.
    GameCall(m_mover, "move_contact_solid", {Num(0), Num(0)});
    EXPECT_EQ(m_mover->i_x, 168.0f) << "its right edge (199) touches the wall's left edge (200)";
    GameCall(m_mover, "move_contact_solid", {Num(0), Num(0)});
    EXPECT_EQ(m_mover->i_x, 168.0f);

    // At 190 the box covers 190 to 221 and overlaps the wall.
    m_mover->SetPosition(190.0f, 0.0f);
    GameCall(m_mover, "move_contact_solid", {Num(0), Num(0)});
    EXPECT_EQ(m_mover->i_x, 190.0f) << "already in contact: no move";
    GameCall(m_mover, "move_outside_solid", {Num(180), Num(5)});
    EXPECT_EQ(m_mover->i_x, 185.0f) << "at most five steps";
    // Still overlapping at 185, so it backs out to the left until 168, the first free x.
    GameCall(m_mover, "move_contact", {Num(180)});
    EXPECT_EQ(m_mover->i_x, 168.0f) << "not free where it stands: moves outside";
    GameCall(m_mover, "move_outside_all", {Num(180), Num(0)});
    EXPECT_EQ(m_mover->i_x, 168.0f) << "free already";
}

// A contact walk goes one pixel a step: a distance past the room's diagonal (800 here; never
// less than the 1000 steps of no distance) is reported and walked up to the bound, so an
// infinite one returns at once.
TEST_F(MoveFunctions, AContactWalkStopsAtTheRoomsDiagonal)
{
    struct Case {
        const char* name;
        double distance;
        float x;
        int errors;
    };
    // Leftwards nothing is in the way, so x shows the steps taken. 2147483648 is one more than a
    // 32-bit int holds, so the bound must apply before any conversion. 900 exceeds the diagonal
    // but not the 1000 steps, so it is not reported.
    const Case cases[] = {
        {"move_contact_solid", INFINITY, -1000.0f, 1}, {"move_contact_solid", 2147483648.0, -1000.0f, 1},
        {"move_contact_all", 1e9, -1000.0f, 1},        {"move_contact_all", 1000, -1000.0f, 0},
        {"move_contact_solid", 900, -900.0f, 0},
    };
    for (const Case& c : cases) {
        m_mover->SetPosition(0.0f, 0.0f);
        // One capture per case, so errors of earlier cases are not counted.
        KZErrorCapture errors;
        GameCall(m_mover, c.name, {Num(180), Num(c.distance)});
        EXPECT_EQ(m_mover->i_x, c.x) << c.name << " " << c.distance;
        EXPECT_EQ(errors.Count(), c.errors) << c.name << " " << c.distance;
        if (c.errors) {
            EXPECT_NE(std::string(errors.Text()).find("longer than the room's diagonal"), std::string::npos);
        }
    }
}

TEST_F(MoveFunctions, WrapMovesAcrossTheRoom)
{
    // The edge itself does not wrap: 640 stays, while 641 becomes 641 - 640 = 1.
    const struct {
        float x, wrapped;
    } cases[] = {{-1.0f, 639.0f}, {641.0f, 1.0f}, {640.0f, 640.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        m_mover->SetPosition(c.x, 40.0f);
        GameCall(m_mover, "move_wrap", {Num(1), Num(0), Num(0)});
        EXPECT_EQ(m_mover->i_x, c.wrapped) << c.x;
        EXPECT_EQ(m_mover->i_y, 40.0f);
    }
    m_mover->SetPosition(-1.0f, -50.0f);
    GameCall(m_mover, "move_wrap", {Num(0), Num(1), Num(10)});
    EXPECT_EQ(m_mover->i_x, -1.0f) << "only vertically";
    EXPECT_EQ(m_mover->i_y, 450.0f) << "-50 + 480 + 2 x 10";
}

TEST_F(MoveFunctions, TowardsPointSetsTheMotion)
{
    m_mover->SetPosition(10.0f, 300.0f);
    // The target is level with the mover, so the direction is exactly 0 and the speed goes wholly
    // into i_hspeed, which allows exact comparison.
    GameCall(m_mover, "move_towards_point", {Num(20), Num(300), Num(4)});
    EXPECT_EQ(m_mover->i_direction, 0.0f);
    EXPECT_EQ(m_mover->i_speed, 4.0f);
    EXPECT_EQ(m_mover->i_hspeed, 4.0f);
    EXPECT_EQ(m_mover->i_vspeed, 0.0f);
}

TEST_F(MoveFunctions, DistancesFromTheBox)
{
    // 1000000 is the answer when no instance is found; the mover does not count itself.
    EXPECT_EQ(GameNumber(m_mover, "distance_to_object", {Num(0)}), 1000000.0) << "no other mover";
    EXPECT_EQ(GameNumber(m_mover, "distance_to_object", {Num(1)}), 169.0) << "from 31 to 200";
    EXPECT_EQ(GameNumber(m_mover, "distance_to_object", {Num(-4)}), 1000000.0);
    EXPECT_EQ(GameNumber(m_mover, "distance_to_point", {Num(10), Num(10)}), 0.0) << "inside the box";
    // The box ends at 31, so the point is 3 to the right and 4 below: 5 by Pythagoras.
    EXPECT_EQ(GameNumber(m_mover, "distance_to_point", {Num(34), Num(35)}), 5.0);
}

TEST_F(MoveFunctions, RandomPlacesAreFreeAndSnapped)
{
    // The checks hold for whatever position is drawn, so no seed is needed. The limits are 640 -
    // 32 = 608 and 480 - 32 = 448, both on the snap raster.
    for (int i = 0; i < 20; ++i) {
        GameCall(m_mover, "move_random", {Num(32), Num(16)});
        EXPECT_EQ(std::fmod(m_mover->i_x, 32.0f), 0.0f);
        EXPECT_EQ(std::fmod(m_mover->i_y, 16.0f), 0.0f);
        EXPECT_LE(m_mover->i_x, 608.0f) << "its box stays in the room";
        EXPECT_LE(m_mover->i_y, 448.0f);
        EXPECT_EQ(GameNumber(m_mover, "place_free", {Num(m_mover->i_x), Num(m_mover->i_y)}), 1.0);
    }
}

TEST_F(MoveFunctions, RandomWithNoFreeWidthKeepsTheLeftEdge)
{
    // A sprite one pixel wider than the room leaves a free width of exactly 0.
    m_mover->SetSpriteIndex(TestSprite_Box(641, 32));
    m_mover->SetPosition(5.0f, 300.0f);
    GameCall(m_mover, "move_random", {Num(0), Num(0)});
    EXPECT_EQ(m_mover->i_x, 0.0f);
    EXPECT_GE(m_mover->i_y, 32.0f) << "clear of the wall's rows";
    EXPECT_LT(m_mover->i_y, 449.0f);
}

} // namespace
