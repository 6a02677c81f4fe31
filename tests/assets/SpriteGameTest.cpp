// Sprites in a running game: a data file made by the builder with two 32 x 32 ring sprites with
// precise masks, one object on each, one moving onto the other a pixel a step. Boxes that
// overlap only at the rings' empty corners raise no collision; the event comes the step the
// rings touch, and each sprite's masks are unpacked once.
#include "gameloop/GameLoader.h"

#include "assets/Sprite.h"
#include "core/StackTrace.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int RING = 32;
constexpr int START = 29; // obj_b starts at (29, 29) and steps to (28, 28) first

// A ring: pixels whose centre lies between 10 and 16 pixels from the frame's centre.
bool InRing(int x, int y)
{
    const double dx = x + 0.5 - RING / 2.0, dy = y + 0.5 - RING / 2.0, d2 = dx * dx + dy * dy;
    return d2 >= 10.0 * 10.0 && d2 <= 16.0 * 16.0;
}

// The largest diagonal offset at which two rings share a pixel.
int FirstTouch()
{
    for (int d = RING - 1; d > 0; --d)
        for (int y = d; y < RING; ++y)
            for (int x = d; x < RING; ++x)
                if (InRing(x, y) && InRing(x - d, y - d))
                    return d;
    return 0;
}

std::string RingImage()
{
    std::string hex;
    for (int y = 0; y < RING; ++y)
        for (int x = 0; x < RING; ++x)
            hex += InRing(x, y) ? "00ff00ff" : "00000000";
    return R"({"width": 32, "height": 32, "rgba": ")" + hex + "\"}";
}

// What the handlers saw: the position of obj_b at each collision.
std::vector<int> s_hits;

void qsl_Object_obj_a_Collision_1(CInstance*, CInstance* other)
{
    SKZStackTrace trace("qsl_Object_obj_a_Collision_1", 1);
    s_hits.push_back((int)other->i_x);
}

void qsl_Object_obj_b_Step_0(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_obj_b_Step_0", 1);
    self->SetPosition(self->i_x - 1, self->i_y - 1);
}

SKZVar* s_vars[] = {nullptr};
SKZFunc* s_funcs[] = {nullptr};
SCodeBinding s_code[] = {
    {"qsl_Object_obj_a_Collision_1", qsl_Object_obj_a_Collision_1},
    {"qsl_Object_obj_b_Step_0", qsl_Object_obj_b_Step_0},
};

void RingProject_InitLLVM(SLLVMVars* vars)
{
    *vars = {};
    vars->nCodeCount = (int)(sizeof s_code / sizeof s_code[0]);
    vars->ppVars = s_vars;
    vars->ppFuncs = s_funcs;
    vars->pQSLFuncs = s_code;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}

class SpriteGame : public testing::Test {
protected:
    void TearDown() override
    {
        Run_EndGame();
        Run_Running = false;
        UnloadGame();
        g_bRoomSpeedSync = true;
        New_Room = -1;
    }
};

TEST_F(SpriteGame, RingsCollideWhenTheyTouchNotWhenTheirBoxesDo)
{
    const std::string ring = RingImage();
    const std::string json = R"({"header": {"projectName": "rings"},
        "sprites": [{"name": "spr_ring_a", "frames": [)" + ring + R"(], "precise": true},
                    {"name": "spr_ring_b", "frames": [)" + ring + R"(], "precise": true}],
        "objects": [{"name": "obj_a", "sprite": 0, "events": [{"type": "collision", "sub": 1, "code": 0}]},
                    {"name": "obj_b", "sprite": 1, "events": [{"type": "step", "code": 1}]}],
        "rooms": [{"name": "room0", "width": 200, "height": 200,
                   "instances": [{"x": 0, "y": 0, "object": 0}, {"x": )" +
                             std::to_string(START) + ", \"y\": " + std::to_string(START) + R"(, "object": 1}]}]})";
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(json), out, RingProject_InitLLVM)) << out;
    ASSERT_EQ(Sprite_Number(), 2);
    const CSprite* a = Sprite_Data(0);
    EXPECT_EQ(a->m_numWADMasks, 1);
    EXPECT_EQ(a->m_bbox.right, 31) << "the automatic box of a ring touching its frame's edges";
    ASSERT_TRUE(PrepareGame());
    g_bRoomSpeedSync = false;
    s_hits.clear();
    const int unpacked = g_ColMasksDBG;
    Run_Start();

    const int touch = FirstTouch();
    ASSERT_GT(touch, 0);
    ASSERT_LT(touch, 28) << "the rings must not touch where only the boxes' corners meet";
    for (int frame = 1; frame <= START - touch && Run_Running; ++frame) {
        MainLoop_Process();
        const int at = START - frame; // obj_b's position this step
        if (at > touch) {
            EXPECT_TRUE(s_hits.empty()) << "boxes overlap at " << at << " but the rings do not touch";
        }
    }
    ASSERT_FALSE(s_hits.empty()) << "no collision when the rings touched at " << touch;
    EXPECT_EQ(s_hits.front(), touch);
    EXPECT_EQ(g_ColMasksDBG, unpacked + 2) << "once per sprite";
}

} // namespace
