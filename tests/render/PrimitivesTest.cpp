// The 2D primitives on a recording OpenGL: each shape's vertices as drawn (kind, count,
// positions with their sub-pixel nudges and extensions, colours with the draw alpha), the
// circle precision, health bars and the user primitive with its limits and textures.
#include "render/Primitives.h"

#include "core/Errors.h"
#include "render/FakeGLTest.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One vertex as decoded from the recorded bytes. The texture coordinates stay 0 for the 16-byte
// format, which has none.
struct SVert {
    float x, y;
    uint32_t colour;
    float u, v;
};

// One recorded draw call, with its vertices in the order they were sent.
struct SBatch {
    GLenum mode;
    int stride;
    std::vector<SVert> v;

    float MinX() const { return Extreme(&SVert::x, false); }
    float MaxX() const { return Extreme(&SVert::x, true); }
    // Finds the smallest or largest value of one member over the batch. On an empty batch at(0)
    // throws, so a shape that drew nothing fails its test and is not mistaken for one at 0.
    float Extreme(float SVert::*field, bool max) const
    {
        float e = v.at(0).*field;
        for (const SVert& p : v)
            e = max ? std::max(e, p.*field) : std::min(e, p.*field);
        return e;
    }
};

// Runs the primitives against the recording OpenGL and decodes what reaches it. A test draws a
// shape, then calls One or Drawn, which flush the batcher and empty the record, so the next shape
// is seen on its own.
class Primitives : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        INITIALIZE_Graphics_Draw();
    }
    void TearDown() override
    {
        Draw_Color = 0xFF000000u;
        Draw_Alpha = 255;
        // Starts an empty, untextured user primitive, because End keeps its vertices and the next
        // test would otherwise inherit them.
        GR_Draw_Primitive_Begin(0, -1);
        FakeGLTest::TearDown();
    }

    // Draws what is batched and returns the batches drawn since the last call.
    std::vector<SBatch> Drawn()
    {
        testing::internal::CaptureStdout(); // the upload of a texture's first bind
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
        std::vector<SBatch> out;
        for (const FakeGL::Draw& d : gl.draws) {
            SBatch b{d.mode, d.stride, {}};
            for (int i = 0; i < d.count; ++i) {
                SVert p{d.Float(i, 0), d.Float(i, 1), 0, 0, 0};
                // The layout is three floats of position, the colour at byte 12 and, in the
                // 24-byte format, texture coordinates at floats 4 and 5. The colour is copied as
                // raw bits, since reading it as a float would lose its meaning.
                memcpy(&p.colour, d.bytes.data() + (size_t)i * d.stride + 12, 4);
                if (d.stride == 24) {
                    p.u = d.Float(i, 4);
                    p.v = d.Float(i, 5);
                }
                b.v.push_back(p);
            }
            out.push_back(b);
        }
        gl.Clear();
        return out;
    }
    // The one batch a shape drew.
    SBatch One()
    {
        // A wrong count is reported but does not stop the test. The caller gets the first batch or
        // an empty one, so it should check the vertex count before indexing.
        std::vector<SBatch> b = Drawn();
        EXPECT_EQ(b.size(), 1u);
        return b.empty() ? SBatch{} : b[0];
    }
};

TEST_F(Primitives, FilledRectangleCoversItsLastPixel)
{
    // The corners are given in reverse, to show that they are sorted before the maximum edge is
    // extended by one pixel.
    KZQSL_draw_rectangle(9, 9, 0, 0, false);
    SBatch b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_TRIANGLES);
    EXPECT_EQ(b.stride, 24);
    ASSERT_EQ(b.v.size(), 6u);
    EXPECT_FLOAT_EQ(b.MinX(), 0.0f) << "corners sorted";
    EXPECT_FLOAT_EQ(b.MaxX(), 10.0f);
    EXPECT_FLOAT_EQ(b.Extreme(&SVert::y, true), 10.0f);
    for (const SVert& p : b.v)
        EXPECT_EQ(p.colour, 0xFF000000u);
}

TEST_F(Primitives, RectangleOutlineRunsThroughPixelCentresAndFillsItsCorners)
{
    KZQSL_draw_rectangle(0, 0, 9, 9, true);
    std::vector<SBatch> b = Drawn();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].mode, (GLenum)GL_LINE_STRIP);
    ASSERT_EQ(b[0].v.size(), 5u);
    // Outline points are nudged by 0.01 and not extended: 0 becomes 0.01 and 9 becomes 9.01.
    // Vertices 1 and 2 are the next corners round the box.
    EXPECT_FLOAT_EQ(b[0].v[0].x, 0.01f);
    EXPECT_FLOAT_EQ(b[0].v[1].x, 9.01f);
    EXPECT_FLOAT_EQ(b[0].v[2].y, 9.01f);
    EXPECT_FLOAT_EQ(b[0].v[4].x, b[0].v[0].x) << "closed";
    EXPECT_EQ(b[1].mode, (GLenum)GL_POINTS);
    ASSERT_EQ(b[1].v.size(), 4u);
    EXPECT_FLOAT_EQ(b[1].v[2].x, 9.01f);
    EXPECT_FLOAT_EQ(b[1].v[2].y, 9.01f);
}

TEST_F(Primitives, RectangleExtMovesAWholeMaximumEdgeOffTheNumber)
{
    Draw_Alpha = 0x80;
    GR_Draw_Rectangle_Ext(0, 0, 9, 9, 0x11, 0x22, 0x33, 0x44, false);
    SBatch b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_TRIANGLE_FAN);
    ASSERT_EQ(b.v.size(), 5u);
    EXPECT_FLOAT_EQ(b.MaxX(), 10.01f) << "extended to 10, a whole number";
    EXPECT_FLOAT_EQ(b.MinX(), 0.0f);
    // Draw_Alpha fills the high byte of each corner colour. The fifth vertex repeats the first
    // corner to close the fan.
    const uint32_t corners[5] = {0x80000011, 0x80000022, 0x80000033, 0x80000044, 0x80000011};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.v[i].colour, corners[i]) << i;

    // An outline is not extended, so its maximum edge is 9 plus the nudge and not 10 plus the
    // nudge.
    GR_Draw_Rectangle_Ext(0, 0, 9, 9, 0, 0, 0, 0, true);
    b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINE_STRIP);
    EXPECT_FLOAT_EQ(b.MaxX(), 9.01f) << "nudged off the whole number already";
}

TEST_F(Primitives, CirclePrecisionIsAMultipleOfFourUpTo64)
{
    // The number asked for is rounded down to a multiple of four and held between 4 and 64: 30
    // gives 28, 65 gives 64, and 1 and -5 both give 4.
    struct Case {
        int asked, steps;
    } cases[] = {{1, 4}, {-5, 4}, {30, 28}, {64, 64}, {65, 64}, {1000, 64}};
    for (const Case& c : cases) {
        GR_Draw_Circle_Precision(c.asked);
        EXPECT_EQ(g_circle_steps, c.steps) << c.asked;
        GR_Draw_Circle(0, 0, 10, false);
        SBatch b = One();
        EXPECT_EQ(b.mode, (GLenum)GL_TRIANGLES);
        // Each step is a separate triangle, so 28 steps make 84 vertices.
        EXPECT_EQ(b.v.size(), (size_t)c.steps * 3) << c.asked;
        EXPECT_FLOAT_EQ(g_circle_cos[c.steps], 1.0f) << "the last entry closes the circle";
    }
}

TEST_F(Primitives, CirclesAndEllipsesAreSlicesFromTheCentre)
{
    Draw_Alpha = 0x40;
    GR_Draw_Circle_Ext(50, 50, 10, 0x0000FF, 0x00FF00, false);
    SBatch b = One();
    EXPECT_EQ(b.stride, 16);
    // 72 vertices are 24 slices of three, each starting with the centre, which has the first
    // colour; the two edge vertices have the second.
    ASSERT_EQ(b.v.size(), 72u);
    EXPECT_FLOAT_EQ(b.v[0].x, 50.0f);
    EXPECT_EQ(b.v[0].colour, 0x400000FFu) << "centre";
    EXPECT_FLOAT_EQ(b.v[1].x, 60.0f) << "edge point 0 at angle 0";
    EXPECT_EQ(b.v[1].colour, 0x4000FF00u) << "edge";
    EXPECT_FLOAT_EQ(b.MaxX(), 60.0f);

    GR_Draw_Ellipse(0, 0, 40, 20, true);
    b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINE_STRIP);
    // An outline has one point for each of the 24 steps and one more to close it. Point 6 is a
    // quarter of the way round: from the centre (20, 10), with radii 20 and 10, it lies at (20,
    // 20).
    ASSERT_EQ(b.v.size(), 25u);
    EXPECT_NEAR(b.v[6].x, 20.0f, 1e-5);
    EXPECT_NEAR(b.v[6].y, 20.0f, 1e-5) << "a quarter round: the bottom of the box (y down)";
}

TEST_F(Primitives, RoundRectIsARingOfQuarterEllipses)
{
    GR_Draw_Circle_Precision(8);
    GR_Draw_RoundRect(0, 0, 20, 10, 4, 4, false);
    SBatch b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_TRIANGLE_FAN);
    // The centre is 1 vertex, each of the four quarters has 8 / 4 + 1 = 3 points, and a closing
    // point follows: 1 + 12 + 1 = 14.
    ASSERT_EQ(b.v.size(), 14u) << "steps + 6";
    // The maximum corner (20, 10) is moved to (20.01, 10.01).
    EXPECT_FLOAT_EQ(b.v[0].x, 10.005f) << "the centre first";
    EXPECT_FLOAT_EQ(b.v[1].x, 20.01f) << "right edge";
    EXPECT_FLOAT_EQ(b.v[1].y, 8.01f) << "half a corner above the bottom";
    EXPECT_FLOAT_EQ(b.v[13].x, b.v[1].x) << "the ring closes";
    EXPECT_FLOAT_EQ(b.v[4].y, b.v[3].y) << "a seam repeats its index: the straight bottom edge";
    // A corner size of 4 is a full ellipse's width, so each quarter reaches 2 inwards. The bottom
    // edge therefore runs from 20.01 - 2 = 18.01 to 2.
    EXPECT_FLOAT_EQ(b.v[3].x, 18.01f);
    EXPECT_FLOAT_EQ(b.v[4].x, 2.0f);

    // Corner sizes of 100 exceed the 20 x 10 box and must be limited, or the ring would run
    // outside it. An outline has no centre vertex, so even its first point takes the edge colour.
    GR_Draw_RoundRect_Ext(0, 0, 20, 10, 100, 100, 0x0000FF, 0x00FF00, true);
    b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINE_STRIP);
    EXPECT_FLOAT_EQ(b.v[0].x, b.v[1].x) << "an outline starts on the ring";
    EXPECT_EQ(b.v[0].colour, 0xFF00FF00u);
    EXPECT_LE(b.MaxX(), 20.01f) << "corners no larger than the box";
}

TEST_F(Primitives, LinesTrianglesArrowsAndButtons)
{
    GR_Draw_Line_Width(10, 20, 50, 20, 4);
    SBatch b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_TRIANGLE_FAN);
    ASSERT_EQ(b.v.size(), 4u);
    // Half the width goes to each side of y 20, and the nudge of 0.01 is added: 22.01 and 18.01.
    EXPECT_FLOAT_EQ(b.v[0].y, 22.01f);
    EXPECT_FLOAT_EQ(b.v[1].x, 50.01f);
    EXPECT_FLOAT_EQ(b.v[2].y, 18.01f);
    // Both shapes have coinciding ends, so there is no direction from which to work out a width or
    // a head.
    GR_Draw_Line_Width(10, 20, 10, 20, 4);
    GR_Draw_Arrow(5, 5, 5, 5, 3);
    EXPECT_TRUE(Drawn().empty()) << "zero lengths draw nothing";

    Draw_Alpha = 0x80;
    GR_Draw_Line_Ext(0, 0, 8, 0, 0x0000FF, 0xFF0000);
    b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINES);
    EXPECT_EQ(b.v[0].colour, 0x800000FFu);
    EXPECT_EQ(b.v[1].colour, 0x80FF0000u);
    EXPECT_FLOAT_EQ(b.v[1].x, 8.01f);

    GR_Draw_Triangle(0, 0, 10, 0, 0, 10, true);
    b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINE_STRIP);
    ASSERT_EQ(b.v.size(), 4u);
    EXPECT_FLOAT_EQ(b.v[3].x, b.v[0].x);

    // The shaft is one batch and the head another. The head's tip is at x 30, so its base lies at
    // 30 - 9 = 21, with 9 / 3 = 3 to each side, all nudged by 0.01.
    GR_Draw_Arrow(0, 0, 30, 0, 9);
    std::vector<SBatch> arrow = Drawn();
    ASSERT_EQ(arrow.size(), 2u);
    EXPECT_EQ(arrow[0].mode, (GLenum)GL_LINES);
    ASSERT_EQ(arrow[1].v.size(), 3u);
    EXPECT_FLOAT_EQ(arrow[1].v[0].x, 21.01f) << "head 9 long";
    EXPECT_FLOAT_EQ(arrow[1].v[0].y, 3.01f) << "a third of its length to each side";

    GR_Draw_Button(0, 0, 20, 20, true);
    b = One();
    // Vertices 0 to 2 and 3 to 5 are the two bevels, and 6 to 11 are the two triangles of the
    // face. The alpha is still the 0x80 set above.
    ASSERT_EQ(b.v.size(), 12u) << "two bevels and the face";
    EXPECT_EQ(b.v[0].colour, 0x80FFFFFFu) << "raised: light upper left";
    EXPECT_EQ(b.v[3].colour, 0x80808080u);
    EXPECT_FLOAT_EQ(b.v[6].x, 2.0f) << "the face inside the bevel";
    EXPECT_FLOAT_EQ(b.v[7].x, 19.0f);
}

TEST_F(Primitives, HealthBarColourFollowsTheAmount)
{
    const uint32_t c0 = 0x0000FF, c50 = 0x00FFFF, c100 = 0x00FF00;
    // Draws a bar with a back and no border, then returns its batches: the back first and, if the
    // amount is above 0, the filled part.
    auto bar = [&](float amount, int direction = 0) {
        GR_Draw_Healthbar(0, 0, 99, 9, amount, 0x404040, c0, c50, c100, direction, true, false);
        return Drawn();
    };
    std::vector<SBatch> b = bar(50);
    ASSERT_EQ(b.size(), 2u) << "back and bar";
    EXPECT_EQ(b[0].v[0].colour, 0xFF404040u);
    EXPECT_EQ(b[1].v[0].colour, 0xFF00FFFFu) << "the colour at 50 exactly";
    // Half of 99 is 49.5, and the fill over the last pixel adds 1.
    EXPECT_FLOAT_EQ(b[1].MaxX(), 50.5f) << "half of 0..99, filled over its last pixel";

    b = bar(75);
    ASSERT_EQ(b.size(), 2u);
    // Red goes from 255 at 50 to 0 at 100, so 75 gives 127.5, rounded up to 0x80. Green is 255 at
    // both ends and does not change.
    EXPECT_EQ(b[1].v[0].colour, 0xFF00FF80u) << "halfway between the colours at 50 and 100";

    b = bar(0);
    ASSERT_EQ(b.size(), 1u) << "only the back";
    b = bar(-3);
    ASSERT_EQ(b.size(), 1u);

    b = bar(50, 1);
    // From the right, the bar starts at 99 - 49.5 = 49.5. From the bottom, half of the height 9
    // leaves its top at 4.5.
    EXPECT_FLOAT_EQ(b[1].MinX(), 49.5f) << "filled from the right";
    b = bar(50, 3);
    EXPECT_FLOAT_EQ(b[1].Extreme(&SVert::y, false), 4.5f) << "filled from the bottom";

    GR_Draw_Healthbar(0, 0, 99, 9, 100, 0, c0, c50, c100, 0, true, true);
    b = Drawn();
    ASSERT_EQ(b.size(), 4u) << "back, border, bar, border again";
    EXPECT_EQ(b[3].mode, (GLenum)GL_LINE_STRIP);
    EXPECT_EQ(b[3].v[0].colour, 0xFF000000u);
}

TEST_F(Primitives, UserPrimitiveKeepsAtMost1001Vertices)
{
    KZErrorCapture errors;
    GR_Draw_Primitive_Begin(ePrim_LineStrip, -1);
    // Offers one vertex more than the limit. Each x equals its index, so prim_v[1000] shows that
    // the last one kept is the 1001st and was not overwritten.
    for (int i = 0; i < 1002; ++i)
        GR_Draw_Vertex((float)i, 0);
    EXPECT_EQ(g_NumPrims, 1001);
    EXPECT_FLOAT_EQ(prim_v[1000].x, 1000.0f);
    GR_Draw_Primitive_End();
    SBatch b = One();
    EXPECT_EQ(b.mode, (GLenum)GL_LINE_STRIP);
    EXPECT_EQ(b.v.size(), 1001u) << "the 1002nd vertex is ignored";
    EXPECT_EQ(errors.Count(), 0) << "-1 is untextured without a message";
    EXPECT_EQ(g_pLastTexture, nullptr);

    // One emptied only the record of draws. The vertices stay in the user primitive until the next
    // Begin.
    GR_Draw_Primitive_End();
    EXPECT_EQ(One().v.size(), 1001u) << "a second End draws them again";

    GR_Draw_Primitive_Begin(ePrim_TriangleList, -1);
    GR_Draw_Vertex(0, 0);
    GR_Draw_Vertex(1, 0);
    GR_Draw_Primitive_End();
    // Six vertices would be enough for two triangles, so it is the kind 9, and not the count, that
    // keeps this one from drawing.
    GR_Draw_Primitive_Begin(9, -1);
    for (int i = 0; i < 6; ++i)
        GR_Draw_Vertex(0, 0);
    GR_Draw_Primitive_End();
    EXPECT_TRUE(Drawn().empty()) << "two vertices make no triangle; an unknown kind draws nothing";
}

TEST_F(Primitives, UserPrimitiveVertexColoursAndTextures)
{
    GR_Texture_Init();
    testing::internal::CaptureStdout();
    const int page = GR_Texture_Create_Empty(256, 128, false, false, 0);
    testing::internal::GetCapturedStdout();
    // The rectangle starts at (64, 32) and measures 16 x 8 on a page of 256 x 128. Coordinate 0
    // therefore maps to 64 / 256 and 32 / 128, both 0.25, and 1 maps to 80 / 256 and 40 / 128.
    KZTPageEntry entry{64, 32, 16, 8, 0, 0, 16, 8, 16, 8, (int16_t)page};
    KZErrorCapture errors;

    GR_Draw_Primitive_Begin(ePrim_TriangleList, TPageEntry_Handle(&entry));
    EXPECT_EQ(g_PrimTexture, page);
    GR_Draw_Vertex_Texture(0, 0, 0, 0);
    GR_Draw_Vertex_Texture(1, 0, 1, 0);
    GR_Draw_Vertex_Texture_Color(1, 1, 1, 1, 0x0000FF, 0.5f);
    GR_Draw_Primitive_End();
    SBatch b = One();
    ASSERT_EQ(b.v.size(), 3u);
    EXPECT_FLOAT_EQ(b.v[0].u, 0.25f) << "mapped into the entry's rectangle on its page";
    EXPECT_FLOAT_EQ(b.v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(b.v[1].u, 80.0f / 256.0f);
    EXPECT_FLOAT_EQ(b.v[2].v, 40.0f / 128.0f);
    // An alpha of 0.5 is 127.5, cut down to 0x7F, and replaces the draw alpha for this vertex
    // alone.
    EXPECT_EQ(b.v[2].colour, 0x7F0000FFu);
    EXPECT_EQ(b.v[0].colour, 0xFF000000u) << "the draw colour";
    EXPECT_EQ(g_pLastTexture, GR_Texture_Get_Surface(page));

    // Here the texture is given by its table index and not by an entry's handle, so there is no
    // rectangle to map into.
    GR_Draw_Primitive_Begin(ePrim_PointList, page);
    GR_Draw_Vertex_Texture(0, 0, 0.5f, 0.75f);
    GR_Draw_Vertex_Color(0, 0, 0x00FF00, 2.0f);
    GR_Draw_Primitive_End();
    b = One();
    EXPECT_FLOAT_EQ(b.v[0].u, 0.5f) << "a table texture takes coordinates as given";
    // An alpha of 2 is limited to 1, which gives 0xFF and does not spill into other bits.
    EXPECT_EQ(b.v[1].colour, 0xFF00FF00u);
    EXPECT_EQ(errors.Count(), 0);

    // The first value fits an int but names no texture in the table, and is kept. The second is
    // beyond 32 bits and becomes -1.
    struct Bad {
        intptr_t value;
        int kept;
    } bad[] = {{5, 5}, {(intptr_t)1 << 40, -1}};
    for (const Bad& c : bad) {
        // A fatal error ends the game: each is caught on its own.
        KZErrorCapture fatal;
        GR_Draw_Primitive_Begin(ePrim_PointList, c.value);
        EXPECT_EQ(fatal.Count(), 1) << c.value;
        EXPECT_NE(std::string(fatal.Text()).find("FATAL"), std::string::npos);
        EXPECT_NE(std::string(fatal.Text()).find("Illegal texture supplied."), std::string::npos);
        EXPECT_EQ(g_PrimTexture, c.kept) << "kept when it is an int: End draws without a texture";
        GR_Draw_Vertex(0, 0);
        GR_Draw_Primitive_End();
        // Checks that one batch is still drawn despite the error, and empties the record for the
        // next case.
        One();
        EXPECT_EQ(g_pLastTexture, nullptr);
    }

    // The handle was made for an entry that is local to this test, so it is released before that
    // entry goes out of scope.
    TPageEntry_ReleaseAll();
    GR_Texture_End();
}

} // namespace
