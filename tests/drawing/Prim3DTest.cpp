// The 3D primitive builder: long primitives reach the batch in pieces that go on where the last
// one stopped (each hand-over drawn on its own by flushing after every call), the colour mark
// in bit 0, and the sizes of the curved shapes.
#include "render/FakeGLTest.h"

#include "drawing/GraphicsRecorder.h"
#include "drawing/Prim3D.h"
#include "render/DrawColour.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <functional>
#include <vector>

namespace {

// One draw of 36-byte vertices: its mode and the x of each vertex.
struct SPiece {
    GLenum mode;
    // The long-primitive tests number their vertices through x, so this list tells which vertices
    // a draw holds and in what order.
    std::vector<float> xs;
};

class Builder3D : public FakeGLTest {
protected:
    void TearDown() override
    {
        // Draw_Color is global and the colour test changes it, so it goes back to opaque black
        // before the next test runs.
        Draw_Color = 0xFF000000;
        FakeGLTest::TearDown();
    }
    // The draws since the last call, as pieces.
    std::vector<SPiece> Pieces()
    {
        Graphics::Flush();
        std::vector<SPiece> out;
        for (const FakeGL::Draw& d : gl.draws) {
            EXPECT_EQ(d.stride, 36);
            SPiece p{d.mode, {}};
            for (int i = 0; i < d.count; ++i)
                p.xs.push_back(d.Float(i));
            out.push_back(p);
        }
        // Without this the next call would return the same draws again.
        gl.Clear();
        return out;
    }
};

// x = first, first + 1, ..., last.
std::vector<float> Span(int first, int last)
{
    std::vector<float> xs;
    for (int i = first; i <= last; ++i)
        xs.push_back((float)i);
    return xs;
}

// Needed for the later pieces of a fan, whose first vertex is not next to the rest.
std::vector<float> Join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> xs;
    for (const auto& p : parts)
        xs.insert(xs.end(), p.begin(), p.end());
    return xs;
}

TEST_F(Builder3D, LongPrimitivesAreHandedOverInPiecesThatGoOn)
{
    const struct {
        const char* what;
        int kind, n;
        GLenum mode;
        // The expected vertex numbers of each piece. A fan of 2500 gives 0 to 999, then 0 with 999
        // to 1997, which is 1000 vertices again, and last 0 with 1997 to 2499. Repeating 1997
        // keeps the triangle between the two pieces. A strip repeats its last two vertices for the
        // same reason, and lists, whose shapes share nothing, repeat none.
        std::vector<std::vector<float>> pieces;
    } cases[] = {
        {"triangle list of 1000: 999 when the 1000th arrives, then 1 untrimmed", ePrim_TriangleList, 1000,
         GL_TRIANGLES, {Span(0, 998), Span(999, 999)}},
        {"strip of 1001: 1000, then on from 998 and 999", ePrim_TriangleStrip, 1001, GL_TRIANGLE_STRIP,
         {Span(0, 999), Span(998, 1000)}},
        {"fan of 2500: fans sharing the first vertex", ePrim_TriangleFan, 2500, GL_TRIANGLE_FAN,
         {Span(0, 999), Join({{0}, Span(999, 1997)}), Join({{0}, Span(1997, 2499)})}},
        {"line strip of 2500: no gaps", ePrim_LineStrip, 2500, GL_LINE_STRIP,
         {Span(0, 999), Span(999, 1998), Span(1998, 2499)}},
        {"line list of 1001", ePrim_LineList, 1001, GL_LINES, {Span(0, 999), Span(1000, 1000)}},
        {"a kind outside 1 to 6 is never handed over", 9, 5, GL_POINTS, {}},
    };
    for (const auto& c : cases) {
        GR_3D_Primitive_Begin(c.kind, -1);
        std::vector<SPiece> pieces;
        for (int i = 0; i < c.n; ++i) {
            GR_3D_Vertex((float)i, 0, 0);
            // Most vertices bring back no piece. One appears only at the call that hands the store
            // over, and the rest comes after the primitive ends.
            for (SPiece& p : Pieces())
                pieces.push_back(p);
        }
        GR_3D_Primitive_End();
        for (SPiece& p : Pieces())
            pieces.push_back(p);
        // Fatal, because the loop below uses the index of a piece to read the expected ones.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].mode, c.mode) << c.what;
            EXPECT_EQ(pieces[i].xs, c.pieces[i]) << c.what << ", piece " << i;
        }
    }
}

TEST_F(Builder3D, EndingTwiceHandsTheSameVerticesOverTwice)
{
    GR_3D_Primitive_Begin(ePrim_TriangleList, -1);
    for (int i = 0; i < 3; ++i)
        GR_3D_Vertex((float)i, 0, 0);
    GR_3D_Primitive_End();
    // Keeps the two hand-overs in separate draws, since the batch can join primitives of one kind.
    Graphics::Flush();
    // Ending doesn't empty the store; only a new Begin does. A second End therefore draws vertices
    // 0 to 2 again.
    GR_3D_Primitive_End();
    const std::vector<SPiece> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].xs, Span(0, 2));
}

TEST_F(Builder3D, VertexColoursMarkWhereTheyCameFrom)
{
    const struct {
        const char* what;
        uint32_t drawColour;
        std::function<void()> vertex;
        // Bit 0 is set for an explicit colour and cleared for the draw colour, at the cost of the
        // lowest bit of red. Opaque red as draw colour, 0xFF0000FF, is stored as 0xFF0000FE, and
        // explicit blue 0xFF0000 gets a red of 1. An alpha of 0.5 becomes 127.5 and is cut to
        // 0x7F, while 2.0 is clamped to 0xFF.
        uint32_t stored;
    } cases[] = {
        {"explicit red at alpha 0.5", 0xFF000000, [] { GR_3D_Vertex_Color(0, 0, 0, 0x0000FF, 0.5f); }, 0x7F0000FF},
        {"draw colour opaque red", 0xFF0000FF, [] { GR_3D_Vertex(0, 0, 0); }, 0xFF0000FE},
        {"explicit blue, alpha clamped", 0xFF000000, [] { GR_3D_Vertex_N_Color(0, 0, 0, 0, 0, 1, 0xFF0000, 2.0f); },
         0xFFFF0001},
        {"draw colour with a textured normal vertex", 0x80123457,
         [] { GR_3D_Vertex_N_Texture(0, 0, 0, 0, 0, 1, 0.5f, 0.5f); }, 0x80123456},
    };
    for (const auto& c : cases) {
        Draw_Color = c.drawColour;
        GR_3D_Primitive_Begin(ePrim_PointList, -1);
        c.vertex();
        // The earlier cases never end their primitive, so a count of 1 also shows that Begin
        // starts with an empty store.
        ASSERT_EQ(prim_numb, 1) << c.what;
        EXPECT_EQ(g_prim_v[0].colour, c.stored) << c.what << std::hex << " got 0x" << g_prim_v[0].colour;
    }
}

TEST_F(Builder3D, TextureHandlesMapCoordinatesIntoTheirImage)
{
    GR_Texture_Init();
    // Creating the texture may print to stdout, which is caught here to keep it out of the test's
    // output.
    testing::internal::CaptureStdout();
    const int page = GR_Texture_Create_Empty(256, 128, false, false, 0);
    testing::internal::GetCapturedStdout();
    // An image stored at half scale: 16 x 8 on the page, 32 x 16 at scale 1.
    KZTPageEntry entry{64, 32, 16, 8, 0, 0, 32, 16, 32, 16, (int16_t)page};
    const struct {
        const char* what;
        // One integer carries either a page entry's handle or a plain texture id, and the builder
        // has to tell them apart. Only a page entry changes the coordinates.
        intptr_t handle;
        float u, v;
        std::vector<float> uv; // as stored
        int texture;
    } cases[] = {
        {"page entry: inside its stored rectangle", TPageEntry_Handle(&entry), 1, 1, {80.0f / 256, 40.0f / 128}, page},
        {"texture id: as given", page, 0.5f, 0.75f, {0.5f, 0.75f}, page},
        {"a handle naming nothing: no texture", 12345, 0.5f, 0.75f, {0.5f, 0.75f}, -1},
    };
    for (const auto& c : cases) {
        GR_3D_Primitive_Begin(ePrim_PointList, c.handle);
        GR_3D_Vertex_Texture(0, 0, 0, c.u, c.v);
        EXPECT_EQ(prim_tex, c.texture) << c.what;
        EXPECT_FLOAT_EQ(g_prim_v[0].u, c.uv[0]) << c.what;
        EXPECT_FLOAT_EQ(g_prim_v[0].v, c.uv[1]) << c.what;
    }
    TPageEntry_ReleaseAll();
    GR_Texture_End();
}

TEST_F(Builder3D, CurvedShapesClampTheirStepsAndKeepRepeatToThemselves)
{
    const bool repeat = GR_D3D_Get_Texture_Repeat();
    // Starting from false makes the check after each shape meaningful: a shape that left repeat on
    // for what follows would be caught there.
    GR_D3D_Set_Texture_Repeat(false);
    const struct {
        const char* what;
        std::function<void()> draw;
        // The mode and vertex count of each draw, in order. A ring of n steps has n + 1 points
        // because the first is repeated to close it. A cap is a fan with a centre, n + 2 vertices,
        // and a side is a strip of 2 * (n + 1). With 3 steps that gives 5, 8 and 5. A block is 6
        // faces of 2 triangles, 36 vertices.
        std::vector<std::pair<GLenum, size_t>> draws;
    } cases[] = {
        {"closed cylinder of 2 steps has 3", [] { GR_3D_Draw_Cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 2); },
         {{GL_TRIANGLE_FAN, 5}, {GL_TRIANGLE_STRIP, 8}, {GL_TRIANGLE_FAN, 5}}},
        {"closed cylinder of 500 steps has 128",
         [] { GR_3D_Draw_Cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 500); },
         {{GL_TRIANGLE_FAN, 130}, {GL_TRIANGLE_STRIP, 258}, {GL_TRIANGLE_FAN, 130}}},
        {"open cylinder: the side only", [] { GR_3D_Draw_Cylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, 24); },
         {{GL_TRIANGLE_STRIP, 50}}},
        {"closed cone: side and bottom", [] { GR_3D_Draw_Cone(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 8); },
         {{GL_TRIANGLE_STRIP, 18}, {GL_TRIANGLE_FAN, 10}}},
        {"block: 12 triangles", [] { GR_3D_Draw_Block(0, 0, 0, 10, 10, 10, -1, 1, 1); }, {{GL_TRIANGLES, 36}}},
        {"wall", [] { GR_3D_Draw_Wall(0, 0, 0, 10, 0, 10, -1, 1, 1); }, {{GL_TRIANGLE_FAN, 4}}},
        {"wall without length draws nothing", [] { GR_3D_Draw_Wall(5, 5, 0, 5, 5, 10, -1, 1, 1); }, {}},
        {"floor", [] { GR_3D_Draw_Floor(0, 0, 0, 10, 10, 5, -1, 1, 1); }, {{GL_TRIANGLE_FAN, 4}}},
    };
    for (const auto& c : cases) {
        c.draw();
        const std::vector<SPiece> pieces = Pieces();
        ASSERT_EQ(pieces.size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].mode, c.draws[i].first) << c.what;
            EXPECT_EQ(pieces[i].xs.size(), c.draws[i].second) << c.what;
        }
        EXPECT_FALSE(GR_D3D_Get_Texture_Repeat()) << c.what;
    }
    // The repeat setting outlives the test, so the value found at the start is put back.
    GR_D3D_Set_Texture_Repeat(repeat);
}

TEST_F(Builder3D, AnEllipsoidOf24StepsIsTwelveBandsOf50)
{
    // Strips join in the batch, so the bands are counted by the recording they make: each
    // strip of 50 vertices gives 48 triangles.
    GraphicsRecorder recorder(0, -1, nullptr);
    // While this is set, the shapes go to the recorder instead of being drawn. It points to a
    // local, so it is cleared right after the call, before a failing ASSERT could leave the
    // function with the pointer still set.
    g_pRecorder = &recorder;
    GR_3D_Draw_Ellipsoid(-1, -1, -1, 1, 1, 1, -1, 1, 1, 24);
    g_pRecorder = nullptr;
    // Half as many bands as steps, each a strip of 2 * (24 + 1) = 50 vertices. A strip of 50 makes
    // 48 triangles, recorded as 3 vertices each: 1728 in all.
    ASSERT_EQ(recorder.m_Triangles.m_Count, 12 * 48 * 3);
    EXPECT_FLOAT_EQ(recorder.m_Triangles.m_pVerts[0].z, 1) << "band 0 starts at the pole z2";
    const SVertexNormal_Float& last = recorder.m_Triangles.m_pVerts[recorder.m_Triangles.m_Count - 1];
    // Compared with a tolerance, because the pole is computed and may miss -1 by a rounding error.
    EXPECT_NEAR(last.z, -1, 1e-6) << "the last band ends at z1";
    // Each band begins a new primitive, so the store is left with one band's 50 vertices and not
    // the 600 of all twelve.
    EXPECT_EQ(prim_numb, 50) << "the store holds the last band";
}

} // namespace
