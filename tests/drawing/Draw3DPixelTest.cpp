// 3D drawing on the headless context: blocks under the orthographic room setup in 3D mode with
// the depth buffer on, read back as pixels; the nearer block wins whatever the drawing order,
// also when a script draws them, a recorded model draws where it is placed, and a textured
// primitive samples only its own image, also from a page stored at reduced scale.
#include "support/GLTest.h"

#include "containers/MathCall.h"
#include "core/GameFlags.h"

#include "assets/Background.h"
#include "assets/Sprite.h"
#include "render/Draw3D.h"
#include "drawing/Model3D.h"
#include "drawing/Prim3D.h"
#include "gameloop/GameLoader.h"
#include "gameloop/QSLFunctions.h"
#include "render/DrawColour.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/TextureTable.h"
#include "support/BuilderImages.h"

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

TEST_F(Draw3DPixels, AScriptSceneKeepsTheNearerBlockInFront)
{
    GR_3D_Set_Mode(false);
    g_isTolvar = false;
    Init3DFunctions();
    EXPECT_EQ(Call("d3d_start", {}).val, 1);
    Call("d3d_set_hidden", {Num(1)});
    Call("d3d_set_projection_ortho", {Num(0), Num(0), Num(kHeadlessWidth), Num(kHeadlessHeight), Num(0)});
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
    Draw_Color = 0xFF00FF00;
    Call("d3d_draw_block", {Num(8), Num(8), Num(50), Num(56), Num(56), Num(60), Num(-1), Num(1), Num(1)}); // far
    Draw_Color = 0xFF0000FF;
    Call("d3d_draw_block", {Num(16), Num(16), Num(0), Num(48), Num(48), Num(10), Num(-1), Num(1), Num(1)});
    Draw_Color = 0xFF00FF00;
    Call("d3d_draw_block", {Num(24), Num(24), Num(20), Num(40), Num(40), Num(30), Num(-1), Num(1), Num(1)}); // hidden
    Graphics::Flush();
    EXPECT_EQ(ReadPixel(32, 32), kRed);
    EXPECT_EQ(ReadPixel(10, 32), kGreen);
    FINALIZE_Code_Function();
}

// A texture-page entry is mapped by its rectangle on its page: on a page stored at half scale
// (the rectangle half the crop size) the whole primitive shows its own red image, nothing of
// the blue one packed beside it or of the padding between them.
TEST_F(Draw3DPixels, ATexturedPrimitiveSamplesOnlyItsImageOnAReducedScalePage)
{
    std::string out;
    ASSERT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"},
        "textures": {"groups": [{"name": "half", "pageScale": 2}]},
        "backgrounds": [{"name": "bg_red", "group": "half", "image": )" + SolidImage(16, 16, "ff0000ff") + R"(},
                        {"name": "bg_blue", "group": "half", "image": )" + SolidImage(16, 16, "0000ffff") + R"(}]})"),
                                out))
        << out;
    KZTPageEntry* entry = Background_Data(0)->m_pTPE;
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->w, 8) << "stored at half size";
    ASSERT_EQ(entry->cropWidth, 16);
    GR_3D_Primitive_Begin(ePrim_TriangleStrip, TPageEntry_Handle(entry));
    GR_3D_Vertex_Texture_Color(8, 8, 0, 0, 0, 0xFFFFFF, 1);
    GR_3D_Vertex_Texture_Color(40, 8, 0, 1, 0, 0xFFFFFF, 1);
    GR_3D_Vertex_Texture_Color(8, 40, 0, 0, 1, 0xFFFFFF, 1);
    GR_3D_Vertex_Texture_Color(40, 40, 0, 1, 1, 0xFFFFFF, 1);
    GR_3D_Primitive_End();
    Graphics::Flush();
    for (int y = 8; y < 40; ++y)
        for (int x = 8; x < 40; ++x) {
            const RGBA p = ReadPixel(x, y);
            ASSERT_TRUE(p[0] >= 254 && p[1] == 0 && p[2] == 0) << x << "," << y << ": " << (int)p[0] << " "
                                                              << (int)p[1] << " " << (int)p[2];
        }
    UnloadGame();
}

} // namespace
