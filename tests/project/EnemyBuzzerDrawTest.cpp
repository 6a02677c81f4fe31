// obj_Buzzer's draw event: its frame table against what the exported drawing states, its calls
// against the golden lists and the drawing's own examples, and the cells a slot-less instance
// asks for.
#include "EnemyGallery.h"
#include "enemies/BuzzerShapes.h"

// Twelve animating shapes; frames 5 to 7 repeat frame 0 and frame 4 repeats frame 1.
TEST(EnemyTables, BuzzerRepeatsItsFrames)
{
    ASSERT_EQ(std::size(kBuzzerShapes), 12u);
    for (const SEnemyShape& s : kBuzzerShapes) {
        EXPECT_TRUE(s.animating);
        EXPECT_FALSE(s.sx.whole || s.sy.whole);
    }
    for (int i = 0; i < 6; ++i) {
        for (int k : {5, 6, 7})
            EXPECT_EQ(kBuzzerFrames[k * 6 + i], kBuzzerFrames[i]) << k << " " << i;
        EXPECT_EQ(kBuzzerFrames[4 * 6 + i], kBuzzerFrames[6 + i]) << i;
    }
}

TEST_F(EnemyGallery, BuzzerDrawsItsGoldenLists)
{
    ExpectGoldenLists("buzzer", "obj_Buzzer", qsl_Object_obj_Buzzer_Draw_0, kBuzzerDraw, gs_ret95);
}

// Frame 3.7 at x 100, y 200 with subImage 2.97: K first, then C; the lines; C mirrored; a
// subImage of -1.5 passed on as -1, and a NaN one as -2^31.
TEST_F(EnemyGallery, BuzzerMakesTheExamplesOfItsDrawing)
{
    CInstance* buzzer = Enemy("obj_Buzzer");
    auto draw = [&](double xScale, double subImage) {
        return DrawCalls(qsl_Object_obj_Buzzer_Draw_0, buzzer, {"", 3.7, subImage, 100, 200, xScale, 1, 0, 1, {}, 0});
    };
    const std::vector<SEnemyCall> calls = draw(1, 2.97);
    ASSERT_EQ(calls.size(), 12u);
    EXPECT_TRUE(SameCall(calls[0], {39, 2, 115, 196, 0.24f, 0.43f, -83, 16777215, 1, kBuzzerDraw.name, 62})) << calls[0];
    EXPECT_TRUE(SameCall(calls[2], {39, 2, 125, 203, 0.24f, 0.53f, 270, 16777215, 1, kBuzzerDraw.name, 65})) << calls[2];
    std::vector<int> lines;
    for (const SEnemyCall& c : calls)
        lines.push_back(c.line);
    EXPECT_EQ(lines, (std::vector<int>{62, 63, 65, 66, 68, 69, 71, 72, 74, 75, 77, 78}));
    EXPECT_EQ(EnemyDraw_Run(kBuzzerDraw, gs_ret95, buzzer, buzzer), 80);
    const std::vector<SEnemyCall> mirrored = draw(-1, 2.97);
    EXPECT_EQ(mirrored[2].x, 75);
    EXPECT_EQ(mirrored[2].y, 203);
    EXPECT_EQ(mirrored[2].xscale, -0.24f);
    EXPECT_EQ(mirrored[2].angle, 270);
    for (const SEnemyCall& c : draw(1, -1.5))
        EXPECT_EQ(c.subimg, -1);
    // A NaN subImage has no integer: -2^31, which the drawing entry reads as image_index.
    for (const SEnemyCall& c : draw(1, NAN))
        EXPECT_EQ(c.subimg, INT32_MIN);
}

namespace {
// An instance without a slot array that notes every cell it is asked for.
class CCellSpy : public CInstance {
public:
    using CInstance::CInstance;
    RValue* InternalGetKZVarRef(int slot) override
    {
        asked.push_back(slot);
        return CInstance::InternalGetKZVarRef(slot);
    }
    std::vector<int> asked;
};
} // namespace

// Without a slot array every cell comes from the instance: frame once, then subImage, xScale,
// yScale, rot and alpha for each of the twelve draws.
TEST_F(EnemyGallery, BuzzerAsksASlotLessInstanceForEachCell)
{
    CCellSpy spy(100, 200, 0, Asset::obj_Buzzer, false);
    qsl_Object_obj_Buzzer_Create_0(&spy, &spy);
    SetVar(&spy, slot_frame, 3.7);
    spy.asked.clear();
    EnemyRecorder recorder;
    qsl_Object_obj_Buzzer_Draw_0(&spy, &spy);
    ASSERT_EQ(recorder.Calls().size(), 12u);
    std::vector<int> want = {slot_frame};
    for (int draw = 0; draw < 12; ++draw)
        want.insert(want.end(), {slot_subImage, slot_xScale, slot_yScale, slot_rot, slot_alpha});
    EXPECT_EQ(spy.asked, want);
}
