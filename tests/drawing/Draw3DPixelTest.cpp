// 3D drawing on the headless context: blocks under the orthographic room setup in 3D mode with
// the depth buffer on, read back as pixels; the nearer block wins whatever the drawing order,
// and a recorded model draws where it is placed.
#include "support/GLTest.h"

#include "assets/Sprite.h"
#include "drawing/Draw3D.h"
#include "drawing/Model3D.h"
#include "drawing/Prim3D.h"
#include "render/DrawColour.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"

namespace {

using RGBA = std::array<uint8_t, 4>;
// Draw-colour vertices carry their mark in the low bit of red.
const RGBA kRed = {254, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlack = {0, 0, 0, 255};

class Draw3DPixels : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        m_zbuffer = set_zbuffer;
        SetZBuffer(true);
        GR_3D_Set_Mode(true);
        GR_3D_Projection_Ortho(0, 0, kHeadlessWidth, kHeadlessHeight, 0);
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
    }
    void TearDown() override
    {
        GR_3D_Set_Mode(false);
        SetZBuffer(m_zbuffer);
        set_perspective = true;
        CSprite::ms_ignoreCull = false;
        Draw_Color = 0xFF000000;
        for (int id = 0; id < g_ModelNumb; ++id)
            GR_3DM_Destroy(id);
        FreeTextureResources();
        GLTest::TearDown();
    }
    static void Block(uint32_t colour, float x1, float y1, float x2, float y2, float z)
    {
        Draw_Color = colour;
        GR_3D_Draw_Block(x1, y1, z, x2, y2, z + 10, -1, 1, 1);
    }

    bool m_zbuffer = true;
};

TEST_F(Draw3DPixels, TheNearerBlockHidesTheFartherOne)
{
    Block(0xFF0000FF, 16, 16, 48, 48, -10); // red, near
    Block(0xFF00FF00, 8, 8, 56, 56, 100);   // green, farther, drawn after
    Graphics::Flush();
    EXPECT_EQ(ReadPixel(32, 32), kRed) << "the centre of the nearer block";
    EXPECT_EQ(ReadPixel(10, 32), kGreen) << "the farther block beside it";
    EXPECT_EQ(ReadPixel(2, 2), kBlack);
}

TEST_F(Draw3DPixels, AModelDrawsWhereItIsPlaced)
{
    const int id = GR_3DM_Create();
    GR_3DM_Block(id, 0, 0, 0, 8, 8, 8, 1, 1);
    Draw_Color = 0xFF0000FF;
    GR_3DM_Draw(id, 40, 8, 0, -1);
    Draw_Color = 0xFF00FF00;
    GR_3DM_Draw(id, 8, 40, 0, -1); // the same recording, recoloured
    Graphics::Flush();
    EXPECT_EQ(ReadPixel(44, 12), kRed);
    EXPECT_EQ(ReadPixel(12, 44), kGreen);
    EXPECT_EQ(ReadPixel(12, 12), kBlack);
}

} // namespace
