// The 2D primitives drawn on the headless context (64 x 64, one unit a pixel, y down) and read
// back: which pixels a shape's edges take, and that script colours draw red in the low byte.
#include "render/Primitives.h"

#include "render/Texture.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

using RGBA = std::array<uint8_t, 4>;
constexpr RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Starts each test on a black target with a projection in pixels, so a test can name the pixel it
// expects by the coordinates it drew with.
class PrimitivePixels : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        testing::internal::CaptureStdout(); // the blank texture's upload
        InitTextureResources();
        Graphics::SetTexture(0, nullptr);
        testing::internal::GetCapturedStdout();
        INITIALIZE_Graphics_Draw();
        // Maps x to 2x / 64 - 1 and y to 1 - 2y / 64, with the translation in the last four
        // elements. Pixel position (0, 0) becomes (-1, 1), the upper left, and (32, 32) becomes
        // the centre.
        const float pixels[16] = {2.0f / kHeadlessWidth, 0, 0, 0, 0, -2.0f / kHeadlessHeight, 0, 0,
                                  0, 0, 1, 0, -1, 1, 0, 1};
        Graphics::SetMatrix(eMatrix_Projection, pixels);
        GR_Draw_Clear(0xFF000000);
    }
    void TearDown() override
    {
        // The draw colour and alpha are globals that outlast a test, so they go back to opaque
        // black.
        Draw_Color = 0xFF000000u;
        Draw_Alpha = 255;
        FreeTextureResources();
        GLTest::TearDown();
    }
    static RGBA At(int x, int y)
    {
        // Primitives are batched, and without this flush the read could miss the shape just drawn.
        Graphics::Flush();
        return ReadPixel(x, y);
    }
};

TEST_F(PrimitivePixels, AFilledRectangleCoversItsLastPixelAndNoMore)
{
    GR_Draw_Set_Color3(255, 0, 0);
    KZQSL_draw_rectangle(0, 0, 9, 9, false);
    // The filled rectangle is extended by one to end at 10, so column 9 is covered and column 10
    // is not.
    EXPECT_EQ(At(9, 5), kRed);
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(10, 5), kBlack);
    EXPECT_EQ(At(5, 10), kBlack);
}

TEST_F(PrimitivePixels, AnOutlineTakesItsEdgePixelsAndCorners)
{
    KZQSL_draw_set_colour(0x0000FF);
    KZQSL_draw_rectangle(20, 20, 29, 29, true);
    for (auto [x, y] : {std::pair{20, 20}, {29, 29}, {29, 20}, {20, 29}, {25, 20}, {29, 25}})
        EXPECT_EQ(At(x, y), kRed) << x << "," << y;
    EXPECT_EQ(At(25, 25), kBlack);
    EXPECT_EQ(At(30, 25), kBlack);
}

TEST_F(PrimitivePixels, ScriptColoursKeepRedInTheLowByte)
{
    KZQSL_draw_set_colour(0x0000FF);
    KZQSL_draw_point(3, 3);
    KZQSL_draw_set_colour(0xFF0000);
    KZQSL_draw_point(5, 3);
    EXPECT_EQ(At(3, 3), kRed);
    EXPECT_EQ(At(5, 3), kBlue);
    EXPECT_EQ(At(4, 3), kBlack);
}

TEST_F(PrimitivePixels, CirclesAndWideLines)
{
    KZQSL_draw_set_colour(0xFFFFFF);
    GR_Draw_Circle(50, 50, 10, false);
    EXPECT_EQ(At(50, 50), (RGBA{255, 255, 255, 255}));
    // Eight units from the centre is well inside the radius of 10, even where the polygon's flat
    // sides cut in; 12 units is outside.
    EXPECT_EQ(At(50, 58), (RGBA{255, 255, 255, 255}));
    EXPECT_EQ(At(50, 62), kBlack);

    KZQSL_draw_set_colour(0x0000FF);
    GR_Draw_Line_Width(10, 20, 50, 20, 4);
    // Width 4 reaches 2 to each side of y 20, so rows 18 to 21 are covered.
    EXPECT_EQ(At(30, 21), kRed);
    EXPECT_EQ(At(30, 18), kRed);
    EXPECT_EQ(At(30, 23), kBlack);
    EXPECT_EQ(At(30, 17), kBlack);
}

} // namespace
