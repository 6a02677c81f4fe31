// obj_SeaDaddy's draw event: its shapes against what the exported drawing states, its calls
// against the golden lists and the drawing's own examples, and the lines its failures report.
#include "EnemyGallery.h"
#include "enemies/SeaDaddyShapes.h"

#include "core/Errors.h"

// 30 shapes; the animating ones are 1 to 4 and 28 to 30, and exactly they are outlined in
// 2487551.
TEST(EnemyTables, SeaDaddyAnimatesItsYellowShapes)
{
    ASSERT_EQ(std::size(kSeaDaddyShapes), 30u);
    for (int k = 1; k <= 30; ++k) {
        const SEnemyShape& s = kSeaDaddyShapes[k - 1];
        EXPECT_EQ(s.animating, k <= 4 || k >= 28) << k;
        EXPECT_EQ(s.colour == 2487551, s.animating) << k;
    }
}

TEST_F(EnemyGallery, SeaDaddyDrawsItsGoldenLists)
{
    ExpectGoldenLists("sea_daddy", "obj_SeaDaddy", qsl_Object_obj_SeaDaddy_Draw_0, kSeaDaddyDraw, gs_ret98);
}

// At x 100, y 200: shape 1's pair, the frames that draw and those that only leave their floor in
// the holder, and the mirrored x scales of shapes 7 and 9.
TEST_F(EnemyGallery, SeaDaddyMakesTheExamplesOfItsDrawing)
{
    CInstance* sea = Enemy("obj_SeaDaddy");
    auto draw = [&](double frame, double xScale) {
        return DrawCalls(qsl_Object_obj_SeaDaddy_Draw_0, sea, {"", frame, 0, 100, 200, xScale, 1, 0, 1, {}, 0});
    };
    const std::vector<SEnemyCall> calls = draw(0, 1);
    ASSERT_EQ(calls.size(), 60u);
    EXPECT_TRUE(SameCall(calls[0], {20, 0, 124, 27, 0.5f, 0.5f, 192, 16777215, 1, kSeaDaddyDraw.name, 2})) << calls[0];
    EXPECT_TRUE(SameCall(calls[1], {21, 0, 124, 27, 0.5f, 0.5f, 192, 2487551, 1, kSeaDaddyDraw.name, 3})) << calls[1];
    for (double frame : {0.999, -0.0}) {
        EXPECT_EQ(draw(frame, 1).size(), 60u) << frame;
        EXPECT_EQ(EnemyDraw_Run(kSeaDaddyDraw, gs_ret98, sea, sea), 92) << frame;
    }
    const struct {
        double frame, floor;
    } none[] = {{1, 1}, {-0.5, -1}, {NAN, NAN}, {3e9, 3e9}};
    for (const auto& n : none) {
        EXPECT_TRUE(draw(n.frame, 1).empty()) << n.frame;
        EXPECT_EQ(RV_Kind(&gs_ret98), (uint32_t)KIND_NUMBER);
        EXPECT_TRUE(std::isnan(n.floor) ? std::isnan(gs_ret98.val) : gs_ret98.val == n.floor) << n.frame;
        EXPECT_EQ(EnemyDraw_Run(kSeaDaddyDraw, gs_ret98, sea, sea), 0) << n.frame;
    }
    const std::vector<SEnemyCall> mirrored = draw(0, -1);
    EXPECT_EQ(mirrored[12].xscale, -1);
    EXPECT_EQ(mirrored[16].xscale, 1);
}

namespace {
// A drawing entry that fails at its ninth call, the fill of shape 5.
int s_drawn = 0;
void FailAtShape5(CInstance*, int, int, float, float, float, float, float, int, float)
{
    if (++s_drawn == 9)
        KZError("draw failed");
}
} // namespace

// A failure in shape 5's fill reports line 14; one in the floor call line 0.
TEST_F(EnemyGallery, SeaDaddyReportsTheLineOfAFailure)
{
    CInstance* sea = Enemy("obj_SeaDaddy");
    SetVar(sea, slot_frame, 0);
    const ChildResult r = RunInChild([&] {
        g_pEnemyDrawSprite = FailAtShape5;
        qsl_Object_obj_SeaDaddy_Draw_0(sea, sea);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("draw failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("called from - qsl_Object_obj_SeaDaddy_Draw_0 (line 14)\n"), std::string::npos) << r.out;
    ExpectStopsAt(qsl_Object_obj_SeaDaddy_Draw_0, kSeaDaddyDraw, sea, slot_frame,
                  "floor argument 1 incorrect type (unknown) expecting a Number (KZGR)", 0);
}
