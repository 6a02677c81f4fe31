// The render-state API over the cache. Each setter translates one engine-level request into
// pending render or sampler states; settings whose effect depends on other state (the z-buffer
// in 3D mode, fog, filtering and repeat per stage) are also kept as requested in the mirrors of
// RenderStateManager.h.
#include "render/RenderStateApi.h"

#include "render/Draw3D.h"
#include "render/BackendStates.h"
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/VertexBatcher.h"

#include <cstring>

namespace {

// Render states are stored as 32-bit words, so a float travels as its bit pattern: 1.0f becomes
// 0x3F800000. Copying the bytes avoids both a numeric conversion, which would give 1, and an
// aliasing cast.
uint32_t BitsOf(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

// Colour and alpha factors are set together so that they can't drift apart. The cache drops values
// that are already pending: going from the default pair (5, 6) to add (5, 2) changes only the two
// destination states.
void SetBlendPair(uint32_t src, uint32_t dest)
{
    g_States.SetRenderState(eRS_SrcBlend, src);
    g_States.SetRenderState(eRS_DestBlend, dest);
    g_States.SetRenderState(eRS_SrcBlendAlpha, src);
    g_States.SetRenderState(eRS_DestBlendAlpha, dest);
}

// The mirror takes the request as a bool while the cache uses the inverse numbering, 0 for linear
// and 1 for nearest. Callers must check the stage first, since it indexes the mirror directly.
void SetStageInterpolation(int stage, bool linear)
{
    set_texlinear[stage] = linear;
    g_States.SetSamplerState(stage, eSS_MagFilter, linear ? 0 : 1);
    g_States.SetSamplerState(stage, eSS_MinFilter, linear ? 0 : 1);
}

void SetStageRepeat(int stage, bool repeat)
{
    set_texrepeat[stage] = repeat;
    g_States.SetSamplerState(stage, eSS_AddressU, repeat ? 0 : 1);
    g_States.SetSamplerState(stage, eSS_AddressV, repeat ? 0 : 1);
}

// Guards the eight-entry mirrors; the cache checks its own stage numbers, but the arrays here
// don't.
bool ValidStage(int stage) { return stage >= 0 && stage < 8; }

} // namespace

void GR_D3D_Set_Blend(int mode)
{
    switch (mode) {
    case 3: SetBlendPair(eBlend_Zero, eBlend_InvSrcColour); break;   // subtract
    case 2: SetBlendPair(eBlend_SrcAlpha, eBlend_InvSrcColour); break; // max
    case 1: SetBlendPair(eBlend_SrcAlpha, eBlend_One); break;          // add
    default: SetBlendPair(eBlend_SrcAlpha, eBlend_InvSrcAlpha); break;
    }
}

void GR_D3D_Set_Blend_Ext(int src, int dest) { SetBlendPair((uint32_t)src, (uint32_t)dest); }

void GR_D3D_Set_Colour_Write_Enable(bool red, bool green, bool blue, bool alpha)
{
    // Packs one bit per channel: red, green and alpha without blue give 1 + 2 + 8 = 11.
    g_States.SetRenderState(eRS_ColourWriteEnable, (red ? 1 : 0) | (green ? 2 : 0) | (blue ? 4 : 0) | (alpha ? 8 : 0));
}

void GR_D3D_Set_Culling(bool on) { g_States.SetRenderState(eRS_CullMode, on ? eCull_CounterClockwise : eCull_None); }

void SetZBuffer(bool on)
{
    // The request is kept even outside 3D mode, where the depth test stays 0, so that
    // GR_D3D_Settings_Init can combine it with the mode again.
    set_zbuffer = on;
    g_States.SetRenderState(eRS_ZEnable, GR_3DMode && on ? 1 : 0);
}

void GR_D3D_Set_Lighting(bool on) { g_States.SetRenderState(eRS_Lighting, on ? 1 : 0); }

void GR_D3D_Set_Shading(bool smooth) { g_States.SetRenderState(eRS_ShadeMode, smooth ? 2 : 1); }

void GR_D3D_Set_Fog(bool on, uint32_t colour, int16_t start, int16_t end)
{
    // The mirrors are filled before the early return below, so colour and distances are remembered
    // even when fog is turned off.
    set_fog = on;
    set_fog_color = GR_Color_To_D3DColor(colour, 255);
    set_fog_near = (float)start;
    set_fog_far = (float)end;
    const int type = Graphics::FogType();
    // With a fog type other than 1 or 2, a request for fog is recorded as off, so set_fog is true
    // only when fog is really enabled.
    if (!on || (type != 1 && type != 2)) {
        // Fog off (or a back end without fog) leaves the colour and distances alone.
        set_fog = false;
        g_States.SetRenderState(eRS_FogEnable, 0);
        return;
    }
    g_States.SetRenderState(eRS_FogEnable, 1);
    // Each fog type has its own mode state; type 2 also needs its fog word set to 1.
    if (type == 2) {
        g_States.SetRenderState(eRS_FogVertexMode, eFog_Linear);
        g_States.SetRenderState(eRS_FogVertexWord, 1);
    } else {
        g_States.SetRenderState(eRS_FogMode, eFog_Linear);
    }
    g_States.SetRenderState(eRS_FogColour, set_fog_color);
    _SetFogDistances();
}

void _SetFogDistances()
{
    g_States.SetRenderState(eRS_FogStart, BitsOf(set_fog_near));
    g_States.SetRenderState(eRS_FogEnd, BitsOf(set_fog_far));
}

void GR_D3D_Set_Z_Write_Enable(bool on) { g_States.SetRenderState(eRS_ZWriteEnable, on ? 1 : 0); }

void GR_D3D_Set_Alpha_Test_Enable(bool on)
{
    if (g_GraphicsInitialised)
        g_States.SetRenderState(eRS_AlphaTestEnable, on ? 1 : 0);
}

void GR_D3D_Set_Alpha_Test_Ref(uint32_t ref) { g_States.SetRenderState(eRS_AlphaRef, ref); }

void GR_D3D_Set_Alpha_Test_Func(uint32_t func) { g_States.SetRenderState(eRS_AlphaFunc, func); }

// The alpha-test getters read pending values, so a setting can be read back before any flush.
bool GR_D3D_Get_Alpha_Test_Enable() { return g_States.GetRenderState(eRS_AlphaTestEnable) != 0; }

uint32_t GR_D3D_Get_Alpha_Test_Ref() { return g_States.GetRenderState(eRS_AlphaRef); }

uint32_t GR_D3D_Get_Alpha_Test_Func() { return g_States.GetRenderState(eRS_AlphaFunc); }

void GR_D3D_Set_Texture_Interpolation(bool linear)
{
    for (int stage = 0; stage < 8; ++stage)
        SetStageInterpolation(stage, linear);
}

void GR_D3D_Set_Texture_Interpolation_Ext(int stage, bool linear)
{
    if (ValidStage(stage))
        SetStageInterpolation(stage, linear);
}

void GR_D3D_Set_Texture_Repeat(bool repeat)
{
    for (int stage = 0; stage < 8; ++stage)
        SetStageRepeat(stage, repeat);
}

void GR_D3D_Set_Texture_Repeat_Ext(int stage, bool repeat)
{
    if (ValidStage(stage))
        SetStageRepeat(stage, repeat);
}

bool GR_D3D_Get_Texture_Interpolation() { return set_texlinear[0]; }

bool GR_D3D_Get_Texture_Repeat() { return set_texrepeat[0]; }

// Outside 0 to 7 the answer is the mirrors' default: linear here, no repeat in the getter below.
bool GR_D3D_Get_Texture_Interpolation_Ext(int stage) { return ValidStage(stage) ? set_texlinear[stage] : true; }

bool GR_D3D_Get_Texture_Repeat_Ext(int stage) { return ValidStage(stage) && set_texrepeat[stage]; }

void GR_D3D_Set_Texture_Blending(bool on)
{
    // Vertices already batched must be drawn before the blending setting changes.
    Graphics::Flush();
    Graphics::SetTextureBlending(on);
}

void GR_D3D_Set_Perspective(bool on) { set_perspective = on; }

void GR_D3D_Settings_Init()
{
    if (!g_GraphicsInitialised)
        return;
    g_DefaultTextureStage = 0;
    Graphics::ResetBlends();
    g_States.SetRenderState(eRS_AlphaBlendEnable, 1);
    g_States.SetRenderState(eRS_ZEnable, set_zbuffer && GR_3DMode ? 1 : 0);
    // The mirrors only ever hold 16-bit distances, so the conversions back are exact.
    GR_D3D_Set_Fog(set_fog, set_fog_color, (int16_t)set_fog_near, (int16_t)set_fog_far);
    Graphics::SetTexture(0, nullptr);
    // Filtering comes from g_InterpolatePixels, which overwrites the mirrors of all eight stages.
    GR_D3D_Set_Texture_Interpolation(g_InterpolatePixels);
    Graphics::Flush();
    Graphics::SetTextureBlending(true);
    // Stage 0's repeat setting is spread to every stage, so different settings on stages 1 to 7
    // are lost.
    GR_D3D_Set_Texture_Repeat(set_texrepeat[0]);
    // Setters skip values that match the pending ones, so after a display reset they alone could
    // leave OpenGL out of step. Forcing last sends every state with the values chosen above.
    g_States.Force();
}
