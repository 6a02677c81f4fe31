// obj_test_export_1_1_1_1's draw event: its two tables against what the exported drawing states,
// its calls against the golden lists and the drawing's own examples.
#include "EnemyGallery.h"
#include "enemies/TestExportShapes.h"

// Frame 4 repeats frame 0; frame 2 differs from it only at positions 12 to 15; frames 1 and 3
// move the six positions of one outline colour each, and all turn positions 12 to 15.
TEST(EnemyTables, TestExportFramesDifferWhereTheDrawingSays)
{
    auto differing = [](int k) {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i)
            if (!SameShape(EnemyDraw_Shape(kTestExportDraw, k, i), EnemyDraw_Shape(kTestExportDraw, 0, i)))
                out.push_back(i);
        return out;
    };
    EXPECT_EQ(differing(4), (std::vector<int>{}));
    EXPECT_EQ(differing(2), (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(differing(1), (std::vector<int>{1, 3, 5, 6, 8, 10, 12, 13, 14, 15}));
    EXPECT_EQ(differing(3), (std::vector<int>{0, 2, 4, 7, 9, 11, 12, 13, 14, 15}));
    for (int i = 0; i < 20; ++i) {
        const SEnemyShape& s = kTestExportPositions[i];
        EXPECT_EQ(s.animating, i < 12) << i;
        EXPECT_EQ(s.fill, i < 16 ? 20 : 12) << i;
        // The ring's outline alternates with its angle: multiples of 60 in 0xE12CA7.
        const int ring = kTestExportPlacements[i][0].r % 60 == 0 ? 0xE12CA7 : 0x1765FF;
        EXPECT_EQ(s.colour, i >= 16 ? 0x27FF85 : i >= 12 ? 0x25F4FF : ring) << i;
    }
}

TEST_F(EnemyGallery, TestExportDrawsItsGoldenLists)
{
    ExpectGoldenLists("test_export", "obj_test_export_1_1_1_1", qsl_Object_obj_test_export_1_1_1_1_Draw_0,
                      kTestExportDraw, gs_ret104);
}

// At x 100, y 200 with subImage 2.97: the first pair, positions 12 and 17, frame 4's lines, frame
// 2's angles, the scaled and the turned figure.
TEST_F(EnemyGallery, TestExportMakesTheExamplesOfItsDrawing)
{
    CInstance* inst = Enemy("obj_test_export_1_1_1_1");
    auto draw = [&](double frame, double xScale, double yScale, double rot) {
        return DrawCalls(qsl_Object_obj_test_export_1_1_1_1_Draw_0, inst,
                         {"", frame, 2.97, 100, 200, xScale, yScale, rot, 1, {}, 0});
    };
    const char* name = kTestExportDraw.name;
    const std::vector<SEnemyCall> frame0 = draw(0, 1, 1, 0);
    ASSERT_EQ(frame0.size(), 40u);
    EXPECT_TRUE(SameCall(frame0[0], {20, 2, 92, 186, 0.5f, 0.5f, 120, 16777215, 1, name, 2})) << frame0[0];
    EXPECT_TRUE(SameCall(frame0[1], {21, 2, 92, 186, 0.5f, 0.5f, 120, 0xE12CA7, 1, name, 3})) << frame0[1];
    EXPECT_TRUE(SameCall(frame0[25], {21, 0, 95, 193, 0.5f, 0.5f, 315, 0x25F4FF, 1, name, 39})) << frame0[25];
    EXPECT_TRUE(SameCall(frame0[34], {12, 0, 104, 192, 0.39f, 0.32f, 0, 16777215, 1, name, 53})) << frame0[34];
    const std::vector<SEnemyCall> frame4 = draw(4.5, 1, 1, 0);
    ASSERT_EQ(frame4.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(frame4[i].line, 250 + 3 * (int)(i / 2) + (int)(i % 2)) << i;
        SEnemyCall same = frame4[i];
        same.line = frame0[i].line;
        EXPECT_TRUE(SameCall(same, frame0[i])) << i;
    }
    EXPECT_EQ(EnemyDraw_Run(kTestExportDraw, gs_ret104, inst, inst), 309);
    const std::vector<SEnemyCall> frame2 = draw(2, 1, 1, 0);
    EXPECT_EQ((std::vector<float>{frame2[24].angle, frame2[26].angle, frame2[28].angle, frame2[30].angle}),
              (std::vector<float>{5, 85, 175, 265}));
    const std::vector<SEnemyCall> scaled = draw(0, 2, -1, 0);
    EXPECT_TRUE(SameCall(scaled[4], {20, 2, 138, 200, 1, -0.5f, 0, 16777215, 1, name, 8})) << scaled[4];
    EXPECT_EQ(draw(0, 1, 1, 100)[20].angle, 430);
}
