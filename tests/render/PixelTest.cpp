/*
 * Draws through the engine on a real OpenGL context and reads single pixels back, covering clears,
 * alpha testing, fog, vertex buffers and script vertex formats. Most tests clear to a known
 * colour, draw one oversized triangle and check the result at a pixel. Colours are packed with red
 * in the low byte and alpha in the high one, while ReadPixel gives them as red, green, blue,
 * alpha. Batched vertices must be flushed before a pixel is read.
 */
#include "gameloop/CommandLine.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <array>

using Pixels = GLTest;

namespace {

using RGBA = std::array<uint8_t, 4>;

// One format-16 triangle over the whole of clip space (identity matrices).
void DrawFullTriangle(uint32_t colour)
{
    // The long side runs from (3, -1) to (-1, 3), along x + y = 2. It passes through the corner
    // (1, 1), so the whole square from -1 to 1 lies inside one triangle. A failed ASSERT leaves
    // only this function; the calling test goes on.
    auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, 16, 3);
    ASSERT_NE(v, nullptr);
    v[0] = {-1.0f, -1.0f, 0.0f, colour};
    v[1] = {3.0f, -1.0f, 0.0f, colour};
    v[2] = {-1.0f, 3.0f, 0.0f, colour};
    Graphics::Flush();
}

} // namespace

TEST_F(Pixels, AColouredTriangleCoversClipSpace)
{
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
    DrawFullTriangle(0xFF0000FF); // red in the low byte
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{255, 0, 0, 255}));
    EXPECT_EQ(ReadPixel(0, 63), (RGBA{255, 0, 0, 255}));
}

TEST_F(Pixels, AClearOfDepthLeavesTheColour)
{
    Graphics::Clear(0xFF0000FF, 1.0f, 0, eClear_Colour);
    // Passes blue without the colour flag, so red must survive. The same blue with the flag set
    // then proves that the value itself would have shown.
    Graphics::Clear(0xFFFF0000, 1.0f, 0, eClear_DepthStencil);
    EXPECT_EQ(ReadPixel(10, 10), (RGBA{255, 0, 0, 255}));
    Graphics::Clear(0xFFFF0000, 1.0f, 0, eClear_Colour);
    EXPECT_EQ(ReadPixel(10, 10), (RGBA{0, 0, 255, 255}));
}

TEST_F(Pixels, AManualClearDrawsAQuadAndPutsEverythingBack)
{
    // Doubles x and y, so the view differs from the identity and element 0 can be recognised as 2
    // after the clear.
    const float view[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Graphics::SetMatrix(eMatrix_View, view);
    g_States.SetRenderState(eRS_ZEnable, 1);
    // Raised only around the one clear, as the flag is global and would change later clears too.
    // The two opposite corners read below show that the quad reaches across the target.
    g_bManualClear = true;
    Graphics::Clear(0xFF00FF00, 0.0f, 0, eClear_Colour);
    g_bManualClear = false;
    EXPECT_EQ(ReadPixel(1, 1), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(63, 63), (RGBA{0, 255, 0, 255}));
    EXPECT_EQ(Graphics::m_CurrentMatrix[eMatrix_View].m[0], 2.0f);
    EXPECT_EQ(g_States.GetRenderState(eRS_ZEnable), 1u);
}

TEST_F(Pixels, AlphaTestingDiscardsAlphaAtTheReference)
{
    // Without blending the source is written as it is, which is why the last read finds alpha 129
    // in the target.
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_GraphicsInitialised = true;
    GR_D3D_Set_Alpha_Test_Enable(true);
    // The comparison is strict: 0x80 is 128, equal to the reference, and fails, while 0x81 is 129
    // and passes.
    GR_D3D_Set_Alpha_Test_Ref(128);
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    DrawFullTriangle(0x800000FF); // alpha 128: discarded
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{0, 0, 0, 255}));
    DrawFullTriangle(0x810000FF); // alpha 129: drawn
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{255, 0, 0, 129}));
}

TEST_F(Pixels, FogBlendsTowardsTheFogColourWithDepth)
{
    // Fog from z 0 to z 1: a triangle at z 0.5 takes half of the fog colour.
    GR_D3D_Set_Fog(true, 0xFF0000, 0, 1); // blue
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, 16, 3);
    ASSERT_NE(v, nullptr);
    v[0] = {-1.0f, -1.0f, 0.5f, 0xFF0000FF};
    v[1] = {3.0f, -1.0f, 0.5f, 0xFF0000FF};
    v[2] = {-1.0f, 3.0f, 0.5f, 0xFF0000FF};
    Graphics::Flush();
    // Half of 255 is 127.5, so red falls and blue rises to about 128. The tolerance of 2 allows
    // for rounding in the fog factor and the target.
    const RGBA p = ReadPixel(32, 32);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 2);
}

TEST_F(Pixels, AFrozenVertexBufferDrawsFromItsBufferObject)
{
    const SVertex_NoTex triangle[3] = {
        {-1.0f, -1.0f, 0.0f, 0xFF0000FF}, {3.0f, -1.0f, 0.0f, 0xFF0000FF}, {-1.0f, 3.0f, 0.0f, 0xFF0000FF}};
    VertexBuffer vb;
    ASSERT_TRUE(vb.Init(16, 3, 0));
    // Three vertices of 16 bytes make the 48 bytes copied here, the size that Init was asked for.
    vb.UpdateFromBuffer(triangle, sizeof(triangle));
    EXPECT_TRUE(vb.IsValid());
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    Graphics::DrawArrayFromVB(ePrim_TriangleList, 3, 0, 16, nullptr, &vb);
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{255, 0, 0, 255}));
}

TEST_F(Pixels, ScriptFormatsFeedTheEngineOrTheDeclaredAttributes)
{
    // Position, then a green and a red colour element.
    VertexFormat* format = new VertexFormat;
    // The elements must be added in the order of the Vertex struct below: 12 bytes of position and
    // two colours of 4 bytes, 20 in all.
    format->Add(kzVertexType_Float3, kzVertexUsage_Position, 1);
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 2);
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 4);
    AddVertexFormat(format);
    struct Vertex {
        float x, y, z;
        uint32_t green, red;
    };
    auto draw = [&] {
        auto* v = (Vertex*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, format->m_ID, 3);
        ASSERT_NE(v, nullptr);
        v[0] = {-1.0f, -1.0f, 0.0f, 0xFF00FF00, 0xFF0000FF};
        v[1] = {3.0f, -1.0f, 0.0f, 0xFF00FF00, 0xFF0000FF};
        v[2] = {-1.0f, 3.0f, 0.0f, 0xFF00FF00, 0xFF0000FF};
        Graphics::Flush();
    };
    // The built-in program takes the elements by usage onto its in_Colour: the last one wins.
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    draw();
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{255, 0, 0, 255}));

    // A program declaring in_Colour1 gets the second colour element.
    const char* vertex = "#version 120\n"
                         "attribute vec3 in_Position;\nattribute vec4 in_Colour;\nattribute vec4 in_Colour1;\n"
                         "varying vec4 v_colour;\n"
                         "void main() { v_colour = in_Colour1 + in_Colour * 0.001; gl_Position = vec4(in_Position, 1.0); }\n";
    // The vertex program above adds a thousandth of in_Colour because a linker may drop an
    // attribute that has no effect. Green at 0.001 is about 0.26 of 255 and rounds to 0, so the
    // pixel is still pure red.
    const char* fragment = "#version 120\nvarying vec4 v_colour;\nvoid main() { gl_FragColor = v_colour; }\n";
    const char* declared[] = {"in_Position", "in_Colour", "in_Colour1"};
    const int program = Shader_Add(vertex, fragment, nullptr, nullptr, 3, declared);
    ASSERT_GE(program, 0);
    Shader_SetM(program);
    Graphics::Flush();
    Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    draw();
    EXPECT_EQ(ReadPixel(32, 32), (RGBA{255, 0, 0, 255}));
    // The program is deselected and the batch flushed before the format is deleted, so no batched
    // vertices of that format are left.
    Shader_SetM(-1);
    Graphics::Flush();
    DeleteVertexFormat(format);
}
