// The texture table and texture-page drawing on a recording OpenGL: slots and sizes, page-entry
// handles, and the quads of the draw functions read back from the draws (placement of trimmed
// entries, rotation thresholds, parts, tiling and its batch splits, corner ids).
#include "render/TexturePageDraw.h"

#include "render/FakeGLTest.h"
#include "render/Graphics.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class PageDraw : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        GR_Texture_Init();
        testing::internal::CaptureStdout();
        page = GR_Texture_Create_Empty(256, 256, false, false, 0);
        testing::internal::GetCapturedStdout();
        gl.Clear();
    }
    void TearDown() override
    {
        g_MarkVerts = false;
        g_roomExtents = tagKZRECT();
        GR_Texture_End();
        TPageEntry_ReleaseAll();
        FakeGLTest::TearDown();
    }

    KZTPageEntry Entry(int16_t xOffset, int16_t yOffset, int16_t cropW, int16_t cropH, int16_t w = 32,
                       int16_t h = 32)
    {
        return KZTPageEntry{0, 0, cropW, cropH, xOffset, yOffset, cropW, cropH, w, h, (int16_t)page};
    }

    int page = -1;
};

TEST_F(PageDraw, SlotsAreReusedAndSizesAreShares)
{
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(GR_Texture_Create_Empty(100, 30, false, false, 0));
    EXPECT_EQ(tex_numb, 5);
    GR_Texture_Free(3);
    EXPECT_FALSE(GR_Texture_Exists(3));
    EXPECT_EQ(GR_Texture_Create_Empty(8, 8, false, false, 0), 3);
    EXPECT_EQ(tex_numb, 5);
    EXPECT_FLOAT_EQ(GR_Texture_Get_Width(1), 0.78125f); // 100 of 128
    EXPECT_FLOAT_EQ(GR_Texture_Get_Height(1), 30.0f / 32);
    EXPECT_EQ(GR_Texture_Get_Width(99), 1.0f);
    EXPECT_EQ(GR_Texture_Get_Surface(-1), nullptr);
    // Glyph bytes become white pixels with the byte as alpha; too few bytes are refused.
    uint8_t alpha[4] = {0, 64, 128, 255};
    DynamicArrayOfByte bytes{4, alpha};
    testing::internal::CaptureStdout();
    const int glyph = GR_Texture_Create_Bytes(2, 2, &bytes);
    testing::internal::GetCapturedStdout();
    ASSERT_GE(glyph, 0);
    EXPECT_EQ(GR_Texture_Get_Surface(glyph)->m_pPixels[1], 0x40FFFFFFu);
    EXPECT_EQ(GR_Texture_Create_Bytes(3, 2, &bytes), -1);
}

TEST_F(PageDraw, HandlesNameEntriesNeverTextures)
{
    KZTPageEntry a = Entry(0, 0, 4, 4), b = Entry(0, 0, 4, 4);
    const int32_t ha = TPageEntry_Handle(&a);
    EXPECT_GE(ha, 0x4001);
    EXPECT_EQ(TPageEntry_Handle(&a), ha);
    const int32_t hb = TPageEntry_Handle(&b);
    EXPECT_NE(ha, hb);
    STextureArg arg;
    ASSERT_TRUE(GR_Texture_Resolve(hb, arg));
    EXPECT_EQ(arg.entry, &b);
    ASSERT_TRUE(GR_Texture_Resolve(page, arg));
    EXPECT_EQ(arg.id, page);
    EXPECT_EQ(arg.entry, nullptr);
    TPageEntry_Release(&b);
    EXPECT_FALSE(GR_Texture_Resolve(hb, arg)) << "a released entry's handle names nothing";
    EXPECT_NE(TPageEntry_Handle(&b), hb) << "handles are not reused";
    EXPECT_FALSE(GR_Texture_Resolve(0x4001, arg));
    EXPECT_FALSE(GR_Texture_Resolve(-1, arg));
    EXPECT_EQ(TPageEntry_Handle(nullptr), -1);
}

TEST_F(PageDraw, TrimmedEntryScaledAboutItsOrigin)
{
    // x offset 4, origin 16, crop w 24, scale 2 at x 100: 100 - (16 - 4) x 2 to 100 + (24 - 12) x 2.
    KZTPageEntry e = Entry(4, 0, 24, 10);
    EXPECT_TRUE(GR_Texture_Draw(&e, 16, 0, 100, 50, 2, 1, 0, 0xFFFFFF, 1));
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 76);
    EXPECT_FLOAT_EQ(v[1].x, 124);
    EXPECT_FLOAT_EQ(v[2].y, 60);
    // Page coordinates of a 24 x 10 rectangle at (0, 0) of a 256 x 256 page.
    EXPECT_FLOAT_EQ(v[2].u, 24.0f / 256);
    EXPECT_FLOAT_EQ(v[2].v, 10.0f / 256);
}

TEST_F(PageDraw, ACropOfZeroIsDrawnOnePixelWideAndKeptSo)
{
    KZTPageEntry e = Entry(3, 0, 0, 5);
    EXPECT_TRUE(GR_Texture_Draw_Simple(&e, 10, 0));
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 13);
    EXPECT_FLOAT_EQ(v[1].x, 14);
    EXPECT_EQ(e.cropWidth, 1);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu) << "white with the draw alpha";
}

TEST_F(PageDraw, RotationThresholds)
{
    KZTPageEntry e = Entry(0, 0, 16, 16);
    GR_Texture_Draw(&e, 0, 0, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 1);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, v[4].x) << "below 0.001: unrotated";
    GR_Texture_Draw_Part_Color(&e, 0, 0, 16, 16, 0, 0, 1, 1, 0.0005f, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NE(v[0].x, v[4].x) << "the coloured part rotates from 0.0001";
}

TEST_F(PageDraw, PartsOfATrimmedEntry)
{
    // Left 0 against x offset 10: 10 pixels are cut and the part moves 10 x scale right.
    KZTPageEntry e = Entry(10, 0, 20, 8);
    EXPECT_TRUE(GR_Texture_Draw_Part(&e, 0, 0, 20, 8, 100, 0, 2, 1, 0, 0xFFFFFF, 1));
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 120); // TL
    EXPECT_FLOAT_EQ(v[1].x, 140); // TR: 10 visible x 2
    EXPECT_FLOAT_EQ(v[2].x, 120); // BL: the part's order is TL, TR, BL, TR, BR, BL
    EXPECT_FLOAT_EQ(v[1].u, 10.0f / 256);
    // A part entirely outside the stored image draws nothing and succeeds.
    EXPECT_TRUE(GR_Texture_Draw_Part(&e, 40, 0, 5, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(PageDraw, TilingAcrossTheRoomExtents)
{
    // A 32-pixel image at scale 1, room extents 0..100, x 5: starts at -27 with 6 columns.
    g_roomExtents = tagKZRECT{0, 0, 100, 10};
    KZTPageEntry e = Entry(0, 0, 32, 32);
    EXPECT_TRUE(GR_Texture_Draw_Tiled(&e, 0, 0, 5, 0, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u * 6);
    EXPECT_FLOAT_EQ(v[1].x, -27); // each tile starts BL, TL
    EXPECT_FLOAT_EQ(v[5 * 6 + 1].x, -27 + 5 * 32);
    // Scales below 0.0001 draw nothing.
    EXPECT_FALSE(GR_Texture_Draw_Tiled(&e, 0, 0, 5, 0, 0.00001f, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1));
}

TEST_F(PageDraw, ARowOfMoreTilesThanTheBatchTakesIsSplit)
{
    // One-pixel tiles across 5,000 pixels: a row of 5,002 tiles, more than a batch's 2,730.
    g_roomExtents = tagKZRECT{0, 0, 5000, 1};
    KZTPageEntry e = Entry(0, 0, 1, 1, 1, 1);
    EXPECT_TRUE(GR_Texture_Draw_Tiled(&e, 0, 0, 0, 0, 1, 1, true, false, 0, 0, 0, 0, 0xFFFFFF, 1));
    const auto v = Drawn();
    EXPECT_EQ(v.size(), 5002u * 6);
    EXPECT_FLOAT_EQ(v.back().x, -1 + 5001);
}

TEST_F(PageDraw, TableTexturesTileOneFanPerTile)
{
    const int id = GR_Texture_Create_Empty(10, 10, false, false, 0);
    EXPECT_TRUE(GR_Texture_Draw_Tiled(id, 0, 0, 3, 4, 1, 1, true, true, 0, 0, 25, 15, 0xFFFFFF, 1));
    testing::internal::CaptureStdout();
    Graphics::Flush();
    testing::internal::GetCapturedStdout();
    // Columns from -7 while below 25 (4), rows from -6 while below 15 (3).
    ASSERT_EQ(gl.draws.size(), 12u);
    EXPECT_EQ(gl.draws[0].mode, (GLenum)GL_TRIANGLE_FAN);
    EXPECT_FLOAT_EQ(gl.draws[0].Float(0, 0), -7);
    EXPECT_FLOAT_EQ(gl.draws[0].Float(0, 1), -6);
    // Script numbers beyond any integer (or not numbers) are never converted unchecked.
    gl.Clear();
    EXPECT_TRUE(GR_Texture_Draw_Tiled(id, 0, 0, 1e30f, NAN, 1, 1, true, true, 0, 0, 25, 15, 0xFFFFFF, 1));
    EXPECT_TRUE(GR_Texture_Draw_Tiled(id, 0, 0, 0, 0, 1, 1, false, false, -INFINITY, 0, INFINITY, 15, 0xFFFFFF, NAN));
    Drawn();
}

TEST_F(PageDraw, CornerIdsAndInvalidEntries)
{
    g_MarkVerts = true;
    KZTPageEntry e = Entry(0, 0, 4, 4);
    GR_Texture_Draw_Pos(&e, 0, 0, 4, 0, 4, 4, 0, 4, 0x808080, 1);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    const uint32_t expected[6] = {0xFF808080, 0xFF808081, 0xFF818080, 0xFF818080, 0xFF818081, 0xFF808080};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i].colour, expected[i]) << i;
    // An entry naming no texture (-1) or a freed page draws nothing.
    KZTPageEntry bad = Entry(0, 0, 4, 4);
    bad.texture = -1;
    EXPECT_FALSE(GR_Texture_Draw(&bad, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_FALSE(GR_Texture_Draw_Simple((KZTPageEntry*)nullptr, 0, 0));
    EXPECT_FALSE(GR_Texture_Draw_Simple(77, 0, 0));
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
