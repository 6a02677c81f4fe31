// The shape editor's built file drawn on the headless context: the first frame on the
// application surface (the room colour, the canvas of the background layer, the centre marker
// drawn by the runner over it, matching the rendered art), and font 0 drawing a character it
// lacks as its U+25AF box.
#include "EditorPixels.h"

namespace {

TEST_F(EditorPixels, TheFirstFrameShowsTheRoomTheCanvasAndTheCentreMarker)
{
    DrawFrames(1);
    ASSERT_EQ(GR_Surface_Get_Width(g_ApplicationSurface), 1024);
    ASSERT_EQ(GR_Surface_Get_Height(g_ApplicationSurface), 768);
    EXPECT_EQ(AppPixel(1022, 300), (RGBA{31, 34, 41, 255}));
    EXPECT_EQ(AppPixel(300, 600), (RGBA{43, 47, 56, 255}));

    // The crosshair (sprite 0, origin 12, 12) at (512, 448) over the background (sprite 1 at
    // the room's origin): the square 500..523 x 436..459.
    const SArtPicture marker = ReadArt("spr_crosshair_0.png"), background = ReadArt("spr_editor_bg_0.png");
    ASSERT_EQ(marker.width, 24);
    ASSERT_EQ(background.width, 1024);
    int differing = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const RGBA expected = Over(marker.At(x, y), background.At(500 + x, 436 + y));
            const RGBA seen = AppPixel(500 + x, 436 + y);
            if (!Near(seen, expected, 2) && ++differing <= 5)
                ADD_FAILURE() << "at " << 500 + x << "," << 436 + y << ": " << (int)seen[0] << " " << (int)seen[1]
                              << " " << (int)seen[2] << " against " << (int)expected[0] << " " << (int)expected[1]
                              << " " << (int)expected[2];
        }
    EXPECT_EQ(differing, 0);
    // The marker really is there: its ring differs from the background.
    EXPECT_NE(AppPixel(512, 443), (RGBA{background.At(512, 443)}));
}

TEST_F(EditorPixels, FontZeroDrawsAMissingCharacterAsItsBox)
{
    CFontWZ* font = Font_Data(0);
    ASSERT_NE(font, nullptr);
    const KZGlyph2* box = font->GetGlyph(kMissingGlyphCode);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->code, kMissingGlyphCode);
    // "é" (outside 32..126) and the box itself, white on black, side by side.
    const int surface = GR_Surface_Create(64, 16, -1);
    testing::internal::CaptureStdout(); // the page's upload line
    GLHost_BeginFrame();
    ASSERT_TRUE(GR_D3D_Start_Frame());
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
    Graphics::Clear(0xFF000000u, 1.0f, 0, 7);
    GR_Text_Set_Font(0);
    Draw_Color = 0xFFFFFF;
    GR_Text_Draw(2, 2, "\xC3\xA9", -1, -1);
    GR_Text_Draw(32, 2, "\xE2\x96\xAF", -1, -1);
    KZQSL_surface_reset_target();
    GR_D3D_Finish_Frame(false);
    GLHost_EndFrame();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(GR_Text_Width("\xC3\xA9", -1, -1), box->shift);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x) {
            const RGBA left = ReadSurfacePixel(surface, x, y), right = ReadSurfacePixel(surface, 30 + x, y);
            ASSERT_EQ(left, right) << x << "," << y;
            ink += left[0] > 0;
        }
    EXPECT_GT(ink, 10) << "the box is drawn";
    GR_Surface_Free(surface, true);
}

} // namespace
