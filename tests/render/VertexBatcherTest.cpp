/*
 * Checks how the vertex batcher gathers reserved vertices into draw calls. The tests reserve
 * vertices whose x values are consecutive numbers, flush, and compare the draws the recording
 * OpenGL saw with the expected batches. Because x runs on across reservations, a vertex lost,
 * doubled or moved at a cut shows up as a break in the sequence. The batcher's state is global, so
 * the last vertices of a test have to be flushed before its draws are read.
 */
#include "render/VertexBatcher.h"

#include "render/RenderStateManager.h"
#include "render/Texture.h"
#include "render/VertexFormat.h"

#include "render/FakeGLTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

using Batcher = FakeGLTest;

namespace {

// The tests are written relative to the limit, so they keep probing its edge when it changes.
constexpr int kCapacity = Graphics::kBatchVertexLimit;
// Two textures that count as uploaded, so that binding them at a flush uploads nothing.
Texture* Uploaded(int name)
{
    // Static, so the pointers stay valid for the whole run, and local to the function, so the
    // array exists before the constants below are initialised from it. Only the names 1 and 2 have
    // a place in it.
    static Texture textures[2];
    textures[name - 1].m_GLTexture = name;
    return &textures[name - 1];
}
Texture* const kTextureA = Uploaded(1);
Texture* const kTextureB = Uploaded(2);

// Reserves n vertices and numbers them: x = first, first + 1, ... (x is the first float of
// every format here).
bool Reserve(ePrimType kind, Texture* texture, int format, int n, int first)
{
    // Null means the request was refused; the callers assert on the result.
    auto* v = (uint8_t*)Graphics::AllocVerts(kind, texture, format, n);
    if (!v)
        return false;
    const int size = Graphics::VertexSize(format);
    for (int i = 0; i < n; ++i) {
        const float x = (float)(first + i);
        // Copied by bytes because the vertices are apart by the size of their format, not by that
        // of a C++ type.
        memcpy(v + (size_t)i * size, &x, sizeof(x));
    }
    return true;
}

// The values a flush should draw for n vertices numbered from 0. Floats hold whole numbers of this
// size exactly, so comparing with == is sound.
std::vector<float> Sequence(int n)
{
    std::vector<float> xs(n);
    std::iota(xs.begin(), xs.end(), 0.0f);
    return xs;
}

} // namespace

// The triangles of a strip alternate their winding, so a joined strip has to start at an even
// index to keep its own. After 4 vertices the joins take indices 4 and 5, after 3 vertices they
// take 3, 4 and 5; the second strip starts at index 6 both times.
TEST_F(Batcher, ConsecutiveStripsAreJoinedByDegenerateTriangles)
{
    struct Case {
        int n;
        std::vector<float> drawn;
    } cases[] = {
        // Even count: 2 joins (vertex 4 = vertex 3, vertex 5 = vertex 6).
        {4, {0, 1, 2, 3, 3, 10, 10, 11, 12, 13}},
        // Odd count: 3 joins, so the second strip starts at an even index.
        {3, {0, 1, 2, 2, 10, 10, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        ASSERT_TRUE(Reserve(ePrim_TriangleStrip, kTextureA, 24, c.n, 0));
        ASSERT_TRUE(Reserve(ePrim_TriangleStrip, kTextureA, 24, c.n, 10));
        Graphics::Flush();
        // Asserted, since draws[0] is read next.
        ASSERT_EQ(gl.draws.size(), 1u) << c.n;
        EXPECT_EQ(gl.draws[0].mode, (GLenum)GL_TRIANGLE_STRIP);
        EXPECT_EQ(gl.DrawnX(), c.drawn) << c.n;
    }
}

TEST_F(Batcher, AStripGivenBackTakesItsJoinsAlong)
{
    ASSERT_TRUE(Reserve(ePrim_TriangleStrip, kTextureA, 24, 4, 0));
    ASSERT_TRUE(Reserve(ePrim_TriangleStrip, kTextureA, 24, 4, 10));
    // Only the 4 vertices of the second strip are named, but the 2 joins before them must go too.
    // Otherwise the batch would end in 3, 10.
    Graphics::FreeVerts(4);
    Graphics::Flush();
    EXPECT_EQ(gl.DrawnX(), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(Batcher, ABatchIsDrawnWhenItsSizeIsReached)
{
    struct Case {
        std::vector<int> requests;
        std::vector<int> batches;
    } cases[] = {
        {{kCapacity - 1, 1}, {kCapacity}},        // exactly the batch size: no flush
        {{kCapacity - 1, 2}, {kCapacity - 1, 2}}, // one more would not fit: the batch is drawn first
        // A request larger than a batch is drawn whole, alone.
        {{1, 16380, 1}, {1, 16380, 1}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        // Carries the numbering over from one request to the next, so the whole case should draw 0
        // to total - 1.
        int total = 0;
        for (int n : c.requests) {
            ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, 24, n, total));
            total += n;
        }
        Graphics::Flush();
        std::vector<int> batches;
        for (const FakeGL::Draw& d : gl.draws)
            batches.push_back(d.count);
        // The second request is printed to tell which case failed.
        EXPECT_EQ(batches, c.batches) << c.requests[1];
        EXPECT_EQ(gl.DrawnX(), Sequence(total));
    }
}

// Tries one vertex below, at and above the limit, each with the last vertex alike, with another
// texture or of another kind.
TEST_F(Batcher, AtTheCapacityEveryVertexIsDrawnOnceInOrder)
{
    enum Change { kNone, kTexture, kKind };
    for (int total : {kCapacity - 1, kCapacity, kCapacity + 1}) {
        for (Change change : {kNone, kTexture, kKind}) {
            gl.Clear();
            ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, 24, total - 1, 0));
            ASSERT_TRUE(Reserve(change == kKind ? ePrim_PointList : ePrim_TriangleList,
                                change == kTexture ? kTextureB : kTextureA, 24, 1, total - 1));
            Graphics::Flush();
            // One batch is enough only if nothing changes and the total fits. With kCapacity + 1
            // the first request fills the batch and the last vertex opens a second.
            const size_t batches = change == kNone && total <= kCapacity ? 1 : 2;
            EXPECT_EQ(gl.draws.size(), batches) << "total " << total << " change " << change;
            EXPECT_EQ(gl.DrawnX(), Sequence(total)) << "total " << total << " change " << change;
            EXPECT_EQ(gl.draws.back().mode, (GLenum)(change == kKind ? GL_POINTS : GL_TRIANGLES));
        }
    }
}

TEST_F(Batcher, WideFormatsAreCutByBytes)
{
    // 40 bytes: position, colour, and two elements the built-in shaders do not read.
    VertexFormat* format = new VertexFormat;
    format->Add(kzVertexType_Float3, kzVertexUsage_Position, 1);
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 2);
    format->Add(kzVertexType_Float4, 5, 4);
    format->Add(kzVertexType_Float2, 6, 8);
    AddVertexFormat(format);
    ASSERT_EQ(format->m_Stride, 40);
    // The stride is 12 + 4 + 16 + 8 = 40 bytes, and the division rounds down to whole vertices.
    const int fits = Graphics::kMaxDynamicVertexBytes / 40; // 14,745

    ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, format->m_ID, fits, 0));
    // One vertex more than the bytes allow, so the full batch is drawn first and this one alone.
    ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, format->m_ID, 1, fits));
    Graphics::Flush();
    ASSERT_EQ(gl.draws.size(), 2u);
    EXPECT_EQ(gl.draws[0].count, fits);
    EXPECT_EQ(gl.draws[0].stride, 40);
    EXPECT_EQ(gl.DrawnX(), Sequence(fits + 1));

    // More than the whole array can ever hold is refused; nothing is drawn.
    gl.Clear();
    testing::internal::CaptureStdout();
    // No flush could make room for this many at once, so the call returns null. A negative count
    // is refused the same way.
    EXPECT_EQ(Graphics::AllocVerts(ePrim_TriangleList, kTextureA, format->m_ID, fits + 1), nullptr);
    EXPECT_EQ(Graphics::AllocVerts(ePrim_TriangleList, kTextureA, 24, -1), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "AllocVerts: 14746 vertices of 40 bytes do not fit in the vertex array\n"
              "AllocVerts: -1 vertices of 24 bytes do not fit in the vertex array\n");
    Graphics::Flush();
    EXPECT_TRUE(gl.draws.empty());
    // Removed after the last flush, as the vertices are reserved by the format's id.
    DeleteVertexFormat(format);
}

// Lists can simply be appended to one another. Line strips and fans can't: run together, they
// would draw lines or triangles between the two shapes.
TEST_F(Batcher, StripKindsAndStateChangesCutTheBatch)
{
    struct Case {
        const char* name;
        ePrimType kind;
        bool changeState;
        size_t batches;
    } cases[] = {
        {"two triangle lists", ePrim_TriangleList, false, 1},
        {"two line strips", ePrim_LineStrip, false, 2},
        {"two triangle fans", ePrim_TriangleFan, false, 2},
        {"a state change between equal keys", ePrim_TriangleList, true, 2},
    };
    for (const Case& c : cases) {
        gl.Clear();
        ASSERT_TRUE(Reserve(c.kind, kTextureA, 16, 3, 0));
        if (c.changeState)
            g_States.SetRenderState(eRS_ZEnable, 1);
        ASSERT_TRUE(Reserve(c.kind, kTextureA, 16, 3, 3));
        Graphics::Flush();
        EXPECT_EQ(gl.draws.size(), c.batches) << c.name;
        EXPECT_EQ(gl.DrawnX(), Sequence(6)) << c.name;
        // Puts the state back and applies it here, so the next case starts from the same state
        // with no change pending.
        g_States.SetRenderState(eRS_ZEnable, 0);
        g_States.Flush();
    }
}

TEST_F(Batcher, UnknownKindsDrawAsTriangles)
{
    // All three values end up as the same kind, so their 3 * 3 vertices share one batch.
    for (int kind : {-1, 0, 7})
        ASSERT_TRUE(Reserve((ePrimType)kind, kTextureA, 16, 3, 0)) << kind;
    Graphics::Flush();
    ASSERT_EQ(gl.draws.size(), 1u);
    EXPECT_EQ(gl.draws[0].mode, (GLenum)GL_TRIANGLES);
    EXPECT_EQ(gl.draws[0].count, 9);
    // A flush leaves no vertices behind for the next batch.
    EXPECT_EQ(g_CurrentVertexCount, 0);
}

TEST_F(Batcher, TheBatchIsDrawnWithTheStatesOfItsVertices)
{
    ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, 16, 3, 0));
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    ASSERT_TRUE(Reserve(ePrim_TriangleList, kTextureA, 16, 3, 3));
    // The first batch is drawn before blending goes off, the second after.
    std::vector<std::string> order;
    // Read before the explicit flush: the first batch must already be out, drawn because of the
    // state change. Other calls are left out, as only the order of these two matters.
    for (const std::string& call : gl.calls)
        if (call.rfind("DrawArrays", 0) == 0 || call.rfind("Disable(", 0) == 0)
            order.push_back(call);
    EXPECT_EQ(order, (std::vector<std::string>{FakeGL::Text("DrawArrays", GL_TRIANGLES, 0, 3),
                                               FakeGL::Text("Disable", GL_BLEND)}));
    Graphics::Flush();
    EXPECT_EQ(g_numVertexBatches, 2);
    // Six vertices went out, making two triangles, and the counter stands at 6.
    EXPECT_EQ(g_TrianglesDrawn, 6);
}
