/*
 * Checks the engine's matrix slots, and one clear, against a recording OpenGL, so both the stored
 * values and the calls made can be compared. A test sets slots through Graphics::SetMatrix and
 * reads them back through Graphics::GetMatrix, with expected products worked out by
 * kzMatrix::Multiply. Tests that look at recorded calls need an empty record first, because
 * setting states and matrices may add calls of its own.
 */
#include "render/VertexBatcher.h"

#include "core/Matrix.h"
#include "render/RenderStateManager.h"

#include "render/FakeGLTest.h"

#include <gtest/gtest.h>

using Matrices = FakeGLTest;

namespace {

// Gives sixteen different elements, so a swapped or transposed one shows up: Numbered(1) holds 1
// to 16 and Numbered(-5) holds -5 to 10.
kzMatrix Numbered(float start)
{
    kzMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = start + (float)i;
    return m;
}

void ExpectMatrix(eMatrix slot, const kzMatrix& expected)
{
    float actual[16];
    Graphics::GetMatrix(slot, actual);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected.m[i]) << "slot " << slot << " element " << i;
}

} // namespace

TEST_F(Matrices, SettingOneRecomputesTheTwoProducts)
{
    const kzMatrix world = Numbered(1), projection = Numbered(-5), view = Numbered(0.5f);
    Graphics::SetMatrix(eMatrix_World, world.m);
    Graphics::SetMatrix(eMatrix_Projection, projection.m);
    Graphics::SetMatrix(eMatrix_View, view.m);

    kzMatrix worldView, all;
    // World comes first, then view, then projection. Matrix products depend on order, so a slot
    // multiplied the other way round would not match.
    kzMatrix::Multiply(worldView, world, view);
    kzMatrix::Multiply(all, worldView, projection);
    ExpectMatrix(eMatrix_View, view);
    ExpectMatrix(eMatrix_WorldView, worldView);
    ExpectMatrix(eMatrix_WorldViewProjection, all);
}

TEST_F(Matrices, NothingIsSetBeforeGraphicsAreInitialised)
{
    const kzMatrix m = Numbered(3);
    g_GraphicsInitialised = false;
    Graphics::SetMatrix(eMatrix_View, m.m);
    g_GraphicsInitialised = true;
    kzMatrix identity{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
    ExpectMatrix(eMatrix_View, identity);
}

TEST_F(Matrices, ANewProjectionReappliesTheCullingOfItsTarget)
{
    g_States.SetRenderState(eRS_CullMode, eCull_CounterClockwise);
    g_States.Flush();
    g_RenderTargetActive = -1;
    // The culling state is flushed before the record is emptied, so the FrontFace call found below
    // can only come from SetMatrix.
    gl.Clear();
    const kzMatrix m = Numbered(2);
    Graphics::SetMatrix(eMatrix_Projection, m.m);
    EXPECT_EQ(gl.Calls("FrontFace"), std::vector<std::string>{FakeGL::Text("FrontFace", GL_CCW)});
}

TEST_F(Matrices, AClearWithoutFlagsDoesNothing)
{
    const int clears = g_col;
    Graphics::Clear(0xFF0000FF, 1.0f, 0, 0);
    EXPECT_EQ(g_col, clears);
    EXPECT_TRUE(gl.calls.empty());
    Graphics::Clear(0xFF0000FF, 1.0f, 0, eClear_Colour);
    EXPECT_EQ(g_col, clears + 1);
    EXPECT_EQ(g_LastColour, 0xFF0000FFu);
    EXPECT_EQ(gl.Calls("Clear("), std::vector<std::string>{FakeGL::Text("Clear", GL_COLOR_BUFFER_BIT)});
    EXPECT_EQ(g_States.GetRenderState(eRS_StencilEnable), 0u) << "the states are restored";
}
