// Pixels of the selected shape's editors drawn on the headless context: the rotation knob above
// the shape in its idle and dragging colours, and the animate checkbox ticked.
#include "EditorSelection.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/Sprite.h"
#include "platform/GLHost.h"
#include "render/Surface.h"
#include "support/HeadlessGraphics.h"
#include "support/SurfacePixels.h"

#include <array>

namespace {

using RGBA = std::array<uint8_t, 4>;

class EditorSelectionPixels : public EditorSelection {
protected:
    // The editor with its graphics started as the runner starts them (see EditorPixelsTest).
    void SetUp() override
    {
        EditorInput::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartHeadlessGraphics());
        Load();
        Background_InitTextures();
        Sprite_InitTextures();
        Font_InitTextures();
        StartRoom();
        DrawFrame();
    }
    void TearDown() override
    {
        ResetSurfaceTargets();
        EditorSelection::TearDown();
        StopHeadlessGraphics();
    }
    // One frame inside the host's part of a frame (the texture pages' upload lines dropped).
    void DrawFrame()
    {
        GLHost_BeginFrame();
        testing::internal::CaptureStdout();
        const int run = Frames(1);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(run, 1);
        GLHost_EndFrame();
    }
    static RGBA AppPixel(int x, int y) { return ReadSurfacePixel(g_ApplicationSurface, x, y); }
};

TEST_F(EditorSelectionPixels, TheRotationKnobIsLightWhenIdleAndAmberWhileDragged)
{
    constexpr int x = 512, y = 448;
    ASSERT_NE(PlaceSelected(x, y), nullptr);
    MoveTo(300, 700);
    DrawFrame();
    DrawFrame();
    EXPECT_EQ(AppPixel(x, y - 60), (RGBA{232, 236, 243, 255}));
    Press(x, y - 60);
    DrawFrame();
    EXPECT_EQ(AppPixel(x, y - 60), (RGBA{242, 184, 75, 255}));
}

TEST_F(EditorSelectionPixels, TheCheckboxTickedShowsItsFill)
{
    ASSERT_NE(PlaceSelected(400, 400), nullptr);
    QSL_Self(Instances("obj_Canvas_Object")[0], slot_animate) = KZRValue(1.0);
    MoveTo(300, 700);
    DrawFrame();
    DrawFrame();
    // Inside the box, clear of its border and of the tick.
    EXPECT_EQ(AppPixel(852 - 5, 728 + 5), (RGBA{47, 127, 216, 255}));
    QSL_Self(Instances("obj_Canvas_Object")[0], slot_animate) = KZRValue(0.0);
    DrawFrame();
    EXPECT_EQ(AppPixel(852 - 5, 728 + 5), (RGBA{27, 30, 36, 255}));
}

} // namespace
