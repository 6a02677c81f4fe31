// The sample enemies' create, step and alarm events, run headless on the gallery frame by frame:
// obj_Crush's hold, the counters of every enemy, obj_Honey's wander, the turning, object_30's
// walk, and the empty events.
#include "EnemyGallery.h"

#include "core/BuiltinVariables.h"
#include "core/Variables.h"
#include "databuilder/DataBuilder.h"

#include <json-c/json.h>

#include <set>

// The hold lasts room_speed x 1.5 steps, the count rounded to the nearest, ties to even.
TEST_F(EnemyGallery, CrushHoldsFrame5ForOneAndAHalfSecondsOfSteps)
{
    CInstance* crush = Enemy("obj_Crush");
    const struct {
        double speed;
        int alarm;
    } cases[] = {{30, 45}, {60, 90}, {25, 38}, {15, 22}};
    for (const auto& c : cases) {
        qsl_Object_obj_Crush_Create_0(crush, crush);
        crush->SetTimer(0, -1);
        KZRValue speed(c.speed);
        Variable_SetValue_Direct(crush, g_VAR_room_speed.id, ARRAY_INDEX_NONE, &speed);
        ASSERT_EQ(Frames(22), 22);
        EXPECT_LT(Var(crush, slot_frame), 5) << c.speed;
        EXPECT_EQ(crush->GetTimer(0), -1) << c.speed;
        ASSERT_EQ(Frames(1), 1);
        EXPECT_NEAR(Var(crush, slot_frame), 5.06, 1e-9) << c.speed;
        EXPECT_EQ(Var(crush, slot_stall), 1) << c.speed;
        EXPECT_EQ(crush->GetTimer(0), c.alarm) << c.speed;
    }
}

// From its Create: frame 5.06 at step 23, held until alarm 0 fires at step 68 (frame 6, advanced
// in the same step), wrapped to 0 at step 77.
TEST_F(EnemyGallery, CrushPlaysHoldsAndWraps)
{
    CInstance* crush = Enemy("obj_Crush");
    for (int step = 1; step <= 80; ++step) {
        ASSERT_EQ(Frames(1), 1);
        const double frame = Var(crush, slot_frame);
        if (step < 23)
            EXPECT_NEAR(frame, 0.22 * step, 1e-9) << step;
        else if (step < 68)
            EXPECT_NEAR(frame, 5.06, 1e-9) << step;
        else if (step < 77)
            EXPECT_NEAR(frame, 6 + 0.22 * (step - 67), 1e-9) << step;
        else
            EXPECT_NEAR(frame, 0.22 * (step - 77), 1e-9) << step;
        EXPECT_EQ(Var(crush, slot_stall), step >= 23 && step < 68 ? 1 : 0) << step;
    }
}

// Every enemy's subImage grows by 0.33 a step and starts again at sprite 10's sub-image count:
// with the gallery's three sub-images every 10th step, with one every 4th.
TEST_F(EnemyGallery, SubImagesWrapAtSprite10sCount)
{
    // The gallery's description with sprite 10 cut to its first sub-image.
    json_object* description = json_object_from_file(PROJECT_ART_DIR "/enemies.json");
    ASSERT_NE(description, nullptr);
    json_object* sprites = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(description, "sprites", &sprites));
    json_object* frames = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(json_object_array_get_idx(sprites, 10), "frames", &frames));
    json_object_array_del_idx(frames, 1, json_object_array_length(frames) - 1);
    std::vector<uint8_t> oneSubImage;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(json_object_to_json_string(description), PROJECT_ART_DIR, oneSubImage, error)) << error;
    json_object_put(description);

    const char* enemies[] = {"obj_Crush", "obj_Crush_1", "obj_SeaDaddy", "obj_Buzzer", "obj_test_export_1_1_1_1",
                             "obj_test_export_1_1_1", "obj_Honey"};
    for (int count : {3, 1}) {
        if (count == 1) {
            End();
            ASSERT_NO_FATAL_FAILURE(LoadBytes(oneSubImage, true));
        }
        double expected = 0;
        for (int step = 1; step <= 12; ++step) {
            ASSERT_EQ(Frames(1), 1);
            expected += 0.33;
            if (expected >= count - 1e-10)
                expected = 0;
            for (const char* name : enemies)
                EXPECT_NEAR(Var(Enemy(name), slot_subImage), expected, 1e-9) << name << " step " << step << " of " << count;
        }
    }
}

// obj_Crush_1's pose starts again at every 25th step; obj_test_export_1_1_1_1 turns by 2 a step
// and never shows 360.
TEST_F(EnemyGallery, Crush1WrapsItsPosesAndTestExportTurns)
{
    CInstance* crush1 = Enemy("obj_Crush_1");
    CInstance* turner = Enemy("obj_test_export_1_1_1_1");
    for (int step = 1; step <= 50; ++step) {
        ASSERT_EQ(Frames(1), 1);
        EXPECT_NEAR(Var(crush1, slot_frame), 0.33 * (step % 25), 1e-9) << step;
        EXPECT_EQ(Var(turner, slot_rot), 2 * step) << step;
        EXPECT_EQ(Var(turner, slot_frame), 0) << step;
    }
    SetVar(turner, slot_rot, 358);
    ASSERT_EQ(Frames(1), 1);
    EXPECT_EQ(Var(turner, slot_rot), 0);
}

// obj_Honey picks a new vertical speed only in the steps where its frame starts again, moves by
// it in that same step, and never moves sideways.
TEST_F(EnemyGallery, HoneyWandersUpAndDownOnlyAsItsFrameWraps)
{
    CInstance* honey = Enemy("obj_Honey");
    std::set<double> speeds;
    for (int step = 1; step <= 120; ++step) {
        const double speedBefore = Var(honey, slot_ySpeed);
        const float yBefore = honey->i_y;
        ASSERT_EQ(Frames(1), 1);
        const double speed = Var(honey, slot_ySpeed);
        const bool wrapped = step % 10 == 0;
        EXPECT_NEAR(Var(honey, slot_frame), 0.33 * (step % 10), 1e-9) << step;
        if (!wrapped) {
            EXPECT_EQ(speed, speedBefore) << step;
        }
        EXPECT_TRUE(speed == -2 || speed == 0 || speed == 2) << step;
        EXPECT_EQ(honey->i_y, yBefore + (float)speed) << step;
        EXPECT_EQ(honey->i_x, 200.0f) << step;
        if (wrapped)
            speeds.insert(speed);
    }
    // Twelve picks of one in three: all three come up (the generator is seeded at start-up).
    EXPECT_EQ(speeds.size(), 3u);
}

// object_30 walks 2 pixels left a step.
TEST_F(EnemyGallery, Object30WalksLeft)
{
    CInstance* walker = Enemy("object_30");
    walker->SetPosition(100, 700);
    ASSERT_EQ(Frames(1), 1);
    EXPECT_EQ(walker->i_x, 98.0f);
    ASSERT_EQ(Frames(9), 9);
    EXPECT_EQ(walker->i_x, 80.0f);
    EXPECT_EQ(walker->i_y, 700.0f);
}

// The empty events change nothing and leave the chain as it was; the create events store numbers
// over whatever the variables held, keep the flags word, and leave their last line.
TEST_F(EnemyGallery, EmptyEventsLeaveTheChainAndCreateEventsStoreNumbers)
{
    CInstance* music = Enemy("con_Music");
    SKZStackTrace outer("qsl_Object_test_Outer_0", 7);
    for (auto event : {qsl_Object_con_Music_Create_0, qsl_Object_con_Music_Step_0, qsl_Object_con_Music_Draw_0,
                       qsl_Object_object_30_Create_0, qsl_Object_object_30_Draw_0}) {
        event(music, music);
        EXPECT_EQ(SKZStackTrace::s_pStart, &outer);
        EXPECT_EQ(outer.line, 7);
    }
    CInstance* seaDaddy = Enemy("obj_SeaDaddy");
    QSL_Self(seaDaddy, slot_xScale) = "text";
    QSL_Self(seaDaddy, slot_rotSpeed).flags = 4;
    qsl_Object_obj_SeaDaddy_Create_0(seaDaddy, seaDaddy);
    EXPECT_EQ(RV_Kind(&QSL_Self(seaDaddy, slot_xScale)), (uint32_t)KIND_NUMBER);
    EXPECT_EQ(Var(seaDaddy, slot_xScale), 1);
    EXPECT_EQ(QSL_Self(seaDaddy, slot_rotSpeed).flags, 4u);
    EXPECT_EQ(SKZStackTrace::s_pStart, &outer);
}
