// The shape editor's built file drawn on the headless context: the first frame on the
// application surface (the room colour, the canvas of the background layer, the centre marker
// drawn by the runner over it, matching the rendered art), and font 0 drawing a character it
// lacks as its U+25AF box.
#include "EditorGame.h"

#include "assets/Background.h"
#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "platform/GLHost.h"
#include "render/DrawColour.h"
#include "render/GraphicsText.h"
#include "render/ImageCodec.h"
#include "render/Surface.h"
#include "support/HeadlessGraphics.h"
#include "support/SurfacePixels.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

using RGBA = std::array<uint8_t, 4>;

// A PNG the build rendered into the art folder, as RGBA rows.
struct SArtPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    RGBA At(int x, int y) const
    {
        const uint8_t* p = &rgba[((size_t)y * (size_t)width + (size_t)x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

SArtPicture ReadArt(const std::string& file)
{
    std::ifstream in(std::string(PROJECT_ART_DIR) + "/" + file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SArtPicture out;
    const uint8_t* pixels = ReadPNGFile(bytes.data(), bytes.size(), &out.width, &out.height, false);
    EXPECT_NE(pixels, nullptr) << file;
    if (pixels)
        out.rgba.assign(pixels, pixels + (size_t)out.width * (size_t)out.height * 4);
    FreePNGFile();
    return out;
}

// src over an opaque dst, per channel.
RGBA Over(const RGBA& src, const RGBA& dst)
{
    RGBA out{0, 0, 0, 255};
    for (int c = 0; c < 3; ++c)
        out[(size_t)c] = (uint8_t)std::lround((src[(size_t)c] * src[3] + dst[(size_t)c] * (255 - src[3])) / 255.0);
    return out;
}

// Red, green and blue within the tolerance (the surface's alpha is blended too, and the
// window ignores it).
bool Near(const RGBA& a, const RGBA& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[(size_t)c] - b[(size_t)c]) > tolerance)
            return false;
    return true;
}

// The editor with its graphics started on the headless context as the runner starts them; its
// application surface takes the window size of the file (1024 x 768), larger than the context.
class EditorPixels : public EditorGame {
protected:
    void SetUp() override
    {
        EditorGame::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartHeadlessGraphics());
        Load();
        Background_InitTextures();
        Sprite_InitTextures();
        Font_InitTextures();
    }
    void TearDown() override
    {
        ResetSurfaceTargets();
        EditorGame::TearDown();
        StopHeadlessGraphics();
    }
    // Runs frames, each inside the host's part of a frame (the texture pages' upload lines
    // are dropped).
    void DrawFrames(int n)
    {
        for (int i = 0; i < n; ++i) {
            GLHost_BeginFrame();
            testing::internal::CaptureStdout();
            const int run = Frames(1);
            testing::internal::GetCapturedStdout();
            ASSERT_EQ(run, 1);
            GLHost_EndFrame();
        }
    }
    static RGBA AppPixel(int x, int y) { return ReadSurfacePixel(g_ApplicationSurface, x, y); }
};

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
