// obj_Crush's draw event: its table against the counts of the exported drawing, its calls
// against the golden lists, and what it does with a variable it cannot read or a sprite that is
// missing.
#include "EnemyGallery.h"
#include "enemies/CrushShapes.h"

#include "assets/Sprite.h"

#include <map>
#include <set>

// 8 frames of 29 records, 232 in all, with the counts and bounds the exported drawing states.
TEST(EnemyTables, CrushHasTheCountsOfItsDrawing)
{
    const std::vector<SEnemyShape> all = Expanded(kCrushDraw);
    ASSERT_EQ(all.size(), 232u);
    std::map<int, int> fills, colours;
    std::set<double> factors;
    int animating = 0;
    std::vector<int> perFrame(8);
    for (size_t i = 0; i < all.size(); ++i) {
        const SEnemyShape& s = all[i];
        ++fills[s.fill];
        ++colours[s.colour];
        animating += s.animating;
        perFrame[i / 29] += s.animating;
        factors.insert(s.sx.value);
        factors.insert(s.sy.value);
        EXPECT_TRUE(s.dx >= -256 && s.dx <= 85 && s.dy >= -211 && s.dy <= 92 && s.r >= -68 && s.r <= 266) << i;
        EXPECT_EQ(s.sx.whole, s.sx.value == std::floor(s.sx.value)) << i;
        EXPECT_EQ(s.sy.whole, s.sy.value == std::floor(s.sy.value)) << i;
    }
    EXPECT_EQ(animating, 79);
    EXPECT_EQ(perFrame, (std::vector<int>{9, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(fills, (std::map<int, int>{{10, 64}, {16, 112}, {20, 32}, {22, 16}, {35, 8}}));
    EXPECT_EQ(colours, (std::map<int, int>{{16777215, 64}, {2487551, 80}, {2621317, 88}}));
    EXPECT_EQ(factors, (std::set<double>{-1, -0.84, -0.65, 0.37, 0.4, 0.42, 0.5, 0.54, 0.66, 0.7, 0.72, 0.74, 0.76,
                                         0.81, 0.93, 0.97, 1}));
    for (int i = 0; i < 29; ++i) {
        // Frame 7 repeats frame 1 and frame 6 frame 3; records 11 to 24 never change.
        EXPECT_TRUE(SameShape(EnemyDraw_Shape(kCrushDraw, 7, i), EnemyDraw_Shape(kCrushDraw, 1, i))) << i;
        EXPECT_TRUE(SameShape(EnemyDraw_Shape(kCrushDraw, 6, i), EnemyDraw_Shape(kCrushDraw, 3, i))) << i;
        for (int k = 1; k < 8 && i >= 10 && i < 24; ++k)
            EXPECT_TRUE(SameShape(EnemyDraw_Shape(kCrushDraw, k, i), EnemyDraw_Shape(kCrushDraw, 0, i))) << k << " " << i;
    }
}

// Frame and sub-image numbers truncate toward zero; what has no 32-bit integer gives -2^31.
TEST(EnemyTables, FrameNumbersBecome32BitIntegers)
{
    const struct {
        double in;
        int32_t out;
    } cases[] = {{2.97, 2},
                 {-0.5, 0},
                 {-1.5, -1},
                 {-0.0, 0},
                 {2147483647.9, INT32_MAX},
                 {-2147483648.9, INT32_MIN},
                 {2147483648.0, INT32_MIN},
                 {-2147483649.0, INT32_MIN},
                 {3e9, INT32_MIN},
                 {-1e300, INT32_MIN},
                 {INFINITY, INT32_MIN},
                 {-INFINITY, INT32_MIN},
                 {NAN, INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(EnemyDraw_Int32(c.in), c.out) << c.in;
}

// Every state of the golden list, on the gallery's own instance (variables kept by id) and on
// one with a slot array.
TEST_F(EnemyGallery, CrushDrawsItsGoldenLists)
{
    ExpectGoldenLists("crush", "obj_Crush", qsl_Object_obj_Crush_Draw_0, kCrushDraw, gs_ret89);
}

// The floor result stays in the event's holder; frames outside 0..7 leave line 0.
TEST_F(EnemyGallery, CrushKeepsItsFloorResult)
{
    CInstance* crush = Enemy("obj_Crush");
    const struct {
        double frame, floor;
    } cases[] = {{5.06, 5}, {-0.5, -1}, {8, 8}, {1e10, 1e10}, {-0.0, 0}};
    for (const auto& c : cases) {
        SetVar(crush, slot_frame, c.frame);
        EnemyRecorder recorder;
        qsl_Object_obj_Crush_Draw_0(crush, crush);
        EXPECT_EQ(RV_Kind(&gs_ret89), (uint32_t)KIND_NUMBER) << c.frame;
        EXPECT_EQ(gs_ret89.val, c.floor) << c.frame;
        EXPECT_EQ(recorder.Calls().size(), c.floor >= 0 && c.floor < 8 ? 58u : 0u) << c.frame;
    }
}

// An unset subImage ends the program at the first animating statement, line 2, with its report;
// an unset frame in the floor call, on line 0.
TEST_F(EnemyGallery, CrushStopsOnAnUnsetVariableWithItsLine)
{
    CInstance* crush = Enemy("obj_Crush");
    SetVar(crush, slot_frame, 0);
    ExpectStopsAt(qsl_Object_obj_Crush_Draw_0, kCrushDraw, crush, slot_subImage, "REAL argument is unset", 2);
    ExpectStopsAt(qsl_Object_obj_Crush_Draw_0, kCrushDraw, crush, slot_frame,
                  "floor argument 1 incorrect type (unknown) expecting a Number (KZGR)", 0);
}

// A record naming a sprite that is gone draws nothing and is reported once; the others draw.
TEST_F(EnemyGallery, CrushSkipsAMissingSpriteAndReportsItOnce)
{
    CInstance* crush = Enemy("obj_Crush");
    SetVar(crush, slot_frame, 0);
    ASSERT_TRUE(Sprite_Delete(22));
    EnemyRecorder recorder;
    testing::internal::CaptureStdout();
    qsl_Object_obj_Crush_Draw_0(crush, crush);
    qsl_Object_obj_Crush_Draw_0(crush, crush);
    const std::string out = testing::internal::GetCapturedStdout();
    // Frame 0 has two records of sprite 22, so four fill draws are left out of the two runs.
    EXPECT_EQ(recorder.Calls().size(), 2u * 58u - 4u);
    for (const SEnemyCall& c : recorder.Calls())
        EXPECT_NE(c.sprite, 22) << c;
    EXPECT_EQ(out, "Error attempting to draw sprite 22\n");
}
