/*
 * Checks the render-state cache by comparing the pending values it holds, the OpenGL calls a fake
 * driver records and the globals that applied states end up in. Setters on g_States change pending
 * values only; Flush sends those that differ from the applied ones, and Force sends them
 * regardless. The GR_D3D functions are tested as a layer that writes into the same cache, while
 * the value conversions are tested without the fixture. The tests share global state, so values
 * such as g_GraphicsInitialised are put back after a test has changed them.
 */
#include "render/BackendStates.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"

#include "render/FakeGLTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RenderStates = FakeGLTest;

namespace {

// Snapshot of the pending render states, indexed by state number. Comparing whole snapshots also
// catches a change to a state that the test does not name.
std::vector<uint32_t> PendingRenderStates()
{
    std::vector<uint32_t> values;
    for (int i = 0; i < eRS_Count; ++i)
        values.push_back(g_States.GetRenderState(i));
    return values;
}

} // namespace

TEST_F(RenderStates, AStateSetBackToItsAppliedValueIsCleanAndSendsNothing)
{
    // The applied values here are 1 for blending and 0 for the address mode. Writing those back
    // must clear the dirty mark, so it has to follow the difference from the applied value, not
    // the mere fact that a setter ran.
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_States.SetSamplerState(3, eSS_AddressU, 1);
    EXPECT_TRUE(g_States.IsDirty());
    g_States.SetRenderState(eRS_AlphaBlendEnable, 1);
    g_States.SetSamplerState(3, eSS_AddressU, 0);
    EXPECT_FALSE(g_States.IsDirty());
    g_States.Flush();
    EXPECT_EQ(gl.calls, std::vector<std::string>{});

    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_States.Flush();
    EXPECT_EQ(gl.calls, std::vector<std::string>{FakeGL::Text("Disable", GL_BLEND)});
    EXPECT_FALSE(g_States.IsDirty());
}

TEST_F(RenderStates, FogOnSetsTheFogStatesAndFogOffOnlyTheEnable)
{
    // The colour gains an opaque alpha byte, 0x123456 becoming 0xFF123456, and the distances are
    // stored as the bit patterns of floats.
    GR_D3D_Set_Fog(true, 0x123456, 10, 100);
    EXPECT_EQ(g_States.GetRenderState(eRS_FogEnable), 1u);
    EXPECT_EQ(g_States.GetRenderState(eRS_FogMode), 3u);
    EXPECT_EQ(g_States.GetRenderState(eRS_FogColour), 0xFF123456u);
    EXPECT_EQ(g_States.GetRenderState(eRS_FogStart), 0x41200000u); // 10.0f
    EXPECT_EQ(g_States.GetRenderState(eRS_FogEnd), 0x42C80000u);   // 100.0f

    // Taken while fog is on, with only the enable entry altered, so the colour and distances
    // passed along with false must be ignored.
    std::vector<uint32_t> expected = PendingRenderStates();
    expected[eRS_FogEnable] = 0;
    GR_D3D_Set_Fog(false, 0xABCDEF, 1, 2);
    EXPECT_EQ(PendingRenderStates(), expected);

    // Applied, the fog reaches the values the shaders read.
    GR_D3D_Set_Fog(true, 0x0000FF, 10, 100);
    // Red sits in the low byte of the colour, so 0x0000FF arrives as 1 in component 0 and 0 in
    // component 2.
    g_States.Flush();
    EXPECT_TRUE(g_FogState);
    EXPECT_FLOAT_EQ(g_FogCol[0], 1.0f);
    EXPECT_FLOAT_EQ(g_FogCol[2], 0.0f);
    EXPECT_FLOAT_EQ(g_FogStart, 10.0f);
    EXPECT_FLOAT_EQ(g_FogEnd, 100.0f);
}

TEST_F(RenderStates, TheStateStackHoldsThirtyTwoEntries)
{
    // Entry i is saved with the reference value i, so a later restore shows which entry it came
    // from.
    for (int i = 0; i < 32; ++i) {
        g_States.SetRenderState(eRS_AlphaRef, (uint32_t)i);
        g_States.SaveStates();
    }
    // 99 is pending when the save is refused. If it had overwritten the top entry, the next
    // restore would give 99 instead of 31.
    g_States.SetRenderState(eRS_AlphaRef, 99);
    testing::internal::CaptureStdout();
    g_States.SaveStates();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GPU state stack has run out of space\n");
    EXPECT_EQ(g_States.StackDepth(), 32);

    g_States.RestoreStates();
    EXPECT_EQ(g_States.GetRenderState(eRS_AlphaRef), 31u) << "the 33rd save left the top entry alone";
    // Takes back entries 30 down to 0, which leaves the depth at 0.
    for (int i = 0; i < 31; ++i)
        g_States.RestoreStates();
    EXPECT_EQ(g_States.GetRenderState(eRS_AlphaRef), 0u);

    g_States.SetRenderState(eRS_AlphaRef, 7);
    testing::internal::CaptureStdout();
    g_States.RestoreStates();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(g_States.GetRenderState(eRS_AlphaRef), 0u) << "entry 0 is restored";
    EXPECT_EQ(g_States.StackDepth(), 0);
}

TEST_F(RenderStates, ForceResendsEveryRenderAndSamplerState)
{
    // Something changed OpenGL behind the cache's back, on the last stage too.
    g_TextureFilterMag[7] = 5;
    g_TextureWrapModeV[7] = 5;
    // The cache still believes the old values are applied, so a Flush would find no difference to
    // send.
    g_States.Force();
    EXPECT_EQ(g_TextureFilterMag[7], 0u);
    EXPECT_EQ(g_TextureWrapModeV[7], 0u);
    // Each stencil operation and function state re-issues the whole setting.
    EXPECT_EQ(gl.Count("StencilOp("), 3);
    EXPECT_EQ(gl.Count("StencilFunc("), 3);
    EXPECT_EQ(gl.Count("BlendFunc("), 2);
    EXPECT_EQ(gl.Count("DepthFunc("), 1);
    EXPECT_FALSE(g_States.IsDirty());
}

TEST_F(RenderStates, CullingFollowsTheModeAndTheRenderTarget)
{
    // A sign of -1 stands for a bound render target and swaps the front-face winding: the same
    // mode gives GL_CW at 1 and GL_CCW at -1. Mode 7 matches no culling direction and switches
    // culling off.
    struct Case {
        uint32_t mode;
        int sign;
        std::vector<std::string> calls;
    } cases[] = {
        {eCull_CounterClockwise, 1, {FakeGL::Text("Enable", GL_CULL_FACE), FakeGL::Text("FrontFace", GL_CW)}},
        {eCull_CounterClockwise, -1, {FakeGL::Text("Enable", GL_CULL_FACE), FakeGL::Text("FrontFace", GL_CCW)}},
        {eCull_Clockwise, 1, {FakeGL::Text("Enable", GL_CULL_FACE), FakeGL::Text("FrontFace", GL_CCW)}},
        {7, 1, {FakeGL::Text("Disable", GL_CULL_FACE)}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        g_RenderTargetActive = c.sign;
        // The second case repeats the mode already set and changes only the sign, yet both calls
        // are expected again.
        Graphics::SetRenderState(eRS_CullMode, c.mode);
        EXPECT_EQ(gl.calls, c.calls) << "mode " << c.mode << " sign " << c.sign;
    }
}

TEST(RenderStateConversions, ValuesOutsideTheTablesFallBack)
{
    // Starts at 0 so that the final -1 proves the conversion wrote it. The pointer may also be
    // null, as the next conversion shows.
    int fix = 0;
    for (uint32_t blend : {0u, 1u, 12u, 17u, 18u})
        EXPECT_EQ(ConvertBlend(blend, &fix), (uint32_t)GL_ZERO) << blend;
    EXPECT_EQ(fix, -1);
    EXPECT_EQ(ConvertBlend(eBlend_SrcAlphaSat, nullptr), (uint32_t)GL_SRC_ALPHA_SATURATE);
    for (uint32_t func : {0u, 8u, 9u})
        EXPECT_EQ(ConvertComparison(func), (uint32_t)GL_ALWAYS) << func;
    EXPECT_EQ(ConvertComparison(eCmp_Never), (uint32_t)GL_NEVER);
    EXPECT_EQ(ConvertStencilOp(eStencil_Increment), (uint32_t)GL_INCR);
    EXPECT_EQ(ConvertStencilOp(eStencil_Decrement), (uint32_t)GL_DECR);
    EXPECT_EQ(ConvertStencilOp(9), (uint32_t)GL_KEEP);
    EXPECT_EQ(ConvertFogMode(7), (uint32_t)GL_LINEAR);
    // Zero is passed through as 0 and does not fall back to linear as 7 does.
    EXPECT_EQ(ConvertFogMode(0), 0u);
}

TEST_F(RenderStates, TheStateApiWritesThePendingStates)
{
    GR_D3D_Set_Blend(1);
    EXPECT_EQ(g_States.GetRenderState(eRS_DestBlend), (uint32_t)eBlend_One);
    EXPECT_EQ(g_States.GetRenderState(eRS_DestBlendAlpha), (uint32_t)eBlend_One);
    GR_D3D_Set_Blend(7);
    EXPECT_EQ(g_States.GetRenderState(eRS_SrcBlend), (uint32_t)eBlend_SrcAlpha);
    EXPECT_EQ(g_States.GetRenderState(eRS_DestBlend), (uint32_t)eBlend_InvSrcAlpha);
    EXPECT_FALSE(g_States.IsDirty()) << "mode 7 is normal blending, the default";

    // The first argument is bit 0 and the third bit 2, giving 1 + 4 = 5.
    GR_D3D_Set_Colour_Write_Enable(true, false, true, false);
    EXPECT_EQ(g_States.GetRenderState(eRS_ColourWriteEnable), 5u);

    // Both flags are stored inverted: interpolation off is filter 1, repeat on is address mode 0.
    // Stage 9 lies beyond the last stage, 7, and the getters answer with fixed values for it.
    GR_D3D_Set_Texture_Interpolation_Ext(2, false);
    GR_D3D_Set_Texture_Repeat_Ext(2, true);
    EXPECT_EQ(g_States.GetSamplerState(2, eSS_MinFilter), 1u);
    EXPECT_EQ(g_States.GetSamplerState(2, eSS_AddressV), 0u);
    EXPECT_FALSE(GR_D3D_Get_Texture_Interpolation_Ext(2));
    EXPECT_TRUE(GR_D3D_Get_Texture_Repeat_Ext(2));
    EXPECT_TRUE(GR_D3D_Get_Texture_Interpolation_Ext(9));
    EXPECT_FALSE(GR_D3D_Get_Texture_Repeat_Ext(9));

    g_GraphicsInitialised = false;
    GR_D3D_Set_Alpha_Test_Enable(true);
    EXPECT_FALSE(GR_D3D_Get_Alpha_Test_Enable()) << "ignored before graphics are initialised";
    g_GraphicsInitialised = true;
    GR_D3D_Set_Alpha_Test_Enable(true);
    EXPECT_TRUE(GR_D3D_Get_Alpha_Test_Enable());
}

TEST_F(RenderStates, TheSettingsInitialisationSendsTheRequestedSettings)
{
    g_InterpolatePixels = false;
    set_texrepeat[0] = false;
    // Left pending so that the initialisation has to overwrite it. Blending was already applied as
    // 1, so the single Enable call counted below comes from resending, not from a difference.
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    GR_D3D_Settings_Init();
    EXPECT_FALSE(g_States.IsDirty()) << "everything is sent";
    EXPECT_EQ(g_States.GetRenderState(eRS_AlphaBlendEnable), 1u);
    EXPECT_EQ(g_States.GetRenderState(eRS_ZEnable), 0u) << "no depth test outside 3D mode";
    EXPECT_EQ(g_TextureFilterMin[7], 1u) << "nearest filtering without interpolation";
    EXPECT_EQ(g_TextureWrapModeU[7], 1u) << "clamped without repeat";
    EXPECT_EQ(gl.Count("Enable(" + std::to_string(GL_BLEND) + ")"), 1);

    // With interpolation now requested, a second run that took effect would change the filter from
    // 1 to 0.
    g_GraphicsInitialised = false;
    g_InterpolatePixels = true;
    GR_D3D_Settings_Init();
    EXPECT_EQ(g_States.GetSamplerState(0, eSS_MagFilter), 1u) << "nothing before graphics are initialised";
    g_GraphicsInitialised = true;
}
