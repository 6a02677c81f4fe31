// Clearing while a surface is the render target: the surface is cleared, and where its texture
// is larger than the surface, also the texel row and column just past it, with the viewport
// put back afterwards.
#include "core/MemoryManager.h"
#include "render/Primitives.h"

#include "DisplayFrame.h"
#include "support/SurfacePixels.h"

namespace {

constexpr RGBA kRed{255, 0, 0, 255}, kClear{0, 0, 0, 0};

class SurfaceClear : public DisplayFrame {
protected:
    void TearDown() override
    {
        while (StackSP > 0)
            KZQSL_surface_reset_target();
        DisplayFrame::TearDown();
    }

    // The texel at (x, y) of the surface's texture, read back.
    static RGBA Texel(int id, int x, int y)
    {
        return ReadSurfacePixel(id, x, y);
    }
};

TEST_F(SurfaceClear, ClearsTheSurfaceAndTheTexelsJustPastIt)
{
    const int plain = GR_Surface_Create(16, 16, -1);
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, plain));
    GR_Draw_Clear(0xFF0000FF);
    ASSERT_TRUE(KZQSL_surface_reset_target());
    EXPECT_EQ(Texel(plain, 0, 0), kRed);
    EXPECT_EQ(Texel(plain, 15, 15), kRed);

    // A 100 x 100 surface on a 128 x 128 texture, as where textures are powers of two.
    const int id = GR_Surface_Create(128, 128, -1);
    GR_Surface_Get(id)->width = GR_Surface_Get(id)->height = 100;
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, id));
    ASSERT_EQ(g_ViewPortW, 100);
    GR_Draw_Clear(0xFF0000FF);
    EXPECT_EQ(g_ViewPortW, 100) << "the viewport is put back";
    EXPECT_EQ(g_ViewPortH, 100);
    ASSERT_TRUE(KZQSL_surface_reset_target());
    EXPECT_EQ(Texel(id, 50, 50), kRed);
    EXPECT_EQ(Texel(id, 100, 100), kRed) << "one texel past the surface";
    EXPECT_EQ(Texel(id, 101, 50), kClear) << "and no more";
    EXPECT_EQ(Texel(id, 50, 101), kClear);
}

} // namespace
