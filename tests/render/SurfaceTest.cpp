// Surfaces on the headless context: ids, the target stack's limits and what a reset restores,
// freeing bound and application surfaces, a texture that cannot be made, extra colour
// attachments, drawing without a surface, and read-back.
#include "render/Bitmap.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "render/VertexBatcher.h"

#include "DisplayFrame.h"
#include "support/SurfacePixels.h"

#include <memory>
#include <string>

namespace {

// Starts the id counter at zero for each test, so that tests can name ids outright, and afterwards
// unwinds the targets and globals that the surface functions share.
class Surfaces : public DisplayFrame {
protected:
    void SetUp() override
    {
        DisplayFrame::SetUp();
        g_currSurfID = 0;
    }
    void TearDown() override
    {
        // The targets are popped while the display is still up, because a reset binds framebuffers
        // again.
        while (StackSP > 0)
            KZQSL_surface_reset_target();
        // A target above zero that was set on the window stays recorded after the resets, as the
        // test of the restored targets shows, so the slots are cleared by hand.
        currenttargets[0] = currenttargets[1] = currenttargets[2] = currenttargets[3] = -1;
        DisplayFrame::TearDown();
        // This is the value that GR_Surface_FreeAll leaves behind as well, and it stands for
        // having no application surface.
        g_ApplicationSurface = (int)0xFEEEDEAD;
    }

    // The surface's pixel at (x, y), read back.
    static RGBA SurfacePixel(int id, int x, int y)
    {
        return ReadSurfacePixel(id, x, y);
    }
};

} // namespace

TEST_F(Surfaces, IdsComeFromACounterThatNeverGoesBack)
{
    EXPECT_EQ(GR_Surface_Create(16, 16, -1), 0);
    EXPECT_EQ(GR_Surface_Create(16, 16, -1), 1);
    GR_Surface_Free(0, false);
    EXPECT_FALSE(GR_Surface_Exists(0));
    EXPECT_EQ(GR_Surface_Create(16, 16, -1), 2);
    // An id that is in use is skipped.
    g_currSurfID = 1;
    // The counter was put back to 1, but surfaces 1 and 2 still exist, so both are passed over.
    // The new surface gets 3 and the counter moves on to 4.
    EXPECT_EQ(GR_Surface_Create(16, 16, -1), 3);
    EXPECT_EQ(g_currSurfID, 4);
    // A re-creation needs a record.
    EXPECT_EQ(GR_Surface_Create(16, 16, 40), -1);
    EXPECT_EQ(GR_Surface_Get_Width(40), -1);
    EXPECT_EQ(GR_Surface_Get_Texture(40), -1);
    EXPECT_TRUE(GR_Surface_Resize(1, 40, 20));
    EXPECT_EQ(GR_Surface_Get_Width(1), 40);
    EXPECT_EQ(GR_Surface_Get_Height(1), 20);
    // A resize keeps the id of the surface but must also give it a texture of the new size, not
    // just change the recorded numbers.
    EXPECT_EQ(GR_Texture_Get_Surface(GR_Surface_Get_Texture(1))->m_Width, 40);
}

TEST_F(Surfaces, TargetZeroCanBeSetThirtySixTimesBeforeAReset)
{
    const int id = GR_Surface_Create(8, 8, -1);
    for (int i = 0; i < 36; ++i)
        ASSERT_TRUE(KZQSL_surface_set_target_ext(0, id)) << i;
    KZErrorCapture errors;
    // The 37th set is turned down by its return value alone, without raising a script error.
    EXPECT_FALSE(KZQSL_surface_set_target_ext(0, id));
    EXPECT_EQ(errors.Count(), 0);
    // Each set of target zero saves 14 values, so the full stack holds 36 * 14 = 504. The refused
    // set must not have added a part of its own.
    EXPECT_EQ(StackSP, 36 * 14);
    for (int i = 0; i < 36; ++i)
        ASSERT_TRUE(KZQSL_surface_reset_target()) << i;
    // One level is left, the host's own, which was there before the first set.
    EXPECT_EQ(countRenderBufferStack(), 1);
    EXPECT_EQ(g_RenderTargetActive, 1);
}

TEST_F(Surfaces, BadIndicesIdsAndFreedTexturesAreRefused)
{
    const int id = GR_Surface_Create(8, 8, -1);
    // Slots run from 0 to 3, so 4 and -1 are the nearest indices outside.
    EXPECT_FALSE(KZQSL_surface_set_target_ext(4, id));
    EXPECT_FALSE(KZQSL_surface_set_target_ext(-1, id));
    EXPECT_FALSE(KZQSL_surface_set_target_ext(0, id + 1));
    // Takes the texture away and leaves the surface's record, so the next refusal comes from the
    // missing texture and not from an unknown id.
    EXPECT_TRUE(GR_Texture_Free_Only(id));
    EXPECT_FALSE(KZQSL_surface_set_target_ext(0, id));
    EXPECT_EQ(StackSP, 0);
    g_GraphicsInitialised = false;
    EXPECT_FALSE(KZQSL_surface_reset_target());
    g_GraphicsInitialised = true;
}

TEST_F(Surfaces, AResetWithNothingSetAnswersFalse)
{
    // The answer is false, yet the call still takes a level off the render buffer stack. That is
    // why the test pushes one back at its end.
    EXPECT_FALSE(KZQSL_surface_reset_target());
    EXPECT_EQ(currenttargets[0], -1);
    pushRenderBufferStack(); // the reset took the host's level
}

TEST_F(Surfaces, AResetRestoresTheViewAndTheTargetsOfItsSet)
{
    const int a = GR_Surface_Create(16, 8, -1), b = GR_Surface_Create(32, 24, -1), c = GR_Surface_Create(32, 24, -1);
    // The numbers all differ, so a field restored from the wrong place shows up.
    GR_D3D_Set_View_Port(1, 2, 30, 40);
    GR_D3D_Set_View_Area(5, 6, 70, 80, 10);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(1, a)); // on the window: recorded, nothing attached
    EXPECT_EQ(topRenderBufferStack().m_Attachments[1], 0u);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, b));
    // Setting target zero moves the view to the size of the surface, here 32 x 24, after saving
    // the old one.
    EXPECT_EQ(g_ViewPortW, 32);
    EXPECT_EQ(g_ViewAreaH, 24);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(1, c)); // on b's framebuffer: attached
    EXPECT_NE(topRenderBufferStack().m_Attachments[1], 0u);
    EXPECT_EQ(currenttargets[1], c);
    ASSERT_TRUE(KZQSL_surface_reset_target());
    EXPECT_EQ(currenttargets[0], -1);
    // Slot 1 goes back to a, which was recorded when b was set, and not to c, which was set later.
    EXPECT_EQ(currenttargets[1], a);
    EXPECT_EQ(g_ViewPortX, 1);
    EXPECT_EQ(g_ViewPortH, 40);
    EXPECT_EQ(g_ViewAreaX, 5);
    EXPECT_EQ(g_ViewAreaA, 10);
    EXPECT_EQ(g_PrevViewAreaW, 70);
    EXPECT_EQ(g_RenderTargetActive, 1);
}

TEST_F(Surfaces, ExtraAttachmentsTakeTheSameDrawing)
{
    const int a = GR_Surface_Create(8, 8, -1), b = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, a));
    // Slot 1 is set after slot 0 because an extra target is attached to the framebuffer of a
    // surface. On the window it would merely be recorded.
    ASSERT_TRUE(KZQSL_surface_set_target_ext(1, b));
    Graphics::Clear(0xFFFF0000, 1.0f, 0, 1);
    ASSERT_TRUE(KZQSL_surface_reset_target());
    EXPECT_EQ(SurfacePixel(a, 3, 3), (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(SurfacePixel(b, 3, 3), (RGBA{0, 0, 255, 255}));
}

TEST_F(Surfaces, FreeingABoundSurfaceResetsTargetZeroFirst)
{
    const int a = GR_Surface_Create(8, 8, -1), b = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, a));
    ASSERT_TRUE(KZQSL_surface_set_target_ext(2, b));
    // The host's level and the one for a. Setting slot 2 adds an attachment to the level of a, not
    // a level of its own.
    EXPECT_EQ(countRenderBufferStack(), 2);
    // b sits in slot 2, but it cannot be detached alone: the whole set is undone, and a leaves
    // target zero too.
    GR_Surface_Free(b, false);
    EXPECT_EQ(StackSP, 0);
    EXPECT_EQ(countRenderBufferStack(), 1);
    EXPECT_EQ(currenttargets[0], -1);
    EXPECT_EQ(g_RenderTargetActive, 1);
    EXPECT_FALSE(GR_Surface_Exists(b));
}

TEST_F(Surfaces, TheApplicationSurfaceKeepsItsRecordedSize)
{
    g_ApplicationSurface = 0; // the id the next create gives
    EXPECT_EQ(GR_Surface_Create(32, 16, -1), 0);
    EXPECT_EQ(g_ApplicationWidth, 32);
    EXPECT_EQ(g_ApplicationHeight, 16);
    // Without the second argument set to true, the application surface is kept, and the call
    // changes nothing that scripts could notice.
    GR_Surface_Free(g_ApplicationSurface, false);
    EXPECT_TRUE(GR_Surface_Exists(g_ApplicationSurface));
    EXPECT_TRUE(GR_Texture_Free_Only(g_ApplicationSurface));
    // With its texture gone, the application surface reports 1 x 1 rather than its former 32 x 16.
    EXPECT_EQ(GR_Surface_Get_Width(g_ApplicationSurface), 1);
    EXPECT_EQ(GR_Surface_Get_Height(g_ApplicationSurface), 1);
    EXPECT_EQ(GR_Surface_Get_Texture(g_ApplicationSurface), -1);
    GR_Surface_Free(g_ApplicationSurface, true);
    EXPECT_FALSE(GR_Surface_Exists(g_ApplicationSurface));
    GR_Surface_Create(8, 8, -1);
    GR_Surface_FreeAll();
    EXPECT_EQ(g_ApplicationSurface, (int)0xFEEEDEAD);
    EXPECT_EQ(GR_Surface_Get(g_currSurfID - 1), nullptr);
}

TEST_F(Surfaces, ASurfaceWhoseTextureCannotBeMadeIsNotKept)
{
    testing::internal::CaptureStdout();
    const int id = GR_Surface_Create(20000, 10, -1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(id, -1);
    // The counter starts at 0, so 0 is the id that the failed surface would have had.
    EXPECT_FALSE(GR_Surface_Exists(0));
    EXPECT_NE(log.find("Kaput"), std::string::npos) << log;
    // A re-creation that fails takes the record with it; the application surface becomes 1 x 1.
    g_ApplicationSurface = GR_Surface_Create(8, 8, -1);
    EXPECT_TRUE(GR_Texture_Free_Only(g_ApplicationSurface));
    testing::internal::CaptureStdout();
    // Passing an existing id asks for a re-creation. The height of 20000 makes it fail, and the
    // old record must not survive half-valid.
    EXPECT_EQ(GR_Surface_Create(10, 20000, g_ApplicationSurface), -1);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(GR_Surface_Exists(g_ApplicationSurface));
    EXPECT_EQ(g_ApplicationWidth, 1);
}

TEST_F(Surfaces, DrawingNeedsASurfaceAndASize)
{
    const int id = GR_Surface_Create(8, 8, -1);
    const int vertices = g_CurrentVertexCount;
    // A zero width and an unknown id both add no vertices. The same call with a size of 10 x 10
    // adds 6, the two triangles of a quad.
    GR_Surface_DrawStretched(id, 0, 0, 0, 10, 0xFFFFFF, 1);
    GR_Surface_DrawStretched(id + 1, 0, 0, 10, 10, 0xFFFFFF, 1);
    GR_Surface_DrawSimple(id + 1, 0, 0);
    EXPECT_EQ(g_CurrentVertexCount, vertices);
    GR_Surface_DrawStretched(id, 0, 0, 10, 10, 0xFFFFFF, 1);
    EXPECT_EQ(g_CurrentVertexCount, vertices + 6);

    KZErrorCapture errors;
    // The script-level call reports the missing surface as an error, whereas the GR functions
    // above skip it silently.
    EXPECT_FALSE(KZQSL_draw_surface_part_ext(id + 1, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1));
    EXPECT_NE(std::string(errors.Text()).find("Trying to use non-existing surface."), std::string::npos)
        << errors.Text();
    EXPECT_TRUE(KZQSL_draw_surface_part_ext(id, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1));
}

TEST_F(Surfaces, AScreenshotOfASurfaceHoldsItsPixels)
{
    const int id = GR_Surface_Create(16, 16, -1);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, id));
    // Fills the top two rows with green and leaves the rest as it was created.
    ClearRect(0, 0, 16, 2, 0xFF00FF00, 16, 16);
    ASSERT_TRUE(KZQSL_surface_reset_target());
    // The caller owns the bitmap, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<IBitmap> shot(GR_Surface_Screenshot_Part(id, 0, 0, 4, 4));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetWidth(), 4);
    EXPECT_EQ(shot->GetPixelFormat(), 7);
    uint8_t* rows = nullptr;
    int stride = 0;
    // The row pointer is used only between this call and UnlockBits, which needs the token
    // returned here.
    void* token = shot->LockBits(0, &rows, &stride);
    EXPECT_EQ((RGBA{rows[0], rows[1], rows[2], rows[3]}), (RGBA{0, 255, 0, 255}));
    // The third row must still be transparent black, which shows that the rows run from the top
    // down. It is reached through the stride, which need not equal 4 pixels * 4 bytes.
    EXPECT_EQ((RGBA{rows[2 * stride], rows[2 * stride + 1], rows[2 * stride + 2], rows[2 * stride + 3]}),
              (RGBA{0, 0, 0, 0}));
    shot->UnlockBits(token);
    EXPECT_EQ(GR_Surface_Screenshot_Part(id + 1, 0, 0, 4, 4), nullptr);
}
