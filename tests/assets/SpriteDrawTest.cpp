// Sprite drawing on the headless context: sprites of a data file made by the builder draw from
// their texture pages and the pixels are read back (frame selection in every operation, a
// four-colour frame scaled about its origin, stretching); culling is read from the batch (max
// radius and scales, 3D mode, the part of DrawGeneral with mirrored scales); a frame without an
// image is reported; the tile grid of vector sprites.
#include "gameloop/GameLoader.h"

#include "SpriteFile.h"
#include "render/Draw3D.h"
#include "render/Display.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "support/BuilderImages.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using RGBA = std::array<uint8_t, 4>;
constexpr RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// "tri": three 4 x 4 frames, red, green, blue. "quad": one 2 x 2 frame of four colours (red,
// green; blue, white) with its origin at (1, 1). "box": one white 32 x 32 frame.
std::string Description()
{
    return R"({"header": {"projectName": "p"},
        "sprites": [{"name": "tri", "frames": [)" +
           SolidImage(4, 4, "ff0000ff") + ", " + SolidImage(4, 4, "00ff00ff") + ", " + SolidImage(4, 4, "0000ffff") +
           R"(]},
                    {"name": "quad", "originX": 1, "originY": 1, "frames": [
                        {"width": 2, "height": 2, "rgba": "ff0000ff00ff00ff0000ffffffffffff"}]},
                    {"name": "box", "frames": [)" +
           SolidImage(32, 32, "ffffffff") + R"(]}]})";
}

class SpriteDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        GR_D3D_Set_Texture_Interpolation(false);
        ViewRoom(kHeadlessWidth, kHeadlessHeight);
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(Description()), out)) << out;
        ClearFrame();
    }
    void TearDown() override
    {
        GR_3DMode = false;
        CSprite::ms_ignoreCull = false;
        g_roomExtents = tagKZRECT();
        DirtyRoomExtents();
        UnloadGame();
        FreeTextureResources();
        GLTest::TearDown();
    }

    // The view shows the room from (0, 0), w x h, over the whole drawable.
    static void ViewRoom(float w, float h) { GR_D3D_Set_View_Area(0, 0, w, h, 0); }
    static CSprite* Named(const char* name) { return Sprite_Data(Sprite_Find(name)); }
    static void ClearFrame() { Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour); }
    static void Flush()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
    }
    // Whether a draw put a quad in the batch (the batch is dropped afterwards).
    static bool Batched(const std::function<void()>& draw)
    {
        Graphics::ResetVBuffers();
        draw();
        const bool batched = g_CurrentVertexCount > 0;
        Graphics::ResetVBuffers();
        return batched;
    }
};

TEST_F(SpriteDraw, FramesWrapInEveryOperation)
{
    CSprite* tri = Named("tri");
    ASSERT_NE(tri, nullptr);
    // Each draws the frame over (8, 8)-(12, 12).
    const struct {
        const char* name;
        std::function<void(int)> draw;
    } operations[] = {
        {"Draw", [&](int f) { tri->Draw(f, 8, 8, 1, 1, 0, 0xFFFFFF, 1); }},
        {"DrawSimple", [&](int f) { tri->DrawSimple(f, 8, 8); }},
        {"DrawPos", [&](int f) { tri->DrawPos(f, 8, 8, 12, 8, 12, 12, 8, 12, 0xFFFFFF, 1); }},
        {"DrawStretched", [&](int f) { tri->DrawStretched(f, 8, 8, 4, 4, 0xFFFFFF, 1); }},
        {"DrawPart", [&](int f) { tri->DrawPart(f, 0, 0, 4, 4, 8, 8, 1, 1, 0xFFFFFF, 1); }},
        {"DrawGeneral",
         [&](int f) { tri->DrawGeneral(f, 0, 0, 4, 4, 8, 8, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1); }},
        {"DrawTiled", [&](int f) { tri->DrawTiled(f, 8, 8, 1, 1, false, false, 0, 0, 64, 64, 0xFFFFFF, 1); }},
    };
    for (const auto& op : operations)
        for (const auto& [frame, colour] : {std::pair{1, kGreen}, {5, kBlue}, {-1, kBlue}, {-3, kRed}}) {
            ClearFrame();
            op.draw(frame);
            Flush();
            EXPECT_EQ(ReadPixel(9, 9), colour) << op.name << " frame " << frame;
            EXPECT_EQ(ReadPixel(12, 12), kBlack) << op.name << " frame " << frame;
        }
}

TEST_F(SpriteDraw, AFrameScalesAboutItsOriginAndStretchesWithoutIt)
{
    CSprite* quad = Named("quad");
    ASSERT_NE(quad, nullptr);
    // Scale 4 about the origin (1, 1) at (16, 16): the frame covers (12, 12)-(20, 20).
    quad->Draw(0, 16, 16, 4, 4, 0, 0xFFFFFF, 1);
    // Stretched to 8 x 8 at (40, 40): the origin is ignored.
    quad->DrawStretched(0, 40, 40, 8, 8, 0xFFFFFF, 1);
    // A width of 0 draws nothing.
    quad->DrawStretched(0, 40, 4, 0, 8, 0xFFFFFF, 1);
    Flush();
    EXPECT_EQ(ReadPixel(14, 14), kRed);
    EXPECT_EQ(ReadPixel(18, 14), kGreen);
    EXPECT_EQ(ReadPixel(14, 18), kBlue);
    EXPECT_EQ(ReadPixel(18, 18), kWhite);
    EXPECT_EQ(ReadPixel(11, 11), kBlack);
    EXPECT_EQ(ReadPixel(20, 20), kBlack);
    EXPECT_EQ(ReadPixel(41, 41), kRed);
    EXPECT_EQ(ReadPixel(47, 47), kWhite);
    EXPECT_EQ(ReadPixel(48, 48), kBlack);
    EXPECT_EQ(ReadPixel(41, 5), kBlack);
    // A tint multiplies the frame's colour.
    ClearFrame();
    quad->Draw(0, 16, 16, 4, 4, 0, 0x0000FF, 1);
    Flush();
    EXPECT_EQ(ReadPixel(18, 18), kRed);
    EXPECT_EQ(ReadPixel(18, 14), kBlack);
}

TEST_F(SpriteDraw, CullingUsesTheScaledRadiusAndTheRoomInView)
{
    CSprite* box = Named("box");
    ASSERT_NE(box, nullptr);
    const float nan = std::nanf("");
    const auto draw = [&](float x, float xscale) {
        return Batched([&] { box->Draw(0, x, 30, xscale, 1, 0, 0xFFFFFF, 1); });
    };
    const auto simple = [&](float x) { return Batched([&] { box->DrawSimple(0, x, 30); }); };
    box->m_maxRadius = 10;
    EXPECT_FALSE(draw(-11, 1)) << "max radius 10 at x -11";
    EXPECT_TRUE(draw(-11, -2)) << "radius 20 with x scale -2";
    EXPECT_TRUE(draw(-10, 1));
    EXPECT_FALSE(draw(kHeadlessWidth + 11, 1));
    EXPECT_TRUE(draw(nan, 1)) << "a NaN position is not outside";
    EXPECT_FALSE(simple(-11));
    EXPECT_TRUE(simple(-10));
    GR_3DMode = true;
    EXPECT_TRUE(draw(-11, 1)) << "3D mode: Draw does not cull";
    EXPECT_FALSE(simple(-11)) << "3D mode: DrawSimple still culls";
    GR_3DMode = false;
    CSprite::ms_ignoreCull = true;
    EXPECT_TRUE(draw(-11, 1));
    EXPECT_TRUE(simple(-11));
    CSprite::ms_ignoreCull = false;

    // A mirrored part lies to the left of and above where it is placed.
    ViewRoom(640, 480);
    const auto general = [&](float x, float xscale, float yscale, float angle) {
        return Batched([&] {
            box->DrawGeneral(0, 0, 0, 32, 32, x, 240, xscale, yscale, angle, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                             1);
        });
    };
    EXPECT_TRUE(general(20, -1, -1, 0));
    EXPECT_TRUE(general(20, 1, 1, 0));
    EXPECT_FALSE(general(-40, -1, -1, 0));
    EXPECT_TRUE(general(-40, -2, 1, 180)) << "turned half round, the mirrored part lies to the right";
    EXPECT_FALSE(general(680, 1, 1, 0));
}

TEST_F(SpriteDraw, AFrameWithoutAnImageIsReported)
{
    CSprite broken;
    KZTPageEntry* entries[2] = {nullptr, nullptr};
    broken.m_numb = 2;
    broken.m_ppTPE = entries;
    broken.m_pName = "broken";
    testing::internal::CaptureStdout();
    broken.Draw(1, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    broken.DrawSimple(0, 10, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error attempting to draw sprite broken\nError attempting to draw sprite broken\n");
    broken.m_ppTPE = nullptr; // not the sprite's to free
    // Without frames nothing is drawn or reported.
    CSprite empty;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Batched([&] { empty.Draw(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1); }));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace

TEST(SpriteTiles, VectorTilesCoverTheAreaFromAWrappedStart)
{
    EXPECT_EQ(fwrap(-1, 4), 3);
    EXPECT_EQ(fwrap(5, 0), 5);
    EXPECT_EQ(fwrap(9, 4), 1);
    CSprite s;
    s.m_kind = SPRITE_KIND_VECTOR;
    s.m_width = 30;
    s.m_height = 10;
    s.m_xOrigin = 5;
    // Across a 100-pixel area at 10 with 30-pixel tiles: ceil(100 / 30) + 1 columns, the first
    // one starting before the area (x 47 - origin 5 = 42 = 10 + 30 + 2: 2 past a tile edge).
    // Down, untiled: one row at the position itself.
    SSWFTiles t = SWF_TileGrid(s, 47, 3, 1, 1, true, false, 10, 0, 100, 50);
    EXPECT_EQ(t.columns, 5);
    EXPECT_EQ(t.rows, 1);
    EXPECT_FLOAT_EQ(t.x, 5 + 10 + 2 - 30);
    EXPECT_FLOAT_EQ(t.y, 3);
    // A mirrored scale: the origin offset is taken from the other side; a 0 scale has no tiles.
    t = SWF_TileGrid(s, 0, 0, -2, 1, true, true, 0, 0, 120, 20);
    EXPECT_FLOAT_EQ(t.width, 60);
    EXPECT_EQ(t.columns, 3);
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(SWF_TileGrid(s, 0, 0, 0, 1, true, true, 0, 0, 100, 100).columns, 0);
}
