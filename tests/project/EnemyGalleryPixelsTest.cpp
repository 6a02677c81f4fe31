// The gallery's enemies as drawn in the window: chosen pixels of their shapes in the editor's
// art, and every frame equal to its recorded draw calls drawn again on an empty room.
#include "EnemyGalleryPixels.h"

// obj_Crush at (180, 170): a green outline that every frame keeps; a fill of frame 5 while the
// animation is held, and the room colour where frame 6 has moved on. Every frame, whatever each
// enemy shows in it, equals its recorded calls drawn again.
TEST_F(EnemyGalleryPixels, CrushFramesShowInTheWindow)
{
    for (int step = 1; step <= 80; ++step) {
        const std::vector<SEnemyCall> calls = DrawRecordedFrame();
        const std::string label = "step " + std::to_string(step);
        ExpectPixel(128, 87, {133, 255, 39, 255}, label);
        if (step == 60) {
            ExpectPixel(102, 123, {238, 241, 245, 255}, label);
            ExpectPixel(96, 113, kGalleryRoom, label);
        }
        if (step == 68)
            ExpectPixel(108, 135, kGalleryRoom, label);
        ExpectRedrawn(calls, label);
    }
}

// Objects with a draw event that draws nothing never show their sprite: a 128 x 30 button there
// would cover (-24..104, 725..755) and (936..1064, 685..715).
TEST_F(EnemyGalleryPixels, MusicAndObject30ShowNothingEvenWithASprite)
{
    Frames(0);
    for (const char* name : {"con_Music", "object_30"}) {
        std::vector<CInstance*> all = Instances(name);
        ASSERT_EQ(all.size(), 1u);
        all[0]->SetSpriteIndex(Asset::spr_btn_export);
    }
    // object_30 walks left: keep it in place.
    Instances("object_30")[0]->SetPosition(1002, 700);
    DrawFrames(1);
    for (int y = 726; y <= 754; y += 2)
        for (int x = 0; x <= 104; x += 2)
            ExpectPixel(x, y, kGalleryRoom, "con_Music");
    for (int y = 686; y <= 714; y += 2)
        for (int x = 938; x < 1024; x += 2)
            ExpectPixel(x, y, kGalleryRoom, "object_30");
}

// obj_Crush_1 at (470, 110) in pose 5 at step 17; obj_Buzzer at (170, 400) in its frame 0 at
// step 2 and frame 1 at step 5. The steps go on until obj_Crush_1 has shown all eight poses.
TEST_F(EnemyGalleryPixels, Crush1AndBuzzerPosesShowInTheWindow)
{
    for (int step = 1; step <= 24; ++step) {
        const std::vector<SEnemyCall> calls = DrawRecordedFrame();
        const std::string label = "step " + std::to_string(step);
        if (step == 2)
            ExpectPixel(170, 395, {133, 255, 39, 255}, label);
        if (step == 5)
            ExpectPixel(163, 381, {232, 51, 192, 255}, label);
        if (step == 17) {
            ExpectPixel(587, 102, {225, 230, 237, 255}, label);
            ExpectPixel(437, 152, kGalleryRoom, label);
        }
        ExpectRedrawn(calls, label);
    }
}

// obj_SeaDaddy at (870, 320) through a whole sub-image cycle; obj_test_export_1_1_1_1 at
// (370, 400) at step 3; obj_Honey at (200, 620) at step 2.
TEST_F(EnemyGalleryPixels, SeaDaddyTestExportAndHoneyShowInTheWindow)
{
    for (int step = 1; step <= 12; ++step) {
        const std::vector<SEnemyCall> calls = DrawRecordedFrame();
        const std::string label = "step " + std::to_string(step);
        ExpectPixel(782, 66, {232, 51, 192, 255}, label);
        ExpectPixel(754, 74, {167, 44, 225, 255}, label);
        if (step == 2)
            ExpectPixel(202, 575, {225, 229, 236, 255}, label);
        if (step == 3)
            ExpectPixel(360, 386, {238, 241, 245, 255}, label);
        ExpectRedrawn(calls, label);
    }
}
