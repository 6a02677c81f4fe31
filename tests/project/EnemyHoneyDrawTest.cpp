// The draw event obj_Honey and obj_test_export_1_1_1 share: its table against what the exported
// drawing states, the calls of both against the golden lists, the drawing's own examples, and the
// two events making the same calls.
#include "EnemyGallery.h"
#include "enemies/HoneyShapes.h"

// The three frames share everything but dx, dy and r of shapes 6 to 9.
TEST(EnemyTables, HoneyFramesDifferOnlyInShapes6To9)
{
    for (int k = 1; k < 3; ++k)
        for (int i = 0; i < 18; ++i) {
            SEnemyShape moved = EnemyDraw_Shape(kHoneyDraw, k, i);
            const SEnemyShape& first = EnemyDraw_Shape(kHoneyDraw, 0, i);
            const bool placedAlike = moved.dx == first.dx && moved.dy == first.dy && moved.r == first.r;
            EXPECT_EQ(placedAlike, i < 6 || i > 9) << k << " " << i;
            moved.dx = first.dx, moved.dy = first.dy, moved.r = first.r;
            EXPECT_TRUE(SameShape(moved, first)) << k << " " << i;
        }
}

TEST_F(EnemyGallery, HoneyAndTestExportHalfDrawTheirGoldenLists)
{
    ExpectGoldenLists("honey", "obj_Honey", qsl_Object_obj_Honey_Draw_0, kHoneyDraw, gs_ret92);
    ExpectGolden("test_export_half", Enemy("obj_test_export_1_1_1"), qsl_Object_obj_test_export_1_1_1_Draw_0,
                 kTestExportHalfDraw, gs_ret39);
}

// At x 100, y 50 with both scales -1 and subImage 0.5: the first and third calls, the same calls
// from both events, the frames floor(frame) picks, and subImage -0.7 passed on as 0.
TEST_F(EnemyGallery, HoneyMakesTheExamplesOfItsDrawing)
{
    CInstance* honey = Enemy("obj_Honey");
    auto draw = [&](void (*event)(CInstance*, CInstance*), double frame, double subImage) {
        return DrawCalls(event, honey, {"", frame, subImage, 100, 50, -1, -1, 0, 1, {}, 0});
    };
    const std::vector<SEnemyCall> honeyCalls = draw(qsl_Object_obj_Honey_Draw_0, 0, 0.5);
    ASSERT_EQ(honeyCalls.size(), 36u);
    EXPECT_TRUE(SameCall(honeyCalls[0], {12, 0, 122, 50, -1, 1, -90, 16777215, 1, kHoneyDraw.name, 2})) << honeyCalls[0];
    EXPECT_TRUE(SameCall(honeyCalls[2], {10, 0, 51, 98, -0.12f, 0.15f, -13, 16777215, 1, kHoneyDraw.name, 5}))
        << honeyCalls[2];
    const std::vector<SEnemyCall> halfCalls = draw(qsl_Object_obj_test_export_1_1_1_Draw_0, 0, 0.5);
    ASSERT_EQ(halfCalls.size(), honeyCalls.size());
    for (size_t i = 0; i < halfCalls.size(); ++i) {
        SEnemyCall same = halfCalls[i];
        EXPECT_EQ(same.name, kTestExportHalfDraw.name);
        same.name = kHoneyDraw.name;
        EXPECT_TRUE(SameCall(same, honeyCalls[i])) << i;
    }
    const struct {
        double frame;
        int firstLine;
    } frames[] = {{1.32, 58}, {2.99, 114}, {3, -1}, {-0.01, -1}, {3e9, -1}, {NAN, -1}};
    for (const auto& f : frames) {
        const std::vector<SEnemyCall> calls = draw(qsl_Object_obj_Honey_Draw_0, f.frame, 0.5);
        EXPECT_EQ(calls.size(), f.firstLine < 0 ? 0u : 36u) << f.frame;
        EXPECT_EQ(calls.empty() ? -1 : calls[0].line, f.firstLine) << f.frame;
    }
    for (const SEnemyCall& c : draw(qsl_Object_obj_Honey_Draw_0, 0, -0.7))
        EXPECT_EQ(c.subimg, 0);
}
