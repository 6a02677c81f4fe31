// Vector sprite frames drawn on the headless context and read back: a triangle scaled and
// rotated, tiles, bitmap fills that repeat or clamp, a gradient fill and a line, clipping
// through the stencil buffer (which is left clear, with the render states as they were),
// anti-aliasing fringes (none for version-4 data), and a mesh larger than one batch.
#include "VectorData.h"
#include "assets/Sprite.h"
#include "assets/SpriteVector.h"
#include "drawing/functions/DisplayFunctions.h"
#include "render/Display.h"
#include "render/VertexBatcher.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using RGBA = std::array<uint8_t, 4>;

// Fixture for drawing sprites and reading pixels back. A test builds sprites with Sprite, queues
// them with Draw, and must call Graphics::Flush before ExpectPixel, because drawing only fills
// vertex batches.
class VectorSpriteDraw : public GLTest {
protected:
    // The global view port is saved and then set to the headless size, so sprite drawing works
    // with the same area that the pixels are read from. TearDown puts the saved values back.
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
        m_viewW = g_ViewPortW;
        m_viewH = g_ViewPortH;
        g_ViewPortW = kHeadlessWidth;
        g_ViewPortH = kHeadlessHeight;
    }
    void TearDown() override
    {
        // The anti-aliasing flag is global and the fringe test changes it, so it is reset here
        // even when a test stopped early on an ASSERT.
        g_SWF_AA = false;
        g_ViewPortW = m_viewW;
        g_ViewPortH = m_viewH;
        // The sprites go before the texture resources and the base fixture, because bitmap and
        // gradient fills own textures that need both.
        m_sprites.clear();
        FreeTextureResources();
        GLTest::TearDown();
    }
    // A vector sprite of the data (a failure fails the test).
    CSprite& Sprite(const std::vector<uint8_t>& data)
    {
        // Each sprite has its own allocation, so a reference handed out earlier stays valid when
        // the vector grows. The fringe test holds two at once.
        m_sprites.push_back(std::make_unique<CSprite>());
        CSprite& s = *m_sprites.back();
        std::string error;
        EXPECT_TRUE(s.BuildSWFData(data.data(), (int)data.size(), 0, 0, &error)) << error;
        // The kind is set by hand after the build, as the sprite is made here directly and not
        // through the sprite table.
        s.m_kind = SPRITE_KIND_VECTOR;
        return s;
    }
    // Draws frame 0 with its origin at (0, 0), one scale for both axes, a white blend and full
    // alpha, so the pixels show the fill colours unchanged.
    static void Draw(CSprite& s, float x, float y, float scale = 1.0f, float angle = 0.0f)
    {
        s.DrawSWF(0, 0.0f, 0.0f, x, y, scale, scale, angle, 0xFFFFFF, 1.0f);
    }
    // Compares red, green and blue within 2 levels and leaves alpha out. The tolerance makes kRed
    // (254) and kFullRed (255) interchangeable here.
    static void ExpectPixel(int x, int y, RGBA want, const std::string& what = "")
    {
        const RGBA got = ReadPixel(x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i], 2) << what << " pixel " << x << ", " << y << " channel " << i;
    }
    std::vector<std::unique_ptr<CSprite>> m_sprites;
    int m_viewW = 0, m_viewH = 0;
};

constexpr RGBA kBlack{0, 0, 0, 255}, kRed{254, 0, 0, 255}, kFullRed{255, 0, 0, 255}, kGreen{0, 254, 0, 255},
    kBlue{0, 0, 254, 255}, kFullBlue{0, 0, 255, 255};

TEST_F(VectorSpriteDraw, ATriangleIsScaledAndRotatedAboutItsOrigin)
{
    // (0, 0), (10, 0), (0, 10) pixels; scale 2 and 90 degrees put it at (32, 32), (32, 12),
    // (52, 32).
    CSprite& s = Sprite(TriangleData({}));
    Draw(s, 32, 32, 2.0f, 90.0f);
    Graphics::Flush();
    struct Case {
        int x, y;
        RGBA colour;
    } cases[] = {{36, 28, kRed}, {33, 16, kRed}, {48, 30, kRed}, {48, 16, kBlack}, {36, 36, kBlack}, {28, 28, kBlack}};
    // The slanted edge runs from (32, 12) to (52, 32), so a point is inside when x > 32, y < 32
    // and y > x - 20: (48, 30) passes as 30 > 28, (48, 16) fails. (36, 36) would be red with no
    // rotation and (28, 28) with a half turn, so both catch a wrong angle.
    for (const Case& c : cases)
        ExpectPixel(c.x, c.y, c.colour);
}

TEST_F(VectorSpriteDraw, TilesRepeatTheFrameAcrossTheArea)
{
    // A 10 x 10 square in a 20 x 20 frame, tiled across from x = 3.
    CSprite& s = Sprite(BuildVector(OneFrame({SquareShape(1, 0, 0, 200, Solid("0xFF0000FF"))}, {Placed(0, 1)}, 400)));
    // 400 twips at 20 to the pixel. The tiling step comes from this width and not from the
    // 10-pixel square, which is why gaps appear.
    ASSERT_EQ(s.m_width, 20);
    s.DrawTiled(0, 3, 2, 1, 1, true, false, 0, 0, 64, 64, 0xFFFFFF, 1.0f);
    Graphics::Flush();
    // The squares cover x = 3 to 12, 23 to 32, 43 to 52 and then from 63, so 63 also checks that
    // the last tile is drawn though only its first column is in the area.
    for (int x : {4, 24, 44, 63})
        ExpectPixel(x, 6, kRed);
    for (int x : {14, 34, 54})
        ExpectPixel(x, 6, kBlack);
    // Had the frame repeated downwards from y = 2, a second row of squares would cover y = 22 to
    // 31 and make this pixel red.
    ExpectPixel(4, 30, kBlack, "not tiled down");
}

TEST_F(VectorSpriteDraw, BitmapFillsRepeatOrClampByKind)
{
    // A 2 x 2 bitmap, red left and blue right, one bitmap pixel to a screen pixel over an 8 x 8
    // square: past the bitmap a repeating fill starts again, a clamping one keeps its edge.
    const std::string bitmap = R"({"kind": "bitmap", "id": 9, "width": 2, "height": 2,
                                   "rgba": "ff0000ff0000ffffff0000ff0000ffff"})";
    struct Case {
        int kind;
        bool repeats;
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        // The shape is in twips, so the 0.05 matrix turns 20 twips into one bitmap pixel. The
        // bitmap is item 0 and the square item 1, hence Placed(1, 1) below.
        const std::string fill = R"({"kind": "bitmap", "bitmap": 9, "fillKind": )" + std::to_string(c.kind) +
                                 R"(, "matrix": [0.05, 0, 0, 0, 0.05, 0]})";
        CSprite& s = Sprite(BuildVector(OneFrame({bitmap, SquareShape(1, 0, 0, 160, fill)}, {Placed(1, 1)})));
        // Each case draws over the same square, so the colour left by the one before must go
        // first.
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
        Draw(s, 0, 0);
        Graphics::Flush();
        ExpectPixel(0, 3, kFullRed);
        ExpectPixel(1, 3, kFullBlue);
        const std::string kind = "kind " + std::to_string(c.kind);
        // Column 4 repeats as 4 mod 2 = 0, the red column, while clamping holds it at column 1,
        // the blue one. Both bitmap rows are alike, so only the horizontal rule shows.
        ExpectPixel(4, 3, c.repeats ? kFullRed : kFullBlue, kind);
        ExpectPixel(6, 6, c.repeats ? kFullRed : kFullBlue, kind);
        ExpectPixel(9, 3, kBlack);
    }
}

TEST_F(VectorSpriteDraw, AGradientAndALineDraw)
{
    // A linear gradient from red to blue across 64 pixels; a green line mesh over row 40.
    const std::string gradient = R"({"kind": "gradient", "type": "linear", "matrix": [25.6, 0, -16384, 0, 1, 0],
        "entries": [{"ratio": 0, "colour": "0xFF0000FF"}, {"ratio": 255, "colour": "0xFFFF0000"}]})";
    // The line's quad runs from 780 to 840 twips, pixel rows 39 to 41. The gradient stops at row
    // 30, so row 40 shows the line alone and row 44 the background.
    const std::string line = R"({"kind": "shape", "id": 2, "subShapes": [{"lines": ["0xFF00FF00"], "meshes": [
        {"line": 0, "lineVertices": [[0, 780], [1280, 780], [1280, 840], [0, 840]],
         "lineTriangles": [[0, 1, 2], [0, 2, 3]]}]}]})";
    CSprite& s = Sprite(BuildVector(OneFrame({RectShape(1, 0, 0, 1280, 600, gradient), line},
                                             {Placed(0, 1), Placed(1, 2)})));
    Draw(s, 0, 0);
    Graphics::Flush();
    const RGBA left = ReadPixel(1, 10), middle = ReadPixel(32, 10), right = ReadPixel(62, 10);
    // Each pixel is about 4 of the 255 steps, so pixel 1 is near 6 and pixel 62 near 249, which is
    // why the ends are given as limits and not as pure colours.
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 15);
    EXPECT_NEAR(middle[0], 127, 8);
    EXPECT_NEAR(middle[2], 127, 8);
    EXPECT_GT(right[2], 240);
    EXPECT_LT(right[0], 15);
    ExpectPixel(20, 40, kGreen);
    ExpectPixel(20, 44, kBlack);
}

TEST_F(VectorSpriteDraw, AClipHidesTheObjectsUpToItsDepth)
{
    // Clipping has nothing to work with if the context has too few stencil bits, so this is
    // checked before the pixels are.
    GLint stencilBits = 0;
    g_GL.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    ASSERT_GE(stencilBits, 8) << "the headless context needs an 8-bit stencil buffer";
    // The clip covers the left half; red, green and blue bands are 16 pixels tall.
    CSprite& s = Sprite(BuildVector(OneFrame(
        {RectShape(1, 0, 0, 640, 1280, Solid("0xFFFFFFFF")), RectShape(2, 0, 0, 1280, 320, Solid("0xFF0000FF")),
         RectShape(3, 0, 320, 1280, 320, Solid("0xFF00FF00")), RectShape(4, 0, 640, 1280, 320, Solid("0xFFFF0000"))},
        {Placed(0, 2, 5), Placed(1, 3), Placed(2, 5), Placed(3, 6)})));
    // Values that differ from one another and that clipping has reason to change, so a state that
    // is not put back shows up. They are compared straight after Draw, before the flush.
    const std::pair<eRenderState, uint32_t> states[] = {
        {eRS_StencilRef, 7},        {eRS_StencilEnable, 0}, {eRS_StencilFunc, eCmp_NotEqual},
        {eRS_StencilPass, eStencil_Zero}, {eRS_ColourWriteEnable, 15}, {eRS_ZWriteEnable, 0}};
    for (const auto& [state, value] : states)
        g_States.SetRenderState(state, value);
    g_States.SetSamplerState(0, eSS_AddressU, 1);
    Draw(s, 0, 0);
    for (const auto& [state, value] : states)
        EXPECT_EQ(g_States.GetRenderState(state), value) << "render state " << state;
    EXPECT_EQ(g_States.GetSamplerState(0, eSS_AddressU), 1u);
    EXPECT_EQ(g_States.GetSamplerState(0, eSS_AddressV), 0u);
    Graphics::Flush();
    struct Case {
        int x, y;
        // The clip sits at depth 2 and reaches depth 5, so red (3) and green (5) lose their right
        // half and blue (6) keeps it. Row 56 lies inside the clip but below the bands: black there
        // shows that the white clip shape itself is not painted.
        RGBA colour;
    } cases[] = {{10, 8, kRed},   {50, 8, kBlack},  {10, 24, kGreen}, {50, 24, kBlack},
                 {10, 40, kBlue}, {50, 40, kBlue},  {10, 56, kBlack}, {50, 56, kBlack}};
    for (const Case& c : cases)
        ExpectPixel(c.x, c.y, c.colour);
    std::vector<uint8_t> stencil((size_t)kHeadlessWidth * kHeadlessHeight, 0xAA);
    // Rows are packed without padding so they fill the buffer exactly. The 0xAA start value keeps
    // a read that wrote nothing from counting as zeros.
    g_GL.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_GL.ReadPixels(0, 0, kHeadlessWidth, kHeadlessHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), kHeadlessWidth * kHeadlessHeight)
        << "every clip was undone";
}

TEST_F(VectorSpriteDraw, FringesFadeTheEdgesOutOnlyWhereTheDataHasThem)
{
    // A red square at (20, 20)-(30, 30) with a fringe along each side.
    CSprite& square =
        Sprite(BuildVector(OneFrame({SquareShape(1, 400, 400, 200, Solid("0xFF0000FF"), true)}, {Placed(0, 1)})));
    CSprite& old = Sprite(TriangleData(Triangle(0, 0, 0, 2)));
    struct Case {
        CSprite* sprite;
        bool antialias;
        // The square is two triangles, 6 vertices. Each of its four sides adds a fringe of two
        // triangles: 6 + 4 * 6 = 30. The version-4 triangle stays at 3 with the flag on.
        int vertices;
    } cases[] = {{&square, false, 6}, {&square, true, 30}, {&old, true, 3}};
    for (const Case& c : cases) {
        g_SWF_AA = c.antialias;
        // Resetting before and after drops the queued vertices unflushed, so each count holds one
        // sprite only and nothing is left for the pixel checks below.
        Graphics::ResetVBuffers();
        Draw(*c.sprite, 0, 0);
        EXPECT_EQ(g_CurrentVertexCount, c.vertices) << c.antialias;
        Graphics::ResetVBuffers();
    }
    for (bool antialias : {false, true}) {
        g_SWF_AA = antialias;
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
        Draw(square, 0, 0);
        Graphics::Flush();
        ExpectPixel(25, 25, kRed);
        // The square ends at x = 30, so this is the first pixel outside it: untouched without a
        // fringe, partly covered with one.
        const RGBA edge = ReadPixel(30, 25);
        if (antialias) {
            EXPECT_GT(edge[0], 60) << "the fringe is partly red";
            EXPECT_LT(edge[0], 250);
        } else {
            EXPECT_EQ(edge[0], 0);
        }
        ExpectPixel(33, 25, kBlack);
    }
}

TEST_F(VectorSpriteDraw, AMeshLargerThanABatchIsSplitAtWholeTriangles)
{
    // A 60 x 50 grid of one-pixel cells, two triangles each: 18,000 vertices.
    std::vector<std::pair<int, int>> points;
    // Points go in row by row, 61 to a row, in twips. The 51 * 61 = 3111 points fit the 16-bit
    // triangle indices.
    for (int r = 0; r <= 50; ++r)
        for (int c = 0; c <= 60; ++c)
            points.push_back({c * 20, r * 20});
    std::string triangles;
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 60; ++c) {
            // i is the cell's top left corner, i + 61 the point below it and i + 62 the one
            // diagonally across. Both triangles share that diagonal, so the cells leave no holes.
            const int i = r * 61 + c;
            triangles += (triangles.empty() ? "[" : ", [") + std::to_string(i) + ", " + std::to_string(i + 1) + ", " +
                         std::to_string(i + 62) + "], [" + std::to_string(i) + ", " + std::to_string(i + 62) + ", " +
                         std::to_string(i + 61) + "]";
        }
    const std::string grid = R"({"kind": "shape", "id": 1, "subShapes": [{"fills": [)" + Solid("0xFF0000FF") +
                             R"(], "meshes": [{"fill": 0, "vertices": )" + Points(points) + R"(, "triangles": [)" +
                             triangles + "]}]}]}";
    CSprite& s = Sprite(BuildVector(OneFrame({grid}, {Placed(0, 1)})));
    // Both counters are global and run on from earlier drawing, so they start from zero here.
    g_numVertexBatches = g_MaxVertCount = 0;
    // The object is drawn directly to get its triangle count, 60 * 50 * 2 = 6000. The 0.05 matrix
    // takes over the change from twips to pixels.
    ASSERT_EQ(s.DrawSWFObject(s.m_pSWFTimeline->frames[0].objects[0], kzMatrix{{0.05f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0,
                                                                                 1, 0, 0, 0, 0, 1}},
                              kzMatrix{}, 0xFFFFFFFF, 0x00FFFFFF, false),
              6000);
    Graphics::Flush();
    const int trianglesPerBatch = Graphics::kBatchVertexLimit / 3;
    // The division rounds up, as a last partly filled batch counts too. The limit is first cut to
    // whole triangles, so no triangle is shared between two batches.
    EXPECT_EQ(g_numVertexBatches, (6000 + trianglesPerBatch - 1) / trianglesPerBatch);
    EXPECT_EQ(g_MaxVertCount % 3, 0);
    ExpectPixel(0, 0, kRed);
    ExpectPixel(59, 49, kRed);
    ExpectPixel(61, 10, kBlack);
    ExpectPixel(10, 51, kBlack);
}

} // namespace
