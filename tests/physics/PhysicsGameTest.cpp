/*
 * Builds a small game from text, loads it and runs it for two seconds to check that gravity,
 * contacts and the writing of body positions back to instances work together. DropGame supplies
 * the game; the test installs a hook that gathers contact heights, then begins the game and
 * advances its frames. The hook has to be in place before the frames run, or the events of the
 * landing are missed.
 */
#include "gameloop/BuiltinVariablesAccess.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/RunningGame.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "support/BuilderImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using PhysicsGame = RunningGame;

// A room with a physics world: a box of 16 x 16 pixels dropped from y 150 onto a static floor
// whose top is at y 192; each has a collision event with the other.
std::string DropGame()
{
    const std::string box = R"("physics": {"enabled": true, "shape": 1, "density": 1,
                                "points": [[-8, -8], [8, -8], [8, 8], [-8, 8]]})";
    // The floor's instance stands at y 200 and its shape reaches 8 pixels up, which puts its top
    // at 192.
    const std::string floor = R"("physics": {"enabled": true, "shape": 1, "density": 0,
                                  "points": [[-100, -8], [100, -8], [100, 8], [-100, 8]]})";
    return R"({"header": {"projectName": "drop"},
        "sprites": [{"name": "spr", "frames": [)" +
           SolidImage(16, 16, "ffffffff") + R"(]}],
        "objects": [)" +
           LoggingObject("obj_box", {{"collision", 1}}, "\"sprite\": 0, " + box) + ", " +
           LoggingObject("obj_floor", {{"collision", 0}}, "\"sprite\": 0, " + floor) + R"(],
        "rooms": [{"name": "room0", "width": 200, "height": 240, "speed": 60,
                   "physics": {"world": true, "gravityX": 0, "gravityY": 10, "pixelsToMetres": 0.1},
                   "instances": [{"x": 100, "y": 150, "object": 0}, {"x": 100, "y": 200, "object": 1}]}]})";
}

TEST_F(PhysicsGame, DroppedBoxComesToRestOnTheFloor)
{
    Load(DropGame());
    std::vector<float> contactY; // phy_collision_y of the box's events
    // Both objects have a collision event, so the hook keeps only those whose self is the box
    // (object 0).
    g_RoomsHook = [&](CInstance* self, int type, int) {
        RValue y{};
        if (type == EVENT_COLLISION && self->i_objindex == 0 && GV_PhyCollisionY(self, 0, &y))
            contactY.push_back((float)y.val);
    };
    Begin();
    ASSERT_NE(Run_Room, nullptr);
    ASSERT_NE(Run_Room->m_pPhysicsWorld, nullptr);
    CInstance* box = Run_Room->m_Active.m_pFirst;
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->i_objindex, 0);
    ASSERT_NE(box->i_physicsobject, nullptr);
    // The box falls 34 pixels, or 3.4 metres, which takes about 0.8 seconds under gravity 10; 120
    // frames leave over a second to settle.
    EXPECT_EQ(Frames(120), 120);
    // The centre rests half a box above the floor's top: 192 - 8 = 184.
    EXPECT_NEAR(box->i_y, 184, 1.0) << "resting on the floor";
    EXPECT_NEAR(box->i_x, 100, 0.01);
    EXPECT_NEAR(box->i_imageangle, 0, 0.01);
    ASSERT_FALSE(contactY.empty()) << "the box hit the floor";
    // The last contact is taken because the box has settled by then; a height left in metres would
    // be near 19.2.
    EXPECT_NEAR(contactY.back(), 192, 1.0) << "contact points in pixels";
}

} // namespace
